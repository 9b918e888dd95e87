#include "Startup.h"

#include <string>

#include "Owners.h"
#include "Paths.h"
#include "Process.h"
#include "ProductIdentity.h"
#include "Settings.h"
#include "SingleInstanceGuard.h"

wchar_t g_mainWindowClassName[kMainWindowClassChars] = L"";

namespace {

constexpr int kGuardMessageChars = 520;

void ActivateRunningInstance()
{
  HWND window = FindWindowW(GetWindowClassName().c_str(), GetWindowNameStr().c_str());
  if (window != nullptr && IsWindow(window)) {
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
  }
}

// The program runs in another logon session: no window of ours can be
// activated, so the user is told why nothing opens.
void ReportRunningElsewhere()
{
  wchar_t text[kGuardMessageChars] = L"";
  if (CSingleInstanceGuard::LoadMessage(text, kGuardMessageChars) > 0 && text[0] != L'\0')
    MessageBoxW(nullptr, text, GetWindowNameStr().c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace

int CheckRunningInstance()
{
  CHandle mutex(CreateMutexW(nullptr, TRUE, GetInstanceMutexName().c_str()));
  bool running = GetLastError() == ERROR_ALREADY_EXISTS;
  if (!running) {
    CSingleInstanceGuard guard(nullptr);
    int answer = guard.Check();
    guard.Release();
    if (answer == CSingleInstanceGuard::kOtherInstanceElsewhere) {
      ReportRunningElsewhere();
      return 1;
    }
    if (answer != CSingleInstanceGuard::kOtherInstance) {
      mutex.Detach();  // first instance: the mutex stays open for the life of the process
      return 0;
    }
  }
  mutex.Close();
  ActivateRunningInstance();
  return 1;
}

int GetMonitorProgramPath(std::wstring& path)
{
  wchar_t folder[MAX_PATH] = L"";
  GetProgramFolder(folder, MAX_PATH);
  wchar_t name[MAX_PATH] = L"";
  GetProductSettingText(settings::kMonitorName, name);
  // The name is always taken below the program folder, also a name with a
  // drive or a leading backslash; an empty name leaves the folder itself.
  path = WithTrailingBackslash(folder) + name;
  // A path too long to start whole is not started: cut, it would name another program.
  return path.size() < MAX_PATH ? 1 : 0;
}

void StartMonitorProgram()
{
  std::wstring path;
  if (GetMonitorProgramPath(path))
    RunProgram(path.c_str(), nullptr, 0);
}

CFontSmoothingScope::CFontSmoothingScope()
{
  m_read = SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &m_saved, 0) != FALSE;
  SystemParametersInfoW(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
}

CFontSmoothingScope::~CFontSmoothingScope()
{
  if (m_read)
    SystemParametersInfoW(SPI_SETFONTSMOOTHING, m_saved, nullptr, 0);
}
