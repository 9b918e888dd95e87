// A mutex shared by the UI thread and a worker that calls into the UI. The
// worker may send messages to the UI thread's windows while it holds the
// mutex, so the UI thread waits for it serving sent messages; otherwise each
// thread would wait for the other for ever.
#pragma once

#include <windows.h>

#include "Owners.h"

class CThreadMutex {
 public:
  CThreadMutex() : m_mutex(CreateMutexW(nullptr, FALSE, nullptr)) {}

  // Worker threads: a plain wait.
  void Lock() { WaitForSingleObject(m_mutex.Get(), INFINITE); }
  // The UI thread: messages sent to this thread's windows are handled while it
  // waits (the mutex is recursive, so a handler that locks again goes on).
  void LockServingSentMessages()
  {
    const HANDLE mutex = m_mutex.Get();
    for (;;) {
      const DWORD result = MsgWaitForMultipleObjectsEx(1, &mutex, INFINITE, QS_SENDMESSAGE, 0);
      if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0 || result == WAIT_FAILED)
        return;
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  void Unlock() { ReleaseMutex(m_mutex.Get()); }

 private:
  CHandle m_mutex;
};

// Holds the mutex for a scope; the UI thread's form serves sent messages.
class CThreadMutexScope {
 public:
  enum Waiter { kWorker, kUiThread };
  CThreadMutexScope(CThreadMutex& mutex, Waiter waiter) : m_mutex(mutex)
  {
    if (waiter == kUiThread)
      m_mutex.LockServingSentMessages();
    else
      m_mutex.Lock();
  }
  ~CThreadMutexScope() { m_mutex.Unlock(); }
  CThreadMutexScope(const CThreadMutexScope&) = delete;
  CThreadMutexScope& operator=(const CThreadMutexScope&) = delete;

 private:
  CThreadMutex& m_mutex;
};
