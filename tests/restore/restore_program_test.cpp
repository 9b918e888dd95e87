// The restore program end to end: a backup made by the copy engine and
// recorded as the backup pages record it, the restore chosen in uVelmora's
// history (driven through the remote test mode), then the restore program it
// starts from the backup's own kit, driven from this process by its controls.
#include <gtest/gtest.h>

#include <VepRemote.h>

#include "BackupSetRecording.h"
#include "EngineTestKit.h"
#include "RestoreDriver.h"
#include "RestoreIds.h"

using namespace testkit;
using namespace restoretest;
using vepremote::RemoteProgram;

namespace {

constexpr wchar_t kArtefacts[] = L"P:\\artefacts\\";

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A started program; ended at the end of the case when still running.
class StartedProgram {
 public:
  StartedProgram(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder)
  {
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &m_info))
      CloseHandle(m_info.hThread);
  }
  ~StartedProgram()
  {
    if (!m_info.hProcess)
      return;
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(m_info.hProcess, 9);
    CloseHandle(m_info.hProcess);
  }
  DWORD Id() const { return m_info.dwProcessId; }

 private:
  PROCESS_INFORMATION m_info{};
};

class RestoreProgramTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    m_source = FreshFolder(L'D');
    m_target = FreshFolder(L'E') + L"Holiday";
    m_out = FreshFolder(L'D', L".out");
    m_files = {m_source + L"photos\\a.jpg", m_source + L"photos\\2025\\b.jpg", m_source + L"letter.txt",
               m_source + L"big.bin"};
    m_contents = {"photo a", "photo b", "a letter", Pattern(250000)};
    for (size_t i = 0; i < m_files.size(); ++i)
      WriteBytes(m_files[i], m_contents[i]);
    m_name = L"Restore test " + std::to_wstring(GetCurrentProcessId());
  }
  void TearDown() override
  {
    CloseRestorePrograms(false);
    if (!m_historyFile.empty())
      DeleteFileW(m_historyFile.c_str());
  }

  // The backup as the window's run leaves it: the mirror with its kit, the
  // backup-set file in the target and its copy in the user's history.
  void MakeBackup()
  {
    ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0"});
    TestLists lists;
    lists.Add(m_files);
    CBackupEngine engine(&lists.lists, m_target.c_str(), L"Pictures and a letter", 0, 0, 0);
    BackupResultRecord result;
    wcscpy(result.backupName, m_name.c_str());
    ASSERT_EQ(engine.Run(&result), kEngineSucceeded);
    ASSERT_TRUE(Exists(m_target + L"\\uFaldor.exe")) << "the kit is in the target";
    BackupSetRecord record = MakeFinishedBackupSetRecord(result, engine.GetResultBlock(), true, 2);
    wcscpy(record.projectName, m_name.c_str());
    ASSERT_EQ(RecordFinishedBackup(record, m_target.c_str(), &m_setFile, &m_historyFile), 1);
  }

  void ExpectRestoredBelow(const std::wstring& folder)
  {
    for (size_t i = 0; i < m_files.size(); ++i) {
      const std::wstring restored = folder + L"D" + m_files[i].substr(2);
      EXPECT_EQ(ReadBytes(restored), m_contents[i]) << Narrow(restored);
    }
  }

  // Presses a restore button and reads the summary it ends with.
  std::wstring RestoreAndReadSummary(CRestoreProgram& program, int button, const std::wstring& screenshot = L"")
  {
    PressButton(program.Window(), button);
    HWND summary = program.WaitDialog(L"Restore finished");
    if (!summary)
      return L"(no summary; status: " + program.Status() + L")";
    const std::wstring text = ControlText(summary, IDC_SUMMARY_TEXT);
    if (!screenshot.empty())
      program.Screenshot(summary, kArtefacts + screenshot);
    program.Answer(summary, IDOK);
    return text;
  }

  std::wstring m_source, m_target, m_out, m_name, m_setFile, m_historyFile;
  std::vector<std::wstring> m_files;
  std::vector<std::string> m_contents;
};

