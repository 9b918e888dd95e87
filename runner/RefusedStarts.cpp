// Refused starts of a project, and the one lock of the runs' logs.
#include "RefusedStarts.h"

#include "DriveGuidText.h"
#include "ProjectEvents.h"
#include "ScheduleRun.h"

namespace {

constexpr wchar_t kRunLogLockName[] = L"uVelmora.ScheduleRunLogs";
// The count is for as many refused starts as a run could ever see.
constexpr LONG kMostRefusals = 0x7FFFFFFF;
// How often a refused start looks again for the count or a free project.
constexpr DWORD kLookAgainMs = 20;

// Only a GUID text names a count, as it names a project's events: a key read
// from a command line must not reach any other object of the session.
std::wstring CountName(const std::wstring& key)
{
  if (!IsGuidText(key.c_str()))
    return std::wstring();
  std::wstring upper = key;
  // Object names are compared exactly; the list's keys in any letter case.
  CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
  return upper + L".RefusedStarts";
}

// Under the log lock: one start added to the holding run's count; false
// when there is no count.
bool CountRefusal(const std::wstring& key)
{
  const std::wstring name = CountName(key);
  if (name.empty())
    return false;
  CHandle count(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, name.c_str()));
  return count && ReleaseSemaphore(count.Get(), 1, nullptr);
}

}  // namespace

CRunLogLock::CRunLogLock() : m_mutex(kRunLogLockName)
{
  m_held = m_mutex.Handle() && m_mutex.Lock(kScheduleListWaitMs) == CNamedMutex::kOk;
}

CRunLogLock::~CRunLogLock()
{
  if (m_held)
    m_mutex.Unlock();
}

CRefusedStarts::CRefusedStarts(const std::wstring& key)
{
  const std::wstring name = CountName(key);
  if (!name.empty())
    m_count.Reset(CreateSemaphoreW(nullptr, 0, kMostRefusals, name.c_str()));
}

int CRefusedStarts::Take()
{
  int taken = 0;
  while (m_count && WaitForSingleObject(m_count.Get(), 0) == WAIT_OBJECT_0)
    ++taken;
  m_count.Close();
  return taken;
}

void TellRefusedStart(const std::wstring& key, const std::wstring& stopId, void (*addToLog)(void* context),
                      void* context)
{
  const ULONGLONG begun = GetTickCount64();
  for (;;) {
    {
      const CRunLogLock lock;
      if (CountRefusal(key))
        return;
    }
    // The project free again: the holding run has written its log.
    const CProjectRunLock project(stopId);
    if (project.Held() || GetTickCount64() - begun >= kHolderCountWaitMs) {
      const CRunLogLock lock;
      if (!CountRefusal(key))
        addToLog(context);
      return;
    }
    Sleep(kLookAgainMs);
  }
}
