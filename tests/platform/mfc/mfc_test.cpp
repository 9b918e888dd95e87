// The dialog framework: strings in the thread's language, message maps
// chained from derived to base class, commands that fall through to the
// application, and control binding.

#include "mfc/App.h"
#include "mfc/Dialog.h"
#include "mfc/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class ThreadLocale {
 public:
  explicit ThreadLocale(LCID locale) : m_previous(::GetThreadLocale()) { ::SetThreadLocale(locale); }
  ~ThreadLocale() { ::SetThreadLocale(m_previous); }

 private:
  LCID m_previous;
};

TEST(CString, LoadsTheStringOfTheThreadsLanguage)
{
  const struct {
    LCID locale;
    UINT id;
    BOOL found;
    const wchar_t* text;
  } cases[] = {
      {0x0407, 910, TRUE, L"Beenden"},
      {0x0409, 910, TRUE, L"Quit"},
      // As with the system's lookup, the language picks the whole block of
      // sixteen strings: a string the German block lacks is missing.
      {0x0407, 911, FALSE, L""},
      {0x0409, 911, TRUE, L"Only in English"},
      {0x0C07, 910, TRUE, L"Quit"},  // no Austrian variant: the system's choice
      {0x0409, 912, FALSE, L""},
      {0x0407, 4000, FALSE, L""},
  };
  for (const auto& c : cases) {
    ThreadLocale locale(c.locale);
    CString text(L"left over");
    EXPECT_EQ(text.LoadString(c.id), c.found) << c.id;
    EXPECT_EQ(text, c.text) << c.id;
  }
}

TEST(CString, FormatsAndSearches)
{
  CString text;
  text.Format(L"%ls\\%ls\\%d", L"Brevguide", L"german", 7);
  EXPECT_EQ(text, L"Brevguide\\german\\7");
  EXPECT_EQ(text.Find(L'\\'), 9);
  EXPECT_EQ(text.ReverseFind(L'\\'), 16);
  EXPECT_EQ(text.ReverseFind(L'/'), -1);
  EXPECT_EQ(text.Left(9), L"Brevguide");
  EXPECT_TRUE(text.Left(-1).IsEmpty());
  std::wstring longText(600, L'x');
  text.Format(L"%ls!", longText.c_str());
  EXPECT_EQ(text.GetLength(), 601);
}

// The application of this program: records the commands its map takes.
class TestApp : public CWinApp {
 public:
  std::vector<UINT> commands;
  void OnAppCommand() { commands.push_back(4242); }
  UV_DECLARE_MESSAGE_MAP()
};
UV_BEGIN_MESSAGE_MAP(TestApp, CWinApp)
MapCommand<4242, &ThisClass::OnAppCommand>(), UV_END_MESSAGE_MAP() TestApp theTestApp;

class BaseDialog : public CDialog {
 public:
  BaseDialog() : CDialog(920) {}
  std::vector<std::string> calls;

 protected:
  void OnMouseMove(UINT, CPoint point) { calls.push_back("base move " + std::to_string(point.x)); }
  void OnLButtonUp(UINT, CPoint) { calls.push_back("base up"); }
  UV_DECLARE_MESSAGE_MAP()
};
UV_BEGIN_MESSAGE_MAP(BaseDialog, CDialog)
MapMouse<WM_MOUSEMOVE, &ThisClass::OnMouseMove>(), MapMouse<WM_LBUTTONUP, &ThisClass::OnLButtonUp>(),
    UV_END_MESSAGE_MAP()

        class DerivedDialog : public BaseDialog {
 public:
  std::function<void(DerivedDialog&)> probe;
  CButton button;

 protected:
  BOOL OnInitDialog() override
  {
    BaseDialog::OnInitDialog();
    probe(*this);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1100, button); }
  void OnMouseMove(UINT, CPoint point) { calls.push_back("derived move " + std::to_string(point.y)); }
  void OnButton() { calls.push_back("button"); }
  void OnCancel() override
  {
    calls.push_back("cancel");
    CDialog::OnCancel();
  }
  UV_DECLARE_MESSAGE_MAP()
};
UV_BEGIN_MESSAGE_MAP(DerivedDialog, BaseDialog)
MapMouse<WM_MOUSEMOVE, &ThisClass::OnMouseMove>(), MapCommand<1100, &ThisClass::OnButton>(),
    UV_END_MESSAGE_MAP()

        TEST(MessageMap, DerivedEntriesComeFirstAndCommandsReachTheApplication)
{
  theTestApp.commands.clear();
  DerivedDialog dialog;
  HWND window = nullptr;
  dialog.probe = [&](DerivedDialog& d) {
    window = d.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &d);
    // Bound by data exchange: the object is the control's.
    ASSERT_NE(d.button.m_hWnd, nullptr);
    EXPECT_EQ(d.GetDlgItem(1100), &d.button);

    d.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));  // derived entry
    d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 4));  // base entry
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1100, BN_CLICKED), 0);
    d.SendMessage(WM_COMMAND, 4242, 0);      // only the application has it
    d.SendMessage(WM_COMMAND, 4343, 0);      // nobody: default processing
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);  // ends the dialog
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"derived move 4", "base up", "button", "cancel"}));
  EXPECT_EQ(theTestApp.commands, std::vector<UINT>{4242});
  // Window and controls are unbound once the dialog is gone.
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.button.m_hWnd, nullptr);
}

TEST(CDialog, MissingTemplateIsAnError)
{
  CDialog dialog(12345);
  EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
