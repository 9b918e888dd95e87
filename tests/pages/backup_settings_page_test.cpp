// Page 6 inside the program's main window, in the test process: what its name
// and comment edits do with typing, the comment's skin scroll bar, and what
// the job's search thread makes the page show (the job's totals, Backup kept
// disabled while the search runs and given back when it ends).
#include "../ui/app/MainFrameTestSupport.h"

#include "../common/ScratchFolder.h"
#include "BackupJob.h"
#include "BackupSelectPage.h"
#include "BackupSettingsPage.h"
#include "EngineApp.h"
#include "Format.h"
#include "WizardPages.h"
#include "../common/TestWaits.h"

#include <thread>

namespace {

// Passes the search's notices on to the program's host, but holds the search
// thread at its first notice until the test opens the gate.
class CGatedSearchHost : public ISearchHost {
 public:
  explicit CGatedSearchHost(ISearchHost* inner)
      : m_inner(inner),
        m_reached(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_open(CreateEventW(nullptr, TRUE, FALSE, nullptr))
  {
  }
  ~CGatedSearchHost() override
  {
    CloseHandle(m_reached);
    CloseHandle(m_open);
  }
  HWND GetMainWindow() override { return m_inner->GetMainWindow(); }
  void OnEntryFound(SearchNotice* notice, int flags) override
  {
    SetEvent(m_reached);
    WaitForSingleObject(m_open, 60000);
    m_inner->OnEntryFound(notice, flags);
  }
  void OnSearchFinished() override { m_inner->OnSearchFinished(); }

  bool WaitReached() { return WaitForSingleObject(m_reached, 30000) == WAIT_OBJECT_0; }
  void Open() { SetEvent(m_open); }

 private:
  ISearchHost* m_inner;
  HANDLE m_reached, m_open;
};

class BackupSettingsPageTest : public MainFrameTest {
 protected:
  void RegisterPages() override { RegisterWizardPages(); }
  const wchar_t* SkinFolder() const override { return L"UI"; }
  void SetUp() override
  {
    MainFrameTest::SetUp();
    if (HasFatalFailure())
      return;
    // The advanced backup searches no disk: a search ends at once.
    m_app->GetJob()->SetBackupType(kTaskAdvanced);
    m_frame->ShowPage(kPageBackupSelect);
    m_frame->ShowPage(kPageBackupSettings);
    m_page = dynamic_cast<CBackupSettingsPage*>(m_frame->GetPage(kPageBackupSettings));
    ASSERT_NE(m_page, nullptr);
    VepTestPump(50);
  }

  HWND Native(const char* name)
  {
    VepObj element = vep::FindElement(m_page->GetPageRoot(), name);
    return element ? vep::GetNativeWindow(element) : nullptr;
  }
  static std::wstring WindowText(HWND window)
  {
    wchar_t text[1100] = L"";
    GetWindowTextW(window, text, 1100);
    return text;
  }
  static void Type(HWND window, const std::wstring& keys)
  {
    for (wchar_t key : keys)
      SendMessageW(window, WM_CHAR, key, 1);
  }
  VepScrollRecord CommentBar()
  {
    VepScrollRecord record{sizeof record, VEP_SCROLL_ALL};
    EXPECT_TRUE(vep::GetScrollInfo(vep::FindElement(m_page->GetPageRoot(), "vscrl_Comments"), &record));
    return record;
  }
  // Dispatches until no posted message waits: what the search thread posted
  // and whatever that posted in turn has been handled.
  static bool Drained()
  {
    return WaitUntil([] { return (HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE) == 0; });
  }
  bool BackupEnabled() { return VepTestIsEnabled(m_window, "butn_backup") == 1; }
  // Checks the folder in the tree of page 5 and waits for its count.
  void CheckInTree(const std::wstring& folder, uint64_t bytes)
  {
    auto* selection = dynamic_cast<CBackupSelectPage*>(m_frame->GetPage(kPageBackupSelect));
    ASSERT_NE(selection, nullptr);
    CFileSelectionTree& tree = selection->GetTree();
    HTREEITEM item = nullptr;
    ASSERT_TRUE(tree.SelectPath(folder.c_str(), 1, &item, nullptr) && item) << "the folder is in the tree";
    tree.ToggleItemCheck(item);
    ASSERT_TRUE(WaitUntil([&] { return tree.selectedBytes.load() == bytes; }, 20000));
  }
  // The search thread's notices, as the job's search sends them.
  void NoticesFromASearchThread(int notices)
  {
    ISearchHost* host = GetApplicationLinks() ? GetApplicationLinks()->host : nullptr;
    ASSERT_NE(host, nullptr);
    std::thread search([&] {
      const std::wstring folder = L"C:\\Photos\\";
      SearchNotice notice{&folder, 0};
      for (int i = 0; i < notices; ++i)
        host->OnEntryFound(&notice, 0);
    });
    search.join();
  }

