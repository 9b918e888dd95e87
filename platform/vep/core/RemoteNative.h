// Native windows in the remote test mode (Remote.h): the children of a window
// (list views, edits, buttons) and the program's native top-level windows (message
// boxes, common dialogs), with the reply helpers the command files share.
#pragma once

#include <RemoteProtocol.h>

#include <string>
#include <vector>

namespace vepcore {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

inline vepremote::Reply Fail(int status, const std::string& text)
{
  vepremote::Reply r;
  r.status = status;
  r.text = text;
  return r;
}

inline void Refused(vepremote::Reply& reply, const std::string& what)
{
  reply.status = vepremote::kRefused;
  reply.text = what;
}

// The commands NativeCommand serves.
bool IsNativeCommand(vepremote::Command command);

// Window thread: a command on a native child of the window, found by control id or
// by the element it lies over, or on the window itself. name describes the window.
void NativeCommand(HWND window, const std::string& name, const vepremote::Request& request, vepremote::Reply& reply);

// Any thread; they send no message to the window.
std::string ClassOf(HWND window);
std::string WindowTitle(HWND window);
std::string NativeDescription(HWND window);  // class and title
bool OwnWindow(HWND window);                 // a window of this process

// Pipe thread: the shown native top-level windows of the process, oldest first as
// the system lists them, and waiting for one of a class and title.
std::vector<HWND> NativeTopLevelWindows();
vepremote::Reply WaitNativeWindow(const vepremote::Request& request);

}  // namespace vepcore
