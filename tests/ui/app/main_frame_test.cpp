// The main window driven through the framework's test hook: the home panel's
// choices, the tabs, the page host, the navigation lock and the close paths.
#include "MainFrameTestSupport.h"

#include "../../common/FolderEntries.h"
#include "../../common/ScratchFolder.h"
#include "AppBinding.h"
#include "BackupSetFile.h"
#include "Format.h"
#include "ProductIdentity.h"
#include "ProjectNames.h"
#include "Settings.h"
#include "SysUtil.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "../../common/TestWaits.h"

namespace {

// The user's backup history moved aside for the test's life, so that the
// home panel starts on an empty history whatever other programs of the prefix
// recorded before; put back afterwards.
class ScopedEmptyHistory {
 public:
  // The history folder is renamed to a sibling that carries the process id, such as
  // "MyBackup.aside-1234" for process 1234. The rename fails when there is no history folder yet;
  // m_moved keeps the outcome, so the destructor only puts back what was really moved.
  ScopedEmptyHistory()
  {
    std::wstring folder;
    GetUserDataFolder(folder, L"MyBackup");
    m_folder = folder;
    m_aside = folder + L".aside-" + std::to_wstring(GetCurrentProcessId());
    m_moved = MoveFileW(m_folder.c_str(), m_aside.c_str()) != 0;
  }
  ~ScopedEmptyHistory()
  {
    if (!m_moved)
      return;
    // Whatever the test itself recorded goes; the earlier history comes back.
    CScratchFolder::RemoveTree(m_folder);
    // MoveFileW does not replace an existing folder, so this works only after whatever stood at
    // m_folder has been removed.
    MoveFileW(m_aside.c_str(), m_folder.c_str());
  }

 private:
  std::wstring m_folder, m_aside;
  bool m_moved = false;
};

// The history guard is a member, so it follows the fixture's life: googletest constructs the
// fixture before SetUp and destroys it after TearDown, which keeps the history aside during both.
class HomePanelTest : public MainFrameTest {
 protected:
  ScopedEmptyHistory m_emptyHistory;
  // The first four pages are the ones the home panel's choices open. The last belongs to no choice
  // here and serves the test of how long pages live, which shows it by its number.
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
  EXPECT_EQ(std::wstring(className), kMainFrameTestClass) << "the class the program's entry names";
  // Visibility and the disabled state change while the window lives, so both bits are masked out
  // of the real style. WS_VISIBLE is also taken out of the expected style, as the constant may
  // carry it.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE)) & ~(WS_VISIBLE | WS_DISABLED),
            kMainFrameStyle & ~WS_VISIBLE);
  RECT rect{};
  GetWindowRect(m_window, &rect);
  EXPECT_EQ(rect.right - rect.left, kMainFrameWidth);
  EXPECT_EQ(rect.bottom - rect.top, kMainFrameHeight);
  EXPECT_EQ(m_frame->m_minWidth, kMainFrameWidth);
  EXPECT_EQ(m_frame->m_minHeight, kMainFrameHeight);
  // FALSE asks for the window's own copy of the system menu; TRUE would reset it to the default
  // and bring back a removed item.
  HMENU systemMenu = GetSystemMenu(m_window, FALSE);
  ASSERT_NE(systemMenu, nullptr);
  // GetMenuState answers -1 for an item that does not exist, which tells a removed Size item from
  // one that is merely greyed.
  EXPECT_EQ(GetMenuState(systemMenu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "no Size item";
}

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
    // Each round starts from values that no choice sets: a fourth kind, a made-up name and a
    // partial backup. A choice that changes nothing therefore shows up, and so does a schedule
    // button that resets too much.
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
    // The page the factory recorded and the page the frame hands out must be the same object, not
    // two pages with one number.
    EXPECT_EQ(m_frame->GetPage(c.page), page);
    EXPECT_TRUE(page->IsShown());
    EXPECT_FALSE(Visible("displaylayer"));
    EXPECT_TRUE(Visible("view_testpage"));
    EXPECT_EQ(Check(c.element), 0) << "the choice is unchecked again";

    // The next round clicks a choice on the home panel, which is hidden while a page is shown, so
    // each round has to return there.
    Click("butn_Home");
    EXPECT_EQ(m_frame->GetCurrentPageId(), kPageHome);
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(Visible("displaylayer"));
    // Any answer but 1 passes here, not just 0.
    EXPECT_NE(VepTestIsVisible(m_window, "view_testpage"), 1);
  }
}

// No quick backup page is available to the frame here. The job starts as kTaskAdvanced, so finding
// kTaskQuick afterwards proves that the click was handled and the kind set even though no page
// could follow.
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

