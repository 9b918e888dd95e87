// Starting and ending the program under test (VepRemote.h).
#include "VepRemote.h"

#include "RemoteProtocol.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace vepremote {

namespace {

std::string Narrow(const std::wstring& text) { return ToUtf8(text); }

std::wstring UniquePipeName()
{
  static std::atomic<unsigned> counter{0};
  return L"vep-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L"-" +
         std::to_wstring(GetTickCount());
}

bool SameName(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// The test's environment with the additions, as the sorted block CreateProcessW takes.
std::vector<wchar_t> EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra)
{
  std::vector<std::pair<std::wstring, std::wstring>> vars;
  std::vector<std::wstring> hidden;  // "=C:=C:\..." entries: the drives' current folders
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* at = block; *at; at += wcslen(at) + 1) {
      std::wstring entry(at);
      const size_t eq = entry.find(L'=', 1);
      if (entry[0] == L'=' || eq == std::wstring::npos) {
        hidden.push_back(entry);
      } else {
        vars.push_back({entry.substr(0, eq), entry.substr(eq + 1)});
      }
    }
    FreeEnvironmentStringsW(block);
  }
  for (const auto& add : extra) {
    vars.erase(std::remove_if(vars.begin(), vars.end(), [&](const auto& v) { return SameName(v.first, add.first); }),
               vars.end());
    vars.push_back(add);
  }
  std::sort(vars.begin(), vars.end(),
            [](const auto& a, const auto& b) { return lstrcmpiW(a.first.c_str(), b.first.c_str()) < 0; });
  std::vector<wchar_t> out;
  auto append = [&out](const std::wstring& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(L'\0');
  };
  for (const std::wstring& h : hidden)
    append(h);
  for (const auto& v : vars)
    append(v.first + L"=" + v.second);
  out.push_back(L'\0');
  return out;
}

struct ProcessWindows {
  DWORD processId;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter)
{
  auto* collected = reinterpret_cast<ProcessWindows*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == collected->processId && IsWindowVisible(window))
    collected->windows.push_back(window);
  return TRUE;
}

}  // namespace

RemoteProgram::RemoteProgram() = default;

RemoteProgram::~RemoteProgram() { Stop(); }

void RemoteProgram::Start(const LaunchOptions& options)
{
  if (process_)
    throw RemoteError(-1, "Start: a program is already running under this client");
  pipeName_ = UniquePipeName();
  programName_ = options.program;
  const size_t slash = programName_.find_last_of(L"\\/");
  if (slash != std::wstring::npos)
    programName_ = programName_.substr(slash + 1);

  std::vector<std::pair<std::wstring, std::wstring>> environment = options.environment;
  environment.push_back({kRemoteVariable, pipeName_});
  std::vector<wchar_t> block = EnvironmentBlock(environment);
  std::wstring command = L"\"" + options.program + L"\"";
  if (!options.arguments.empty())
    command += L" " + options.arguments;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The program's streams, as an inheritable copy of the caller's handle.
  CHandle output;
  if (options.output) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), options.output, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
      throw RemoteError(-1,
                        "Start: the output handle cannot be given on (error " + std::to_string(GetLastError()) + ")");
    output.Reset(copy);
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = copy;
    startup.hStdError = copy;
  }
  PROCESS_INFORMATION info{};
  auto create = [&] {
    return CreateProcessW(options.program.c_str(), &command[0], nullptr, nullptr, output ? TRUE : FALSE,
                          CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, block.data(),
                          options.folder.empty() ? nullptr : options.folder.c_str(), &startup, &info) != FALSE;
  };
  bool created = create();
  // Wine under heavy load now and then fails to make the process at all with
  // an internal error, before any of the program runs: that start is tried
  // once more, and said so, so that it stays visible. Any other failure is
  // the program's or the caller's.
  if (!created && GetLastError() == ERROR_INTERNAL_ERROR) {
    fprintf(stderr, "vepremote: the system did not start %s (internal error); trying once more\n",
            Narrow(options.program).c_str());
    created = create();
  }
  if (!created) {
    throw RemoteError(
        -1, "Start: could not start " + Narrow(options.program) + " (error " + std::to_string(GetLastError()) + ")");
  }
  const CHandle thread(info.hThread);
  process_.Reset(info.hProcess);
  // In a job that ends with this client, so that a test that crashes leaves no
  // program (nor what it started) running in the prefix.
  job_.Reset(CreateJobObjectW(nullptr, nullptr));
  if (job_) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job_.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job_.Get(), process_.Get()))
      job_.Close();
  }
  ResumeThread(thread.Get());
  processId_ = info.dwProcessId;
  try {
    Connect(options.startTimeoutMs);
  } catch (...) {
    Stop(0);  // a program that serves no pipe is of no use to the test
    throw;
  }
}

bool RemoteProgram::IsRunning() const { return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

bool RemoteProgram::WaitExit(DWORD timeoutMs)
{
  return !process_ || WaitForSingleObject(process_.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD RemoteProgram::ExitCode() const
{
  DWORD code = 0;
  if (!process_)
    return lastExitCode_;
  if (!GetExitCodeProcess(process_.Get(), &code))
    return 0;
  return code;
}

bool RemoteProgram::Stop(DWORD closeTimeoutMs)
{
  if (!process_)
    return true;
  bool ended = true;
  if (IsRunning()) {
    ProcessWindows collected{processId_, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&collected));
    for (HWND w : collected.windows)
      PostMessageW(w, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.Get(), closeTimeoutMs) != WAIT_OBJECT_0) {
      ended = false;
      TerminateProcess(process_.Get(), 1);
      WaitForSingleObject(process_.Get(), 5000);
    }
  }
  lastExitCode_ = ExitCode();
  Disconnect();
  // Closing the job ends whatever the program left running.
  job_.Close();
  process_.Close();
  processId_ = 0;
  return ended;
}

bool RemoteProgram::WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition())
      return true;
    if (GetTickCount() - start >= timeoutMs)
      return false;
    Sleep(20);
  }
}

}  // namespace vepremote
