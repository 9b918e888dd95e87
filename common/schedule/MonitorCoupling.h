// The schedule list is shared with the separate monitor program: whoever saves
// it posts the schedule-changed message to the main program's window and to the
// monitor's window, both found by the class and caption of "VERezarir.set"
// beside the program.
#pragma once

#include <windows.h>

#include <string>

// WM_APP+0x32: the schedule list changed; wParam 1 when the monitor sent it.
constexpr UINT WM_SCHEDULE_CHANGED = WM_APP + 0x32;

// The program folder (with its backslash) followed by "VERezarir.set".
void GetMonitorSettingsPath(std::wstring& path);
// GetPrivateProfileStringW of "VERezarir.set".
DWORD ReadMonitorSetting(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                         DWORD capacity);

HWND FindMainProgramWindow();
HWND FindMonitorWindow();
// 1 when the running program's file is the monitor program's ("D_" before its
// name and letter case do not matter).
int IsMonitorProcess();
// The same test of a given module file name.
int IsMonitorModuleName(const wchar_t* modulePath);

// Posts WM_SCHEDULE_CHANGED to the main program's window and then to the
// monitor's, each when it exists (twice to a window that both lookups find),
// and once to this program's own main window when neither lookup found it.
void NotifyScheduleChanged();
