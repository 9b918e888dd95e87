// The archive-attribute calls of the engine (clearing after a complete run)
// and of the searcher (the incremental rule), behind one seam: a test puts a
// table of its own in place of the file system's attributes.
#pragma once

#include <windows.h>

struct ArchiveAttributeCalls {
  // Clears the bit of a file whose attributes were `attributes` when it was
  // copied (one call per file instead of a read and a write).
  void (*clear)(const wchar_t* path, DWORD attributes);
  // 1 when the file is unchanged since its last backup; `attributes` are
  // those its folder listing gave.
  int (*isClear)(const wchar_t* path, DWORD attributes);
};

// Null restores the file system's calls.
void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls);

void ClearSourceArchiveBit(const wchar_t* path, DWORD attributes);
int IsSourceArchiveBitClear(const wchar_t* path, DWORD attributes);
