// The advanced backup inside the running program: folders and single files
// of a fixture folder on D: checked in the file list beside the tree, the
// counters, full or incremental, the run and what it leaves in the target.
// The program is a copy with the test's own settings (ProgramTestSupport.h).
#include "ProgramTestSupport.h"
#include "RealClicks.h"
#include "../common/RealPointer.h"

#include "BackupProject.h"
#include "BackupSetFile.h"
#include "FilterStore.h"
#include "Reports.h"

#include <shlobj.h>

#include <functional>

using namespace pages_program;
using testkit::Exists;
using testkit::ReadBytes;
using testkit::WriteBytes;
using vepremote::RemoteProgram;
using vepremote::RowPart;
using vepremote::Window;

namespace {

constexpr int kFileListId = 1003;

class AdvancedBackupInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override
  {
    EndMonitors();
    m_source = testkit::FreshFolder(L'D');
    m_folderName = m_source.substr(3, m_source.size() - 4);
    WriteBytes(m_source + L"keep\\a.txt", testkit::Pattern(3000));
    WriteBytes(m_source + L"keep\\sub\\b.txt", testkit::Pattern(5000));
    WriteBytes(m_source + L"pick.txt", testkit::Pattern(700));
    WriteBytes(m_source + L"skip.txt", "not checked");
    // Backed up before: an incremental backup leaves it out.
    SetFileAttributesW((m_source + L"keep\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    m_destination = testkit::FreshFolder(L'D', L".dest");
    m_copy.Make({{L"USER/DeleteTempFile", L"1"}});
    vepremote::LaunchOptions options(m_copy.Program());
    m_log = BinFolder() + L"\\pages-advanced-monitor.log";
    DeleteFileW(m_log.c_str());
    options.environment.push_back({L"UV_MONITOR_LOG", m_log});
    if (const char* debug = getenv("PAGES_PROGRAM_WINEDEBUG"))
      options.environment.push_back({L"WINEDEBUG", std::wstring(debug, debug + strlen(debug))});
    ASSERT_TRUE(real_pointer::ParkInCorner());
    m_app.Start(options);
    m_main = m_app.WaitSkinWindow(kMainSkin);
    ASSERT_TRUE(m_main);
  }
  void TearDown() override
  {
    m_app.Stop();
    EndMonitors();
    // The program opens the backup report with the shell's viewer.
    EndProcessesNamed(L"notepad.exe");
  }

  // The row whose name matches, or -1; also -1 while the list is being
  // filled again under the reading (a row gone between two reads).
  int FindFileRow(const std::function<bool(const std::wstring&)>& matches)
  {
    try {
      for (int i = 0, count = m_app.ListCount(m_main, kFileListId); i < count; ++i)
        if (matches(m_app.ListItemText(m_main, kFileListId, i, 0)))
          return i;
    } catch (const vepremote::RemoteError& error) {
      if (error.Status() != vepremote::kRefused)
        throw;
    }
    return -1;
  }
  int FileRow(const std::wstring& name)
  {
    return FindFileRow([&](const std::wstring& text) { return text == name; });
  }
  int FileRowContaining(const std::wstring& part)
  {
    return FindFileRow([&](const std::wstring& text) { return text.find(part) != std::wstring::npos; });
  }
  // Opens a folder row of the file list as a double click does.
  void Open(int row)
  {
    ASSERT_GE(row, 0);
    const std::wstring before = m_app.ListItemText(m_main, kFileListId, 0, 0);
    m_app.ListClickRow(m_main, kFileListId, row, RowPart::DoubleClickLabel);
  }
  void OpenFixtureFolder()
  {
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRowContaining(L"Computer") >= 0; }, 10000));
    Open(FileRowContaining(L"Computer"));
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRowContaining(L"D:") >= 0; }, 10000));
    Open(FileRowContaining(L"D:"));
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRow(m_folderName) >= 0; }, 10000));
    Open(FileRow(m_folderName));
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRow(L"pick.txt") >= 0; }, 10000));
  }
  // Waits until the element of the next page shows: Next waits for a count
  // in progress while it dispatches messages (and this test's commands).
  bool Shows(const char* element)
  {
    return RemoteProgram::WaitUntil(
        [&] {
          try {
            return m_app.IsVisible(m_main, element);
          } catch (const vepremote::RemoteError&) {
            return false;
          }
        },
        30000);
  }
  bool CountsAre(const std::wstring& files) { return m_app.WaitForText(m_main, "view_filenum", files, 10000); }
  // Page 6 with the folder "keep" (two files) checked.
  void OpenSettingsWithKeepChecked()
  {
    m_app.Click(m_main, "chck_AdBackup");
    ASSERT_TRUE(Shows("butn_next"));
    OpenFixtureFolder();
    m_app.ListClickRow(m_main, kFileListId, FileRow(L"keep"), RowPart::CheckBox);
    EXPECT_TRUE(CountsAre(L"2"));
    m_app.Click(m_main, "butn_next");
    ASSERT_TRUE(Shows("butn_backup"));
  }
  // The engine takes the backup mutex before it copies: while the test holds
  // it, a run is under way and copies nothing. Null when it was not taken.
  static HANDLE HoldBackupMutex()
  {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"{103AB30D-D8E5-4da8-A280-554E091AF5C1}");
    if (mutex && WaitForSingleObject(mutex, 10000) != WAIT_OBJECT_0) {
      CloseHandle(mutex);
      return nullptr;
    }
    return mutex;
  }

  schedtest::ScopedCom m_com;  // the project reader's XML documents
  CProgramCopy m_copy;
  RemoteProgram m_app;
  Window m_main;
  std::wstring m_source, m_folderName, m_destination, m_log;
};

