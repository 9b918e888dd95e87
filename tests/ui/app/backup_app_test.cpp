// The application object: its start and end, the category selection of the
// current set, and the options of both sets kept in "MyBackupSetting.ini".
#include "MainFrameTestSupport.h"

#include <thread>

#include "AppBinding.h"
#include "CategorySet.h"
#include "DriveSettings.h"
#include "GeneralDialog.h"
#include "StoredFileWrite.h"
#include "SysUtil.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "../../common/ScratchFolder.h"
#include "../../common/TestFiles.h"
#include "../../common/TestWaits.h"

namespace {

// Starts and ends a real CBackupApp and checks what it leaves in the process-wide links, in the
// extension map and in the stored settings. The helpers build small category trees, a category
// holding file types and a type holding extensions. SelectionTest puts such trees in place of the
// loaded sets, and the last test writes them to the category files that a start reads.
// ApplicationTest and SelectionTest get a running application in m_app, while the plain TEST cases
// make their own and end it themselves. The write limit, the settings file and the thread's
// message queue outlive an application, so what one case leaves there reaches the next.
CategoryNode* AddCategory(CategorySet& set, const wchar_t* name, int selected)
{
  set.categories.emplace_back();
  return set.categories.back().InsertTop(MakeCategoryItem(selected, kCategoryTagDescription, name, 0));
}

// The type goes into the tree added last, so category has to be the node that the latest
// AddCategory on the same set returned: give a category all its types before adding the next one.
// The selected mark is for the type alone. Its extensions are always marked 1, so an extension
// missing from the map is due to the mark of its type or category.
void AddFileType(CategorySet& set, CategoryNode* category, const wchar_t* name,
                 std::initializer_list<const wchar_t*> extensions, int selected = 1)
{
  CategoryTree& tree = set.categories.back();
  CategoryNode* type = tree.AppendChild(category, MakeCategoryItem(selected, kCategoryTagDescription, name, 0));
  for (const wchar_t* extension : extensions)
    tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, extension, 0));
}

std::wstring BackupSettingFile()
{
  // The buffer starts empty, so a path that cannot be found comes back as an empty string, which a
  // caller can test before it deletes anything.
  wchar_t path[MAX_PATH] = L"";
  GetBackupSettingFilePath(path);
  return path;
}

class ApplicationTest : public MainFrameTest {};

// The end has two stages. ExitInstance withdraws the window, the host link and the texts, while
// the job and the selection stay registered until the object itself is destroyed.
TEST_F(ApplicationTest, StartRegistersTheJobTextsAndFrameAndTheEndWithdrawsThem)
{
  CBackupJob* job = m_app->GetJob();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(GetCurrentBackupTask(), job);
  EXPECT_EQ(m_app->GetMainWindow(), static_cast<CSkinWnd*>(m_frame));
  EXPECT_EQ(LoadUiText(kNoBackupYetText), L"No backup yet") << "the string package is loaded";
  EXPECT_TRUE(job->IsFullBackup());

  const ApplicationLinks* links = GetApplicationLinks();
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->job, job);
  // Addresses are compared, not contents: the links have to lead to the application's own objects,
  // so that a change made through them is seen by the application.
  EXPECT_EQ(links->selection, &m_app->GetBackupSelection());
  EXPECT_EQ(links->categories, &m_app->GetCategorySelection());
  ASSERT_NE(links->host, nullptr);
  EXPECT_EQ(links->host->GetMainWindow(), m_window);

  m_app->ExitInstance();
  links = GetApplicationLinks();
  ASSERT_NE(links, nullptr) << "the job and selection stay until the object goes";
  EXPECT_EQ(links->job, job);
  EXPECT_EQ(GetCurrentBackupTask(), job);
  EXPECT_EQ(links->host, nullptr);
  EXPECT_EQ(m_app->GetMainWindow(), nullptr);
  wchar_t text[64] = L"unchanged";
  EXPECT_EQ(LoadUiString(kNoBackupYetText, text, 64), 0) << "no texts once the package is released";
  // From here on job and links point at nothing usable, so only the global functions are asked.
  m_app.reset();
  EXPECT_EQ(GetApplicationLinks(), nullptr);
  EXPECT_EQ(GetCurrentBackupTask(), nullptr);
  EXPECT_FALSE(HasApplicationObject());
}

