/*
 * Copies a window's native scroll state into two skin bars and turns events of those bars back
 * into scrolling of the window. Attach comes first: it stores the window, the bars and the bars'
 * full rectangles, from which each later layout is computed. After that, state flows to the bars
 * through Sync and back to the window through OnBarEvent. Both binders share the conversion,
 * layout and message helpers; they differ in how they scroll their window and in how they find out
 * that a direction is in use.
 */
#include "ScrollBinder.h"

#include <commctrl.h>

namespace {

VepScrollRecord RecordOf(const SCROLLINFO& info)
{
  VepScrollRecord r{};
  r.size = sizeof r;
  r.mask = VEP_SCROLL_ALL;
  r.minimum = info.nMin;
  // The native maximum is the last value of the range, the record's is one past it: 0 to 99
  // becomes 0 and 100, so the difference is the length of the range.
  r.maximum = info.nMax + 1;
  r.position = info.nPos;
  r.page = static_cast<int>(info.nPage);
  r.step = 1;
  r.page2 = static_cast<int>(info.nPage);
  return r;
}

// Two bars share the corner: the vertical one stops above the horizontal one,
// which stops before the vertical one. A layout rectangle is set only when it
// changes, since every change lays the skin out again.
void LayOutBars(VepObj horizontal, VepObj vertical, const RECT& horizontalFull, const RECT& verticalFull,
                bool horizontalNeeded, bool verticalNeeded)
{
  // Starts from the full rectangles, not the current ones, so a shortened bar grows back once the
  // other is hidden.
  RECT h = horizontalFull;
  RECT v = verticalFull;
  // The tests read only edges that are not changed here, so their order does not matter. With the
  // horizontal bar's top at 184 and the vertical bar's bottom at 200, the vertical bar ends at
  // 184.
  if (horizontalNeeded && verticalNeeded) {
    if (v.bottom > h.top)
      v.bottom = h.top;
    if (h.right > v.left)
      h.right = v.left;
  }
  RECT current{};
  if (horizontal && vep::GetLayoutRect(horizontal, &current) && !EqualRect(&current, &h))
    vep::SetLayoutRect(horizontal, &h);
  if (vertical && vep::GetLayoutRect(vertical, &current) && !EqualRect(&current, &v))
    vep::SetLayoutRect(vertical, &v);
}

BOOL ProcessBinderMessage(UINT message, LPARAM lParam, LRESULT& result, bool* sync)
{
  *sync = false;
  // Answering without changing the proposed rectangle makes the whole window client area, which
  // leaves the native bars no room to appear.
  if (message == WM_NCCALCSIZE) {
    result = 0;
    return TRUE;
  }
  // A control draws after its content or position has changed, which makes this a good moment to
  // sync. The message stays unhandled so that the notification still gets its normal answer.
  if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW)
    *sync = true;
  return FALSE;
}

int PositionOfBarEvent(VepObj element, int code, intptr_t argument, int* position)
{
  // The argument is the address of the new position, not the position itself, so a null one is
  // refused before it is read.
  if (!element || !argument || (code != VEP_EVENT_SCROLL && code != VEP_EVENT_SCROLL_END))
    return 0;
  *position = *reinterpret_cast<const int*>(argument);
  return 1;
}

}  // namespace

bool CListScrollBinder::IsBarNeeded(const SCROLLINFO& info)
{
  // Computed in 64 bits because the span of two int limits can overflow an int. For 0 to 99 the
  // range is 100: a page of 99 needs a bar, a page of 100 does not, and neither does a page of 0.
  const long long range = static_cast<long long>(info.nMax) - info.nMin + 1;
  return info.nPage >= 1 && static_cast<long long>(info.nPage) < range;
}

void CListScrollBinder::Attach(VepObj horizontal, VepObj vertical, HWND list)
{
  m_horizontal = horizontal;
  m_vertical = vertical;
  m_list = list;
  if (horizontal) {
    vep::SetEventCallback(horizontal, &CListScrollBinder::OnBarEvent, this);
    // Must be read before the first Sync, which may shorten the bar to make room for the other.
    vep::GetLayoutRect(horizontal, &m_horizontalFull);
  }
  if (vertical) {
    vep::SetEventCallback(vertical, &CListScrollBinder::OnBarEvent, this);
    vep::GetLayoutRect(vertical, &m_verticalFull);
  }
}

int CListScrollBinder::Sync()
{
  if (!m_horizontal || !m_vertical || !m_list)
    return 1;
  bool needed[2] = {false, false};
  VepObj bars[2] = {m_horizontal, m_vertical};
  for (int i = 0; i < 2; ++i) {
    SCROLLINFO info{sizeof info, SIF_ALL};
    // A direction whose state cannot be read stays not needed, so its bar is hidden below.
    if (!GetScrollInfo(m_list, i == 0 ? SB_HORZ : SB_VERT, &info))
      continue;
    const VepScrollRecord record = RecordOf(info);
    vep::SetScrollInfo(bars[i], &record);
    needed[i] = IsBarNeeded(info);
  }
  // Runs after the loop because the corner is shared only when both directions need a bar.
  LayOutBars(m_horizontal, m_vertical, m_horizontalFull, m_verticalFull, needed[0], needed[1]);
  vep::ShowElement(m_horizontal, needed[0] ? 1 : 0);
  vep::ShowElement(m_vertical, needed[1] ? 1 : 0);
  return 0;
}

