// The quick backup from the main window, end to end: uVelmora.exe started as
// a process of its own and driven by element name from the home panel, over
// a fixture of photos, music, video and documents on the searched drive,
// backing up to E:.
#include "BackupProgramTestSupport.h"

#include <algorithm>
#include <iostream>

#include "RealClicks.h"
#include "Reports.h"

using namespace backup_program_test;

namespace {

class QuickBackupProgram : public BackupProgramTest {
 protected:
  // The fixture: photos and music to back up, video and a document to leave.
  void MakeFixture(int photos)
  {
    for (int i = 0; i < photos; ++i)
      AddFixtureFile(L"Pictures\\holiday" + std::to_wstring(i) + L".jpg", 2000 + i, 'p');
    AddFixtureFile(L"Pictures\\Scans\\page.png", 3000, 'n');
    AddFixtureFile(L"Music\\song.mp3", 5000, 'm');
    AddFixtureFile(L"Music\\Live\\concert.wav", 4000, 'w');
    m_left["Video"] = AddFixtureFile(L"Video\\party.avi", 6000, 'v');
    m_left["Documents"] = AddFixtureFile(L"Documents\\letter.txt", 100, 't');
  }
  // The fixture's files that a photo and music backup holds.
  std::map<std::wstring, std::string> ExpectedMirror() const
  {
    std::map<std::wstring, std::string> expected;
    for (const auto& file : m_fixtureFiles)
      if (file.first.rfind(L"Pictures\\", 0) == 0 || file.first.rfind(L"Music\\", 0) == 0)
        expected[file.first] = file.second;
    return expected;
  }
  // Where the mirror below a target holds the fixture: the drive letter
  // becomes a folder.
  std::wstring MirrorOfFixture(const std::wstring& target) const { return MirrorOnSearchedDrive(target, m_fixture); }

  // Home panel → page 1 with photos and music ticked → page 2, scanned.
  void OpenScannedQuickPage()
  {
    m_app.Click(m_main, "chck_photosvideos");
    ASSERT_TRUE(m_app.IsVisible(m_main, "chck_photo")) << "the home panel's choice opens page 1";
    SetCheck("chck_photo", 1);
    SetCheck("chck_video", 0);
    SetCheck("chck_music", 1);
    EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_video")) << "an unticked category's file types are not offered";
    SaveScreenshot(L"page-1");
    m_app.Click(m_main, "butn_next");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_backup"));
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 60000))
        << "the scan ends and finds bytes to back up";
  }

  void FillInputs(const std::wstring& name, const std::wstring& comment)
  {
    m_app.SetEditText(m_main, "edit_harddisc_folder", m_destination);
    m_app.SetEditText(m_main, "edit_backup_name", name);
    m_app.SetEditText(m_main, "edit_comment", comment);
  }

  std::map<std::string, std::wstring> m_left;
};

