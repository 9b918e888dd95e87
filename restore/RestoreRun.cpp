/*
 * Runs RunRestore on a worker thread and carries its questions, progress and outcome to the
 * window's thread. Start hands the object itself to the thread, so the object must outlive the
 * worker; the destructor sees to that by asking it to stop and waiting. Progress is shared under
 * the lock, but the outcome has none, so it is read only after Join has waited.
 */
#include "RestoreRun.h"

CRestoreRun::CRestoreRun(HWND window, RestorePlan plan) : m_window(window), m_plan(std::move(plan))
{
  m_progress.total = static_cast<int>(m_plan.items.size());
}

CRestoreRun::~CRestoreRun()
{
  if (m_thread) {
    Stop();
    WaitForSingleObject(m_thread.Get(), INFINITE);
  }
}

bool CRestoreRun::Start()
{
  m_thread.Reset(CreateThread(nullptr, 0, &CRestoreRun::ThreadMain, this, 0, nullptr));
  return m_thread.IsOpen();
}

DWORD WINAPI CRestoreRun::ThreadMain(void* self)
{
  auto* run = static_cast<CRestoreRun*>(self);
  run->m_outcome = RunRestore(run->m_plan.items, *run, run->m_stop, run->m_plan.leftOut);
  PostMessageW(run->m_window, kRestoreEndedMessage, 0, 0);
  return 0;
}

RestoreProgress CRestoreRun::Progress()
{
  std::lock_guard<std::mutex> hold(m_lock);
  return m_progress;
}

const RestoreOutcome& CRestoreRun::Join()
{
  if (m_thread) {
    WaitForSingleObject(m_thread.Get(), INFINITE);
    m_thread.Close();
  }
  return m_outcome;
}

ReplaceAnswer CRestoreRun::AskReplace(const ReplaceQuestion& question)
{
  DWORD_PTR answer = static_cast<DWORD_PTR>(ReplaceAnswer::No);
  // The window answers while it pumps messages; a window that is gone keeps the file.
  if (!SendMessageTimeoutW(m_window, kRestoreAskMessage, 0, reinterpret_cast<LPARAM>(&question), SMTO_NORMAL, INFINITE,
                           &answer))
    return ReplaceAnswer::No;
  return static_cast<ReplaceAnswer>(answer);
}

void CRestoreRun::OnProgress(int done, int total, const RestoreItem& item)
{
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_progress.done = done;
    m_progress.total = total;
    m_progress.file = item.target;
  }
  // Posted, so the worker does not wait for the window. The message carries no data; Progress
  // gives the newest state.
  PostMessageW(m_window, kRestoreProgressMessage, 0, 0);
}
