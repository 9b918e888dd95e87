// Test windows off the display: no window of a test takes a click meant for
// another test's window on the shared screen, and none covers what a test that
// looks at the screen expects to see.
#pragma once

#include <windows.h>

#include <commctrl.h>

constexpr int kOffScreen = -4000;

// A window rectangle of that size at the off-screen place.
inline RECT OffScreenRect(int width, int height)
{
  return RECT{kOffScreen, kOffScreen, kOffScreen + width, kOffScreen + height};
}

// A top-level parent of its own class at the off-screen place, whose procedure
// sees the notices of the controls a test makes in it; nullptr when it could not
// be made. controlClasses (ICC_*) are the common controls to set up first, 0 for none.
inline HWND CreateOffScreenParent(const wchar_t* className, WNDPROC procedure, int width, int height,
                                  DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  DWORD controlClasses = ICC_LISTVIEW_CLASSES)
{
  if (controlClasses != 0) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), controlClasses};
    InitCommonControlsEx(&controls);
  }
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassW(&windowClass);  // fails harmlessly when an earlier case registered it
  // Never activated: the keyboard focus of a window test that runs beside
  // this one stays where that test put it.
  return CreateWindowExW(WS_EX_NOACTIVATE, className, L"", style, kOffScreen, kOffScreen, width, height, nullptr,
                         nullptr, windowClass.hInstance, nullptr);
}
