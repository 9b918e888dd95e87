// The remote test mode: when the process starts with the variable
// vepremote::kRemoteVariable set, VepCore.dll serves a named pipe on a thread of its
// own, through which a test program in another process drives the skinned windows by
// element name. Without the variable nothing of it runs.
//
// Threads: the pipe thread reads a request and calls ExecuteRemote; every step that
// touches a window or an element is handed to the thread that owns the window, as a
// message sent to it, which any message loop of that thread answers (a modal
// dialog's nested loop included). The pipe thread only waits, with a time-out.
#pragma once

#include <RemoteProtocol.h>

namespace vepcore {

// Pipe thread. Never throws; a failure is the reply's status and message.
vepremote::Reply ExecuteRemote(const vepremote::Request& request);

}  // namespace vepcore
