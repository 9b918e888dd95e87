/*
 * Drives the window classes with real, never shown windows: messages are sent synchronously on the
 * test's own thread, then return values and counters held in the window objects are checked. An
 * object is tied to a handle in one of two ways, through CreateBoundWindow at creation or through
 * SubclassWindow on an existing EDIT control. From there a message goes through the object's map,
 * and what the map declines goes on to the previous or default procedure. The tests also end the
 * two lifetimes in either order, window first or object first.
 */
#include "atl/MessageMap.h"
#include "atl/Module.h"
#include "atl/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPassOn = WM_APP + 2;

const wchar_t kClassName[] = L"AtlTestWindow";

// Runs before each window creation. Repeat calls fail because the name is already registered, and
// ignoring the result lets the first registration serve.
void RegisterTestClass()
{
  WNDCLASSEXW wc{sizeof wc};
  wc.lpfnWndProc = &atl::CWindowImplRoot::BoundWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
}

class CBaseWindow : public atl::CWindowImplRoot {
 public:
  std::vector<UINT> seen;
  int finalMessages = 0;
  HWND finalHandle = nullptr;

  BEGIN_MSG_MAP(CBaseWindow)
  MESSAGE_HANDLER(kPing, OnPing)
  MESSAGE_HANDLER(WM_CREATE, OnCreate)
  END_MSG_MAP()

  LRESULT OnPing(UINT, WPARAM wParam, LPARAM, BOOL&) { return 100 + static_cast<LRESULT>(wParam); }
  LRESULT OnCreate(UINT message, WPARAM, LPARAM, BOOL& handled)
  {
    seen.push_back(message);
    // Leaves WM_CREATE to default processing as well; the entry in seen is the only trace.
    handled = FALSE;
    return 0;
  }
  // Only records, because the tests own their objects, mostly on the stack; deleting the object
  // here would break them. A counter rather than a flag exposes a second call.
  void OnFinalMessage(HWND hwnd) override
  {
    ++finalMessages;
    finalHandle = hwnd;
  }
};

class CDerivedWindow : public CBaseWindow {
 public:
  int commands = 0;
  BEGIN_MSG_MAP(CDerivedWindow)
  COMMAND_ID_HANDLER(40001, OnHelp)
  MESSAGE_HANDLER(kPassOn, OnPassOn)
  CHAIN_MSG_MAP(CBaseWindow)
  END_MSG_MAP()

  LRESULT OnHelp(WORD, WORD id, HWND, BOOL&)
  {
    ++commands;
    return id;
  }
  // Declines, so the message reaches the previous procedure.
  LRESULT OnPassOn(UINT, WPARAM, LPARAM, BOOL& handled)
  {
    handled = FALSE;
    // A marker value: the sender must see the default procedure's 0, so 77 would show that a
    // declined result leaked out.
    return 77;
  }
};

HWND CreateTestWindow(atl::CWindowImplRoot& object)
{
  RegisterTestClass();
  return object.CreateBoundWindow(0, kClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
}

TEST(BoundWindow, MessagesReachTheMapAndChainedBaseMaps)
{
  CDerivedWindow window;
  const HWND hwnd = CreateTestWindow(window);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(window.m_hWnd, hwnd);
  EXPECT_EQ(atl::CWindowImplRoot::FromHandle(hwnd), &window);
  // WM_CREATE arrives before CreateBoundWindow returns, so the object must already be bound by
  // then.
  EXPECT_EQ(window.seen, std::vector<UINT>{WM_CREATE});
  EXPECT_EQ(SendMessageW(hwnd, kPing, 5, 0), 105);  // base map, through the chain
  // The low word carries the command id, and OnHelp returns it as the result.
  EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(40001, 0), 0), 40001);
  EXPECT_EQ(window.commands, 1);
  // Declined and unknown messages go to DefWindowProcW, which answers 0.
  EXPECT_EQ(SendMessageW(hwnd, kPassOn, 0, 0), 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(40002, 0), 0), 0);
  DestroyWindow(hwnd);
}

