#include "ScheduleFiles.h"

#include <windows.h>

#include <cwchar>

#include "DriveGuidText.h"
#include "Folders.h"
#include "Paths.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"

namespace {

constexpr size_t kGuidChars = 38;

std::wstring FullPath(const std::wstring& path)
{
  wchar_t full[MAX_PATH * 2] = L"";
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
  return length > 0 && length < MAX_PATH * 2 ? std::wstring(full) : std::wstring();
}

}  // namespace

bool IsScheduleKey(const wchar_t* key)
{
  return key && wcslen(key) == kGuidChars && IsWellFormedGuidText(key, kGuidChars);
}

int MakeScheduleReportPath(const wchar_t* key, std::wstring& path)
{
  if (!IsScheduleKey(key))
    return 0;
  wchar_t folder[MAX_PATH] = L"";
  if (!GetScheduleLogFolder(folder))
    return 0;
  CreateDirectoryPath(folder);
  return GetScheduleLogFilePath(key, path);
}

bool IsInUserProjectFolder(const std::wstring& path)
{
  if (path.empty())
    return false;
  std::wstring folder;
  if (!GetUserDataFolder(folder, L"BackupProject"))
    return false;
  folder = WithTrailingBackslash(FullPath(folder));
  const std::wstring full = FullPath(path);
  if (folder.empty() || full.empty())
    return false;
  return full.size() > folder.size() && _wcsnicmp(full.c_str(), folder.c_str(), folder.size()) == 0;
}

int DeleteUserProjectFile(const std::wstring& path)
{
  return IsInUserProjectFolder(path) && DeleteFileW(path.c_str()) ? 1 : 0;
}