// Run is called on the test's own thread. If it entered a message loop without a window, nothing
// would ever end it, so a second thread ends the loop after 15 seconds and records that it had to.
TEST(ApplicationStart, AMainWindowThatCannotBeMadeEndsTheRun)
{
  // No main-window skin in this folder: the window cannot be made.
  CBackupApp app(MainFrameTestStartup(L"UI\\mainwnd-no-skins"));
  // Both flags are atomic because one thread writes them while the other may be reading.
  std::atomic<bool> done{false};
  std::atomic<bool> rescued{false};
  // Taken outside the lambda: inside it the call would give the watchdog's own id, and WM_QUIT
  // would go to the wrong queue.
  const DWORD uiThread = GetCurrentThreadId();
  std::thread watchdog([&] {
    WaitUntil([&] { return done.load(); }, 15000);
    if (!done) {
      rescued = true;
      PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
    }
  });
  const int result = app.Run();
  // Set before the join. Otherwise the watchdog would sit out its 15 seconds and then post a
  // WM_QUIT that nobody is waiting for, to be found by a later test's message loop.
  done = true;
  // The thread refers to locals of this function and has to be finished before they go; a
  // std::thread destroyed while joinable also terminates the process.
  watchdog.join();
  EXPECT_FALSE(rescued) << "the run waited for a window that does not exist";
  EXPECT_NE(result, 0) << "a failed start is not reported as success";
  EXPECT_EQ(app.GetMainWindow(), nullptr);
}

// The text of the next message dialog, answered with OK.
std::shared_ptr<std::wstring> NextMessageText()
{
  // The handler runs after this function has returned, so it shares ownership of the string with
  // the caller. If no dialog opens, the start value remains and shows up in the failure output.
  auto seen = std::make_shared<std::wstring>(L"<no message>");
  // The handler only waits for a window still to come, so call this before the step that opens the
  // dialog. The text is read before the click, because OK closes the box.
  WhenWindowOpens(kGeneralDialogSkin, [seen](HWND box) {
    *seen = ElementText(box, "view_text");
    VepTestClick(box, "butn_ok");
  });
  return seen;
}

std::wstring UserStoreFile(const wchar_t* name)
{
  // The path is rewritten in place, so the name is first copied into a buffer of full path size.
  // lstrcpynW cuts a longer name at 259 characters and still ends it with a null.
  wchar_t path[MAX_PATH] = L"";
  lstrcpynW(path, name, MAX_PATH);
  RelocateToUserAppDataFolder(path);
  return path;
}

// The options are saved as the window closes: a save the disk refuses is
// told there, with the file and why, the file keeps what it held, and the
// window closes all the same.
TEST_F(ApplicationTest, OptionsRefusedAtCloseAreToldAndTheFileKeepsItsSettings)
{
  const std::wstring file = BackupSettingFile();
  // A first save that succeeds gives the file known contents; without it the later comparison
  // could be between two missing files.
  ASSERT_EQ(m_app->SaveBackupOptions(), 1);
  const std::string before = ReadBytesOrMissing(file);
  // Loaded while the application still runs, so that the comparison does not depend on the string
  // package being there after the close.
  const std::wstring notSaved = LoadUiText(kSettingNotSavedText);
  const auto seen = NextMessageText();
  // The limit holds for the whole process. SendMessageW returns only when the close has been
  // handled, so the refused save falls between the two calls and SIZE_MAX lifts the limit right
  // after it.
  SetStoredWriteLimit(0);
  SendMessageW(m_window, WM_CLOSE, 0, 0);
  SetStoredWriteLimit(SIZE_MAX);
  // Position 0 means that the message starts with this text; the file name may stand anywhere
  // after it.
  EXPECT_EQ(seen->find(notSaved), 0u) << Narrow(*seen);
  EXPECT_NE(seen->find(file), std::wstring::npos) << Narrow(*seen);
  EXPECT_EQ(ReadBytesOrMissing(file), before);
  EXPECT_FALSE(IsWindow(m_window)) << "the window closes all the same";
}