TEST_F(AdvancedBackupInTheProgram, CopiesExactlyTheCheckedFoldersAndFiles)
{
  m_app.Click(m_main, "chck_AdBackup");
  ASSERT_TRUE(Shows("butn_next"));
  OpenFixtureFolder();
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"keep"), RowPart::CheckBox);
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"pick.txt"), RowPart::CheckBox);
  EXPECT_TRUE(CountsAre(L"3")) << Narrow(m_app.GetText(m_main, "view_filenum"));
  EXPECT_NE(m_app.GetText(m_main, "view_filesize"), L"0 KB");
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page5-backup-select.bmp");

  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_backup"));
  EXPECT_TRUE(CountsAre(L"3"));
  // Back keeps the checks.
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(Shows("butn_next"));
  EXPECT_TRUE(CountsAre(L"3"));
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_backup"));

  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  m_app.NativeSetText(m_main, "edit_backup_name", L"Advanced");
  m_app.SetEditText(m_main, "edit_comment", L"checked by hand");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page6-backup-settings.bmp");
  const std::wstring report = GetReportFolder() + L"BackupReport.txt";
  DeleteFileW(report.c_str());
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  // The disks the checked files lie on, as a schedule's log counts them.
  const std::string reportBytes = ReadBytes(report);
  std::string reportText;
  for (size_t i = 2; i < reportBytes.size(); i += 2)
    reportText += reportBytes[i];
  EXPECT_NE(reportText.find("   Disks:   1\r\n"), std::string::npos) << reportText;

  const std::wstring target = m_destination + L"Advanced\\";
  const std::wstring mirror = target + L"D\\" + m_folderName + L"\\";
  EXPECT_EQ(testkit::FilesBelow(target + L"D"),
            (std::vector<std::wstring>{m_folderName + L"\\keep\\a.txt", m_folderName + L"\\keep\\sub\\b.txt",
                                       m_folderName + L"\\pick.txt"}));
  for (const wchar_t* file : {L"keep\\a.txt", L"keep\\sub\\b.txt", L"pick.txt"})
    EXPECT_EQ(ReadBytes(mirror + file), ReadBytes(m_source + file)) << Narrow(file);
  // The backup-set file is written once the done message is closed.
  std::wstring setFile;
  RemoteProgram::WaitUntil(
      [&] {
        for (const std::wstring& file : testkit::FilesBelow(target))
          if (file.size() > 4 && _wcsicmp(file.c_str() + file.size() - 4, L".DUD") == 0)
            setFile = target + file;
        return !setFile.empty() && !ReadBytes(setFile).empty();
      },
      10000);
  ASSERT_FALSE(setFile.empty()) << "the backup-set file is in the target";
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] { return m_app.IsVisible(m_main, "butn_back") && m_app.IsEnabled(m_main, "butn_back"); }, 10000))
      << "the page is idle again";
  auto record = std::make_unique<BackupSetRecord>();
  CBackupSetFile reader;
  ASSERT_TRUE(reader.Read(setFile.c_str(), *record));
  EXPECT_EQ(record->backupProject, 2);
  EXPECT_EQ(record->backupType, 0);
  EXPECT_STREQ(record->projectName, L"Advanced");

  // Incremental counts only the files whose archive attribute is set: the
  // run has cleared it on every file it copied. A drive that keeps no
  // attributes (a host folder without extended attributes) shows every file
  // with it.
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(Shows("butn_next"));
  const bool keepsAttributes = !(GetFileAttributesW((m_source + L"pick.txt").c_str()) & FILE_ATTRIBUTE_ARCHIVE);
  m_app.Click(m_main, "rado_incrementalbackup");
  EXPECT_EQ(m_app.GetCheck(m_main, "rado_incrementalbackup"), 1);
  EXPECT_TRUE(CountsAre(keepsAttributes ? L"0" : L"3"));
  m_app.Click(m_main, "rado_fullbackup");
  EXPECT_TRUE(CountsAre(L"3"));

  // Cancel drops the checks.
  m_app.Click(m_main, "butn_cancel");
  ASSERT_TRUE(m_app.IsVisible(m_main, "displaylayer"));
  m_app.Click(m_main, "chck_AdBackup");
  ASSERT_TRUE(Shows("butn_next"));
  EXPECT_TRUE(CountsAre(L"0")) << Narrow(m_app.GetText(m_main, "view_filenum"));
  EXPECT_TRUE(
      RemoteProgram::WaitUntil([&] { return FileRow(L"pick.txt") < 0 && FileRowContaining(L"Computer") >= 0; }, 10000))
      << "the list shows the tree's root again";
}

}  // namespace