TEST_F(RestoreProgramTest, FromTheHistoryAllToAFolderThenOneFileOverAChangedOneAfterAsking)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring log = m_out + L"started.txt";
  RemoteProgram app;
  vepremote::LaunchOptions options(L"P:\\uVelmora.exe");
  options.environment.push_back({L"UV_FALDOR_LOG", log});
  app.Start(options);
  vepremote::Window main = app.WaitSkinWindow(L"HVMainFrame.aui");
  app.Hover(main, "chck_restore");
  app.Click(main, "chck_restorefromhd");
  vepremote::Window history = app.WaitSkinWindow(L"backuphistory.aui");
  int row = -1;
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        for (int i = 0, count = app.ListCount(history, "folder_source"); i < count; ++i) {
          if (app.ListItemText(history, "folder_source", i, 0) == m_name)
            row = i;
        }
        return row >= 0;
      },
      10000));
  app.ListSelectRow(history, "folder_source", row);
  app.Click(history, "butn_ok");
  app.WaitWindowGone(history);

  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(0));
  EXPECT_NE(ReadBytes(log).find("module=" + Narrow(m_target) + "\\uFaldor.exe"), std::string::npos)
      << "the kit in the target runs: " << ReadBytes(log);
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), m_name);
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_COMMENT), L"Pictures and a letter");
  EXPECT_FALSE(ControlText(program.Window(), IDC_RESTORE_TIME).empty());
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup"));
  std::vector<std::wstring> paths;
  for (const TreeNode& node : program.Tree())
    paths.push_back(node.path);
  const std::wstring top = m_source.substr(0, m_source.size() - 1);
  const std::vector<std::wstring> expected = {L"D:",
                                              top,
                                              top + L"\\photos",
                                              top + L"\\photos\\2025",
                                              top + L"\\photos\\2025\\b.jpg",
                                              top + L"\\photos\\a.jpg",
                                              top + L"\\big.bin",
                                              top + L"\\letter.txt"};
  EXPECT_EQ(paths, expected);
  program.Screenshot(program.Window(), std::wstring(kArtefacts) + L"restore-program.bmp");

  // All of it into a folder of the user's choice, byte for byte.
  program.ChooseFolder(m_out);
  const std::wstring all = RestoreAndReadSummary(program, IDC_RESTORE_ALL, L"restore-summary.bmp");
  EXPECT_NE(all.find(L"Restored: 4 of 4 files"), std::wstring::npos) << Narrow(all);
  EXPECT_NE(all.find(L"    " + m_out + L"D" + m_files[3].substr(2) + L"\r\n"), std::wstring::npos)
      << "the restored files are listed: " << Narrow(all);
  ExpectRestoredBelow(m_out);

  // One file back to its original place, over a file changed since.
  WriteBytes(m_files[0], "changed since the backup");
  program.ChooseOriginalPlaces();
  ASSERT_TRUE(program.SetChecked(top + L"\\photos\\a.jpg", true));
  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  HWND ask = program.WaitDialog(L"Replace file?");
  ASSERT_NE(ask, nullptr) << Narrow(program.Status());
  EXPECT_EQ(ControlText(ask, IDC_ASK_PATH), m_files[0]);
  const std::wstring question = ControlText(ask, IDC_ASK_TEXT);
  EXPECT_NE(question.find(L"\"a.jpg\""), std::wstring::npos) << Narrow(question);
  EXPECT_NE(question.find(L"it is newer than the backup's copy"), std::wstring::npos) << Narrow(question);
  program.Screenshot(ask, std::wstring(kArtefacts) + L"restore-replace-question.bmp");
  ASSERT_TRUE(program.Answer(ask, IDNO));
  HWND summary = program.WaitDialog(L"Restore finished");
  ASSERT_NE(summary, nullptr);
  const std::wstring kept = ControlText(summary, IDC_SUMMARY_TEXT);
  EXPECT_NE(kept.find(L"Kept at the destination (not replaced): 1"), std::wstring::npos) << Narrow(kept);
  program.Answer(summary, IDOK);
  EXPECT_EQ(ReadBytes(m_files[0]), "changed since the backup") << "No keeps the changed file";

  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  ask = program.WaitDialog(L"Replace file?");
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(program.Answer(ask, IDYES));
  summary = program.WaitDialog(L"Restore finished");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(ControlText(summary, IDC_SUMMARY_TEXT).find(L"Restored: 1 of 1 files"), std::wstring::npos);
  program.Answer(summary, IDOK);
  EXPECT_EQ(ReadBytes(m_files[0]), m_contents[0]) << "Yes puts the backup's copy back";
  for (size_t i = 1; i < m_files.size(); ++i)
    EXPECT_EQ(ReadBytes(m_files[i]), m_contents[i]) << "only the checked file was touched";
  EXPECT_EQ(program.Close(), 0);
}

TEST_F(RestoreProgramTest, FromTheTargetsOwnKitWithTheTargetAsWorkingFolder)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring setName = m_setFile.substr(m_setFile.find_last_of(L'\\') + 1);
  // The target holds only what the run left there: no library of the program folder.
  StartedProgram kit(m_target + L"\\uFaldor.exe", L"/F:\"" + setName + L"\"", m_target);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(kit.Id()));
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), m_name);
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup"));
  program.ChooseFolder(m_out + L"new\\folder");
  const std::wstring summary = RestoreAndReadSummary(program, IDC_RESTORE_ALL);
  EXPECT_NE(summary.find(L"Restored: 4 of 4 files"), std::wstring::npos) << Narrow(summary);
  ExpectRestoredBelow(m_out + L"new\\folder\\");
  EXPECT_EQ(program.Close(), 0);
}

TEST_F(RestoreProgramTest, ADamagedOrMissingBackupGetsAClearMessageAndChangesNothing)
{
  WriteBytes(m_out + L"damaged.DUD", "<?xml version=\"1.0\"?><BACKUPSET><BACKUP><PROJECTNAME>Half");
  const struct {
    std::wstring arguments, message, screenshot;
  } cases[] = {
      {L"/F:\"" + m_out + L"damaged.DUD\"", L"is damaged or is not a backup-set file", L"restore-damaged.bmp"},
      {L"/F:\"" + m_out + L"missing.DUD\"", L"was not found", L""},
      {L"", L"Open a backup-set file", L"restore-no-argument.bmp"},
  };
  for (const auto& c : cases) {
    StartedProgram started(L"P:\\uFaldor.exe", c.arguments, m_out);
    CRestoreProgram program;
    ASSERT_TRUE(program.Attach(started.Id())) << Narrow(c.arguments);
    EXPECT_TRUE(program.WaitStatusContains(c.message)) << Narrow(program.Status());
    EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), L"");
    EXPECT_FALSE(ControlEnabled(program.Window(), IDC_RESTORE_ALL));
    EXPECT_FALSE(ControlEnabled(program.Window(), IDC_RESTORE_CHECKED));
    EXPECT_TRUE(ControlEnabled(program.Window(), IDC_RESTORE_OPEN)) << "another file can be opened";
    if (!c.screenshot.empty())
      program.Screenshot(program.Window(), kArtefacts + c.screenshot);
    EXPECT_EQ(program.Close(), 0);
  }
  EXPECT_EQ(ReadBytes(m_out + L"damaged.DUD"), "<?xml version=\"1.0\"?><BACKUPSET><BACKUP><PROJECTNAME>Half");
  EXPECT_FALSE(Exists(m_out + L"missing.DUD"));
}

}  // namespace
