// The advanced backup inside the running program: folders and single files
// of a fixture folder on D: checked in the file list beside the tree, the
// counters, full or incremental, the run and what it leaves in the target.
// The program is a copy with the test's own settings (ProgramTestSupport.h).
#include "ProgramTestSupport.h"

#include "BackupSetFile.h"

using namespace pages_program;
using testkit::Exists;
using testkit::ReadBytes;
using testkit::WriteBytes;
using vepremote::RemoteProgram;
using vepremote::RowPart;
using vepremote::Window;

namespace {

constexpr int kFileListId = 1003;

void EndProcessesNamed(const wchar_t* name)
{
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return;
  PROCESSENTRY32W entry{sizeof entry};
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name) != 0)
      continue;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
      TerminateProcess(process, 0);
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
  CloseHandle(snapshot);
}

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
    if (const char* debug = getenv("PAGES_PROGRAM_WINEDEBUG"))
      options.environment.push_back({L"WINEDEBUG", std::wstring(debug, debug + strlen(debug))});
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

  int FileRow(const std::wstring& name)
  {
    for (int i = 0, count = m_app.ListCount(m_main, kFileListId); i < count; ++i)
      if (m_app.ListItemText(m_main, kFileListId, i, 0) == name)
        return i;
    return -1;
  }
  int FileRowContaining(const std::wstring& part)
  {
    for (int i = 0, count = m_app.ListCount(m_main, kFileListId); i < count; ++i)
      if (m_app.ListItemText(m_main, kFileListId, i, 0).find(part) != std::wstring::npos)
        return i;
    return -1;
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
  bool CountsAre(const std::wstring& files)
  {
    return m_app.WaitForText(m_main, "view_filenum", files, 10000);
  }

  CProgramCopy m_copy;
  RemoteProgram m_app;
  Window m_main;
  std::wstring m_source, m_folderName, m_destination;
};

TEST_F(AdvancedBackupInTheProgram, CopiesExactlyTheCheckedFoldersAndFiles)
{
  m_app.Click(m_main, "chck_AdBackup");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_next"));
  OpenFixtureFolder();
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"keep"), RowPart::CheckBox);
  m_app.ListClickRow(m_main, kFileListId, FileRow(L"pick.txt"), RowPart::CheckBox);
  EXPECT_TRUE(CountsAre(L"3")) << Narrow(m_app.GetText(m_main, "view_filenum"));
  EXPECT_NE(m_app.GetText(m_main, "view_filesize"), L"0 KB");
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page5-backup-select.bmp");

  // Incremental counts only the files whose archive attribute is set; a
  // drive that keeps no attributes (a host folder without extended
  // attributes) shows every file with it.
  const bool keepsAttributes = !(GetFileAttributesW((m_source + L"keep\\a.txt").c_str()) & FILE_ATTRIBUTE_ARCHIVE);
  m_app.Click(m_main, "rado_incrementalbackup");
  EXPECT_EQ(m_app.GetCheck(m_main, "rado_incrementalbackup"), 1);
  EXPECT_TRUE(CountsAre(keepsAttributes ? L"2" : L"3"));
  m_app.Click(m_main, "rado_fullbackup");
  EXPECT_TRUE(CountsAre(L"3"));

  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_backup"));
  EXPECT_TRUE(CountsAre(L"3"));
  // Back keeps the checks.
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_next"));
  EXPECT_TRUE(CountsAre(L"3"));
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_backup"));

  m_app.NativeSetText(m_main, "edit_harddisc_folder", m_destination);
  m_app.NativeSetText(m_main, "edit_backup_name", L"Advanced");
  m_app.SetEditText(m_main, "edit_comment", L"checked by hand");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 10000));
  m_app.RenderWindow(m_main, L"P:\\artefacts\\page6-backup-settings.bmp");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");

  const std::wstring target = m_destination + L"Advanced\\";
  const std::wstring mirror = target + L"D\\" + m_folderName + L"\\";
  EXPECT_EQ(schedtest::FilesBelow(target + L"D"),
            (std::vector<std::wstring>{m_folderName + L"\\keep\\a.txt", m_folderName + L"\\keep\\sub\\b.txt",
                                       m_folderName + L"\\pick.txt"}));
  for (const wchar_t* file : {L"keep\\a.txt", L"keep\\sub\\b.txt", L"pick.txt"})
    EXPECT_EQ(ReadBytes(mirror + file), ReadBytes(m_source + file)) << Narrow(file);
  std::wstring setFile;
  for (const std::wstring& file : schedtest::FilesBelow(target))
    if (file.size() > 4 && _wcsicmp(file.c_str() + file.size() - 4, L".DUD") == 0)
      setFile = target + file;
  ASSERT_FALSE(setFile.empty()) << "the backup-set file is in the target";
  auto record = std::make_unique<BackupSetRecord>();
  CBackupSetFile reader;
  ASSERT_TRUE(reader.Read(setFile.c_str(), *record));
  EXPECT_EQ(record->backupProject, 2);
  EXPECT_EQ(record->backupType, 0);
  EXPECT_STREQ(record->projectName, L"Advanced");

  // Cancel drops the checks.
  m_app.Click(m_main, "butn_cancel");
  ASSERT_TRUE(m_app.IsVisible(m_main, "displaylayer"));
  m_app.Click(m_main, "chck_AdBackup");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_next"));
  EXPECT_TRUE(CountsAre(L"0"));
}

}  // namespace
