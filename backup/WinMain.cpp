// The entry of the backup program.
#include <windows.h>

#include "BackupApp.h"
#include "ProductIdentity.h"
#include "ScheduleApp.h"
#include "Settings.h"
#include "Startup.h"
#include "WizardPages.h"

namespace {

// Fail critical errors without a box, and no box for a file that cannot be opened.
constexpr UINT kProgramErrorMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, PWSTR commandLine, int showCommand)
{
  const UINT previousErrorMode = SetErrorMode(kProgramErrorMode);
  InitSettingsFileNames();

  // A scheduled run comes first, even while an interactive instance runs.
  if (RunScheduleAppEntry(instance, commandLine) == kScheduledRunEnded)
    return 0;
  if (CheckRunningInstance())
    return 0;
  lstrcpynW(g_mainWindowClassName, GetWindowClassName().c_str(), kMainWindowClassChars);
  StartMonitorProgram();
  RegisterWizardPages();

  // Declared before the application object, so that smoothing is given back
  // after the object is gone, on every way out of this function.
  CFontSmoothingScope fontSmoothing;
  StartupRecord startup;
  startup.instance = instance;
  startup.previousInstance = previousInstance;
  startup.commandLine = commandLine;
  startup.showCommand = showCommand;
  lstrcpynW(startup.skinFolderName, L"UI", MAX_PATH);
  lstrcpynW(startup.pluginFolderName, L"VepricDll", MAX_PATH);

  int result = 0;
  {
    CBackupApp app(startup);
    result = app.Run();
    SetErrorMode(previousErrorMode);
  }
  return result;
}
