#include "ProjectEvents.h"

#include "DriveGuidText.h"

CHandle OpenProjectEvent(const std::wstring& name, bool* existed)
{
  if (existed)
    *existed = false;
  if (!IsGuidText(name.c_str()))
    return CHandle();
  SetLastError(ERROR_SUCCESS);
  CHandle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
  if (existed)
    *existed = event && GetLastError() == ERROR_ALREADY_EXISTS;
  return event;
}

CHandle OpenExistingProjectEvent(const std::wstring& name)
{
  if (!IsGuidText(name.c_str()))
    return CHandle();
  return CHandle(OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, name.c_str()));
}

namespace {

// The longest StopID other than a GUID text that names a lock: far below the
// system's limit of an object's name, with the prefix and suffix below.
constexpr size_t kMostPlainStopIdChars = 64;

// A StopID of letters, digits and "-_.{}" only: no namespace ("Global\"),
// no other separator, nothing the system would read otherwise.
bool IsPlainStopId(const std::wstring& stopId)
{
  if (stopId.empty() || stopId.size() > kMostPlainStopIdChars)
    return false;
  for (wchar_t c : stopId) {
    const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
                       c == L'_' || c == L'.' || c == L'{' || c == L'}';
    if (!plain)
      return false;
  }
  return true;
}

}  // namespace

std::wstring ProjectRunLockName(const std::wstring& stopId)
{
  // Beside the stop event it guards, in the same session namespace. Another
  // plain StopID names a lock of this program's own, which no other
  // program's object can be.
  if (IsGuidText(stopId.c_str()))
    return stopId + L".Run";
  return IsPlainStopId(stopId) ? L"uVelmora.Project." + stopId + L".Run" : std::wstring();
}

namespace {

// The holder's project file, as a number: 64-bit FNV-1a of its full path in
// upper case (0 is kept for "none").
ULONGLONG ProjectFileStamp(const std::wstring& projectFile)
{
  if (projectFile.empty())
    return 0;
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(projectFile.c_str(), MAX_PATH, full, nullptr);
  std::wstring path = length > 0 && length < MAX_PATH ? std::wstring(full, length) : projectFile;
  CharUpperBuffW(&path[0], static_cast<DWORD>(path.size()));
  ULONGLONG hash = 14695981039346656037ull;
  for (wchar_t c : path) {
    hash ^= static_cast<ULONGLONG>(c);
    hash *= 1099511628211ull;
  }
  return hash == 0 ? 1 : hash;
}

std::wstring HolderName(const std::wstring& lockName) { return lockName + L".Holder"; }

}  // namespace

CProjectRunLock::CProjectRunLock(const std::wstring& stopId, const std::wstring& projectFile, DWORD waitMs)
    : m_lock(ProjectRunLockName(stopId), waitMs)
{
  const ULONGLONG stamp = ProjectFileStamp(projectFile);
  if (!m_lock.Held() || stamp == 0)
    return;
  // A few bytes of the paging file, named beside the lock, while it is held.
  m_holder.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(stamp),
                                    HolderName(ProjectRunLockName(stopId)).c_str()));
  if (!m_holder)
    return;
  if (void* view = MapViewOfFile(m_holder.Get(), FILE_MAP_WRITE, 0, 0, sizeof(stamp))) {
    *static_cast<volatile ULONGLONG*>(view) = stamp;
    UnmapViewOfFile(view);
  }
}

void CProjectRunLock::Release()
{
  m_holder.Close();
  m_lock.Release();
}

ProjectRunHolder ProjectRunLockHolder(const std::wstring& stopId, const std::wstring& projectFile)
{
  const std::wstring name = ProjectRunLockName(stopId);
  const ULONGLONG own = ProjectFileStamp(projectFile);
  if (name.empty() || own == 0)
    return kHolderUnknown;
  const CHandle holder(OpenFileMappingW(FILE_MAP_READ, FALSE, HolderName(name).c_str()));
  if (!holder)
    return kHolderUnknown;
  ULONGLONG stamp = 0;
  if (const void* view = MapViewOfFile(holder.Get(), FILE_MAP_READ, 0, 0, sizeof(stamp))) {
    stamp = *static_cast<const volatile ULONGLONG*>(view);
    UnmapViewOfFile(view);
  }
  if (stamp == 0)
    return kHolderUnknown;
  return stamp == own ? kSameProject : kOtherProject;
}

bool ProjectRunLockFree(const std::wstring& stopId, DWORD waitMs, bool* killed)
{
  return IsNamedLockFree(ProjectRunLockName(stopId), waitMs, killed);
}
