// The thread under the tree's size worker: started by the UI thread, runs Run
// inside a COM apartment, and is joined by whoever takes its handle back.
// Kept small and private to the tree until the foundation's worker-thread
// base is in the tree; the two have the same start and join rules.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <cstdint>

class CSizeWorkerThread {
public:
  CSizeWorkerThread() { InitializeCriticalSection(&m_startLock); }
  // Owners stop and join first; this is only the last guard.
  virtual ~CSizeWorkerThread()
  {
    if (HANDLE thread = TakeThreadHandle()) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
    DeleteCriticalSection(&m_startLock);
  }
  CSizeWorkerThread(const CSizeWorkerThread&) = delete;
  CSizeWorkerThread& operator=(const CSizeWorkerThread&) = delete;

  // 1 when a thread was started; 0 while one exists or when creation failed.
  int Start()
  {
    EnterCriticalSection(&m_startLock);
    int started = 0;
    if (!m_thread) {
      m_thread = CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr);
      started = m_thread != nullptr;
    }
    LeaveCriticalSection(&m_startLock);
    return started;
  }
  HANDLE GetThreadHandle() const { return m_thread; }
  HANDLE TakeThreadHandle() { return static_cast<HANDLE>(InterlockedExchangePointer(&m_thread, nullptr)); }

protected:
  virtual uint32_t Run() = 0;

private:
  static DWORD WINAPI ThreadProc(void* self)
  {
    HRESULT com = CoInitialize(nullptr);
    DWORD result = static_cast<CSizeWorkerThread*>(self)->Run();
    if (SUCCEEDED(com))
      CoUninitialize();
    return result;
  }

  void* volatile m_thread = nullptr;
  CRITICAL_SECTION m_startLock;
};

// Waits for the handle (null counts as signalled) while dispatching window
// messages, so that messages sent to this thread's windows are answered; a
// WM_QUIT is left in the queue. 1 when signalled, 0 on time-out or failure.
inline int WaitWhileDispatching(HANDLE handle, DWORD timeout)
{
  if (!handle)
    return 1;
  DWORD start = GetTickCount();
  DWORD remaining = timeout;
  for (;;) {
    DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, remaining, QS_ALLINPUT);
    if (result != WAIT_OBJECT_0 + 1)
      return result == WAIT_OBJECT_0 ? 1 : 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (msg.message == WM_QUIT)
        break;
      PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (timeout != INFINITE) {
      DWORD elapsed = GetTickCount() - start;
      remaining = elapsed >= timeout ? 0 : timeout - elapsed;
    }
  }
}
