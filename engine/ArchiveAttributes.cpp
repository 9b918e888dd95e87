#include "ArchiveAttributes.h"

#include <atomic>

namespace {

const ArchiveAttributeCalls kFileSystemCalls = {
    [](const wchar_t* path, DWORD attributes) {
      if (attributes & FILE_ATTRIBUTE_ARCHIVE)
        SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_ARCHIVE);
    },
    [](const wchar_t*, DWORD attributes) { return (attributes & FILE_ATTRIBUTE_ARCHIVE) ? 0 : 1; },
};

std::atomic<const ArchiveAttributeCalls*> g_calls{&kFileSystemCalls};

}  // namespace

void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls) { g_calls.store(calls ? calls : &kFileSystemCalls); }

void ClearSourceArchiveBit(const wchar_t* path, const CopiedSourceState& copied)
{
  if (!path || !(copied.attributes & FILE_ATTRIBUTE_ARCHIVE))
    return;
  WIN32_FILE_ATTRIBUTE_DATA now;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &now))
    return;
  const ULONGLONG size = (static_cast<ULONGLONG>(now.nFileSizeHigh) << 32) | now.nFileSizeLow;
  if (size != copied.size || CompareFileTime(&now.ftLastWriteTime, &copied.lastWrite) != 0)
    return;
  g_calls.load()->clear(path, now.dwFileAttributes);
}

int IsSourceArchiveBitClear(const wchar_t* path, DWORD attributes) { return g_calls.load()->isClear(path, attributes); }
