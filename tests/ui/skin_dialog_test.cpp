/*
 * Runs modal skin dialogs against a live main window and checks their results and the state they
 * leave behind. The fixture starts the application, creates and shows the main window, and
 * registers it as the owner for dialogs. Since DoModal blocks, a test first hands WhenWindowOpens
 * a callback that inspects and closes the dialog, then creates the dialog and enters DoModal, and
 * compares what the callback recorded once it returns. Creating a dialog already disables the
 * other windows, and closing or destroying it must give each its earlier state back.
 */
#include "SkinDialog.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const wchar_t kDialogSkin[] = L"dialog.aui";

class SkinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(main.CreateFromSkin(TestSkin(L"main.aui").c_str(), RECT{0, 0, 640, 420}, nullptr));
    // Set before a dialog is created: the tests pass no parent, and the dialog still has to become
    // owned by this window.
    app.SetMainWindow(&main);
    main.Show(SW_SHOW);
  }
  void TearDown() override
  {
    // The application drops its pointer before the window closes, and the window closes while the
    // engine still runs.
    app.SetMainWindow(nullptr);
    main.Close();
    // The main window's end posts the quit that ends the program's loop;
    // it must not reach the next case's dialogs.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    app.ExitInstance();
  }

  CTestSkinApp app;
  CSkinMainWnd main;
};

enum class Way { Click, SystemMenuClose, PostClose };

// One way to close a dialog and the value DoModal must return: 0 for OK, 1 for Cancel, -1 when no
// bound button decided. The element is null where the way needs no click.
struct CloseCase {
  const char* name;
  bool dialogBase;  // CSkinDialogBase, else a plain CSkinDialog
  Way way;
  const char* element;
  int result;
};

