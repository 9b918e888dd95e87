// A program a schedule test starts as a process of its own (the schedule-only
// mode, its host, the monitor stand-in): ended with its owner unless it has
// ended, or waited for.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "../common/TestStarts.h"

namespace schedtest {

class Process {
 public:
  // `arguments` follow the quoted program name as they stand (a leading space).
  Process(const std::wstring& program, const std::wstring& arguments)
  {
    std::wstring line = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (StartTestProcess(program.c_str(), line.data(), FALSE, 0, nullptr, nullptr, &startup, &m_info))
      CloseHandle(m_info.hThread);
    else
      m_error = GetLastError();
  }
  ~Process()
  {
    if (m_info.hProcess) {
      if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_info.hProcess, 9);
      CloseHandle(m_info.hProcess);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return m_info.hProcess != nullptr; }
  // Why it did not start (the system's error code).
  DWORD Error() const { return m_error; }
  HANDLE Handle() const { return m_info.hProcess; }
  DWORD Id() const { return m_info.dwProcessId; }
  // Holds every thread of the process where it is, so that what it holds
  // (the project, a copy under way) stays held however fast the machine is;
  // how many threads were held.
  int Suspend() const
  {
    int held = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
      return 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
      if (entry.th32OwnerProcessID != m_info.dwProcessId)
        continue;
      HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
      if (!thread)
        continue;
      if (SuspendThread(thread) != static_cast<DWORD>(-1))
        ++held;
      CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return held;
  }
  // The exit code, or -1 when it did not end within the time.
  long Wait(DWORD milliseconds)
  {
    if (WaitForSingleObject(m_info.hProcess, milliseconds) != WAIT_OBJECT_0)
      return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_info.hProcess, &code);
    return static_cast<long>(code);
  }

 private:
  PROCESS_INFORMATION m_info = {};
  DWORD m_error = 0;
};

// The names of the work a run of that process leaves in its target while
// it runs: "<id>-<start>"; empty when the process cannot be asked.
inline std::wstring StampOf(HANDLE process)
{
  FILETIME created, exited, kernel, user;
  if (!process || !GetProcessTimes(process, &created, &exited, &kernel, &user))
    return L"";
  const ULONGLONG start = (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  return std::to_wstring(GetProcessId(process)) + L"-" + std::to_wstring(start);
}

}  // namespace schedtest
