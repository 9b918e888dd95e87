/*
 * Hosts a date and time picker without a frame of its own inside a skinned window. CDateTimeField
 * registers a copy of the system picker's class with the framework's window procedure in front and
 * keeps the original procedure as the one to call on. Messages therefore reach CDoubleBufferedCtrl
 * first, which takes over erasing, frame drawing and the paint call, and leaves the rest to the
 * picker. The original procedure must be known before a window is created, so Create registers the
 * class first.
 */
#include "DoubleBufferedCtrl.h"
#include "Owners.h"

#include <commctrl.h>

namespace {

// The system picker's own procedure, kept once the field class exists. Non-null also means that
// registration is done.
WNDPROC g_pickerProc = nullptr;

}  // namespace

BOOL CDoubleBufferedCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result,
                                               DWORD mapId)
{
  if (mapId != 0)
    return FALSE;
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT area{};
      GetClientRect(hwnd, &area);
      // A window with no client area yet falls back on the clip box of the context it was asked to
      // erase.
      if (IsRectEmpty(&area))
        GetClipBox(dc, &area);
      const int width = area.right - area.left;
      const int height = area.bottom - area.top;
      if (dc && width > 0 && height > 0) {
        const CMemoryDeviceContext memory(CreateCompatibleDC(dc));
        const CGdiObject bitmap(CreateCompatibleBitmap(dc, width, height));
        if (memory && bitmap) {
          // Declared last so that it is destroyed first: a bitmap must be out of the context
          // before it is deleted.
          const CObjectSelection selected(memory.Get(), bitmap.Get());
          RECT whole{0, 0, width, height};
          HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
          FillRect(memory.Get(), &whole, white);
          FrameRect(memory.Get(), &whole, white);
          BitBlt(dc, area.left, area.top, width, height, memory.Get(), 0, 0, SRCCOPY);
        }
      }
      result = 0;
      return TRUE;
    }
    // Reported as handled without calling the picker's procedure, so no border is drawn.
    case WM_NCPAINT:
      result = 0;
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      if (dc) {
        RECT client{};
        GetClientRect(hwnd, &client);
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        // The common controls draw into a context passed in wParam instead of calling BeginPaint
        // themselves. A second BeginPaint would find the update region already validated and clip
        // the drawing away.
        CallSuperWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
      }
      EndPaint(hwnd, &paint);
      result = 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

bool CDateTimeField::RegisterFieldClass(WNDPROC* pickerProc)
{
  if (g_pickerProc) {
    *pickerProc = g_pickerProc;
    return true;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW picker{sizeof picker};
  // The class may be registered for this module or system-wide, so both are tried. Copying the
  // whole record keeps the extra window bytes that the picker's procedure relies on.
  if (!GetClassInfoExW(instance, DATETIMEPICK_CLASSW, &picker) &&
      !GetClassInfoExW(nullptr, DATETIMEPICK_CLASSW, &picker))
    return false;
  WNDCLASSEXW field = picker;
  field.cbSize = sizeof field;
  // Without this flag the new class belongs to this module alone.
  field.style &= ~CS_GLOBALCLASS;
  field.lpfnWndProc = &atl::CWindowImplRoot::BoundWindowProc;
  field.hInstance = instance;
  field.lpszClassName = kClassName;
  // A class left from an earlier registration serves as well. Any other failure leaves
  // g_pickerProc null, so the next Create tries again.
  if (!RegisterClassExW(&field) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return false;
  g_pickerProc = picker.lpfnWndProc;
  *pickerProc = g_pickerProc;
  return true;
}

int CDateTimeField::Create(HWND parent, VepObj element, const wchar_t* text, const RECT*, DWORD style, DWORD exStyle,
                           UINT id, void* param)
{
  if (m_hWnd)
    return 0;
  WNDPROC pickerProc = nullptr;
  if (!RegisterFieldClass(&pickerProc))
    return 0;
  if (style == 0)
    style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Set before the window is created, because the first messages arrive during creation and have
  // to reach the picker's procedure.
  m_pfnSuperWindowProc = pickerProc;
  const HWND window =
      CreateBoundWindow(exStyle, kClassName, text ? text : L"", style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), param);
  if (!window) {
    m_pfnSuperWindowProc = ::DefWindowProcW;
    return 0;
  }
  m_element = element;
  const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (extended & WS_EX_CLIENTEDGE) {
    // Changing the style bits alone does not move the client area; SWP_FRAMECHANGED makes Windows
    // work out the frame again.
    SetWindowLongPtrW(window, GWL_EXSTYLE, extended & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessageW(window, DTM_SETMCCOLOR, MCSC_TITLEBK, RGB(255, 255, 255));
  SendMessageW(window, DTM_SETMCCOLOR, MCSC_BACKGROUND, RGB(255, 255, 255));
  return IsWindow(window) ? 1 : 0;
}

void CDateTimeField::Show(BOOL show)
{
  if (m_element)
    vep::ShowElement(m_element, show ? 1 : 0);
  if (!m_keepNativeWindow && m_hWnd)
    ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

void CDateTimeField::DropDown()
{
  if (!m_hWnd)
    return;
  RECT client{};
  GetClientRect(m_hWnd, &client);
  // The drop-down button is about a scroll bar wide at the right edge; its
  // middle is inside it whatever width a picker gives it exactly.
  const int x = client.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
  // For a client area of 200 x 24 and a scroll bar width of 17, the click lands at (192, 12). Both
  // messages are posted, so the call returns before the calendar opens.
  const int y = client.bottom / 2;
  PostMessageW(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
