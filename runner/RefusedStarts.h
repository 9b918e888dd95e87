// Starts of a project refused while a run of it goes on, told in the log of
// the schedule they were started for without taking the place of what the
// run of that schedule writes there.
//
// The run that holds the project keeps a count of the refused starts of its
// schedule (a named semaphore) from its start until it writes its log, and
// writes that many refusals into it. A refused start that finds no count
// (the holding run has written its log and is ending, has not yet made its
// count, or runs another schedule of the project) adds its line to the log
// as it stands, once the project is free again or the holding run's count
// has not come within kHolderCountWaitMs.
//
// Threads: any; the log lock is a mutex of the thread that took it.
#pragma once

#include <windows.h>

#include <string>

#include "Owners.h"
#include "WorkerThread.h"

// How long a refused start waits for the holding run to make its count or
// to let the project go: a run makes its count within moments of taking the
// project, and ends within moments of writing its log.
constexpr DWORD kHolderCountWaitMs = 5000;

// The one lock of every writing of a run's log by a run or a refused start
// (held for one read and one write; a lock not had within the list's wait is
// gone without: a log is never left unwritten for it).
class CRunLogLock {
 public:
  CRunLogLock();
  ~CRunLogLock();
  CRunLogLock(const CRunLogLock&) = delete;
  CRunLogLock& operator=(const CRunLogLock&) = delete;

 private:
  CNamedMutex m_mutex;
  bool m_held = false;
};

// The holding run's count of the refused starts of its schedule.
class CRefusedStarts {
 public:
  // Made at once: a start refused from now on is counted here.
  explicit CRefusedStarts(const std::wstring& key);
  CRefusedStarts(const CRefusedStarts&) = delete;
  CRefusedStarts& operator=(const CRefusedStarts&) = delete;
  // Under the log lock, with the log's writing: the starts refused so far.
  // The count goes, so that a start refused later adds its own line to the
  // log written now.
  int Take();

 private:
  CHandle m_count;
};

// A refused start of the schedule of `key` (the project's run lock named by
// stopId is held by another run): counted by the holding run, or else
// `addToLog` is called under the log lock, when the holding run has gone or
// has not made its count in time.
void TellRefusedStart(const std::wstring& key, const std::wstring& stopId, void (*addToLog)(void* context),
                      void* context);
