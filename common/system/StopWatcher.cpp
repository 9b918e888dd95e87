/*
 * The watch thread sets m_seen when the event is set, then sleeps on m_rearm. StopAsked checks a
 * set flag against the event and re-arms the thread if the event was reset. Stop joins the thread
 * before closing its handles.
 */
#include "StopWatcher.h"

CStopWatcher::~CStopWatcher() { Stop(); }

void CStopWatcher::Watch(HANDLE stop)
{
  Stop();
  if (!stop)
    return;
  m_stop = stop;
  m_seen.store(false);
  m_quit.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  m_rearm.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (m_quit && m_rearm)
    m_thread.Reset(CreateThread(nullptr, 0, &CStopWatcher::WatchThread, this, 0, nullptr));
  // Without a watch every question goes to the event itself.
  if (!m_thread)
    m_seen.store(true);
}

void CStopWatcher::Stop()
{
  if (m_thread) {
    SetEvent(m_quit.Get());
    WaitForSingleObject(m_thread.Get(), INFINITE);
    m_thread.Close();
  }
  m_quit.Close();
  m_rearm.Close();
  m_stop = nullptr;
  m_seen.store(false);
}

bool CStopWatcher::StopAsked()
{
  if (!m_stop || !m_seen.load())
    return false;
  if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0)
    return true;
  // Without a thread m_seen stays true, so each later question asks the event again.
  if (m_thread) {
    // Cleared before the re-arm: the other way round could wipe out a stop the woken thread had
    // just seen.
    m_seen.store(false);
    SetEvent(m_rearm.Get());
  }
  return false;
}

DWORD WINAPI CStopWatcher::WatchThread(void* self)
{
  auto* watcher = static_cast<CStopWatcher*>(self);
  for (;;) {
    // With both set the lower index wins, so quitting comes first.
    HANDLE untilStop[] = {watcher->m_quit.Get(), watcher->m_stop};
    if (WaitForMultipleObjects(2, untilStop, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
      return 0;
    watcher->m_seen.store(true);
    // The event stays set until it is reset: wait until a question finds it so.
    HANDLE untilRearm[] = {watcher->m_quit.Get(), watcher->m_rearm.Get()};
    if (WaitForMultipleObjects(2, untilRearm, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
      return 0;
  }
}
