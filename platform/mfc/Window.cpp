/*
 * Connects window handles to CWnd objects and routes their messages. SubclassWindow binds an
 * object and installs AfxWndProc, which looks the object up and calls WindowProc; from there
 * OnWndMsg searches the message maps, and whatever they do not take goes to the previous window
 * procedure. Commands get a second chance at the application object. FromHandle also serves
 * handles nobody has bound, through cached view objects that receive no messages. WM_NCDESTROY
 * ends a binding.
 */
#include "mfc/Window.h"

#include "mfc/App.h"
#include "mfc/Gdi.h"

#include <map>
#include <memory>

namespace {

// Windows bound to objects, and the views made for other handles. Both are
// touched only by the UI thread.
std::map<HWND, CWnd*>& BoundWindows()
{
  static std::map<HWND, CWnd*> bound;
  return bound;
}

std::map<HWND, std::unique_ptr<CWnd>>& ViewWindows()
{
  static std::map<HWND, std::unique_ptr<CWnd>> views;
  return views;
}

bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap()
{
  static const MessageEntry entries[] = {MessageEntry{0, 0, nullptr}};
  // This is the root of every chain: its null base stops the search in FindMessageEntry.
  static const MessageMap map{nullptr, entries};
  return &map;
}

const MessageEntry* CCmdTarget::FindMessageEntry(UINT message, UINT id) const
{
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const MessageEntry* entry = map->entries; entry->message != 0; ++entry) {
      // The most derived table is searched first, so its entry hides a base class's entry for the
      // same message. The id matters only for WM_COMMAND.
      if (entry->message == message && (message != WM_COMMAND || entry->id == id))
        return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id)
{
  const MessageEntry* entry = FindMessageEntry(WM_COMMAND, id);
  if (!entry)
    return FALSE;
  entry->invoke(this, id, 0);
  return TRUE;
}

namespace mfc_detail {

// The whole color family shares one table entry, so the kind has to be recovered from the message
// being handled: WM_CTLCOLORSTATIC (0x0138) minus WM_CTLCOLORMSGBOX (0x0132) gives 6, which is
// CTLCOLOR_STATIC.
LRESULT InvokeCtlColor(CCmdTarget* target, WPARAM wParam, LPARAM lParam, HBRUSH (*call)(CCmdTarget*, CDC*, CWnd*, UINT))
{
  // CTLCOLOR_MSGBOX to CTLCOLOR_STATIC follow the order of the messages.
  const UINT kind = static_cast<CWnd*>(target)->GetCurrentMessage() - WM_CTLCOLORMSGBOX;
  // A borrowed view on the stack: the system keeps the context, and a handler must not hold on to
  // the pointer after it returns.
  CDC dc(reinterpret_cast<HDC>(wParam));
  CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
  return reinterpret_cast<LRESULT>(call(target, &dc, control, kind));
}

LRESULT InvokeEraseBkgnd(CCmdTarget* target, WPARAM wParam, BOOL (*call)(CCmdTarget*, CDC*))
{
  CDC dc(reinterpret_cast<HDC>(wParam));
  return call(target, &dc);
}

}  // namespace mfc_detail

CWnd::~CWnd()
{
  // Views made by FromHandle also carry a handle but are not in this map, so destroying one leaves
  // the window and its binding alone.
  if (m_hWnd && BoundWindows().count(m_hWnd) && BoundWindows()[m_hWnd] == this) {
    if (m_previousProc)
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
    BoundWindows().erase(m_hWnd);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
  auto found = BoundWindows().find(hwnd);
  return found == BoundWindows().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
  if (!hwnd)
    return nullptr;
  if (CWnd* bound = FromHandlePermanent(hwnd))
    return bound;
  std::unique_ptr<CWnd>& view = ViewWindows()[hwnd];
  if (!view) {
    // The handle is set directly instead of through Attach, which keeps the view out of
    // BoundWindows, so a real object can still be attached to this window later.
    view = std::make_unique<CWnd>();
    view->m_hWnd = hwnd;
  }
  return view.get();
}

BOOL CWnd::Attach(HWND hwnd)
{
  // One object holds at most one window and one window has at most one bound object; a second
  // binding is refused, not replaced.
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
    return FALSE;
  m_hWnd = hwnd;
  BoundWindows()[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach()
{
  HWND hwnd = m_hWnd;
  if (hwnd) {
    if (m_previousProc) {
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
      m_previousProc = nullptr;
    }
    BoundWindows().erase(hwnd);
  }
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
  // The map entry must exist before the procedure is swapped, because AfxWndProc sends messages
  // for unknown windows straight to DefWindowProcW.
  if (!Attach(hwnd))
    return FALSE;
  m_previousProc =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
  return TRUE;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2); }

void CWnd::SetFont(CFont* font, BOOL redraw)
{
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  // Bits are removed before others are added, so a bit named in both ends up set. For example,
  // 0x300 with 0x100 removed and 0x008 added becomes 0x208.
  const LONG_PTR changed = (style & ~static_cast<LONG_PTR>(remove)) | add;
  if (changed == style)
    return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, changed);
  if (flags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::CenterWindow()
{
  CRect window;
  GetWindowRect(&window);
  CRect area;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  // A hidden or minimized owner gives no useful place to center on, so the work area of the
  // nearest monitor is used instead.
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
    ::GetWindowRect(owner, &area);
  } else {
    MONITORINFO monitor{sizeof(monitor)};
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    area = monitor.rcWork;
  }
  // With an area starting at 100 and 800 wide, a window 300 wide goes to 100 + (800 - 300) / 2 =
  // 350.
  const int x = area.left + (area.Width() - window.Width()) / 2;
  const int y = area.top + (area.Height() - window.Height()) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  CWnd* wnd = FromHandlePermanent(hwnd);
  if (!wnd)
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return wnd->WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // A handler can cause further messages to this same window before it returns. Saving the outer
  // message and restoring it afterwards keeps Default() working on the right one.
  const CurrentMessage outer = m_current;
  m_current = {message, wParam, lParam};
  LRESULT result = 0;
  if (message == WM_NCDESTROY) {
    // Default processing has to come before Detach, which clears m_previousProc. This message
    // skips the message maps, so a table entry for it is not called.
    result = DefWindowProc(message, wParam, lParam);
    Detach();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
      app->m_pMainWnd = nullptr;
    m_current = outer;
    // Runs last, and only a local is used after it, so an override may delete the object.
    PostNcDestroy();
    return result;
  }
  if (!OnWndMsg(message, wParam, lParam, &result))
    result = DefWindowProc(message, wParam, lParam);
  m_current = outer;
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam))
      return FALSE;
    *result = 0;
    return TRUE;
  }
  const MessageEntry* entry = FindMessageEntry(IsCtlColorMessage(message) ? UV_WM_CTLCOLOR_ANY : message, 0);
  if (!entry)
    return FALSE;
  *result = entry->invoke(this, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
  // The high word, which holds a control's notification code, is dropped: 0x03000005 runs the
  // handler for id 5 just as 0x00000005 does.
  const UINT id = LOWORD(wParam);
  if (OnCmdMsg(id))
    return TRUE;
  // Commands nobody in the window handles go on to the application.
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(id) : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // For a subclassed window this is the procedure it had before, such as the dialog manager's;
  // other windows get the system default.
  if (m_previousProc)
    return ::CallWindowProcW(m_previousProc, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Repeats the message now being handled with its original arguments, so it is meaningful only
// inside a handler.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
