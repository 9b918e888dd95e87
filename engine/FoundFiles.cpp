#include "FoundFiles.h"

#include <cstddef>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "Paths.h"

namespace {

// A record and its path buffer in one allocation: a search or a collection
// makes one record per file it keeps. The buffer holds kFoundPathChars
// characters, or the whole path when it is longer, so that a file whose path
// the copy cannot take is still named where it is reported as not copied.
struct RecordBlock {
  FoundFileRecord record;
  wchar_t text[1];
};

}  // namespace

FoundFileRecord* NewFoundFileRecord(const wchar_t* path, uint32_t kind)
{
  const size_t length = path ? wcslen(path) : 0;
  const size_t capacity = length + 1 > static_cast<size_t>(kFoundPathChars) ? length + 1 : kFoundPathChars;
  void* memory = ::operator new(offsetof(RecordBlock, text) + capacity * sizeof(wchar_t));
  auto* block = static_cast<RecordBlock*>(memory);
  FoundFileRecord* record = &block->record;
  record->path = block->text;
  // Only the text is copied: filling the rest of every buffer would cost
  // more than the copy.
  if (length)
    wmemcpy(record->path, path, length);
  record->path[length] = 0;
  record->kind = kind;
  return record;
}

void FreeFoundFileRecord(FoundFileRecord* record)
{
  // The record is the block's first member.
  ::operator delete(static_cast<void*>(reinterpret_cast<RecordBlock*>(record)));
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

int CountFoundDisks(const FoundFileLists& lists)
{
  std::vector<std::wstring> disks;
  for (const FoundFileList& inner : lists) {
    for (const FoundFileRecord* found : inner) {
      if (!found)
        continue;
      const std::wstring disk = VolumeOfPath(found->path);
      bool known = false;
      for (const std::wstring& seen : disks)
        known = known || _wcsicmp(seen.c_str(), disk.c_str()) == 0;
      if (!disk.empty() && !known)
        disks.push_back(disk);
    }
  }
  return static_cast<int>(disks.size());
}
