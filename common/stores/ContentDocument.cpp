/*
 * Turns the check states of a file-selection tree control into nested XML elements. SaveProject
 * stores the control's handle, and WriteBody writes the option values and then walks the drives
 * below the computer item. For each mixed folder or checked drive, WriteTreeItem adds an element,
 * lists the direct children that differ from the rule its state implies, and then descends into
 * mixed folders. The records behind the tree items supply paths, states and file lists. A zero
 * from any step stops the walk and is passed up to the caller.
 */
#include "ContentDocument.h"

#include "Owners.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

namespace {

// A file-system path that is not an existing folder: such an item is left out.
bool IsMissingFolder(const std::wstring& path)
{
  // Paths containing "::" are shell names, not disk paths, so the folder test does not apply to
  // them.
  if (path.find(L"::") != std::wstring::npos)
    return false;
  // The search starts after a leading double backslash, so "\\server" and "C:" have no separator
  // and are never reported missing, while "C:\Data" goes to the disk test.
  size_t from = path.compare(0, 2, L"\\\\") == 0 ? 2 : 0;
  if (path.find(L'\\', from) == std::wstring::npos)
    return false;
  return !PathIsDirectoryW(path.c_str());
}

}  // namespace

CContentDocument::CContentDocument(int filterMode, int listUnchecked)
    : CProjectDocument(kProjectAdvanced), m_listUnchecked(listUnchecked), m_filterMode(filterMode)
{
}

CContentDocument::~CContentDocument() = default;

int CContentDocument::SaveProject(const wchar_t* path, HWND selectionTree, const CBackupProject& record)
{
  // WriteBody takes no arguments, so the control must be stored before the base class starts
  // saving.
  m_selectionTree = selectionTree;
  m_projectKind = kProjectAdvanced;
  return CProjectDocument::SaveProject(path, record);
}

int CContentDocument::WriteBody() { return WriteOptionValues() && WriteContentTree() ? 1 : 0; }

// Fetches the record pointer kept as the item's data. Null comes back for a null item, an unset
// control or a failed query, so callers test it before use.
FileSelectionItem* CContentDocument::Record(HTREEITEM item) const
{
  if (!item || !m_selectionTree)
    return nullptr;
  TVITEMW data = {};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = item;
  if (!SendMessageW(m_selectionTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)))
    return nullptr;
  return reinterpret_cast<FileSelectionItem*>(data.lParam);
}

bool CContentDocument::ListsUnchecked(FileCheckState folderState) const
{
  // The schedule runner reads a mixed folder ("3") as what it lists and
  // nothing else; the settings page writes that form (list-unchecked 0).
  if (m_filterMode)
    return m_listUnchecked != 0;
  return folderState == FCS_MIXED_CHECKED;
}

bool CContentDocument::IsListedChild(FileCheckState folderState, FileCheckState childState) const
{
  // A mixed child matches neither state and is not listed here. WriteTreeItem writes it when it
  // descends, which keeps it from appearing twice.
  if (IsMixedState(folderState))
    return childState == (ListsUnchecked(folderState) ? FCS_UNCHECKED : FCS_CHECKED);
  // A checked drive also names its checked children.
  if (m_filterMode)
    return childState == (m_listUnchecked ? FCS_UNCHECKED : FCS_CHECKED);
  return false;
}

HTREEITEM CContentDocument::FindMyComputerItem(HTREEITEM root)
{
  CItemIdList computer;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.Put())) || !computer)
    return nullptr;
  HTREEITEM found = nullptr;
  for (HTREEITEM child = TreeView_GetChild(m_selectionTree, root); child && !found;
       child = TreeView_GetNextSibling(m_selectionTree, child)) {
    FileSelectionItem* record = Record(child);
    // Comparing item identifiers finds the computer item whatever its displayed name is.
    if (record && ComparePidls(nullptr, record->absolutePidl, computer.Get()))
      found = child;
  }
  return found;
}

int CContentDocument::WriteContentTree()
{
  if (!m_selectionTree || !m_contentNode)
    return 0;
  HTREEITEM computer = FindMyComputerItem(TreeView_GetRoot(m_selectionTree));
  // A tree without a computer item counts as success and leaves the content element without
  // folders.
  if (!computer)
    return 1;
  for (HTREEITEM drive = TreeView_GetChild(m_selectionTree, computer); drive;
       drive = TreeView_GetNextSibling(m_selectionTree, drive)) {
    if (!WriteTreeItem(m_contentNode.Get(), drive))
      return 0;
  }
  return 1;
}