TEST_F(HomePanelTest, PagesAreMadeOnceAndKeptUntilTheFrameGoes)
{
  EXPECT_EQ(m_frame->GetPage(kPagePersonalScheduleSettings), nullptr) << "not shown yet";
  // Numbers without a page, negative and large ones included, must give null instead of reaching
  // outside the frame's pages.
  for (int id : {0, -1, 16, 99})
    EXPECT_EQ(m_frame->GetPage(id), nullptr) << id;

  m_frame->ShowPage(kPagePersonalScheduleSettings);
  CWizardPage* eleven = m_frame->GetPage(kPagePersonalScheduleSettings);
  ASSERT_NE(eleven, nullptr);
  EXPECT_EQ(TestPages().made[kPagePersonalScheduleSettings], 1);
  EXPECT_EQ(TestPages().pages[kPagePersonalScheduleSettings]->hides, 1) << "made hidden, then shown";
  EXPECT_EQ(TestPages().pages[kPagePersonalScheduleSettings]->shows, 1);

  m_frame->ShowPage(kPageBackupSelect);
  // Showing the page that is already shown must not make a second one; the counter stays at 1.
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
  // The frame keeps the number as it was given, even though no page belongs to it. The home panel,
  // hidden while a page is shown, is visible again.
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
  // The window starts on the backup tab, so beginning with restore makes each step a real change.
  // The third step shows that restore can be reached again after going back.
  for (const Step& step : {Step{"chck_restore", false}, Step{"chck_Ebackup", true}, Step{"chck_restore", false}}) {
    SCOPED_TRACE(step.tab);
    ASSERT_EQ(VepTestHover(m_window, step.tab), 1);
    VepTestPump(60);
    EXPECT_EQ(Visible("Ebackup"), step.backup);
    EXPECT_EQ(Visible("cata_chckEBackup"), step.backup);
    EXPECT_EQ(Visible("restore"), !step.backup);
    EXPECT_EQ(Visible("cata_chckRestore"), !step.backup);
    EXPECT_EQ(Check("chck_Ebackup"), step.backup ? 1 : 0);
    EXPECT_EQ(Check("chck_restore"), step.backup ? 0 : 1);
  }
  // The tab is already checked from the last hover. A plain check box would toggle to 0 on this
  // click and leave no tab checked.
  Click("chck_restore");
  EXPECT_EQ(Check("chck_restore"), 1) << "a click on the shown tab keeps it checked";
  EXPECT_TRUE(Visible("chck_restorefromhd"));
}

// The expected tops are worked out from the laid out heights, not fixed. With a banner 100 high
// and a spacer 50 high, the backup highlight starts at 100 - 22 = 78 and the restore highlight at
// 50 + 100 + 4 = 154.
TEST_F(MainFrameTest, TheTabHighlightsFollowTheBannerHeights)
{
  RECT backup{}, restore{}, banner{}, spacer{};
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_chckEBackup"), &backup), 1);
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_chckRestore"), &restore), 1);
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_1135"), &banner), 1);
  ASSERT_EQ(vep::GetLayoutRect(m_frame->FindElement("cata_1134"), &spacer), 1);
  const int bannerHeight = banner.bottom - banner.top;
  EXPECT_EQ(backup.top, bannerHeight - 22);
  EXPECT_EQ(restore.top, (spacer.bottom - spacer.top) + bannerHeight + 4);
  // Aligned with the tab buttons they highlight.
  RECT backupTab{}, restoreTab{};
  vep::GetLayoutRect(m_frame->FindElement("chck_Ebackup"), &backupTab);
  vep::GetLayoutRect(m_frame->FindElement("chck_restore"), &restoreTab);
  EXPECT_EQ(backup.top, backupTab.top);
  EXPECT_EQ(backup.bottom, backupTab.bottom);
  EXPECT_EQ(restore.top, restoreTab.top);
}

TEST_F(MainFrameTest, NavigationLockedWhileAJobRunsKeepsTheWindowOpen)
{
  m_frame->EnableNavigation(0);
  for (const char* name : {"butn_Home", "butn_close", "Menu1"})
    EXPECT_EQ(VepTestIsEnabled(m_window, name), 0) << name;
  HMENU systemMenu = GetSystemMenu(m_window, FALSE);
  EXPECT_TRUE(GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

  // WM_CLOSE sent directly goes past the greyed menu item and the disabled button, so the window
  // itself has to refuse it while navigation is locked.
  SendMessageW(m_window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(m_window));
  VepTestClick(m_window, "butn_close");
  VepTestPump(60);
  EXPECT_TRUE(IsWindow(m_window)) << "the close button does nothing either";
  EXPECT_TRUE(Visible("displaylayer"));

  m_frame->EnableNavigation(1);
  for (const char* name : {"butn_Home", "butn_close", "Menu1"})
    EXPECT_EQ(VepTestIsEnabled(m_window, name), 1) << name;
  // A missing item would answer -1, which has the grey bit set, so this check also shows that the
  // Close item is still in the menu.
  EXPECT_FALSE(GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  Click("butn_close");
  EXPECT_FALSE(IsWindow(m_window));
}

TEST_F(MainFrameTest, TheCloseItemClosesTheWindowAndEndsTheLoop)
{
  ChooseMenuItem("MenuItem46");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_window); }));
  // PM_REMOVE takes the quit message out of the thread's queue, so that it cannot end a message
  // loop run later on the same thread.
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the main loop ends";
}

