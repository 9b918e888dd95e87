// The tree window: creation, the message map, display information, selection
// changes and the toggles by mouse and keyboard.
#include "FileSelectionTree.h"

#include <windowsx.h>

#include "FileBrowserListView.h"
#include "FileSelectionResources.h"

namespace {

const wchar_t kTreeClass[] = L"UvFileSelectionTree";
// The order is fixed: other methods use the positions as numbers, 0 for My Computer and 3, 2, 1
// and 7 for the folders left out of the tree.
const int kSpecialFolders[8] = {CSIDL_DRIVES,  CSIDL_CONTROLS, CSIDL_NETWORK, CSIDL_BITBUCKET,
                                CSIDL_NETHOOD, CSIDL_PERSONAL, CSIDL_DESKTOP, CSIDL_INTERNET};

// FALSE means that a missing folder is not created. An empty result stands for a folder that is
// unknown.
std::wstring SpecialFolderPath(int csidl)
{
  wchar_t buffer[MAX_PATH + 1] = {};
  if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
    return std::wstring();
  return buffer;
}

}  // namespace

// Reads the known folders once, before any window exists. A special folder the system does not
// offer leaves its slot empty, and IsSpecialFolder then passes it by.
CFileSelectionTree::CFileSelectionTree()
{
  m_desktopPath = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
  m_myDocumentsPath = SpecialFolderPath(CSIDL_PERSONAL);
  m_commonDesktopPath = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
  for (int i = 0; i < 8; ++i) {
    if (FAILED(SHGetSpecialFolderLocation(nullptr, kSpecialFolders[i], m_specialPidls[i].Put())))
      m_specialPidls[i].Reset();
    if (m_specialPidls[i] &&
        FAILED(GetDisplayName(m_specialPidls[i].Get(), m_specialPaths[i], nullptr, SHGDN_FORPARSING)))
      m_specialPaths[i].clear();
  }
}

CFileSelectionTree::~CFileSelectionTree()
{
  // The worker reads this object's members: it is stopped and joined here,
  // before they go, not left to the base destructor.
  StopSizeWorker();
  // Destroying the window deletes the items, and their records are freed through OnNotify, so this
  // must happen while the object is still whole.
  if (m_hWnd)
    DestroyWindow(m_hWnd);
  UnregisterShellNotify();
  m_shellLibrary.Close();
  for (CItemIdList& pidl : m_specialPidls)
    pidl.Close();
  // A tree control does not destroy its image lists. This one was loaded by Create and goes after
  // the window that uses it; the system list belongs to the caller and is left alone.
  if (m_checkImages)
    ImageList_Destroy(m_checkImages);
}

// Makes the window once; a second call while it exists returns null and changes nothing.
HWND CFileSelectionTree::Create(HWND parent, HIMAGELIST systemImages, const RECT& rect, UINT controlId)
{
  if (m_hWnd)
    return nullptr;
  m_parent = parent;
  DWORD style = WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS |
                TVS_CHECKBOXES | TVS_TRACKSELECT;
  // Without a control id the object's address serves, which differs between trees alive at the
  // same time.
  UINT_PTR id = controlId ? controlId : reinterpret_cast<UINT_PTR>(this);
  HWND hwnd = CreateSuperclassWindow(kTreeClass, RegisterSuperclass(WC_TREEVIEWW, kTreeClass), style, rect, parent, id);
  if (!hwnd)
    return nullptr;
  m_checkImages = LoadCheckImages(IDB_FILESEL_TREE_CHECKS);
  if (systemImages) {
    TreeView_SetImageList(hwnd, systemImages, TVSIL_NORMAL);
    ImageList_SetBkColor(systemImages, CLR_NONE);
  }
  if (m_checkImages) {
    // The check states include mixed and no box at all, more than the on and off of
    // TVS_CHECKBOXES, so the state pictures come from this list.
    TreeView_SetImageList(hwnd, m_checkImages, TVSIL_STATE);
    ImageList_SetBkColor(m_checkImages, CLR_NONE);
  }
  TreeView_SetBkColor(hwnd, kSelectionPanelColour);
  return hwnd;
}

LRESULT CFileSelectionTree::ProcessControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
  switch (message) {
    case WM_FILESEL_RECOUNT:
      *handled = true;
      return OnRecount(wParam);
    case WM_FILESEL_SHELLNOTIFY:
      // The tree shows what was there when a folder was first opened; a change
      // in the namespace alters nothing already listed.
      *handled = true;
      return 0;
    case WM_KEYDOWN:
      *handled = OnKeyDown(wParam);
      return 0;
    // The control deletes its items, and with them the records, as destruction goes on, so the
    // worker has to be stopped before that. The destructor makes both calls as well, so they must
    // bear being repeated.
    case WM_DESTROY:
      UnregisterShellNotify();
      StopSizeWorker();
      return 0;  // left to the control so that destruction goes on
    default: {
      // Behind the tree's own map: the skin scroll bars' chain.
      LRESULT result = 0;
      *handled = ProcessMessage(message, wParam, lParam, result) != FALSE;
      return result;
    }
  }
}

