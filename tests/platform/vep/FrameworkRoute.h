// A test window's procedure hands each message to the framework first, the way
// every skinned window of the program does.
#pragma once

#include <Vep.h>

// True when the framework leaves the message to the window's own procedure.
inline bool RouteToFramework(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  MSG m{window, message, wParam, lParam, 0, {0, 0}};
  VepEventRecord event{};
  if (Vep0EventKind(&m, &event)) {
    Vep0DispatchEvent(&event);
  } else {
    event.passOn = 1;
  }
  Vep0EndUseEvent(&event);
  return event.passOn != 0;
}
