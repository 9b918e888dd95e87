// The backup history dialog: creation, layout, the shown backup and closing.
#include "BackupHistoryDlg.h"

#include <memory>

#include "TextWrap.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

// Slot order must match enum Element, because FindElements pairs names and slots by index: slot 3,
// "cata_link", becomes kRelinkNote, and slot 10, "edit_comment", becomes kComment.
const char* const kElementNames[] = {
    "folder_source",       "vscrl_source",   "hscrl_source", "cata_link",   "view_backupname",
    "view_backuplocation", "butn_ok",        "butn_cancel",  "butn_close1", "view_title",
    "edit_comment",        "vscrl_Comments", "delbutn",      "butn_relink", "butn_browsebackup",
};
// The count is checked here, the order is not: two swapped names still compile and would bind the
// wrong elements.
static_assert(sizeof kElementNames / sizeof kElementNames[0] == 15, "one name per element slot");

// Wrapped texts: a target folder of 260 characters with a line break after
// every few characters still fits.
constexpr int kWrappedCapacity = 2048;

}  // namespace

// Any nonzero mode is stored as 1, because the value is also passed on directly as the show flag
// of the OK and Cancel buttons.
CBackupHistoryDlg::CBackupHistoryDlg(int restoreMode)
    : m_list(kBackupRowIconsBitmap), m_restoreMode(restoreMode ? 1 : 0)
{
  // Must be filled before LoadHistory runs, which compares each whole record's drive identities
  // with m_drives in RelocateDrive.
  BackupDriveSetting::Init(m_drives);
}

CBackupHistoryDlg::~CBackupHistoryDlg()
{
  // Closed here, while the list and the comment box still exist: the list's
  // last notices come to this window, and OnClosing detaches both.
  if (m_hWindow != nullptr && IsWindow(m_hWindow))
    Close();
}

void CBackupHistoryDlg::InitControls()
{
  CSkinDialogBase::InitControls();
  Bind("delbutn", VEP_EVENT_CLICK, &CBackupHistoryDlg::OnDeleteButton);
  // These two handlers receive the event code themselves and act only on VEP_EVENT_RELAYOUT; that
  // is how the native list and edit follow the skin's layout.
  BindMouseHandler("folder_source", &CBackupHistoryDlg::OnListAreaEvent);
  BindMouseHandler("edit_comment", &CBackupHistoryDlg::OnCommentEvent);
  Bind("butn_relink", VEP_EVENT_CLICK, &CBackupHistoryDlg::OnRelinkButton);
  Bind("butn_browsebackup", VEP_EVENT_CLICK, &CBackupHistoryDlg::OnBrowseButton);
  Bind("butn_close1", VEP_EVENT_CLICK, &CBackupHistoryDlg::OnCloseButton1);
}

void CBackupHistoryDlg::FindElements()
{
  for (int index = 0; index < kElementCount; ++index)
    m_elements[index] = FindElement(kElementNames[index]);
}

void CBackupHistoryDlg::OnCreated()
{
  CSkinDialogBase::OnCreated();
  // Everything below reads m_elements, so the lookup comes first. An element that was not found
  // stays null, and each use tests for that.
  FindElements();

  const RECT empty = {0, 0, 0, 0};
  if (HWND list = m_list.Create(m_hWindow, empty)) {
    // The bars are attached before PlaceList, which ends by syncing the binder. The list starts
    // with an empty rectangle and gets its real one there.
    m_list.GetScrollBinder().Attach(m_elements[kSourceHorizontalBar], m_elements[kSourceVerticalBar], list);
    PlaceList();
    SetFocus(list);
  }
  AttachComment();
  MeasureCharacter();

  if (m_elements[kFolderSource] != nullptr)
    vep::RedrawElement(m_elements[kFolderSource]);
  if (m_elements[kTitle] != nullptr)
    vep::SetElementText(m_elements[kTitle],
                        LoadUiText(m_restoreMode ? kRestoreBackupTitleText : kBackupDetailsTitleText).c_str());
  // Restore mode shows OK and Cancel and hides the close button; details mode does the reverse.
  if (m_elements[kOkButton] != nullptr)
    vep::ShowElement(m_elements[kOkButton], m_restoreMode);
  if (m_elements[kCancelButton] != nullptr)
    vep::ShowElement(m_elements[kCancelButton], m_restoreMode);
  if (m_elements[kCloseButton1] != nullptr)
    vep::ShowElement(m_elements[kCloseButton1], m_restoreMode ? 0 : 1);

  // Posted, not called, so the history is read from the message loop after this method has
  // returned.
  PostMessageW(m_hWindow, kHistoryLoad, 0, 0);
  CenterWindow(1);
}

