// The commands of the remote test mode (Remote.h). Those that read the surface
// registry run on the pipe thread; everything that reaches a window or an element
// runs on the window's thread through RunOnWindowThread, and reuses the in-process
// test hook there.
#include "Remote.h"

#include "Api.h"
#include "RemoteNative.h"
#include "RemoteThreads.h"
#include "Surface.h"

#include <VepTestHook.h>

#include <algorithm>
#include <vector>

using namespace vepremote;

namespace vepcore {

namespace {

HWND WindowOf(const Request& r) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(r.window)); }

// The registered surface of the window, or empty when the window is none of them.
bool SkinOf(HWND window, std::wstring* skin)
{
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (e.window == window) {
      *skin = e.skinName;
      return true;
    }
  }
  return false;
}

// Lists the registered surfaces for failure messages, as in "main, options (hidden)".
std::string OpenSkins()
{
  std::string list;
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (!list.empty())
      list += ", ";
    list += ToUtf8(e.skinName) + (IsWindowVisible(e.window) ? "" : " (hidden)");
  }
  return list.empty() ? "none" : list;
}

// A later match overwrites an earlier one, so the last in registry order wins. Names are compared
// without regard to case, and null means that nothing matched.
HWND MostRecent(const std::wstring& skin, bool visibleOnly)
{
  HWND found = nullptr;
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (lstrcmpiW(e.skinName.c_str(), skin.c_str()) == 0 && (!visibleOnly || IsWindowVisible(e.window))) {
      found = e.window;
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------
// Elements (window thread).

enum class Need { Exists, Shown, LaidOut };

// Checks the element before the hook acts, so that the reply says why nothing
// happened. True when it may go on.
bool CheckElement(HWND window, const std::string& skin, const std::string& name, Need need, Reply& reply)
{
  ApiScope scope;
  Surface* s = SurfaceOfWindow(window);
  Element* e = nullptr;
  if (s)
    e = s->root->FindPath(name);
  // A window without a surface ends here too, with the same reply as a missing element.
  if (!e) {
    reply.status = kNoElement;
    reply.text = "no element " + Quoted(name) + " on " + skin;
    return false;
  }
  // Exists stops here, LaidOut lets a hidden element pass, and Shown asks for layout and
  // visibility both.
  if (need == Need::Exists)
    return true;
  if (!e->laidOut) {
    reply.status = kRefused;
    reply.text = "element " + Quoted(name) + " on " + skin + " is not laid out";
    return false;
  }
  if (need == Need::Shown && !e->IsShown()) {
    reply.status = kRefused;
    reply.text = "element " + Quoted(name) + " on " + skin + " is hidden";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------

// Commands whose window may be a native top-level one (a message box, a common dialog).
bool TakesNativeWindow(Command c)
{
  return IsNativeCommand(c) || c == Command::CloseWindow || c == Command::RenderWindow;
}

// Whether the command posts work the window handles later, which the reply waits for.
bool Settles(Command c)
{
  switch (c) {
    case Command::Click:
    case Command::RightClick:
    case Command::Hover:
    case Command::SetEditText:
    case Command::ChooseRow:
    case Command::ChooseMenuItem:
    case Command::DragScroll:
    case Command::CloseWindow:
    case Command::ListSelectRow:
    case Command::ListSetCheck:
    case Command::ListClickRow:
    case Command::NativeClick:
    case Command::NativeSetText:
      return true;
    default:
      return false;
  }
}

// Runs on the window's thread. An element command first asks CheckElement, which fills in the
// reply itself when it fails, and then calls the hook with the same window and name. The cases
// here touch the reply only to report a failure or to hand back a value.
void ElementCommand(HWND window, const std::string& skin, const Request& request, Reply& reply)
{
  const std::string& name = request.text[0];
  const char* n = name.c_str();
  const std::string what = "element " + Quoted(name) + " on " + skin;
  switch (request.command) {
    case Command::Click:
    case Command::RightClick:
      if (!CheckElement(window, skin, name, Need::Shown, reply))
        return;
      if (!(request.command == Command::Click ? VepTestClick(window, n) : VepTestRightClick(window, n))) {
        Refused(reply, what + " cannot be clicked");
      }
      return;
    case Command::Hover:
      // Hovering asks for layout alone, so the pointer may also be moved over a hidden element.
      if (!CheckElement(window, skin, name, Need::LaidOut, reply))
        return;
      VepTestHover(window, n);
      return;
    case Command::SetEditText:
      if (!CheckElement(window, skin, name, Need::Exists, reply))
        return;
      if (!VepTestSetEditText(window, n, FromUtf8(request.text[1]).c_str()))
        Refused(reply, what + " is not an edit");
      return;
    case Command::ChooseRow:
      if (!CheckElement(window, skin, name, Need::Shown, reply))
        return;
      if (!VepTestChooseRow(window, n, request.number[0])) {
        Refused(reply, what + " is no list or drop-down list with a row " + std::to_string(request.number[0]));
      }
      return;
    case Command::ChooseMenuItem:
      if (!CheckElement(window, skin, name, Need::Exists, reply))
        return;
      if (!VepTestChooseMenuItem(window, n, request.text[1].c_str())) {
        reply.status = kNoElement;
        reply.text = "no item " + Quoted(request.text[1]) + " in menu " + Quoted(name) + " on " + skin;
      }
      return;
    case Command::DragScroll:
      if (!CheckElement(window, skin, name, Need::Shown, reply))
        return;
      if (!VepTestDragScroll(window, n, request.number[0]))
        Refused(reply, what + " is no scroll bar that can move");
      return;
    case Command::GetText: {
      if (!CheckElement(window, skin, name, Need::Exists, reply))
        return;
      // The hook is asked twice: without a buffer for the length, then with room for a terminator.
      // A length of 5 makes a buffer of 6, cut back to the 5 characters copied; a length of 0 or
      // less still passes a buffer of one.
      const int length = VepTestGetText(window, n, nullptr, 0);
      std::wstring text(length > 0 ? length + 1 : 1, L'\0');
      const int got = VepTestGetText(window, n, &text[0], static_cast<int>(text.size()));
      text.resize(got > 0 ? got : 0);
      reply.text = ToUtf8(text);
      return;
    }
    case Command::IsVisible:
    case Command::IsEnabled:
    case Command::GetCheck: {
      if (!CheckElement(window, skin, name, Need::Exists, reply))
        return;
      reply.value = request.command == Command::IsVisible   ? VepTestIsVisible(window, n)
                    : request.command == Command::IsEnabled ? VepTestIsEnabled(window, n)
                                                            : VepTestGetCheck(window, n);
      return;
    }
    // Here the first text is the output file and not an element name, so no element is checked.
    case Command::RenderWindow:
      if (!VepTestRenderWindow(window, FromUtf8(request.text[0]).c_str())) {
        reply.status = kFailed;
        reply.text = "could not draw " + skin + " into " + request.text[0];
      }
      return;
    case Command::CloseWindow:
      // Posted and not sent, so this step returns before the window handles the close, even if
      // that opens a dialog with a message loop of its own.
      PostMessageW(window, WM_CLOSE, 0, 0);
      return;
    case Command::WaitSkinWindow:
      return;  // only settles
    default:
      // Native commands have no case above and are told apart from unknown ones here.
      if (IsNativeCommand(request.command)) {
        NativeCommand(window, skin, request, reply);
        return;
      }
      reply.status = kBadRequest;
      reply.text = "unknown command " + std::to_string(static_cast<uint32_t>(request.command));
  }
}

// The window that carries work to the target's thread: the target when it is skinned,
// else a skinned window of the same thread (its native dialogs run that thread's loop).
HWND CarrierFor(HWND target, bool* skinned)
{
  const DWORD thread = GetWindowThreadProcessId(target, nullptr);
  HWND carrier = nullptr;
  *skinned = false;
  for (const SurfaceEntry& e : SurfaceEntries()) {
    // An exact match ends the search even when another window of the thread was found before it.
    // Otherwise the first registered window of that thread carries the work, or null is returned
    // when there is none.
    if (e.window == target) {
      *skinned = true;
      return target;
    }
    if (!carrier && GetWindowThreadProcessId(e.window, nullptr) == thread)
      carrier = e.window;
  }
  return carrier;
}

// Polls the registry every 20 ms until a window of the skin turns up or the time is over. A
// non-zero number[0] accepts visible windows only. The search comes before the time test, so a
// time-out of 0 still finds a window that is already open.
Reply WaitSkinWindow(const Request& request)
{
  const std::wstring skin = FromUtf8(request.text[0]);
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND window = MostRecent(skin, request.number[0] != 0)) {
      const DWORD spent = GetTickCount() - start;
      // Time spent searching comes off the time-out, but settling gets at least 100 ms: after 4950
      // of 5000 ms it has 100, not 50. The unsigned subtraction stays right when the tick count
      // wraps.
      const DWORD left = spent < request.timeoutMs ? request.timeoutMs - spent : 0;
      // Settled on its thread: the layout it posted when it was made is done.
      Reply r = RunOnWindowThread(
          window, [](Reply&) {}, true, left > 100 ? left : 100);
      // The handle is returned only if the window settled; otherwise the caller gets the failure
      // of that wait.
      if (r.status == kOk)
        r.value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(window));
      return r;
    }
    if (GetTickCount() - start >= request.timeoutMs)
      break;
    Sleep(20);
  }
  return Fail(kNoWindow, "no " + std::string(request.number[0] ? "visible " : "") + "window of " + request.text[0] +
                             " within " + std::to_string(request.timeoutMs) + " ms; open: " + OpenSkins());
}

}  // namespace

