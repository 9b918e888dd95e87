#include "ArchiveAttributes.h"

#include <atomic>

#include "PathUtil.h"

namespace {

const ArchiveAttributeCalls kFileSystemCalls = {
    [](const wchar_t* path, DWORD attributes) {
      if (attributes & FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_ARCHIVE);
    },
    [](const wchar_t* path) { return IsArchiveBitClear(path); },
};

std::atomic<const ArchiveAttributeCalls*> g_calls{&kFileSystemCalls};

}  // namespace

void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls) {
  g_calls.store(calls ? calls : &kFileSystemCalls);
}

void ClearSourceArchiveBit(const wchar_t* path, DWORD attributes) { g_calls.load()->clear(path, attributes); }

int IsSourceArchiveBitClear(const wchar_t* path) { return g_calls.load()->isClear(path); }
