// A named mutex held for one scope: taken on construction (within a wait),
// let go on destruction or by Release, whichever comes first. An abandoned
// mutex (its last holder ended without letting it go) counts as held, and
// says so, so that the new holder can look after what the old one left.
//
// Threads: a mutex belongs to the thread that took it; the lock is let go on
// that thread.
#pragma once

#include <windows.h>

#include <string>

#include "Owners.h"

class CScopedNamedLock {
 public:
  // Waits at most waitMs for the mutex of that name; an empty name is never
  // held (a name the caller could not make must not fall back on no lock).
  CScopedNamedLock(const std::wstring& name, DWORD waitMs);
  ~CScopedNamedLock() { Release(); }
  CScopedNamedLock(const CScopedNamedLock&) = delete;
  CScopedNamedLock& operator=(const CScopedNamedLock&) = delete;

  bool Held() const { return m_held; }
  // Held, and its last holder had ended without letting it go.
  bool WasAbandoned() const { return m_abandoned; }
  // Lets the mutex go now (once); nothing when it is not held.
  void Release();

 private:
  CHandle m_mutex;
  bool m_held = false;
  bool m_abandoned = false;
};

// Whether the mutex of that name is free at this moment, asked without
// holding it past the answer: taken without waiting and let go at once,
// before anything else. wasAbandoned, when given, tells that its last holder
// ended without letting it go. False also when it cannot be made.
bool IsNamedLockFree(const std::wstring& name, DWORD waitMs, bool* wasAbandoned = nullptr);
