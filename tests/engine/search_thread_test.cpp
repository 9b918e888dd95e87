// The job's search thread: a search of a small tree on S: run by
// SearchAndWait from this (the UI) thread, with a main frame of the test's
// own that records on which thread it is called and a window that records
// what the search posts and answers what it sends.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "EngineTestKit.h"
#include "../common/TestWaits.h"
#include "SearchFilter.h"
#include "ShellHelper.h"

using namespace testkit;

namespace {

// Sent by the frame from the search thread, as the scan page sends its view
// updates; answered by the window on the UI thread.
constexpr UINT kAskWindow = WM_APP + 40;
// Posted by the frame; the window answers by asking the job to stop, as the
// page's stop button does.
constexpr UINT kPressStop = WM_APP + 41;
constexpr LRESULT kAnswer = 42;

struct PostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const PostedMessage& other) const
  {
    return message == other.message && wParam == other.wParam && lParam == other.lParam;
  }
};

// The main window: records the search's messages, on the thread that made it.
class MainWindow {
 public:
  explicit MainWindow(CBackupJob*& job) : m_job(job)
  {
    static ATOM atom = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = &MainWindow::Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"EngineSearchThreadTestMain";
      return RegisterClassW(&wc);
    }();
    EXPECT_NE(atom, 0);
    hwnd = CreateWindowExW(0, L"EngineSearchThreadTestMain", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), this);
    EXPECT_NE(hwnd, nullptr);
  }
  ~MainWindow() { DestroyWindow(hwnd); }

  // Dispatches what is still queued for this thread (the message posted
  // after the wait has ended).
  void DrainQueue()
  {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND hwnd = nullptr;
  std::vector<PostedMessage> received;  // the search's own messages
  std::vector<DWORD> askedOn;           // the thread each kAskWindow was answered on

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
  {
    if (message == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      switch (message) {
        case kSearchDoneMessage:
        case kSearchStartedMessage:
          self->received.push_back({message, wParam, lParam});
          return 0;
        case kAskWindow:
          self->askedOn.push_back(GetCurrentThreadId());
          return kAnswer;
        case kPressStop:
          self->m_job->RequestStop();
          return 0;
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  CBackupJob*& m_job;
};

// The main frame's side of a search. Like the real frame it asks the job to
// stop when it hears that the search has finished, unless told not to.
class FrameHost : public ISearchHost {
 public:
  FrameHost(MainWindow& window, CBackupJob*& job) : m_window(window), m_job(job) {}
  HWND GetMainWindow() override
  {
    // The search thread asks for the window first thing: a stop asked there
    // comes right after the thread began, before it reached any folder.
    if (stopAtThreadStart && GetCurrentThreadId() != GetWindowThreadProcessId(m_window.hwnd, nullptr))
      m_job->RequestStop();
    return m_window.hwnd;
  }
  void OnEntryFound(SearchNotice* notice, int) override
  {
    threads.insert(GetCurrentThreadId());
    folders.insert(*notice->folder);
    int n = ++notices;
    if (n == 1 && started)
      SetEvent(started);
    if (n == 1) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(m_window.hwnd, kAskWindow, 0, 0, SMTO_BLOCK, 10000, &result))
        sendAnswer = result;
    }
    if (n == pressStopAt)
      PostMessageW(m_window.hwnd, kPressStop, 0, 0);
    if (n == waitForStopAt) {
      // Holds the search here until the UI thread has asked it to stop, so
      // the case shows where it ends, not how fast the two threads are.
      WaitUntil([&] { return m_job->IsStopped() != 0; });
      stopSeen = m_job->IsStopped();
    }
  }
  void OnSearchFinished() override
  {
    threads.insert(GetCurrentThreadId());
    ++finished;
    if (stopWhenFinished)
      m_job->RequestStop();
  }

  std::atomic<int> notices{0}, finished{0};
  std::set<DWORD> threads;
  std::set<std::wstring> folders;
  LRESULT sendAnswer = 0;
  int pressStopAt = 0, waitForStopAt = 0;
  bool stopSeen = false, stopWhenFinished = true, stopAtThreadStart = false;
  HANDLE started = nullptr;  // set at the first notice

 private:
  MainWindow& m_window;
  CBackupJob*& m_job;
};

class SearchThreadTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_job = new CBackupJob;
    m_links.job = m_job;
    m_links.selection = &m_selection;
    m_links.categories = &m_categories;
    m_links.host = &m_host;
    RegisterApplicationObject(&m_links);
    m_job->SetBackupType(kTaskQuick);
    CategorySet& set = m_selection.quickSet;
    set.categories.emplace_back();
    CategoryTree& photos = set.categories.back();
    CategoryNode* top = photos.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Photos", 0));
    CategoryNode* type = photos.AppendChild(top, MakeCategoryItem(1, kCategoryTagDescription, L"Pictures", 0));
    photos.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, L"JPG", 0));
    m_job->AddCategoryCounter();
    m_root = FreshFolder(L'S');
    set.disks.push_back({1, m_root});
    m_categories.RebuildSelection();
    g_bSkipHiddenSystemFiles.store(1);
  }
  void TearDown() override
  {
    delete m_job;
    RegisterApplicationObject(nullptr);
  }

  // folders x files of "<folder>\<n>.jpg", and one file that no category takes.
  void MakeTree(int folders, int files)
  {
    for (int f = 0; f < folders; ++f)
      for (int i = 0; i < files; ++i)
        WriteBytes(m_root + L"f" + std::to_wstring(f) + L"\\" + std::to_wstring(i) + L".jpg", "12");
    WriteBytes(m_root + L"notes.txt", "1");
  }

  CBackupJob* m_job = nullptr;
  CBackupSelection m_selection;
  CCategorySelection m_categories{m_selection};
  MainWindow m_window{m_job};
  FrameHost m_host{m_window, m_job};
  ApplicationLinks m_links;
  std::wstring m_root;
};

