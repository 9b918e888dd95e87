// Check states: walking the control, the subtree and ancestor rules, and the
// lookups by id list that the alias rules use.
#include "FileSelectionTree.h"

// The control's item data is the record pointer. A null item, a missing window or a refused
// message gives null, so lookups can be chained without tests between them.
FileSelectionItem* CFileSelectionTree::GetRecord(HTREEITEM item) const
{
  if (!item || !m_hWnd)
    return nullptr;
  TVITEMW data = {};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = item;
  if (!SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)))
    return nullptr;
  return reinterpret_cast<FileSelectionItem*>(data.lParam);
}

HTREEITEM CFileSelectionTree::GetRoot() const { return m_hWnd ? TreeView_GetRoot(m_hWnd) : nullptr; }

HTREEITEM CFileSelectionTree::GetChild(HTREEITEM item) const
{
  return item && m_hWnd ? TreeView_GetChild(m_hWnd, item) : nullptr;
}

HTREEITEM CFileSelectionTree::GetNextSiblingItem(HTREEITEM item) const
{
  return item && m_hWnd ? TreeView_GetNextSibling(m_hWnd, item) : nullptr;
}

HTREEITEM CFileSelectionTree::GetParentItem(HTREEITEM item) const
{
  return item && m_hWnd ? TreeView_GetParent(m_hWnd, item) : nullptr;
}

// Reads the picture in the control, not the record. The state image index sits in bits 12 to 15,
// so 0x2000 gives state 2.
FileCheckState CFileSelectionTree::GetShownState(HTREEITEM item) const
{
  if (!item || !m_hWnd)
    return FCS_NONE;
  UINT state = TreeView_GetItemState(m_hWnd, item, TVIS_STATEIMAGEMASK);
  return static_cast<FileCheckState>((state & TVIS_STATEIMAGEMASK) >> 12);
}

void CFileSelectionTree::SetItemState(HTREEITEM item, FileCheckState state)
{
  if (FileSelectionItem* record = GetRecord(item))
    record->checkState = state;
  TreeView_SetItemState(m_hWnd, item, INDEXTOSTATEIMAGEMASK(state), TVIS_STATEIMAGEMASK);
}