TEST_F(QuickBackupProgram, PhotosAndMusicAreBackedUpRecordedAndListedThenAgainIncrementally)
{
  MakeFixture(400);
  StartProgram();
  OpenScannedQuickPage();
  // One row per ticked category, in the set's order, with the counts found
  // (at least the fixture's: the scan covers the whole drive).
  const struct {
    const wchar_t* name;
    int atLeast;
  } rows[] = {{L"Photos : ", 401}, {L"Music : ", 2}};
  for (int row = 0; row < 2; ++row) {
    m_app.ChooseRow(m_main, "comb_popup_list1", row);
    const std::wstring text = m_app.GetText(m_main, "comb_popup_list1");
    EXPECT_EQ(text.rfind(rows[row].name, 0), 0u) << Narrow(text);
    EXPECT_GE(_wtoi(text.c_str() + wcslen(rows[row].name)), rows[row].atLeast) << Narrow(text);
  }
  SaveScreenshot(L"page-2-scanned");

  FillInputs(L"Holiday", L"Summer\r\npictures");
  const std::wstring target = m_destination + L"\\Holiday";
  const std::wstring report = GetReportFolder() + L"\\BackupReport.txt";
  DeleteFileW(report.c_str());

  // The run waits at its start for the backup mutex: the page shows the run
  // and answers while it waits; then the percent rises to 100.
  HoldBackupMutex();
  m_app.Click(m_main, "butn_backup");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_unBurn"); }, 10000));
  EXPECT_FALSE(m_app.IsVisible(m_main, "butn_backup"));
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_Home")) << "navigation is locked during the run";
  EXPECT_EQ(m_app.GetText(m_main, "view_percent"), L"0%");
  SaveScreenshot(L"page-2-running");
  ReleaseBackupMutex();
  int last = 0;
  Window done;
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        done = m_app.FindSkinWindow(kMessageSkin);
        if (done)
          return true;
        const std::wstring text = m_app.GetText(m_main, "view_percent");
        const int percent = _wtoi(text.c_str());
        EXPECT_GE(percent, last) << "the percent never goes back";
        last = percent;
        return false;
      },
      60000));
  done = m_app.WaitSkinWindow(kMessageSkin);
  EXPECT_EQ(m_app.GetText(done, "view_text"), L"The backup is complete.");
  EXPECT_TRUE(m_app.IsVisible(done, "butn_viewreport"));
  m_app.Click(done, "butn_ok");
  m_app.WaitWindowGone(done);
  EXPECT_EQ(m_app.GetText(m_main, "view_percent"), L"100%");
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_Home"); }, 10000));

  // The mirror: exactly the fixture's photos and music, byte for byte.
  EXPECT_EQ(CompareTrees(FilesBelow(MirrorOfFixture(target)), ExpectedMirror()), "");
  EXPECT_TRUE(Exists(target + L"\\TovBackupedFlag"));
  // The report was written and opened.
  EXPECT_NE(ReadBytes(report).size(), 0u);
  EXPECT_TRUE(
      RemoteProgram::WaitUntil([&] { return OpenedReports().find(L"BackupReport.txt") != std::wstring::npos; }, 20000))
      << "the report is opened";

  // The backup-set file in the target and its copy in the history.
  const std::vector<std::wstring> inTarget = NamesIn(target, L"*.DUD");
  ASSERT_EQ(inTarget.size(), 1u);
  const std::vector<std::wstring> inHistory = NewHistoryFiles();
  ASSERT_EQ(inHistory.size(), 1u);
  EXPECT_EQ(ReadBytes(target + L"\\" + inTarget[0]), ReadBytes(m_history + L"\\" + inHistory[0]));
  {
    const auto record = TheBackupSet(target);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->projectName, L"Holiday");
    EXPECT_STREQ(record->saveTo, target.c_str());
    EXPECT_STREQ(record->comment, L"Summer\r\npictures");
    EXPECT_EQ(record->totalFileCount,
              static_cast<LONGLONG>(FilesBelow(target + L"\\" + std::wstring(1, kSearchedDrive)).size()));
    EXPECT_EQ(record->backupType, 0) << "full";
    EXPECT_EQ(record->backupProject, 0) << "quick";
    EXPECT_GT(record->backupTime, 0);
    EXPECT_NE(record->guidText[0], L'\0');
  }

  // The history dialog lists it.
  m_app.Click(m_main, "butn_Home");
  EXPECT_NE(m_app.GetText(m_main, "view_data"), L"No backup yet");
  m_app.Click(m_main, "butn_details");
  Window history = m_app.WaitSkinWindow(L"backuphistory.aui");
  bool listed = false;
  RemoteProgram::WaitUntil(
      [&] {
        for (int i = 0, n = m_app.ListCount(history, "folder_source"); i < n; ++i)
          listed = listed || m_app.ListItemText(history, "folder_source", i, 0) == L"Holiday";
        return listed;
      },
      10000);
  EXPECT_TRUE(listed) << "the history lists the backup";
  m_app.CloseWindow(history);
  m_app.WaitWindowGone(history);

  // The same choice again, incremental. Wine keeps every file's archive bit
  // set, so here the incremental run copies the whole selection again.
  AddFixtureFile(L"Pictures\\new.jpg", 1234, 'q');
  m_app.Click(m_main, "chck_photosvideos");
  m_app.Click(m_main, "rado_incrementalbackup");
  EXPECT_EQ(m_app.GetCheck(m_main, "rado_incrementalbackup"), 1);
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 60000));
  FillInputs(L"Later", L"");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");
  const std::wstring later = m_destination + L"\\Later";
  EXPECT_EQ(CompareTrees(FilesBelow(MirrorOfFixture(later)), ExpectedMirror()), "");
  const auto record = TheBackupSet(later);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->backupType, 2) << "incremental";
  EXPECT_EQ(NewHistoryFiles().size(), 2u);
}

