// The file list's window, its rows and its check boxes.
#include "FileBrowserListView.h"

#include <windowsx.h>
// windowsx.h names a macro after the window implementation's operation.
#undef SubclassWindow

#include "Files.h"
#include "Paths.h"
#include "FileSelectionResources.h"
#include "FileSelectionTree.h"
#include "Format.h"
#include "ListViewCreate.h"
#include "Owners.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

// The columns as inserted in file mode; the drive mode replaces their texts.
struct ColumnSpec {
  UINT fileText;
  UINT driveText;
  // Width and format belong to the column position, not to its text: column 1 stays right-aligned
  // when it shows the drive type.
  int width;
  int format;
};
const ColumnSpec kColumns[4] = {
    {kBrowserNameColumnText, kBrowserNameColumnText, 140, LVCFMT_LEFT},
    {kBrowserSizeColumnText, kBrowserTypeColumnText, 90, LVCFMT_RIGHT},
    {kBrowserTypeColumnText, kBrowserTotalSizeColumnText, 120, LVCFMT_LEFT},
    {kBrowserDateModifiedColumnText, kBrowserFreeSpaceColumnText, 120, LVCFMT_LEFT},
};

// The type the shell gives a plain folder ("File folder", Wine's "Folder").
const std::wstring& FolderTypeName()
{
  // The shell is asked once and the answer kept for later calls. SHGFI_USEFILEATTRIBUTES makes it
  // answer from the attribute alone, so no item called "folder" has to exist. On failure the name
  // stays empty.
  static const std::wstring name = [] {
    SHFILEINFOW shell = {};
    if (!SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &shell, sizeof(shell),
                        SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME))
      return std::wstring();
    return std::wstring(shell.szTypeName);
  }();
  return name;
}

// A drive's type by its kind, for a shell that has no type of its own for
// drives and calls one a folder.
UINT DriveKindText(UINT driveType)
{
  switch (driveType) {
    case DRIVE_REMOVABLE:
      return kRemovableDriveTypeText;
    case DRIVE_FIXED:
      return kLocalDiskTypeText;
    case DRIVE_REMOTE:
      return kNetworkDriveTypeText;
    case DRIVE_CDROM:
      return kCdDriveTypeText;
    case DRIVE_RAMDISK:
      return kRamDiskTypeText;
    default:
      // Zero stands for no text of our own; CellText then keeps what the shell gave.
      return 0;
  }
}

}  // namespace

uint64_t DriveBytesFromClusters(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD clusters)
{
  // The first factor is widened so that the whole product is computed in 64 bits. 64 sectors of
  // 512 bytes times 1,000,000 clusters is 32,768,000,000, which would not fit in 32 bits.
  return uint64_t(sectorsPerCluster) * bytesPerSector * clusters;
}

bool GetDriveSpace(const wchar_t* root, bool freeSpace, uint64_t* bytes)
{
  ULARGE_INTEGER available, total, totalFree;
  // The total free space is used, not the amount available to the caller, which can be smaller
  // under a disk quota.
  if (GetDiskFreeSpaceExW(root, &available, &total, &totalFree)) {
    *bytes = freeSpace ? totalFree.QuadPart : total.QuadPart;
    return true;
  }
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
    return false;
  *bytes = DriveBytesFromClusters(sectorsPerCluster, bytesPerSector, freeSpace ? freeClusters : totalClusters);
  return true;
}

CFileBrowserListView::CFileBrowserListView() = default;

CFileBrowserListView::~CFileBrowserListView()
{
  // The window goes first because it still draws with the check images. LVS_SHAREIMAGELISTS keeps
  // the list from destroying them, so they are freed here; the large and small lists remain the
  // caller's.
  if (m_hWnd)
    DestroyWindow(m_hWnd);
  if (m_checkImages)
    ImageList_Destroy(m_checkImages);
}