// Takes the notifications sent back to the tree. Wide and ANSI forms are both answered, because
// the parent window decides which of them the control sends.
LRESULT CFileSelectionTree::OnNotify(NMHDR* header, bool* handled)
{
  *handled = false;
  switch (header->code) {
    case TVN_GETDISPINFOW:
      OnGetDispInfo(reinterpret_cast<NMTVDISPINFOW*>(header));
      *handled = true;
      return 0;
    case TVN_GETDISPINFOA:
      OnGetDispInfoA(reinterpret_cast<NMTVDISPINFOA*>(header));
      *handled = true;
      return 0;
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDINGA: {
      // The ANSI and wide structures differ only in the type of their text pointers, so reading
      // the action, handles and lParam through the wide one fits both.
      auto* view = reinterpret_cast<NMTREEVIEWW*>(header);
      if (view->action & TVE_EXPAND) {
        FileSelectionItem* record = reinterpret_cast<FileSelectionItem*>(view->itemNew.lParam);
        if (record && !record->expanded)
          PopulateChildren(view->itemNew.hItem);
      }
      *handled = true;
      // Zero lets the expansion go ahead; a nonzero result would forbid it.
      return 0;
    }
    case TVN_DELETEITEMW:
    case TVN_DELETEITEMA: {
      auto* view = reinterpret_cast<NMTREEVIEWW*>(header);
      // Records held by tree items are freed here, whatever caused the deletion, so other code
      // must not delete the record of a live item.
      delete reinterpret_cast<FileSelectionItem*>(view->itemOld.lParam);
      *handled = true;
      return 0;
    }
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA:
      OnSelectionChanged(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
      return 0;  // the page may act on it too
    case NM_CLICK:
      *handled = true;
      return OnClick();
    default: {
      // Custom draw goes on to the tree; the skin bars follow its scroll state.
      LRESULT result = 0;
      *handled = ProcessMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header), result) != FALSE;
      return result;
    }
  }
}

int CFileSelectionTree::Initialize()
{
  ClearTree();
  AddDesktopRoot();
  SendMessageW(m_hWnd, TVM_SETSCROLLTIME, 100, 0);
  SendMessageW(m_hWnd, CCM_SETUNICODEFORMAT, 1, 0);
  m_shellSettings.Read();
  // The flag is the reverse of the setting: 0 stores 1 and any other value stores 0. The tree
  // listing and the walk on disk read the same flag, so both leave out the same files.
  g_bSkipHiddenSystemFiles.store(m_shellSettings.ShowSuperHidden() == 0 ? 1 : 0);
  RegisterShellNotify();
  return 1;
}

// The worker is stopped first: it reads the records that ClearTree frees, and it must not add to
// the totals after they are set to zero.
void CFileSelectionTree::ResetContents()
{
  StopSizeWorker();
  selectedBytes = 0;
  selectedFiles = 0;
  largestPartialSum = 0;
  anyFilePassed = 0;
  if (fileList)
    fileList->DeleteAllItems();
  ClearTree();
  AddDesktopRoot();
}

int CFileSelectionTree::NotifySelectionChanged(int restart)
{
  // Posted, not sent, so the recount starts only after the current click or key has been dealt
  // with. restart travels as wParam to OnRecount.
  PostMessageW(m_hWnd, WM_FILESEL_RECOUNT, restart, 0);
  return 1;
}

void CFileSelectionTree::OnGetDispInfo(NMTVDISPINFOW* info)
{
  auto* record = reinterpret_cast<FileSelectionItem*>(info->item.lParam);
  if (!record)
    return;
  if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
    SHFILEINFOW shell = {};
    // With SHGFI_PIDL the first argument is an id list and not a path, hence the cast. Places
    // without a disk path get their names this way too.
    if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(record->absolutePidl), 0, &shell, sizeof(shell),
                       SHGFI_PIDL | SHGFI_DISPLAYNAME))
      lstrcpynW(info->item.pszText, shell.szDisplayName, info->item.cchTextMax);
  }
  if (info->item.mask & TVIF_IMAGE)
    ShellIconIndex(record->absolutePidl, SHGFI_SMALLICON | SHGFI_LINKOVERLAY, &info->item.iImage);
  if (info->item.mask & TVIF_SELECTEDIMAGE)
    ShellIconIndex(record->absolutePidl, SHGFI_SMALLICON | SHGFI_OPENICON, &info->item.iSelectedImage);
}