TEST_F(SearchThreadTest, SearchRunsOnItsOwnThreadWhileTheCallerKeepsAnswering)
{
  MakeTree(2, 3);
  ASSERT_EQ(m_job->SearchAndWait(), 1);
  m_window.DrainQueue();

  // Every call from the search came from one thread that is not this one.
  EXPECT_EQ(m_host.threads.size(), 1u);
  EXPECT_EQ(m_host.threads.count(GetCurrentThreadId()), 0u);
  EXPECT_EQ(m_host.notices, 7);  // every file entry, kept or not
  EXPECT_EQ(m_host.finished, 1);
  // What the search thread sent was answered here, during the wait.
  EXPECT_EQ(m_host.sendAnswer, kAnswer);
  EXPECT_EQ(m_window.askedOn, std::vector<DWORD>{GetCurrentThreadId()});
  // The start is announced; the frame stopped the finished search, so no
  // "done" message follows.
  EXPECT_EQ(m_window.received, (std::vector<PostedMessage>{{kSearchStartedMessage, 1, 1}}));
  EXPECT_EQ(CountFoundFiles(m_job->FoundLists()), 6u);
  EXPECT_EQ(m_job->FoundLists().size(), 2u);
  EXPECT_EQ(m_job->CategoryFileCount(0), 6);
  EXPECT_TRUE(m_job->IsStopped());
  EXPECT_EQ(m_job->ThreadHandle(), nullptr);  // joined and closed

  // The job searches again after a search has been joined.
  ASSERT_EQ(m_job->SearchAndWait(), 1);
  EXPECT_EQ(m_host.finished, 2);
  EXPECT_EQ(CountFoundFiles(m_job->FoundLists()), 6u);
}

struct EndCase {
  const char* name;
  int type;
  bool frameStops;  // the frame asks for a stop when it hears of the end
  bool donePosted;  // kSearchDoneMessage follows
};

