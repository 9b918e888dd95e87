/*
 * Drives skin windows through their whole life: creation from a skin, element events, dragging and
 * resizing, closing, and destruction of the object before its window. Most behaviour is tested by
 * calling DispatchElementEvent directly, which avoids waiting; the tests with real clicks pump
 * messages until the effect shows. A closing main window posts a quit and other windows must not,
 * so the tests look for that message and the fixture removes one left over. The About window is
 * tested last, through its own modal loop.
 */
#include "AboutWnd.h"
#include "SkinWnd.h"
#include "UiTestSupport.h"
#include "../common/TestWaits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded handler call. Handlers that are not given an event code record 0 in its place.
struct Call {
  std::string handler;
  VepObj element;
  int code;
  bool operator==(const Call& o) const { return handler == o.handler && element == o.element && code == o.code; }
};

// Each handler returns a number of its own, so the result of a dispatch tells which one ran and
// that its value was passed back.
class CRecordingWnd : public CSkinMainWnd {
 public:
  std::vector<Call> calls;
  int OnOne(VepObj e, intptr_t)
  {
    calls.push_back({"one", e, 0});
    return 11;
  }
  int OnOneAgain(VepObj e, intptr_t)
  {
    calls.push_back({"oneAgain", e, 0});
    return 12;
  }
  int OnPress(VepObj e, intptr_t)
  {
    calls.push_back({"press", e, 0});
    return 13;
  }
  // This form also receives the event code, which lets one handler serve several events of an
  // element.
  int OnAny(VepObj e, int code, intptr_t)
  {
    calls.push_back({"any", e, code});
    return 14;
  }
};

class SkinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(app.InitInstance(), 1); }
  void TearDown() override
  {
    MSG quit;
    // A main window closed by the test has posted a quit that would otherwise end a modal loop of
    // the next test.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    app.ExitInstance();
  }
  bool Create(CSkinWnd& window, RECT rect = RECT{0, 0, 640, 420})
  {
    return window.CreateFromSkin(TestSkin(L"main.aui").c_str(), rect, nullptr) == 1;
  }
  CTestSkinApp app;
};

TEST_F(SkinWindowTest, EventMapRoutesEveryCodeToItsHandler)
{
  CRecordingWnd w;
  ASSERT_TRUE(Create(w));
  ASSERT_TRUE(w.Bind("butn_one", VEP_EVENT_CLICK, &CRecordingWnd::OnOne));
  ASSERT_TRUE(w.BindMouseHandler("butn_two", &CRecordingWnd::OnAny));
  ASSERT_TRUE(w.Bind("cata_pad", VEP_EVENT_MOUSE_PRESS, &CRecordingWnd::OnPress));
  // The pad has both a handler for one code and one for the rest; the table below expects the
  // exact code to be preferred and the other to take what is left.
  ASSERT_TRUE(w.BindMouseHandler("cata_pad", &CRecordingWnd::OnAny));
  // Binding to an element the skin lacks must report 0 instead of keeping an entry without a
  // target.
  EXPECT_EQ(w.Bind("butn_missing", VEP_EVENT_CLICK, &CRecordingWnd::OnOne), 0);
  VepObj one = w.FindElement("butn_one"), two = w.FindElement("butn_two"), pad = w.FindElement("cata_pad");
  const struct {
    VepObj element;
    int code;
    int result;
    Call call;
  } cases[] = {
      {one, VEP_EVENT_CLICK, 11, {"one", one, 0}},
      {two, VEP_EVENT_CLICK, 14, {"any", two, VEP_EVENT_CLICK}},  // four-argument form
      {two, VEP_EVENT_MOUSE_MOVE, 14, {"any", two, VEP_EVENT_MOUSE_MOVE}},
      {pad, VEP_EVENT_MOUSE_PRESS, 13, {"press", pad, 0}},  // the exact code wins
      {pad, VEP_EVENT_MOUSE_RELEASE, 14, {"any", pad, VEP_EVENT_MOUSE_RELEASE}},
      {pad, kAnySkinEvent, 14, {"any", pad, kAnySkinEvent}},
  };
  for (const auto& c : cases) {
    w.calls.clear();
    EXPECT_EQ(w.DispatchElementEvent(c.element, c.code, 0), c.result) << c.call.handler << " " << c.code;
    // The whole list is compared, so a second handler running for the same event fails the test as
    // well.
    EXPECT_EQ(w.calls, std::vector<Call>{c.call}) << c.code;
  }
  w.calls.clear();
  // This element has only a click handler, so another code finds nothing and returns 0.
  EXPECT_EQ(w.DispatchElementEvent(one, VEP_EVENT_MOUSE_PRESS, 0), 0) << "no handler for that code";
  EXPECT_TRUE(w.calls.empty());
}

