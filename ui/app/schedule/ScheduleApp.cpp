// The schedule-only mode from the program's entry to its end.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <cwctype>
#include <string>
#include <vector>

#include "Owners.h"
#include "Files.h"
#include "Paths.h"
#include "ScheduleApp.h"
#include "ScheduleRunWnd.h"
#include "Vep.h"
#include "atl/Module.h"

namespace {

// The framework modules this mode loaded, in loading order (UI thread only).
std::vector<HMODULE> g_scheduleModePlugins;

bool EndsWithDll(const std::wstring& name)
{
  // A shorter name would make size() - 4 wrap round to a huge offset. The name ".dll" itself
  // passes.
  if (name.size() < 4)
    return false;
  return _wcsicmp(name.c_str() + name.size() - 4, L".dll") == 0;
}

}  // namespace

ScheduleEntryResult RunScheduleAppEntry(HINSTANCE instance, const wchar_t* commandLine)
{
  return RunScheduleApp(instance, commandLine) > 0 ? kScheduledRunEnded : kStartProgramNormally;
}

namespace {

// The project file of a schedule-only run, empty when the line asks for none
// or its file cannot be opened.
std::wstring ScheduledProjectFile(const wchar_t* commandLine)
{
  if (commandLine)
    OutputDebugStringW(commandLine);
  std::wstring projectFile = ScheduleProjectFileOf(commandLine);
  // A switch that names a missing file counts as no switch, so RunScheduleApp returns 0 and the
  // entry starts the program normally.
  if (!projectFile.empty() && !FileExists(projectFile.c_str()))
    projectFile.clear();
  return projectFile;
}

}  // namespace

int IsScheduleCommandLine(const wchar_t* commandLine) { return ScheduledProjectFile(commandLine).empty() ? 0 : 1; }

int InitScheduleModeUi(int skipFramework)
{
  InitCommonControls();
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof(controls);
  controls.dwICC = 0x3FFF;
  InitCommonControlsEx(&controls);
  // UninitScheduleModeUi must get the same value, or it would close a framework that was never
  // opened, or leave an open one behind.
  if (skipFramework)
    return 1;
  // This mode hands the framework its option by address.
  static int32_t noSkins = 1;
  Vep0ConfigEngine(0, reinterpret_cast<intptr_t>(&noSkins));
  Vep0InitCore();
  Vep0InitImage();
  Vep0InitEngine();
  Vep0InitInter();
  wchar_t folder[MAX_PATH] = L"";
  // Without a program folder the empty text makes the loader return at once, and the mode runs
  // without plug-ins.
  LoadScheduleModePlugins(GetProgramFolder(folder, MAX_PATH) ? folder : L"");
  return 1;
}

int LoadScheduleModePlugins(const wchar_t* programFolder)
{
  if (!programFolder || !programFolder[0])
    return 1;
  const std::wstring folder = WithTrailingBackslash(JoinPath(programFolder, L"VepricDll"));
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW((folder + L"*.dll").c_str(), &data));
  if (!find.IsOpen())
    return 1;
  do {
    // A folder may be named like "x.dll" and match too. In a do-while, continue still evaluates
    // FindNextFileW, so the search moves on.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    const std::wstring name = data.cFileName;
    // The Windows search also compares short 8.3 names, so "*.dll" can return a file such as
    // "a.dllx"; the real ending decides here.
    if (!EndsWithDll(name))
      continue;
    // By full path: the plug-in folder is never made a place the loader searches.
    if (HMODULE module = Vep0LoadModuleDllW((folder + name).c_str()))
      g_scheduleModePlugins.push_back(module);
  } while (FindNextFileW(find.Get(), &data));
  return 1;
}

size_t LoadedScheduleModePluginCount() { return g_scheduleModePlugins.size(); }

void UninitScheduleModeUi(int skipFramework)
{
  // Plug-ins were loaded last, so they go first, while the framework is still up; the four parts
  // below then close in the reverse of their opening order.
  for (HMODULE module : g_scheduleModePlugins)
    Vep0FreeModuleDll(module);
  g_scheduleModePlugins.clear();
  if (skipFramework)
    return;
  Vep0UninitInter();
  Vep0UninitEngine();
  Vep0UninitImage();
  Vep0UninitCore();
}

int RunScheduleApp(HINSTANCE instance, const wchar_t* commandLine)
{
  OutputDebugStringW(L"Enter RunScheduleApp");
  const std::wstring projectFile = ScheduledProjectFile(commandLine);
  if (projectFile.empty())
    return 0;
  OutputDebugStringW(L"Enter OleInitialize");
  // A failure does not stop the run; the result is kept only to decide about OleUninitialize at
  // the end.
  const HRESULT ole = OleInitialize(nullptr);
  DefWindowProcW(nullptr, 0, 0, 0);
  OutputDebugStringW(L"Enter DefWindowProc");
  atl::g_appModule.Init(instance);
  OutputDebugStringW(L"Enter Init");
  InitScheduleModeUi(0);
  OutputDebugStringW(L"Enter InitVepric");
  OutputDebugStringW(L"Enter CallScheduleDll");
  // Returns only when the hidden window's message loop has ended, so the framework stays up for
  // the whole run. The exit code is dropped: even when no window could be created this function
  // returns 1, and the main window does not open.
  CScheduleRunWnd::Run(commandLine, projectFile);
  OutputDebugStringW(L"Leave CallScheduleDll");
  UninitScheduleModeUi(0);
  atl::g_appModule.Term();
  // S_FALSE (already initialized on this thread) also counts as success and needs its own
  // OleUninitialize.
  if (SUCCEEDED(ole))
    OleUninitialize();
  return 1;
}
