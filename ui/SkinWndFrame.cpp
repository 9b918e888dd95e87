// The standard frame controls of a skinned window: drag area, resize grip,
// close, minimise and maximise buttons.
#include "SkinWnd.h"

#include <cstring>

namespace {

// One pointer drives one window at a time, so the drag state is shared.
struct DragState {
  // Starts at -1,-1 so that a first press at 0,0 does not match it as a repeated press.
  POINT lastPress{-1, -1};
  POINT origin{0, 0};
  DWORD lastPressTime = 0;
  bool dragging = false;
  bool resizing = false;
  // Window size minus cursor position at the press; adding the current cursor position gives the
  // new size.
  POINT resizeOffset{0, 0};
};
DragState g_drag;

POINT PointArgument(intptr_t argument)
{
  const auto* p = reinterpret_cast<const POINT*>(argument);
  return p ? *p : POINT{0, 0};
}

// The framework keeps its own capture value for the element being dragged;
// it is cleared when the window lost the mouse meanwhile.
void ClearFrameworkCaptureOf(VepObj element)
{
  // Cleared only while it still names this element, so a capture that has since moved to another
  // element stays.
  if (Vep0GetGValue(VEP_GVALUE_CAPTURE) == element)
    Vep0SetGValue(VEP_GVALUE_CAPTURE, nullptr);
}

}  // namespace

// A skin may lack some of these elements: binding a name that is not found returns 0 and changes
// nothing, so the results are not checked.
void CSkinWnd::InitControls()
{
  BindMouseHandler("drag", &CSkinWnd::OnDrag);
  BindMouseHandler("resize", &CSkinWnd::OnResizeGrip);
  Bind("butn_close", VEP_EVENT_CLICK, &CSkinWnd::OnCloseButton);
  Bind("butn_minimize", VEP_EVENT_CLICK, &CSkinWnd::OnMinimizeButton);
  Bind("butn_maximize", VEP_EVENT_CLICK, &CSkinWnd::OnMaximizeButton);
  strcpy_s(m_maximizeStateName, sizeof m_maximizeStateName, "butnmaximize");
}

int CSkinWnd::BindStandardButton(const char* name, int kind)
{
  if (!name)
    return 0;
  switch (kind) {
    case kStandardClose:
      return Bind(name, VEP_EVENT_CLICK, &CSkinWnd::OnCloseButton);
    case kStandardMinimize:
      return Bind(name, VEP_EVENT_CLICK, &CSkinWnd::OnMinimizeButton);
    case kStandardMaximize:
      // The length is checked first because strcpy_s treats a string that does not fit as an
      // invalid parameter instead of cutting it.
      if (std::strlen(name) > 255)
        return 0;
      strcpy_s(m_maximizeStateName, sizeof m_maximizeStateName, name);
      return Bind(name, VEP_EVENT_CLICK, &CSkinWnd::OnMaximizeButton);
    case kStandardDrag:
      return BindMouseHandler(name, &CSkinWnd::OnDrag);
    case kStandardResize:
      return BindMouseHandler(name, &CSkinWnd::OnResizeGrip);
    default:
      return 0;
  }
}

int CSkinWnd::OnCloseButton(VepObj, intptr_t)
{
  Close();
  return 0;
}

int CSkinWnd::OnMinimizeButton(VepObj, intptr_t)
{
  if (m_hWindow)
    ShowWindow(m_hWindow, SW_SHOWMINIMIZED);
  return 0;
}

int CSkinWnd::OnMaximizeButton(VepObj, intptr_t)
{
  if (m_hWindow)
    ShowWindow(m_hWindow, IsZoomed(m_hWindow) ? SW_RESTORE : SW_MAXIMIZE);
  return 0;
}

