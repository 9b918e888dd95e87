// Starting a process from a test. Wine under heavy load now and then fails to
// make a process at all, with an internal error, before any of the program
// runs (the failure the remote mode's start meets too): that start is made
// once more, and said so on the error stream so that it stays visible in the
// test's log. Any other failure is the program's or the test's.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// CreateProcessW without security attributes, the same arguments otherwise.
inline BOOL StartTestProcess(const wchar_t* program, wchar_t* commandLine, BOOL inheritHandles, DWORD flags,
                             void* environment, const wchar_t* folder, STARTUPINFOW* startup, PROCESS_INFORMATION* info)
{
  // The call may write into the command line: the second try gets it as given.
  const std::wstring given = commandLine != nullptr ? commandLine : L"";
  BOOL created =
      CreateProcessW(program, commandLine, nullptr, nullptr, inheritHandles, flags, environment, folder, startup, info);
  if (created || GetLastError() != ERROR_INTERNAL_ERROR)
    return created;
  fwprintf(stderr, L"test start: the system did not start %ls (internal error); trying once more\n",
           program != nullptr ? program : given.c_str());
  if (commandLine != nullptr) {
    given.copy(commandLine, given.size());
    commandLine[given.size()] = L'\0';
  }
  return CreateProcessW(program, commandLine, nullptr, nullptr, inheritHandles, flags, environment, folder, startup,
                        info);
}