TEST_F(QuickBackupProgram, StopAnsweredNoLetsTheRunFinishAndYesLeavesNoTargetReportOrBackupSet)
{
  MakeFixture(20);
  StartProgram();
  OpenScannedQuickPage();
  const std::wstring report = GetReportFolder() + L"\\BackupReport.txt";

  // No: the run goes on to its end.
  FillInputs(L"Finished", L"");
  HoldBackupMutex();
  m_app.Click(m_main, "butn_backup");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_unBurn"); }, 10000));
  real_clicks::WaitPastDoubleClickTime(GetTickCount());
  m_app.Click(m_main, "butn_unBurn");
  EXPECT_EQ(AnswerMessage("butn_no"), L"Do you want to stop the backup?");
  EXPECT_TRUE(m_app.IsVisible(m_main, "butn_unBurn")) << "the run goes on";
  ReleaseBackupMutex();
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");
  EXPECT_EQ(NamesIn(m_destination + L"\\Finished", L"*.DUD").size(), 1u);
  ASSERT_EQ(NewHistoryFiles().size(), 1u);

  // Yes while the run is under way: nothing of the run stays. The run waits
  // for the backup mutex, which the test holds, so the stop is asked before
  // the engine's next event whatever the machine's speed; the engine's own
  // tests take back files stopped at every moment of a copy.
  AddSparseFixtureFile(L"Pictures\\large.jpg", 64LL << 20);
  const std::map<std::wstring, std::string> sources = FilesBelow(m_fixture);
  m_app.Click(m_main, "butn_rescan");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 60000));
  DeleteFileW(report.c_str());
  // An empty folder of the name was there before: the run uses it as it is,
  // without a question, and its stop never removes the folder that was there.
  ASSERT_TRUE(CreateDirectoryW((m_destination + L"\\Halted").c_str(), nullptr));
  FillInputs(L"Halted", L"");
  HoldBackupMutex();
  m_app.Click(m_main, "butn_backup");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_unBurn"); }, 10000))
      << "the run starts without asking about the name";
  const DWORD stopShown = GetTickCount();
  EXPECT_FALSE(Exists(m_destination + L"\\Halted0")) << "no numbered folder";
  real_clicks::WaitPastDoubleClickTime(stopShown);
  m_app.Click(m_main, "butn_unBurn");
  Window question = m_app.WaitSkinWindow(kMessageSkin);
  m_app.Click(question, "butn_yes");
  m_app.WaitWindowGone(question);
  // Heard at once, while the run has not seen the stop yet.
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_unBurn")) << "Stop was heard";
  EXPECT_EQ(m_app.GetText(m_main, "view_running"), L"Stopping the backup...");
  SaveScreenshot(L"page-2-stopping");
  ReleaseBackupMutex();
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_backup"); }, 60000))
      << "the page is idle again";
  EXPECT_FALSE(m_app.FindSkinWindow(kMessageSkin)) << "a stopped run shows no message";
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_Home"));
  EXPECT_FALSE(Exists(m_destination + L"\\Halted0")) << "no target";
  EXPECT_TRUE(Exists(m_destination + L"\\Halted")) << "the empty folder that was there before stays";
  EXPECT_TRUE(FilesBelow(m_destination + L"\\Halted").empty()) << "as empty as it was";
  EXPECT_TRUE(Exists(m_destination + L"\\Finished")) << "the folder that was there before stays";
  EXPECT_FALSE(Exists(report)) << "no report";
  EXPECT_EQ(NewHistoryFiles().size(), 1u) << "no backup-set file";
  EXPECT_EQ(CompareTrees(FilesBelow(m_fixture), sources), "") << "the sources are unchanged";
  SaveScreenshot(L"page-2-stopped");

  // The next run shows its Stop and its progress as new.
  FillInputs(L"Again", L"");
  HoldBackupMutex();
  m_app.Click(m_main, "butn_backup");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_unBurn"); }, 10000));
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_unBurn"));
  EXPECT_EQ(m_app.GetText(m_main, "view_running"), L"Backing up...");
  ReleaseBackupMutex();
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");
}

