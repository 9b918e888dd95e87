#include "ScrollBinder.h"

#include <commctrl.h>

namespace {

VepScrollRecord RecordOf(const SCROLLINFO &info)
{
    VepScrollRecord r{};
    r.size = sizeof r;
    r.mask = VEP_SCROLL_ALL;
    r.minimum = info.nMin;
    r.maximum = info.nMax + 1;
    r.position = info.nPos;
    r.page = static_cast<int>(info.nPage);
    r.step = 1;
    r.page2 = static_cast<int>(info.nPage);
    return r;
}

}  // namespace

bool CListScrollBinder::IsBarNeeded(const SCROLLINFO &info)
{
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
        if (!GetScrollInfo(m_list, i == 0 ? SB_HORZ : SB_VERT, &info))
            continue;
        const VepScrollRecord record = RecordOf(info);
        vep::SetScrollInfo(bars[i], &record);
        needed[i] = IsBarNeeded(info);
    }
    LayOutBars(needed[0], needed[1]);
    vep::ShowElement(m_horizontal, needed[0] ? 1 : 0);
    vep::ShowElement(m_vertical, needed[1] ? 1 : 0);
    return 0;
}

void CListScrollBinder::LayOutBars(bool horizontalNeeded, bool verticalNeeded)
{
    // Two bars share the corner: the vertical one stops above the horizontal
    // one, which stops before the vertical one.
    RECT h = m_horizontalFull;
    RECT v = m_verticalFull;
    if (horizontalNeeded && verticalNeeded) {
        if (v.bottom > h.top)
            v.bottom = h.top;
        if (h.right > v.left)
            h.right = v.left;
    }
    RECT current{};
    if (vep::GetLayoutRect(m_horizontal, &current) && !EqualRect(&current, &h))
        vep::SetLayoutRect(m_horizontal, &h);
    if (vep::GetLayoutRect(m_vertical, &current) && !EqualRect(&current, &v))
        vep::SetLayoutRect(m_vertical, &v);
}

BOOL CListScrollBinder::ProcessMessage(UINT message, WPARAM, LPARAM lParam, LRESULT &result)
{
    if (message == WM_NCCALCSIZE) {
        result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR *>(lParam)->code == NM_CUSTOMDRAW)
        Sync();
    return FALSE;
}

int CListScrollBinder::OnBarEvent(VepObj element, int code, intptr_t argument, void *context)
{
    auto *binder = static_cast<CListScrollBinder *>(context);
    if (!binder || !element || !argument || (code != VEP_EVENT_SCROLL && code != VEP_EVENT_SCROLL_END))
        return 0;
    const int position = *reinterpret_cast<const int *>(argument);
    if (element == binder->m_horizontal)
        binder->ScrollTo(true, position);
    else if (element == binder->m_vertical)
        binder->ScrollTo(false, position);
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
    const int difference = position - info.nPos;
    if (difference != 0) {
        if (horizontal) {
            SendMessageW(m_list, LVM_SCROLL, difference, 0);
        } else {
            RECT item{LVIR_BOUNDS};
            SendMessageW(m_list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            SendMessageW(m_list, LVM_SCROLL, 0, (item.bottom - item.top) * difference);
        }
    }
    SendMessageW(m_list, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
    SCROLLINFO set{sizeof set, SIF_POS};
    set.nPos = position;
    SetScrollInfo(m_list, bar, &set, FALSE);
}
