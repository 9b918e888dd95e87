/*
 * Checks the worker thread base, the wait that goes on dispatching messages and the named mutex,
 * using real threads, a window and a second process. Small worker classes supply a Run that waits,
 * sends a message or watches one of its own members, and the tests start them and then join or
 * destroy them. Each of these classes calls WaitForExit in its own destructor, because its members
 * are gone by the time the base destructor runs.
 */
#include "ProbeProcess.h"
#include "WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A worker whose Run waits until it is let go, counting its runs.
class CGatedWorker : public CWorkerThread {
 public:
  ~CGatedWorker() override { WaitForExit(); }
  CEventHandle gate{true};
  std::atomic<int> runs{0};
  std::atomic<bool> finished{false};

 protected:
  DWORD Run() override
  {
    ++runs;
    // The time limit lets a worker end even if no one sets the gate, so its destructor cannot wait
    // for ever.
    WaitForSingleObject(gate.Get(), 10000);
    finished = true;
    return 7;
  }
};

TEST(WorkerThread, SecondStartIsRefusedUntilJoined)
{
  CGatedWorker worker;
  EXPECT_EQ(nullptr, worker.ThreadHandle());
  ASSERT_EQ(1, worker.Start());
  const HANDLE first = worker.ThreadHandle();
  // A refused start must also leave the handle of the running thread as it was.
  EXPECT_EQ(0, worker.Start());
  EXPECT_EQ(first, worker.ThreadHandle());
  SetEvent(worker.gate.Get());
  // Waiting on the handle instead of calling Join gives a thread that has ended but is not joined,
  // the state the next start is tested in.
  WaitForSingleObject(first, 10000);
  DWORD code = 0;
  GetExitCodeThread(first, &code);
  EXPECT_EQ(7u, code) << "Run's result is the exit code";
  EXPECT_EQ(0, worker.Start()) << "finished but not joined";
  EXPECT_EQ(1, worker.runs.load());

  // Join gives up the handle, and that is what makes another start possible.
  EXPECT_EQ(1, worker.Join());
  EXPECT_EQ(nullptr, worker.ThreadHandle());
  ASSERT_EQ(1, worker.Start()) << "joined: it can run again";
  EXPECT_EQ(1, worker.Join());
  EXPECT_EQ(2, worker.runs.load());
}

// A gated worker that reports the end of its Run to a flag the test owns, so
// the flag can still be read after the worker is gone.
class CReportingWorker : public CGatedWorker {
 public:
  // The flag is written from the worker's thread, so it must outlive the worker.
  explicit CReportingWorker(std::atomic<bool>* ended) : m_ended(ended) {}
  // Waits here although the base class does too: Run writes through m_ended, which is gone once
  // this destructor has finished.
  ~CReportingWorker() override { WaitForExit(); }

 protected:
  DWORD Run() override
  {
    const DWORD result = CGatedWorker::Run();
    *m_ended = true;
    return result;
  }

 private:
  std::atomic<bool>* m_ended;
};

TEST(WorkerThread, DestroyingARunningWorkerWaitsForIt)
{
  std::atomic<bool> ended{false};
  auto* worker = new CReportingWorker(&ended);
  ASSERT_EQ(1, worker->Start());
  // Let it go a little later, from a thread of its own: a destructor that
  // did not wait would return before then.
  CHandle releaser(CreateThread(
      nullptr, 0,
      [](void* gate) -> DWORD {
        Sleep(200);
        SetEvent(static_cast<HANDLE>(gate));
        return 0;
      },
      worker->gate.Get(), 0, nullptr));
  ASSERT_TRUE(releaser);
  // Run is held at the gate until the releaser sets it, so the event is still there when the
  // releaser uses it after 200 ms.
  delete worker;
  EXPECT_TRUE(ended.load()) << "the destructor returned before Run ended";
  WaitForSingleObject(releaser.Get(), INFINITE);

  CGatedWorker neverStarted;  // its destruction returns at once
}

