#include "atl/Window.h"

#include <unordered_map>

namespace atl {

namespace {

// The object bound to each window, beside the windows rather than in them so
// that subclassed controls keep their own window data. Every message looks
// its object up here: a window property would cost a round trip to the
// window server on some systems for each one. Windows are bound on any
// thread, so the table is shared under a lock that readers take together.
class CBoundObjects {
 public:
  CWindowImplRoot* Find(HWND hwnd)
  {
    AcquireSRWLockShared(&m_lock);
    const auto found = m_objects.find(hwnd);
    CWindowImplRoot* object = found != m_objects.end() ? found->second : nullptr;
    ReleaseSRWLockShared(&m_lock);
    return object;
  }
  void Bind(HWND hwnd, CWindowImplRoot* object)
  {
    AcquireSRWLockExclusive(&m_lock);
    m_objects[hwnd] = object;
    ReleaseSRWLockExclusive(&m_lock);
  }
  // Drops the window's entry when it still names this object.
  void Unbind(HWND hwnd, const CWindowImplRoot* object)
  {
    AcquireSRWLockExclusive(&m_lock);
    const auto found = m_objects.find(hwnd);
    if (found != m_objects.end() && found->second == object)
      m_objects.erase(found);
    ReleaseSRWLockExclusive(&m_lock);
  }

 private:
  SRWLOCK m_lock = SRWLOCK_INIT;
  std::unordered_map<HWND, CWindowImplRoot*> m_objects;
};

CBoundObjects& BoundObjects()
{
  // Never destroyed: windows may still get messages while statics go away.
  static CBoundObjects* objects = new CBoundObjects;
  return *objects;
}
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
    }
    BoundObjects().Unbind(m_hWnd, this);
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
  return BoundObjects().Find(hwnd);
}

void CWindowImplRoot::Bind(HWND hwnd)
{
  m_hWnd = hwnd;
  BoundObjects().Bind(hwnd, this);
}

BOOL CWindowImplRoot::SubclassWindow(HWND hwnd)
{
  if (m_hWnd || !IsWindow(hwnd) || FromHandle(hwnd))
    return FALSE;
  Bind(hwnd);
  SetLastError(0);
  const LONG_PTR previous = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoundWindowProc));
  if (!previous) {
    BoundObjects().Unbind(hwnd, this);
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
  BoundObjects().Unbind(m_hWnd, this);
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
  BoundObjects().Unbind(hwnd, this);
  m_hWnd = nullptr;
}

}  // namespace atl