namespace {

std::string NarrowFileText(const std::wstring& path)
{
  const std::string bytes = ReadBytes(path);
  std::string text;
  // UTF-16 little-endian text of ASCII names: every other byte.
  const bool wide =
      bytes.size() > 1 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE;
  for (size_t i = wide ? 2 : 0; i < bytes.size(); i += wide ? 2 : 1)
    text += bytes[i];
  return text;
}

TEST_F(AdvancedBackupInTheProgram, AFileCheckedInTheDesktopsDocumentsIsBackedUp)
{
  wchar_t documents[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, documents, CSIDL_PERSONAL, TRUE));
  const std::wstring name = L"notes" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  const std::wstring notes = std::wstring(documents) + L"\\" + name;
  struct RemovedAtEnd {
    std::wstring path;
    ~RemovedAtEnd() { DeleteFileW(path.c_str()); }
  } cleanup{notes};
  WriteBytes(notes, testkit::Pattern(1200));

  // The Desktop's appearance of the documents, opened from the list of the
  // Desktop: the computer's appearance was never opened.
  m_app.Click(m_main, "chck_AdBackup");
  ASSERT_TRUE(Shows("butn_next"));
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRowContaining(L"Documents") >= 0; }, 10000));
  Open(FileRowContaining(L"Documents"));
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRow(name) >= 0; }, 10000));
  m_app.ListClickRow(m_main, kFileListId, FileRow(name), RowPart::CheckBox);
  EXPECT_TRUE(m_app.ListGetCheck(m_main, kFileListId, FileRow(name)));
  EXPECT_TRUE(CountsAre(L"1")) << Narrow(m_app.GetText(m_main, "view_filenum"));
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_backup"));
  EXPECT_TRUE(CountsAre(L"1"));
  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  m_app.NativeSetText(m_main, "edit_backup_name", L"Notes");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  const std::wstring mirror = m_destination + L"Notes\\" + notes.substr(0, 1) + notes.substr(2);
  EXPECT_EQ(ReadBytes(mirror), ReadBytes(notes)) << Narrow(mirror);
}