TEST_F(SkinWindowTest, RealClickReachesTheHandlerAndTheLatestBindingWins)
{
  CRecordingWnd w;
  ASSERT_TRUE(Create(w));
  w.Show(SW_SHOW);
  w.Bind("butn_one", VEP_EVENT_CLICK, &CRecordingWnd::OnOne);
  // The second binding for the same element and code replaces the first instead of adding to it.
  w.Bind("butn_one", VEP_EVENT_CLICK, &CRecordingWnd::OnOneAgain);
  ASSERT_TRUE(VepTestClick(w.GetHwnd(), "butn_one"));
  ASSERT_TRUE(WaitUntil([&] { return !w.calls.empty(); }));
  // Pumping on after the first call gives a wrong second call the chance to appear in the list.
  VepTestPump(50);
  EXPECT_EQ(w.calls, (std::vector<Call>{{"oneAgain", w.FindElement("butn_one"), 0}}));
}

TEST_F(SkinWindowTest, MenuItemsDeliverTheirEventsToChildBindings)
{
  CRecordingWnd w;
  ASSERT_TRUE(Create(w));
  w.Show(SW_SHOW);
  // The menu is named first and the item inside it second; the item's event arrives at the handler
  // bound for that item.
  ASSERT_TRUE(w.BindChildEvent("menu_main", "mece_second", &CRecordingWnd::OnAny));
  ASSERT_TRUE(VepTestChooseMenuItem(w.GetHwnd(), "menu_main", "mece_second"));
  ASSERT_TRUE(WaitUntil([&] { return !w.calls.empty(); }));
  EXPECT_EQ(w.calls.front().code, VEP_EVENT_MENU_ITEM);
}

TEST_F(SkinWindowTest, CreationTakesTheSkinSizeAndTitlesTheWindow)
{
  CSkinWnd w;
  // Left equals right and top equals bottom, so the rectangle gives a position but no size, and
  // the skin's 640 x 420 must be used.
  ASSERT_TRUE(Create(w, RECT{10, 20, 10, 20}));
  RECT r{};
  GetWindowRect(w.GetHwnd(), &r);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 420);
  wchar_t caption[64] = {};
  GetWindowTextW(w.GetHwnd(), caption, 64);
  EXPECT_STREQ(caption, L"HV Backup");
  EXPECT_EQ(VepTestGetCheck(w.GetHwnd(), "butnmaximize"), 1);
  EXPECT_EQ(app.Windows(), std::vector<CSkinWnd*>{&w});
}

TEST_F(SkinWindowTest, MissingSkinLeavesNoWindow)
{
  CSkinWnd w;
  EXPECT_EQ(w.CreateFromSkin(TestSkin(L"none.aui").c_str(), RECT{0, 0, 100, 100}, nullptr), 0);
  EXPECT_EQ(w.GetHwnd(), nullptr);
  EXPECT_TRUE(app.Windows().empty());
  // Without a window the answer is 0, the same as for a disabled one.
  EXPECT_EQ(w.IsEnabled(), 0);
}

