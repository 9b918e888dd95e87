#include "Startup.h"

#include <string>

#include "PathUtil.h"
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
  HANDLE mutex = CreateMutexW(nullptr, TRUE, GetInstanceMutexName().c_str());
  bool running = GetLastError() == ERROR_ALREADY_EXISTS;
  if (!running) {
    CSingleInstanceGuard guard(nullptr);
    int answer = guard.Check();
    guard.Release();
    if (answer == CSingleInstanceGuard::kOtherInstanceElsewhere) {
      ReportRunningElsewhere();
      return 1;
    }
    if (answer != CSingleInstanceGuard::kOtherInstance)
      return 0;  // first instance: the mutex stays open for the life of the process
  }
  if (mutex != nullptr)
    CloseHandle(mutex);
  ActivateRunningInstance();
  return 1;
}

void StartMonitorProgram()
{
  wchar_t path[MAX_PATH + 1] = L"";
  GetProgramFolder(path, MAX_PATH);
  size_t length = wcslen(path);
  if (length > 0 && path[length - 1] != L'\\' && length + 1 < MAX_PATH) {
    path[length++] = L'\\';
    path[length] = L'\0';
  }
  wchar_t name[MAX_PATH] = L"";
  GetProductSettingString(L"Monitor", L"Name", L"dURIrizuva.exe", name, MAX_PATH);
  // The name is always taken below the program folder, never as a path of its own.
  if (name[0] != L'\0')
    lstrcpynW(path + length, name, static_cast<int>(MAX_PATH - length));
  RunProgram(path, nullptr, 0);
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
