// Stands in for every installer and viewer on the test install medium.
// Each run appends one record to "<own path>.log": its command line, current
// folder, show mode and process id. While the event "CaldromeTestRelease"
// exists and is not set, it stays running (up to a minute), so that a test
// can tell that the launcher did not wait for it.

#include <windows.h>

#include <string>

#include "../common/Utf8Text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
  wchar_t module[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  wchar_t folder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ::GetStartupInfoW(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

  std::string record = "cmdline=" + ToUtf8(::GetCommandLineW()) + "\n";
  record += "cwd=" + ToUtf8(folder) + "\n";
  record += "show=" + std::to_string(show) + "\n";
  record += "pid=" + std::to_string(::GetCurrentProcessId()) + "\n";
  record += "end\n";

  const std::wstring logPath = std::wstring(module) + L".log";
  HANDLE log = ::CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE)
    return 2;
  DWORD written = 0;
  ::WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  ::CloseHandle(log);

  if (HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, L"CaldromeTestRelease")) {
    ::WaitForSingleObject(release, 60000);
    ::CloseHandle(release);
  }
  return 0;
}
