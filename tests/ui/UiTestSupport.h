// An application object over the real framework for the UI tests, with the
// test skins in "UI\uishell-tests" below the test program, and small helpers
// to run code inside a modal window's own loop.
#pragma once

#include "SkinApp.h"
#include "SkinWnd.h"

#include <VepTestHook.h>

#include <functional>
#include <memory>
#include <string>

constexpr const wchar_t kTestSkinFolder[] = L"uishell-tests\\";

inline StartupRecord TestStartup(const wchar_t *pluginFolder = L"uishell-no-plugins")
{
    StartupRecord startup;
    startup.instance = GetModuleHandleW(nullptr);
    startup.commandLine = L"";
    startup.showCommand = SW_SHOWNORMAL;
    wcscpy_s(startup.skinFolderName, L"UI");
    wcscpy_s(startup.pluginFolderName, pluginFolder);
    return startup;
}

class CTestSkinApp : public CSkinApp {
public:
    explicit CTestSkinApp(const StartupRecord &startup = TestStartup()) : CSkinApp(startup) {}
    void SetMainWindow(CSkinWnd *window) { m_mainWindow = window; }
    void SetAccelerators(HACCEL table) { m_accelerators = table; }
};

inline std::wstring TestSkin(const wchar_t *name)
{
    return std::wstring(kTestSkinFolder) + name;
}

// Runs `action` inside the loop that dispatches the first window made from
// the skin with this bare name after the call.
inline void WhenWindowOpens(const wchar_t *bareSkinName, std::function<void(HWND)> action)
{
    auto *held = new std::function<void(HWND)>(std::move(action));
    VepTestQueueScript(
        bareSkinName,
        [](HWND window, void *context) {
            std::unique_ptr<std::function<void(HWND)>> run(static_cast<std::function<void(HWND)> *>(context));
            (*run)(window);
        },
        held);
}

// Dispatches this thread's messages until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()> &condition, int milliseconds = 3000)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > static_cast<DWORD>(milliseconds))
            return false;
        VepTestPump(10);
    }
    return true;
}

inline std::wstring ElementText(HWND window, const char *name)
{
    wchar_t buffer[512] = {};
    if (VepTestGetText(window, name, buffer, 512) < 0)
        return L"<missing>";
    return buffer;
}
