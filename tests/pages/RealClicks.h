// Clicks as a user's mouse makes them, for the end-to-end tests that need the
// system's own handling of input (message times, double clicks): the input
// goes through SendInput to whatever window is under the pointer, and the
// place of a skin button is found on the program's own drawing of its window.
#pragma once

#include <gtest/gtest.h>

#include <VepRemote.h>

#include "../common/RenderedWindow.h"

#include <cstdio>
#include <string>

namespace real_clicks {

// The colours of the program's dark buttons (the skins' bg and hoverbg).
constexpr COLORREF kButtonColour = RGB(0x2F, 0x4F, 0x7A);
constexpr COLORREF kButtonHoverColour = RGB(0x3C, 0x64, 0x96);
// The red Stop of every page that runs a backup.
constexpr COLORREF kRedButtonColour = RGB(0xC0, 0x39, 0x2B);
constexpr COLORREF kRedButtonHoverColour = RGB(0xD2, 0x4A, 0x3C);

// Each test process renders into a file of its own: two tests that run side
// by side would otherwise read each other's window, and see the colours of
// another program's buttons at the point they watch.
inline std::wstring RenderPath()
{
  return L"P:\\artefacts\\real-clicks-probe-" + std::to_wstring(GetCurrentProcessId()) + L".bmp";
}

inline bool Render(vepremote::RemoteProgram& app, const vepremote::Window& window, CRenderedWindow& picture)
{
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  const std::wstring path = RenderPath();
  app.RenderWindow(window, path);
  const bool loaded = picture.Load(path);
  DeleteFileW(path.c_str());
  return loaded;
}

// A point of a dark button on the screen: the button is hovered through
// the remote mode and found by its hover colour on the window's drawing.
inline bool DarkButtonOnScreen(vepremote::RemoteProgram& app, const vepremote::Window& window, const char* element,
                               POINT* screen)
{
  app.Hover(window, element);
  CRenderedWindow picture;
  RECT box;
  if (!Render(app, window, picture) || !picture.FindColour(kButtonHoverColour, &box))
    return false;
  // Left of the middle, where the button shows its own colour and not its text.
  *screen = POINT{box.left + 8, (box.top + box.bottom) / 2};
  return ClientToScreen(reinterpret_cast<HWND>(static_cast<uintptr_t>(window.handle)), screen) != FALSE;
}

// A press on Stop within the system's double-click time of the press on Back
// up, at the same place, is the second click of a double click, which Stop
// does not take: a test that means Stop clicks it after that time, as a user
// does. The wait is for the time itself to pass, from a tick taken once the
// press on Back up is known to be handled (Stop seen shown): a press is
// stamped when it is put in the program's queue, which on a loaded machine
// can be well after the test asked for the click.
inline void WaitPastDoubleClickTime(DWORD sinceTick)
{
  const DWORD wanted = GetDoubleClickTime() + 50;
  const DWORD passed = GetTickCount() - sinceTick;
  if (passed < wanted)
    Sleep(wanted - passed);
}

inline INPUT MouseInput(POINT screen, DWORD flags, DWORD time)
{
  INPUT input = {};
  input.type = INPUT_MOUSE;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  input.mi.dx = static_cast<LONG>((screen.x * 65536LL + width / 2) / width);
  input.mi.dy = static_cast<LONG>((screen.y * 65536LL + height / 2) / height);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input.mi.time = time;
  return input;
}

// Two clicks at the point, the second apartMs after the first, as a quick
// user's double click: sent at once, each press and release stamped with the
// time a hand would have made it.
inline bool SendDoubleClick(POINT screen, DWORD apartMs)
{
  const DWORD now = GetTickCount();
  INPUT inputs[] = {
      MouseInput(screen, 0, now),
      MouseInput(screen, MOUSEEVENTF_LEFTDOWN, now),
      MouseInput(screen, MOUSEEVENTF_LEFTUP, now + 40),
      MouseInput(screen, MOUSEEVENTF_LEFTDOWN, now + apartMs),
      MouseInput(screen, MOUSEEVENTF_LEFTUP, now + apartMs + 40),
  };
  const UINT count = sizeof inputs / sizeof inputs[0];
  return SendInput(count, inputs, sizeof(INPUT)) == count;
}

// One click at the point, as a hand makes it.
inline bool SendClick(POINT screen)
{
  INPUT inputs[] = {
      MouseInput(screen, 0, 0),
      MouseInput(screen, MOUSEEVENTF_LEFTDOWN, 0),
      MouseInput(screen, MOUSEEVENTF_LEFTUP, 0),
  };
  const UINT count = sizeof inputs / sizeof inputs[0];
  return SendInput(count, inputs, sizeof(INPUT)) == count;
}

// A point of the red Stop on the screen, found on the window's drawing.
inline bool RedButtonOnScreen(vepremote::RemoteProgram& app, const vepremote::Window& window, POINT* screen)
{
  CRenderedWindow picture;
  RECT box;
  if (!Render(app, window, picture) || !picture.FindColour(kRedButtonColour, &box))
    return false;
  *screen = POINT{box.left + 8, (box.top + box.bottom) / 2};
  return ClientToScreen(reinterpret_cast<HWND>(static_cast<uintptr_t>(window.handle)), screen) != FALSE;
}

inline bool MovePointer(POINT screen)
{
  INPUT input = MouseInput(screen, 0, 0);
  return SendInput(1, &input, sizeof(INPUT)) == 1;
}

// Returns once the program has handled every input sent before: the pointer
// leaves the button at the point (of the two colours), comes back and leaves
// again, and the
// program shows each move by the button's colour only once it has taken the
// earlier input from its queue (a leave seen after a return can only come
// from input sent after all that went before). false when that does not
// happen in time, or when stop(), asked meanwhile, says to give up (a dialog
// took over the window).
template <class Stop>
bool WaitInputHandled(vepremote::RemoteProgram& app, const vepremote::Window& window, POINT button, POINT away,
                      Stop stop, COLORREF colour = kButtonColour, COLORREF hoverColour = kButtonHoverColour)
{
  POINT inWindow = button;
  ScreenToClient(reinterpret_cast<HWND>(static_cast<uintptr_t>(window.handle)), &inWindow);
  const auto colourAtButton = [&] {
    CRenderedWindow picture;
    return Render(app, window, picture) ? picture.At(inWindow.x, inWindow.y) : CLR_INVALID;
  };
  const struct {
    POINT to;
    COLORREF shown;
  } steps[] = {{away, colour}, {button, hoverColour}, {away, colour}};
  for (const auto& step : steps) {
    if (!MovePointer(step.to))
      return false;
    bool seen = false;
    COLORREF last = CLR_INVALID;
    vepremote::RemoteProgram::WaitUntil([&] { return stop() || (seen = (last = colourAtButton()) == step.shown); },
                                        10000);
    if (!seen) {
      ADD_FAILURE() << "the button at " << inWindow.x << "," << inWindow.y << " shows " << std::hex << last
                    << " in place of " << step.shown;
      return false;
    }
  }
  return true;
}

}  // namespace real_clicks