// Stop shows where Back Up was: a quick double click on Back Up starts the run
// and does not ask to stop it; a click made on the Stop that shows does.
TEST_F(QuickBackupProgram, ADoubleClickOnBackUpStartsTheRunWithoutAskingToStopIt)
{
  MakeFixture(5);
  StartProgram();
  OpenScannedQuickPage();
  FillInputs(L"Doubled", L"");
  // The run waits for the backup mutex, so that Stop stays while the clicks
  // are handled.
  HoldBackupMutex();
  POINT button;
  ASSERT_TRUE(real_clicks::DarkButtonOnScreen(m_app, m_main, "butn_backup", &button));
  // The foot of the page, left of its buttons.
  const POINT away{button.x - 400, button.y};
  ASSERT_TRUE(real_clicks::SendDoubleClick(button, 120));
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_unBurn"); }, 10000))
      << "the first click starts the run";
  const auto asked = [&] { return static_cast<bool>(m_app.FindSkinWindow(kMessageSkin)); };
  EXPECT_TRUE(real_clicks::WaitInputHandled(m_app, m_main, button, away, asked, real_clicks::kRedButtonColour,
                                            real_clicks::kRedButtonHoverColour))
      << "the clicks were handled";
  const DWORD handled = GetTickCount();
  EXPECT_FALSE(asked()) << "the second click of the double click is no click on Stop";
  SaveScreenshot(L"page-2-after-double-click");
  if (asked())
    AnswerMessage("butn_no");

  real_clicks::WaitPastDoubleClickTime(handled);
  m_app.Click(m_main, "butn_unBurn");
  EXPECT_EQ(AnswerMessage("butn_no"), L"Do you want to stop the backup?");
  ReleaseBackupMutex();
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");
  EXPECT_EQ(NamesIn(m_destination + L"\\Doubled", L"*.DUD").size(), 1u);
}