// A category list that cannot be made from the predefined one (the user's
// folder refuses the copy) is told once the window is up, naming each file.
TEST(ApplicationStart, CategoryListsThatCannotBeMadeAreToldOnceTheWindowIsUp)
{
  const std::wstring quick = UserStoreFile(L"MyCategories.xml");
  const std::wstring personal = UserStoreFile(L"MyPersonalCategories.xml");
  // With both lists gone, the start has to make them anew, and that is the write that gets
  // refused.
  DeleteFileW(quick.c_str());
  DeleteFileW(personal.c_str());
  const auto seen = NextMessageText();
  CBackupApp app(MainFrameTestStartup(kMainFrameTestSkins));
  SetStoredWriteLimit(0);
  const int started = app.InitInstance();
  // Lifted before the ASSERT, which leaves the function on failure and would otherwise keep the
  // limit on for the tests that follow.
  SetStoredWriteLimit(SIZE_MAX);
  ASSERT_EQ(started, 1);
  EXPECT_EQ(seen->find(LoadUiText(kCategoriesNotSetUpText)), 0u) << Narrow(*seen);
  EXPECT_NE(seen->find(quick), std::wstring::npos) << Narrow(*seen);
  EXPECT_NE(seen->find(personal), std::wstring::npos) << Narrow(*seen);
  EXPECT_EQ(GetFileAttributesW(quick.c_str()), INVALID_FILE_ATTRIBUTES);
  app.ExitInstance();
  // A WM_QUIT left in this thread's queue would end the message loop of a later test at once, so
  // it is taken out here.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// The tests address categories by position. In the quick set 0 is Photos, 1 is Empty, 2 is
// Pictures and 3 is Animations, the only one not selected; the personal set has just Letters at 0.
// A change of order in SetUp changes the expected map values.
class SelectionTest : public MainFrameTest {
 protected:
  void SetUp() override
  {
    MainFrameTest::SetUp();
    CategorySet& quick = m_app->GetBackupSelection().quickSet;
    // What the start loaded is dropped, so that the positions begin at 0 whatever lists the
    // machine holds.
    quick.categories.clear();
    CategoryNode* photos = AddCategory(quick, L"Photos", 1);
    AddFileType(quick, photos, L"JPEG", {L"JPG", L"JPEG"});
    AddFileType(quick, photos, L"Raw", {L"RAW"}, 0);
    AddCategory(quick, L"Empty", 1);
    CategoryNode* again = AddCategory(quick, L"Pictures", 1);
    // JPG is listed a second time on purpose: it shows which of two categories an extension is
    // counted for.
    AddFileType(quick, again, L"Pictures", {L"PNG", L"JPG"});
    CategoryNode* off = AddCategory(quick, L"Animations", 0);
    AddFileType(quick, off, L"GIF", {L"GIF"});

    CategorySet& personal = m_app->GetBackupSelection().personalSet;
    personal.categories.clear();
    CategoryNode* letters = AddCategory(personal, L"Letters", 1);
    AddFileType(personal, letters, L"Word", {L"DOC"});
  }
  // This is a reference to the live map, so a test that compares before and after has to take a
  // copy.
  const CCategorySelection::ExtensionMap& Map() { return m_app->GetCategorySelection().SelectionMap(); }
};

TEST_F(SelectionTest, TheBackupKindChoosesTheCurrentSet)
{
  CBackupSelection& selection = m_app->GetBackupSelection();
  // The advanced kinds have no category set, and the bare numbers 0 and 7 have to give none either
  // rather than fall back to one of the two.
  const struct {
    int type;
    CategorySet* set;
  } cases[] = {{kTaskQuick, &selection.quickSet},
               {kTaskAdvanced, nullptr},
               {kTaskQuickSchedule, &selection.quickSet},
               {kTaskAdvancedSchedule, nullptr},
               {kTaskPersonal, &selection.personalSet},
               {kTaskPersonalSchedule, &selection.personalSet},
               {0, nullptr},
               {7, nullptr}};
  for (const auto& c : cases) {
    m_app->GetJob()->SetBackupType(c.type);
    EXPECT_EQ(m_app->GetCurrentCategorySet(), c.set) << "type " << c.type;
  }
}

TEST_F(SelectionTest, TheMapHoldsTheSelectedTypesOfSelectedCategoriesAndTheFirstIndexWins)
{
  m_app->GetJob()->SetBackupType(kTaskQuick);
  m_app->RebuildSelection();
  // Photos gives JPG and JPEG the index 0. Pictures, at 2, adds PNG, but its JPG finds an entry
  // already there and leaves it at 0.
  const CCategorySelection::ExtensionMap expected = {{L"JPG", 0}, {L"JPEG", 0}, {L"PNG", 2}};
  EXPECT_EQ(Map(), expected) << "no entry of the empty category, the unselected type or category";
  EXPECT_EQ(m_app->HasSelection(), 1);

  // Selecting through the application rebuilds; marking does not.
  m_app->SetCategorySelected(3, 1);
  EXPECT_EQ(Map().count(L"GIF"), 1u);
  EXPECT_EQ(m_app->IsCategorySelected(3), 1);
  m_app->MarkCategorySelected(0, 0);
  EXPECT_EQ(m_app->IsCategorySelected(0), 0);
  EXPECT_EQ(Map().at(L"JPEG"), 0) << "kept until the next rebuild";
  m_app->RebuildSelection();
  // With Photos off, JPEG has no category left and disappears, while JPG is still listed by
  // Pictures and moves from 0 to 2.
  EXPECT_EQ(Map().count(L"JPEG"), 0u);
  EXPECT_EQ(Map().at(L"JPG"), 2) << "now the second listing is the first";

  // The set has four categories, so 4 is the first index past the end. Setting it must not add a
  // category, which the size check below confirms.
  for (size_t index : {size_t(4), size_t(100)}) {
    EXPECT_EQ(m_app->IsCategorySelected(index), 0);
    m_app->SetCategorySelected(index, 1);  // ignored
  }
  EXPECT_EQ(m_app->GetCurrentCategorySet()->categories.size(), 4u);
}

TEST_F(SelectionTest, AdvancedBackupsHaveNoSelectionAndLeaveTheMapAsItWas)
{
  m_app->GetJob()->SetBackupType(kTaskQuick);
  m_app->RebuildSelection();
  // A copy, since a reference would follow the map and compare equal to itself.
  const CCategorySelection::ExtensionMap before = Map();
  m_app->GetJob()->SetBackupType(kTaskAdvanced);
  m_app->RebuildSelection();
  // The map still describes the quick set at this point, so ask HasSelection, not the map, whether
  // the current kind has a selection.
  EXPECT_EQ(m_app->HasSelection(), 0);
  EXPECT_EQ(m_app->IsCategorySelected(0), 0);
  EXPECT_EQ(Map(), before);
}

TEST_F(SelectionTest, ASetEmptiedOfCategoriesLeavesNoStaleMap)
{
  m_app->GetJob()->SetBackupType(kTaskQuick);
  m_app->RebuildSelection();
  // Without this check the test would also pass on a map that had never been filled.
  ASSERT_FALSE(Map().empty());
  m_app->GetBackupSelection().quickSet.categories.clear();
  m_app->RebuildSelection();
  EXPECT_TRUE(Map().empty());
}

TEST_F(SelectionTest, ACategoryWithoutSelectedTypesIsNoSelection)
{
  m_app->GetJob()->SetBackupType(kTaskQuick);
  for (size_t index = 0; index < 4; ++index)
    m_app->MarkCategorySelected(index, index == 1 ? 1 : 0);  // only "Empty"
  // The category is marked but holds no type, so there is nothing to back up. No rebuild comes
  // before this or the next HasSelection: the answer follows the marks and the current kind.
  EXPECT_EQ(m_app->HasSelection(), 0);
  m_app->GetJob()->SetBackupType(kTaskPersonal);
  EXPECT_EQ(m_app->HasSelection(), 1);
  m_app->RebuildSelection();
  EXPECT_EQ(Map(), (CCategorySelection::ExtensionMap{{L"DOC", 0}}));
}

TEST_F(ApplicationTest, BackupOptionsOfBothSetsAreStoredAndReadBack)
{
  CBackupSelection& selection = m_app->GetBackupSelection();
  CategorySet& quick = selection.quickSet;
  // The four entries cover a selected drive, an unselected one, a lower-case letter and a selected
  // entry without a root. Only C and E may reach the stored mask.
  quick.disks = {{1, L"C:\\"}, {0, L"D:\\"}, {1, L"e:\\"}, {1, L""}};
  quick.programFolderSelected = 1;
  quick.windowsFolderSelected = 0;
  quick.excludeSmallSelected = 1;
  quick.excludeSmallKB = 100;
  quick.extraOption = 7;
  quick.libraryFolderSelected = 1;
  CategorySet& personal = selection.personalSet;
  personal.disks = {{1, L"D:\\"}};
  personal.programFolderSelected = 0;
  personal.windowsFolderSelected = 1;
  personal.excludeSmallSelected = 0;
  personal.excludeSmallKB = 55;
  selection.filters.includeMode = 0;
  EXPECT_EQ(m_app->SaveBackupOptions(), 1);

  BackupDriveSetting stored{};
  ASSERT_NE(LoadBackupDriveSetting(0, stored), 0);
  // Bit 0 stands for A, so C is bit 2 and E is bit 4, together 4 + 16 = 20. The empty root adds no
  // bit.
  EXPECT_EQ(stored.driveMask, (1u << 2) | (1u << 4));
  EXPECT_EQ(stored.programFolderSelected, 1u);
  EXPECT_EQ(stored.windowsFolderSelected, 0u);
  EXPECT_EQ(stored.excludeSmallSelected, 1u);
  EXPECT_EQ(stored.extraOption, 7u);
  LONGLONG minimum = 0, maximum = 0;
  ASSERT_NE(LoadBackupSizeLimits(0, &minimum, &maximum), 0);
  // The set holds kilobytes and the record holds bytes: 100 * 1024 = 102400. The -1 below means no
  // upper limit.
  EXPECT_EQ(minimum, 102400);
  EXPECT_EQ(maximum, -1);
  ASSERT_NE(LoadBackupDriveSetting(1, stored), 0);
  EXPECT_EQ(stored.driveMask, 1u << 3);
  EXPECT_EQ(stored.windowsFolderSelected, 1u);
  ASSERT_NE(LoadBackupSizeLimits(1, &minimum, &maximum), 0);
  EXPECT_EQ(minimum, -1) << "the size limit is off";
  // The default of -5 would come back if the key were missing, so 0 proves that the mode was
  // written.
  EXPECT_EQ(GetPrivateProfileIntW(L"BURNDISCOPTION", L"IncludeMode", -5, BackupSettingFile().c_str()), 0);

  // The next start reads them into the sets, and the frame's end stores them.
  m_app->ExitInstance();
  // The second application is constructed before the assignment destroys the first, so two exist
  // for a moment; InitInstance runs when the first is gone.
  m_app = std::make_unique<CBackupApp>(MainFrameTestStartup());
  ASSERT_EQ(m_app->InitInstance(), 1);
  const CategorySet& again = m_app->GetBackupSelection().quickSet;
  // The list is built anew for all letters from C to Z, not from the four entries saved. The
  // lower-case drive therefore returns as "E:\\".
  ASSERT_EQ(again.disks.size(), 24u) << "C to Z";
  for (const CategoryDiskEntry& disk : again.disks) {
    const bool expected = disk.root == L"C:\\" || disk.root == L"E:\\";
    EXPECT_EQ(disk.selected != 0, expected) << std::string(disk.root.begin(), disk.root.end());
  }
  EXPECT_EQ(again.excludeSmallSelected, 1);
  EXPECT_EQ(again.excludeSmallKB, 100);
  EXPECT_EQ(again.programFolderSelected, 1);
  EXPECT_EQ(again.extraOption, 7);
  // This was 1 when the options were saved: the library choice does not survive a restart.
  EXPECT_EQ(again.libraryFolderSelected, 0);
  // The 55 was set while the limit was off. Only -1 was stored for it, so the number is lost and
  // reads back as 0.
  EXPECT_EQ(m_app->GetBackupSelection().personalSet.excludeSmallKB, 0);

  // Index 1 is D because the list starts at C. The change is made in memory only, and ExitInstance
  // has to store it: 4 + 8 + 16 = 28.
  m_app->GetBackupSelection().quickSet.disks[1].selected = 1;  // D:
  m_app->ExitInstance();
  ASSERT_NE(LoadBackupDriveSetting(0, stored), 0);
  EXPECT_EQ(stored.driveMask, (1u << 2) | (1u << 3) | (1u << 4)) << "stored when the main window goes";
}

TEST(ApplicationFirstStart, WithoutStoredOptionsTheBackupDrivesAreChosenAndStored)
{
  const std::wstring file = BackupSettingFile();
  // Checked first, so that DeleteFileW is not called with an empty path.
  ASSERT_FALSE(file.empty());
  DeleteFileW(file.c_str());
  ClearPageFactories();
  {
    CBackupApp app(MainFrameTestStartup());
    ASSERT_EQ(app.InitInstance(), 1);
    for (const CategorySet* set : {&app.GetBackupSelection().quickSet, &app.GetBackupSelection().personalSet}) {
      ASSERT_EQ(set->disks.size(), 24u);
      for (const CategoryDiskEntry& disk : set->disks) {
        // The expectation is worked out from the drives of the machine running the test, so it
        // holds whatever drives are present.
        const int qualifying = IsQualifyingBackupDrive(GetDriveTypeW(disk.root.c_str()));
        EXPECT_EQ(disk.selected != 0, qualifying != 0) << std::string(disk.root.begin(), disk.root.end());
      }
      EXPECT_EQ(set->excludeSmallSelected, 0);
      EXPECT_EQ(set->excludeSmallKB, 0);
    }
    // Read before ExitInstance, which stores the options too: the records have to be there from
    // the start alone.
    for (int kind : {0, 1}) {
      BackupDriveSetting stored{};
      EXPECT_NE(LoadBackupDriveSetting(kind, stored), 0) << "the default record is written";
      LONGLONG minimum = 0, maximum = 0;
      EXPECT_NE(LoadBackupSizeLimits(kind, &minimum, &maximum), 0);
      EXPECT_EQ(minimum, -1);
      EXPECT_EQ(maximum, -1);
    }
    app.ExitInstance();
  }
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

TEST(ApplicationCategories, EveryCategoryOfEitherSetHasACounter)
{
  // Three quick categories and one personal one: the personal set is read last.
  CategorySet quick;
  // Counters sized by the set read last would number one, and index 2 would fall outside them.
  for (const wchar_t* name : {L"Photos", L"Video", L"Music"}) {
    CategoryNode* category = AddCategory(quick, name, 1);
    AddFileType(quick, category, name, {L"X"});
  }
  CategorySet personal;
  AddFileType(personal, AddCategory(personal, L"Letters", 1), L"Word", {L"DOC"});
  // Written before the application is made, because InitInstance reads the lists; 0 is the quick
  // set and 1 the personal one.
  ASSERT_EQ(WriteCategoriesXml(quick, 0), 1);
  ASSERT_EQ(WriteCategoriesXml(personal, 1), 1);
  ClearPageFactories();
  {
    CBackupApp app(MainFrameTestStartup());
    ASSERT_EQ(app.InitInstance(), 1);
    EXPECT_EQ(app.GetBackupSelection().quickSet.categories.size(), 3u);
    EXPECT_EQ(app.GetBackupSelection().personalSet.categories.size(), 1u);
    // An ASSERT, so that a job with too few counters stops the test before index 2 is used.
    ASSERT_GE(app.GetJob()->CategoryCount(), 3u);
    app.GetJob()->CountCategoryFile(2, 4096);
    EXPECT_EQ(app.GetJob()->CategoryFileCount(2), 1) << "the third quick category is counted";
    EXPECT_EQ(app.GetJob()->CategoryBytes(2), 4096u);
    app.ExitInstance();
  }
  // The lists are in the user's folder and would be loaded by the next start, so both are removed.
  std::wstring path;
  for (int kind : {0, 1})
    if (GetCategoriesXmlPath(path, kind))
      DeleteFileW(path.c_str());
}

}  // namespace