// When the skin has no comment element or no native edit behind it, the box stays unattached;
// later users test m_comment.m_hWnd first.
void CBackupHistoryDlg::AttachComment()
{
  VepObj edit = m_elements[kComment];
  HWND native = edit != nullptr ? vep::GetNativeWindow(edit) : nullptr;
  if (native == nullptr)
    return;
  m_comment.SetElement(edit);
  m_comment.SetHwnd(native);
  SendMessageW(native, EM_LIMITTEXT, kCommentLimit, 0);
  // It shows the comment; what is typed there would not be stored.
  SendMessageW(native, EM_SETREADONLY, TRUE, 0);
  // The dialog is the commands' target: its map sees the edit's updates.
  m_comment.AttachScrollBars(nullptr, m_elements[kCommentBar], native, m_hWindow);
}

LRESULT CBackupHistoryDlg::OnControlColour(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
  // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, as static controls do, so other
  // senders are passed on to the base map. The null test keeps a null lParam from matching an
  // unattached box.
  if (reinterpret_cast<HWND>(lParam) != m_comment.m_hWnd || m_comment.m_hWnd == nullptr) {
    handled = FALSE;
    return 0;
  }
  SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
  SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
  // A system colour brush belongs to Windows and must not be deleted.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

void CBackupHistoryDlg::MeasureCharacter()
{
  const SIZE cell = MeasureElementCharacter(m_elements[kComment], m_hWindow);
  m_charWidth = cell.cx;
  m_charHeight = cell.cy;
}

void CBackupHistoryDlg::PlaceList()
{
  VepObj area = m_elements[kFolderSource];
  if (area == nullptr || m_list.m_hWnd == nullptr)
    return;
  POINT position = {};
  SIZE size = {};
  if (!vep::GetElementPosition(area, &position) || !vep::GetElementSize(area, &size))
    return;
  RECT now = {};
  GetWindowRect(m_list.m_hWnd, &now);
  // Converts both corners from screen to dialog client coordinates, the space the wanted rectangle
  // is in. An element at (10, 20) sized 300 by 200 gives 10, 20, 310, 220.
  MapWindowPoints(nullptr, m_hWindow, reinterpret_cast<POINT*>(&now), 2);
  const RECT wanted = {position.x, position.y, position.x + size.cx, position.y + size.cy};
  // A relayout that leaves the area unchanged ends here, without a repaint or a scroll bar sync.
  if (EqualRect(&now, &wanted))
    return;
  SetWindowPos(m_list.m_hWnd, nullptr, wanted.left, wanted.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(m_list.m_hWnd, nullptr, TRUE);
  m_list.GetScrollBinder().Sync();
}

void CBackupHistoryDlg::SyncCommentBar()
{
  if (m_comment.m_hWnd != nullptr)
    m_comment.SyncScrollBar(m_charWidth, m_charHeight);
}

// The text must not be null. Wrapping needs the element's font and size; if either is unavailable
// or wrapping fails, the text is set unwrapped. Empty text takes that path too and so clears the
// element.
void CBackupHistoryDlg::SetWrappedText(VepObj element, const wchar_t* text)
{
  if (element == nullptr)
    return;
  VepFontRecord font = {};
  SIZE size = {};
  auto wrapped = std::make_unique<wchar_t[]>(kWrappedCapacity);
  wrapped[0] = L'\0';
  bool done = false;
  if (text[0] != L'\0' && vep::GetElementFont(element, &font) && vep::GetElementSize(element, &size)) {
    const RECT area = {0, 0, size.cx, 1000};
    done = WrapTextToWidth(&font, text, &area, m_hWindow, wrapped.get(), kWrappedCapacity, ES_MULTILINE) != 0;
  }
  vep::SetElementText(element, done ? wrapped.get() : text);
}

void CBackupHistoryDlg::ShowSelection()
{
  const int row = m_list.GetSelectedRow();
  // The list owns the row, so the pointer holds only until that row is deleted.
  const CBackupFileListView::Row* data = row >= 0 ? m_list.GetRow(row) : nullptr;
  if (data != nullptr) {
    SetWrappedText(m_elements[kBackupName], CBackupFileListView::RowName(*data).c_str());
    SetWrappedText(m_elements[kBackupLocation], data->record.saveTo);
    // A damaged record's comment gives way to what can be done with it.
    if (m_elements[kComment] != nullptr)
      vep::SetElementText(m_elements[kComment],
                          data->damaged ? LoadUiText(kDamagedHistoryRecordHelpText).c_str() : data->record.comment);
  } else {
    for (Element text : {kBackupName, kBackupLocation, kComment}) {
      if (m_elements[text] != nullptr)
        vep::SetElementText(m_elements[text], L"");
    }
  }
  if (m_elements[kDeleteButton] != nullptr)
    vep::EnableElement(m_elements[kDeleteButton], data != nullptr ? 1 : 0);
  // The note and the relink button appear together, for a selected row whose backup is not
  // available. Without a selection both are hidden.
  const int relink = (data != nullptr && !data->available) ? 1 : 0;
  if (m_elements[kRelinkNote] != nullptr) {
    if (relink)
      vep::SetElementText(m_elements[kRelinkNote],
                          LoadUiText(data->damaged ? kDamagedHistoryRecordNoteText : kBackupNotFoundNoteText).c_str());
    vep::ShowElement(m_elements[kRelinkNote], relink);
  }
  if (m_elements[kRelinkButton] != nullptr)
    vep::ShowElement(m_elements[kRelinkButton], relink);
  // With two rows selected the texts show the first one, but OK is disabled. Activating a row
  // bypasses this button: RestoreSelected then offers a relink if the backup is unavailable.
  if (m_restoreMode && m_elements[kOkButton] != nullptr)
    vep::EnableElement(m_elements[kOkButton], (data != nullptr && data->available && m_list.GetSelectedCount() == 1));
  SyncCommentBar();
}

// Used by LoadHistory when loading fails or the list is empty. Beyond ShowSelection it disables OK
// in details mode too, and it hides the relink controls whatever the list reports.
void CBackupHistoryDlg::ShowNoSelection()
{
  ShowSelection();
  if (m_elements[kRelinkNote] != nullptr)
    vep::ShowElement(m_elements[kRelinkNote], 0);
  if (m_elements[kRelinkButton] != nullptr)
    vep::ShowElement(m_elements[kRelinkButton], 0);
  if (m_elements[kDeleteButton] != nullptr)
    vep::EnableElement(m_elements[kDeleteButton], 0);
  if (m_elements[kOkButton] != nullptr)
    vep::EnableElement(m_elements[kOkButton], 0);
}

int CBackupHistoryDlg::OnListAreaEvent(VepObj, int code, intptr_t)
{
  if (code == VEP_EVENT_RELAYOUT)
    PlaceList();
  return 0;
}

int CBackupHistoryDlg::OnCommentEvent(VepObj element, int code, intptr_t)
{
  if (code == VEP_EVENT_RELAYOUT && m_comment.m_hWnd != nullptr) {
    // The native edit takes its new size first, since the scroll bar is computed from it.
    vep::SyncNativeWindow(element);
    SyncCommentBar();
  }
  return 0;
}

LRESULT CBackupHistoryDlg::OnShowSelection(UINT, WPARAM, LPARAM, BOOL&)
{
  // The notice is posted, so it can arrive when the list window no longer exists.
  if (m_list.m_hWnd != nullptr)
    ShowSelection();
  return 0;
}

LRESULT CBackupHistoryDlg::OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
  LRESULT result = 0;
  // A notice the list does not handle leaves handled FALSE and goes on to the base map.
  handled = m_list.OnParentNotify(reinterpret_cast<const NMHDR*>(lParam), result);
  return result;
}

LRESULT CBackupHistoryDlg::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
  const WORD code = HIWORD(wParam);
  // Menu and accelerator commands carry a zero lParam, which would otherwise match an unattached
  // box. The bar follows text changes and scrolling; handled stays FALSE so the base also sees the
  // command.
  if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_comment.m_hWnd && (code == EN_UPDATE || code == EN_VSCROLL))
    SyncCommentBar();
  handled = FALSE;
  return 0;
}

void CBackupHistoryDlg::OnClosing()
{
  if (m_comment.m_hWnd != nullptr)
    m_comment.UnsubclassWindow();
  // The bars live on with the surface until the window is gone; no event
  // may reach the comment box or the list's binder after this.
  for (Element bar : {kCommentBar, kSourceVerticalBar, kSourceHorizontalBar}) {
    if (m_elements[bar] != nullptr)
      vep::SetEventCallback(m_elements[bar], nullptr, nullptr);
  }
  // Destroyed while the dialog window still exists, so notices sent during destruction still reach
  // m_list through OnNotify. The base closes last.
  if (m_list.m_hWnd != nullptr && IsWindow(m_list.m_hWnd))
    DestroyWindow(m_list.m_hWnd);
  CSkinDialogBase::OnClosing();
}