TEST_F(QuickBackupProgram, RefusalsStartNothingAndLeaveNothingBehind)
{
  MakeFixture(3);
  StartProgram();

  // Nothing ticked.
  m_app.Click(m_main, "chck_photosvideos");
  SetCheck("chck_photo", 0);
  SetCheck("chck_video", 0);
  SetCheck("chck_music", 0);
  m_app.Click(m_main, "butn_next");
  EXPECT_EQ(AnswerMessage("butn_ok"), L"Please select at least one category to back up.");
  EXPECT_TRUE(m_app.IsVisible(m_main, "chck_photo")) << "page 1 stays";
  m_app.Click(m_main, "butn_cancel");
  OpenScannedQuickPage();

  const struct {
    const char* what;
    std::wstring destination, name, message;
  } refused[] = {
      {"an empty name", m_destination, L"   ", L"Please enter a name for the backup."},
      {"a relative destination", L"backups", L"Rel",
       L"Please enter the full path of the destination folder, such as E:\\Backups."},
      {"a drive-relative destination", L"E:backups", L"Rel",
       L"Please enter the full path of the destination folder, such as E:\\Backups."},
      // A drive that is not there has no free space to tell of.
      {"a drive that is not there", L"G:\\Back", L"Missing",
       L"The destination folder cannot be created. Please choose another destination."},
      // Typed after the default destination: no folder name can hold the colon.
      {"another drive after the default", m_destination + L"\\D:\\Backups", L"Typed",
       L"A folder name cannot hold \":\". Please type the destination again, with its drive or share only at its "
       L"beginning."},
      {"a star and a bar", m_destination + L"\\a*b|c", L"Typed",
       L"A folder name cannot hold \"*\" \"|\". Please type the destination again, with its drive or share only at "
       L"its beginning."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    FillInputs(c.name, L"");
    m_app.SetEditText(m_main, "edit_harddisc_folder", c.destination);
    m_app.Click(m_main, "butn_backup");
    EXPECT_EQ(AnswerMessage("butn_ok"), c.message);
    EXPECT_TRUE(m_app.IsVisible(m_main, "butn_backup")) << "no run starts";
    if (c.name == L"   ") {
      EXPECT_EQ(m_app.GetText(m_main, "edit_backup_name"), L"") << "the trimmed name is written back";
    }
  }
  EXPECT_FALSE(Exists(m_destination));
  EXPECT_FALSE(Exists(BinFolder() + L"\\backups"));
  EXPECT_FALSE(Exists(L"E:\\backups"));

  // A name already used: No starts nothing, Yes backs up under the numbered name.
  CreateDirectoryW(m_destination.c_str(), nullptr);
  CreateDirectoryW((m_destination + L"\\Used").c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(m_destination + L"\\Used\\earlier.txt", "earlier"));
  FillInputs(L"Used", L"");
  m_app.Click(m_main, "butn_backup");
  const std::wstring asked = AnswerMessage("butn_no");
  EXPECT_NE(asked.find(m_destination + L"\\Used"), std::wstring::npos) << Narrow(asked);
  EXPECT_NE(asked.find(L"Used0"), std::wstring::npos) << Narrow(asked);
  EXPECT_FALSE(Exists(m_destination + L"\\Used0"));
  EXPECT_TRUE(m_app.IsVisible(m_main, "butn_backup"));
  m_app.Click(m_main, "butn_backup");
  AnswerMessage("butn_yes");
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");
  EXPECT_EQ(NamesIn(m_destination + L"\\Used0", L"*.DUD").size(), 1u);
  EXPECT_EQ(ReadBytes(m_destination + L"\\Used\\earlier.txt"), "earlier");

  // Not enough free space: a photo larger than any free space (a sparse file
  // that is never read).
  AddSparseFixtureFile(L"Pictures\\huge.jpg", 8LL << 40);
  m_app.Click(m_main, "butn_rescan");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 60000));
  const std::wstring spaceless = m_destination + L"\\more\\levels";
  m_app.SetEditText(m_main, "edit_harddisc_folder", spaceless);
  m_app.SetEditText(m_main, "edit_backup_name", L"Huge");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage("butn_ok"), L"There is not enough free space at the destination for this backup.");
  EXPECT_FALSE(Exists(m_destination + L"\\more")) << "nothing is made before the space is known";
}

