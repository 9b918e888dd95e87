// Starting a second process from a test and reading its exit code.
#pragma once

#include <windows.h>

#include <owners/HandleOwners.h>

#include <string>
#include <vector>

#include "TestStarts.h"

constexpr DWORD kProbeNotRun = 0xFFFFFFFF;

// Runs `program` with the command line (its first word is the program's name
// for the child) in `folder` (null: the test's own), waits at most 30 s.
inline DWORD RunAndWait(const std::wstring& program, const std::wstring& commandLine, const wchar_t* folder = nullptr)
{
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!StartTestProcess(program.c_str(), line.data(), FALSE, 0, nullptr, folder, &startup, &process))
    return kProbeNotRun;
  const CHandle thread(process.hThread);
  const CHandle child(process.hProcess);
  DWORD code = kProbeNotRun;
  if (WaitForSingleObject(child.Get(), 30000) == WAIT_OBJECT_0)
    GetExitCodeProcess(child.Get(), &code);
  return code;
}

inline const std::wstring& ProbeProgram()
{
  static const std::wstring path = L"P:\\common_test_probe.exe";
  return path;
}

inline DWORD RunProbe(const std::wstring& arguments, const wchar_t* folder = nullptr)
{
  return RunAndWait(ProbeProgram(), L"common_test_probe " + arguments, folder);
}
