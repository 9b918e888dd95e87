/*
 * A thread waits for the caller's stop event and raises seen_, so until then StopAsked answers
 * from the flag alone. Once it is raised, the event itself decides; if it was reset meanwhile,
 * rearm_ sends the thread back to waiting.
 */
#include "StopWatcher.h"

CStopWatcher::~CStopWatcher() { Stop(); }

void CStopWatcher::Watch(HANDLE stop)
{
  Stop();
  if (!stop)
    return;
  stop_ = stop;
  seen_.store(false);
  quit_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  rearm_.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (quit_ && rearm_)
    thread_.Reset(CreateThread(nullptr, 0, &CStopWatcher::WatchThread, this, 0, nullptr));
  // Without a watch every question goes to the event itself.
  if (!thread_)
    seen_.store(true);
}

void CStopWatcher::Stop()
{
  if (thread_) {
    SetEvent(quit_.Get());
    // The thread reads these members through a raw pointer, so it must end before the events are
    // closed.
    WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Close();
  }
  quit_.Close();
  rearm_.Close();
  stop_ = nullptr;
  seen_.store(false);
}

bool CStopWatcher::StopAsked()
{
  if (!stop_ || !seen_.load())
    return false;
  if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0)
    return true;
  if (thread_) {
    // Lowered before the thread is released: in the other order this store could erase a newly
    // raised flag, and that stop would go unseen.
    seen_.store(false);
    SetEvent(rearm_.Get());
  }
  return false;
}

DWORD WINAPI CStopWatcher::WatchThread(void* self)
{
  auto* watcher = static_cast<CStopWatcher*>(self);
  for (;;) {
    HANDLE untilStop[] = {watcher->quit_.Get(), watcher->stop_};
    if (WaitForMultipleObjects(2, untilStop, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
      return 0;
    watcher->seen_.store(true);
    // The event stays set until it is reset: wait until a question finds it so.
    HANDLE untilRearm[] = {watcher->quit_.Get(), watcher->rearm_.Get()};
    if (WaitForMultipleObjects(2, untilRearm, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
      return 0;
  }
}
