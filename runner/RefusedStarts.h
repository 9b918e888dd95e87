// Starts of a project refused while a run of it goes on, told in the log of
// the schedule they were started for without taking the place of what the
// run of that schedule writes there.
//
// A refused start leaves its time in the schedule's list of refused starts
// (a file beside its log, "<key>.refused"), which outlives every process:
// the run that holds the project takes the list when it writes its log and
// says each start there. While it can still do so it shows a sign (a named
// event of the schedule, from its start until it writes its log); a refused
// start that finds no sign (the holding run has written its log, has not yet
// shown its sign, was killed, or runs another schedule of the project) waits
// until the project is let go, or at most kHolderCountWaitMs, and then adds
// what the list holds to the log as it stands. It never holds the project
// past the moment it asks whether the project is free. A list left by a run
// that was killed is said by the next run of the schedule.
//
// Threads: any; the log lock is a mutex of the thread that took it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Owners.h"
#include "ScopedNamedLock.h"

// How long a refused start waits for the holding run to show its sign or
// to let the project go: a run shows it within moments of taking the
// project, and lets the project go as soon as it has written its log.
constexpr DWORD kHolderCountWaitMs = 5000;

// The one lock of every writing of a run's log by a run or a refused start
// (held for one read and one write; a lock not had within the list's wait is
// gone without: a log is never left unwritten for it).
class CRunLogLock : public CScopedNamedLock {
 public:
  CRunLogLock();
};

// The holding run's sign, and its taking of the refused starts of its
// schedule.
class CRefusedStarts {
 public:
  // Shown at once: a start refused from now on leaves it to this run.
  explicit CRefusedStarts(const std::wstring& key);
  CRefusedStarts(const CRefusedStarts&) = delete;
  CRefusedStarts& operator=(const CRefusedStarts&) = delete;
  // Under the log lock, with the log's writing: the starts refused so far,
  // those a killed run left included. The sign goes, so that a start refused
  // later adds its own line to the log written now.
  int Take();

 private:
  std::wstring m_key;
  CHandle m_sign;
};

// What a refused start adds to its schedule's log (under the log lock): the
// times of the refused starts that no run has said yet, and whether this
// start was refused for a run of another project file of the same identity.
using RefusalTeller = std::function<void(const std::vector<FILETIME>& refused, bool otherProject)>;

// A refused start of the schedule of `key` (the project's run lock named by
// stopId is held by another run), started for projectFile: left to the
// holding run, or told by `tell`, when the holding run has gone, has not shown
// its sign in time, or is a run of another project file.
void TellRefusedStart(const std::wstring& key, const std::wstring& stopId, const std::wstring& projectFile,
                      const RefusalTeller& tell);

// Under the log lock: the refused starts of the schedule of `key` that no
// run has said yet, taken from its list (which goes).
std::vector<FILETIME> TakeRefusedStarts(const std::wstring& key);
