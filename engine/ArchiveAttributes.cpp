#include "ArchiveAttributes.h"

#include "Files.h"
#include "Paths.h"

#include <atomic>

namespace {

const ArchiveAttributeCalls kFileSystemCalls = {
    [](const wchar_t* path, DWORD attributes) {
      if (!(attributes & FILE_ATTRIBUTE_ARCHIVE))
        return true;
      return SetFileAttributesW(VerbatimPathForm(path).c_str(), attributes & ~FILE_ATTRIBUTE_ARCHIVE) != FALSE;
    },
    [](const wchar_t*, DWORD attributes) { return (attributes & FILE_ATTRIBUTE_ARCHIVE) ? 0 : 1; },
    [](const wchar_t* path) { return GetFileAttributesW(VerbatimPathForm(path).c_str()); },
};

bool Holds(const std::vector<std::wstring>& volumes, const std::wstring& volume)
{
  for (const std::wstring& known : volumes)
    if (known == volume)
      return true;
  return false;
}

enum class ClearOutcome { kLeft, kRefused, kCleared };

// Clears the bit when the file is still as copied: kLeft when it was left
// alone (changed since, or had no bit), kRefused when the file did not take
// the change.
ClearOutcome ClearIfUnchanged(const ArchiveAttributeCalls& calls, const wchar_t* path, const CopiedSourceState& copied)
{
  if (!path || !(copied.attributes & FILE_ATTRIBUTE_ARCHIVE))
    return ClearOutcome::kLeft;
  WIN32_FILE_ATTRIBUTE_DATA now;
  if (!GetFileAttributesExW(VerbatimPathForm(path).c_str(), GetFileExInfoStandard, &now))
    return ClearOutcome::kLeft;
  const ULONGLONG size = EntryFileSize(now);
  if (size != copied.size || CompareFileTime(&now.ftLastWriteTime, &copied.lastWrite) != 0)
    return ClearOutcome::kLeft;
  return calls.clear(path, now.dwFileAttributes) ? ClearOutcome::kCleared : ClearOutcome::kRefused;
}

std::atomic<const ArchiveAttributeCalls*> g_calls{&kFileSystemCalls};

}  // namespace

void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls) { g_calls.store(calls ? calls : &kFileSystemCalls); }

void ClearSourceArchiveBit(const wchar_t* path, const CopiedSourceState& copied)
{
  ClearIfUnchanged(*g_calls.load(), path, copied);
}

void CArchivePass::Clear(const wchar_t* path, const CopiedSourceState& copied)
{
  if (!path)
    return;
  const std::wstring volume = VolumeOfPath(path);
  if (Holds(m_passedOver, volume))
    return;
  const ArchiveAttributeCalls& calls = *g_calls.load();
  // Only a clear that succeeded tells what the volume does with it.
  if (ClearIfUnchanged(calls, path, copied) != ClearOutcome::kCleared || volume.empty() || Holds(m_keeping, volume))
    return;
  // The volume's first file cleared: read back whether the change was kept.
  const DWORD after = calls.read ? calls.read(path) : INVALID_FILE_ATTRIBUTES;
  if (after != INVALID_FILE_ATTRIBUTES && (after & FILE_ATTRIBUTE_ARCHIVE))
    m_passedOver.push_back(volume);
  else
    m_keeping.push_back(volume);
}

int IsSourceArchiveBitClear(const wchar_t* path, DWORD attributes) { return g_calls.load()->isClear(path, attributes); }