TEST_F(MainFrameTest, ScreenshotsOfTheHomePanelsTabs)
{
  // Off the visible display the window is drawn by the framework alone, hidden.
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  ShowWindow(m_window, SW_HIDE);
  EXPECT_EQ(VepTestRenderWindow(m_window, L"P:\\artefacts\\main-window.bmp"), 1);
  // The hover needs a shown window again; this shows it without taking the focus.
  ShowWindow(m_window, SW_SHOWNOACTIVATE);
  ASSERT_EQ(VepTestHover(m_window, "chck_restore"), 1);
  VepTestPump(100);
  ShowWindow(m_window, SW_HIDE);
  EXPECT_EQ(VepTestRenderWindow(m_window, L"P:\\artefacts\\main-window-restore.bmp"), 1);
}

TEST_F(MainFrameTest, MaximisedTheLayoutStretchesTheGripHidesAndTheButtonOffersToRestore)
{
  Click("chck_maxwindows");
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(m_window) != FALSE; }));
  VepTestPump(100);
  RECT client{};
  GetClientRect(m_window, &client);
  SIZE bar{}, home{};
  vep::GetElementSize(m_frame->FindElement("cata_9"), &bar);
  vep::GetElementSize(m_frame->FindElement("displaylayer"), &home);
  EXPECT_EQ(bar.cx, client.right) << "the title bar spans the window";
  // The title bar takes the top 44 units and the panel the rest: a client area 1000 high leaves
  // 956.
  EXPECT_EQ(home.cy, client.bottom - 44) << "the home panel fills the rest";
  EXPECT_EQ(Check("chck_maxwindows"), 0);
  EXPECT_FALSE(Visible("butn_resize"));
  ShowWindow(m_window, SW_HIDE);
  EXPECT_EQ(VepTestRenderWindow(m_window, L"P:\\artefacts\\main-window-maximised.bmp"), 1);
  // SW_SHOWNOACTIVATE would restore a maximised window. SW_SHOWNA leaves its state alone, so the
  // next click finds it maximised and has something to restore.
  ShowWindow(m_window, SW_SHOWNA);  // shown again as it was: maximised

  Click("chck_maxwindows");
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(m_window) == FALSE; }));
  VepTestPump(100);
  EXPECT_EQ(Check("chck_maxwindows"), 1);
  EXPECT_TRUE(Visible("butn_resize"));
  vep::GetElementSize(m_frame->FindElement("cata_9"), &bar);
  EXPECT_EQ(bar.cx, kMainFrameWidth);
}

// The per-user backup history emptied for a test and given back afterwards.
class LastBackupTest : public MainFrameTest {
 protected:
  // The history is swapped for an empty folder before the base SetUp, because the window already
  // shows the last backup when it starts and must not pick up the user's own records.
  void SetUp() override
  {
    wchar_t folder[MAX_PATH] = L"";
    GetUserAppDataProductFolder(folder);
    m_history = std::wstring(folder) + L"\\MyBackup";
    m_aside = m_history + L".aside";
    m_movedAside = MoveFileW(m_history.c_str(), m_aside.c_str()) != FALSE;
    CreateDirectoryW(m_history.c_str(), nullptr);
    MainFrameTest::SetUp();
  }
  void TearDown() override
  {
    // The base fixture ends first, while the settings file and the history folder it worked with
    // still exist.
    MainFrameTest::TearDown();
    SetSettingsFilePaths(nullptr, nullptr);
    CScratchFolder::RemoveTree(m_history);
    if (m_movedAside)
      MoveFileW(m_aside.c_str(), m_history.c_str());
  }
  // The name serves as both project name and file name, so two backups in one test need different
  // names. A failed ASSERT leaves only this helper; the calling test goes on.
  void AddBackup(const wchar_t* name, LONGLONG time)
  {
    BackupSetRecord record{};
    wcscpy_s(record.projectName, name);
    record.backupTime = time;
    ASSERT_EQ(CBackupSetFile().Write(record, (m_history + L"\\" + name + L".DUD").c_str()), 1);
  }
  void ShowDetailsAlways(int value)
  {
    m_settings = m_scratch.Write(L"HVBackup.set", "[USER]\r\nShowDlgAlways=" + std::to_string(value) + "\r\n");
    SetSettingsFilePaths(m_settings.c_str(), nullptr);
  }

