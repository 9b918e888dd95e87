// Filling the tree from the shell namespace: the Desktop root, a folder's child
// items, its file records, the remembered items and the desktop area.
#include "FileSelectionTree.h"

#include "DriveSettings.h"
#include "Files.h"
#include "FileSelectionPaths.h"
#include "Owners.h"
#include "Paths.h"

namespace {

// Compared without regard to case by IsListedNamespacePath, which refuses every path that begins
// with it.
const wchar_t kZipFolderPrefix[] = L"::{26EE0668-A00A-44D7-9371-BEB064C98683}";

// An empty prefix matches nothing, so a known folder whose path could not be read never claims a
// path as its own.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
  return !prefix.empty() && text.size() >= prefix.size() && _wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// True for "\\server", false for "\\server\share", where a further backslash is found from index 2
// on.
bool IsBareServerName(const std::wstring& path)
{
  return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\' && path.find(L'\\', 2) == std::wstring::npos;
}

// Takes the bare drive in both spellings, "A:" and "a:\". "A:\x" has four characters and is no
// longer the drive itself.
bool IsFloppyPath(const std::wstring& path)
{
  if (path.size() > 3 || path.size() < 2 || path[1] != L':')
    return false;
  wchar_t letter = towupper(path[0]);
  return letter == L'A' || letter == L'B';
}

bool PassesNamespaceTests(const std::wstring& path) { return IsListedNamespacePath(path, GetDriveTypeW(path.c_str())); }

// The record of a child item or file: it references the folder and owns both
// id lists; it starts checked only under a parent shown checked.
FileSelectionItem* NewChildRecord(IShellFolder* folder, LPITEMIDLIST child, LPITEMIDLIST absolute,
                                  const std::wstring& path, FileCheckState parentShown, uint32_t desktopArea)
{
  auto* record = new FileSelectionItem;
  // The record outlives the caller's pointer to the folder, so it needs a reference of its own.
  folder->AddRef();
  record->parentFolder = folder;
  record->relativePidl = child;
  record->absolutePidl = absolute;
  record->checkState = parentShown == FCS_CHECKED ? FCS_CHECKED : FCS_UNCHECKED;
  record->desktopArea = desktopArea;
  record->path = path;
  record->displayName = ShellDisplayName(absolute);
  return record;
}

}  // namespace

// Decides from the path and drive type alone whether a place may appear in the tree. The refusals
// come first and hold for any path; the last test concerns drive roots only, so "C:\" must be a
// qualifying backup drive, while "C:\Docs" passes once its type is not other media.
bool IsListedNamespacePath(const std::wstring& path, UINT driveType)
{
  if (StartsWithNoCase(path, kZipFolderPrefix) || IsFloppyPath(path))
    return false;
  if (IsOtherMediaDrive(driveType))
    return false;
  return !IsDriveRoot(path) || IsQualifyingBackupDrive(driveType);
}

// The remembered handles die with the items, so they are forgotten before the deletion. Deleting
// the root sends TVN_DELETEITEM for each item, and OnNotify frees the records there.
void CFileSelectionTree::ClearTree()
{
  m_myComputerItem = nullptr;
  m_myDocumentsItem = nullptr;
  m_firstDesktopFolder = nullptr;
  m_secondDesktopFolder = nullptr;
  if (m_hWnd)
    TreeView_DeleteItem(m_hWnd, TVI_ROOT);
}

