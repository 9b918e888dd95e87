// A named mutex held for a scope.
#include "ScopedNamedLock.h"

CScopedNamedLock::CScopedNamedLock(const std::wstring& name, DWORD waitMs)
{
  if (name.empty())
    return;
  m_mutex.Reset(CreateMutexW(nullptr, FALSE, name.c_str()));
  if (!m_mutex)
    return;
  const DWORD waited = WaitForSingleObject(m_mutex.Get(), waitMs);
  // An abandoned wait also gives this thread ownership, so it counts as held and needs the same
  // ReleaseMutex.
  m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  m_abandoned = waited == WAIT_ABANDONED;
}

void CScopedNamedLock::Release()
{
  // Clearing the flag makes the destructor's call do nothing after an early Release.
  if (m_held)
    ReleaseMutex(m_mutex.Get());
  m_held = false;
}

bool IsNamedLockFree(const std::wstring& name, DWORD waitMs, bool* wasAbandoned)
{
  const CScopedNamedLock probe(name, waitMs);
  if (wasAbandoned)
    *wasAbandoned = probe.WasAbandoned();
  return probe.Held();
}
