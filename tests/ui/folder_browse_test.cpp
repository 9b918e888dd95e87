#include "FolderBrowseDialog.h"

#include <PathUtil.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A picker that refuses folders whose name says so, and remembers what it
// was asked.
class CTestPicker : public CFolderBrowseDialog {
public:
    using CFolderBrowseDialog::CFolderBrowseDialog;
    int IsFolderAcceptable(const wchar_t *path) override
    {
        asked.push_back(path);
        return wcsstr(path, L"refused") == nullptr;
    }
    std::vector<std::wstring> asked;
};

// Drives the shell's browser from inside its own modal loop: a thread timer
// finds the dialog window and runs the script on it once.
struct BrowserScript {
    std::function<void(HWND dialog)> run;
    bool ran = false;
    int ticks = 0;
};
BrowserScript *g_script = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!g_script)
        return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    if (!g_script->ran) {
        g_script->ran = true;
        g_script->run(dialog);
    } else if (++g_script->ticks > 200) {
        // The script did not close the browser: end it rather than hang.
        ADD_FAILURE() << "the browser stayed open";
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        KillTimer(nullptr, timer);
    }
}

int RunPicker(CFolderBrowseDialog &picker, std::function<void(HWND)> script)
{
    BrowserScript state{std::move(script)};
    g_script = &state;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, OnTick);
    const int result = picker.DoModal(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    KillTimer(nullptr, timer);
    g_script = nullptr;
    EXPECT_TRUE(state.ran) << "the browser opened";
    return result;
}

bool OkEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
}

// Selects the folder and lets the browser finish what the change started.
void Select(HWND dialog, const std::wstring &folder)
{
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    MSG message;
    while (PeekMessageW(&message, dialog, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void Press(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

class FolderBrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeProgramFilePath((L"folder-pick-" + std::to_wstring(GetCurrentProcessId())).c_str());
        accepted = root + L"\\accepted";
        refused = root + L"\\refused";
        ASSERT_EQ(CreateDirectoryPath(accepted.c_str()), 0);
        ASSERT_EQ(CreateDirectoryPath(refused.c_str()), 0);
        owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        RemoveDirectoryW(accepted.c_str());
        RemoveDirectoryW(refused.c_str());
        RemoveDirectoryW(root.c_str());
    }
    std::wstring root, accepted, refused;
    HWND owner = nullptr;
};

TEST_F(FolderBrowseTest, OkGivesTheSelectedFolderWithABackslash)
{
    CTestPicker picker(L"Choose the backup folder", accepted.c_str(), owner, TRUE);
    bool okAtStart = false;
    const int result = RunPicker(picker, [&](HWND dialog) {
        okAtStart = OkEnabled(dialog);
        Press(dialog, IDOK);
    });
    EXPECT_TRUE(okAtStart);
    ASSERT_EQ(result, CFolderBrowseDialog::kChosen);
    EXPECT_EQ(picker.GetFolder(), accepted + L"\\");
}

TEST_F(FolderBrowseTest, CancelGivesTwoAndKeepsTheFolder)
{
    CTestPicker picker(nullptr, accepted.c_str(), owner, TRUE);
    const int result = RunPicker(picker, [&](HWND dialog) {
        Select(dialog, refused);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, CFolderBrowseDialog::kCancelled);
    EXPECT_EQ(picker.GetFolder(), accepted);
}

TEST_F(FolderBrowseTest, OkStaysDisabledUntilAnAcceptableFolderIsSelected)
{
    CTestPicker picker(L"Choose the backup folder", accepted.c_str(), owner, FALSE);
    bool okAtStart = true, okOnRefused = true, okOnAccepted = false;
    const int result = RunPicker(picker, [&](HWND dialog) {
        okAtStart = OkEnabled(dialog);
        Select(dialog, refused);
        okOnRefused = OkEnabled(dialog);
        Select(dialog, accepted);
        okOnAccepted = OkEnabled(dialog);
        Press(dialog, IDOK);
    });
    EXPECT_FALSE(okAtStart) << "even on an acceptable initial folder";
    EXPECT_FALSE(okOnRefused);
    EXPECT_TRUE(okOnAccepted);
    EXPECT_NE(std::find(picker.asked.begin(), picker.asked.end(), refused), picker.asked.end())
        << "the acceptance test sees the selected folder's path";
    ASSERT_EQ(result, CFolderBrowseDialog::kChosen);
    EXPECT_EQ(picker.GetFolder(), accepted + L"\\");
}

}  // namespace
