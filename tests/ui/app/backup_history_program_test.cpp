// The backup history inside the running program: uVelmora.exe started as a
// process and driven by element name through the framework's remote test
// mode. The restore choice opens the history on the user's own history
// folder, lists its backups, and OK starts the restore program for one.
#include <gtest/gtest.h>

#include <VepRemote.h>

#include <tlhelp32.h>

#include <memory>
#include <string>

#include "../../common/TestStarts.h"
#include "../../common/RealPointer.h"
#include "../../common/TestFiles.h"
#include "../../common/TestProcesses.h"
#include "../../common/ScratchFolder.h"
#include "BackupSetFile.h"
#include "ProjectNames.h"

using vepremote::RemoteProgram;
using vepremote::Window;

namespace {

constexpr const wchar_t kMainSkin[] = L"HVMainFrame.aui";
constexpr const wchar_t kHistorySkin[] = L"backuphistory.aui";
constexpr const wchar_t kMonitor[] = L"dURIrizuva.exe";
const wchar_t kGuid[] = L"{5E7D1C3A-2B4F-4A6E-9C8D-0F1E2D3C4B5A}";

// Each wide character is cut to one byte, so this holds only for ASCII text such as the paths and
// folder names built here.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One record is written twice: as holiday.DUD in a target folder of this process's own, and as
// program-test.DUD in the history folder the program lists. Both copies carry destDudFile pointing
// at the target copy, which is how a row in the history leads back to the backup.
class BackupHistoryInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // This program carries the backup program's product name: its history
    // folder is the one the program reads.
    GetUserDataFolder(m_history, L"MyBackup");
    m_history += L"\\";
    CreateDirectoryW(m_history.c_str(), nullptr);
    // The process id keeps two test runs at the same time out of each other's folder.
    m_target = L"D:\\history-program-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(m_target.c_str(), nullptr);
    auto record = std::make_unique<BackupSetRecord>();
    // lstrcpynW counts the terminator in its limit, so a project name here can have at most 31
    // characters.
    lstrcpynW(record->projectName, L"Holiday pictures", 32);
    lstrcpynW(record->guidText, kGuid, 128);
    lstrcpynW(record->saveTo, m_target.c_str(), MAX_PATH);
    lstrcpynW(record->destDudFile, (m_target + L"holiday.DUD").c_str(), MAX_PATH);
    CBackupSetFile file;
    ASSERT_TRUE(file.Write(*record, (m_target + L"holiday.DUD").c_str()));
    ASSERT_TRUE(file.Write(*record, (m_history + L"program-test.DUD").c_str()));
    m_log = m_target + L"started.txt";
  }
  void TearDown() override
  {
    // The program is stopped before its files are deleted, and RemoveDirectoryW takes only an
    // empty folder, so a case that puts more into m_target has to remove that itself.
    m_app.Stop();
    EndProcessesNamed(kMonitor);
    DeleteFileW((m_history + L"program-test.DUD").c_str());
    DeleteFileW((m_target + L"holiday.DUD").c_str());
    DeleteFileW(m_log.c_str());
    RemoveDirectoryW(m_target.c_str());
  }

  // Starts the program and opens its backup history by the restore choice.
  void OpenHistory(const vepremote::LaunchOptions& options, Window& main, Window& history)
  {
    ASSERT_TRUE(real_pointer::ParkInCorner());
    m_app.Start(options);
    main = m_app.WaitSkinWindow(kMainSkin);
    // An ASSERT leaves only this helper, not the test that called it, so callers check history
    // themselves before using it.
    ASSERT_TRUE(main);
    m_app.Hover(main, "chck_restore");
    m_app.Click(main, "chck_restorefromhd");
    history = m_app.WaitSkinWindow(kHistorySkin);
  }

  // The row of the history list that shows a backup's name, or -1.
  int HistoryRow(const Window& history, const std::wstring& name)
  {
    for (int i = 0, count = m_app.ListCount(history, "folder_source"); i < count; ++i) {
      if (m_app.ListItemText(history, "folder_source", i, 0) == name)
        return i;
    }
    return -1;
  }

  RemoteProgram m_app;
  std::wstring m_history, m_target, m_log;
};