class SearchEndTest : public SearchThreadTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SearchEndTest, DoneIsPostedOnlyWhenNobodyStoppedTheSearch)
{
  const EndCase& c = GetParam();
  MakeTree(1, 2);
  m_job->SetBackupType(c.type);
  m_host.stopWhenFinished = c.frameStops;
  ASSERT_EQ(m_job->SearchAndWait(), 1);
  m_window.DrainQueue();
  std::vector<PostedMessage> expected = {{kSearchStartedMessage, 1, 1}};
  if (c.donePosted)
    expected.push_back({kSearchDoneMessage, 0, 0});
  EXPECT_EQ(m_window.received, expected);
  // Advanced backups search nothing but still reach the frame's end.
  EXPECT_EQ(m_host.finished, 1);
  EXPECT_EQ(CountFoundFiles(m_job->FoundLists()), c.type == kTaskAdvanced ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Ends, SearchEndTest,
                         ::testing::Values(EndCase{"FrameStops", kTaskQuick, true, false},
                                           EndCase{"FrameLetsItEnd", kTaskQuick, false, true},
                                           EndCase{"AdvancedFrameStops", kTaskAdvanced, true, false},
                                           EndCase{"AdvancedFrameLetsItEnd", kTaskAdvanced, false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SearchThreadTest, StopFromTheUiThreadEndsTheSearchAtTheNextEntry)
{
  MakeTree(3, 20);
  // The fifth notice presses stop through the window; the UI thread can only
  // see that press while it dispatches messages in SearchAndWait.
  m_host.pressStopAt = 5;
  m_host.waitForStopAt = 5;
  ASSERT_EQ(m_job->SearchAndWait(), 1);
  m_window.DrainQueue();
  EXPECT_TRUE(m_host.stopSeen);
  EXPECT_EQ(m_host.notices, 5);
  EXPECT_EQ(m_host.finished, 0);
  EXPECT_EQ(m_window.received, (std::vector<PostedMessage>{{kSearchStartedMessage, 1, 1}}));
  // The folder being searched when the stop came hands nothing over.
  EXPECT_TRUE(m_job->FoundLists().empty());
  EXPECT_TRUE(m_job->IsStopped());
}

TEST_F(SearchThreadTest, StopAskedAsTheSearchThreadBeginsIsKept)
{
  MakeTree(2, 5);
  m_host.stopAtThreadStart = true;
  ASSERT_EQ(m_job->SearchAndWait(), 1);
  m_window.DrainQueue();
  EXPECT_EQ(m_host.notices, 0);
  EXPECT_EQ(m_host.finished, 0);
  EXPECT_TRUE(m_job->FoundLists().empty());
  EXPECT_EQ(m_window.received, (std::vector<PostedMessage>{{kSearchStartedMessage, 1, 1}}));
}

TEST_F(SearchThreadTest, QuitAskedDuringTheSearchIsLeftForTheMessageLoop)
{
  MakeTree(1, 3);
  PostQuitMessage(7);
  ASSERT_EQ(m_job->SearchAndWait(), 1);
  EXPECT_EQ(m_host.finished, 1);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(SearchThreadTest, DestroyingTheJobStopsAndJoinsARunningSearch)
{
  MakeTree(2, 20);
  const CHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  m_host.started = started.Get();
  m_host.waitForStopAt = 1;
  ASSERT_EQ(m_job->StartSearch(), 1);
  ASSERT_EQ(WaitForSingleObject(started.Get(), 10000), WAIT_OBJECT_0);
  delete m_job;
  m_job = nullptr;
  RegisterApplicationObject(nullptr);
  EXPECT_TRUE(m_host.stopSeen);
  EXPECT_EQ(m_host.notices, 1);
  EXPECT_EQ(m_host.finished, 0);
}

}  // namespace
