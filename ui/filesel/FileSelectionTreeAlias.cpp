// Keeping the two appearances of a folder in step: the Desktop's own branch
// (desktop items, My Documents, the user's folders) repeats folders that also
// stand under My Computer. Every appearance is given the changed item's state
// explicitly; toggling an alias by its own state would turn a mixed alias the
// wrong way.
#include "FileSelectionTree.h"

#include <shlwapi.h>

#include "FileSelectionPaths.h"

namespace {

// The item's path is P or one of P's ancestors.
bool Contains(const std::wstring& itemPath, const std::wstring& p) { return PathStartsWith(p, itemPath); }

bool StrictlyInside(const std::wstring& itemPath, const std::wstring& folder)
{
  return itemPath.size() > folder.size() && PathStartsWith(itemPath, folder);
}

std::wstring FolderPart(const std::wstring& path)
{
  size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos)
    return path;
  if (slash == 2 && path[1] == L':')
    return path.substr(0, 3);  // keep a drive root as "C:\"
  return path.substr(0, slash);
}

}  // namespace

int CFileSelectionTree::SyncAliasItems(HTREEITEM item, FileSelectionItem* record)
{
  if (!record)
    return 1;
  if (record->desktopArea)
    SyncFromDesktopSide(item, record);
  else
    SyncFromComputerSide(item, record);
  return 1;
}

void CFileSelectionTree::SyncFromComputerSide(HTREEITEM item, FileSelectionItem* record)
{
  const std::wstring path = record->path;
  const FileCheckState state = record->checkState;
  auto pathOf = [this](HTREEITEM remembered) {
    FileSelectionItem* r = GetRecord(remembered);
    return r ? r->path : std::wstring();
  };
  const std::wstring first = pathOf(m_firstDesktopFolder);
  const std::wstring second = pathOf(m_secondDesktopFolder);
  const std::wstring myDocs = m_myDocumentsItem ? m_myDocumentsPath : std::wstring();

  bool containsAny = Contains(path, m_desktopPath) || Contains(path, m_commonDesktopPath) || Contains(path, myDocs) ||
                     Contains(path, first) || Contains(path, second);
  if (containsAny) {
    const HTREEITEM desktopFolders[2] = {m_firstDesktopFolder, m_secondDesktopFolder};
    const std::wstring folderPaths[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
      if (desktopFolders[i] && PathStartsWith(path, folderPaths[i])) {
        bool exact = false;
        HTREEITEM alias = FindAliasForPath(path, desktopFolders[i], &exact);
        ApplyToFoundOrFileRecord(item, alias, exact, path, state);
      }
    }
    if (m_myDocumentsItem && PathStartsWith(path, myDocs)) {
      bool exact = false;
      HTREEITEM alias = FindAliasForPath(path, m_myDocumentsItem, &exact);
      if (alias && exact) {
        ApplyToFoundOrFileRecord(item, alias, exact, path, state);
        return;
      }
    }
    if (Contains(path, m_desktopPath) || Contains(path, m_commonDesktopPath))
      SetDesktopEntriesInside(path, state);
    const HTREEITEM rootFolders[3] = {m_myDocumentsItem, m_firstDesktopFolder, m_secondDesktopFolder};
    const std::wstring rootPaths[3] = {myDocs, first, second};
    for (int i = 0; i < 3; ++i) {
      if (rootFolders[i] && Contains(path, rootPaths[i]))
        SetSubtreeState(rootFolders[i], state);
    }
  }
  if (StrictlyInside(path, m_desktopPath) || StrictlyInside(path, m_commonDesktopPath) ||
      StrictlyInside(path, myDocs) || StrictlyInside(path, first) || StrictlyInside(path, second))
    SyncRootAppearances(item, path, state);
}