TEST_F(SkinWindowTest, DoublePressOnTheDragAreaTogglesMaximise)
{
  CSkinWnd w;
  ASSERT_TRUE(Create(w));
  w.Show(SW_SHOW);
  VepObj drag = w.FindElement("drag");
  ASSERT_TRUE(drag);
  // One point serves every press, because only presses on the same spot may count as a double
  // press.
  POINT p{40, 10};
  const intptr_t arg = reinterpret_cast<intptr_t>(&p);
  auto press = [&] {
    w.DispatchElementEvent(drag, VEP_EVENT_MOUSE_PRESS, arg);
    w.DispatchElementEvent(drag, VEP_EVENT_MOUSE_RELEASE, arg);
  };
  press();
  EXPECT_FALSE(IsZoomed(w.GetHwnd()));
  press();
  EXPECT_TRUE(IsZoomed(w.GetHwnd())) << "second press on the same point";
  RECT r{}, work{};
  GetWindowRect(w.GetHwnd(), &r);
  // The maximised window has to match the work area, so the taskbar stays uncovered.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(EqualRect(&r, &work)) << "maximised to the work area";
  press();
  EXPECT_FALSE(IsZoomed(w.GetHwnd())) << "third press, still within the time of the first";
  // Waiting longer than the double-click time separates the next two presses from the earlier
  // ones, so they form a pair of their own.
  Sleep(GetDoubleClickTime() + 50);
  press();
  press();
  EXPECT_TRUE(IsZoomed(w.GetHwnd()));
  // Brought back to normal size first, since the last check would otherwise see the earlier
  // maximised state.
  ShowWindow(w.GetHwnd(), SW_RESTORE);
  Sleep(GetDoubleClickTime() + 50);
  w.m_flags = 0;
  press();
  press();
  EXPECT_FALSE(IsZoomed(w.GetHwnd())) << "flag bit 0 clear: no maximise";
}

TEST_F(SkinWindowTest, DraggingMovesTheWindowByTheOffset)
{
  CSkinWnd w;
  ASSERT_TRUE(Create(w, RECT{50, 60, 690, 480}));
  w.Show(SW_SHOW);
  VepObj drag = w.FindElement("drag");
  POINT press{100, 10}, move{130, 25};
  w.DispatchElementEvent(drag, VEP_EVENT_MOUSE_PRESS, reinterpret_cast<intptr_t>(&press));
  ASSERT_EQ(GetCapture(), w.GetHwnd());
  // The window moves by the distance between press and move: 130 - 100 = 30 and 25 - 10 = 15, so
  // it goes from 50, 60 to 80, 75.
  w.DispatchElementEvent(drag, VEP_EVENT_MOUSE_MOVE, reinterpret_cast<intptr_t>(&move));
  w.DispatchElementEvent(drag, VEP_EVENT_MOUSE_RELEASE, reinterpret_cast<intptr_t>(&move));
  RECT r{};
  GetWindowRect(w.GetHwnd(), &r);
  EXPECT_EQ(r.left, 80);
  EXPECT_EQ(r.top, 75);
  // The release must give up the mouse capture taken by the press, or other windows would get no
  // mouse input.
  EXPECT_NE(GetCapture(), w.GetHwnd());
}