// Moves the window by the distance between the pressed point and the reported one. Bound for every
// event, it picks out press, move and release itself and ignores the rest.
int CSkinWnd::OnDrag(VepObj element, int code, intptr_t argument)
{
  if (!m_hWindow)
    return 0;
  const POINT point = PointArgument(argument);
  switch (code) {
    case VEP_EVENT_MOUSE_PRESS: {
      const DWORD now = GetTickCount();
      // A second press on exactly the same point within the double-click time toggles between
      // maximised and restored. The unsigned subtraction also holds when the tick count wraps:
      // from 0xFFFFFFF6 to 5 is 15 ms.
      if (point.x == g_drag.lastPress.x && point.y == g_drag.lastPress.y && (m_flags & kFlagDoubleClickMaximizes) &&
          now - g_drag.lastPressTime < GetDoubleClickTime()) {
        ShowWindow(m_hWindow, IsZoomed(m_hWindow) ? SW_RESTORE : SW_MAXIMIZE);
        return 0;
      }
      // Recorded for a maximised window too, which cannot be dragged but can be restored by a
      // double press.
      g_drag.lastPress = point;
      g_drag.origin = point;
      if (!IsZoomed(m_hWindow)) {
        g_drag.dragging = true;
        // Both captures are taken: the framework's names the element, the system's keeps mouse
        // messages coming to the window when the cursor leaves it.
        Vep0SetGValue(VEP_GVALUE_CAPTURE, element);
        if (GetCapture() != m_hWindow)
          SetCapture(m_hWindow);
      }
      g_drag.lastPressTime = now;
      break;
    }
    case VEP_EVENT_MOUSE_MOVE:
      if (!g_drag.dragging)
        break;
      if (GetCapture() == m_hWindow) {
        // The origin stays fixed for the whole drag. With the window's left edge at 100, a press
        // at x 20 and a move to x 25 give dx 5 and a new left edge of 105.
        const int dx = point.x - g_drag.origin.x;
        const int dy = point.y - g_drag.origin.y;
        if (dx || dy) {
          RECT rect{};
          GetWindowRect(m_hWindow, &rect);
          SetWindowPos(m_hWindow, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      } else {
        ClearFrameworkCaptureOf(element);
      }
      break;
    case VEP_EVENT_MOUSE_RELEASE:
      if (!g_drag.dragging)
        break;
      Vep0SetGValue(VEP_GVALUE_CAPTURE, nullptr);
      // Released only if this window still holds it, so another window's capture is not taken
      // away.
      if (GetCapture() == m_hWindow)
        ReleaseCapture();
      g_drag.dragging = false;
      break;
    default:
      break;
  }
  return 0;
}

// Works in screen coordinates from GetCursorPos, so the event's own point is not used. The top
// left corner stays in place.
int CSkinWnd::OnResizeGrip(VepObj element, int code, intptr_t)
{
  if (!m_hWindow)
    return 0;
  switch (code) {
    case VEP_EVENT_MOUSE_PRESS:
      if (!IsZoomed(m_hWindow)) {
        POINT cursor{};
        RECT rect{};
        GetCursorPos(&cursor);
        GetWindowRect(m_hWindow, &rect);
        g_drag.resizing = true;
        // For a window 800 wide and a cursor at x 1000 the offset is -200; moving the cursor to
        // 1050 then gives a width of 850.
        g_drag.resizeOffset = {rect.right - rect.left - cursor.x, rect.bottom - rect.top - cursor.y};
      }
      break;
    case VEP_EVENT_MOUSE_MOVE:
      if (!g_drag.resizing)
        break;
      if (GetCapture() == m_hWindow) {
        POINT cursor{};
        GetCursorPos(&cursor);
        int width = g_drag.resizeOffset.x + cursor.x;
        int height = g_drag.resizeOffset.y + cursor.y;
        // Each side is limited separately, so one can stop at its minimum while the other still
        // follows the cursor.
        if (width < m_minWidth)
          width = m_minWidth;
        if (height < m_minHeight)
          height = m_minHeight;
        SetWindowPos(m_hWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        ClearFrameworkCaptureOf(element);
      }
      break;
    case VEP_EVENT_MOUSE_RELEASE:
      g_drag.resizing = false;
      break;
    default:
      break;
  }
  return 0;
}