HWND CFileBrowserListView::Create(HWND parent, HIMAGELIST largeImages, HIMAGELIST smallImages, const RECT& rect,
                                  UINT controlId)
{
  DWORD style =
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // One object serves one window: a second call while it exists returns null and changes nothing.
  if (m_hWnd)
    return nullptr;
  HWND hwnd = CreateSubclassedListView(*this, parent, style, rect, controlId, instance);
  if (!hwnd)
    return nullptr;
  ListView_SetExtendedListViewStyle(hwnd, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  // Asks the list to send its notifications in Unicode form; OnNotify answers the ANSI form of the
  // text request as well.
  SendMessageW(hwnd, CCM_SETUNICODEFORMAT, 1, 0);
  ListView_SetBkColor(hwnd, kSelectionPanelColour);
  ListView_SetTextBkColor(hwnd, kSelectionPanelColour);
  if (largeImages) {
    // Without a background colour of their own the icons are drawn transparently over the panel
    // colour. This changes the caller's image list itself.
    ImageList_SetBkColor(largeImages, CLR_NONE);
    ListView_SetImageList(hwnd, largeImages, LVSIL_NORMAL);
  }
  if (smallImages) {
    ImageList_SetBkColor(smallImages, CLR_NONE);
    ListView_SetImageList(hwnd, smallImages, LVSIL_SMALL);
  }
  // This must follow LVS_EX_CHECKBOXES, which installs the list's standard state images; these
  // then take their place. If loading fails, the standard boxes stay.
  m_checkImages = LoadCheckImages(IDB_FILESEL_LIST_CHECKS);
  if (m_checkImages)
    ListView_SetImageList(hwnd, m_checkImages, LVSIL_STATE);
  // The columns are inserted by the switch to file mode.
  m_columnMode = kDriveColumns;
  // SetColumns does nothing when the mode is unchanged, so the drive mode set just before is what
  // makes this call insert the columns.
  SetColumns(kFileColumns, 1);
  // Without its skin file the header still draws its texts and the arrow.
  m_sortHeader.LoadSkin();
  if (HWND header = ListView_GetHeader(hwnd))
    m_sortHeader.SubclassWindow(header);
  ShowSortIndicator();
  return hwnd;
}

void CFileBrowserListView::SetColumns(uint32_t mode, int insert)
{
  // A nonzero insert creates the four columns and is meant for the first call; later mode switches
  // pass zero and rewrite the existing ones.
  if (mode == m_columnMode)
    return;
  m_columnMode = mode;
  for (int i = 0; i < 4; ++i) {
    std::wstring text = LoadUiText(mode == kDriveColumns ? kColumns[i].driveText : kColumns[i].fileText);
    LVCOLUMNW column = {};
    // The list reads the text during the SendMessageW call below, so a buffer that lives for one
    // pass of the loop is enough.
    column.pszText = text.data();
    if (insert) {
      column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
      column.fmt = kColumns[i].format;
      column.cx = kColumns[i].width;
      SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    } else {
      // Only the text changes; the format goes with it as inserted, since
      // Wine's list drops a header's alignment when it is given a text alone.
      column.mask = LVCF_TEXT | LVCF_FMT;
      column.fmt = kColumns[i].format;
      SendMessageW(m_hWnd, LVM_SETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  }
}

FileSelectionItem* CFileBrowserListView::GetRowRecord(int row) const
{
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  // The list refuses a row index it does not have, and the caller gets null. The pointer returned
  // is borrowed from the tree.
  if (!SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
    return nullptr;
  return reinterpret_cast<FileSelectionItem*>(item.lParam);
}

void CFileBrowserListView::SetRowState(int row, FileCheckState state)
{
  // The state doubles as the index of its check image, counted from 1 and stored in bits 12 to 15:
  // 2 becomes 0x2000. Index 0 draws no box.
  ListView_SetItemState(m_hWnd, row, INDEXTOSTATEIMAGEMASK(state), LVIS_STATEIMAGEMASK);
}

HRESULT CFileBrowserListView::Fill(HTREEITEM treeItem)
{
  CWaitCursor wait;
  // Painting is off while the rows are replaced. Every path has to reach the matching WM_SETREDRAW
  // at the end, or the list would stay frozen; hence no early return in between.
  SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  m_currentFolder = treeItem;
  FileSelectionItem* record = tree ? tree->GetRecord(treeItem) : nullptr;
  ListView_DeleteAllItems(m_hWnd);
  // This stands when there is no tree or no record for the item; the list is then left empty.
  HRESULT result = E_FAIL;
  if (record) {
    CComPointer<IShellFolder> folder;
    // A record without a parent folder is taken as the desktop, the root of the shell's namespace,
    // which cannot be bound from a parent.
    if (record->parentFolder) {
      result = record->parentFolder->BindToObject(record->relativePidl, nullptr, IID_IShellFolder, folder.PutVoid());
    } else {
      folder.Reset(GetDesktopFolder());
      if (folder) {
        // Gives the smart pointer a reference of its own to the desktop folder.
        folder->AddRef();
        result = S_OK;
      }
    }
    // With a null folder the rows are still added below, but AddRow leaves out their overlays and
    // the dimming of hidden items. The failure is still returned.
    if (FAILED(result))
      folder.Detach();
    // Subfolders come from the tree's child items, files from the folder record's own list. The
    // last argument of AddRow tells them apart, since only files are subject to the type filter.
    for (HTREEITEM child = tree->GetChild(treeItem); child; child = tree->GetNextSiblingItem(child)) {
      if (FileSelectionItem* childRecord = tree->GetRecord(child))
        AddRow(childRecord, folder.Get(), false);
    }
    for (FileSelectionItem* file : record->files)
      AddRow(file, folder.Get(), true);
    // AddRow inserts at index 0, so the rows stand in reverse until this sort applies the current
    // column and direction.
    SortRows();
  }
  SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
  return result;
}

void CFileBrowserListView::AddRow(FileSelectionItem* record, IShellFolder* folder, bool file)
{
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = 0;
  // Text and icon are not stored in the row. The list asks for them through LVN_GETDISPINFO when
  // it needs them, so a large folder fills without looking up each cell.
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.iImage = I_IMAGECALLBACK;
  // The row holds a bare pointer, so the record must outlive the row.
  item.lParam = reinterpret_cast<LPARAM>(record);
  if (folder) {
    // The attributes go both ways: the mask says which are wanted, and the call replaces it with
    // those the item has.
    ULONG attributes = SFGAO_DISPLAYATTRMASK;
    LPCITEMIDLIST relative = record->relativePidl;
    if (SUCCEEDED(folder->GetAttributesOf(1, &relative, &attributes))) {
      UINT overlay = 0;
      if (attributes & SFGAO_SHARE)
        overlay |= 1;
      if (attributes & SFGAO_LINK)
        overlay |= 2;
      item.mask |= LVIF_STATE;
      // A hidden link gives overlay 2, stored as 0x200, plus LVIS_CUT, 0x4: together 0x204.
      // LVIS_CUT draws the icon dimmed.
      item.state = INDEXTOOVERLAYMASK(overlay) | ((attributes & SFGAO_HIDDEN) ? LVIS_CUT : 0);
      item.stateMask = LVIS_OVERLAYMASK | LVIS_CUT;
    }
  }
  // The check state is set in a second step, by the index the list returns; a negative index means
  // that the row was not inserted.
  int row = static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row >= 0)
    SetRowState(row, ShownCheckState(record, file));
}

bool CFileBrowserListView::IsFileRow(const FileSelectionItem* record) const
{
  FileSelectionItem* folder = tree ? tree->GetRecord(m_currentFolder) : nullptr;
  if (!folder || !record)
    return false;
  // Compares addresses, not paths: a row shares the very record the tree holds. The search is
  // linear and runs again for each row that RefreshRowChecks visits.
  for (const FileSelectionItem* file : folder->files) {
    if (file == record)
      return true;
  }
  return false;
}

FileCheckState CFileBrowserListView::ShownCheckState(const FileSelectionItem* record, bool file) const
{
  // The counters and the backup pass over a file that the file types leave
  // out, whatever its record holds; a box, checked or not, would promise
  // otherwise. The tree's lists are those of its latest count.
  if (file && tree && !tree->PassesExtensionFilter(record->path.c_str()))
    return FCS_NONE;
  return record->checkState;
}

void CFileBrowserListView::RefreshRowChecks()
{
  if (!m_hWnd)
    return;
  int count = ListView_GetItemCount(m_hWnd);
  for (int row = 0; row < count; ++row) {
    if (FileSelectionItem* record = GetRowRecord(row))
      SetRowState(row, ShownCheckState(record, IsFileRow(record)));
  }
}

void CFileBrowserListView::DeleteAllItems()
{
  // Without a current folder, ToggleRow changes just the record and does not look up an item in
  // the tree.
  m_currentFolder = nullptr;
  if (m_hWnd)
    ListView_DeleteAllItems(m_hWnd);
}

void CFileBrowserListView::UpdateItemCheck(const FileSelectionItem* record)
{
  int count = ListView_GetItemCount(m_hWnd);
  for (int row = 0; row < count; ++row) {
    // Matched by address, so a separate record for the same path is not updated by this call.
    if (GetRowRecord(row) == record)
      SetRowState(row, ShownCheckState(record, IsFileRow(record)));
  }
}

void CFileBrowserListView::RedrawHeader()
{
  HWND header = ListView_GetHeader(m_hWnd);
  // RDW_UPDATENOW repaints the header before the call returns instead of waiting for the next
  // paint message.
  if (header)
    RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

bool CFileBrowserListView::CellText(FileSelectionItem* record, int column, std::wstring& text)
{
  // With SHGFI_PIDL the shell reads its path argument as an item id list, hence the cast.
  auto pidl = reinterpret_cast<LPCWSTR>(record->absolutePidl);
  SHFILEINFOW shell = {};
  bool drives = m_columnMode == kDriveColumns;
  if (column == 0) {
    if (!SHGetFileInfoW(pidl, 0, &shell, sizeof(shell), SHGFI_PIDL | SHGFI_DISPLAYNAME))
      return false;
    text = shell.szDisplayName;
    return true;
  }
  // The type is column 2 for files and column 1 for drives.
  if ((!drives && column == 2) || (drives && column == 1)) {
    if (!SHGetFileInfoW(pidl, 0, &shell, sizeof(shell), SHGFI_PIDL | SHGFI_TYPENAME))
      return false;
    text = shell.szTypeName;
    if (drives && (text.empty() || text == FolderTypeName())) {
      std::wstring root;
      // A drive's parsing name is its root path, which GetDriveTypeW expects. If the name or a
      // known kind is lacking, the shell's text stays.
      const UINT kind = SUCCEEDED(GetDisplayName(record->absolutePidl, root, nullptr, SHGDN_FORPARSING))
                            ? DriveKindText(GetDriveTypeW(root.c_str()))
                            : 0;
      if (kind)
        text = LoadUiText(kind);
    }
    return true;
  }
  if (!drives && column == 1) {
    WIN32_FIND_DATAW entry;
    CFindHandle find(FindFirstFileW(VerbatimPathForm(record->path).c_str(), &entry));
    if (!find.IsOpen())
      return false;
    // Folders get no size: returning false leaves the cell without text.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      return false;
    FormatKBSize(static_cast<LONGLONG>(EntryFileSize(entry)), text);
    return true;
  }
  if (!drives && column == 3) {
    WIN32_FIND_DATAW entry;
    if (!FindItemFile(record->absolutePidl, &entry))
      return false;
    wchar_t buffer[kFormatBufferChars] = {};
    if (!FormatFileTimeLocal(entry.ftLastWriteTime, buffer))
      return false;
    text = buffer;
    return true;
  }
  if (drives && (column == 2 || column == 3)) {
    std::wstring root;
    if (FAILED(GetDisplayName(record->absolutePidl, root, nullptr, SHGDN_FORPARSING)))
      return false;
    UINT type = GetDriveTypeW(root.c_str());
    // Removable and network drives show no sizes, and the drive is not queried for them.
    if (type != DRIVE_FIXED && type != DRIVE_CDROM && type != DRIVE_RAMDISK)
      return false;
    uint64_t bytes = 0;
    // Column 3 is the free space, column 2 the total.
    if (!GetDriveSpace(root.c_str(), column == 3, &bytes))
      return false;
    wchar_t buffer[kFormatBufferChars] = {};
    FormatByteSize(static_cast<LONGLONG>(bytes), buffer);
    text = buffer;
    return true;
  }
  return false;
}

void CFileBrowserListView::OnGetDispInfo(NMLVDISPINFOW* info)
{
  auto* record = reinterpret_cast<FileSelectionItem*>(info->item.lParam);
  if (!record)
    return;
  std::wstring text;
  // The text goes into the list's own buffer. lstrcpynW cuts it to cchTextMax characters including
  // the terminator; when CellText fails the buffer is left as it came.
  if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0 &&
      CellText(record, info->item.iSubItem, text))
    lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
  if (info->item.mask & LVIF_IMAGE)
    ShellIconIndex(record->absolutePidl, SHGFI_SMALLICON | SHGFI_LINKOVERLAY, &info->item.iImage);
}

void CFileBrowserListView::OnGetDispInfoA(NMLVDISPINFOA* info)
{
  auto* record = reinterpret_cast<FileSelectionItem*>(info->item.lParam);
  if (!record)
    return;
  std::wstring text;
  if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0 &&
      CellText(record, info->item.iSubItem, text)) {
    int written =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, info->item.pszText, info->item.cchTextMax, nullptr, nullptr);
    // The conversion returns 0 when the text does not fit, and may leave the buffer unterminated.
    // Ending it at the last byte keeps the part that was written.
    if (written == 0)
      info->item.pszText[info->item.cchTextMax - 1] = '\0';
  }
  if (info->item.mask & LVIF_IMAGE)
    ShellIconIndexA(record->absolutePidl, SHGFI_SMALLICON | SHGFI_LINKOVERLAY, &info->item.iImage);
}

LRESULT CFileBrowserListView::OnNotify(NMHDR* header, bool* handled)
{
  *handled = true;
  switch (header->code) {
    case LVN_GETDISPINFOW:
      OnGetDispInfo(reinterpret_cast<NMLVDISPINFOW*>(header));
      return 0;
    case LVN_GETDISPINFOA:
      OnGetDispInfoA(reinterpret_cast<NMLVDISPINFOA*>(header));
      return 0;
    case LVN_DELETEITEM:
      return 0;  // the rows' records belong to the tree
    case LVN_COLUMNCLICK:
      // For this notification iSubItem holds the number of the clicked column.
      OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    default: {
      // Custom draw goes on to the list; the skin bars follow its scroll state.
      LRESULT result = 0;
      *handled = ProcessMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header), result) != FALSE;
      return result;
    }
  }
}

