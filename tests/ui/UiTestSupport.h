// An application object over the real framework for the UI tests, with the
// test skins in "UI\uishell-tests" below the test program, and small helpers
// to run code inside a modal window's own loop.
#pragma once

#include "SkinApp.h"
#include "SkinWnd.h"
#include "../common/OffScreenWindow.h"
#include "../common/TestStartup.h"

#include <VepTestHelpers.h>

#include <functional>
#include <memory>
#include <string>

constexpr const wchar_t kTestSkinFolder[] = L"uishell-tests\\";

inline StartupRecord TestStartup(const wchar_t* pluginFolder = L"uishell-no-plugins")
{
  return TestStartupRecord(L"UI", pluginFolder);
}

class CTestSkinApp : public CSkinApp {
 public:
  explicit CTestSkinApp(const StartupRecord& startup = TestStartup()) : CSkinApp(startup) {}
  void SetMainWindow(CSkinWnd* window) { m_mainWindow = window; }
  void SetAccelerators(HACCEL table) { m_accelerators = table; }
};

inline std::wstring TestSkin(const wchar_t* name) { return std::wstring(kTestSkinFolder) + name; }

// The window of the controls test skin, off the display and shown without
// taking the activation; false when the skin did not load.
inline bool ShowControlsOffScreen(CSkinWnd& window)
{
  if (!window.CreateFromSkin(TestSkin(L"controls.aui").c_str(), OffScreenRect(600, 400), nullptr))
    return false;
  window.Show(SW_SHOWNOACTIVATE);
  return true;
}
