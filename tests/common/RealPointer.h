// The display's real pointer, for the tests that give a window mouse input of
// their own: a window under the real pointer is also sent the system's moves
// (when it opens, when a window above it comes or goes), and those come in
// among the test's. A case starts with the pointer taken off its windows and
// its place read back.
//
// Under Wine neither SetCursorPos nor GetCursorPos reaches the display's
// pointer: SetCursorPos moves only Wine's own idea of it (and reports a
// warp), GetCursorPos answers that idea. The display's own calls move the
// pointer and read it back here, run as a host program; Wine's idea is set
// to the same place beside it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostLinks.h"

namespace real_pointer {

// The display's calls: "warp x y" moves the pointer and answers 0 when it
// reads back there; "outside left top right bottom" answers 0 when the
// pointer lies outside the rectangle (right and bottom excluded). Where the
// pointer is goes to the error stream when the answer is not 0.
inline bool OnDisplay(std::vector<std::string> arguments)
{
  static const char kScript[] =
      "import ctypes, sys\n"
      "x = ctypes.CDLL('libX11.so.6')\n"
      "x.XOpenDisplay.restype = ctypes.c_void_p\n"
      "x.XOpenDisplay.argtypes = [ctypes.c_char_p]\n"
      "x.XDefaultRootWindow.restype = ctypes.c_ulong\n"
      "x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]\n"
      "x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + "
      "[ctypes.c_uint] * 2 + [ctypes.c_int] * 2\n"
      "x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]\n"
      "x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7\n"
      "d = x.XOpenDisplay(None)\n"
      "if not d: sys.exit(2)\n"
      "root = x.XDefaultRootWindow(d)\n"
      "v = [int(a) for a in sys.argv[2:]]\n"
      "if sys.argv[1] == 'warp':\n"
      "    x.XWarpPointer(d, 0, root, 0, 0, 0, 0, v[0], v[1])\n"
      "    x.XSync(d, 0)\n"
      "w = [ctypes.c_ulong(), ctypes.c_ulong()]\n"
      "n = [ctypes.c_int() for _ in range(4)]\n"
      "m = ctypes.c_uint()\n"
      "x.XQueryPointer(d, root, *[ctypes.byref(a) for a in w + n + [m]])\n"
      "at = (n[0].value, n[1].value)\n"
      "if sys.argv[1] == 'warp':\n"
      "    ok = at == (v[0], v[1])\n"
      "else:\n"
      "    ok = not (v[0] <= at[0] < v[2] and v[1] <= at[1] < v[3])\n"
      "if not ok: sys.stderr.write('the display has the pointer at %d, %d\\n' % at)\n"
      "sys.exit(0 if ok else 1)\n";
  arguments.insert(arguments.begin(), {"python3", "-c", kScript});
  return host_links::RunHost(std::move(arguments));
}

inline bool OnWine() { return !host_links::HostPath(L"C:\\").empty(); }

// Wine's desktop, when it starts (for the first program that needs it after
// the last window user let it go), sets the display up and the pointer ends
// in the middle of the screen. A hidden window of this process holds the
// desktop from the first park to the process's end, so that it cannot start
// again after the pointer has been parked.
inline void HoldDesktop()
{
  static const HWND holder =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  (void)holder;
}

// Takes the real pointer to the screen point and checks that it is there.
// Off Wine (no host) SetCursorPos moves it and GetCursorPos reads it.
inline bool Park(POINT where)
{
  HoldDesktop();
  SetCursorPos(where.x, where.y);
  if (OnWine())
    return OnDisplay({"warp", std::to_string(where.x), std::to_string(where.y)});
  POINT now{};
  return GetCursorPos(&now) && now.x == where.x && now.y == where.y;
}

// The screen's corner, where no window of the tests opens.
constexpr POINT kCorner{0, 0};

// Where a case that gives a window input of its own starts: the pointer in
// the screen's corner, read back there. A case before may have left it
// anywhere (a real click on a field), and a window opening under it is told
// of a move there: the home panel, say, lit and opened the tab under it.
inline ::testing::AssertionResult ParkInCorner()
{
  if (Park(kCorner))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pointer did not reach the screen's corner";
}

// True when the real pointer lies outside the window's rectangle.
inline bool OffWindow(HWND window)
{
  RECT rect{};
  GetWindowRect(window, &rect);
  if (OnWine())
    return OnDisplay({"outside", std::to_string(rect.left), std::to_string(rect.top), std::to_string(rect.right),
                      std::to_string(rect.bottom)});
  POINT now{};
  return GetCursorPos(&now) && !PtInRect(&rect, now);
}

}  // namespace real_pointer
