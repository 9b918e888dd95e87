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
    source_ = FreshFolder(L'D');
    target_ = FreshFolder(L'E') + L"Holiday";
    out_ = FreshFolder(L'D', L".out");
    files_ = {source_ + L"photos\\a.jpg", source_ + L"photos\\2025\\b.jpg", source_ + L"letter.txt",
              source_ + L"big.bin"};
    contents_ = {"photo a", "photo b", "a letter", Pattern(250000)};
    for (size_t i = 0; i < files_.size(); ++i)
      WriteBytes(files_[i], contents_[i]);
    name_ = L"Restore test " + std::to_wstring(GetCurrentProcessId());
  }
  void TearDown() override
  {
    CloseRestorePrograms(false);
    if (!historyFile_.empty())
      DeleteFileW(historyFile_.c_str());
  }

  // The backup as the window's run leaves it: the mirror with its kit, the
  // backup-set file in the target and its copy in the user's history.
  void MakeBackup()
  {
    ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0"});
    TestLists lists;
    lists.Add(files_);
    CBackupEngine engine(&lists.lists, target_.c_str(), L"Pictures and a letter", 0, 0, 0);
    BackupResultRecord result;
    wcscpy(result.backupName, name_.c_str());
    ASSERT_EQ(engine.Run(&result), kEngineSucceeded);
    ASSERT_TRUE(Exists(target_ + L"\\uFaldor.exe")) << "the kit is in the target";
    BackupSetRecord record = MakeFinishedBackupSetRecord(result, engine.GetResultBlock(), true, 2);
    wcscpy(record.projectName, name_.c_str());
    ASSERT_EQ(RecordFinishedBackup(record, target_.c_str(), &setFile_, &historyFile_), 1);
  }

  void ExpectRestoredBelow(const std::wstring& folder)
  {
    for (size_t i = 0; i < files_.size(); ++i) {
      const std::wstring restored = folder + L"D" + files_[i].substr(2);
      EXPECT_EQ(ReadBytes(restored), contents_[i]) << Narrow(restored);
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

  std::wstring source_, target_, out_, name_, setFile_, historyFile_;
  std::vector<std::wstring> files_;
  std::vector<std::string> contents_;
};

TEST_F(RestoreProgramTest, FromTheHistoryAllToAFolderThenOneFileOverAChangedOneAfterAsking)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring log = out_ + L"started.txt";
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
          if (app.ListItemText(history, "folder_source", i, 0) == name_)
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
  EXPECT_NE(ReadBytes(log).find("module=" + Narrow(target_) + "\\uFaldor.exe"), std::string::npos)
      << "the kit in the target runs: " << ReadBytes(log);
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), name_);
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_COMMENT), L"Pictures and a letter");
  EXPECT_FALSE(ControlText(program.Window(), IDC_RESTORE_TIME).empty());
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup"));
  std::vector<std::wstring> paths;
  for (const TreeNode& node : program.Tree())
    paths.push_back(node.path);
  const std::wstring top = source_.substr(0, source_.size() - 1);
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
  program.ChooseFolder(out_);
  const std::wstring all = RestoreAndReadSummary(program, IDC_RESTORE_ALL, L"restore-summary.bmp");
  EXPECT_NE(all.find(L"Restored: 4 of 4 files"), std::wstring::npos) << Narrow(all);
  EXPECT_NE(all.find(L"    " + out_ + L"D" + files_[3].substr(2) + L"\r\n"), std::wstring::npos)
      << "the restored files are listed: " << Narrow(all);
  ExpectRestoredBelow(out_);

  // One file back to its original place, over a file changed since.
  WriteBytes(files_[0], "changed since the backup");
  program.ChooseOriginalPlaces();
  ASSERT_TRUE(program.SetChecked(top + L"\\photos\\a.jpg", true));
  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  HWND ask = program.WaitDialog(L"Replace file?");
  ASSERT_NE(ask, nullptr) << Narrow(program.Status());
  EXPECT_EQ(ControlText(ask, IDC_ASK_PATH), files_[0]);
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
  EXPECT_EQ(ReadBytes(files_[0]), "changed since the backup") << "No keeps the changed file";

  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  ask = program.WaitDialog(L"Replace file?");
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(program.Answer(ask, IDYES));
  summary = program.WaitDialog(L"Restore finished");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(ControlText(summary, IDC_SUMMARY_TEXT).find(L"Restored: 1 of 1 files"), std::wstring::npos);
  program.Answer(summary, IDOK);
  EXPECT_EQ(ReadBytes(files_[0]), contents_[0]) << "Yes puts the backup's copy back";
  for (size_t i = 1; i < files_.size(); ++i)
    EXPECT_EQ(ReadBytes(files_[i]), contents_[i]) << "only the checked file was touched";
  EXPECT_EQ(program.Close(), 0);
}

TEST_F(RestoreProgramTest, FromTheTargetsOwnKitWithTheTargetAsWorkingFolder)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring setName = setFile_.substr(setFile_.find_last_of(L'\\') + 1);
  // The target holds only what the run left there: no library of the program folder.
  StartedProgram kit(target_ + L"\\uFaldor.exe", L"/F:\"" + setName + L"\"", target_);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(kit.Id()));
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), name_);
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup"));
  program.ChooseFolder(out_ + L"new\\folder");
  const std::wstring summary = RestoreAndReadSummary(program, IDC_RESTORE_ALL);
  EXPECT_NE(summary.find(L"Restored: 4 of 4 files"), std::wstring::npos) << Narrow(summary);
  ExpectRestoredBelow(out_ + L"new\\folder\\");
  EXPECT_EQ(program.Close(), 0);
}

TEST_F(RestoreProgramTest, ADamagedOrMissingBackupGetsAClearMessageAndChangesNothing)
{
  WriteBytes(out_ + L"damaged.DUD", "<?xml version=\"1.0\"?><BACKUPSET><BACKUP><PROJECTNAME>Half");
  const struct {
    std::wstring arguments, message, screenshot;
  } cases[] = {
      {L"/F:\"" + out_ + L"damaged.DUD\"", L"is damaged or is not a backup-set file", L"restore-damaged.bmp"},
      {L"/F:\"" + out_ + L"missing.DUD\"", L"was not found", L""},
      {L"", L"Open a backup-set file", L"restore-no-argument.bmp"},
  };
  for (const auto& c : cases) {
    StartedProgram started(L"P:\\uFaldor.exe", c.arguments, out_);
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
  EXPECT_EQ(ReadBytes(out_ + L"damaged.DUD"), "<?xml version=\"1.0\"?><BACKUPSET><BACKUP><PROJECTNAME>Half");
  EXPECT_FALSE(Exists(out_ + L"missing.DUD"));
}

}  // namespace
