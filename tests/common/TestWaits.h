// Waiting in the tests on a condition instead of for a time: the condition is
// asked again as soon as a message arrives and at least every 20 ms, and the
// calling thread's messages are dispatched meanwhile, so that a window of the
// test or a worker's posted notice moves on while the test waits for it.
#pragma once

#include <windows.h>

#include <functional>

// True as soon as the condition holds; false when it still does not after
// timeoutMs milliseconds (asked once more at the end, so that a wait that
// overran on a loaded machine still sees a condition that came true).
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition())
      return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= until)
      return false;
    const DWORD slice = static_cast<DWORD>(until - now < 20 ? until - now : 20);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}
