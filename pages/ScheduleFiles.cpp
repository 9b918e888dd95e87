/*
 * Ties a stored schedule to its files on disk: builds the report path from the key, judges by
 * write time whether a report is the last run's, and deletes project files. A key must have GUID
 * form, and a project path must lie below the user's project folder, before it is acted on;
 * otherwise the answer is 0 or false and no file is touched.
 */
#include "ScheduleFiles.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "DriveGuidText.h"
#include "Folders.h"
#include "Paths.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"

namespace {

// 32 hex digits, 4 hyphens and 2 braces.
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

bool IsReportOfLastRun(const std::wstring& report, const SYSTEMTIME& lastRun)
{
  static const SYSTEMTIME kNever = {};
  if (memcmp(&lastRun, &kNever, sizeof(SYSTEMTIME)) == 0)
    return true;
  WIN32_FILE_ATTRIBUTE_DATA data;
  SYSTEMTIME writtenUtc, writtenLocal;
  FILETIME written, ran;
  if (!GetFileAttributesExW(report.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToSystemTime(&data.ftLastWriteTime, &writtenUtc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &writtenUtc, &writtenLocal) ||
      !SystemTimeToFileTime(&writtenLocal, &written) || !SystemTimeToFileTime(&lastRun, &ran))
    return true;
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // File times count 100 ns.
  return ticks(written) + kReportTimeSlackMs * 10000 >= ticks(ran);
}

bool IsInUserProjectFolder(const std::wstring& path)
{
  if (path.empty())
    return false;
  std::wstring folder;
  if (!GetUserDataFolder(folder, L"BackupProject"))
    return false;
  // The closing backslash keeps a sibling such as "BackupProjectOld" from matching the prefix.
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