void CFileSelectionTree::OnGetDispInfoA(NMTVDISPINFOA* info)
{
  auto* record = reinterpret_cast<FileSelectionItem*>(info->item.lParam);
  if (!record)
    return;
  if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
    SHFILEINFOA shell = {};
    if (SHGetFileInfoA(reinterpret_cast<LPCSTR>(record->absolutePidl), 0, &shell, sizeof(shell),
                       SHGFI_PIDL | SHGFI_DISPLAYNAME))
      lstrcpynA(info->item.pszText, shell.szDisplayName, info->item.cchTextMax);
  }
  if (info->item.mask & TVIF_IMAGE)
    ShellIconIndexA(record->absolutePidl, SHGFI_SMALLICON | SHGFI_LINKOVERLAY, &info->item.iImage);
  if (info->item.mask & TVIF_SELECTEDIMAGE)
    ShellIconIndexA(record->absolutePidl, SHGFI_SMALLICON | SHGFI_OPENICON, &info->item.iSelectedImage);
}

// The item is populated before the list is filled, so its children and file records exist by then.
// Redrawing is off meanwhile to spare the flicker of many insertions.
void CFileSelectionTree::OnSelectionChanged(HTREEITEM item)
{
  SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  FileSelectionItem* record = GetRecord(item);
  if (record && !record->expanded)
    PopulateChildren(item);
  if (fileList) {
    // Only My Computer switches the list to its drive columns.
    int driveMode = record && IsMyComputerPidl(record->absolutePidl) ? 1 : 0;
    fileList->SetColumns(driveMode, 0);
    fileList->Fill(item);
  }
  SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
}

// NM_CLICK carries no position, so it is taken from the message. Returning 1 keeps the control
// from toggling the box a second time; 0 leaves every click outside the box to it.
LRESULT CFileSelectionTree::OnClick()
{
  DWORD position = GetMessagePos();
  TVHITTESTINFO hit = {};
  // The macros keep the sign: on a monitor left of the primary one, a low word of 0xFF9C is -100,
  // not 65436.
  hit.pt.x = GET_X_LPARAM(position);
  hit.pt.y = GET_Y_LPARAM(position);
  ScreenToClient(m_hWnd, &hit.pt);
  HTREEITEM item = TreeView_HitTest(m_hWnd, &hit);
  if (!item || hit.flags != TVHT_ONITEMSTATEICON)
    return 0;
  CWaitCursor wait;
  HWND hwnd = m_hWnd;
  SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  ToggleItemCheck(item);
  // The toggle can run other code that destroys the window, so the handle is kept aside and tested
  // before it is used again.
  if (IsWindow(hwnd))
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
  return 1;
}

// Returns true when the space key has been dealt with, which keeps it from the control. Ctrl+Space
// and an item without a record are left to the control.
bool CFileSelectionTree::OnKeyDown(WPARAM key)
{
  if (key != VK_SPACE || (GetKeyState(VK_CONTROL) & 0x8000))
    return false;
  HTREEITEM caret = TreeView_GetSelection(m_hWnd);
  FileSelectionItem* record = GetRecord(caret);
  if (!record)
    return false;
  FileCheckState state = record->checkState;
  if (ToggleCheckState(state) == state)
    return true;  // no box: nothing changes, and the control does not toggle either
  CWaitCursor wait;
  SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  ToggleItemCheck(caret);
  SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
  return true;
}

int CFileSelectionTree::ToggleItemCheck(HTREEITEM item)
{
  if (m_parent)
    PostMessageW(m_parent, WM_FILESEL_CHECKCHANGING, 0, 0);
  if (!item)
    return 0;
  // Selecting the item that is already selected sends no TVN_SELCHANGED, so the list is refilled
  // by hand in that case. For another item OnSelectionChanged does it, and the check has to change
  // before that so the list shows the new state.
  HTREEITEM caret = TreeView_GetSelection(m_hWnd);
  ChangeItemCheck(item);
  TreeView_SelectItem(m_hWnd, item);
  if (caret == item && fileList)
    fileList->Fill(item);
  NotifySelectionChanged(1);
  return 1;
}

// Both steps run even if the first returns 0, since the results are joined only afterwards.
// Selection and recount are left to the caller.
int CFileSelectionTree::ChangeItemCheck(HTREEITEM item)
{
  int applied = ApplyCheckChange(item);
  int synced = SyncAliasItems(item, GetRecord(item));
  return applied && synced;
}
