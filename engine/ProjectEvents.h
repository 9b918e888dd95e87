// A project's named kernel objects: its running event (named by its prjID),
// its stop event (named by its StopID), and the lock that lets one run of
// the project go at a time. Every process that reaches a project's run (the
// schedule-only mode, the schedule runner, the run-now page, the schedule
// list) opens them here.
//
// Threads: any. The run lock is a mutex, owned by the thread that took it.
#pragma once

#include <windows.h>

#include <string>

#include "Owners.h"
#include "ScopedNamedLock.h"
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

// How long a start waits for the run lock of its project: a refused start
// that asks whether the holding run has ended takes the lock for a moment
// only, and a start that comes in that moment must still get it.
constexpr DWORD kProjectRunLockGraceMs = 250;

// One run of a project at a time, across processes. A second start of a
// project while its run goes on does not wait for the run (beyond the grace
// above) but is refused. An abandoned lock counts as held (its run was
// killed) and says so. A project whose StopID names no lock (neither a GUID
// text nor a plain name, ProjectRunLockName): its lock is never held, and
// such a project is not run (a run without the lock would share its folder
// and log with any other of the same StopID).
// While held, the lock tells which project file holds it
// (ProjectRunLockHolder).
class CProjectRunLock {
 public:
  explicit CProjectRunLock(const std::wstring& stopId, const std::wstring& projectFile = std::wstring(),
                           DWORD waitMs = kProjectRunLockGraceMs);
  ~CProjectRunLock() { Release(); }
  CProjectRunLock(const CProjectRunLock&) = delete;
  CProjectRunLock& operator=(const CProjectRunLock&) = delete;
  bool Held() const { return m_lock.Held(); }
  // Held, and its last holder ended without letting it go (was killed).
  bool WasAbandoned() const { return m_lock.WasAbandoned(); }
  // Lets the project go now, before the scope ends.
  void Release();

 private:
  CScopedNamedLock m_lock;
  CHandle m_holder;
};

// The name of the run lock of the project whose stop event is stopId: beside
// the event for a GUID text; for a plain name (1 to 64 letters, digits and
// "-_.{}") one of this program's own; empty for anything else (a namespace, a
// backslash, a longer name).
std::wstring ProjectRunLockName(const std::wstring& stopId);

// Who holds the run lock of stopId: kSameProject when it is a run of this
// project file, kOtherProject when a run of another project file (a copy of
// the project, with its identity), kHolderUnknown when no holder has said.
enum ProjectRunHolder { kHolderUnknown = -1, kOtherProject = 0, kSameProject = 1 };
ProjectRunHolder ProjectRunLockHolder(const std::wstring& stopId, const std::wstring& projectFile);

// Whether the run that holds the project has let it go, waited for at most
// waitMs, without holding the project past the answer: the lock is let go
// at once, before anything else is waited for. killed, when given, tells that
// the holder ended without letting it go.
bool ProjectRunLockFree(const std::wstring& stopId, DWORD waitMs, bool* killed = nullptr);
