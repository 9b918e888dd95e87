// The record behind every item of the file-selection tree and behind every file
// of an expanded folder, and the five check states they carry. Header only:
// the project documents read the records without linking the tree.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

// Values are the state image indices of the tree and the list (mask 0xF000).
enum FileCheckState : uint32_t {
  FCS_NONE = 0,  // no check box: the Desktop root, virtual folders
  FCS_UNCHECKED = 1,
  FCS_CHECKED = 2,
  FCS_MIXED_UNCHECKED = 3,  // unchecked, with something checked below
  FCS_MIXED_CHECKED = 4,    // checked, with something unchecked below
};

inline bool IsMixedState(FileCheckState state) { return state == FCS_MIXED_UNCHECKED || state == FCS_MIXED_CHECKED; }

// The state a user action gives: unchecked becomes checked, checked and both
// mixed states become unchecked, and an item without a box keeps none.
inline FileCheckState ToggleCheckState(FileCheckState state)
{
  switch (state) {
    case FCS_UNCHECKED:
      return FCS_CHECKED;
    case FCS_CHECKED:
    case FCS_MIXED_UNCHECKED:
    case FCS_MIXED_CHECKED:
      return FCS_UNCHECKED;
    default:
      return FCS_NONE;
  }
}

// Records are written by the UI thread and read by the size worker; the fields
// the two share are atomics so that a count racing a click reads whole values.
struct FileSelectionItem {
  FileSelectionItem() = default;
  ~FileSelectionItem()
  {
    // The shell allocator is the COM task allocator on every NT system.
    CoTaskMemFree(absolutePidl);
    CoTaskMemFree(relativePidl);
    if (parentFolder)
      parentFolder->Release();
    for (FileSelectionItem* file : files)
      delete file;
  }
  FileSelectionItem(const FileSelectionItem&) = delete;
  FileSelectionItem& operator=(const FileSelectionItem&) = delete;

  IShellFolder* parentFolder = nullptr;  // referenced; null for the Desktop root
  LPITEMIDLIST absolutePidl = nullptr;   // owned, shell allocator
  LPITEMIDLIST relativePidl = nullptr;   // owned, shell allocator
  uint32_t expanded = 0;
  std::atomic<FileCheckState> checkState{FCS_NONE};
  uint32_t desktopArea = 0;  // repeats a folder found under My Computer: never counted
  std::atomic<uint64_t> size{0};
  std::atomic<uint32_t> sizeKnown{0};
  std::wstring path;  // parsing name
  std::wstring displayName;
  std::deque<FileSelectionItem*> files;  // owned; empty for a file
};
