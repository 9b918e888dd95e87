// Messages the framework posts to a surface's window so that work asked for on another
// thread runs on the window's own thread. Registered, so they meet no program message.
#pragma once

#include <windows.h>

namespace vepcore {

extern const UINT kVepLayoutMessage;     // lay the surface out again
extern const UINT kVepTimerMessage;      // lParam: element (retained) whose timer starts
extern const UINT kVepKillTimerMessage;  // wParam: timer id to stop
extern const UINT kVepTooltipMessage;    // tooltip texts changed
extern const UINT kVepTestMessage;       // test hook work (lParam: the work, owned)

}  // namespace vepcore
