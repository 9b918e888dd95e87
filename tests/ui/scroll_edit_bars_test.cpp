/*
 * Checks how an edit control inside a skinned window works with a skin scroll bar and where its
 * notifications go. The fixture waits for the framework's native edit window, and each test
 * attaches its own CScrollEdit to it. Lines and scroll position flow from the edit to the bar
 * through SyncScrollBar and back through OnBarEvent. While an edit object is attached, WM_COMMAND
 * messages sent to the parent are diverted to a target window, so the tests record commands at
 * both places and compare them. The edit objects are locals, so their hooks are gone before
 * TearDown closes the window.
 */
#include "ScrollEdit.h"
#include "UiTestSupport.h"
#include "../common/TestWaits.h"

#include <atl/MessageMap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The skinned window that holds the edit, recording the commands that reach
// its own message map.
class CCommandWnd : public CSkinWnd {
 public:
  BEGIN_MSG_MAP(CCommandWnd)
  MESSAGE_HANDLER(WM_COMMAND, OnCommand)
  CHAIN_MSG_MAP(CSkinWnd)
  END_MSG_MAP()
  LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
  {
    // Only the notification code is kept. Clearing handled lets the message go on to CSkinWnd, so
    // recording doesn't change what the window does.
    commands.push_back(HIWORD(wParam));
    handled = FALSE;
    return 0;
  }
  std::vector<WORD> commands;
};

// Globals, because a plain window procedure has no object to store into. They outlive a test, so
// SetUp empties them.
std::vector<WORD> g_targetCommands;
HWND g_targetSource = nullptr;

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_COMMAND) {
    g_targetCommands.push_back(HIWORD(wParam));
    g_targetSource = reinterpret_cast<HWND>(lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ScrollEditBarsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(ShowControlsOffScreen(window));
    element = window.FindElement("edit_comment");
    bar = window.FindElement("vscrl_comment");
    ASSERT_NE(element, nullptr);
    ASSERT_NE(bar, nullptr);
    // The native edit has to exist and be a child of this window before it is hooked, since the
    // commands under test go to its parent.
    ASSERT_TRUE(WaitUntil([&] {
      const HWND native = vep::GetNativeWindow(element);
      return native && GetParent(native) == window.GetHwnd();
    })) << "the framework places the edit in its window";
    editWindow = vep::GetNativeWindow(element);
    WNDCLASSW target{};
    target.lpfnWndProc = TargetProc;
    target.hInstance = GetModuleHandleW(nullptr);
    target.lpszClassName = L"UvScrollEditTarget";
    // From the second test on the class already exists and this call fails without harm: the
    // window below uses the first registration.
    RegisterClassW(&target);
    commandTarget = CreateWindowExW(0, L"UvScrollEditTarget", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    target.hInstance, nullptr);
    g_targetCommands.clear();
    g_targetSource = nullptr;
  }
  void TearDown() override
  {
    DestroyWindow(commandTarget);
    window.Close();
    app.ExitInstance();
  }
  // Hooks the edit window first, then ties it to its skin element and the vertical bar. There is
  // no horizontal bar, and a null target is allowed.
  void Attach(CScrollEdit& edit, HWND target)
  {
    ASSERT_TRUE(edit.SetHwnd(editWindow));
    edit.SetElement(element);
    edit.AttachScrollBars(nullptr, bar, editWindow, target);
  }
  // Every line ends in a line break, so the edit counts one empty line more: FillLines(40) gives
  // 41.
  void FillLines(int count)
  {
    std::wstring text;
    for (int i = 0; i < count; ++i)
      text += L"Line " + std::to_wstring(i) + L"\r\n";
    SetWindowTextW(editWindow, text.c_str());
  }
  int LineHeight()
  {
    HDC dc = GetDC(editWindow);
    // An edit on the system font answers null here. Selecting null changes nothing, and a fresh DC
    // already has that font, so the metrics still fit.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(editWindow, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(editWindow, dc);
    return metrics.tmHeight;
  }
  int FirstLine() { return static_cast<int>(SendMessageW(editWindow, EM_GETFIRSTVISIBLELINE, 0, 0)); }
  VepScrollRecord Record()
  {
    VepScrollRecord record{sizeof record, VEP_SCROLL_ALL};
    EXPECT_TRUE(vep::GetScrollInfo(bar, &record));
    return record;
  }

  CTestSkinApp app;
  CCommandWnd window;
  VepObj element = nullptr;
  VepObj bar = nullptr;
  HWND editWindow = nullptr;
  HWND commandTarget = nullptr;
};

TEST_F(ScrollEditBarsTest, AttachingResetsTheBar)
{
  // Starts from values other than zero, so that the zeros read below can come only from attaching.
  VepScrollRecord before{sizeof before, VEP_SCROLL_ALL, 0, 40, 12, 5, 1, 5};
  ASSERT_TRUE(vep::SetScrollInfo(bar, &before));
  CScrollEdit edit;
  Attach(edit, commandTarget);
  const VepScrollRecord record = Record();
  EXPECT_EQ(record.minimum, 0);
  EXPECT_EQ(record.maximum, 0);
  EXPECT_EQ(record.position, 0);
  EXPECT_EQ(edit.GetParentWindow(), window.GetHwnd());
}

