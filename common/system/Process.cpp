/*
 * Starts programs and tells whether a process named by an id or a stamp is gone. LaunchProgram
 * goes through a replaceable starter and falls back to RunProgram. CurrentProcessStamp writes what
 * HasStampedProcessEnded later reads, so the two must agree on the format. Where the answer is
 * uncertain, the process counts as still running.
 */
#include "Process.h"

#include "Owners.h"
#include "Paths.h"

#include <shellapi.h>

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// The creation time of the process in 100-ns units; 0 when it cannot be read.
ULONGLONG ProcessStartTime(HANDLE process)
{
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
    return 0;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The folder a program runs in: its own. A share keeps "\\server\share".
std::wstring ProgramWorkingFolder(const wchar_t* path)
{
  wchar_t drive[MAX_PATH];
  wchar_t dir[MAX_PATH];
  SplitPathUnc(path, drive, dir, nullptr, nullptr);
  // A path without a folder gives an empty text, for which RunProgram passes null and the program
  // starts in this process's current folder.
  return std::wstring(drive) + dir;
}

}  // namespace

int RunProgram(const wchar_t* path, const wchar_t* commandLine, int wait)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

  const std::wstring folder = ProgramWorkingFolder(path);
  // CreateProcessW may write into the command line it is given.
  std::vector<wchar_t> line;
  // A null command line leaves the vector empty and is passed on as null; an empty one still holds
  // its terminator and is passed as an empty text.
  if (commandLine != nullptr) {
    line.assign(commandLine, commandLine + wcslen(commandLine));
    line.push_back(L'\0');
  }
  PROCESS_INFORMATION process = {};
  const BOOL started =
      CreateProcessW(path, line.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                     nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  if (!started)
    return 0;
  // Both handles belong to this process and are owned at once; closing them does not end the
  // program.
  CHandle thread(process.hThread);
  CHandle child(process.hProcess);
  if (wait)
    WaitForSingleObject(child.Get(), INFINITE);
  return started;
}

namespace {

ProgramStarter g_programStarter = nullptr;

}  // namespace

void SetProgramStarter(ProgramStarter starter) { g_programStarter = starter; }

int LaunchProgram(const wchar_t* path, const wchar_t* commandLine, int wait)
{
  return g_programStarter ? g_programStarter(path, commandLine, wait) : RunProgram(path, commandLine, wait);
}

HINSTANCE ShellOpen(const wchar_t* target)
{
  return ShellExecuteW(nullptr, L"Open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

bool HasProcessEnded(DWORD id)
{
  CHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  // This error means that no process has the id. Any other, such as denied access, may come from a
  // live process and gives false.
  if (!process)
    return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = STILL_ACTIVE;
  return GetExitCodeProcess(process.Get(), &code) && code != STILL_ACTIVE;
}

std::wstring CurrentProcessStamp()
{
  return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(ProcessStartTime(GetCurrentProcess()));
}

bool HasStampedProcessEnded(const wchar_t* text, const wchar_t** end)
{
  if (end)
    *end = text;
  // wcstoull would skip blanks and accept a sign, so a digit is required first.
  if (!text || !iswdigit(*text))
    return false;
  wchar_t* after = nullptr;
  const unsigned long long id = wcstoull(text, &after, 10);
  if (id == 0 || id > 0xFFFFFFFFull)
    return false;
  ULONGLONG started = 0;
  if (*after == L'-' && iswdigit(after[1])) {
    started = wcstoull(after + 1, &after, 10);
    // Zero is refused because it marks an id without a start below.
    if (started == 0)
      return false;
  }
  if (end)
    *end = after;
  if (HasProcessEnded(static_cast<DWORD>(id)))
    return true;
  if (started == 0)
    return false;
  CHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
  // A live process whose start cannot be read may be the one: it stays.
  const ULONGLONG now = process ? ProcessStartTime(process.Get()) : 0;
  // With the stamp "4120-500", a process 4120 created at 900 is a later one, so the stamped one
  // has ended; created at 500, it is still the same.
  return now != 0 && now != started;
}
