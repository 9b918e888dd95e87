// Started by the foundation tests as a second process:
//   common_test_probe check <text|->        exit code: 10 + CSingleInstanceGuard::Check
//   common_test_probe hold <text> <event>   checks, signals the named event, waits for <event>-done
//   common_test_probe message               exit code: CSingleInstanceGuard::LoadMessage
//   common_test_probe where <file>          writes the current folder into the file (UTF-16)
//   common_test_probe abandon <mutex>       ends owning the named mutex
//   common_test_probe lock <mutex>          exit code: CNamedMutex::Lock(5000), then unlocks
#include "SysUtil.h"
#include "WorkerThread.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

const wchar_t* GuardText(const wchar_t* argument) { return wcscmp(argument, L"-") == 0 ? nullptr : argument; }

int Hold(const wchar_t* text, const wchar_t* eventName)
{
  CSingleInstanceGuard guard(GuardText(text));
  const int result = guard.Check();
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, (std::wstring(eventName) + L"-done").c_str());
  if (ready == nullptr || done == nullptr)
    return 99;
  SetEvent(ready);
  WaitForSingleObject(done, 30000);
  CloseHandle(ready);
  CloseHandle(done);
  return 10 + result;
}

int Where(const wchar_t* file)
{
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE)
    return 98;
  DWORD written = 0;
  WriteFile(out, folder, length * sizeof(wchar_t), &written, nullptr);
  CloseHandle(out);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  if (argc >= 3 && wcscmp(argv[1], L"check") == 0) {
    CSingleInstanceGuard guard(GuardText(argv[2]));
    return 10 + guard.Check();
  }
  if (argc >= 4 && wcscmp(argv[1], L"hold") == 0)
    return Hold(argv[2], argv[3]);
  if (argc >= 2 && wcscmp(argv[1], L"message") == 0) {
    wchar_t text[256];
    return CSingleInstanceGuard::LoadMessage(text, 256);
  }
  if (argc >= 3 && wcscmp(argv[1], L"where") == 0)
    return Where(argv[2]);
  if (argc >= 3 && wcscmp(argv[1], L"abandon") == 0) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, argv[2]);
    if (mutex == nullptr || WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0)
      return 96;
    ExitProcess(0);  // still the owner
  }
  if (argc >= 3 && wcscmp(argv[1], L"lock") == 0) {
    CNamedMutex mutex(argv[2]);
    const int result = mutex.Lock(5000);
    if (result == CNamedMutex::kOk)
      mutex.Unlock();
    return result;
  }
  return 97;
}
