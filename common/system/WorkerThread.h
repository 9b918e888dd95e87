// Worker threads, unnamed events, message-pumping waits and named mutexes.
#pragma once

#include <windows.h>

#include <atomic>

#include "Owners.h"

// Owns one unnamed event (null when it could not be made). Not copyable.
class CEventHandle {
 public:
  explicit CEventHandle(bool manualReset);
  CEventHandle(const CEventHandle&) = delete;
  CEventHandle& operator=(const CEventHandle&) = delete;

  HANDLE Get() const { return m_event.Get(); }

 private:
  CHandle m_event;
};

// Base of every object that runs a job on its own thread. Run executes inside a
// COM single-threaded apartment of that thread; its result is the exit code.
//
// Lifetime: Start (any thread) -> running -> finished but not joined (Start
// refuses) -> joined (Join or WaitForExit take back and close the handle) ->
// Start may be called again.
//
// A derived class whose Run uses its own members must join in its own
// destructor (Join on the UI thread, WaitForExit elsewhere): by the time the
// base destructor runs, those members are gone. The base destructor waits for
// a thread that is still running only as a last guard.
class CWorkerThread {
 public:
  CWorkerThread();
  virtual ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // 1 when a new thread was started; 0 while a thread exists or when it could not be made.
  int Start();
  // UI thread: waits for the thread while dispatching window messages, then
  // takes back and closes its handle. 1 when there was no thread or it ended.
  int Join();
  // Any thread but the worker itself: the same without dispatching messages.
  void WaitForExit();
  // The running or finished thread, or null.
  HANDLE ThreadHandle() const { return m_thread.load(); }

 protected:
  // Runs on the worker thread.
  virtual DWORD Run() = 0;

 private:
  static DWORD WINAPI ThreadProc(void* object);
  // Exactly one of the joiners and the destructor gets a non-null handle.
  HANDLE TakeThreadHandle() { return m_thread.exchange(nullptr); }

  std::atomic<HANDLE> m_thread{nullptr};
  CRITICAL_SECTION m_startLock;
};

// Waits for the handle while dispatching the thread's window messages; a
// WM_QUIT is left in the queue for the message loop. 1 when the handle is null
// or becomes signalled; 0 on time-out (ms; INFINITE waits without limit), on
// an abandoned or failed wait.
int WaitPumpingMessages(HANDLE handle, DWORD timeout);

// One named mutex, shared with other processes (null when it could not be made).
class CNamedMutex {
 public:
  enum Result { kOk = 0, kTimeout = 3, kFailed = 5 };

  explicit CNamedMutex(const wchar_t* name);
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  // kOk when the calling thread now owns the mutex (also when its last owner
  // ended without releasing it); every kOk is paired with one Unlock.
  int Lock(DWORD timeout);
  int Unlock();
  HANDLE Handle() const { return m_mutex.Get(); }

 private:
  CHandle m_mutex;
};
