/*
 * Lists the shell's drives that qualify for backup and keeps a record behind each row, reached
 * through the row's lParam. FillDrives needs the window from Create and builds the records;
 * LoadFromSet then puts a set's choices into them, RefreshChecks shows them, and SaveToSet writes
 * them back. The record holds the true check state, and the row's box is only its picture. Names
 * and icons are not stored in the rows: the list asks for them through notices that OnNotify
 * answers. Each record belongs to its row and is freed with it.
 */
#include "DriveListView.h"

#include <cwchar>

#include "DriveSettings.h"
#include "Files.h"
#include "ListViewCreate.h"
#include "Owners.h"

namespace {

constexpr COLORREF kListBackground = 0xFFE1D6;
constexpr DWORD kListStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LVS_NOCOLUMNHEADER |
                             LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | LVS_REPORT;

// Floppy drives are never backup sources, whatever their drive type says.
bool IsFloppyRoot(const wchar_t* name)
{
  // The length limit admits "A:" and "A:\" and leaves longer names that start the same way alone.
  return wcslen(name) <= 3 && (_wcsnicmp(name, L"A:", 2) == 0 || _wcsnicmp(name, L"B:", 2) == 0);
}

}  // namespace

CDriveListView::~CDriveListView()
{
  // The window goes while m_shell is still alive, because freeing the rows' records needs it.
  if (m_hWnd != nullptr && IsWindow(m_hWnd))
    DestroyWindow(m_hWnd);
}

HWND CDriveListView::Create(HWND parent, HIMAGELIST largeImages, HIMAGELIST smallImages, UINT controlId)
{
  HWND list = CreateSubclassedListView(*this, parent, kListStyle, RECT{}, controlId,
                                       reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
  if (list == nullptr)
    return nullptr;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  SendMessageW(list, LVM_SETBKCOLOR, 0, kListBackground);
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kListBackground);
  if (largeImages != nullptr) {
    // This changes the caller's own image list. LVS_SHAREIMAGELISTS leaves both lists alive when
    // the window goes, so the caller keeps ownership.
    ImageList_SetBkColor(largeImages, CLR_NONE);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(largeImages));
  }
  if (smallImages != nullptr) {
    ImageList_SetBkColor(smallImages, CLR_NONE);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages));
  }
  SendMessageW(list, LVM_SETVIEW, LV_VIEW_DETAILS, 0);
  LVCOLUMNW column = {};
  column.mask = LVCF_WIDTH | LVCF_TEXT;
  column.cx = 300;
  column.pszText = const_cast<wchar_t*>(L"");
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(list, CCM_SETUNICODEFORMAT, TRUE, 0);
  return list;
}

void CDriveListView::FillDrives()
{
  IShellFolder* desktop = m_shell.GetDesktopFolder();
  LPITEMIDLIST drives = nullptr;
  if (desktop == nullptr || FAILED(SHGetSpecialFolderLocation(m_hWnd, CSIDL_DRIVES, &drives)) || drives == nullptr)
    return;
  CComPointer<IShellFolder> folder;
  if (SUCCEEDED(desktop->BindToObject(drives, nullptr, IID_IShellFolder, folder.PutVoid())))
    AddDriveItems(folder.Get(), drives);
  m_shell.FreePidl(drives);
}

void CDriveListView::AddDriveItems(IShellFolder* folder, LPCITEMIDLIST folderList)
{
  CComPointer<IEnumIDList> items;
  // EnumObjects can return S_FALSE with no enumerator, which SUCCEEDED would let through.
  if (folder->EnumObjects(m_hWnd, SHCONTF_FOLDERS, items.Put()) != S_OK || !items)
    return;
  LPITEMIDLIST relative = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &relative, &fetched) == S_OK && fetched == 1) {
    std::wstring name;
    bool keep = SUCCEEDED(m_shell.GetDisplayName(relative, name, folder, SHGDN_FORPARSING)) && !name.empty() &&
                !IsFloppyRoot(name.c_str()) && IsQualifyingBackupDrive(GetDriveTypeW(name.c_str()));
    if (keep) {
      DWORD attributes = GetFileAttributesW(name.c_str());
      if (IsHiddenSystemFile(attributes))
        keep = false;
    }
    // A rejected entry's item list is freed here; a kept one passes to the record and is freed by
    // FreeItem.
    if (!keep) {
      m_shell.FreePidl(relative);
      continue;
    }
    auto* record = new DriveItem;
    // The record outlives the caller's pointer to the folder, so it holds its own reference,
    // released in FreeItem.
    folder->AddRef();
    record->parent = folder;
    record->relative = relative;
    record->absolute = m_shell.ConcatPidls(folderList, relative);
    lstrcpynW(record->parsingName, name.c_str(), MAX_PATH);

    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = ItemCount();
    // The list fetches text and icon when it needs them, through LVN_GETDISPINFOW, so the row
    // itself holds no copy that could go stale.
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = reinterpret_cast<LPARAM>(record);
    SFGAOF shared = SFGAO_SHARE;
    LPCITEMIDLIST one = relative;
    // GetAttributesOf reads the mask as the question and overwrites it with the answer, so it must
    // hold SFGAO_SHARE beforehand. A shared drive gets overlay image 1.
    if (SUCCEEDED(folder->GetAttributesOf(1, &one, &shared)) && (shared & SFGAO_SHARE)) {
      item.mask |= LVIF_STATE;
      item.state = INDEXTOOVERLAYMASK(1);
      item.stateMask = LVIS_OVERLAYMASK;
    }
    // A failed insertion leaves no row to own the record.
    if (SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
      FreeItem(record);
  }
}

