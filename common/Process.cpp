/*
 * Starts programs directly through CreateProcessW or opens targets through the shell.
 * LaunchProgram is the entry a test can divert: it hands its arguments to the starter in
 * g_programStarter when one is set and to RunProgram otherwise. Direct calls of RunProgram, and
 * ShellOpen, bypass that starter.
 */
#include "Owners.h"
#include "PathUtil.h"

#include <shellapi.h>

#include <vector>

namespace {

// The folder a program runs in: its own. A share keeps "\\server\share".
std::wstring ProgramWorkingFolder(const wchar_t* path)
{
  // "C:\Tools\a.exe" splits into "C:" and "\Tools\", joined to "C:\Tools\"; "\\server\share\a.exe"
  // splits into "\" and "\server\share\", so joining restores both leading backslashes.
  wchar_t drive[MAX_PATH];
  wchar_t dir[MAX_PATH];
  SplitPathUnc(path, drive, dir, nullptr, nullptr);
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

  // A bare file name gives an empty folder; the null then passed starts the child in this
  // process's current directory.
  const std::wstring folder = ProgramWorkingFolder(path);
  // CreateProcessW may write into the command line it is given.
  std::vector<wchar_t> line;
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
  CHandle thread(process.hThread);
  CHandle child(process.hProcess);
  // The wait has no time limit, and the exit code is not read: the result tells only that the
  // program started.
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
