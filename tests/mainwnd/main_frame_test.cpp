// The main window driven through the framework's test hook: the home panel's
// choices, the tabs, the page host, the navigation lock and the close paths.
#include "MainFrameTestSupport.h"

#include "AppBinding.h"
#include "ProductIdentity.h"
#include "UiText.h"

namespace {

// Gives the five pages used below a test page. The plain MainFrameTest leaves the quick selection
// page without a factory, which the test of a missing page relies on.
class HomePanelTest : public MainFrameTest {
 protected:
  void RegisterPages() override
  {
    SetWizardPageFactory(kPageQuickSelectFileType, &MakeTestPage<kPageQuickSelectFileType>);
    SetWizardPageFactory(kPageSimpleBackupSelect, &MakeTestPage<kPageSimpleBackupSelect>);
    SetWizardPageFactory(kPageBackupSelect, &MakeTestPage<kPageBackupSelect>);
    SetWizardPageFactory(kPageScheduleBackup, &MakeTestPage<kPageScheduleBackup>);
    SetWizardPageFactory(kPagePersonalScheduleSettings, &MakeTestPage<kPagePersonalScheduleSettings>);
  }
};

TEST_F(HomePanelTest, TheWindowStartsOnTheHomePanelWithTheBackupTab)
{
  EXPECT_EQ(m_frame->GetCurrentPageId(), kPageHome);
  EXPECT_TRUE(Visible("displaylayer"));
  EXPECT_TRUE(Visible("Ebackup"));
  EXPECT_FALSE(Visible("restore"));
  EXPECT_FALSE(Visible("cata_chckRestore"));
  EXPECT_EQ(Check("chck_Ebackup"), 1);
  EXPECT_EQ(Check("chck_maxwindows"), 1) << "not maximised";
  EXPECT_EQ(Text("view_data"), LoadUiText(kNoBackupYetText)) << "no backup in the history";

  wchar_t title[MAX_PATH] = L"";
  GetWindowTextW(m_window, title, MAX_PATH);
  EXPECT_EQ(std::wstring(title), GetWindowNameStr());
  wchar_t className[MAX_PATH] = L"";
  GetClassNameW(m_window, className, MAX_PATH);
  EXPECT_EQ(std::wstring(className), GetWindowClassName());
  // Visibility and the disabled state change while the window lives, so they are masked out and
  // just the fixed style bits are compared.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE)) & ~(WS_VISIBLE | WS_DISABLED),
            kMainFrameStyle & ~WS_VISIBLE);
  RECT rect{};
  GetWindowRect(m_window, &rect);
  EXPECT_EQ(rect.right - rect.left, kMainFrameWidth);
  EXPECT_EQ(rect.bottom - rect.top, kMainFrameHeight);
  EXPECT_EQ(m_frame->m_minWidth, kMainFrameWidth);
  EXPECT_EQ(m_frame->m_minHeight, kMainFrameHeight);
  // FALSE returns the window's own copy of the system menu. TRUE would reset it to the default,
  // and a removed Size item would come back.
  HMENU systemMenu = GetSystemMenu(m_window, FALSE);
  ASSERT_NE(systemMenu, nullptr);
  // GetMenuState returns -1 for an item that does not exist.
  EXPECT_EQ(GetMenuState(systemMenu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "no Size item";
}

// The choices run one after another in the same window, and Home is clicked at the end of each
// round because they can only be clicked on the home panel.
TEST_F(HomePanelTest, EachChoiceSetsTheBackupKindAndShowsItsPage)
{
  struct Case {
    const char* element;
    int type;  // 0: the kind stays as it was
    int page;
  };
  const Case cases[] = {
      {"chck_photosvideos", kTaskQuick, kPageQuickSelectFileType},
      {"chck_personal", kTaskPersonal, kPageSimpleBackupSelect},
      {"chck_AdBackup", kTaskAdvanced, kPageBackupSelect},
      {"chck_schedule", 0, kPageScheduleBackup},
  };
  CBackupJob* job = m_app->GetJob();
  ASSERT_NE(job, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The job starts from values that none of the three resetting choices leaves behind: a kind
    // they do not set, another name and no full backup. A reset, or for the schedule list the lack
    // of one, therefore shows in all three.
    job->SetBackupType(kTaskPersonalSchedule);
    job->BackupName() = L"earlier name";
    job->SetFullBackup(false);
    Click(c.element);
    EXPECT_EQ(job->GetBackupType(), c.type ? c.type : kTaskPersonalSchedule);
    if (c.type) {
      EXPECT_EQ(job->BackupName(), MakeDefaultBackupName()) << "the job is reset";
      EXPECT_TRUE(job->IsFullBackup());
    } else {
      EXPECT_EQ(job->BackupName(), L"earlier name") << "the schedule list resets nothing";
    }
    EXPECT_EQ(m_frame->GetCurrentPageId(), c.page);
    CTestPage* page = TestPages().pages[c.page];
    ASSERT_NE(page, nullptr);
    // The frame must hand out the very object that the factory made, not a second one.
    EXPECT_EQ(m_frame->GetPage(c.page), page);
    EXPECT_TRUE(page->IsShown());
    EXPECT_FALSE(Visible("displaylayer"));
    EXPECT_TRUE(Visible("view_testpage"));
    EXPECT_EQ(Check(c.element), 0) << "the choice is unchecked again";

    Click("butn_Home");
    EXPECT_EQ(m_frame->GetCurrentPageId(), kPageHome);
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(Visible("displaylayer"));
    EXPECT_NE(VepTestIsVisible(m_window, "view_testpage"), 1);
  }
}

// The job's kind is set even if the page can't be shown: it goes from kTaskAdvanced to kTaskQuick
// while the home panel stays current. The choice is unchecked as usual, so it can be clicked
// again.
TEST_F(MainFrameTest, AChoiceWithoutItsPageKeepsTheHomePanel)
{
  CBackupJob* job = m_app->GetJob();
  job->SetBackupType(kTaskAdvanced);
  Click("chck_photosvideos");
  EXPECT_EQ(job->GetBackupType(), kTaskQuick);
  EXPECT_EQ(m_frame->GetCurrentPageId(), kPageHome);
  EXPECT_EQ(m_frame->GetPage(kPageQuickSelectFileType), nullptr);
  EXPECT_TRUE(Visible("displaylayer"));
  EXPECT_EQ(Check("chck_photosvideos"), 0);
}

// GetPage only looks a page up and returns null until ShowPage has made it. After that the same
// object is kept, so a page keeps its state while others are shown.
TEST_F(HomePanelTest, PagesAreMadeOnceAndKeptUntilTheFrameGoes)
{
  EXPECT_EQ(m_frame->GetPage(kPagePersonalScheduleSettings), nullptr) << "not shown yet";
  // Numbers outside the range of pages must give null too, not read beyond the table of pages.
  for (int id : {0, -1, 16, 99})
    EXPECT_EQ(m_frame->GetPage(id), nullptr) << id;

  m_frame->ShowPage(kPagePersonalScheduleSettings);
  CWizardPage* eleven = m_frame->GetPage(kPagePersonalScheduleSettings);
  ASSERT_NE(eleven, nullptr);
  EXPECT_EQ(TestPages().made[kPagePersonalScheduleSettings], 1);
  EXPECT_EQ(TestPages().pages[kPagePersonalScheduleSettings]->hides, 1) << "made hidden, then shown";
  EXPECT_EQ(TestPages().pages[kPagePersonalScheduleSettings]->shows, 1);

  m_frame->ShowPage(kPageBackupSelect);
  // Showing the page that is already shown must not make it again.
  m_frame->ShowPage(kPageBackupSelect);
  EXPECT_EQ(TestPages().made[kPageBackupSelect], 1);
  EXPECT_FALSE(eleven->IsShown());
  m_frame->ShowPage(kPageHome);
  m_frame->ShowPage(kPageBackupSelect);
  EXPECT_EQ(TestPages().made[kPageBackupSelect], 1) << "going home and back keeps the page";
  EXPECT_EQ(m_frame->GetPage(kPagePersonalScheduleSettings), eleven);
  EXPECT_TRUE(m_frame->GetPage(kPageBackupSelect)->IsShown());

  // A number that names no page hides the shown one and shows nothing else.
  m_frame->ShowPage(42);
  // The number is kept as given, so the current page id is not proof that a page exists. The home
  // panel's layer is visible here although the id is 42 and not kPageHome.
  EXPECT_EQ(m_frame->GetCurrentPageId(), 42);
  EXPECT_FALSE(m_frame->GetPage(kPageBackupSelect)->IsShown());
  EXPECT_TRUE(Visible("displaylayer"));
}

TEST_F(MainFrameTest, HoveringATabShowsItsContentAndAClickKeepsItChecked)
{
  struct Step {
    const char* tab;
    bool backup;
  };
  // The window starts on the backup tab, so each of the three steps changes the tab; a hover that
  // did nothing would be noticed.
  for (const Step& step : {Step{"chck_restore", false}, Step{"chck_Ebackup", true}, Step{"chck_restore", false}}) {
    SCOPED_TRACE(step.tab);
    ASSERT_EQ(VepTestHover(m_window, step.tab), 1);
    // Lets the window handle the hover before its effect is read.
    VepTestPump(60);
    EXPECT_EQ(Visible("Ebackup"), step.backup);
    EXPECT_EQ(Visible("cata_chckEBackup"), step.backup);
    EXPECT_EQ(Visible("restore"), !step.backup);
    EXPECT_EQ(Visible("cata_chckRestore"), !step.backup);
    EXPECT_EQ(Check("chck_Ebackup"), step.backup ? 1 : 0);
    EXPECT_EQ(Check("chck_restore"), step.backup ? 0 : 1);
  }
  // The tab is a check box that is already checked by the hover. A plain toggle would uncheck it
  // here and leave no tab marked.
  Click("chck_restore");
  EXPECT_EQ(Check("chck_restore"), 1) << "a click on the shown tab keeps it checked";
  EXPECT_TRUE(Visible("chck_restorefromhd"));
}

TEST_F(MainFrameTest, TheTabHighlightsFollowTheBannerHeights)
{
  RECT backup{}, restore{}, banner{}, spacer{};
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_chckEBackup"), &backup), 1);
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_chckRestore"), &restore), 1);
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_1135"), &banner), 1);
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_1134"), &spacer), 1);
  const int bannerHeight = banner.bottom - banner.top;
  // The highlights are placed from the measured heights, not at fixed positions. With a banner 100
  // high and a spacer 30 high the backup highlight would start at 78 and the restore highlight at
  // 30 + 100 + 4 = 134.
  EXPECT_EQ(backup.top, bannerHeight - 22);
  EXPECT_EQ(restore.top, (spacer.bottom - spacer.top) + bannerHeight + 4);
  // Aligned with the tab buttons they highlight.
  RECT backupTab{}, restoreTab{};
  vep::GetLayoutRect(m_frame->FindElement("chck_Ebackup"), &backupTab);
  vep::GetLayoutRect(m_frame->FindElement("chck_restore"), &restoreTab);
  // The offsets 22 and 4 are right only as long as the highlights meet their tab buttons, so a
  // change to the layout has to keep both sets of checks true.
  EXPECT_EQ(backup.top, backupTab.top);
  EXPECT_EQ(backup.bottom, backupTab.bottom);
  EXPECT_EQ(restore.top, restoreTab.top);
}

// The lock has to cover the buttons, the system menu and the close message, since each can close
// the window or leave the page on its own.
TEST_F(MainFrameTest, NavigationLockedWhileAJobRunsKeepsTheWindowOpen)
{
  m_frame->EnableNavigation(0);
  for (const char* name : {"butn_Home", "butn_close", "Menu1"})
    EXPECT_EQ(VepTestIsEnabled(m_window, name), 0) << name;
  HMENU systemMenu = GetSystemMenu(m_window, FALSE);
  EXPECT_TRUE(GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

  // Sent straight to the window, this passes by the greyed menu item, so the frame itself must
  // refuse it. SendMessageW returns after the message is handled, and the window can be checked at
  // once.
  SendMessageW(m_window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(m_window));
  VepTestClick(m_window, "butn_close");
  VepTestPump(60);
  EXPECT_TRUE(IsWindow(m_window)) << "the close button does nothing either";
  EXPECT_TRUE(Visible("displaylayer"));

  m_frame->EnableNavigation(1);
  for (const char* name : {"butn_Home", "butn_close", "Menu1"})
    EXPECT_EQ(VepTestIsEnabled(m_window, name), 1) << name;
  // The same menu handle shows the new state. The check also fails if the item is gone, because
  // the -1 returned then has all bits set.
  EXPECT_FALSE(GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  Click("butn_close");
  EXPECT_FALSE(IsWindow(m_window));
}

TEST_F(MainFrameTest, TheCloseItemClosesTheWindowAndEndsTheLoop)
{
  ChooseMenuItem("MenuItem46");
  // The menu choice is not bound to close the window before it returns, so messages are pumped
  // until the window is destroyed.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(m_window); }));
  MSG quit{};
  // Takes the quit message out of the queue as well as checking for it; left there, it would end
  // the next message loop on this thread.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the main loop ends";
}

}  // namespace