void CFileBrowserListView::ToggleRow(int row)
{
  // Posted rather than sent, so the parent handles it after this toggle is done. It goes out even
  // if the row turns out not to be toggled.
  PostMessageW(GetParent(m_hWnd), WM_FILESEL_CHECKCHANGING, 0, 0);
  FileSelectionItem* record = GetRowRecord(row);
  if (!record || ShownCheckState(record, IsFileRow(record)) == FCS_NONE)
    return;
  FileCheckState state = record->checkState;
  FileCheckState next = ToggleCheckState(state);
  if (next == state)
    return;
  SetRowState(row, next);
  if (!tree || !m_currentFolder) {
    record->checkState = next;
    return;
  }
  HTREEITEM subfolder = nullptr;
  // Finding a child item tells a subfolder from a file. For a subfolder the new state is left to
  // the tree, so record->checkState is not written in this branch.
  if (tree->FindChildByRecord(m_currentFolder, record, &subfolder)) {
    tree->ApplyCheckChange(subfolder);
    tree->SyncAliasItems(subfolder, record);
  } else {
    HTREEITEM root = tree->GetRoot();
    // The root's file list may hold another record for the same path, compared without regard to
    // case; it gets the same state. In the root itself the record is already the one listed there.
    if (m_currentFolder != root) {
      if (FileSelectionItem* rootRecord = tree->GetRecord(root)) {
        for (FileSelectionItem* file : rootRecord->files) {
          if (_wcsicmp(file->path.c_str(), record->path.c_str()) == 0) {
            file->checkState = next;
            break;
          }
        }
      }
    }
    record->checkState = next;
    tree->SyncAliasItems(m_currentFolder, record);
    tree->UpdateAncestors(next, m_currentFolder);
  }
  tree->NotifySelectionChanged(1);
  HTREEITEM root = tree->GetRoot();
  // In the root, the change may have reached other records shown in this list, so the rows of its
  // subfolders and files are all set again from their records.
  if (m_currentFolder == root) {
    for (HTREEITEM child = tree->GetChild(root); child; child = tree->GetNextSiblingItem(child))
      UpdateItemCheck(tree->GetRecord(child));
    if (FileSelectionItem* rootRecord = tree->GetRecord(root)) {
      for (FileSelectionItem* file : rootRecord->files)
        UpdateItemCheck(file);
    }
  }
}

