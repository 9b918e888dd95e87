/*
 * Shows backup records as the rows of a report list view with a name, a size and a time column.
 * Each row's data is a Row object owned by m_rows, and the list item carries its address as
 * lParam, which is looked up in m_rows before it is used. Create must come first; rows are then
 * appended, and Sort puts them in order and fits the columns. Deleting an item frees its Row
 * through the delete notice, so the parent has to pass the list's notifications to OnParentNotify.
 * Selection changes and double clicks are reported back to the parent.
 */
#include "BackupFileListView.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "Format.h"
#include "ListViewCreate.h"
#include "Paths.h"
#include "Files.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "WaitCursor.h"

namespace {

// A COLORREF holds blue, green, red from the high byte down: this is red D6, green E1, blue FF, a
// pale blue.
constexpr COLORREF kListBackground = 0xFFE1D6;
// Child, visible, clip siblings and children, tab stop; report view, single
// selection, selection always shown, shared image lists, auto-arrange.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LVS_REPORT |
                             LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
// Teal (red 0, green 80, blue 80 in hex); bitmap pixels of this colour become transparent in the
// icons.
constexpr COLORREF kIconMaskColour = 0x808000;
constexpr int kIconWidth = 16;

struct ColumnSpec {
  UINT textId;
  int width;
  int format;
};
// Indexed by subitem number, so the order must agree with kNameColumn, kSizeColumn and
// kTimeColumn.
constexpr ColumnSpec kColumns[CBackupFileListView::kColumnCount] = {
    {kNameColumnText, 160, LVCFMT_LEFT},
    {kSizeColumnText, 100, LVCFMT_RIGHT},
    {kBackupTimeColumnText, 130, LVCFMT_LEFT},
};

// Compares instead of subtracting: a 64-bit unsigned difference would wrap below zero and not fit
// an int.
int Sign(ULONGLONG a, ULONGLONG b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

CBackupFileListView::CBackupFileListView(UINT iconBitmapId)
    : CSkinListView(kBackupListDeleteKey), m_iconBitmapId(iconBitmapId)
{
}

CBackupFileListView::~CBackupFileListView()
{
  // While this object still handles the window's messages, so the rows are
  // deleted through the list's own path.
  if (m_hWnd != nullptr && IsWindow(m_hWnd))
    DestroyWindow(m_hWnd);
  // Frees rows whose delete notice did not come back through OnParentNotify.
  m_rows.clear();
}

// Answers null when the list already has a window or none could be made. The steps after the
// creation work through m_hWnd, so they need the window attached to this object.
HWND CBackupFileListView::Create(HWND parent, const RECT& rect)
{
  if (m_hWnd != nullptr)
    return nullptr;
  HWND list = CreateSubclassedListView(*this, parent, kListStyle, rect, 0,
                                       reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
  if (list == nullptr)
    return nullptr;

  SendMessageW(list, LVM_SETBKCOLOR, 0, kListBackground);
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kListBackground);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);

  // The icons are loaded once. LVS_SHAREIMAGELISTS keeps the list view from destroying them with
  // its window, so a later Create can use them again.
  if (m_iconBitmapId != kNoRowIcons && m_icons == nullptr) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    m_icons = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(m_iconBitmapId), kIconWidth, 1, kIconMaskColour,
                                   IMAGE_BITMAP, LR_CREATEDIBSECTION | LR_SHARED);
    // The bitmap may be in the program's own module when the parent window belongs to another one.
    if (m_icons == nullptr && instance != GetModuleHandleW(nullptr))
      m_icons = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_iconBitmapId), kIconWidth, 1,
                                     kIconMaskColour, IMAGE_BITMAP, LR_CREATEDIBSECTION | LR_SHARED);
  }
  if (m_icons != nullptr) {
    // Without a background colour the icons are drawn transparently over the row.
    ImageList_SetBkColor(m_icons, CLR_NONE);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_icons));
  }
  SendMessageW(list, CCM_SETUNICODEFORMAT, TRUE, 0);
  InsertColumns();
  m_header.LoadSkin();
  if (HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)))
    m_header.SubclassWindow(header);
  ShowSortIndicator();
  return list;
}

void CBackupFileListView::InsertColumns()
{
  for (int index = 0; index < kColumnCount; ++index) {
    wchar_t text[kUiTextChars] = L"";
    LoadUiString(kColumns[index].textId, text);
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = kColumns[index].format;
    column.cx = kColumns[index].width;
    column.pszText = text;
    column.iSubItem = index;
    SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
  }
}