TEST_F(SkinWindowTest, ResizeGripStopsAtTheMinimumSize)
{
  CSkinWnd w;
  ASSERT_TRUE(Create(w));
  w.Show(SW_SHOW);
  VepObj grip = w.FindElement("resize");
  ASSERT_TRUE(grip);
  // The grip works with the cursor's screen position; the event argument is 0. The window ends at
  // 640, 420, so this press lies 10 pixels inside its corner on both axes.
  SetCursorPos(630, 410);
  w.DispatchElementEvent(grip, VEP_EVENT_MOUSE_PRESS, 0);
  SetCapture(w.GetHwnd());
  // Following the cursor would give 110 x 110, so the minimum of 600 x 400 applies.
  SetCursorPos(100, 100);
  w.DispatchElementEvent(grip, VEP_EVENT_MOUSE_MOVE, 0);
  RECT r{};
  GetWindowRect(w.GetHwnd(), &r);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 400);
  // The distance of 10 from the press is kept, also after the stop at the minimum: 700 + 10 = 710
  // and 500 + 10 = 510.
  SetCursorPos(700, 500);
  w.DispatchElementEvent(grip, VEP_EVENT_MOUSE_MOVE, 0);
  GetWindowRect(w.GetHwnd(), &r);
  EXPECT_EQ(r.right - r.left, 710);
  EXPECT_EQ(r.bottom - r.top, 510);
  w.DispatchElementEvent(grip, VEP_EVENT_MOUSE_RELEASE, 0);
  ReleaseCapture();
}

// Takes the quit out of the queue as it reports it, so a second call in a row answers whether
// there was another one.
bool QuitPending()
{
  MSG msg;
  return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

TEST_F(SkinWindowTest, ClosingTheMainWindowPostsQuitAndOtherWindowsDoNot)
{
  CSkinWnd other;
  ASSERT_TRUE(Create(other));
  other.Show(SW_SHOW);
  ASSERT_TRUE(VepTestClick(other.GetHwnd(), "butn_close"));
  ASSERT_TRUE(WaitUntil([&] { return other.IsDestroyed(); }));
  EXPECT_FALSE(QuitPending());

  CSkinMainWnd main;
  ASSERT_TRUE(Create(main));
  main.Show(SW_SHOW);
  ASSERT_TRUE(VepTestClick(main.GetHwnd(), "butn_close"));
  MSG msg;
  bool quit = false;
  const DWORD start = GetTickCount();
  // The loop is written out here because the quit message itself has to be seen. The unsigned
  // subtraction stays right when the tick count wraps, and the limit ends the test if no quit
  // arrives.
  while (!quit && GetTickCount() - start < 3000) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        // Leaves only the inner loop; the flag then ends the outer one.
        break;
      }
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
  EXPECT_TRUE(quit);
  EXPECT_TRUE(main.IsDestroyed());
  EXPECT_FALSE(QuitPending()) << "exactly one quit";
  EXPECT_TRUE(app.Windows().empty());
}

TEST_F(SkinWindowTest, WindowObjectGoneBeforeItsWindowTakesTheWindowWithIt)
{
  auto* w = new CSkinWnd;
  ASSERT_TRUE(Create(*w));
  const HWND hwnd = w->GetHwnd();
  // Deleting the object must destroy the window and remove it from the application's list, so no
  // later message can reach freed memory.
  delete w;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(app.Windows().empty());
  EXPECT_FALSE(QuitPending());
  auto* main = new CSkinMainWnd;
  ASSERT_TRUE(Create(*main));
  delete main;
  EXPECT_TRUE(QuitPending()) << "a main window still ends the loop";
}

TEST_F(SkinWindowTest, FrameButtonsMinimiseAndMaximise)
{
  CSkinWnd w;
  ASSERT_TRUE(Create(w));
  w.Show(SW_SHOW);
  VepTestClick(w.GetHwnd(), "butn_maximize");
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(w.GetHwnd()) != 0; }));
  // Called directly, the handler acts at once. The window is already maximised, so the same button
  // brings it back to normal size.
  w.OnMaximizeButton(nullptr, 0);
  EXPECT_FALSE(IsZoomed(w.GetHwnd()));
  w.OnMinimizeButton(nullptr, 0);
  EXPECT_TRUE(IsIconic(w.GetHwnd()));
}

// The About window.

