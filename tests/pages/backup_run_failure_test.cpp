// A quick or personal-documents run from the main window whose copy fails,
// inside the program's main window in the test process. The engine fails on
// its own only for inputs that the page never gives it (no file lists, no
// target) and answers a file it cannot copy by going on, so the failure is
// brought about through the worker's test hook, after the target was made.
// The user is told (UI text 43), and nothing of the run stays or is recorded.
#include "../ui/app/MainFrameTestSupport.h"

#include "BackupProgramTestSupport.h"
#include "../ui/app/DialogTestSupport.h"
#include "BackupRunWorker.h"
#include "Reports.h"
#include "TextUtil.h"
#include "WizardPages.h"
#include "../common/TestWaits.h"

#include <VepTestHook.h>

using backup_program_test::DeleteTree;
using backup_program_test::NamesIn;
using backup_program_test::WriteBytes;
using dialogtest::Answer;
using dialogtest::ClickExpectingMessage;
using dialogtest::UiText;

namespace {

// What the hook saw of the run it failed.
struct FailedRun {
  int calls = 0;
  std::wstring target;
  bool targetExisted = false;
};
FailedRun g_failed;

WORD FailTheCopy(const BackupRunInputs& inputs, BackupResultRecord*)
{
  ++g_failed.calls;
  g_failed.target = inputs.target;
  g_failed.targetExisted = GetFileAttributesW(inputs.target.c_str()) != INVALID_FILE_ATTRIBUTES;
  return kEngineFailed;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class QuickBackupRunFailure : public MainFrameTest {
 protected:
  void RegisterPages() override { RegisterWizardPages(); }
  const wchar_t* SkinFolder() const override { return L"UI"; }
  void SetUp() override
  {
    backup_program_test::ResetUserState();
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    m_fixture = backup_program_test::OnSearchedDrive(L"fail-" + tag);
    m_destination = L"E:\\fail-" + tag;
    DeleteTree(m_fixture);
    DeleteTree(m_destination);
    CreateDirectoryW(m_fixture.c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(m_fixture + L"\\beach.jpg", "a holiday picture"));
    ASSERT_TRUE(WriteBytes(m_fixture + L"\\letter.txt", "Dear reader"));
    m_history = backup_program_test::HistoryFolder();
    m_historyBefore = NamesIn(m_history, L"*.DUD").size();
    g_failed = FailedRun();
    CBackupRunWorker::SetEngineRunHook(&FailTheCopy);
    MainFrameTest::SetUp();
  }
  void TearDown() override
  {
    MainFrameTest::TearDown();
    CBackupRunWorker::SetEngineRunHook(nullptr);
    DeleteTree(m_fixture);
    DeleteTree(m_destination);
  }

  std::wstring m_fixture, m_destination, m_history;
  size_t m_historyBefore = 0;
};

TEST_F(QuickBackupRunFailure, AFailedCopyIsToldAndLeavesNoTargetReportOrRecord)
{
  const struct {
    const char* name;
    const char* homeChoice;
    const char* selectionElement;
    int runPage;
  } cases[] = {
      {"quick", "chck_photosvideos", "chck_photo", kPageQuickBackup},
      {"personal documents", "chck_personal", "cata_14", kPagePersonalBackup},
  };
  const std::wstring report = GetReportFolder() + L"\\BackupReport.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(report.c_str());
    Click(c.homeChoice);
    ASSERT_TRUE(Visible(c.selectionElement));
    Click("butn_next");
    ASSERT_EQ(m_frame->GetCurrentPageId(), c.runPage);
    ASSERT_TRUE(WaitUntil([&] { return VepTestIsEnabled(m_window, "butn_backup") == 1; }, 60000))
        << "the scan ends and finds bytes to back up";
    // The destination is made for the run, with the target in it.
    ASSERT_EQ(VepTestSetEditText(m_window, "edit_harddisc_folder", (m_destination + L"\\inner").c_str()), 1);
    ASSERT_EQ(VepTestSetEditText(m_window, "edit_backup_name", L"Broken"), 1);
    const int callsBefore = g_failed.calls;

    const auto shown = ClickExpectingMessage(m_window, "butn_backup", Answer::Ok);
    ASSERT_EQ(g_failed.calls, callsBefore + 1) << "the run reached the copy";
    EXPECT_EQ(g_failed.target, m_destination + L"\\inner\\Broken");
    EXPECT_TRUE(g_failed.targetExisted) << "the target was made before the copy";
    // Without the message the answer stays armed for a later dialog: the case ends here.
    ASSERT_TRUE(shown->opened) << "the failure is told";
    EXPECT_EQ(shown->text, UiText(43));
    EXPECT_NE(shown->text, L"");
    EXPECT_EQ(shown->buttons, static_cast<DWORD>(kMsgOk));

    EXPECT_FALSE(Exists(m_destination)) << "the folders made for the run are gone";
    EXPECT_FALSE(Exists(report)) << "no report";
    EXPECT_EQ(NamesIn(m_history, L"*.DUD").size(), m_historyBefore) << "nothing recorded in the history";
    EXPECT_TRUE(Visible("butn_backup")) << "the page is idle again";
    EXPECT_FALSE(Visible("butn_unBurn"));
    EXPECT_NE(Text("view_percent"), L"100%");
    EXPECT_EQ(VepTestIsEnabled(m_window, "butn_Home"), 1) << "navigation is given back";
    EXPECT_EQ(Text("edit_backup_name"), L"Broken") << "the inputs stay for another try";
    Click("butn_Home");
    ASSERT_EQ(m_frame->GetCurrentPageId(), kPageHome);
  }
}

}  // namespace