void CFileSelectionTree::SyncFromDesktopSide(HTREEITEM item, FileSelectionItem* record)
{
  const std::wstring path = record->path;
  const FileCheckState state = record->checkState;
  FileSelectionItem* firstRecord = GetRecord(m_firstDesktopFolder);
  FileSelectionItem* secondRecord = GetRecord(m_secondDesktopFolder);
  const std::wstring first = firstRecord ? firstRecord->path : std::wstring();
  const std::wstring second = secondRecord ? secondRecord->path : std::wstring();

  if ((Contains(path, m_desktopPath) || Contains(path, m_commonDesktopPath)) && (firstRecord || secondRecord))
    SetDesktopEntriesInside(path, state);
  if ((StrictlyInside(path, m_desktopPath) || StrictlyInside(path, m_commonDesktopPath)) &&
      (StrictlyInside(path, first) || StrictlyInside(path, second)))
    SyncRootAppearances(item, path, state);

  // The appearance under My Computer: follow the path down from its drive,
  // opening My Computer first when it was never opened.
  FileSelectionItem* computer = GetRecord(m_myComputerItem);
  if (computer && !computer->expanded)
    PopulateChildren(m_myComputerItem);
  for (HTREEITEM drive = GetChild(m_myComputerItem); drive; drive = GetNextSiblingItem(drive)) {
    FileSelectionItem* driveRecord = GetRecord(drive);
    if (!driveRecord || !PathStartsWith(path, driveRecord->path))
      continue;
    bool exact = false;
    HTREEITEM alias = FindAliasForPath(path, drive, &exact);
    ApplyToFoundOrFileRecord(item, alias, exact, path, state);
    break;
  }
}

void CFileSelectionTree::SetDesktopEntriesInside(const std::wstring& path, FileCheckState state)
{
  HTREEITEM root = GetRoot();
  FileSelectionItem* rootRecord = GetRecord(root);
  if (!rootRecord)
    return;
  for (FileSelectionItem* file : rootRecord->files) {
    if (PathStartsWith(file->path, path))
      file->checkState = state;
  }
  for (HTREEITEM child = GetChild(root); child; child = GetNextSiblingItem(child)) {
    if (child == m_myDocumentsItem || child == m_firstDesktopFolder || child == m_secondDesktopFolder)
      continue;
    FileSelectionItem* record = GetRecord(child);
    if (!record || IsAnySpecialFolder(record->absolutePidl, record->path) || !PathStartsWith(record->path, path))
      continue;
    SetSubtreeState(child, state);
  }
}

void CFileSelectionTree::SyncRootAppearances(HTREEITEM changed, const std::wstring& path, FileCheckState state)
{
  for (HTREEITEM child = GetChild(GetRoot()); child; child = GetNextSiblingItem(child)) {
    FileSelectionItem* record = GetRecord(child);
    if (!record || !PathStartsWith(path, record->path))
      continue;
    if (!record->expanded)
      PopulateChildren(child);
    if (SamePath(record->path, path)) {
      if (child != changed)
        ApplyCheckState(child, state);
      continue;
    }
    bool exact = false;
    HTREEITEM alias = FindAliasForPath(path, child, &exact);
    ApplyToFoundOrFileRecord(changed, alias, exact, path, state);
  }
}

void CFileSelectionTree::ApplyToFoundOrFileRecord(HTREEITEM changed, HTREEITEM found, bool exact,
                                                  const std::wstring& path, FileCheckState state)
{
  FileSelectionItem* record = GetRecord(found);
  if (!record)
    return;
  if (exact) {
    if (found != changed && record->checkState != state)
      ApplyCheckState(found, state);
    return;
  }
  // The file's folder at this place may never have been opened: its file
  // records are made now, so that the change has a record to land on. The
  // counters and the collector read only the computer's appearance, and a
  // check with nowhere to go there would be lost.
  if (!record->expanded)
    PopulateChildren(found);
  for (FileSelectionItem* file : record->files) {
    if (SamePath(file->path, path)) {
      file->checkState = state;
      UpdateAncestors(state, found);
      return;
    }
  }
}

HTREEITEM CFileSelectionTree::FindAliasForPath(const std::wstring& path, HTREEITEM start, bool* exact)
{
  *exact = false;
  const bool isFolder = PathIsDirectoryW(path.c_str()) != FALSE;
  const std::wstring target = isFolder ? path : FolderPart(path);
  HTREEITEM item = start;
  FileSelectionItem* record = GetRecord(item);
  if (!record || !PathStartsWith(target, record->path))
    return nullptr;
  for (;;) {
    if (SamePath(record->path, target)) {
      *exact = isFolder;
      return item;
    }
    if (!record->expanded)
      PopulateChildren(item);
    HTREEITEM next = nullptr;
    for (HTREEITEM child = GetChild(item); child; child = GetNextSiblingItem(child)) {
      FileSelectionItem* childRecord = GetRecord(child);
      if (childRecord && PathStartsWith(target, childRecord->path)) {
        next = child;
        break;
      }
    }
    if (!next)
      return nullptr;  // nothing stands there: that place keeps its state
    item = next;
    record = GetRecord(item);
  }
}
