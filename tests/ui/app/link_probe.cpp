// Stands in for a web page or the help file in the main window's tests: the
// shell starts it for the address it was given, and it signals the event
// named after its own file name ("UvMainwndLinkProbe-<name>"), then ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = path;
  name = name.substr(name.find_last_of(L'\\') + 1);
  name = name.substr(0, name.find_last_of(L'.'));
  CharLowerBuffW(&name[0], static_cast<DWORD>(name.size()));
  HANDLE started = OpenEventW(EVENT_MODIFY_STATE, FALSE, (L"UvMainwndLinkProbe-" + name).c_str());
  if (started == nullptr)
    return 1;
  SetEvent(started);
  CloseHandle(started);
  return 0;
}