namespace {

// A run whose copy succeeds into a target that finishing cannot complete:
// before the engine starts, a folder takes the place of the restore program
// or of the marker file in the target (as a full drive would leave them
// missing). The backup and its record stay; the end of the run names what is
// missing and is no "The backup is complete".
const wchar_t* g_blockedName = nullptr;

void BlockInTheTarget(const BackupRunInputs& inputs)
{
  if (g_blockedName)
    CreateDirectoryW((inputs.target + L"\\" + g_blockedName).c_str(), nullptr);
}

class QuickBackupTargetShortfall : public QuickBackupRunFailure {
 protected:
  void SetUp() override
  {
    QuickBackupRunFailure::SetUp();
    CBackupRunWorker::SetEngineRunHook(nullptr);
    CBackupRunWorker::SetBeforeEngineHook(&BlockInTheTarget);
  }
  void TearDown() override
  {
    CBackupRunWorker::SetBeforeEngineHook(nullptr);
    g_blockedName = nullptr;
    QuickBackupRunFailure::TearDown();
  }
};

TEST_F(QuickBackupTargetShortfall, ATargetWithoutItsRestoreProgramOrMarkerIsToldWithWhatIsMissing)
{
  ASSERT_TRUE(Exists(L"P:\\uFaldor.exe")) << "the restore kit lies beside the program";
  const struct {
    const char* name;
    const char* homeChoice;
    const char* selectionElement;
    int runPage;
    const wchar_t* blocked;
    UINT says;
  } cases[] = {
      {"quick, no restore program", "chck_photosvideos", "chck_photo", kPageQuickBackup, L"uFaldor.exe", 407},
      {"quick, no marker", "chck_photosvideos", "chck_photo", kPageQuickBackup, L"TovBackupedFlag", 417},
      {"personal documents, no restore program", "chck_personal", "cata_14", kPagePersonalBackup, L"uFaldor.exe", 407},
  };
  const std::wstring report = GetReportFolder() + L"\\BackupReport.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteTree(m_destination);
    DeleteFileW(report.c_str());
    const size_t historyBefore = NamesIn(m_history, L"*.DUD").size();
    g_blockedName = c.blocked;
    Click(c.homeChoice);
    ASSERT_TRUE(Visible(c.selectionElement));
    Click("butn_next");
    ASSERT_EQ(m_frame->GetCurrentPageId(), c.runPage);
    ASSERT_TRUE(WaitUntil([&] { return VepTestIsEnabled(m_window, "butn_backup") == 1; }, 60000));
    ASSERT_EQ(VepTestSetEditText(m_window, "edit_harddisc_folder", m_destination.c_str()), 1);
    ASSERT_EQ(VepTestSetEditText(m_window, "edit_backup_name", L"Unfinished"), 1);

    const auto shown = ClickExpectingMessage(m_window, "butn_backup", Answer::Ok);
    ASSERT_TRUE(shown->opened) << "the end of the run is told";
    const std::wstring target = m_destination + L"\\Unfinished";
    EXPECT_EQ(shown->text, UiText(c.says) + L"\r\n" + target + L"\\" + c.blocked);
    EXPECT_EQ(shown->text.find(UiText(65)), std::wstring::npos) << "no complete backup";
    // The destination has room: nothing says it may be full.
    EXPECT_EQ(shown->text.find(L"full"), std::wstring::npos) << "no guess that the destination is full";
    EXPECT_EQ(shown->buttons, static_cast<DWORD>(kMsgOk));

    // What was copied is kept, reported and recorded, as a schedule's run does.
    EXPECT_TRUE(Exists(backup_program_test::MirrorOnSearchedDrive(target, m_fixture))) << "the mirror stays";
    EXPECT_TRUE(Exists(report));
    EXPECT_EQ(NamesIn(m_history, L"*.DUD").size(), historyBefore + 1);
    Click("butn_Home");
    ASSERT_EQ(m_frame->GetCurrentPageId(), kPageHome);
  }
}

}  // namespace

