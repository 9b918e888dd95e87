#include "FoundFiles.h"

#include <cwchar>

namespace {

// A record and its path buffer in one allocation: a search or a collection
// makes one record per file it keeps.
struct RecordBlock {
  FoundFileRecord record;
  wchar_t text[kFoundPathChars];
};

}  // namespace

FoundFileRecord* NewFoundFileRecord(const wchar_t* path, uint32_t kind)
{
  auto* block = new RecordBlock;
  FoundFileRecord* record = &block->record;
  record->path = block->text;
  // Only the text is copied: filling the rest of every buffer would cost
  // more than the copy.
  const size_t length = path ? wcsnlen(path, kFoundPathChars - 1) : 0;
  if (length)
    wmemcpy(record->path, path, length);
  record->path[length] = 0;
  record->kind = kind;
  return record;
}

void FreeFoundFileRecord(FoundFileRecord* record)
{
  // The record is the block's first member.
  delete reinterpret_cast<RecordBlock*>(record);
}

void FreeFoundLists(FoundFileLists& lists)
{
  for (FoundFileList& inner : lists) {
    for (FoundFileRecord*& record : inner) {
      FreeFoundFileRecord(record);
      record = nullptr;
    }
  }
}

size_t CountFoundFiles(const FoundFileLists& lists)
{
  size_t count = 0;
  for (const FoundFileList& inner : lists)
    count += inner.size();
  return count;
}
