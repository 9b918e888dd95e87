#include "FolderBrowseDialog.h"

#include <Folders.h>
#include <Paths.h>

#include <gtest/gtest.h>
#include <shlobj.h>
#include <commctrl.h>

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
  int IsFolderAcceptable(const wchar_t* path) override
  {
    asked.push_back(path);
    return wcsstr(path, L"refused") == nullptr;
  }
  bool WasAsked(const std::wstring& path) const { return std::find(asked.begin(), asked.end(), path) != asked.end(); }
  std::vector<std::wstring> asked;
};

// Drives the shell's browser from inside its own modal loop: a thread timer
// finds the dialog window and runs the script on it once the browser has
// made its initial selection (its selection notice, which asks the picker
// about the initial folder). Before that, OK would end the browser without a
// folder.
struct BrowserScript {
  std::function<void(HWND dialog)> run;
  std::function<bool()> ready;
  bool ran = false;
  int ticks = 0;
};
// 30 s of ticks for the browser to open and select, and for the script to end it.
constexpr int kTickLimit = 600;
BrowserScript* g_script = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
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
  if (!g_script->ran && g_script->ready()) {
    g_script->ran = true;
    g_script->run(dialog);
  } else if (++g_script->ticks > kTickLimit) {
    // The browser never selected its folder, or the script did not close
    // it: end it rather than hang.
    ADD_FAILURE() << (g_script->ran ? "the browser stayed open" : "the browser made no initial selection");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    KillTimer(nullptr, timer);
  }
}

int RunPicker(CTestPicker& picker, const std::wstring& initialFolder, std::function<void(HWND)> script)
{
  BrowserScript state{std::move(script), [&] { return picker.WasAsked(initialFolder); }};
  g_script = &state;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, OnTick);
  const int result = picker.DoModal(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
  KillTimer(nullptr, timer);
  g_script = nullptr;
  EXPECT_TRUE(state.ran) << "the browser opened";
  return result;
}

bool OkEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }

HWND FindTree(HWND dialog)
{
  HWND child = nullptr;
  while ((child = FindWindowExW(dialog, child, nullptr, nullptr)) != nullptr) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (wcscmp(name, WC_TREEVIEWW) == 0)
      return child;
    if (HWND inner = FindWindowExW(child, nullptr, WC_TREEVIEWW, nullptr))
      return inner;
  }
  return nullptr;
}

std::wstring ItemText(HWND tree, HTREEITEM item)
{
  wchar_t text[MAX_PATH] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return text;
}

// The tree's item of the folder among the children of the selected item's
// parent (where these cases' folders lie, side by side).
HTREEITEM SiblingItem(HWND tree, const std::wstring& folder)
{
  const std::wstring name = folder.substr(folder.rfind(L'\\') + 1);
  const auto next = [tree](UINT how, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
  };
  const HTREEITEM selected = next(TVGN_CARET, nullptr);
  const HTREEITEM parent = selected ? next(TVGN_PARENT, selected) : nullptr;
  for (HTREEITEM item = parent ? next(TVGN_CHILD, parent) : nullptr; item; item = next(TVGN_NEXT, item)) {
    if (ItemText(tree, item) == name)
      return item;
  }
  return nullptr;
}

// Selects the folder as a click in the browser's tree does, and lets the
// browser finish what the change started: its notice of the new selection
// (which asks the picker about the folder) and the OK state it posts. The
// browser's own selection request is not used: under load this shell now and
// then leaves it undone for a folder beside the selected one.
void Select(HWND dialog, CTestPicker& picker, const std::wstring& folder)
{
  const size_t before = picker.asked.size();
  HWND tree = FindTree(dialog);
  ASSERT_NE(tree, nullptr);
  const HTREEITEM item = SiblingItem(tree, folder);
  ASSERT_NE(item, nullptr) << "the tree shows the folder beside the selected one";
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  const auto noticed = [&] {
    return std::find(picker.asked.begin() + static_cast<std::ptrdiff_t>(before), picker.asked.end(), folder) !=
           picker.asked.end();
  };
  const DWORD start = GetTickCount();
  MSG message;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    if (noticed() || GetTickCount() - start > 30000)
      break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  EXPECT_TRUE(noticed()) << "the browser noticed the selection of " << std::string(folder.begin(), folder.end());
}

void Press(HWND dialog, int button)
{
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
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
  const int result = RunPicker(picker, accepted, [&](HWND dialog) {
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
  const int result = RunPicker(picker, accepted, [&](HWND dialog) {
    Select(dialog, picker, refused);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, CFolderBrowseDialog::kCancelled);
  EXPECT_EQ(picker.GetFolder(), accepted);
}

TEST_F(FolderBrowseTest, OkStaysDisabledUntilAnAcceptableFolderIsSelected)
{
  CTestPicker picker(L"Choose the backup folder", accepted.c_str(), owner, FALSE);
  bool okAtStart = true, okOnRefused = true, okOnAccepted = false;
  const int result = RunPicker(picker, accepted, [&](HWND dialog) {
    okAtStart = OkEnabled(dialog);
    Select(dialog, picker, refused);
    okOnRefused = OkEnabled(dialog);
    Select(dialog, picker, accepted);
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
