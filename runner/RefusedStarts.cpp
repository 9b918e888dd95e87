// Refused starts of a project, and the one lock of the runs' logs.
#include "RefusedStarts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "DriveGuidText.h"
#include "Files.h"
#include "Folders.h"
#include "Format.h"
#include "Paths.h"
#include "ProjectEvents.h"
#include "ScheduleFile.h"
#include "ScheduleRun.h"

namespace {

constexpr wchar_t kRunLogLockName[] = L"uVelmora.ScheduleRunLogs";
// How long a refused start waits for the project at a time, between two
// looks for the holding run's sign.
constexpr DWORD kLookAgainMs = 20;
// One refused start in the list: its local time as 16 hex digits and a line
// end. A list is read up to this size; what lies beyond is not said.
constexpr size_t kEntryBytes = 18;
constexpr DWORD kMostListBytes = 64 * 1024;

// Only a GUID text names a sign or a list, as it names a project's events: a
// key read from a command line must not reach any other object of the
// session, nor any other file.
std::wstring UpperGuid(const std::wstring& key)
{
  if (!IsGuidText(key.c_str()))
    return std::wstring();
  std::wstring upper = key;
  // Object names are compared exactly; the list's keys in any letter case.
  CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
  return upper;
}

std::wstring SignName(const std::wstring& key)
{
  const std::wstring upper = UpperGuid(key);
  return upper.empty() ? upper : upper + L".RefusedStarts";
}

std::wstring ListPath(const std::wstring& key)
{
  const std::wstring upper = UpperGuid(key);
  wchar_t folder[MAX_PATH] = L"";
  if (upper.empty() || !GetScheduleLogFolder(folder))
    return std::wstring();
  return JoinPath(folder, upper + L".refused");
}

// Whether the run that holds the schedule shows its sign: it will say the
// refused starts of its list.
bool HolderSays(const std::wstring& key)
{
  const std::wstring name = SignName(key);
  return !name.empty() && CHandle(OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
}

// Under the log lock: this start's time added to the schedule's list.
void AddToList(const std::wstring& key)
{
  const std::wstring path = ListPath(key);
  wchar_t folder[MAX_PATH] = L"";
  if (path.empty() || !GetScheduleLogFolder(folder))
    return;
  CreateDirectoryPath(folder);
  FILETIME now = LocalFileTimeNow();
  const ULONGLONG value = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  char entry[kEntryBytes + 1];
  std::snprintf(entry, sizeof(entry), "%016llX\r\n", static_cast<unsigned long long>(value));
  const CFileHandle file(
      CreateFileW(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file.IsOpen())
    WriteFile(file.Get(), entry, static_cast<DWORD>(kEntryBytes), &written, nullptr);
}

// One entry of a list as read: its time, or no time (zero) when the entry
// is not one this program writes.
FILETIME ParseEntry(const char* entry)
{
  FILETIME time = {};
  ULONGLONG value = 0;
  for (size_t i = 0; i < 16; ++i) {
    const char c = entry[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0)
      return time;
    value = value << 4 | static_cast<ULONGLONG>(digit);
  }
  if (entry[16] != '\r' || entry[17] != '\n')
    return time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

}  // namespace

CRunLogLock::CRunLogLock() : CScopedNamedLock(kRunLogLockName, kScheduleListWaitMs) {}

CRefusedStarts::CRefusedStarts(const std::wstring& key) : m_key(key)
{
  const std::wstring name = SignName(key);
  if (!name.empty())
    m_sign.Reset(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
}

int CRefusedStarts::Take()
{
  m_sign.Close();
  return static_cast<int>(TakeRefusedStarts(m_key).size());
}

std::vector<FILETIME> TakeRefusedStarts(const std::wstring& key)
{
  std::vector<FILETIME> refused;
  const std::wstring path = ListPath(key);
  if (path.empty())
    return refused;
  {
    const CFileHandle file(OpenFileForRead(path.c_str()));
    if (!file.IsOpen())
      return refused;
    std::string bytes(kMostListBytes, '\0');
    DWORD read = 0, total = 0;
    while (total < kMostListBytes && ReadFile(file.Get(), &bytes[total], kMostListBytes - total, &read, nullptr) &&
           read > 0)
      total += read;
    // Every entry counts as a start, also one whose time cannot be read; a
    // cut end is one more.
    for (size_t at = 0; at < total; at += kEntryBytes) {
      char entry[kEntryBytes] = {};
      memcpy(entry, bytes.data() + at, std::min<size_t>(kEntryBytes, total - at));
      refused.push_back(ParseEntry(entry));
    }
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
  return refused;
}

void TellRefusedStart(const std::wstring& key, const std::wstring& stopId, const std::wstring& projectFile,
                      const RefusalTeller& tell)
{
  const ULONGLONG begun = GetTickCount64();
  // A run of another project file of this identity never says this start.
  bool otherProject = ProjectRunLockHolder(stopId, projectFile) == kOtherProject;
  if (otherProject) {
    const CRunLogLock lock;
    tell({}, true);
    return;
  }
  {
    const CRunLogLock lock;
    AddToList(key);
    if (HolderSays(key))
      return;
  }
  for (;;) {
    // The project let go (the lock is not kept): the holding run has
    // written its log, or was killed.
    if (ProjectRunLockFree(stopId, kLookAgainMs))
      break;
    otherProject = ProjectRunLockHolder(stopId, projectFile) == kOtherProject;
    if (otherProject || GetTickCount64() - begun >= kHolderCountWaitMs)
      break;
    const CRunLogLock lock;
    if (HolderSays(key))
      return;
  }
  const CRunLogLock lock;
  if (!otherProject && HolderSays(key))
    return;
  std::vector<FILETIME> refused = TakeRefusedStarts(key);
  // This start's own entry is told as the other project's refusal.
  if (otherProject && !refused.empty())
    refused.pop_back();
  tell(refused, otherProject);
}
