/*
 * Runs a subclassed report list in which changing the box of a selected row gives all selected
 * rows the same new state. Create makes the window and its single column, then AddItem fills it
 * row by row. Mouse and keyboard input meet in ToggleCheck, which reads and writes the check state
 * in the list itself, so no copy is kept beside it. Outside check mode there are no boxes, and
 * keys that reach the default procedure are reported to the parent.
 */
#include "CheckListView.h"

#include "ListViewCreate.h"

namespace {

constexpr UINT kUncheckedState = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kCheckedState = INDEXTOSTATEIMAGEMASK(2);
constexpr COLORREF kListBackground = 0xFFE1D6;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP |
                             LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;

// Restores the cursor and the list's drawing however the bulk change ends.
class CBulkChange {
 public:
  explicit CBulkChange(HWND list) : m_list(list), m_cursor(SetCursor(LoadCursorW(nullptr, IDC_WAIT)))
  {
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
  }
  ~CBulkChange()
  {
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_list, nullptr, TRUE);
    SetCursor(m_cursor);
  }
  CBulkChange(const CBulkChange&) = delete;
  CBulkChange& operator=(const CBulkChange&) = delete;

 private:
  HWND m_list;
  HCURSOR m_cursor;
};

}  // namespace

CCheckListView::CCheckListView(int checkMode, int deleteEnabled)
    : m_checkMode(checkMode), m_deleteEnabled(deleteEnabled)
{
}

CCheckListView::~CCheckListView()
{
  // The window is destroyed in this body, while the members and this class's message map still
  // exist to serve the messages that destruction sends. IsWindow skips a window that has already
  // gone, as when the parent took it down first.
  if (m_hWnd != nullptr && IsWindow(m_hWnd))
    DestroyWindow(m_hWnd);
}

HWND CCheckListView::Create(HWND parent, HIMAGELIST stateImages, VepObj area, UINT controlId, VepObj horizontalBar,
                            VepObj verticalBar)
{
  HWND list = CreateSubclassedListView(*this, parent, kListStyle, RECT{}, controlId,
                                       reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
  if (list == nullptr)
    return nullptr;
  SendMessageW(list, LVM_SETBKCOLOR, 0, kListBackground);
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kListBackground);
  if (m_checkMode && stateImages != nullptr) {
    auto replaced = reinterpret_cast<HIMAGELIST>(
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(stateImages)));
    // The message returns the image list that was installed before. With LVS_SHAREIMAGELISTS the
    // control does not free it, so it is freed here unless it is the handle just set.
    if (replaced != nullptr && replaced != stateImages)
      ImageList_Destroy(replaced);
  }
  SetupColumn();
  if (area != nullptr) {
    m_area = area;
    vep::SetElementMode(area, 1);
  }
  m_horizontalBar = horizontalBar;
  m_verticalBar = verticalBar;
  if (horizontalBar != nullptr && verticalBar != nullptr)
    m_scrollBinder.Attach(horizontalBar, verticalBar, list);
  return list;
}

void CCheckListView::SetupColumn()
{
  // Full-row selection stays off: a click on the text must only select.
  SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, m_checkMode ? LVS_EX_CHECKBOXES : 0);
  LVCOLUMNW column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  // A provisional width; AddItem fits the column to the text after each insertion.
  column.cx = 10;
  column.pszText = const_cast<wchar_t*>(L"Name");
  SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

int CCheckListView::AddItem(int index, const wchar_t* text)
{
  if (m_hWnd == nullptr)
    return -1;
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(text != nullptr ? text : L"");
  int row = static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0)
    return -1;
  SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
  if (m_checkMode)
    SetRowCheck(row, true);
  return row;
}

bool CCheckListView::IsChecked(int row) const
{
  UINT state = static_cast<UINT>(SendMessageW(m_hWnd, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  return state == kCheckedState;
}

void CCheckListView::SetRowCheck(int row, bool checked)
{
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = checked ? kCheckedState : kUncheckedState;
  SendMessageW(m_hWnd, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The new state comes from the given row alone and is not a flip of each row. With rows 1, 3 and 4
// selected and only 1 checked, toggling 3 checks all three, while toggling 1 clears all three. A
// row outside the selection changes by itself.
void CCheckListView::ToggleCheck(int row)
{
  if (!m_checkMode || m_hWnd == nullptr)
    return;
  bool selected = (SendMessageW(m_hWnd, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  bool checked = !IsChecked(row);
  if (selected) {
    int other = -1;
    while ((other = static_cast<int>(SendMessageW(m_hWnd, LVM_GETNEXTITEM, other, LVNI_SELECTED))) >= 0) {
      if (other != row)
        SetRowCheck(other, checked);
    }
  }
  SetRowCheck(row, checked);
  InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CCheckListView::OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
  if (m_checkMode) {
    LVHITTESTINFO hit = {};
    // The casts keep the sign: 0xFFFE in the low word is -2, not 65534.
    hit.pt.x = static_cast<short>(LOWORD(lParam));
    hit.pt.y = static_cast<short>(HIWORD(lParam));
    int row = static_cast<int>(SendMessageW(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // LVHT_ONITEMSTATEICON shares its value with LVHT_ABOVE, so the row test is needed to rule out
    // a point above the list. A click on the box ends here, or the default procedure would flip
    // the box again.
    if (row >= 0 && hit.flags == LVHT_ONITEMSTATEICON) {
      ToggleCheck(row);
      return 0;
    }
  }
  handled = FALSE;
  return 0;
}

void CCheckListView::SelectAllRows()
{
  CBulkChange change(m_hWnd);
  SetFocus(m_hWnd);
  LVITEMW item = {};
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

void CCheckListView::DeleteSelectedRows()
{
  {
    CBulkChange change(m_hWnd);
    int row;
    // Each search starts from the top because a deletion shifts the later rows: with 2 and 3
    // selected, removing 2 makes 3 the new 2. A refused deletion must end the loop, since the same
    // row would be found for ever.
    while ((row = static_cast<int>(SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED))) >=
           0) {
      if (!SendMessageW(m_hWnd, LVM_DELETEITEM, row, 0))
        break;
    }
  }
  SetFocus(m_hWnd);
}

LRESULT CCheckListView::OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (wParam == VK_SPACE) {
    if (ctrl)
      return 0;
    if (m_checkMode) {
      int focused = static_cast<int>(SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      if (focused >= 0) {
        ToggleCheck(focused);
        return 0;
      }
    }
  } else if ((wParam == 'A' || wParam == 'a') && (ctrl || GetAsyncKeyState(VK_CONTROL) != 0)) {
    SelectAllRows();
  } else if (wParam == VK_DELETE && m_deleteEnabled && SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) > 0) {
    DeleteSelectedRows();
  }
  // Called directly instead of by clearing handled, so the parent's notice is posted after the
  // list has acted on the key.
  LRESULT result = CallSuperWindowProc(message, wParam, lParam);
  if (!m_checkMode) {
    m_keyNotice.hwndFrom = m_hWnd;
    m_keyNotice.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
    m_keyNotice.code = NM_KEYDOWN;
    PostMessageW(GetParent(m_hWnd), WM_NOTIFY, m_keyNotice.idFrom, reinterpret_cast<LPARAM>(&m_keyNotice));
  }
  (void)handled;
  return result;
}

LRESULT CCheckListView::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
