#include "SingleInstanceGuard.h"

#include "Owners.h"
#include "SysUtil.h"

#include <cwchar>

namespace {

std::wstring Bounded(std::wstring name)
{
  // Longer names are refused by CreateMutexW.
  if (name.size() > CSingleInstanceGuard::kMaxNameChars)
    name.resize(CSingleInstanceGuard::kMaxNameChars);
  return name;
}

}  // namespace

CSingleInstanceGuard::CSingleInstanceGuard(const wchar_t* text)
{
  std::wstring base;
  if (text != nullptr) {
    base = text;
  } else {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length < MAX_PATH)
      base.assign(path, length);
  }
  if (!base.empty())
    CharLowerBuffW(&base[0], static_cast<DWORD>(base.size()));
  // "\" would name a namespace, and ":" is not allowed in an object name.
  for (wchar_t& ch : base) {
    if (ch == L':' || ch == L'\\')
      ch = L'_';
  }
  m_localName = Bounded(base + L"local");
  m_globalName = Bounded(IsWindowsVersionAtLeast(5, 0, 5, 0, 0) ? L"Global\\" + base : base);
}

CSingleInstanceGuard::~CSingleInstanceGuard() = default;

int CSingleInstanceGuard::Check()
{
  if (m_global || m_local)
    return kCheckFailed;
  m_global.Reset(CreateMutexW(nullptr, FALSE, m_globalName.c_str()));
  const DWORD globalError = GetLastError();
  m_local.Reset(CreateMutexW(nullptr, FALSE, m_localName.c_str()));
  const DWORD localError = GetLastError();

  if (m_global && globalError == ERROR_SUCCESS)
    return kFirstInstance;
  if (m_global && globalError == ERROR_ALREADY_EXISTS)
    return kOtherInstance;
  if (!m_global && globalError == ERROR_ACCESS_DENIED)
    return localError == ERROR_ALREADY_EXISTS || localError == ERROR_ACCESS_DENIED ? kOtherInstance
                                                                                   : kOtherInstanceElsewhere;
  return kCheckFailed;
}

void CSingleInstanceGuard::Release()
{
  // The handles are given up, not closed: both named mutexes stay until the
  // process ends, so that every later start finds them.
  for (CHandle* mutex : {&m_global, &m_local}) {
    if (*mutex) {
      ReleaseMutex(mutex->Get());
      mutex->Detach();
    }
  }
}

int CSingleInstanceGuard::LoadMessage(wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  // Only a string is read, so the library is mapped as data: none of its code runs.
  CModule library(LoadLibraryExW(L"Res_DLL.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!library)
    return 0;
  const int length = LoadStringW(library.Get(), 11000, buffer, capacity);
  return length > 0 ? 1 : 0;
}