TEST_F(SkinWindowTest, AboutClosesItselfOnItsTimerWithItsOwnSizeAndARoundedOutline)
{
  RECT rect{};
  // ERROR is what GetWindowRgn returns for a window without a region, so the check below fails
  // unless a region was really found.
  int regionKind = ERROR;
  WhenWindowOpens(kAboutSkin, [&](HWND window) {
    GetWindowRect(window, &rect);
    // GetWindowRgn copies into a region that must already exist; the copy belongs to the test,
    // which deletes it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    regionKind = GetWindowRgn(window, region);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "corner cut off";
    EXPECT_TRUE(PtInRegion(region, 210, 150));
    DeleteObject(region);
  });
  CAboutWnd about;
  ASSERT_TRUE(about.CreateFromSkin(kAboutSkin, RECT{0, 0, 420, 313}, nullptr));
  // The time is taken only after the window was created, and the check below allows 100 ms less
  // than the timer.
  const DWORD start = GetTickCount();
  EXPECT_EQ(about.RunModal(), 0);
  // It stays long enough to be read: some seconds, not a blink.
  EXPECT_GE(GetTickCount() - start, static_cast<DWORD>(kAboutTimerMs) - 100);
  EXPECT_GE(kAboutTimerMs, 3000);
  EXPECT_TRUE(about.IsDestroyed());
  EXPECT_EQ(rect.right - rect.left, 420) << "no Splash.bmp: the skin's size";
  EXPECT_EQ(rect.bottom - rect.top, 313);
  // A plain rectangle would be reported as SIMPLEREGION; an outline with rounded corners needs
  // more than one rectangle.
  EXPECT_EQ(regionKind, COMPLEXREGION);
  EXPECT_FALSE(QuitPending());
}

TEST_F(SkinWindowTest, AboutClosesOnAPress)
{
  WhenWindowOpens(kAboutSkin, [](HWND window) {
    // With the timer stopped only the press can close the window, so the test cannot pass just by
    // waiting.
    vep::StopElementTimer(VepTestFindElement(window, "about"));
    VepTestClick(window, "about");
  });
  CAboutWnd about;
  ASSERT_TRUE(about.CreateFromSkin(kAboutSkin, RECT{0, 0, 420, 313}, nullptr));
  EXPECT_EQ(about.RunModal(), 0);
}

TEST_F(SkinWindowTest, AboutObjectGoneWhileItsWindowIsOpenClosesItAtOnce)
{
  CSkinMainWnd main;
  ASSERT_TRUE(Create(main));
  // Registered first, so that creating the About window disables this one.
  app.SetMainWindow(&main);
  HWND hwnd = nullptr;
  {
    CAboutWnd about;
    ASSERT_TRUE(about.CreateFromSkin(kAboutSkin, RECT{0, 0, 420, 313}, nullptr));
    hwnd = about.GetHwnd();
    // RunModal is not called here; the window is already open, and the end of the scope has to
    // close it and enable the main window.
    EXPECT_EQ(main.IsEnabled(), 0);
  }
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(main.IsEnabled(), 1);
  VepTestPump(400);  // what the closing left queued is handled without the window
  // The application outlives this local window, so its pointer is cleared before the window object
  // goes away.
  app.SetMainWindow(nullptr);
}

TEST_F(SkinWindowTest, ScreenshotOfTheAboutWindow)
{
  bool rendered = false;
  WhenWindowOpens(kAboutSkin, [&](HWND window) {
    // The timer is stopped so the window cannot close while it is being drawn and saved.
    vep::StopElementTimer(VepTestFindElement(window, "about"));
    vep::SetElementText(VepTestFindElement(window, "view2"), L"1.0.2.25");
    // Lets the window repaint with the new text before the picture is taken.
    VepTestPump(100);
    // The result is ignored, as the call also fails when the folder already exists.
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\about-window.bmp") == 1;
    // With the timer stopped, this press is what lets RunModal return.
    VepTestClick(window, "about");
  });
  CAboutWnd about;
  ASSERT_TRUE(about.CreateFromSkin(kAboutSkin, RECT{0, 0, 420, 313}, nullptr));
  EXPECT_EQ(about.RunModal(), 0);
  EXPECT_TRUE(rendered);
}

}  // namespace