// Text and icons are left as callbacks, so the control asks OnGetDispInfo for them when it needs
// them. A children value of 1 gives the item its button before anything below it has been read. On
// success the tree holds the record until TVN_DELETEITEM; on a null return it still belongs to the
// caller, who must delete it.
HTREEITEM CFileSelectionTree::InsertItem(HTREEITEM parent, FileSelectionItem* record, int children)
{
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.cChildren = children;
  insert.item.lParam = reinterpret_cast<LPARAM>(record);
  return reinterpret_cast<HTREEITEM>(SendMessageW(m_hWnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Inserts the one top item and opens it. Its record gets no parentFolder, which PopulateChildren
// reads as the sign to list the desktop itself instead of binding through a parent.
int CFileSelectionTree::AddDesktopRoot()
{
  CItemIdList desktopPidl;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, desktopPidl.Put())) || !desktopPidl)
    return 0;
  CComPointer<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.Put())) || !desktop)
    return 0;
  auto* record = new FileSelectionItem;
  // The record needs two separate id lists, so one is copied and the other taken over. The copy
  // has to come first, because Detach leaves desktopPidl empty.
  record->absolutePidl = CopyPidl(desktopPidl.Get());
  record->relativePidl = desktopPidl.Detach();
  record->checkState = FCS_NONE;
  GetDisplayName(record->relativePidl, record->path, desktop.Get(), SHGDN_FORPARSING);
  record->displayName = ShellDisplayName(record->relativePidl);
  HTREEITEM root = InsertItem(TVI_ROOT, record, 1);
  if (!root) {
    delete record;
    return 0;
  }
  SetItemState(root, FCS_NONE);
  // Expanding sends TVN_ITEMEXPANDING, and the handler fills the root because its record is not
  // yet marked expanded. The child count of 1 given above is what lets an item with no children
  // expand.
  TreeView_Expand(m_hWnd, root, TVE_EXPAND);
  return 1;
}

// Reads a folder's content the first time it is opened or selected. If the folder cannot be bound,
// expanded stays unset and the next attempt tries again. Once it is set, the callers do not come
// here again for that item.
int CFileSelectionTree::PopulateChildren(HTREEITEM item)
{
  CWaitCursor wait;
  FileSelectionItem* record = GetRecord(item);
  if (!record)
    return 0;
  CComPointer<IShellFolder> folder;
  if (record->parentFolder) {
    if (FAILED(record->parentFolder->BindToObject(record->relativePidl, nullptr, IID_IShellFolder, folder.PutVoid())) ||
        !folder)
      return 0;
  } else {
    folder.Reset(GetDesktopFolder());
    if (!folder)
      return 0;
    // The smart pointer releases what it holds on the way out, so the shared desktop folder gets a
    // reference to match.
    folder->AddRef();
  }
  // Marked first: expanding inside AddFolderItems must not populate it twice.
  record->expanded = 1;
  AddFolderItems(item, folder.Get(), record->absolutePidl);
  SortChildren(item);
  return 1;
}

// The index is a position in kSpecialFolders, and so are the numbers used by the callers;
// reordering that table changes which folders are left out. The id list is compared first, then
// the path, which still recognises a folder reached through a different id list. A slot that could
// not be read matches by neither.
bool CFileSelectionTree::IsSpecialFolder(int index, LPCITEMIDLIST absolute, const std::wstring& path)
{
  if (m_specialPidls[index] && ComparePidls(nullptr, absolute, m_specialPidls[index].Get()))
    return true;
  return !m_specialPaths[index].empty() && _wcsicmp(path.c_str(), m_specialPaths[index].c_str()) == 0;
}

bool CFileSelectionTree::IsSkippedSpecialFolder(LPCITEMIDLIST absolute, const std::wstring& path)
{
  // Recycle Bin, Network, Control Panel, Internet.
  for (int index : {3, 2, 1, 7}) {
    if (IsSpecialFolder(index, absolute, path))
      return true;
  }
  return false;
}

bool CFileSelectionTree::IsAnySpecialFolder(LPCITEMIDLIST absolute, const std::wstring& path)
{
  for (int index = 0; index < 8; ++index) {
    if (IsSpecialFolder(index, absolute, path))
      return true;
  }
  return false;
}

bool CFileSelectionTree::IsMyComputerPidl(LPCITEMIDLIST absolute)
{
  return m_specialPidls[0] && ComparePidls(nullptr, absolute, m_specialPidls[0].Get());
}