TEST_F(AdvancedBackupInTheProgram, ANewAdvancedScheduleStoresTheCheckedTreeAndItsSchedule)
{
  const bool hadList = Exists(ScheduleListPath());
  const std::string savedList = ReadBytes(ScheduleListPath());
  schedtest::RemoveScheduleList();
  struct Restore {
    bool had;
    std::string bytes;
    std::wstring project;
    ~Restore()
    {
      if (!project.empty())
        DeleteFileW(project.c_str());
      schedtest::RemoveScheduleList();
      if (had)
        WriteBytes(ScheduleListPath(), bytes);
    }
  } restore{hadList, savedList, L""};

  m_app.Click(m_main, "chck_schedule");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup"));
  m_app.Click(m_main, "butn_AdBackup");
  ASSERT_TRUE(Shows("butn_next"));
  EXPECT_TRUE(CountsAre(L"0")) << "a new schedule starts with nothing checked";
  OpenFixtureFolder();
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"keep"), RowPart::CheckBox);
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"pick.txt"), RowPart::CheckBox);
  EXPECT_TRUE(CountsAre(L"3"));
  EXPECT_TRUE(m_app.IsVisible(m_main, "view_process_name3"));
  EXPECT_TRUE(m_app.IsVisible(m_main, "view_process_name6"));
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page12-advanced-schedule-select.bmp");
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_scheduleit"));
  // Back to the tree and on again: the checks stay (only a new schedule
  // starts empty), and the project below holds them.
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(Shows("butn_next"));
  EXPECT_TRUE(CountsAre(L"3"));
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_scheduleit"));
  EXPECT_FALSE(m_app.IsVisible(m_main, "butn_backup")) << "a schedule page runs nothing";
  m_app.NativeSetText(m_main, "edit_backup_name", L"Nightly");
  m_app.ChooseRow(m_main, "comb_whattime", 1);
  m_app.NativeSetText(m_main, "edit_harddisc_folder", L"backups");
  m_app.Click(m_main, "butn_scheduleit");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"),
            L"Please enter the full path of the destination folder, such as E:\\Backups.");
  EXPECT_TRUE(m_app.IsVisible(m_main, "butn_scheduleit")) << "a relative destination stores nothing";
  // A name or destination that no run could take whole: told, nothing stored.
  const std::wstring tooLong = m_destination + std::wstring(300 - m_destination.size(), L'a');
  const struct {
    const wchar_t* name;
    std::wstring destination;
    std::wstring message;
  } refused[] = {
      {L"..", m_destination, L"\"..\" cannot be a folder name. Please change the backup name."},
      {L"Nightly", m_destination + L"bad:dir",
       L"A folder name cannot hold \":\". Please type the destination again, with its drive or share only at its "
       L"beginning."},
      {L"Nightly", tooLong,
       L"The destination folder has 300 characters, more than the 254 that a backup can take. Please choose a "
       L"shorter destination."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(Narrow(r.name) + " to " + Narrow(r.destination));
    m_app.NativeSetText(m_main, "edit_backup_name", r.name);
    m_app.NativeSetText(m_main, "edit_harddisc_folder", r.destination);
    m_app.Click(m_main, "butn_scheduleit");
    EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), r.message);
    EXPECT_TRUE(m_app.IsVisible(m_main, "butn_scheduleit"));
    EXPECT_TRUE(schedtest::ScheduleKeys().empty()) << "nothing is stored";
  }
  m_app.NativeSetText(m_main, "edit_backup_name", L"Nightly");
  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page13-advanced-schedule.bmp");
  m_app.Click(m_main, "butn_scheduleit");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup")) << "the schedule list again";
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return ReadBytes(m_log).find("notice") != std::string::npos; }, 10000))
      << "the monitor hears of the new schedule";
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == 1; }, 10000));
  EXPECT_EQ(m_app.ListItemText(m_main, kListId, 0, 0), L"Nightly");

  const std::vector<std::wstring> keys = schedtest::ScheduleKeys();
  ASSERT_EQ(keys.size(), 1u);
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(keys[0], record));
  restore.project = record.projectPath;
  EXPECT_EQ(record.kind, 1);
  EXPECT_EQ(record.enabled, 1);
  EXPECT_EQ(record.lastResult, 0);
  EXPECT_EQ(record.lastRun.wYear, 0) << "it never ran";
  EXPECT_EQ(wcslen(record.key), 38u);
  std::wstring projects;
  GetUserDataFolder(projects, L"BackupProject");
  EXPECT_EQ(_wcsnicmp(record.projectPath, projects.c_str(), projects.size()), 0) << Narrow(record.projectPath);

  CBackupProject project;
  CProjectReader reader;
  ASSERT_TRUE(reader.LoadFile(record.projectPath, project, nullptr));
  EXPECT_EQ(project.projectName, L"Nightly");
  EXPECT_EQ(project.path, m_destination);
  EXPECT_EQ(project.destType, 1);
  EXPECT_EQ(project.backupProject, 2);
  EXPECT_EQ(project.backupType, 0);
  EXPECT_EQ(project.prjId.size(), 38u);
  EXPECT_EQ(project.stopId.size(), 38u);
  EXPECT_NE(project.prjId, project.stopId);
  const std::string xml = NarrowFileText(record.projectPath);
  EXPECT_NE(xml.find("\"keep\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("\"pick.txt\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("skip.txt"), std::string::npos) << xml;

  // Another new advanced schedule starts empty again.
  m_app.Click(m_main, "butn_AdBackup");
  ASSERT_TRUE(Shows("butn_next"));
  EXPECT_TRUE(CountsAre(L"0"));
}

}  // namespace