TEST_F(ScrollEditBarsTest, SyncMirrorsTheLinesIntoTheBar)
{
  CScrollEdit edit;
  Attach(edit, commandTarget);
  const int height = LineHeight();
  RECT client{};
  GetClientRect(editWindow, &client);
  const int visible = client.bottom / height;
  // At least three lines must fit, because the AllLinesFit case has two lines and the empty one
  // after them.
  ASSERT_GT(visible, 2);
  // With a line height the maximum is the line count, 41 for 40 filled lines; with a height of 0
  // it is one less, 40. A page of -1 means that the page isn't checked.
  const struct {
    const char* name;
    int lines, scrolled, lineHeight;
    int page, position;
  } cases[] = {
      {"MoreLinesThanFit", 40, 6, height, visible, 6},
      {"AllLinesFit", 2, 0, height, visible, 0},
      {"NoLineHeight", 40, 6, 0, -1, 6},
  };
  for (const auto& c : cases) {
    // Wipes the bar, so that a case can't pass on what the one before it left there.
    VepScrollRecord clear{sizeof clear, VEP_SCROLL_ALL, 0, 0, 0, 0, 1, 0};
    vep::SetScrollInfo(bar, &clear);
    FillLines(c.lines);
    // Scrolls back to the top from wherever the last case ended, because EM_LINESCROLL moves by a
    // relative amount.
    SendMessageW(editWindow, EM_LINESCROLL, 0, -1000);
    SendMessageW(editWindow, EM_LINESCROLL, 0, c.scrolled);
    ASSERT_EQ(FirstLine(), c.scrolled) << c.name;
    const int lines = static_cast<int>(SendMessageW(editWindow, EM_GETLINECOUNT, 0, 0));
    edit.SyncScrollBar(8, c.lineHeight);
    const VepScrollRecord record = Record();
    EXPECT_EQ(record.maximum, c.lineHeight ? lines : lines - 1) << c.name;
    if (c.page >= 0) {
      EXPECT_EQ(record.page, c.page) << c.name;
    }
    EXPECT_EQ(record.position, c.position) << c.name;
  }
}

TEST_F(ScrollEditBarsTest, TheBarScrollsTheEdit)
{
  CScrollEdit edit;
  Attach(edit, commandTarget);
  FillLines(60);
  edit.SyncScrollBar(8, LineHeight());
  int position = 12;
  CScrollEdit::OnBarEvent(bar, VEP_EVENT_SCROLL, reinterpret_cast<intptr_t>(&position), &edit);
  EXPECT_EQ(FirstLine(), 12);
  position = 30;
  CScrollEdit::OnBarEvent(window.FindElement("cata_tree"), VEP_EVENT_SCROLL, reinterpret_cast<intptr_t>(&position),
                          &edit);
  EXPECT_EQ(FirstLine(), 12) << "another element's event";
  edit.SyncScrollBar(8, LineHeight());
  ASSERT_EQ(VepTestDragScroll(window.GetHwnd(), "vscrl_comment", 30), 1);
  ASSERT_TRUE(WaitUntil([&] { return FirstLine() != 12; }));
  // The edit has to agree with the bar's own position, wherever the drag ended.
  EXPECT_EQ(FirstLine(), Record().position);
}

TEST_F(ScrollEditBarsTest, TheParentsCommandsGoToTheTargetAndNotToItsOwnProcedure)
{
  {
    CScrollEdit edit;
    Attach(edit, commandTarget);
    SendMessageW(editWindow, WM_CHAR, L'a', 1);
    EXPECT_FALSE(g_targetCommands.empty());
    EXPECT_EQ(g_targetSource, editWindow);
    // Searched for, not expected first, because an edit sends EN_UPDATE before EN_CHANGE.
    EXPECT_NE(std::find(g_targetCommands.begin(), g_targetCommands.end(), EN_CHANGE), g_targetCommands.end());
    EXPECT_TRUE(window.commands.empty());
    // The target's procedure returns 0, so the 1 is the hook's own answer. A command that comes
    // from no control is diverted as well.
    EXPECT_EQ(SendMessageW(window.GetHwnd(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0), 1);
    EXPECT_TRUE(window.commands.empty());
  }
  // Gone with its object: the window sees its commands again.
  g_targetCommands.clear();
  SendMessageW(editWindow, WM_CHAR, L'b', 1);
  EXPECT_TRUE(g_targetCommands.empty());
  EXPECT_FALSE(window.commands.empty());
  EXPECT_EQ(atl::CWindowImplRoot::FromHandle(editWindow), nullptr) << "the edit is unhooked too";
}

TEST_F(ScrollEditBarsTest, WithoutATargetCommandsAreSwallowed)
{
  {
    CScrollEdit edit;
    Attach(edit, nullptr);
    SendMessageW(editWindow, WM_CHAR, L'a', 1);
    EXPECT_TRUE(window.commands.empty());
    EXPECT_TRUE(g_targetCommands.empty());
  }
  // A target that is the parent itself is not sent round for ever: the
  // parent handles its commands as usual.
  const HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, window.GetHwnd(), nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  // The first edit object is gone, so its hook no longer swallows anything. This one has no bars
  // and is destroyed at the end of the test, while the parent still exists.
  CScrollEdit self;
  ASSERT_TRUE(self.SetHwnd(other));
  self.AttachScrollBars(nullptr, nullptr, other, window.GetHwnd());
  SendMessageW(other, WM_CHAR, L'a', 1);
  EXPECT_FALSE(window.commands.empty());
}

}  // namespace