// Moves the enumerator on to the next child that belongs in the tree or in the file records, and
// returns false at the end. The folder and file passes share it, so both apply the same
// exclusions. The caller reuses one ListedChild and detaches the id lists it wants to keep.
bool CFileSelectionTree::NextListedChild(IEnumIDList* enumerator, IShellFolder* folder, LPCITEMIDLIST parentAbsolute,
                                         ChildKind kind, ListedChild& child)
{
  LPITEMIDLIST relative = nullptr;
  while (enumerator->Next(1, &relative, nullptr) == S_OK) {
    // Ownership is taken at once, so the id lists of a refused child are freed when the next one
    // is put in their place.
    child.relative.Reset(relative);
    child.absolute.Reset(ConcatPidls(parentAbsolute, relative));
    child.path.clear();
    child.entry = {};
    if (!child.absolute || FAILED(GetDisplayName(relative, child.path, folder, SHGDN_FORPARSING)) ||
        IsSkippedSpecialFolder(child.absolute.Get(), child.path) || !PassesNamespaceTests(child.path))
      continue;
    // The disk, not the shell, says whether this is a folder. A search for "::{...}" or for a root
    // such as "C:\" finds nothing; the entry is then zeroed, and the child is listed in the folder
    // pass and refused in the file pass.
    CFindHandle find(FindFirstFileW(VerbatimPathForm(child.path).c_str(), &child.entry));
    if (!find.IsOpen())
      child.entry = {};
    const bool isFolder = (child.entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A folder the system cannot find (a namespace folder) is listed; a file must be found.
    if (kind == ChildKind::kFolder ? (find.IsOpen() && !isFolder) : (!find.IsOpen() || isFolder))
      continue;
    if (g_bSkipHiddenSystemFiles.load() && IsHiddenSystemFile(child.entry.dwFileAttributes))
      continue;
    return true;
  }
  return false;
}

// Turns the subfolders into tree items and then finishes the parent. The steps after the loop
// depend on it: the desktop marks need the remembered items, and the child count needs the final
// list.
void CFileSelectionTree::AddFolderItems(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST parentAbsolute)
{
  FileCheckState parentShown = GetShownState(parent);
  FileSelectionItem* parentRecord = GetRecord(parent);
  if (!parentRecord)
    return;
  CComPointer<IEnumIDList> enumerator;
  // S_FALSE is a success code that means there is nothing to enumerate, so only S_OK goes on.
  if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, enumerator.Put()) != S_OK || !enumerator)
    return;
  ListedChild listed;
  while (NextListedChild(enumerator.Get(), folder, parentAbsolute, ChildKind::kFolder, listed)) {
    FileSelectionItem* record = NewChildRecord(folder, listed.relative.Detach(), listed.absolute.Detach(), listed.path,
                                               parentShown, parentRecord->desktopArea);
    const std::wstring& path = record->path;

    ULONG flags = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_DISPLAYATTRMASK | SFGAO_CANRENAME;
    LPCITEMIDLIST relative = record->relativePidl;
    // The call narrows flags to the attributes the child really has. After a failure they are
    // worth nothing, and the item gets neither button nor overlay.
    if (FAILED(folder->GetAttributesOf(1, &relative, &flags)))
      flags = 0;
    // Places that are no folder on a disk or share get no check box: "::{...}", a name without a
    // backslash, and "\\server". "C:\" has its backslash and keeps the box.
    bool noBox =
        path.find(L"::") != std::wstring::npos || path.find(L'\\') == std::wstring::npos || IsBareServerName(path);
    if (noBox)
      record->checkState = FCS_NONE;
    HTREEITEM item = InsertItem(parent, record, (flags & SFGAO_HASSUBFOLDER) ? 1 : 0);
    if (!item) {
      delete record;
      continue;
    }
    SetItemState(item, record->checkState);
    if (flags & SFGAO_SHARE)
      TreeView_SetItemState(m_hWnd, item, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
    RememberItem(item, parent, record->absolutePidl, path);
  }
  if (parent == GetRoot())
    MarkDesktopArea();
  // Records already present are kept, so a second pass cannot add the same files twice.
  if (parentRecord->files.empty())
    AddFileRecords(parent, folder, parentAbsolute);
  // The shell may have promised subfolders that the tests above refused. A count of 0 takes away a
  // button that would open nothing.
  if (!GetChild(parent))
    SetChildCount(parent, 0);
}