// The member Run uses is one of the derived object's own, so the derived
// destructor joins before that member is destroyed.
class CMemberWorker : public CWorkerThread {
 public:
  // Records its own destruction, so that Run can tell if the member went away too early.
  struct Tracker {
    std::atomic<bool> alive{true};
    ~Tracker() { alive = false; }
  };
  explicit CMemberWorker(std::atomic<int>* seenDead) : m_seenDead(seenDead) {}
  ~CMemberWorker() override { WaitForExit(); }

 protected:
  DWORD Run() override
  {
    // Twenty rounds of 10 ms keep Run busy for at least about 200 ms, long enough for the test to
    // leave the worker's scope meanwhile.
    for (int i = 0; i < 20; ++i) {
      Sleep(10);
      if (!m_tracker.alive)
        ++*m_seenDead;
    }
    return 0;
  }

 private:
  std::atomic<int>* m_seenDead;
  Tracker m_tracker;
};

TEST(WorkerThread, DerivedMembersOutliveRun)
{
  std::atomic<int> seenDead{0};
  {
    // The block ends right after the start, so the destructor meets a running thread. The counter
    // lies outside and can be read afterwards.
    CMemberWorker worker(&seenDead);
    ASSERT_EQ(1, worker.Start());
  }
  EXPECT_EQ(0, seenDead.load());
}

