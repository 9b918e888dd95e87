// The interactive start of the backup program: the single-instance check, the
// monitor program and font smoothing. All of it runs on the UI thread before
// the application object exists.
#pragma once

#include <windows.h>

#include <string>

constexpr int kMainWindowClassChars = 260;
// The class the main window registers under, copied from GetWindowClassName
// before any window exists.
extern wchar_t g_mainWindowClassName[kMainWindowClassChars];

// 1 when this start must end because another instance runs (its main window,
// when found, has been restored and brought to the front), 0 for the first
// instance. The instance mutex of the first instance stays open until the
// process ends.
int CheckRunningInstance();

// Starts [Monitor] Name of "HVBackup.set" from the program folder without
// waiting; a missing program is not reported.
void StartMonitorProgram();
// The monitor program's path: the program folder with its backslash and
// [Monitor] Name appended (a subfolder of the program folder may hold it).
// 0 (nothing to start) when the path does not fit MAX_PATH.
int GetMonitorProgramPath(std::wstring& path);

// Switches font smoothing on for its lifetime and gives back the state it
// found, however the start-up leaves the scope.
class CFontSmoothingScope {
 public:
  CFontSmoothingScope();
  ~CFontSmoothingScope();
  CFontSmoothingScope(const CFontSmoothingScope&) = delete;
  CFontSmoothingScope& operator=(const CFontSmoothingScope&) = delete;

 private:
  BOOL m_saved = FALSE;
  bool m_read = false;
};
