#include "atl/Window.h"

namespace atl {

namespace {

// The object bound to a window, as a window property so that subclassed
// controls keep their own window data.
const wchar_t kObjectProperty[] = L"atl.WindowObject";
// The previous procedure of a window whose object went away while someone
// else's subclass sat on top of ours; our procedure then forwards to it.
const wchar_t kOrphanProperty[] = L"atl.OrphanProc";

// The object whose window CreateBoundWindow is creating on this thread; bound
// at the window's first message, before WM_NCCREATE.
thread_local CWindowImplRoot* t_creating = nullptr;

}  // namespace

CWindowImplRoot::~CWindowImplRoot()
{
  if (!m_hWnd)
    return;
  if (!IsWindow(m_hWnd) || !UnsubclassWindow()) {
    // Our procedure stays in the chain: it finds no object and forwards to
    // the procedure we replaced.
    if (IsWindow(m_hWnd)) {
      SetPropW(m_hWnd, kOrphanProperty, reinterpret_cast<HANDLE>(m_pfnSuperWindowProc));
      RemovePropW(m_hWnd, kObjectProperty);
    }
    m_hWnd = nullptr;
  }
}

BOOL CWindowImplRoot::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }

ObjectWindowProc CWindowImplRoot::GetWindowProc() { return &CWindowImplRoot::WindowProc; }

void CWindowImplRoot::OnFinalMessage(HWND) {}

CWindowImplRoot* CWindowImplRoot::FromHandle(HWND hwnd)
{
  if (!hwnd)
    return nullptr;
  return static_cast<CWindowImplRoot*>(GetPropW(hwnd, kObjectProperty));
}

void CWindowImplRoot::Bind(HWND hwnd)
{
  m_hWnd = hwnd;
  SetPropW(hwnd, kObjectProperty, this);
}

BOOL CWindowImplRoot::SubclassWindow(HWND hwnd)
{
  if (m_hWnd || !IsWindow(hwnd) || FromHandle(hwnd))
    return FALSE;
  Bind(hwnd);
  SetLastError(0);
  const LONG_PTR previous = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoundWindowProc));
  if (!previous) {
    RemovePropW(hwnd, kObjectProperty);
    m_hWnd = nullptr;
    return FALSE;
  }
  m_pfnSuperWindowProc = reinterpret_cast<WNDPROC>(previous);
  return TRUE;
}

BOOL CWindowImplRoot::UnsubclassWindow()
{
  if (!m_hWnd)
    return FALSE;
  const WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
  if (current != &BoundWindowProc)
    return FALSE;
  SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
  RemovePropW(m_hWnd, kObjectProperty);
  m_hWnd = nullptr;
  m_pfnSuperWindowProc = ::DefWindowProcW;
  return TRUE;
}

LRESULT CWindowImplRoot::CallSuperWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  return CallWindowProcW(m_pfnSuperWindowProc, m_hWnd, message, wParam, lParam);
}

LRESULT CWindowImplRoot::CallSuperWindowProc()
{
  if (!m_pCurrentMsg)
    return 0;
  return CallSuperWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

HWND CWindowImplRoot::CreateBoundWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                        int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                        LPVOID param)
{
  if (m_hWnd)
    return nullptr;
  CWindowImplRoot* const outer = t_creating;
  t_creating = this;
  const HWND hwnd =
      CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
  // The first message normally consumes the slot; when the class procedure is
  // not ours it never does.
  if (t_creating == this)
    t_creating = outer;
  if (hwnd && m_hWnd != hwnd && IsWindow(hwnd)) {
    // The window came up without passing through our procedure.
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

LRESULT CALLBACK CWindowImplRoot::BoundWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  CWindowImplRoot* self = FromHandle(hwnd);
  if (!self && t_creating) {
    self = t_creating;
    t_creating = nullptr;
    self->Bind(hwnd);
  }
  if (!self) {
    const WNDPROC orphan = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOrphanProperty));
    if (message == WM_NCDESTROY)
      RemovePropW(hwnd, kOrphanProperty);
    if (orphan)
      return CallWindowProcW(orphan, hwnd, message, wParam, lParam);
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->GetWindowProc()(self, hwnd, message, wParam, lParam);
}

LRESULT CWindowImplRoot::WindowProc(CWindowImplRoot* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  MSG current{hwnd, message, wParam, lParam, 0, {0, 0}};
  const MSG* outer = self->m_pCurrentMsg;
  self->m_pCurrentMsg = &current;
  LRESULT result = 0;
  const BOOL handled = self->ProcessWindowMessage(hwnd, message, wParam, lParam, result, 0);
  if (!handled)
    result = self->CallSuperWindowProc(message, wParam, lParam);
  self->m_pCurrentMsg = outer;
  if (message == WM_NCDESTROY) {
    self->ReleaseFinalWindow(hwnd);
    self->OnFinalMessage(hwnd);  // may delete the object
  }
  return result;
}

void CWindowImplRoot::ReleaseFinalWindow(HWND hwnd)
{
  const WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  if (m_pfnSuperWindowProc != ::DefWindowProcW && current == &BoundWindowProc)
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
  RemovePropW(hwnd, kObjectProperty);
  m_hWnd = nullptr;
}

}  // namespace atl