TEST(BoundWindow, FinalMessageReleasesTheWindowOnce)
{
  CBaseWindow window;
  const HWND hwnd = CreateTestWindow(window);
  ASSERT_TRUE(hwnd);
  DestroyWindow(hwnd);
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_EQ(window.finalMessages, 1);
  EXPECT_EQ(window.finalHandle, hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(BoundWindow, ObjectGoneBeforeItsWindowLeavesAWorkingWindow)
{
  HWND hwnd = nullptr;
  {
    auto* window = new CBaseWindow;
    hwnd = CreateTestWindow(*window);
    ASSERT_TRUE(hwnd);
    delete window;
  }
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(atl::CWindowImplRoot::FromHandle(hwnd), nullptr);
  // Nothing reaches the freed object: the map would answer 105.
  EXPECT_EQ(SendMessageW(hwnd, kPing, 5, 0), 0);
  EXPECT_TRUE(DestroyWindow(hwnd));
}

HWND CreateEdit(const wchar_t* text)
{
  return CreateWindowExW(0, L"EDIT", text, WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

std::wstring TextOf(HWND hwnd)
{
  wchar_t buffer[64] = {};
  GetWindowTextW(hwnd, buffer, 64);
  return buffer;
}

TEST(Subclass, TakesOverAControlAndGivesItBack)
{
  const HWND edit = CreateEdit(L"abc");
  const LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
  CBaseWindow object;
  ASSERT_TRUE(object.SubclassWindow(edit));
  CBaseWindow second;
  // The refusal must leave the first object bound, which the next ping proves with 100 + 1 = 101.
  EXPECT_FALSE(second.SubclassWindow(edit)) << "a window has one object";
  EXPECT_EQ(SendMessageW(edit, kPing, 1, 0), 101);
  EXPECT_EQ(TextOf(edit), L"abc") << "the control's own procedure still answers";
  ASSERT_TRUE(object.UnsubclassWindow());
  EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
  EXPECT_EQ(object.m_hWnd, nullptr);
  // With the map out of the way the control itself answers 0 instead of 101.
  EXPECT_EQ(SendMessageW(edit, kPing, 1, 0), 0);
  DestroyWindow(edit);
}

TEST(Subclass, DestroyingTheControlRestoresItsProcedureBeforeTheFinalMessage)
{
  const HWND edit = CreateEdit(L"x");
  CBaseWindow object;
  ASSERT_TRUE(object.SubclassWindow(edit));
  // Destroyed without UnsubclassWindow, the control must still release the object.
  DestroyWindow(edit);
  EXPECT_EQ(object.finalMessages, 1);
  EXPECT_EQ(object.m_hWnd, nullptr);
}

WNDPROC g_outerPrevious = nullptr;
int g_outerCalls = 0;
LRESULT CALLBACK OuterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == kPing)
    ++g_outerCalls;
  // CallWindowProcW is required because a procedure value read from a window may be a handle
  // rather than a callable address.
  return CallWindowProcW(g_outerPrevious, hwnd, message, wParam, lParam);
}

TEST(Subclass, ObjectGoneUnderAnotherSubclassStillForwardsToTheControl)
{
  const HWND edit = CreateEdit(L"kept");
  {
    CBaseWindow object;
    ASSERT_TRUE(object.SubclassWindow(edit));
    g_outerPrevious =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterSubclass)));
    // Restoring the control's procedure now would cut OuterSubclass out of the chain, so the
    // object dies while its procedure is still in use.
    EXPECT_FALSE(object.UnsubclassWindow()) << "someone else's subclass sits on top";
  }
  // The ping is counted by OuterSubclass, then passes the procedure it saved and ends at the
  // control: 0, not 101.
  EXPECT_EQ(SendMessageW(edit, kPing, 1, 0), 0);
  EXPECT_EQ(g_outerCalls, 1);
  SetWindowTextW(edit, L"changed");
  EXPECT_EQ(TextOf(edit), L"changed");
  DestroyWindow(edit);
}

TEST(AppModule, KeepsTheInstanceAndTheMainThread)
{
  atl::CAppModule module;
  module.Init(GetModuleHandleW(nullptr));
  EXPECT_TRUE(module.IsInitialized());
  EXPECT_EQ(module.GetModuleInstance(), GetModuleHandleW(nullptr));
  // Init ran on this thread, so this is the id it must have kept.
  EXPECT_EQ(module.GetMainThreadId(), GetCurrentThreadId());
  module.Term();
  EXPECT_FALSE(module.IsInitialized());
}

}  // namespace
