// Watches a run's stop event from a thread of its own, so that the questions
// asked after every chunk and file answer from a flag instead of a call into
// the system each time (the schedule run's own stop check: one watch in a
// process, whoever calls the run).
//
// Threads: Watch and Stop one after the other (the run's thread watches; the
// run's end stops); StopAsked on the run's thread; MarkStopped on any thread.
#pragma once

#include <windows.h>

#include <atomic>

#include "Owners.h"

class CStopWatcher {
 public:
  CStopWatcher() = default;
  ~CStopWatcher();
  CStopWatcher(const CStopWatcher&) = delete;
  CStopWatcher& operator=(const CStopWatcher&) = delete;

  // Starts watching the event (not owned; it must outlive the watch). A
  // second call watches the new event instead.
  void Watch(HANDLE stop);
  // Ends the watch; the event may be closed afterwards.
  void Stop();
  // The stop was asked by this process (the event is set by the caller too):
  // the next StopAsked answers it without waiting for the watch to see it.
  void MarkStopped() { m_seen.store(true); }
  // True while the event is set. Without a seen stop this is a flag read; a
  // seen stop is confirmed against the event, which the run may have reset
  // since (a stop left over from an earlier run), and the watch goes on.
  bool StopAsked();

 private:
  static DWORD WINAPI WatchThread(void* self);

  HANDLE m_stop = nullptr;
  CHandle m_quit;   // manual reset: ends the watch
  CHandle m_rearm;  // auto reset: the seen stop was found reset
  CHandle m_thread;
  std::atomic<bool> m_seen{false};
};