// A report that nothing on the computer can open is said, with its path, by
// both roads that open one: the scan's file list and the backup report at the
// end of a run, which still ends as a complete backup.
TEST_F(QuickBackupProgram, AReportNothingCanOpenIsSaidWithItsPath)
{
  MakeFixture(2);
  // The viewer that ".txt" files are given to is not there.
  m_probe.reset();
  m_probe =
      std::make_unique<TextFilesOpenWith>(L"UvMissingViewer", L"\"" + BinFolder() + L"\\no-such-viewer.exe\" \"%1\"");
  StartProgram();
  OpenScannedQuickPage();
  auto said = [&] {
    std::wstring text = AnswerMessage("butn_ok");
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
               text.end());
    return text;
  };
  m_app.Click(m_main, "butn_details");
  Window box = m_app.WaitSkinWindow(kMessageSkin, 30000);
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(box, L"P:\\artefacts\\report-not-opened.bmp");
  const std::wstring list = said();
  EXPECT_EQ(list, L"Nothing on this computer can open the report:" + GetReportFolder() + L"FileList.txt");

  FillInputs(L"Unviewed", L"");
  m_app.Click(m_main, "butn_backup");
  // The run's outcome first, then what became of its report.
  EXPECT_EQ(said(), L"The backup is complete.");
  const std::wstring report = said();
  EXPECT_EQ(report, L"Nothing on this computer can open the report:" + GetReportFolder() + L"BackupReport.txt");
  EXPECT_EQ(NamesIn(m_destination + L"\\Unviewed", L"*.DUD").size(), 1u);
}

TEST_F(QuickBackupProgram, FilesThatCouldNotBeCopiedAreSaidAtTheEndNotAComplete)
{
  MakeFixture(2);
  StartProgram();
  OpenScannedQuickPage();
  FillInputs(L"Locked", L"");
  // Held open without sharing by another program: the run cannot read it.
  const std::wstring locked = m_fixture + L"\\Music\\song.mp3";
  HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  m_app.Click(m_main, "butn_backup");
  const std::wstring said = AnswerMessage("butn_ok");
  CloseHandle(holder);
  EXPECT_EQ(said, L"The backup is finished, but 1 of its files could not be copied. The report lists them.");
  const std::wstring target = m_destination + L"\\Locked";
  EXPECT_FALSE(Exists(MirrorOfFixture(target) + L"\\Music\\song.mp3"));
  EXPECT_TRUE(Exists(MirrorOfFixture(target) + L"\\Music\\Live\\concert.wav")) << "the other files are copied";
  EXPECT_EQ(NamesIn(target, L"*.DUD").size(), 1u) << "what was copied is still a backup in the history";
}

// Every photo the scan finds lies below a path longer than 259 characters
// (a tree like J:\nasty\longpath\len261, len300): the run copies them whole
// into mirror paths longer still, and the backup is complete.
TEST_F(QuickBackupProgram, PhotosWhosePathsAreAllLongerThanMaxPathAreCopied)
{
  std::wstring deep = m_fixture + L"\\longpath";
  CreateDirectoryW(deep.c_str(), nullptr);
  while (deep.size() < 230) {
    deep += L"\\" + std::wstring(20, L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << Narrow(deep);
  }
  const std::wstring len261 = deep + L"\\" + std::wstring(261 - deep.size() - 5, L'a') + L".jpg";
  const std::wstring len300 = deep + L"\\" + std::wstring(300 - deep.size() - 5, L'b') + L".jpg";
  ASSERT_EQ(len261.size(), 261u);
  ASSERT_EQ(len300.size(), 300u);
  struct LongFiles {
    std::vector<std::wstring> paths;
    // The fixture's own clean-up takes paths within the usual limit; these
    // must not stay on the drive for the scans of other tests.
    ~LongFiles()
    {
      for (const std::wstring& path : paths)
        DeleteFileW((L"\\\\?\\" + path).c_str());
    }
  } files;
  for (const std::wstring& path : {len261, len300}) {
    const std::wstring written = L"\\\\?\\" + path;
    HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Narrow(path);
    files.paths.push_back(path);
    DWORD count = 0;
    WriteFile(file, "a long photo", 12, &count, nullptr);
    CloseHandle(file);
  }
  StartProgram();
  OpenScannedQuickPage();
  // A page that found nothing has no run to answer: the long files must
  // still go at the end.
  if (HasFatalFailure())
    return;
  FillInputs(L"Deep", L"");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");
  const std::wstring target = m_destination + L"\\Deep";
  for (const std::wstring& path : {len261, len300})
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + MirrorOfFixture(target) + path.substr(m_fixture.size())), "a long photo")
        << Narrow(path);
}

}  // namespace