// Each slot keeps the first item that fits and is not overwritten. My Computer is recognised at
// any level, the others only directly under the root.
void CFileSelectionTree::RememberItem(HTREEITEM item, HTREEITEM parent, LPCITEMIDLIST absolute,
                                      const std::wstring& path)
{
  if (!m_myComputerItem && IsMyComputerPidl(absolute)) {
    m_myComputerItem = item;
    return;
  }
  if (parent != GetRoot())
    return;
  if (!m_myDocumentsItem && !m_myDocumentsPath.empty() && SamePath(path, m_myDocumentsPath)) {
    m_myDocumentsItem = item;
    return;
  }
  bool plainFolder = !StartsWithNoCase(path, m_desktopPath) && path.find(L"::") == std::wstring::npos &&
                     path.find(L'\\') != std::wstring::npos && !IsBareServerName(path);
  if (!plainFolder)
    return;
  if (!m_firstDesktopFolder)
    m_firstDesktopFolder = item;
  else if (!m_secondDesktopFolder)
    m_secondDesktopFolder = item;
}

// Files become records on the parent, not tree items. They are gathered in a local list first, so
// the slow shell and disk calls run without the lock, and are then appended in one step.
void CFileSelectionTree::AddFileRecords(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST parentAbsolute)
{
  FileCheckState parentShown = GetShownState(parent);
  FileSelectionItem* parentRecord = GetRecord(parent);
  if (!parentRecord)
    return;
  CComPointer<IEnumIDList> enumerator;
  // Folders are asked for as well, because the shell can present a file such as a zip archive as a
  // folder. NextListedChild then keeps what the disk calls a file.
  if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, enumerator.Put()) !=
          S_OK ||
      !enumerator)
    return;
  bool parentIsRoot = parent == GetRoot();
  std::vector<FileSelectionItem*> added;
  ListedChild listed;
  while (NextListedChild(enumerator.Get(), folder, parentAbsolute, ChildKind::kFile, listed)) {
    FileSelectionItem* record = NewChildRecord(folder, listed.relative.Detach(), listed.absolute.Detach(), listed.path,
                                               parentShown, parentIsRoot ? 1 : parentRecord->desktopArea);
    record->size = EntryFileSize(listed.entry);
    added.push_back(record);
  }
  // StepOfItem reads this list under the same lock. From here on the parent record holds the new
  // records.
  std::lock_guard<std::mutex> hold(m_filesLock);
  parentRecord->files.insert(parentRecord->files.end(), added.begin(), added.end());
}

// Marks the root's children that can also be reached under My Computer, so that StepOfItem takes
// them once. If My Computer was not found nothing is marked, since the desktop entries are then
// the only way to those folders.
void CFileSelectionTree::MarkDesktopArea()
{
  if (!m_myComputerItem)
    return;
  auto liesIn = [](const std::wstring& path, const std::wstring& folder) { return PathStartsWith(path, folder); };
  for (HTREEITEM child = GetChild(GetRoot()); child; child = GetNextSiblingItem(child)) {
    FileSelectionItem* record = GetRecord(child);
    if (!record)
      continue;
    if (liesIn(record->path, m_desktopPath) || liesIn(record->path, m_commonDesktopPath) ||
        liesIn(record->path, m_myDocumentsPath) || child == m_firstDesktopFolder || child == m_secondDesktopFolder)
      record->desktopArea = 1;
  }
}

int CALLBACK CFileSelectionTree::CompareChildren(LPARAM first, LPARAM second, LPARAM)
{
  auto* a = reinterpret_cast<FileSelectionItem*>(first);
  auto* b = reinterpret_cast<FileSelectionItem*>(second);
  if (!a || !b || !a->parentFolder)
    return 0;
  // Siblings come from the same folder, so the first record's folder can compare both relative id
  // lists.
  HRESULT result = a->parentFolder->CompareIDs(0, a->relativePidl, b->relativePidl);
  if (FAILED(result))
    return 0;
  // The order is a signed 16-bit number in the low half of the result. 0xFFFF has to become -1;
  // without the cast it would be 65535 and sort the wrong way.
  return static_cast<short>(HRESULT_CODE(result));
}

void CFileSelectionTree::SortChildren(HTREEITEM item)
{
  TVSORTCB sort = {};
  sort.hParent = item;
  sort.lpfnCompare = &CFileSelectionTree::CompareChildren;
  sort.lParam = reinterpret_cast<LPARAM>(this);
  SendMessageW(m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}
