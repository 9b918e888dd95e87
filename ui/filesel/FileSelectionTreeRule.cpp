// The rule of what a backup takes of the checked tree, which the size worker
// and the collector both follow item by item.
#include "FileSelectionTree.h"
#include "Paths.h"

namespace {

// A path on a disk or share (not a shell item such as "::{...}").
bool IsFileSystemFolderPath(const std::wstring& path)
{
  return path.find(L'\\') != std::wstring::npos && path.find(L"::") == std::wstring::npos;
}

// A file-system path that names no folder: a file record that became a tree
// item never holds anything to walk, and a folder gone from disk holds nothing.
bool IsFileSystemFile(const std::wstring& path)
{
  if (!IsFileSystemFolderPath(path))
    return false;
  bool bareServer =
      path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path.find(L'\\', 2) == std::wstring::npos;
  if (bareServer)
    return false;
  // As spelled: "report." beside a folder "report" is a file.
  const DWORD attributes = GetFileAttributesW(VerbatimPathForm(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Checked as a whole: checked, or checked with something unchecked below.
bool CheckedAsAWhole(FileCheckState state) { return state == FCS_CHECKED || state == FCS_MIXED_CHECKED; }

}  // namespace

SelectionStep CFileSelectionTree::StepOfItem(HTREEITEM item, const SelectionStep& above, bool skipMarked) const
{
  SelectionStep step;  // nothing of it, nothing below it
  FileSelectionItem* record = GetRecord(item);
  // The desktop area repeats folders that are taken under My Computer.
  if (!record || record->desktopArea || record->checkState == FCS_UNCHECKED || IsFileSystemFile(record->path))
    return step;
  const FileCheckState state = record->checkState;
  const FileSelectionItem* parent = GetRecord(GetParentItem(item));
  // Its check is the folder's above it: the user checked that folder and
  // perhaps unchecked things below it, but did not check this one itself.
  const bool shared =
      CheckedAsAWhole(state) && parent && IsFileSystemFolderPath(parent->path) && CheckedAsAWhole(parent->checkState);
  if (above.passedOver && shared) {
    step.passedOver = true;
    step.descends = state == FCS_MIXED_CHECKED;  // for checks made inside
    return step;
  }
  if (CheckedAsAWhole(state) && IsFileSystemFolderPath(record->path)) {
    const bool marked = skipMarked && HoldsBackupMarker(record->path);
    if (marked || (shared && IsFolderLinkPath(record->path))) {
      step.passedOver = true;
      step.named = true;
      step.why = !marked ? FolderPassOver::kLinkBelow
                         : (shared ? FolderPassOver::kEarlierBackupBelow : FolderPassOver::kEarlierBackup);
      step.descends = state == FCS_MIXED_CHECKED;
      return step;
    }
  }
  step.descends = true;
  step.countsRecords = state != FCS_NONE;
  if (state == FCS_CHECKED && !GetChild(item)) {
    std::lock_guard<std::mutex> hold(m_filesLock);
    step.walksOnDisk = record->files.empty();
  }
  return step;
}