int CContentDocument::WriteTreeItem(IXMLDOMNode* parent, HTREEITEM item)
{
  FileSelectionItem* record = Record(item);
  if (!record)
    return 0;
  // A folder that has vanished is skipped with a success result, so one stale entry does not stop
  // the whole save.
  if (IsMissingFolder(record->path))
    return 1;
  const FileCheckState state = record->checkState;
  FileSelectionItem* parentRecord = Record(TreeView_GetParent(m_selectionTree, item));
  // A checked item counts as a drive when its parent's state is FCS_NONE. Other checked folders
  // get no element here, because WriteSubfolderItems has already named them under their mixed
  // parent.
  const bool drive = state == FCS_CHECKED && parentRecord && parentRecord->checkState == FCS_NONE;
  if (record->desktopArea || !(IsMixedState(state) || drive))
    return 1;
  CComPointer<IXMLDOMNode> folder;
  if (!AddFolderElement(parent, item, folder.Put()))
    return 0;
  int ok = WriteFolderContents(folder.Get(), item);
  // Only mixed folders need a descent. Listed children come first in the element, and the mixed
  // subfolders follow with contents of their own.
  if (ok && IsMixedState(state)) {
    for (HTREEITEM child = TreeView_GetChild(m_selectionTree, item); child && ok;
         child = TreeView_GetNextSibling(m_selectionTree, child))
      ok = WriteTreeItem(folder.Get(), child);
  }
  return ok;
}

int CContentDocument::AddFolderElement(IXMLDOMNode* parent, HTREEITEM item, IXMLDOMNode** created)
{
  FileSelectionItem* record = Record(item);
  if (!record)
    return 0;
  FileCheckState state = record->checkState;
  int written = state;
  // In filter mode the written state must agree with ListsUnchecked, because it tells the reader
  // which kind of children is listed. With list-unchecked 0, either mixed state is written as
  // FCS_MIXED_UNCHECKED.
  if (m_filterMode && IsMixedState(state))
    written = m_listUnchecked ? FCS_MIXED_CHECKED : FCS_MIXED_UNCHECKED;
  CFolderElement element(m_document);
  element.SetText(CFolderElement::kName, GetItemLeafName(record->path).c_str());
  element.SetInt(CFolderElement::kState, written);
  IXMLDOMNode* node = nullptr;
  if (!AppendElement(parent, element, &node))
    return 0;
  m_currentNode.Reset(node);
  if (created) {
    // The caller gets a reference of its own, beside the one held by m_currentNode.
    node->AddRef();
    *created = node;
  }
  return 1;
}

int CContentDocument::AddFileElement(IXMLDOMNode* parent, const FileSelectionItem* file)
{
  CFileElement element(m_document);
  element.SetText(CFolderElement::kName, GetItemLeafName(file->path).c_str());
  element.SetInt(CFolderElement::kState, file->checkState.load());
  return AppendElement(parent, element, nullptr);
}

int CContentDocument::WriteFolderContents(IXMLDOMNode* folder, HTREEITEM item)
{
  return WriteSubfolderItems(folder, item) && WriteFileItems(folder, item) ? 1 : 0;
}

// Adds one element without contents for each listed child folder; nothing below such a child is
// visited.
int CContentDocument::WriteSubfolderItems(IXMLDOMNode* folder, HTREEITEM item)
{
  FileSelectionItem* record = Record(item);
  if (!record)
    return 0;
  for (HTREEITEM child = TreeView_GetChild(m_selectionTree, item); child;
       child = TreeView_GetNextSibling(m_selectionTree, child)) {
    FileSelectionItem* childRecord = Record(child);
    if (!childRecord || !IsListedChild(record->checkState, childRecord->checkState) ||
        IsMissingFolder(childRecord->path))
      continue;
    CComPointer<IXMLDOMNode> node;
    if (!AddFolderElement(folder, child, node.Put()))
      return 0;
  }
  return 1;
}

int CContentDocument::WriteFileItems(IXMLDOMNode* folder, HTREEITEM item)
{
  FileSelectionItem* record = Record(item);
  if (!record)
    return 0;
  // Files come from the folder's record rather than from tree items, and follow the same listing
  // rule as subfolders.
  for (const FileSelectionItem* file : record->files) {
    if (IsListedChild(record->checkState, file->checkState) && !AddFileElement(folder, file))
      return 0;
  }
  return 1;
}

// Trailing backslashes are dropped before the last part is taken: "C:\Data\" gives "Data", "C:\"
// gives "C:", and a path of backslashes alone gives an empty name.
std::wstring CContentDocument::GetItemLeafName(const std::wstring& path)
{
  size_t end = path.size();
  while (end > 0 && path[end - 1] == L'\\')
    --end;
  std::wstring trimmed = path.substr(0, end);
  size_t slash = trimmed.find_last_of(L'\\');
  return slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
}