TEST_F(BackupHistoryInTheProgram, TheRestoreChoiceListsTheHistoryAndStartsTheRestoreProgram)
{
  vepremote::LaunchOptions options(BinFile(L"uVelmora.exe"));
  // The log path reaches the program through its environment, and the restore program's command
  // line is later read back from that file.
  options.environment.push_back({L"UV_FALDOR_LOG", m_log});
  Window main, history;
  OpenHistory(options, main, history);
  ASSERT_TRUE(history);
  EXPECT_FALSE(m_app.WindowEnabled(main)) << "the history is modal";
  EXPECT_EQ(m_app.GetText(history, "view_title"), L"Restore a backup");
  int row = -1;
  // The row index is stored inside the condition, so the row that ended the wait is the one
  // selected next; it stays -1 while the name is absent.
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return (row = HistoryRow(history, L"Holiday pictures")) >= 0; }, 5000))
      << "the program lists the history file";
  m_app.ListSelectRow(history, "folder_source", row);
  ASSERT_TRUE(
      RemoteProgram::WaitUntil([&] { return m_app.GetText(history, "view_backupname") == L"Holiday pictures"; }, 5000));
  EXPECT_TRUE(m_app.IsEnabled(history, "butn_ok"));
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(history, L"P:\\artefacts\\program-backup-history.bmp");

  m_app.Click(history, "butn_ok");
  m_app.WaitWindowGone(history);
  std::string started;
  // The wait's own result is dropped: started keeps the last text read, and the expectation below
  // fails with that text if the expected path never came.
  RemoteProgram::WaitUntil(
      [&] {
        started = ReadBytes(m_log);
        return started.find("res=") != std::string::npos;
      },
      10000);
  // The path must be the target copy from destDudFile, not the history file the row came from.
  EXPECT_NE(started.find(" /F:\"" + Narrow(m_target) + "holiday.DUD\""), std::string::npos) << started;
  EXPECT_TRUE(m_app.WindowEnabled(main)) << "the main window is given back";
}

// A scheduled run is the program started in its schedule-only mode; what it
// backs up must be in the history the program shows afterwards.
TEST_F(BackupHistoryInTheProgram, AScheduledBackupIsListedInTheHistory)
{
  const std::wstring source = m_target + L"src\\";
  CreateDirectoryW(source.c_str(), nullptr);
  const std::wstring photo = source + L"photo.txt";
  HANDLE file = CreateFileW(photo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "photo", 5, &written, nullptr);
  CloseHandle(file);
  const std::wstring folder = m_target.substr(3, m_target.size() - 4);
  const std::wstring project = m_target + L"scheduled.xml";
  const std::string xml =
      "<?xml version=\"1.0\"?><Project prjID=\"{6A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}\" "
      "StopID=\"{7B2C3D4E-5F60-4172-8384-A5B6C7D8E9FA}\"><Backup><Option><ProjectName>Scheduled</ProjectName>"
      "<BackupType>0</BackupType><DestType>1</DestType><Path>D:\\</Path><BackupProject>2</BackupProject>"
      "</Option><Content><Folder Name=\"D:\" State=\"3\"><Folder Name=\"" +
      Narrow(folder) +
      "\" State=\"3\"><Folder Name=\"src\" State=\"2\"/></Folder></Folder></Content></Backup></Project>";
  file = CreateFileW(project.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  WriteFile(file, xml.data(), static_cast<DWORD>(xml.size()), &written, nullptr);
  CloseHandle(file);
  const std::wstring backup = m_target + L"Scheduled Photos";

  const std::wstring program = BinFile(L"uVelmora.exe");
  std::wstring line = L"\"" + program + L"\" /ScheduleOnly:\"" + project + L"\" /Folder:\"" + backup + L"\"";
  STARTUPINFOW startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(StartTestProcess(program.c_str(), &line[0], FALSE, 0, nullptr, nullptr, &startup, &process));
  CloseHandle(process.hThread);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
  // Starts as 1 so that a failed GetExitCodeProcess does not read as success.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  EXPECT_EQ(code, 0u);
  // The backup repeats the source path below its own folder with the drive colon dropped, so
  // D:\x\src\photo.txt is expected at D\x\src\photo.txt there.
  EXPECT_EQ(ReadBytes(backup + L"\\D\\" + folder + L"\\src\\photo.txt"), "photo");

  Window main, history;
  OpenHistory(vepremote::LaunchOptions(program), main, history);
  ASSERT_TRUE(history);
  // The name expected in the list is the last part of the /Folder path, not the ProjectName
  // Scheduled from the XML.
  const bool listed = RemoteProgram::WaitUntil([&] { return HistoryRow(history, L"Scheduled Photos") >= 0; }, 10000);
  EXPECT_TRUE(listed) << "the scheduled backup is in the history";
  m_app.Click(history, "butn_cancel");
  m_app.WaitWindowGone(history);

  // Its backup-set file, in the target and in the history folder, goes with the case.
  for (const std::wstring& where : {backup + L"\\", m_history}) {
    for (const FolderEntry& found : ListFolder(where, L"*.DUD")) {
      const std::wstring path = where + found.name;
      CBackupSetFile set;
      auto record = std::make_unique<BackupSetRecord>();
      // The history folder also holds the fixture's own record and may hold others, so there a
      // file is deleted only if it reads as a set named Scheduled Photos; in the backup folder
      // each .DUD file goes.
      if (where == m_history &&
          (!set.Read(path.c_str(), *record) || wcscmp(record->projectName, L"Scheduled Photos") != 0))
        continue;
      DeleteFileW(path.c_str());
    }
  }
  CScratchFolder::RemoveTree(m_target + L"Scheduled Photos");
  CScratchFolder::RemoveTree(source);
  DeleteFileW(project.c_str());
}

}  // namespace
