// An application object over the real framework for the dialog tests: the
// program's skins and string package from "UI" below the test program, a
// bare main window, a backup job and selection registered as the
// application's, and helpers that act inside a modal dialog's own loop.
#pragma once

#include <gtest/gtest.h>

#include <objbase.h>

#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "AddNewFormatDlg.h"
#include "AppBinding.h"
#include "BackupApp.h"
#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "GeneralDialog.h"
#include "SkinApp.h"
#include "SkinWnd.h"
#include "SysUtil.h"
#include "UiText.h"
#include "VepTestHelpers.h"
#include "../../common/TestFiles.h"
#include "../../common/TestStartup.h"
#include "../../common/TestWaits.h"

namespace dialogtest {

inline StartupRecord DialogTestStartup()
{
  return TestStartupRecord(L"UI\\mainwnd-tests", L"mainwnd-no-plugins", SW_SHOWNOACTIVATE);
}

// The program's application object with its main window off the display.
class CDialogTestApp : public CBackupApp {
 public:
  CDialogTestApp() : CBackupApp(DialogTestStartup()) {}

  int InitInstance() override
  {
    if (!CBackupApp::InitInstance())
      return 0;
    if (m_mainWindow != nullptr)
      SetWindowPos(m_mainWindow->GetHwnd(), nullptr, -3000, -3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
  }
  // Puts another window in the main window's place; the previous one back
  // before the application ends.
  CSkinWnd* SwapMainWindow(CSkinWnd* window)
  {
    CSkinWnd* previous = m_mainWindow;
    m_mainWindow = window;
    return previous;
  }
};

using ::ElementText;
using ::WaitUntil;
using ::WhenWindowOpens;

inline std::wstring UiText(UINT number)
{
  wchar_t buffer[512] = {};
  LoadUiString(number, buffer, 512);
  return buffer;
}

// How a message dialog is answered.
enum class Answer { Yes, No, Ok, CloseButton, SystemClose };

// What a message dialog showed.
struct Shown {
  bool opened = false;
  std::wstring text;
  DWORD buttons = 0;  // kMsgYes etc. of the visible buttons
};

// Answers the next message dialog and records its text.
inline std::shared_ptr<Shown> AnswerNextMessage(Answer answer)
{
  auto shown = std::make_shared<Shown>();
  WhenWindowOpens(kGeneralDialogSkin, [shown, answer](HWND window) {
    shown->opened = true;
    shown->text = ElementText(window, "view_text");
    if (VepTestIsVisible(window, "butn_yes") == 1)
      shown->buttons |= kMsgYes;
    if (VepTestIsVisible(window, "butn_no") == 1)
      shown->buttons |= kMsgNo;
    if (VepTestIsVisible(window, "butn_ok") == 1)
      shown->buttons |= kMsgOk;
    switch (answer) {
      case Answer::Yes:
        VepTestClick(window, "butn_yes");
        break;
      case Answer::No:
        VepTestClick(window, "butn_no");
        break;
      case Answer::Ok:
        VepTestClick(window, "butn_ok");
        break;
      case Answer::CloseButton:
        VepTestClick(window, "butn_close");
        break;
      // As the system menu's Close or Alt+F4 would.
      case Answer::SystemClose:
        PostMessageW(window, WM_CLOSE, 0, 0);
        break;
    }
  });
  return shown;
}

// Clicks the element and waits until the message dialog it opens was
// answered. The shown record stays unopened when no dialog came. A click
// that ends the dialog it is made in (an OK that tells of a refused save,
// then closes) posts that dialog's quit: the wait ends there and leaves it
// for the dialog's loop.
inline std::shared_ptr<Shown> ClickExpectingMessage(HWND window, const char* element, Answer answer)
{
  auto shown = AnswerNextMessage(answer);
  VepTestClick(window, element);
  const auto quitPosted = [] {
    MSG quit;
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
  };
  const DWORD start = GetTickCount();
  while (!(shown->opened && !VepTestFindWindow(kGeneralDialogSkin)) && !quitPosted() && GetTickCount() - start < 2000)
    VepTestPump(20);
  VepTestPump(50);  // keeps a quit for the loop it belongs to
  return shown;
}

// Adds a file type to the dialog's shown list through its add-file-type
// dialog, filled in and closed with OK as a user does.
inline void AddFileType(HWND window, const wchar_t* extension, const wchar_t* description)
{
  bool added = false;
  WhenWindowOpens(kAddNewFormatSkin, [&](HWND format) {
    VepTestSetEditText(format, "edit_extension", extension);
    VepTestSetEditText(format, "edit_extension_desc", description);
    VepTestClick(format, "butn_ok");
    added = true;
  });
  VepTestClick(window, "butn_newformat");
  WaitUntil([&] { return added && !VepTestFindWindow(kAddNewFormatSkin); });
}

// The files of the per-user product folder that the dialogs write.
inline std::wstring UserFile(const wchar_t* name)
{
  wchar_t path[MAX_PATH] = L"";
  lstrcpynW(path, name, MAX_PATH);
  RelocateToUserAppDataFolder(path);
  return path;
}

inline std::string Utf16Bytes(const std::wstring& text)
{
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

constexpr const wchar_t* kUserStoreFiles[] = {
    L"BackupFilters.xml", L"BackupInclude.dat",        L"BackupExclude.dat",
    L"MyCategories.xml",  L"MyPersonalCategories.xml", L"MyBackupSetting.ini",
};

inline void RemoveUserStoreFiles()
{
  for (const wchar_t* name : kUserStoreFiles)
    DeleteFileW(UserFile(name).c_str());
}

// A category tree: name, then file types of (description, extensions).
struct TypeSpec {
  const wchar_t* description;
  std::initializer_list<const wchar_t*> extensions;
  int selected = 1;
};
inline CategoryTree MakeCategory(const wchar_t* name, std::initializer_list<TypeSpec> types, int customized = 1)
{
  CategoryTree tree;
  CategoryNode* category = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, name, customized));
  for (const TypeSpec& type : types) {
    CategoryNode* node =
        tree.AppendChild(category, MakeCategoryItem(type.selected, kCategoryTagDescription, type.description, 0));
    for (const wchar_t* extension : type.extensions)
      tree.AppendChild(node, MakeCategoryItem(1, kCategoryTagExtension, extension, 0));
  }
  return tree;
}

// "Photo(JPG,JPEG)|Video(AVI)": the category's file types and extensions.
inline std::wstring Describe(const CategoryTree& tree)
{
  std::wstring text;
  const CategoryNode* category = tree.Top();
  if (category == nullptr)
    return L"<empty>";
  for (const CategoryNode* type = category->firstChild; type != nullptr; type = type->next) {
    if (!text.empty())
      text += L'|';
    text += type->item.text;
    text += L'(';
    for (const CategoryNode* extension = type->firstChild; extension != nullptr; extension = extension->next) {
      if (extension != type->firstChild)
        text += L',';
      text += extension->item.text;
    }
    text += L')';
  }
  return text;
}

// The rows of a skin list of a window.
inline std::vector<std::wstring> ListRows(HWND window, const char* name)
{
  std::vector<std::wstring> rows;
  VepObj list = VepTestFindElement(window, name);
  if (list == nullptr)
    return rows;
  for (int i = 0; i < vep::GetListCount(list); ++i) {
    wchar_t text[260] = L"";
    vep::GetListItemText(list, i, text, 260);
    rows.push_back(text);
  }
  return rows;
}

// Base fixture: COM, clean stores and the application object over them.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    CoInitialize(nullptr);
    RemoveUserStoreFiles();
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_NE(app.GetStringPackage(), nullptr) << "the string package is missing";
  }
  void TearDown() override
  {
    app.ExitInstance();
    RemoveUserStoreFiles();
    CoUninitialize();
  }

  CBackupSelection& Selection() { return app.GetBackupSelection(); }
  CBackupJob& Job() { return *app.GetJob(); }

  CDialogTestApp app;
};

}  // namespace dialogtest
