// A project's named kernel objects: its running event (named by its prjID),
// its stop event (named by its StopID), and the lock that lets one run of
// the project go at a time. Every process that reaches a project's run (the
// schedule-only mode, the schedule runner, the run-now page, the schedule
// list) opens them here.
//
// Threads: any. The run lock is a mutex, owned by the thread that took it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "Owners.h"
#include "WorkerThread.h"

// The project's event of this name: manual reset, created not set when no
// process holds it yet. Only a GUID text names one, since a name read from a
// project file could otherwise signal or reset any event of the session
// ("Global\...", another program's): empty for any other name. existed, when
// given, tells whether the event was there before (another process holds it).
CHandle OpenProjectEvent(const std::wstring& name, bool* existed = nullptr);
// The project's event of this name only when a process holds it already:
// never made, so that a start which does not run the project leaves no event
// behind that the run holding the project would then find.
CHandle OpenExistingProjectEvent(const std::wstring& name);

// One run of a project at a time, across processes. Taken without waiting:
// a second start of a project while its run goes on does not wait for it
// but is refused. An abandoned lock counts as held (its run was killed).
// A project whose stop event has no name (no GUID text) has nothing another
// run could share, and its lock is always held.
class CProjectRunLock {
 public:
  explicit CProjectRunLock(const std::wstring& stopId);
  ~CProjectRunLock();
  CProjectRunLock(const CProjectRunLock&) = delete;
  CProjectRunLock& operator=(const CProjectRunLock&) = delete;
  bool Held() const { return m_held; }

 private:
  std::optional<CNamedMutex> m_mutex;
  bool m_held = false;
};

// The name of the run lock of the project whose stop event is stopId; empty
// when that is no GUID text.
std::wstring ProjectRunLockName(const std::wstring& stopId);