// The size and time columns get the width of their widest text, header included, and the name
// column takes what is left. With a client width of 500 and columns of 90 and 130 the name gets
// 280. With a client width of 280 only 60 would be left, so it gets the minimum of 80 and the
// columns run past the client area.
void CBackupFileListView::FitColumns()
{
  if (m_hWnd == nullptr || !IsWindow(m_hWnd))
    return;
  // Room for the cell margins, and in a header for the sort indicator.
  constexpr int kCellPadding = 16;
  constexpr int kHeaderPadding = 28;
  constexpr int kMinimumNameWidth = 80;
  auto textWidth = [this](const wchar_t* text) {
    return static_cast<int>(SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
  };
  int widths[kColumnCount] = {};
  const int rows = GetItemCount();
  for (int column = kSizeColumn; column < kColumnCount; ++column) {
    wchar_t text[kUiTextChars] = L"";
    LoadUiString(kColumns[column].textId, text);
    widths[column] = textWidth(text) + kHeaderPadding;
    for (int row = 0; row < rows; ++row) {
      LVITEMW item = {};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = kUiTextChars;
      // The buffer still holds the header or the previous row's text, which would be measured
      // again if the read gave nothing.
      text[0] = L'\0';
      SendMessageW(m_hWnd, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      const int width = textWidth(text) + kCellPadding;
      if (width > widths[column])
        widths[column] = width;
    }
  }
  RECT client = {};
  GetClientRect(m_hWnd, &client);
  const int rest = (client.right - client.left) - widths[kSizeColumn] - widths[kTimeColumn];
  widths[kNameColumn] = rest > kMinimumNameWidth ? rest : kMinimumNameWidth;
  for (int column = 0; column < kColumnCount; ++column) {
    if (static_cast<int>(SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, column, 0)) != widths[column])
      SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(widths[column], 0));
  }
}

// The file must exist, be readable as a backup set and carry the record's GUID. A different
// backup's file at the same path does not count.
int CBackupFileListView::IsBackupAvailable(const BackupSetRecord& record)
{
  if (record.destDudFile[0] == L'\0' || !IsExistingFile(record.destDudFile))
    return 0;
  auto stored = std::make_unique<BackupSetRecord>();
  CBackupSetFile file;
  if (!file.Read(record.destDudFile, *stored))
    return 0;
  return _wcsicmp(stored->guidText, record.guidText) == 0 ? 1 : 0;
}

// Reads the backup's file to set the availability, which is then kept in the row and not checked
// again. The row goes to the end of the list; the caller sorts when its rows are in.
int CBackupFileListView::AddItem(const BackupSetRecord& record, DWORD callerWord1, DWORD callerWord2)
{
  if (m_hWnd == nullptr || !IsWindow(m_hWnd))
    return 0;
  auto row = std::make_unique<Row>();
  row->available = IsBackupAvailable(record);
  row->callerWords[0] = callerWord1;
  row->callerWords[1] = callerWord2;
  row->record = record;
  return InsertRow(std::move(row));
}

// Does not look for the backup's file. The row stays marked as damaged until UpdateItem gives it a
// new record.
int CBackupFileListView::AddDamagedItem(const BackupSetRecord& record)
{
  if (m_hWnd == nullptr || !IsWindow(m_hWnd))
    return 0;
  auto row = std::make_unique<Row>();
  row->damaged = 1;
  row->record = record;
  return InsertRow(std::move(row));
}

int CBackupFileListView::InsertRow(std::unique_ptr<Row> row)
{
  const std::wstring name = RowName(*row);
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = GetItemCount();
  item.pszText = const_cast<wchar_t*>(name.c_str());
  // The list asks for the icon through LVN_GETDISPINFO when it draws, so a changed availability
  // needs no more than a repaint.
  item.iImage = I_IMAGECALLBACK;
  item.lParam = reinterpret_cast<LPARAM>(row.get());
  // Owned before the insertion: the list may already ask for the icon.
  Row* raw = row.get();
  m_rows.push_back(std::move(row));
  const int index = static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0) {
    // The list did not take the item, so no delete notice will come for this row.
    FreeRow(reinterpret_cast<LPARAM>(raw));
    return 0;
  }
  SetColumnTexts(index, *raw);
  return 1;
}

void CBackupFileListView::SetColumnTexts(int index, Row& row)
{
  // What a damaged record says of its size and time is not shown: the
  // figures may be the damage itself.
  std::wstring size;
  wchar_t time[kFormatBufferChars] = L"";
  if (!row.damaged) {
    FormatKBSize(row.record.totalSize, size);
    FILETIME fileTime;
    fileTime.dwLowDateTime = static_cast<DWORD>(row.record.backupTime & 0xFFFFFFFF);
    // Made unsigned before the shift so that no sign bits are drawn in. A time of
    // 0x01D9000012345678 gives the high part 0x01D90000 and the low part 0x12345678.
    fileTime.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(row.record.backupTime) >> 32);
    FormatFileTime(fileTime, time);
  }
  LVITEMW sub = {};
  sub.iSubItem = kSizeColumn;
  sub.pszText = const_cast<wchar_t*>(size.c_str());
  SendMessageW(m_hWnd, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&sub));
  sub.iSubItem = kTimeColumn;
  sub.pszText = time;
  SendMessageW(m_hWnd, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&sub));
}