int CFileBrowserListView::HitStateIcon(LPARAM position, int* row)
{
  LVHITTESTINFO hit = {};
  // These macros keep the sign, so a point left of or above the client area stays negative: 0xFFFF
  // is read as -1.
  hit.pt.x = GET_X_LPARAM(position);
  hit.pt.y = GET_Y_LPARAM(position);
  *row = ListView_HitTest(m_hWnd, &hit);
  if (*row < 0)
    return -1;
  // The result is 1 on the check box, 0 elsewhere on a row and -1 off the rows; row is valid for
  // the first two.
  return (hit.flags & LVHT_ONITEMSTATEICON) ? 1 : 0;
}

LRESULT CFileBrowserListView::ProcessControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
  int row = -1;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // A press away from the box leaves the caller's handled flag as it was.
      if (HitStateIcon(lParam, &row) == 1) {
        ToggleRow(row);
        *handled = true;
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      int hit = HitStateIcon(lParam, &row);
      if (hit < 0)
        return 0;
      *handled = true;
      // The second of two quick clicks arrives as a double click, not as another button press.
      // Without this case it would not toggle the box.
      if (hit == 1) {
        ToggleRow(row);
        return 0;
      }
      HTREEITEM subfolder = nullptr;
      FileSelectionItem* record = GetRowRecord(row);
      // A double click on a subfolder selects it in the tree; on a file it toggles the check.
      if (tree && record && tree->FindChildByRecord(m_currentFolder, record, &subfolder))
        TreeView_SelectItem(tree->GetHwnd(), subfolder);
      else
        ToggleRow(row);
      return 0;
    }
    case WM_KEYDOWN:
      // Ctrl+Space is left to the list, which uses it for selection. Plain Space toggles the
      // focused row, which need not be selected.
      if (wParam == VK_SPACE && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        int focused = ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
        if (focused >= 0) {
          ToggleRow(focused);
          *handled = true;
        }
      }
      return 0;
    default: {
      // Behind the list's own map: the skin scroll bars' chain.
      LRESULT result = 0;
      *handled = ProcessMessage(message, wParam, lParam, result) != FALSE;
      return result;
    }
  }
}
