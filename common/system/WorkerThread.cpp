/*
 * Runs jobs on threads of their own, waits for handles and wraps a named mutex. Start puts the
 * thread's handle into m_thread, ThreadProc calls Run, and WaitForExit takes the handle out by
 * exchange, so that one caller alone waits on it and closes it. Join waits with message dispatch
 * first and then ends in WaitForExit.
 */
#include "WorkerThread.h"

#include "Owners.h"

#include <objbase.h>

CEventHandle::CEventHandle(bool manualReset)
    : m_event(CreateEventW(nullptr, manualReset ? TRUE : FALSE, FALSE, nullptr))
{
}

CWorkerThread::CWorkerThread() { InitializeCriticalSection(&m_startLock); }

CWorkerThread::~CWorkerThread()
{
  WaitForExit();
  DeleteCriticalSection(&m_startLock);
}

int CWorkerThread::Start()
{
  // The check and the store form one step under the lock; otherwise two callers could both see
  // null and the second handle would overwrite the first.
  EnterCriticalSection(&m_startLock);
  int started = 0;
  if (m_thread.load() == nullptr) {
    HANDLE thread = CreateThread(nullptr, 0, &CWorkerThread::ThreadProc, this, 0, nullptr);
    if (thread != nullptr) {
      m_thread.store(thread);
      started = 1;
    }
  }
  LeaveCriticalSection(&m_startLock);
  return started;
}

int CWorkerThread::Join()
{
  // The handle is only read here and stays in m_thread during the pumping wait, so a Start from a
  // dispatched message still returns 0.
  const HANDLE thread = m_thread.load();
  const int ended = WaitPumpingMessages(thread, INFINITE);
  WaitForExit();
  return ended;
}

void CWorkerThread::WaitForExit()
{
  CHandle thread(TakeThreadHandle());
  if (thread)
    WaitForSingleObject(thread.Get(), INFINITE);
}

DWORD WINAPI CWorkerThread::ThreadProc(void* object)
{
  // Only a successful initialisation (S_OK or S_FALSE) is balanced.
  const bool comReady = SUCCEEDED(CoInitialize(nullptr));
  const DWORD result = static_cast<CWorkerThread*>(object)->Run();
  if (comReady)
    CoUninitialize();
  return result;
}

int WaitPumpingMessages(HANDLE handle, DWORD timeout)
{
  if (handle == nullptr)
    return 1;
  // Unsigned subtraction keeps the elapsed time right when timeGetTime wraps: from 0xFFFFFFF0 to
  // 0x10 is 32 ms, which leaves 68 of 100.
  const DWORD started = timeout != INFINITE ? timeGetTime() : 0;
  DWORD remaining = timeout;
  for (;;) {
    const DWORD answer = MsgWaitForMultipleObjects(1, &handle, FALSE, remaining, QS_ALLINPUT);
    if (answer != WAIT_OBJECT_0 + 1)
      return answer == WAIT_OBJECT_0 ? 1 : 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (message.message == WM_QUIT)
        break;
      if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        break;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (timeout != INFINITE) {
      const DWORD elapsed = timeGetTime() - started;
      remaining = elapsed >= timeout ? 0 : timeout - elapsed;
    }
  }
}

CNamedMutex::CNamedMutex(const wchar_t* name) : m_mutex(CreateMutexW(nullptr, FALSE, name))
{
  if (!m_mutex)
    OutputDebugStringW(L"CreateMutex()");
}

int CNamedMutex::Lock(DWORD timeout)
{
  switch (WaitForSingleObject(m_mutex.Get(), timeout)) {
    case WAIT_OBJECT_0:
    // Ownership passes here too, but kOk does not tell the caller that the last owner may have
    // left its work half done.
    case WAIT_ABANDONED:
      return kOk;
    case WAIT_TIMEOUT:
      return kTimeout;
    default:
      OutputDebugStringW(L"WaitForSingleObject(mutex)");
      return kFailed;
  }
}

int CNamedMutex::Unlock()
{
  if (!ReleaseMutex(m_mutex.Get())) {
    OutputDebugStringW(L"ReleaseMutex()");
    return kFailed;
  }
  return kOk;
}