// Commands with a case in the switch are answered or waited for from the calling thread. The rest
// pass three tests in turn: the window must satisfy OwnWindow, be skinned unless the command takes
// native windows, and have a carrier on its thread.
Reply ExecuteRemote(const Request& request)
{
  switch (request.command) {
    case Command::Ping: {
      Reply r;
      r.value = GetCurrentProcessId();
      return r;
    }
    case Command::ListWindows: {
      Reply r;
      for (const SurfaceEntry& e : SurfaceEntries()) {
        // One line per window, with tabs between handle number, visibility and skin name.
        r.text += std::to_string(reinterpret_cast<uintptr_t>(e.window)) + "\t" +
                  (IsWindowVisible(e.window) ? "1" : "0") + "\t" + ToUtf8(e.skinName) + "\n";
      }
      return r;
    }
    case Command::FindSkinWindow: {
      Reply r;
      // No match gives the value 0 and no failure status, unlike WaitSkinWindow.
      r.value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(MostRecent(FromUtf8(request.text[0]), false)));
      return r;
    }
    case Command::WaitSkinWindow:
      return WaitSkinWindow(request);
    case Command::WaitNativeWindow:
      return WaitNativeWindow(request);
    case Command::NativeWindows: {
      Reply r;
      for (HWND w : NativeTopLevelWindows()) {
        r.text += std::to_string(reinterpret_cast<uintptr_t>(w)) + "\t" + ClassOf(w) + "\t" + WindowTitle(w) + "\n";
      }
      return r;
    }
    case Command::WindowState: {
      HWND w = WindowOf(request);
      DWORD process = 0;
      Reply r;
      if (IsWindow(w) && GetWindowThreadProcessId(w, &process) && process == GetCurrentProcessId()) {
        // Bit 1 stands for a window of this process, 2 for visible and 4 for enabled: a visible
        // window disabled by a modal dialog gives 1 + 2 = 3. A window that is gone or belongs to
        // another process leaves the value as it was.
        r.value = 1 | (IsWindowVisible(w) ? 2 : 0) | (IsWindowEnabled(w) ? 4 : 0);
      }
      return r;
    }
    default:
      break;
  }
  HWND window = WindowOf(request);
  if (!OwnWindow(window)) {
    return Fail(kNoWindow, "window " + std::to_string(request.window) + " is gone; open: " + OpenSkins());
  }
  bool skinned = false;
  HWND carrier = CarrierFor(window, &skinned);
  if (!skinned && !TakesNativeWindow(request.command)) {
    return Fail(kNoWindow,
                "window " + std::to_string(request.window) + " is no open skinned window; open: " + OpenSkins());
  }
  if (!carrier) {
    return Fail(kRefused, NativeDescription(window) + " runs on a thread without a skinned window");
  }
  std::wstring skin;
  // The registry is read again here, so a window that has left it since CarrierFor is named by its
  // native description.
  const std::string name = skinned && SkinOf(window, &skin) ? ToUtf8(skin) : NativeDescription(window);
  // The task holds its own copies of window, name and request and refers to nothing on this stack,
  // so it stays valid whenever the window's thread gets to it.
  Request copy = request;
  return RunOnWindowThread(
      carrier, [window, name, copy](Reply& reply) { ElementCommand(window, name, copy, reply); },
      Settles(request.command), request.timeoutMs);
}

}  // namespace vepcore
