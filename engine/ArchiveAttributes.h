// The archive-attribute calls of the engine (clearing after a complete run)
// and of the searcher (the incremental rule), behind one seam: a test puts a
// table of its own in place of the file system's attributes.
#pragma once

struct ArchiveAttributeCalls {
  void (*clear)(const wchar_t* path);
  int (*isClear)(const wchar_t* path);  // 1: unchanged since its last backup
};

// Null restores the file system's calls (ClearArchiveBit, IsArchiveBitClear).
void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls);

void ClearSourceArchiveBit(const wchar_t* path);
int IsSourceArchiveBitClear(const wchar_t* path);
