/*
 * Couples skin scroll bars to an edit in both directions: a bar's event reaches OnBarEvent, which
 * scrolls the window, and SyncScrollBar reads the edit's lines back into the vertical bar.
 * AttachScrollBars makes the binding and hooks the edit's parent to redirect WM_COMMAND. That hook
 * works on m_parent inside the edit object, so it has to come off before the object goes.
 */
#include "ScrollEdit.h"

#include <commctrl.h>

#include <initializer_list>

CScrollEdit::~CScrollEdit()
{
  // m_window is set while the hook is in place and cleared on WM_NCDESTROY, so a parent that went
  // first is not touched here.
  if (m_parent.m_window && IsWindow(m_parent.m_window))
    RemoveWindowSubclass(m_parent.m_window, &CParentSubclass::Proc, reinterpret_cast<UINT_PTR>(this));
  m_parent.m_window = nullptr;
  // The base class gives the edit its previous procedure back.
}

void CScrollEdit::AttachScrollBars(VepObj horizontal, VepObj vertical, HWND scrolled, HWND commandTarget)
{
  m_horizontal = horizontal;
  m_vertical = vertical;
  m_scrolled = scrolled;
  m_parent.m_commandTarget = commandTarget;
  VepScrollRecord reset{};
  reset.size = sizeof reset;
  reset.mask = 2 | VEP_SCROLL_POS;
  for (VepObj bar : {horizontal, vertical}) {
    if (!bar)
      continue;
    vep::SetEventCallback(bar, &CScrollEdit::OnBarEvent, this);
    vep::SetScrollInfo(bar, &reset);
  }
  // Before the edit is taken over there is no m_hWnd, so the scrolled window serves to find the
  // parent.
  const HWND editWindow = m_hWnd ? m_hWnd : scrolled;
  const HWND parent = editWindow ? GetParent(editWindow) : nullptr;
  // Attaching again under the same parent keeps the hook, which reads the new command target
  // through m_parent; under another parent the old hook comes off first.
  if (parent && parent != m_parent.m_window) {
    if (m_parent.m_window && IsWindow(m_parent.m_window))
      RemoveWindowSubclass(m_parent.m_window, &CParentSubclass::Proc, reinterpret_cast<UINT_PTR>(this));
    m_parent.m_window = nullptr;
    // The object's address is the subclass id, so several edits under one parent each have their
    // own entry in the chain.
    if (SetWindowSubclass(parent, &CParentSubclass::Proc, reinterpret_cast<UINT_PTR>(this),
                          reinterpret_cast<DWORD_PTR>(&m_parent)))
      m_parent.m_window = parent;
  }
}

LRESULT CALLBACK CScrollEdit::CParentSubclass::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                                    DWORD_PTR data)
{
  auto* self = reinterpret_cast<CParentSubclass*>(data);
  switch (message) {
    case WM_COMMAND:
      // A target that is the parent itself would send the command round
      // this subclass for ever; the parent then handles it as usual.
      if (self->m_commandTarget != hwnd) {
        self->m_handled = TRUE;
        // With a null target nothing is sent, yet the return below still keeps the command from
        // the parent's procedure.
        if (self->m_commandTarget)
          SendMessageW(self->m_commandTarget, WM_COMMAND, wParam, lParam);
        return 1;
      }
      break;
    case WM_DESTROY:
      // A target that is already destroyed is forgotten, since Windows may reuse its handle for
      // another window.
      if (self->m_commandTarget && !IsWindow(self->m_commandTarget))
        self->m_commandTarget = nullptr;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &Proc, id);
      self->m_window = nullptr;
      break;
    default:
      break;
  }
  self->m_handled = FALSE;
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

int CScrollEdit::OnBarEvent(VepObj element, int code, intptr_t argument, void* context)
{
  auto* edit = static_cast<CScrollEdit*>(context);
  if (!edit || !element || !argument || (code != VEP_EVENT_SCROLL && code != VEP_EVENT_SCROLL_END))
    return 0;
  const int position = *reinterpret_cast<const int*>(argument);
  int bar;
  UINT message;
  if (element == edit->m_horizontal) {
    bar = SB_HORZ;
    message = WM_HSCROLL;
  } else if (element == edit->m_vertical) {
    bar = SB_VERT;
    message = WM_VSCROLL;
  } else {
    return 0;
  }
  const HWND scrolled = edit->m_scrolled;
  if (!scrolled)
    return 0;
  const LONG_PTR style = GetWindowLongPtrW(scrolled, GWL_STYLE);
  if (bar == SB_VERT && !(style & WS_VSCROLL)) {
    // An edit without its own vertical bar reads a thumb position as a
    // percentage of its text; the skin bar counts lines.
    const int first = static_cast<int>(SendMessageW(scrolled, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (position != first)
      SendMessageW(scrolled, EM_LINESCROLL, 0, position - first);
  } else {
    SendMessageW(scrolled, message, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
  }
  SCROLLINFO set{sizeof set, SIF_POS};
  set.nPos = position;
  SetScrollInfo(scrolled, bar, &set, FALSE);
  return 0;
}

void CScrollEdit::SyncScrollBar(int, int lineHeight)
{
  const HWND edit = m_scrolled ? m_scrolled : m_hWnd;
  if (!m_vertical || !edit)
    return;
  const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  const int first = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  VepScrollRecord record{};
  record.size = sizeof record;
  record.step = 1;
  if (lineHeight != 0) {
    RECT client{};
    GetClientRect(edit, &client);
    // Counts whole lines: a client height of 60 at 16 per line gives 3, so 10 lines make maximum
    // 10 and page 3.
    const int visible = (client.bottom - client.top) / lineHeight;
    record.mask = VEP_SCROLL_ALL;
    record.maximum = lines;
    record.page = visible;
    record.page2 = visible;
    record.position = lines > visible ? first : 0;
  } else {
    record.mask = VEP_SCROLL_RANGE | VEP_SCROLL_POS;
    // Positions count from 0, so the last of 10 lines is 9.
    record.maximum = lines - 1;
    record.position = first;
  }
  vep::SetScrollInfo(m_vertical, &record);
}
