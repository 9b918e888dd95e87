// The start-up record a test's application object starts from: this test
// program as the instance, no command line, and the skin and plug-in folders
// below the test program that the test names (each test area names a plug-in
// folder of its own).
#pragma once

#include <windows.h>

#include <cwchar>

#include "SkinApp.h"

inline StartupRecord TestStartupRecord(const wchar_t* skinFolder, const wchar_t* pluginFolder,
                                       int showCommand = SW_SHOWNORMAL)
{
  StartupRecord startup;
  startup.instance = GetModuleHandleW(nullptr);
  startup.commandLine = L"";
  startup.showCommand = showCommand;
  wcscpy_s(startup.skinFolderName, skinFolder);
  wcscpy_s(startup.pluginFolderName, pluginFolder);
  return startup;
}