void CFileSelectionTree::SetChildCount(HTREEITEM item, int children)
{
  TVITEMW data = {};
  data.mask = TVIF_CHILDREN | TVIF_HANDLE;
  data.hItem = item;
  data.cChildren = children;
  SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

// File records hang on the folder's record, outside the child walk, so they are set directly. The
// recursion reaches only items already inserted; nothing is loaded for it.
void CFileSelectionTree::SetSubtreeState(HTREEITEM item, FileCheckState state)
{
  FileSelectionItem* record = GetRecord(item);
  SetItemState(item, state);
  if (record) {
    for (FileSelectionItem* file : record->files)
      file->checkState = state;
  }
  for (HTREEITEM child = GetChild(item); child; child = GetNextSiblingItem(child))
    SetSubtreeState(child, state);
}

int CFileSelectionTree::ApplyCheckChange(HTREEITEM item)
{
  FileSelectionItem* record = GetRecord(item);
  if (!record)
    return 1;
  return ApplyCheckState(item, ToggleCheckState(record->checkState));
}

int CFileSelectionTree::ApplyCheckState(HTREEITEM item, FileCheckState state)
{
  if (!GetRecord(item))
    return 1;
  // The subtree comes first, because the climb derives a mixed ancestor from the states its
  // children hold by then.
  SetSubtreeState(item, state);
  UpdateAncestors(state, GetParentItem(item));
  return 1;
}

namespace {

// What lies directly below a folder, for resolving a mixed state.
struct ChildSummary {
  bool any = false;
  bool checked = false;
  bool unchecked = false;
  bool undecided = false;  // a child without a box or in a mixed state

  void Add(FileCheckState state)
  {
    any = true;
    if (state == FCS_CHECKED)
      checked = true;
    else if (state == FCS_UNCHECKED)
      unchecked = true;
    else
      undecided = true;
  }
  // Also true for an empty summary, so any has to be tested before Common is used.
  bool Uniform() const { return !undecided && !(checked && unchecked); }
  FileCheckState Common() const { return checked ? FCS_CHECKED : FCS_UNCHECKED; }
};

}  // namespace

// Climbs from item to the root. A mixed level is worked out from its children's records, the one
// below having just been updated, while changed keeps the original state all the way up. With two
// unchecked children, checking one turns the folder mixed unchecked; checking the other makes both
// agree and the folder becomes checked.
void CFileSelectionTree::UpdateAncestors(FileCheckState changed, HTREEITEM item)
{
  for (; item; item = GetParentItem(item)) {
    FileSelectionItem* record = GetRecord(item);
    // The loop still steps to the parent, so an item without a record does not end the climb.
    if (!record)
      continue;
    FileCheckState state = record->checkState;
    // Only a change against the folder's own state makes it mixed, and the mixed kind remembers
    // which state it had.
    if (changed == FCS_CHECKED && state == FCS_UNCHECKED)
      state = FCS_MIXED_UNCHECKED;
    else if ((changed == FCS_UNCHECKED || IsMixedState(changed)) && state == FCS_CHECKED)
      state = FCS_MIXED_CHECKED;

    if (IsMixedState(state)) {
      ChildSummary items;
      ChildSummary files;
      for (HTREEITEM child = GetChild(item); child; child = GetNextSiblingItem(child)) {
        if (FileSelectionItem* childRecord = GetRecord(child))
          items.Add(childRecord->checkState);
      }
      for (FileSelectionItem* file : record->files)
        files.Add(file->checkState);
      if (items.any && files.any) {
        if (items.Uniform() && files.Uniform() && items.Common() == files.Common())
          state = items.Common();
      } else if (items.any) {
        if (items.Uniform())
          state = items.Common();
      } else if (files.any) {
        if (files.Uniform())
          state = files.Common();
      } else {
        state = FCS_UNCHECKED;
      }
    }
    SetItemState(item, state);
  }
}

int CFileSelectionTree::FindChildByRecord(HTREEITEM parent, const FileSelectionItem* record, HTREEITEM* found)
{
  for (HTREEITEM child = GetChild(parent); child; child = GetNextSiblingItem(child)) {
    if (GetRecord(child) == record) {
      if (found)
        *found = child;
      return 1;
    }
  }
  return 0;
}

// Searches depth first through the whole subtree as loaded so far, testing a child before what
// lies below it.
HTREEITEM CFileSelectionTree::FindChildByPidl(HTREEITEM parent, LPCITEMIDLIST absolute)
{
  for (HTREEITEM child = GetChild(parent); child; child = GetNextSiblingItem(child)) {
    FileSelectionItem* record = GetRecord(child);
    if (record && ComparePidls(nullptr, record->absolutePidl, absolute))
      return child;
    if (HTREEITEM below = FindChildByPidl(child, absolute))
      return below;
  }
  return nullptr;
}

HTREEITEM CFileSelectionTree::FindItemByPidl(LPCITEMIDLIST absolute, int populate)
{
  HTREEITEM root = GetRoot();
  FileSelectionItem* rootRecord = GetRecord(root);
  HTREEITEM item = nullptr;
  if (rootRecord && ComparePidls(nullptr, rootRecord->absolutePidl, absolute))
    item = root;
  else
    item = FindChildByPidl(root, absolute);
  if (!item)
    return nullptr;
  if (populate) {
    FileSelectionItem* record = GetRecord(item);
    if (record && !record->expanded)
      PopulateChildren(item);
  } else {
    // Expanding goes through the control and its notifications; the toggle then folds the item
    // again.
    TreeView_Expand(m_hWnd, item, TVE_EXPAND);
    TreeView_Expand(m_hWnd, item, TVE_TOGGLE);
  }
  return item;
}

// Walks the list down one id at a time, so each level is opened before the next is looked up in
// it. On failure last holds the deepest item reached and found stays null.
int CFileSelectionTree::ExpandToPidl(LPCITEMIDLIST absolute, int noSelect, HTREEITEM* found, HTREEITEM* last)
{
  if (found)
    *found = nullptr;
  if (last)
    *last = nullptr;
  int count = CountIds(absolute);
  if (count == 0) {
    if (!noSelect)
      TreeView_SelectItem(m_hWnd, GetRoot());
    if (found)
      *found = GetRoot();
    return 1;
  }
  HTREEITEM item = nullptr;
  for (int n = 1; n <= count; ++n) {
    // The first n ids of the list, as a list of their own.
    LPCITEMIDLIST cut = absolute;
    for (int i = 0; i < n; ++i)
      cut = NextId(cut);
    UINT bytes = static_cast<UINT>(reinterpret_cast<const BYTE*>(cut) - reinterpret_cast<const BYTE*>(absolute));
    // Room for the ids plus the zero length that ends a list: ids of 20 and 30 bytes give 20 + 2
    // at n = 1 and 50 + 2 at n = 2.
    CItemIdList prefix(static_cast<LPITEMIDLIST>(CoTaskMemAlloc(bytes + sizeof(USHORT))));
    if (!prefix)
      return 0;
    memcpy(prefix.Get(), absolute, bytes);
    *reinterpret_cast<USHORT*>(reinterpret_cast<BYTE*>(prefix.Get()) + bytes) = 0;
    // noSelect also picks how the level is opened: set, its children are loaded directly; zero,
    // the control expands it.
    HTREEITEM level = FindItemByPidl(prefix.Get(), noSelect);
    if (!level)
      return 0;
    item = level;
    if (last)
      *last = item;
  }
  if (found)
    *found = item;
  // Selecting also opens the folded parents, which FindItemByPidl left collapsed.
  if (!noSelect)
    TreeView_SelectItem(m_hWnd, item);
  return 1;
}

int CFileSelectionTree::SelectPath(const wchar_t* path, int noSelect, HTREEITEM* found, HTREEITEM* last)
{
  // Cleared here too, since a path that does not parse returns before ExpandToPidl can do it.
  if (found)
    *found = nullptr;
  if (last)
    *last = nullptr;
  CItemIdList absolute;
  if (FAILED(ParseDisplayName(absolute.Put(), path, nullptr)) || !absolute)
    return 0;
  return ExpandToPidl(absolute.Get(), noSelect, found, last);
}
