#include "ProjectEvents.h"

#include "DriveGuidText.h"

CHandle OpenProjectEvent(const std::wstring& name, bool* existed)
{
  if (existed)
    *existed = false;
  if (!IsGuidText(name.c_str()))
    return CHandle();
  SetLastError(ERROR_SUCCESS);
  CHandle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
  if (existed)
    *existed = event && GetLastError() == ERROR_ALREADY_EXISTS;
  return event;
}

CHandle OpenExistingProjectEvent(const std::wstring& name)
{
  if (!IsGuidText(name.c_str()))
    return CHandle();
  return CHandle(OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, name.c_str()));
}

std::wstring ProjectRunLockName(const std::wstring& stopId)
{
  // Beside the stop event it guards, in the same session namespace.
  return IsGuidText(stopId.c_str()) ? stopId + L".Run" : std::wstring();
}

CProjectRunLock::CProjectRunLock(const std::wstring& stopId)
{
  const std::wstring name = ProjectRunLockName(stopId);
  if (name.empty()) {
    m_held = true;
    return;
  }
  m_mutex.emplace(name.c_str());
  m_held = m_mutex->Handle() && m_mutex->Lock(0) == CNamedMutex::kOk;
}

CProjectRunLock::~CProjectRunLock()
{
  if (m_held && m_mutex)
    m_mutex->Unlock();
}
