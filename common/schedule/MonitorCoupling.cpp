/*
 * Finds the main program's and the monitor's windows by a class and caption read from a settings
 * file, and posts them a notice that the schedule list changed. The window lookups and the test
 * for the monitor's own process all read through ReadMonitorSetting, which builds the path anew
 * each time, so no setting is cached here.
 */
#include "MonitorCoupling.h"

#include "Paths.h"
#include "ProductIdentity.h"

#include <cwchar>

namespace {

constexpr DWORD kValueChars = MAX_PATH;
const wchar_t kDefaultClass[] = L"Kovalume2FMainFrame";
const wchar_t kDefaultCaption[] = L"Tovelin Zenthor";

HWND FindWindowOf(const wchar_t* section)
{
  wchar_t className[kValueChars];
  wchar_t caption[kValueChars];
  // Both sections share these defaults, so without the file the two lookups search for the same
  // window.
  ReadMonitorSetting(section, L"ClassName", kDefaultClass, className, kValueChars);
  ReadMonitorSetting(section, L"WindowName", kDefaultCaption, caption, kValueChars);
  return FindWindowW(className, caption);
}

}  // namespace

void GetMonitorSettingsPath(std::wstring& path)
{
  wchar_t folder[MAX_PATH] = {};
  GetModuleFolderPath(nullptr, folder, MAX_PATH);
  path = std::wstring(folder) + L"VERezarir.set";
}

DWORD ReadMonitorSetting(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                         DWORD capacity)
{
  std::wstring path;
  GetMonitorSettingsPath(path);
  return GetPrivateProfileStringW(section, key, defaultValue, buffer, capacity, path.c_str());
}

HWND FindMainProgramWindow() { return FindWindowOf(L"ZTEXE"); }

HWND FindMonitorWindow() { return FindWindowOf(L"VERezarir"); }

int IsMonitorModuleName(const wchar_t* modulePath)
{
  if (modulePath == nullptr)
    return 0;
  const wchar_t* slash = wcsrchr(modulePath, L'\\');
  std::wstring file = slash != nullptr ? slash + 1 : modulePath;
  // For "C:\App\d_Tool.exe" the name "d_Tool" becomes "D_TOOL", then "TOOL", and "TOOL.exe" is
  // compared with the EXEName value. Upper case comes first so that "d_" is stripped too.
  const size_t dot = file.find_last_of(L'.');
  std::wstring name = dot == std::wstring::npos ? file : file.substr(0, dot);
  const std::wstring ext = dot == std::wstring::npos ? std::wstring() : file.substr(dot);
  if (!name.empty())
    CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
  if (name.compare(0, 2, L"D_") == 0)
    name.erase(0, 2);
  wchar_t monitor[kValueChars];
  ReadMonitorSetting(L"VERezarir", L"EXEName", L"dURIrizuva.exe", monitor, kValueChars);
  return _wcsicmp((name + ext).c_str(), monitor) == 0 ? 1 : 0;
}

int IsMonitorProcess()
{
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  return IsMonitorModuleName(module);
}

// CScheduleFile::Save calls this while it still holds the list's lock. Posting returns without
// waiting for the receiver; with a sent message, a receiver that opens the list in its handler
// would wait for the lock while the saver waits for it.
void NotifyScheduleChanged()
{
  const WPARAM fromMonitor = IsMonitorProcess() ? 1 : 0;
  const HWND mainProgram = FindMainProgramWindow();
  const HWND monitor = FindMonitorWindow();
  // One notice for each lookup: a window that both find receives two.
  for (HWND window : {mainProgram, monitor})
    if (window != nullptr && IsWindow(window))
      PostMessageW(window, WM_SCHEDULE_CHANGED, fromMonitor, 0);
  // This program's own main window as well, unless a lookup found it: without
  // it the open schedule list never shows what a scheduled run saved when
  // "VERezarir.set" names no window of this program.
  const HWND own = FindWindowW(GetWindowClassName().c_str(), GetWindowNameStr().c_str());
  if (own != nullptr && own != mainProgram && own != monitor && IsWindow(own))
    PostMessageW(own, WM_SCHEDULE_CHANGED, fromMonitor, 0);
}
