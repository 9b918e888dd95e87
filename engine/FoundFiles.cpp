#include "FoundFiles.h"

#include <cwchar>

FoundFileRecord* NewFoundFileRecord(const wchar_t* path, uint32_t kind) {
  auto* record = new FoundFileRecord;
  record->path = new wchar_t[kFoundPathChars];
  // Only the text is copied: a search makes one record per entry, and filling
  // the rest of every buffer would cost more than the copy.
  const size_t length = path ? wcsnlen(path, kFoundPathChars - 1) : 0;
  if (length) wmemcpy(record->path, path, length);
  record->path[length] = 0;
  record->kind = kind;
  return record;
}

void FreeFoundFileRecord(FoundFileRecord* record) {
  if (!record) return;
  delete[] record->path;
  delete record;
}

void FreeFoundLists(FoundFileLists& lists) {
  for (FoundFileList& inner : lists) {
    for (FoundFileRecord*& record : inner) {
      FreeFoundFileRecord(record);
      record = nullptr;
    }
  }
}

size_t CountFoundFiles(const FoundFileLists& lists) {
  size_t count = 0;
  for (const FoundFileList& inner : lists) count += inner.size();
  return count;
}