namespace {

TEST_F(AdvancedBackupInTheProgram, StopDeletesOnlyTheRunsOwnFolder)
{
  WriteBytes(m_destination + L"Advanced\\old.txt", "an earlier backup");
  ASSERT_NO_FATAL_FAILURE(OpenSettingsWithKeepChecked());
  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  m_app.NativeSetText(m_main, "edit_backup_name", L"Advanced");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));

  HANDLE mutex = HoldBackupMutex();
  ASSERT_TRUE(mutex);
  m_app.Click(m_main, "butn_backup");
  EXPECT_NE(AnswerMessage(m_app, "butn_yes").find(L"Advanced0"), std::wstring::npos)
      << "the earlier backup's folder is not the run's";
  ASSERT_TRUE(Shows("butn_unBurn"));
  const DWORD stopShown = GetTickCount();
  EXPECT_TRUE(Exists(m_destination + L"Advanced0"));
  real_clicks::WaitPastDoubleClickTime(stopShown);
  m_app.Click(m_main, "butn_unBurn");
  EXPECT_EQ(AnswerMessage(m_app, "butn_yes"), L"Do you want to stop the backup?");
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  ASSERT_TRUE(Shows("butn_backup")) << "the page is idle again";
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return !Exists(m_destination + L"Advanced0"); }, 10000))
      << "the stopped run's own folder goes";
  EXPECT_EQ(ReadBytes(m_destination + L"Advanced\\old.txt"), "an earlier backup");
  EXPECT_TRUE(m_app.FindSkinWindow(kMessageSkin).handle == 0) << "a stopped run shows no message";
}

// Stop shows where Back up was: a quick double click on Back up starts the run
// and does not ask to stop it.
TEST_F(AdvancedBackupInTheProgram, ADoubleClickOnBackUpStartsTheRunWithoutAskingToStopIt)
{
  ASSERT_NO_FATAL_FAILURE(OpenSettingsWithKeepChecked());
  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  m_app.NativeSetText(m_main, "edit_backup_name", L"Doubled");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  HANDLE mutex = HoldBackupMutex();
  ASSERT_TRUE(mutex);
  POINT button;
  ASSERT_TRUE(real_clicks::DarkButtonOnScreen(m_app, m_main, "butn_backup", &button));
  const POINT away{button.x - 400, button.y};
  ASSERT_TRUE(real_clicks::SendDoubleClick(button, 120));
  ASSERT_TRUE(Shows("butn_unBurn")) << "the first click starts the run";
  const auto asked = [&] { return m_app.FindSkinWindow(kMessageSkin).handle != 0; };
  EXPECT_TRUE(real_clicks::WaitInputHandled(m_app, m_main, button, away, asked, real_clicks::kRedButtonColour,
                                            real_clicks::kRedButtonHoverColour))
      << "the clicks were handled";
  EXPECT_FALSE(asked()) << "the second click of the double click is no click on Stop";
  if (asked())
    AnswerMessage(m_app, "butn_no");
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  EXPECT_TRUE(Exists(m_destination + L"Doubled"));
}

// Page 6 shown while the count of what was checked on page 5 still runs:
// Back up shows as it will stay, and a click on it as soon as it shows
// enabled is taken, however many of the count's messages are still queued.
TEST_F(AdvancedBackupInTheProgram, AClickOnBackUpAsSoonAsItShowsEnabledIsTaken)
{
  // Many large files, each a step of the count's progress; together far
  // larger than any free space, so that Back up ends at the space check.
  constexpr int kFiles = 4000;
  for (int i = 0; i < kFiles; ++i) {
    const std::wstring path = m_source + L"many\\f" + std::to_wstring(i) + L".bin";
    if (i == 0)
      CreateDirectoryW((m_source + L"many").c_str(), nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 1LL << 40;
    const BOOL sized = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    ASSERT_TRUE(sized);
  }
  // Page 6 once, so that Back up was enabled there before.
  ASSERT_NO_FATAL_FAILURE(OpenSettingsWithKeepChecked());
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(Shows("butn_next"));
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRow(L"many") >= 0; }, 10000));
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"many"), RowPart::CheckBox);
  // The count has met files (Next then goes on at once) and is still running.
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.GetText(m_main, "view_filenum") != L"2"; }, 10000));
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_backup"));
  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 60000));
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"There is not enough free space at the destination for this backup.")
      << "the click was taken";
  EXPECT_EQ(m_app.GetText(m_main, "view_filenum"), L"4,002") << "Back up was enabled only for the final count";
}