int CDriveListView::ItemCount() const
{
  return m_hWnd != nullptr ? static_cast<int>(SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

// Null for an index out of range, and for a row whose record OnDestroy has already detached, so
// callers test the result.
CDriveListView::DriveItem* CDriveListView::ItemAt(int index) const
{
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  if (!SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
    return nullptr;
  return reinterpret_cast<DriveItem*>(item.lParam);
}

std::wstring CDriveListView::ItemRoot(int index) const
{
  DriveItem* item = ItemAt(index);
  return item != nullptr ? item->parsingName : L"";
}

bool CDriveListView::ItemChecked(int index) const
{
  DriveItem* item = ItemAt(index);
  return item != nullptr && item->checked != 0;
}

// Only the records change; RefreshChecks must follow to bring the boxes in line. Drives are
// matched by first letter without regard to case, so "d:\" in the set finds "D:\", and the first
// match wins.
void CDriveListView::LoadFromSet(const CategorySet& set)
{
  for (int index = 0, count = ItemCount(); index < count; ++index) {
    DriveItem* item = ItemAt(index);
    if (item == nullptr)
      continue;
    item->checked = 1;  // a drive the set does not know yet is a source
    for (const CategoryDiskEntry& disk : set.disks) {
      if (!disk.root.empty() && towupper(disk.root[0]) == towupper(item->parsingName[0])) {
        item->checked = disk.selected ? 1 : 0;
        break;
      }
    }
  }
}

void CDriveListView::SaveToSet(CategorySet& set) const
{
  // The set is rebuilt from the present rows, so entries for drives not listed now are dropped,
  // and LoadFromSet will treat such a drive as new when it returns.
  set.disks.clear();
  for (int index = 0, count = ItemCount(); index < count; ++index) {
    if (DriveItem* item = ItemAt(index))
      set.disks.push_back(CategoryDiskEntry{item->checked ? 1 : 0, item->parsingName});
  }
}

// Moves only the picture: state image 2 is the ticked box, 1 the empty one. Callers change the
// record themselves.
void CDriveListView::ShowCheck(int index, bool checked)
{
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  SendMessageW(m_hWnd, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

void CDriveListView::RefreshChecks()
{
  for (int index = 0, count = ItemCount(); index < count; ++index)
    ShowCheck(index, ItemChecked(index));
}

void CDriveListView::CheckAll()
{
  for (int index = 0, count = ItemCount(); index < count; ++index) {
    if (DriveItem* item = ItemAt(index))
      item->checked = 1;
    ShowCheck(index, true);
  }
}

void CDriveListView::ToggleCheck(int index)
{
  DriveItem* item = ItemAt(index);
  if (item == nullptr)
    return;
  item->checked = item->checked ? 0 : 1;
  ShowCheck(index, item->checked != 0);
}

void CDriveListView::FreeItem(DriveItem* item)
{
  if (item == nullptr)
    return;
  m_shell.FreePidl(item->absolute);
  m_shell.FreePidl(item->relative);
  if (item->parent != nullptr)
    item->parent->Release();
  delete item;
}

LRESULT CDriveListView::OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr || header->hwndFrom != m_hWnd) {
    handled = FALSE;
    return 0;
  }
  if (header->code == LVN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
    auto* item = reinterpret_cast<DriveItem*>(info->item.lParam);
    if (item == nullptr)
      return 0;
    SHFILEINFOW file = {};
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item->absolute), 0, &file, sizeof(file), SHGFI_PIDL | SHGFI_DISPLAYNAME);
      // A drive without a label is named " (C:)" by the shell: the blank goes.
      const wchar_t* name = file.szDisplayName;
      while (*name == L' ')
        ++name;
      lstrcpynW(info->item.pszText, name, info->item.cchTextMax);
    }
    if (info->item.mask & LVIF_IMAGE) {
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item->absolute), 0, &file, sizeof(file),
                     SHGFI_PIDL | SHGFI_SMALLICON | SHGFI_SYSICONINDEX | SHGFI_LINKOVERLAY);
      // The index refers to the system image list, so the small images given to Create must be
      // that list.
      info->item.iImage = file.iIcon;
    }
    return 0;
  }
  if (header->code == LVN_DELETEITEM) {
    FreeItem(reinterpret_cast<DriveItem*>(reinterpret_cast<NMLISTVIEW*>(lParam)->lParam));
    return 0;
  }
  handled = FALSE;
  return 0;
}

LRESULT CDriveListView::OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
  LVHITTESTINFO hit = {};
  hit.pt.x = static_cast<short>(LOWORD(lParam));
  hit.pt.y = static_cast<short>(HIWORD(lParam));
  int row = static_cast<int>(SendMessageW(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // The row test rules out a point above the list, whose LVHT_ABOVE flag has the same value.
  // Handling the click here keeps the default procedure from changing the box without the record.
  if (row >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
    ToggleCheck(row);
    return 0;
  }
  handled = FALSE;
  return 0;
}

// Space never reaches the default procedure, which would change the box but not the record. With
// Ctrl held, or with no focused row, it does nothing.
LRESULT CDriveListView::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
  if (wParam == VK_SPACE) {
    if (GetKeyState(VK_CONTROL) & 0x8000)
      return 0;
    int focused = static_cast<int>(SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focused >= 0)
      ToggleCheck(focused);
    return 0;
  }
  handled = FALSE;
  return 0;
}

// The records are freed here as well, so that none is lost when the parent
// does not pass the list's deletion notices on; the notices then find none.
LRESULT CDriveListView::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
  for (int index = 0, count = ItemCount(); index < count; ++index) {
    DriveItem* record = ItemAt(index);
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = 0;
    // Detaching comes before freeing, so the row at no time points to a freed record.
    SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    FreeItem(record);
  }
  handled = FALSE;
  return 0;
}