BOOL CListScrollBinder::ProcessMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
  bool sync = false;
  const BOOL handled = ProcessBinderMessage(message, lParam, result, &sync);
  if (sync)
    Sync();
  return handled;
}

int CListScrollBinder::OnBarEvent(VepObj element, int code, intptr_t argument, void* context)
{
  auto* binder = static_cast<CListScrollBinder*>(context);
  int position = 0;
  if (!binder || !PositionOfBarEvent(element, code, argument, &position))
    return 0;
  if (element == binder->m_horizontal)
    binder->ScrollTo(true, position);
  else if (element == binder->m_vertical)
    binder->ScrollTo(false, position);
  // Repaints at once, so the rows keep up with the bar while it is being dragged.
  if (binder->m_list)
    UpdateWindow(binder->m_list);
  return 0;
}

void CListScrollBinder::ScrollTo(bool horizontal, int position)
{
  if (!m_list)
    return;
  const int bar = horizontal ? SB_HORZ : SB_VERT;
  SCROLLINFO info{sizeof info, SIF_POS};
  GetScrollInfo(m_list, bar, &info);
  // LVM_SCROLL moves by an amount, not to a position, so the distance from the list's present
  // position is needed.
  const int difference = position - info.nPos;
  if (difference != 0) {
    if (horizontal) {
      SendMessageW(m_list, LVM_SCROLL, difference, 0);
    } else {
      // LVM_GETITEMRECT reads the wanted part from the left member, which is the one set here.
      // Vertical positions count rows but the message wants pixels: from row 10 to 12 at a row
      // height of 18 is 36.
      RECT item{LVIR_BOUNDS};
      SendMessageW(m_list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
      SendMessageW(m_list, LVM_SCROLL, 0, (item.bottom - item.top) * difference);
    }
  }
  // An index of -1 cancels label editing, so no edit box is left open over rows that have moved.
  SendMessageW(m_list, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
  SCROLLINFO set{sizeof set, SIF_POS};
  set.nPos = position;
  // Stores the bar's position as the native one without a redraw; the next difference is taken
  // from it.
  SetScrollInfo(m_list, bar, &set, FALSE);
}

void CWindowScrollBinder::Attach(VepObj horizontal, VepObj vertical, HWND window)
{
  m_horizontal = horizontal;
  m_vertical = vertical;
  m_window = window;
  if (horizontal) {
    vep::SetEventCallback(horizontal, &CWindowScrollBinder::OnBarEvent, this);
    vep::GetLayoutRect(horizontal, &m_horizontalFull);
  }
  if (vertical) {
    vep::SetEventCallback(vertical, &CWindowScrollBinder::OnBarEvent, this);
    vep::GetLayoutRect(vertical, &m_verticalFull);
  }
}

int CWindowScrollBinder::Sync()
{
  if (!m_horizontal || !m_vertical || !m_window)
    return 1;
  SyncOnce();
  SyncOnce();
  return 0;
}

void CWindowScrollBinder::SyncOnce()
{
  bool needed[2] = {false, false};
  VepObj bars[2] = {m_horizontal, m_vertical};
  const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
  for (int i = 0; i < 2; ++i) {
    // Controls such as the tree view hide a bar they no longer need and
    // leave its last state behind: the style says whether it is in use.
    if (!(style & (i == 0 ? WS_HSCROLL : WS_VSCROLL)))
      continue;
    SCROLLINFO info{sizeof info, SIF_ALL};
    if (!GetScrollInfo(m_window, i == 0 ? SB_HORZ : SB_VERT, &info))
      continue;
    const VepScrollRecord record = RecordOf(info);
    vep::SetScrollInfo(bars[i], &record);
    needed[i] = CListScrollBinder::IsBarNeeded(info);
  }
  LayOutBars(m_horizontal, m_vertical, m_horizontalFull, m_verticalFull, needed[0], needed[1]);
  vep::ShowElement(m_horizontal, needed[0] ? 1 : 0);
  vep::ShowElement(m_vertical, needed[1] ? 1 : 0);
}

BOOL CWindowScrollBinder::ProcessMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
  bool sync = false;
  const BOOL handled = ProcessBinderMessage(message, lParam, result, &sync);
  if (sync)
    Sync();
  return handled;
}

int CWindowScrollBinder::OnBarEvent(VepObj element, int code, intptr_t argument, void* context)
{
  auto* binder = static_cast<CWindowScrollBinder*>(context);
  int position = 0;
  if (!binder || !binder->m_window || !PositionOfBarEvent(element, code, argument, &position))
    return 0;
  int bar;
  UINT message;
  if (element == binder->m_horizontal) {
    bar = SB_HORZ;
    message = WM_HSCROLL;
  } else if (element == binder->m_vertical) {
    bar = SB_VERT;
    message = WM_VSCROLL;
  } else {
    return 0;
  }
  // Sends what a native bar would send at the end of a drag, and the window then scrolls itself.
  // The last argument is 0, as for a window's own bars.
  SendMessageW(binder->m_window, message, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
  SCROLLINFO set{sizeof set, SIF_POS};
  set.nPos = position;
  SetScrollInfo(binder->m_window, bar, &set, FALSE);
  return 0;
}