// The file types of the options filter what the tree counts and what the
// backup copies, in the session they were set in and after a restart.
TEST_F(AdvancedBackupInTheProgram, TheOptionsFileTypesFilterTheCountersAndTheBackup)
{
  std::wstring filters;
  ASSERT_TRUE(GetFiltersXmlPath(filters));
  const std::wstring userFolder = filters.substr(0, filters.rfind(L'\\') + 1);
  struct FilterFiles {
    std::wstring folder;
    ~FilterFiles()
    {
      for (const wchar_t* name : {L"BackupFilters.xml", L"BackupInclude.dat", L"BackupExclude.dat"})
        DeleteFileW((folder + name).c_str());
    }
  } cleanup{userFolder};
  WriteBytes(m_source + L"mixed\\c.dat", testkit::Pattern(900));
  WriteBytes(m_source + L"mixed\\big.bin", testkit::Pattern(40000));
  WriteBytes(m_source + L"mixed\\d.txt", testkit::Pattern(300));
  WriteBytes(m_source + L"mixed\\deeper\\e.TXT", testkit::Pattern(200));
  WriteBytes(m_source + L"mixed\\deeper\\f.txt.bak", testkit::Pattern(100));

  // Options: TXT in the list of the choice, which is then taken.
  const auto chooseTexts = [&](const char* choice) {
    m_app.ChooseMenuItem(m_main, "Menu1", "menu_options");
    Window options = m_app.WaitSkinWindow(L"options.aui");
    m_app.Click(options, "rado_2");
    m_app.Click(options, choice);
    m_app.Click(options, "butn_newformat");
    Window format = m_app.WaitSkinWindow(L"AddNewFormat.aui");
    m_app.SetEditText(format, "edit_extension", L"txt");
    m_app.SetEditText(format, "edit_extension_desc", L"Texts");
    m_app.Click(format, "butn_ok");
    m_app.WaitWindowGone(format);
    m_app.Click(options, "butn_ok");
    m_app.WaitWindowGone(options);
  };
  // Back up only the files of the types in the list.
  chooseTexts("rado_include");

  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session == 0 ? "the session of the options" : "after a restart");
    m_app.Click(m_main, "chck_AdBackup");
    ASSERT_TRUE(Shows("butn_next"));
    OpenFixtureFolder();
    m_app.ListClickRow(m_main, kFileListId, FileRow(L"mixed"), RowPart::CheckBox);
    EXPECT_TRUE(CountsAre(L"2")) << Narrow(m_app.GetText(m_main, "view_filenum"));
    EXPECT_EQ(m_app.GetText(m_main, "view_filesize"), L"500 bytes") << "d.txt and e.TXT";
    // Inside the checked folder only what is counted shows checked.
    Open(FileRow(L"mixed"));
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRow(L"d.txt") >= 0; }, 10000));
    EXPECT_TRUE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"d.txt")));
    EXPECT_TRUE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"deeper")));
    EXPECT_FALSE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"c.dat")));
    EXPECT_FALSE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"big.bin")));
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    m_app.RenderWindow(m_main, session == 0 ? L"P:\\artefacts\\page5-counted-texts-only.bmp"
                                            : L"P:\\artefacts\\page5-counted-texts-only-after-restart.bmp");
    m_app.Click(m_main, "butn_next");
    ASSERT_TRUE(Shows("butn_backup"));
    EXPECT_TRUE(CountsAre(L"2"));
    const std::wstring name = session == 0 ? L"Texts" : L"Again";
    m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
    m_app.NativeSetText(m_main, "edit_backup_name", name);
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
    m_app.Click(m_main, "butn_backup");
    EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
    EXPECT_EQ(testkit::FilesBelow(m_destination + name + L"\\D"),
              (std::vector<std::wstring>{m_folderName + L"\\mixed\\d.txt", m_folderName + L"\\mixed\\deeper\\e.TXT"}));
    if (session == 0) {
      m_app.Stop();
      ASSERT_TRUE(real_pointer::ParkInCorner());
      m_app.Start(vepremote::LaunchOptions(m_copy.Program()));
      m_main = m_app.WaitSkinWindow(kMainSkin);
      ASSERT_TRUE(m_main);
    }
  }

  // Leave out the files of the types in the list: the folder still checked
  // is counted again with the other choice, and backed up so.
  chooseTexts("rado_exclude");
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(Shows("butn_next"));
  EXPECT_TRUE(CountsAre(L"3")) << Narrow(m_app.GetText(m_main, "view_filenum"));
  EXPECT_EQ(m_app.GetText(m_main, "view_filesize"), L"40.0 KB") << "41,000 bytes";
  // The list still shows the folder, now by the other choice.
  EXPECT_FALSE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"d.txt")));
  EXPECT_TRUE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"c.dat")));
  EXPECT_TRUE(m_app.ListGetCheck(m_main, kFileListId, FileRow(L"big.bin")));
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page5-counted-without-texts.bmp");
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_backup"));
  EXPECT_TRUE(CountsAre(L"3"));
  m_app.NativeSetText(m_main, "edit_backup_name", L"Others");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  EXPECT_EQ(testkit::FilesBelow(m_destination + L"Others\\D"),
            (std::vector<std::wstring>{m_folderName + L"\\mixed\\big.bin", m_folderName + L"\\mixed\\c.dat",
                                       m_folderName + L"\\mixed\\deeper\\f.txt.bak"}));
}

