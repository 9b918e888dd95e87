// The monitor program. Its window carries the class and caption named in
// section [VERezarir] of "VERezarir.set" beside it (defaults as the backup
// program reads them). Each WM_APP+0x32 it receives is appended as the line
// "notice <wParam> <lParam>" to the file named by the environment variable
// UV_MONITOR_LOG (or "dURIrizuva.log" beside the program). WM_CLOSE ends it.
#include <windows.h>

#include <owners/HandleOwners.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT kScheduleChanged = WM_APP + 0x32;
std::wstring g_logPath;

std::wstring ProgramFolder()
{
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  size_t slash = folder.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

void Record(WPARAM wParam, LPARAM lParam)
{
  CFileHandle file(CreateFileW(g_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return;
  char line[64];
  int n = snprintf(line, sizeof(line), "notice %lld %lld\r\n", static_cast<long long>(wParam),
                   static_cast<long long>(lParam));
  DWORD written = 0;
  WriteFile(file.Get(), line, static_cast<DWORD>(n), &written, nullptr);
}

LRESULT CALLBACK MonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == kScheduleChanged) {
    Record(wParam, lParam);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
  std::wstring folder = ProgramFolder();
  std::wstring settings = folder + L"VERezarir.set";
  wchar_t className[260];
  wchar_t windowName[260];
  GetPrivateProfileStringW(L"VERezarir", L"ClassName", L"Kovalume2FMainFrame", className, 260, settings.c_str());
  GetPrivateProfileStringW(L"VERezarir", L"WindowName", L"Tovelin Zenthor", windowName, 260, settings.c_str());
  wchar_t log[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"UV_MONITOR_LOG", log, MAX_PATH);
  g_logPath = (n > 0 && n < MAX_PATH) ? std::wstring(log, n) : folder + L"dURIrizuva.log";

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = MonitorProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className;
  if (!RegisterClassW(&windowClass))
    return 1;
  HWND window = CreateWindowExW(0, className, windowName, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!window)
    return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
