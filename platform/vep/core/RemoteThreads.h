// Work of the remote test mode carried to the thread that owns a window (Remote.h).
#pragma once

#include <RemoteProtocol.h>

#include <functional>

namespace vepcore {

// Runs the work on the thread that owns the skinned window, inside whatever message
// loop that thread is in, and waits at most timeoutMs for it. With settle, the wait
// goes on until the messages the work posted (mouse input, WM_CLOSE) have been
// dispatched too, or a nested loop they started has begun dispatching. The reply
// is the work's, or kTimeout / kNoWindow.
vepremote::Reply RunOnWindowThread(HWND window, std::function<void(vepremote::Reply&)> work, bool settle,
                                   DWORD timeoutMs);

}  // namespace vepcore