// The name as shown, which is also the one rows are sorted by. A damaged record without a project
// name falls back to the file name of the path it was found at, or else of its source path.
std::wstring CBackupFileListView::RowName(const Row& row)
{
  if (!row.damaged)
    return row.record.projectName;
  std::wstring name = row.record.projectName;
  if (name.empty()) {
    wchar_t file[MAX_PATH] = L"";
    GetFileNameAndExt(row.record.foundPath[0] != L'\0' ? row.record.foundPath : row.record.sourcePath, file);
    name = file;
  }
  std::wstring text = LoadUiText(kDamagedHistoryRecordNameText);
  const size_t mark = text.find(L"%s");
  if (mark == std::wstring::npos)
    return name;
  // The name is put in by replacement, not by a format call, so a percent sign in it does no harm.
  // A text without the mark gives the bare name.
  return text.replace(mark, 2, name);
}

// Equal sizes or times are ordered by name: of two backups of the same size, "Alpha" comes before
// "beta", since case is ignored. The result is -1, 0 or 1, which SortCallback can negate.
int CBackupFileListView::CompareRows(const Row& a, const Row& b, int column)
{
  const int byName = _wcsicmp(RowName(a).c_str(), RowName(b).c_str());
  int order = 0;
  if (column == kSizeColumn)
    order = Sign(static_cast<ULONGLONG>(a.record.totalSize), static_cast<ULONGLONG>(b.record.totalSize));
  else if (column == kTimeColumn)
    order = Sign(static_cast<ULONGLONG>(a.record.backupTime), static_cast<ULONGLONG>(b.record.backupTime));
  if (order == 0)
    order = byName < 0 ? -1 : (byName > 0 ? 1 : 0);
  return order;
}

// The list passes the lParams of two items and, as the third value, the view that Sort gave it. A
// descending sort negates the whole order, so names of equal sizes run backwards too.
int CALLBACK CBackupFileListView::SortCallback(LPARAM first, LPARAM second, LPARAM self)
{
  auto* view = reinterpret_cast<const CBackupFileListView*>(self);
  const Row* a = view->RowData(first);
  const Row* b = view->RowData(second);
  if (a == nullptr || b == nullptr)
    return 0;
  const int order = CompareRows(*a, *b, view->m_sortColumn);
  return view->m_ascending ? order : -order;
}

void CBackupFileListView::Sort()
{
  if (m_hWnd == nullptr)
    return;
  SendMessageW(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
               reinterpret_cast<LPARAM>(&CBackupFileListView::SortCallback));
  // Adding rows does not fit the columns, so the widths catch up here.
  FitColumns();
}

// A click on the current sort column turns the direction round; a click on another column keeps
// the direction. Both fields are set before Sort because SortCallback reads them.
void CBackupFileListView::OnColumnClick(int column)
{
  if (column < 0 || column >= kColumnCount)
    return;
  if (column == m_sortColumn)
    m_ascending = m_ascending ? 0 : 1;
  m_sortColumn = column;
  Sort();
  ShowSortIndicator();
}