  std::wstring m_history;
  std::wstring m_aside;
  bool m_movedAside = false;
  CScratchFolder m_scratch;
  std::wstring m_settings;
};

// The fields are converted as they stand, with no time zone shift, into a count of 100-nanosecond
// steps. The weekday is passed as 0 because SystemTimeToFileTime ignores it. A date that does not
// exist leaves the result at 0.
LONGLONG LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
  SYSTEMTIME time{year, month, 0, day, hour, minute, 0, 0};
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
}

TEST_F(LastBackupTest, TheLatestBackupOfTheHistoryIsShown)
{
  const LONGLONG earlier = LocalTime(2025, 3, 1, 9, 30);
  const LONGLONG latest = LocalTime(2026, 11, 20, 18, 5);
  // The newest record is neither first nor last, whether in the order of writing or by name
  // (Middle, Newest, Older), so only comparing the times can find it.
  AddBackup(L"Older", earlier);
  AddBackup(L"Newest", latest);
  AddBackup(L"Middle", LocalTime(2026, 1, 2, 3, 4));
  // The window was made while the history was still empty; showing the home panel again makes it
  // read the new records.
  m_frame->ShowPage(kPageHome);

  wchar_t expected[kLastBackupTextChars] = L"";
  const FILETIME time{static_cast<DWORD>(latest), static_cast<DWORD>(static_cast<ULONGLONG>(latest) >> 32)};
  ASSERT_EQ(FormatFileTime(time, expected), 1);
  EXPECT_EQ(Text("view_data"), expected);
  wchar_t found[kLastBackupTextChars] = L"";
  EXPECT_EQ(m_frame->FindLatestBackupText(found), 1);
  EXPECT_STREQ(found, expected);
}

TEST_F(LastBackupTest, TheDetailsButtonWaitsForABackupOnlyWhenTheSettingSaysSo)
{
  // A damaged record (cut short, or empty) is a backup the history lists:
  // the button opens it there, though it has no time to show.
  const struct {
    int showAlways;
    bool backup;
    // Null writes no damaged record at all, while an empty text writes a file of zero bytes.
    const char* damaged;
    int enabled;
  } cases[] = {{0, false, nullptr, 0},
               {1, false, nullptr, 1},
               {0, true, nullptr, 1},
               {1, true, nullptr, 1},
               {0, false, "<?xml version=\"1.0\"?>\n<BACKUPSET><BACKUP GUID=\"{0A0A", 1},
               {0, false, "", 1},
               {1, false, "", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ShowDlgAlways " << c.showAlways << ", backup " << c.backup << ", damaged "
                                    << (c.damaged != nullptr ? c.damaged : "(none)"));
    // The folder is made anew in each round, or a record from an earlier case would count as a
    // backup in the next one.
    CScratchFolder::RemoveTree(m_history);
    ASSERT_TRUE(CreateDirectoryW(m_history.c_str(), nullptr))
        << "the history folder was not made afresh, error " << GetLastError();
    if (c.backup)
      AddBackup(L"One", LocalTime(2026, 6, 1, 12, 0));
    if (c.damaged != nullptr) {
      const std::wstring record = m_history + L"\\261214053000.DUD";
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before the frame reads the history.
      std::ofstream(std::filesystem::path(record), std::ios::binary) << c.damaged;
      ASSERT_TRUE(Exists(record)) << "the damaged record was not made";
    }
    ShowDetailsAlways(c.showAlways);
    // The button is enabled beforehand so that no state carries over from the case before: a 0
    // afterwards can only come from the update.
    vep::EnableElement(m_frame->FindElement("butn_details"), 1);
    m_frame->UpdateLastBackupInfo();
    // The folder's contents go into the failure message, to tell a wrong button state from a
    // record that never reached the disk.
    std::string held;
    for (const FolderEntry& entry : ListFolder(m_history))
      held += " " + Narrow(entry.name) + " (" + std::to_string(entry.size) + " bytes)";
    EXPECT_EQ(VepTestIsEnabled(m_window, "butn_details"), c.enabled) << "the history holds:" << held;
    // A damaged record enables the button but gives no time, so the text still says that there is
    // no backup yet.
    if (!c.backup) {
      EXPECT_EQ(Text("view_data"), LoadUiText(kNoBackupYetText));
    }
  }
}

}  // namespace
