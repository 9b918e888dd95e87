/*
 * Registers the message numbers by name during static initialization; they are not compile-time
 * constants, so they cannot serve as case labels.
 */
#include "SurfaceMessages.h"

namespace vepcore {

const UINT kVepLayoutMessage = RegisterWindowMessageW(L"Vepric.Layout");
const UINT kVepTimerMessage = RegisterWindowMessageW(L"Vepric.Timer");
const UINT kVepKillTimerMessage = RegisterWindowMessageW(L"Vepric.KillTimer");
const UINT kVepTooltipMessage = RegisterWindowMessageW(L"Vepric.Tooltip");
const UINT kVepTestMessage = RegisterWindowMessageW(L"Vepric.Test");

}  // namespace vepcore