TEST_F(AdvancedBackupInTheProgram, RefusalsMakeNothingAndAStoppedRunTakesBackTheFoldersItMade)
{
  // Larger than any free space: a sparse file that is never read.
  {
    HANDLE file = CreateFileW((m_source + L"huge.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 8LL << 40;
    const BOOL sized = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    ASSERT_TRUE(sized);
  }
  ASSERT_NO_FATAL_FAILURE(OpenSettingsWithKeepChecked());
  m_app.NativeSetText(m_main, "edit_backup_name", L"Advanced");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));

  m_app.NativeSetText(m_main, "edit_harddisc_folder", L"backups");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"),
            L"Please enter the full path of the destination folder, such as E:\\Backups.");
  EXPECT_TRUE(m_app.IsVisible(m_main, "butn_backup")) << "no run starts";

  // Stopped while the engine waits for the backup mutex: the run made the
  // two missing levels of the destination and its own folder; all go.
  const std::wstring nested = m_destination + L"new\\levels";
  m_app.NativeSetText(m_main, "edit_harddisc_folder", nested);
  HANDLE mutex = HoldBackupMutex();
  ASSERT_TRUE(mutex);
  m_app.Click(m_main, "butn_backup");
  ASSERT_TRUE(Shows("butn_unBurn"));
  const DWORD stopShown = GetTickCount();
  EXPECT_TRUE(Exists(nested + L"\\Advanced"));
  real_clicks::WaitPastDoubleClickTime(stopShown);
  m_app.Click(m_main, "butn_unBurn");
  EXPECT_EQ(AnswerMessage(m_app, "butn_yes"), L"Do you want to stop the backup?");
  // Heard at once, while the run has not seen the stop yet.
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_unBurn")) << "Stop was heard";
  EXPECT_EQ(m_app.GetText(m_main, "view_progresslabel"), L"Stopping the backup...");
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  ASSERT_TRUE(Shows("butn_backup"));
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return !Exists(m_destination + L"new"); }, 10000))
      << "every folder the stopped run made goes";
  EXPECT_TRUE(Exists(m_destination)) << "the folder that was there before stays";

  // Not enough free space: refused before any folder is made.
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(Shows("butn_next"));
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return FileRow(L"huge.bin") >= 0; }, 10000));
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"huge.bin"), RowPart::CheckBox);
  EXPECT_TRUE(CountsAre(L"3"));
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(Shows("butn_backup"));
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination + L"more\\levels");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"There is not enough free space at the destination for this backup.");
  EXPECT_FALSE(Exists(m_destination + L"more")) << "nothing is made before the space is known";
}

}  // namespace
