// Stands in for the monitor program in the start-up tests: signals that it was
// started through the event the test made, then ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
  HANDLE started = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"UvMainwndMonitorProbeStarted");
  if (started == nullptr)
    return 1;
  SetEvent(started);
  CloseHandle(started);
  return 0;
}