// Gives the row a new record and marks it available without looking at the file, so the caller
// must know that the backup is there. The cell texts are rewritten only for a row that was
// damaged.
int CBackupFileListView::UpdateItem(int row, const BackupSetRecord& record)
{
  Row* data = const_cast<Row*>(GetRow(row));
  if (data == nullptr)
    return 0;
  data->record = record;
  data->available = 1;
  if (data->damaged) {
    // Cleared before the texts are made, because RowName and SetColumnTexts both go by this flag.
    data->damaged = 0;
    const std::wstring name = RowName(*data);
    LVITEMW item = {};
    item.iSubItem = kNameColumn;
    item.pszText = const_cast<wchar_t*>(name.c_str());
    SendMessageW(m_hWnd, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    SetColumnTexts(row, *data);
    FitColumns();
  }
  // The repaint makes the list ask for the icon again.
  InvalidateRect(m_hWnd, nullptr, TRUE);
  return 1;
}

int CBackupFileListView::GetItemCount() const
{
  return m_hWnd != nullptr ? static_cast<int>(SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int CBackupFileListView::GetSelectedRow() const
{
  if (m_hWnd == nullptr)
    return -1;
  // The search starts before the first row. The list allows a single selection, so the first hit
  // is the selected row; -1 means none.
  return static_cast<int>(SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int CBackupFileListView::GetSelectedCount() const
{
  return m_hWnd != nullptr ? static_cast<int>(SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

// The value is matched against the owned rows and not simply cast, so the address of a row already
// freed gives null. This walks m_rows, twice for each comparison of a sort.
CBackupFileListView::Row* CBackupFileListView::RowData(LPARAM param) const
{
  if (param == 0)
    return nullptr;
  for (const auto& row : m_rows) {
    if (reinterpret_cast<LPARAM>(row.get()) == param)
      return row.get();
  }
  return nullptr;
}

const CBackupFileListView::Row* CBackupFileListView::GetRow(int row) const
{
  if (m_hWnd == nullptr || row < 0)
    return nullptr;
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  // Fails for an index past the end, which is how such a row becomes null.
  if (!SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
    return nullptr;
  return RowData(item.lParam);
}

// Gives the first row with this GUID, ignoring case, or -1. With availableOnly, matching rows
// whose backup was not available are passed over.
int CBackupFileListView::FindRow(const wchar_t* guidText, bool availableOnly) const
{
  // An empty GUID text is no backup's: it would match every record whose
  // GUID could not be read.
  if (guidText == nullptr || guidText[0] == L'\0')
    return -1;
  for (int index = 0, count = GetItemCount(); index < count; ++index) {
    const Row* row = GetRow(index);
    if (row != nullptr && _wcsicmp(row->record.guidText, guidText) == 0 && (!availableOnly || row->available))
      return index;
  }
  return -1;
}

void CBackupFileListView::SelectRow(int row)
{
  if (m_hWnd == nullptr || row < 0)
    return;
  LVITEMW item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(m_hWnd, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  // FALSE means that a partly visible row is scrolled fully into view.
  SendMessageW(m_hWnd, LVM_ENSUREVISIBLE, row, FALSE);
}

// The Row is freed during this call by the delete notice, so pointers from GetRow to it are
// invalid afterwards.
BOOL CBackupFileListView::DeleteItem(int row)
{
  if (m_hWnd == nullptr)
    return FALSE;
  return SendMessageW(m_hWnd, LVM_DELETEITEM, row, 0) ? TRUE : FALSE;
}

void CBackupFileListView::DeleteAllItems()
{
  if (m_hWnd != nullptr)
    SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
}

// Finds the row by address; an unknown value changes nothing, so a repeated notice is harmless.
void CBackupFileListView::FreeRow(LPARAM param)
{
  auto found = std::find_if(m_rows.begin(), m_rows.end(), [param](const std::unique_ptr<Row>& row) {
    return reinterpret_cast<LPARAM>(row.get()) == param;
  });
  if (found != m_rows.end())
    m_rows.erase(found);
}

// TRUE means the notice was dealt with here and result is its answer. Notices from other windows
// are turned away first, since the casts below hold for this list's notices.
BOOL CBackupFileListView::OnParentNotify(const NMHDR* header, LRESULT& result)
{
  result = 0;
  if (header == nullptr || m_hWnd == nullptr || header->hwndFrom != m_hWnd)
    return FALSE;
  switch (header->code) {
    case LVN_ITEMCHANGED:
      // Moving the selection changes both the row that loses it and the row that gains it, so the
      // parent can be told more than once for one move.
      PostToParent(kBackupListSelectionChanged);
      return FALSE;
    case LVN_DELETEITEM:
      // Goes by lParam and not by index, because indexes shift as rows are deleted.
      FreeRow(reinterpret_cast<const NMLISTVIEW*>(header)->lParam);
      return TRUE;
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW: {
      // The A and W records share the item layout up to the fields read here.
      auto* info = const_cast<NMLVDISPINFOW*>(reinterpret_cast<const NMLVDISPINFOW*>(header));
      if (info->item.mask & LVIF_IMAGE) {
        const Row* row = GetRow(info->item.iItem);
        // The second picture of the bitmap stands for an available backup, the first for all other
        // rows.
        info->item.iImage = (row != nullptr && row->available) ? 1 : 0;
      }
      return TRUE;
    }
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
      return TRUE;
    case NM_CUSTOMDRAW:
      return m_scrollBinder.ProcessMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header), result);
    // LVN_DELETEALLITEMS ends here too. Answering it with TRUE would stop the notices for the
    // single items, and their rows would stay in m_rows.
    default:
      return FALSE;
  }
}

// Empties the list while its window can still send the delete notices that free the rows. handled
// is then set to FALSE so that the normal handling of the message goes on.
LRESULT CBackupFileListView::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
  {
    CWaitCursor wait;
    SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
  }
  handled = FALSE;
  return 0;
}

LRESULT CBackupFileListView::OnDoubleClick(UINT, WPARAM, LPARAM, BOOL&)
{
  // A double click with no row selected has nothing to activate.
  if (GetSelectedCount() > 0)
    PostToParent(kBackupListActivated);
  return 0;
}
