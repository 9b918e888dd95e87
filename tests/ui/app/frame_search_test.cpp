// The search thread's notices: they reach the shown page only, never a page
// being switched, and a search thread that sends to the main window while the
// UI thread switches pages stalls neither thread.
#include "MainFrameTestSupport.h"

#include <thread>

namespace {

class SearchNoticeTest : public MainFrameTest {
 protected:
  void RegisterPages() override
  {
    SetWizardPageFactory(kPageBackupSelect, &MakeTestPage<kPageBackupSelect>);
    SetWizardPageFactory(kPageBackupSettings, &MakeTestPage<kPageBackupSettings>);
  }
  ISearchHost* Host()
  {
    const ApplicationLinks* links = GetApplicationLinks();
    return links ? links->host : nullptr;
  }
};

TEST_F(SearchNoticeTest, NoticesReachOnlyTheShownPageWhileTheUiThreadSwitchesPages)
{
  m_frame->ShowPage(kPageBackupSelect);
  m_frame->ShowPage(kPageBackupSettings);
  m_frame->ShowPage(kPageHome);
  CTestPage* select = TestPages().pages[kPageBackupSelect];
  CTestPage* settings = TestPages().pages[kPageBackupSettings];
  ASSERT_NE(select, nullptr);
  ASSERT_NE(settings, nullptr);
  ISearchHost* host = Host();
  ASSERT_NE(host, nullptr);

  // Now and then a page sends to the main window, as the scan pages' views do.
  std::atomic<int> sends{0};
  const HWND window = m_window;
  auto send = [&] {
    if (++sends % 25 == 0)
      SendMessageW(window, WM_NULL, 0, 0);
  };
  select->onEntry = send;
  settings->onEntry = send;

  std::atomic<bool> done{false};
  std::thread search([&] {
    const std::wstring folder = L"C:\\Photos\\";
    SearchNotice notice{&folder, 0};
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500)
      host->OnEntryFound(&notice, 0);
    done = true;
  });
  const int pages[] = {kPageBackupSelect, kPageBackupSettings, kPageHome, kPageBackupSettings, kPageBackupSelect};
  int switches = 0;
  const DWORD start = GetTickCount();
  while (!done && GetTickCount() - start < 20000) {
    m_frame->ShowPage(pages[switches++ % 5]);
    VepTestPump(1);
  }
  const bool finished = done;
  search.join();
  ASSERT_TRUE(finished) << "the search thread was stalled";
  EXPECT_GT(switches, 20);
  EXPECT_GT(select->entries.load(), 0);
  EXPECT_GT(settings->entries.load(), 0);
  EXPECT_EQ(select->notShownCalls.load(), 0);
  EXPECT_EQ(settings->notShownCalls.load(), 0);
}

TEST_F(SearchNoticeTest, AFinishedSearchTellsTheShownPageAndHandsItTheLastNotice)
{
  CBackupJob* job = m_app->GetJob();
  job->SetBackupType(kTaskAdvanced);  // searches no disk
  m_frame->ShowPage(kPageBackupSettings);
  CTestPage* settings = TestPages().pages[kPageBackupSettings];
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(job->SearchAndWait(), 1);
  EXPECT_EQ(settings->finishes.load(), 1);
  EXPECT_EQ(settings->lastNotices.load(), 1) << "one blank notice with the owned flag, flag 1";
  EXPECT_TRUE(job->IsStopped());

  // On the home panel the end reaches no page, and the job is still stopped.
  m_frame->ShowPage(kPageHome);
  EXPECT_EQ(job->SearchAndWait(), 1);
  EXPECT_EQ(settings->finishes.load(), 1);
  EXPECT_EQ(settings->entries.load(), 1);
  EXPECT_TRUE(job->IsStopped());
}

TEST_F(SearchNoticeTest, AWithdrawnFrameGetsNoMoreNotices)
{
  m_frame->ShowPage(kPageBackupSelect);
  ISearchHost* host = Host();
  ASSERT_NE(host, nullptr);
  m_app->ExitInstance();  // the frame and its pages are gone
  EXPECT_EQ(host->GetMainWindow(), nullptr);
  const std::wstring folder = L"C:\\";
  SearchNotice notice{&folder, 0};
  std::thread late([&] {
    host->OnEntryFound(&notice, 0);
    host->OnSearchFinished();
  });
  late.join();
  EXPECT_EQ(GetApplicationLinks()->host, nullptr);
}

}  // namespace