namespace {

// Answers each of the next `count` message dialogs with OK, recording their
// texts in the order they came.
void RecordMessages(const std::shared_ptr<std::vector<std::wstring>>& texts, int count)
{
  WhenWindowOpens(kGeneralDialogSkin, [texts, count](HWND window) {
    texts->push_back(ElementText(window, "view_text"));
    if (count > 1)
      RecordMessages(texts, count - 1);
    VepTestClick(window, "butn_ok");
  });
}

// A run that succeeds while its report cannot be written (a folder stands
// where the report goes): the run's outcome is told first, then the report's.
class QuickBackupReportUnwritten : public QuickBackupRunFailure {
 protected:
  void SetUp() override
  {
    QuickBackupRunFailure::SetUp();
    CBackupRunWorker::SetEngineRunHook(nullptr);
    std::wstring folder = GetReportFolder();
    if (!folder.empty() && folder.back() != L'\\')
      folder += L'\\';
    m_report = folder + L"BackupReport.txt";
    // The report's folder and its parents, as a first report would make them.
    for (size_t at = folder.find(L'\\', 3); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
      CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    DeleteFileW(m_report.c_str());
    ASSERT_TRUE(CreateDirectoryW(m_report.c_str(), nullptr));
  }
  void TearDown() override
  {
    RemoveDirectoryW(m_report.c_str());
    QuickBackupRunFailure::TearDown();
  }
  std::wstring m_report;
};

TEST_F(QuickBackupReportUnwritten, TheOutcomeOfTheRunIsToldBeforeWhatBecameOfItsReport)
{
  Click("chck_photosvideos");
  ASSERT_TRUE(Visible("chck_photo"));
  Click("butn_next");
  ASSERT_EQ(m_frame->GetCurrentPageId(), kPageQuickBackup);
  ASSERT_TRUE(WaitUntil([&] { return VepTestIsEnabled(m_window, "butn_backup") == 1; }, 60000));
  ASSERT_EQ(VepTestSetEditText(m_window, "edit_harddisc_folder", m_destination.c_str()), 1);
  ASSERT_EQ(VepTestSetEditText(m_window, "edit_backup_name", L"Reported"), 1);

  auto texts = std::make_shared<std::vector<std::wstring>>();
  RecordMessages(texts, 2);
  ASSERT_EQ(VepTestClick(m_window, "butn_backup"), 1);
  ASSERT_TRUE(WaitUntil([&] { return texts->size() == 2 && !VepTestFindWindow(kGeneralDialogSkin); }, 60000))
      << texts->size() << " messages";
  EXPECT_EQ((*texts)[0], UiText(65)) << "the outcome first";
  // The report stands as a folder: the system says why it could not be written.
  EXPECT_EQ((*texts)[1], UiText(4441) + L"\r\n" + m_report + L"\r\n" + SystemErrorText(ERROR_ACCESS_DENIED));
}

}  // namespace