class DialogResults : public SkinDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DialogResults, EachWayOfClosingGivesItsResultAndGivesTheOtherWindowsBack)
{
  const CloseCase& c = GetParam();
  // The starting value is neither enabled nor disabled, so a callback that did not run fails the
  // check.
  int mainEnabledDuring = -1;
  HWND dialogWindow = nullptr;
  // Registered before the dialog is created so that its opening is not missed. The callback writes
  // to locals by reference, which works because DoModal returns before they go out of scope.
  WhenWindowOpens(kDialogSkin, [&](HWND window) {
    dialogWindow = window;
    mainEnabledDuring = main.IsEnabled();
    switch (c.way) {
      case Way::Click:
        VepTestClick(window, c.element);
        break;
      case Way::SystemMenuClose:
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case Way::PostClose:
        PostMessageW(window, WM_CLOSE, 0, 0);
        break;
    }
  });
  std::unique_ptr<CSkinDialog> dialog(c.dialogBase ? new CSkinDialogBase : new CSkinDialog);
  // An empty rectangle makes the dialog take its size from the skin.
  ASSERT_TRUE(dialog->CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(GetWindow(dialog->GetHwnd(), GW_OWNER), main.GetHwnd()) << "owned by the main window";
  EXPECT_EQ(dialog->DoModal(), c.result);
  EXPECT_EQ(mainEnabledDuring, 0);
  EXPECT_EQ(main.IsEnabled(), 1);
  EXPECT_FALSE(IsWindow(dialogWindow));
  // The dialog object still exists here, but its closed window must have left the application's
  // list; only the main window remains.
  EXPECT_EQ(app.Windows().size(), 1u);
}

// The two classes differ at the frame's close button: it gives -1 in a plain dialog and 1 in
// CSkinDialogBase, which also binds the lower-case button names. Closing through the system menu
// gives -1 in both. The names contain only letters because GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(Table, DialogResults,
                         ::testing::Values(CloseCase{"UpperCaseOk", false, Way::Click, "butn_Ok", 0},
                                           CloseCase{"UpperCaseCancel", false, Way::Click, "butn_Cancel", 1},
                                           CloseCase{"PlainFrameCloseButton", false, Way::Click, "butn_close", -1},
                                           CloseCase{"PlainSystemMenu", false, Way::SystemMenuClose, nullptr, -1},
                                           CloseCase{"PlainWindowClose", false, Way::PostClose, nullptr, -1},
                                           CloseCase{"BaseUpperCaseOk", true, Way::Click, "butn_Ok", 0},
                                           CloseCase{"BaseLowerCaseOk", true, Way::Click, "butn_ok", 0},
                                           CloseCase{"BaseLowerCaseCancel", true, Way::Click, "butn_cancel", 1},
                                           CloseCase{"BaseFrameCloseCancels", true, Way::Click, "butn_close", 1},
                                           CloseCase{"BaseSystemMenu", true, Way::SystemMenuClose, nullptr, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SkinDialogTest, PlainDialogLeavesLowerCaseButtonsUnbound)
{
  bool stayedOpen = false;
  WhenWindowOpens(kDialogSkin, [&](HWND window) {
    VepTestClick(window, "butn_ok");
    // The click needs time to be handled; without pumping messages the window would still be open
    // whether or not the button is bound.
    VepTestPump(100);
    stayedOpen = IsWindow(window) != 0;
    // This click ends the modal loop, since the lower-case button is expected to do nothing here.
    VepTestClick(window, "butn_Cancel");
  });
  CSkinDialog dialog;
  ASSERT_TRUE(dialog.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_TRUE(stayedOpen);
}

TEST_F(SkinDialogTest, DialogBaseHidesTheLinkAndCentresOnTheMainWindow)
{
  int linkVisible = -2;
  RECT dialogRect{}, mainRect{};
  WhenWindowOpens(kDialogSkin, [&](HWND window) {
    linkVisible = VepTestIsVisible(window, "cata_link");
    GetWindowRect(window, &dialogRect);
    VepTestClick(window, "butn_ok");
  });
  // The main window is moved before the dialog is created, so a dialog left at the origin or at a
  // fixed place would fail the comparison.
  SetWindowPos(main.GetHwnd(), nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  GetWindowRect(main.GetHwnd(), &mainRect);
  CSkinDialogBase dialog;
  ASSERT_TRUE(dialog.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(linkVisible, 0);
  EXPECT_EQ(dialogRect.right - dialogRect.left, 360) << "default size from the skin";
  // With a main window 640 wide at left 100 the centre is 420, so a dialog 360 wide has to lie
  // from 240 to 600.
  EXPECT_EQ((dialogRect.left + dialogRect.right) / 2, (mainRect.left + mainRect.right) / 2);
  EXPECT_EQ((dialogRect.top + dialogRect.bottom) / 2, (mainRect.top + mainRect.bottom) / 2);
}

TEST_F(SkinDialogTest, AWindowDisabledBeforeTheDialogStaysDisabled)
{
  CSkinWnd other;
  ASSERT_TRUE(other.CreateFromSkin(TestSkin(L"main.aui").c_str(), RECT{0, 0, 640, 420}, nullptr));
  // Disabled before the dialog is created, because the state to be restored is the one found at
  // that moment.
  other.Enable(0);
  int otherDuring = -1;
  WhenWindowOpens(kDialogSkin, [&](HWND window) {
    otherDuring = other.IsEnabled();
    VepTestClick(window, "butn_Ok");
  });
  CSkinDialog dialog;
  ASSERT_TRUE(dialog.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(otherDuring, 0);
  EXPECT_EQ(other.IsEnabled(), 0);
  EXPECT_EQ(main.IsEnabled(), 1);
}

// The inner dialog runs completely inside the outer one's callback. Closing it must enable the
// outer dialog again, but leave the main window disabled until the outer one closes as well.
TEST_F(SkinDialogTest, NestedDialogsGiveEachWindowItsOwnEarlierState)
{
  int outerEnabledDuringInner = -1;
  int outerEnabledAfterInner = -1;
  int innerResult = -5;
  CSkinDialog* outerPointer = nullptr;
  WhenWindowOpens(kDialogSkin, [&](HWND outerWindow) {
    // Both dialogs use the same skin, so the inner callback is registered only after the outer
    // window has opened; otherwise it could be used up by the wrong window.
    WhenWindowOpens(kDialogSkin, [&](HWND innerWindow) {
      outerEnabledDuringInner = IsWindowEnabled(outerWindow) ? 1 : 0;
      VepTestClick(innerWindow, "butn_Cancel");
    });
    CSkinDialog inner;
    inner.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr);
    // This call blocks until the inner dialog has closed, so the next line sees the state it gave
    // back.
    innerResult = inner.DoModal();
    outerEnabledAfterInner = outerPointer->IsEnabled();
    VepTestClick(outerWindow, "butn_Ok");
  });
  CSkinDialog outer;
  outerPointer = &outer;
  ASSERT_TRUE(outer.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(outer.DoModal(), 0);
  EXPECT_EQ(innerResult, 1);
  EXPECT_EQ(outerEnabledDuringInner, 0);
  EXPECT_EQ(outerEnabledAfterInner, 1);
  EXPECT_EQ(main.IsEnabled(), 1);
}

TEST_F(SkinDialogTest, QuitFromElsewhereClosesTheDialogAndStillEndsTheOuterLoop)
{
  HWND dialogWindow = nullptr;
  WhenWindowOpens(kDialogSkin, [&](HWND window) {
    dialogWindow = window;
    // The quit does not come from the dialog, so DoModal must leave its loop, return -1 and put
    // the quit back with its exit code for the loop outside.
    PostQuitMessage(7);
  });
  CSkinDialog dialog;
  ASSERT_TRUE(dialog.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(IsWindow(dialogWindow));
  EXPECT_EQ(main.IsEnabled(), 1);
  MSG msg;
  // Taking the message out here also keeps it away from the next test.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is handed on";
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(SkinDialogTest, EndingTheDialogLeavesNoQuitBehind)
{
  WhenWindowOpens(kDialogSkin, [](HWND window) { VepTestClick(window, "butn_Ok"); });
  CSkinDialog dialog;
  ASSERT_TRUE(dialog.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(dialog.DoModal(), 0);
  MSG msg;
  // A dialog that ended its own loop with a quit message and left it queued would end the
  // program's loop too.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

class CHelpRecordingDialog : public CSkinDialogBase {
 public:
  int helpCommands = 0;
  BEGIN_MSG_MAP(CHelpRecordingDialog)
  COMMAND_ID_HANDLER(kHelpCommand, OnHelpSeen)
  CHAIN_MSG_MAP(CSkinDialogBase)
  END_MSG_MAP()
  LRESULT OnHelpSeen(WORD, WORD, HWND, BOOL& handled)
  {
    ++helpCommands;
    // Clearing the flag lets the command go on to the chained map, so CSkinDialogBase handles it
    // as it would without this recorder.
    handled = FALSE;
    return 0;
  }
};

TEST_F(SkinDialogTest, F1ReachesTheDialogAsTheHelpCommandAndLeavesItOpen)
{
  ACCEL f1{FVIRTKEY, VK_F1, kHelpCommand};
  const HACCEL table = CreateAcceleratorTableW(&f1, 1);
  app.SetAccelerators(table);
  // Static because the timer callback below is passed as a plain function pointer and cannot
  // capture locals. It is reset separately, since its initialisation happens once while the test
  // may be repeated in one process.
  static bool openAfterF1;
  openAfterF1 = false;
  WhenWindowOpens(kDialogSkin, [&](HWND window) {
    // The key goes through the dialog's own loop; the check comes later from that loop too.
    PostMessageW(window, WM_KEYDOWN, VK_F1, 0x003B0001);
    SetTimer(window, 1, 100, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
      // A window timer repeats until it is killed, and a second round would click again.
      KillTimer(hwnd, id);
      openAfterF1 = IsWindow(hwnd) != 0;
      VepTestClick(hwnd, "butn_ok");
    });
  });
  CHelpRecordingDialog dialog;
  ASSERT_TRUE(dialog.CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(dialog.helpCommands, 1);
  EXPECT_TRUE(openAfterF1);
  // The application forgets the table before it is destroyed, so it does not keep a dead handle.
  app.SetAccelerators(nullptr);
  DestroyAcceleratorTable(table);
}

TEST_F(SkinDialogTest, DialogObjectGoneBeforeItsWindowClosesItAndGivesTheOthersBack)
{
  auto* dialog = new CSkinDialog;
  ASSERT_TRUE(dialog->CreateFromSkin(TestSkin(kDialogSkin).c_str(), RECT{0, 0, 0, 0}, nullptr));
  const HWND window = dialog->GetHwnd();
  // The main window is disabled from creation on, without DoModal, so the destructor has to enable
  // it.
  ASSERT_EQ(main.IsEnabled(), 0);
  delete dialog;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(main.IsEnabled(), 1);
  EXPECT_EQ(app.Windows().size(), 1u);
  VepTestPump(50);  // nothing left that could reach the freed object
}

TEST_F(SkinDialogTest, MissingSkinMakesNoWindowAndDoModalReturnsAtOnce)
{
  CSkinDialog dialog;
  EXPECT_EQ(dialog.CreateFromSkin(TestSkin(L"no-such-skin.aui").c_str(), RECT{0, 0, 100, 100}, nullptr), 0);
  EXPECT_EQ(dialog.GetHwnd(), nullptr);
  // Without a window there is nothing that could end a modal loop, so DoModal must not enter one.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(main.IsEnabled(), 1);
}

}  // namespace