// A window on the test's thread that a worker sends a message to: the send is
// only answered while the test thread dispatches.
class CMessageWindow {
 public:
  CMessageWindow()
  {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &CMessageWindow::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"uvWorkerTestWindow";
    // A second window in the same process finds the class already registered. That call fails, but
    // the class stays usable, so the result is not looked at.
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, L"uvWorkerTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  }
  ~CMessageWindow() { DestroyWindow(m_window); }
  HWND Get() const { return m_window; }
  // Static because the window procedure has no object to count in; the tests set it to 0 before
  // they use it.
  static std::atomic<int> received;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
  {
    if (message == WM_APP) {
      ++received;
      // Becomes the result of the send in the worker, which shows that the answer found its way
      // back.
      return 42;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND m_window;
};
std::atomic<int> CMessageWindow::received{0};

class CSendingWorker : public CWorkerThread {
 public:
  explicit CSendingWorker(HWND window) : m_window(window) {}
  ~CSendingWorker() override { WaitForExit(); }
  std::atomic<LRESULT> answer{0};

 protected:
  DWORD Run() override
  {
    DWORD_PTR result = 0;
    // If the window's thread does not dispatch, the send gives up after ten seconds and the answer
    // stays 0, so the test fails instead of hanging.
    if (SendMessageTimeoutW(m_window, WM_APP, 0, 0, SMTO_NORMAL, 10000, &result))
      answer = static_cast<LRESULT>(result);
    return 0;
  }

 private:
  HWND m_window;
};

TEST(WorkerThread, JoinServesMessagesSentByTheWorker)
{
  // The window belongs to this thread, which is the one blocked in Join. It is declared before the
  // worker, so it is also destroyed after it.
  CMessageWindow window;
  ASSERT_NE(nullptr, window.Get());
  CMessageWindow::received = 0;
  CSendingWorker worker(window.Get());
  ASSERT_EQ(1, worker.Start());
  EXPECT_EQ(1, worker.Join());
  EXPECT_EQ(42, worker.answer.load());
  EXPECT_EQ(1, CMessageWindow::received.load());
}

TEST(WaitPumpingMessages, NullHandleTimeOutAndPostedMessages)
{
  // With nothing to wait for, the call returns success at once in spite of the endless time limit.
  EXPECT_EQ(1, WaitPumpingMessages(nullptr, INFINITE));

  CMessageWindow window;
  CMessageWindow::received = 0;
  CEventHandle never(true);
  PostMessageW(window.Get(), WM_APP, 0, 0);
  // A time limit of 0 still has to empty the queue before the wait reports that the handle is not
  // set.
  EXPECT_EQ(0, WaitPumpingMessages(never.Get(), 0));
  EXPECT_EQ(1, CMessageWindow::received.load()) << "what was waiting is dispatched";

  const DWORD started = GetTickCount();
  EXPECT_EQ(0, WaitPumpingMessages(never.Get(), 150));
  // The bound lies below the 150 ms asked for because the tick count moves in coarse steps. The
  // unsigned difference stays right even when the count wraps.
  EXPECT_GE(GetTickCount() - started, 100u);

  CEventHandle set(true);
  SetEvent(set.Get());
  EXPECT_EQ(1, WaitPumpingMessages(set.Get(), 0));
}

TEST(WaitPumpingMessages, QuitIsLeftForTheMessageLoop)
{
  CEventHandle event(true);
  CHandle setter(CreateThread(
      nullptr, 0,
      [](void* e) -> DWORD {
        Sleep(200);
        SetEvent(static_cast<HANDLE>(e));
        return 0;
      },
      event.Get(), 0, nullptr));
  // The quit message is posted well before the event is set, so the wait meets it on the way and
  // must neither end early nor swallow it.
  PostQuitMessage(3);
  EXPECT_EQ(1, WaitPumpingMessages(event.Get(), 10000)) << "the wait goes on until the handle is set";
  MSG message;
  // Taking the message out also keeps it from later tests on this thread.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(3u, message.wParam);
  WaitForSingleObject(setter.Get(), INFINITE);
}

std::wstring MutexName(const wchar_t* what)
{
  // The process id keeps test runs at the same time from sharing a mutex.
  return std::wstring(L"uv-mutex-test-") + what + L"-" + std::to_wstring(GetCurrentProcessId());
}

TEST(NamedMutex, LockTimesOutWhileAnotherThreadOwnsIt)
{
  const std::wstring name = MutexName(L"owned");
  CNamedMutex mutex(name.c_str());
  ASSERT_NE(nullptr, mutex.Handle());
  ASSERT_EQ(CNamedMutex::kOk, mutex.Lock(0));

  // A Windows mutex belongs to a thread, and its owner can lock it again without waiting, so the
  // time-out has to be provoked from another thread. The -1 shows if that thread never got to its
  // lock.
  struct Probe {
    std::wstring name;
    int result = -1;
  } probe{name};
  CHandle other(CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        auto* asked = static_cast<Probe*>(p);
        CNamedMutex same(asked->name.c_str());
        asked->result = same.Lock(50);
        return 0;
      },
      &probe, 0, nullptr));
  ASSERT_TRUE(other);
  WaitForSingleObject(other.Get(), INFINITE);
  EXPECT_EQ(CNamedMutex::kTimeout, probe.result);
  EXPECT_EQ(CNamedMutex::kOk, mutex.Unlock());
  // A mutex can be released by its owner alone, so the second unlock fails.
  EXPECT_EQ(CNamedMutex::kFailed, mutex.Unlock()) << "not owned any more";
}

TEST(NamedMutex, MutexLeftByAnEndedProcessIsTakenOver)
{
  const std::wstring name = MutexName(L"abandoned");
  // Opened before the probe runs: this handle keeps the mutex alive when the probe ends as its
  // owner. Otherwise the name would vanish with the probe, and the lock below would get a new,
  // free mutex.
  CNamedMutex mutex(name.c_str());
  ASSERT_EQ(0u, RunProbe(L"abandon " + name));
  // Windows reports such a wait as abandoned but still hands over ownership, and Lock counts that
  // as success.
  EXPECT_EQ(CNamedMutex::kOk, mutex.Lock(5000));
  EXPECT_EQ(CNamedMutex::kOk, mutex.Unlock());
  EXPECT_EQ(static_cast<DWORD>(CNamedMutex::kOk), RunProbe(L"lock " + name)) << "free for other processes";
}

TEST(NamedMutex, MutexThatCouldNotBeMadeFails)
{
  // Windows reads the part before a backslash as a namespace, and this one does not exist. The
  // object can still be used, but each call on it fails.
  CNamedMutex mutex(L"no\\such\\namespace");
  EXPECT_EQ(nullptr, mutex.Handle());
  EXPECT_EQ(CNamedMutex::kFailed, mutex.Lock(0));
  EXPECT_EQ(CNamedMutex::kFailed, mutex.Unlock());
}

}  // namespace