  CBackupSettingsPage* m_page = nullptr;
};

TEST_F(BackupSettingsPageTest, TheNameRefusesWhatAFolderNameCannotHold)
{
  HWND name = Native("edit_backup_name");
  ASSERT_NE(name, nullptr);
  SetWindowTextW(name, L"");
  Type(name, L"Ab\\c/d:e*f?g\"h<i>j|k");
  EXPECT_EQ(WindowText(name), L"Abcdefghijk");
  // Backspace and the other characters are the edit's own.
  Type(name, L"\b\bz.1");
  EXPECT_EQ(WindowText(name), L"Abcdefghiz.1");
}

TEST_F(BackupSettingsPageTest, TheCommentScrollsWithTheSkinBarBothWays)
{
  HWND comment = Native("edit_comment");
  ASSERT_NE(comment, nullptr);
  SetFocus(comment);
  // Typed lines grow the bar's range and, once they no longer fit, move the
  // bar with the text that scrolls up.
  for (int i = 0; i < 20; ++i)
    Type(comment, L"line " + std::to_wstring(i) + L"\r");
  const int lines = static_cast<int>(SendMessageW(comment, EM_GETLINECOUNT, 0, 0));
  const int first = static_cast<int>(SendMessageW(comment, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_EQ(lines, 21);
  ASSERT_GT(first, 10) << "the caret's line is in view";
  VepScrollRecord bar = CommentBar();
  EXPECT_EQ(bar.maximum, lines);
  EXPECT_EQ(bar.position, first);
  EXPECT_GT(bar.page, 0);
  EXPECT_LT(bar.page, lines);

  // Dragging the bar scrolls the text.
  ASSERT_EQ(VepTestDragScroll(m_window, "vscrl_Comments", 0), 1);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(comment, EM_GETFIRSTVISIBLELINE, 0, 0) == 0; }));
  EXPECT_EQ(CommentBar().position, 0);

  // Scrolling the text moves the bar.
  SendMessageW(comment, WM_VSCROLL, SB_PAGEDOWN, 0);
  const int paged = static_cast<int>(SendMessageW(comment, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_GT(paged, 0);
  EXPECT_TRUE(WaitUntil([&] { return CommentBar().position == paged; }));
}

TEST_F(BackupSettingsPageTest, TheJobsTotalsFromItsSearchThreadShowInTheCounters)
{
  CBackupJob* job = m_app->GetJob();
  job->CountFilterFile(1000);
  job->CountFilterFile(2500);
  job->CountFilterFile(500);
  NoticesFromASearchThread(200);
  wchar_t size[kFormatBufferChars] = L"";
  FormatByteSize(4000, size);
  EXPECT_TRUE(WaitUntil([&] { return Text("view_filenum") == L"3" && Text("view_filesize") == size; }))
      << Text("view_filenum") << L" " << Text("view_filesize");
}

TEST_F(BackupSettingsPageTest, TheEndOfAJobSearchGivesBackupBackOnlyWhenFilesAreChecked)
{
  CBackupJob* job = m_app->GetJob();
  // Nothing checked: the end of the search leaves Backup disabled.
  m_page->DisableBackupButton(1);
  std::thread(&CBackupJob::SearchSources, job).join();
  EXPECT_TRUE(job->IsStopped()) << "the frame stops a finished search";
  ASSERT_TRUE(Drained());
  EXPECT_FALSE(BackupEnabled());

  CScratchFolder folder;
  folder.Write(L"a.txt", std::string(3000, 'a'));
  m_frame->ShowPage(kPageBackupSelect);
  ASSERT_NO_FATAL_FAILURE(CheckInTree(folder.Path(), 3000));
  m_frame->ShowPage(kPageBackupSettings);
  ASSERT_TRUE(WaitUntil([&] { return BackupEnabled(); }));

  m_page->DisableBackupButton(1);
  EXPECT_FALSE(BackupEnabled());
  std::thread(&CBackupJob::SearchSources, job).join();
  EXPECT_TRUE(WaitUntil([&] { return BackupEnabled(); })) << "the search's end gives Backup back";
}

TEST_F(BackupSettingsPageTest, WhileAJobSearchRunsBackupStaysDisabledAlsoWithFilesChecked)
{
  CScratchFolder folder;
  folder.Write(L"a.txt", std::string(3000, 'a'));
  m_frame->ShowPage(kPageBackupSelect);
  ASSERT_NO_FATAL_FAILURE(CheckInTree(folder.Path(), 3000));

  // A category search, held at its first notice: it runs while page 6 shows.
  CBackupJob* job = m_app->GetJob();
  job->SetBackupType(kTaskQuick);
  const ApplicationLinks* program = GetApplicationLinks();
  ASSERT_NE(program, nullptr);
  CGatedSearchHost gate(program->host);
  ApplicationLinks gated = *program;
  gated.host = &gate;
  RegisterApplicationObject(&gated);
  struct Restore {
    const ApplicationLinks* program;
    CGatedSearchHost& gate;
    CBackupJob* job;
    ~Restore()
    {
      gate.Open();
      job->Join();
      RegisterApplicationObject(program);
    }
  } restore{program, gate, job};
  m_frame->ShowPage(kPageHome);
  ASSERT_EQ(job->StartSearch(), 1);
  ASSERT_TRUE(gate.WaitReached());
  m_frame->ShowPage(kPageBackupSettings);
  ASSERT_TRUE(Drained());
  EXPECT_FALSE(BackupEnabled()) << "the count of the checked files is done, but the search still runs";

  gate.Open();
  EXPECT_TRUE(WaitUntil([&] { return BackupEnabled(); }, 60000)) << "the search's end gives Backup back";
  EXPECT_TRUE(job->IsStopped());
}

}  // namespace
