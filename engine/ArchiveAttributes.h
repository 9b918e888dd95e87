// The archive-attribute calls of the engine (clearing after a complete run)
// and of the searcher (the incremental rule), behind one seam: a test puts a
// table of its own in place of the file system's attributes.
#pragma once

#include <windows.h>

// A source as the copy read it: what it must still be for its archive
// attribute to be cleared after the run, and whether it had the attribute
// then (a file the search saw clear needs no clearing).
struct CopiedSourceState {
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME lastWrite = {};
};

struct ArchiveAttributeCalls {
  // Clears the bit of a file whose attributes are `attributes` now (the
  // other attributes are written back as they are).
  void (*clear)(const wchar_t* path, DWORD attributes);
  // 1 when the file is unchanged since its last backup; `attributes` are
  // those its folder listing gave.
  int (*isClear)(const wchar_t* path, DWORD attributes);
};

// Null restores the file system's calls.
void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls);

// Clears the archive attribute of a copied source only when the file is
// still what was copied (same size and last-write time): a file changed
// during the run keeps its bit, so that the next incremental run takes it.
void ClearSourceArchiveBit(const wchar_t* path, const CopiedSourceState& copied);
int IsSourceArchiveBitClear(const wchar_t* path, DWORD attributes);
