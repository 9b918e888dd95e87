// The backup's filters as the advanced selection applies them to one file, and
// the walk of a folder on disk that the size worker and the collector share.
// Callable from any thread; a filter is filled on one thread and only read
// while a walk uses it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct FilterLists;

class CSelectionFilter {
 public:
  static constexpr uint64_t kNoSizeLimit = ~uint64_t(0);

  // Takes the list in force from the application's filters (the include list
  // in include mode, else the exclude list; the other stays empty), sets the
  // has-filter-list flag and upper-cases both. Without filters no list is in
  // force.
  void LoadFilterLists(const FilterLists* filters);
  // The size limits and the archive mode of another filter.
  void CopyLimitsFrom(const CSelectionFilter& other);

  bool PassesSizeLimits(uint64_t size) const;
  // The extension with its dot, upper-cased and followed by ".", looked for in
  // the list in force; a file without extension passes only when no include
  // list is in force.
  bool PassesExtensionFilter(const wchar_t* path) const;
  // Archive mode 1 or 2 (incremental): only files whose archive attribute is set.
  bool PassesArchiveTest(DWORD attributes) const;

  // All bits set: no limit. Both start without one and nothing in the
  // program changes them.
  uint64_t minFileSize = kNoSizeLimit;
  uint64_t maxFileSize = kNoSizeLimit;
  std::wstring includeList;  // ".JPG.PNG."
  std::wstring excludeList;
  uint32_t hasFilterList = 0;
  // The page writes 0 (full backup) or 2 (incremental) while a count may run.
  std::atomic<uint32_t> archiveMode{0};
};

// One file met by a walk: its path, attributes and 64-bit size.
struct FolderWalkEntry {
  const std::wstring& path;
  DWORD attributes;
  uint64_t size;
};

// What a walk does with one entry of a folder listing.
enum class FolderWalkStep { kPassOver, kDescend, kVisit };
// "." and "..", junctions and mount points (they lead elsewhere, perhaps back
// up the same tree) and, while the shell hides protected operating-system
// files, hidden system files are passed over; other folders are walked.
FolderWalkStep ClassifyFolderEntry(const WIN32_FIND_DATAW& entry);
// A folder entry that is a link to a folder (a junction, a mount point, a
// symbolic link), other than "." and "..".
bool IsFolderLinkEntry(const WIN32_FIND_DATAW& entry);

// Whether the folder holds an earlier backup's marker file (TovBackupedFlag).
bool HoldsBackupMarker(const std::wstring& folder);
// Whether the path names a link to a folder (a junction, a mount point, a
// symbolic link).
bool IsFolderLinkPath(const std::wstring& path);

// Walks a folder on disk depth first, in enumeration order, calling visit for
// every file that ClassifyFolderEntry lets through. While the shell hides
// protected operating-system files, a hidden system folder (other than a
// drive root) is not walked at all. visit returns
// false to end the whole walk. A folder that cannot be listed holds nothing.
// 0 when visit ended the walk, else 1.
using FolderWalkVisitor = std::function<bool(const FolderWalkEntry&)>;
int WalkFolderOnDisk(const std::wstring& path, const FolderWalkVisitor& visit);
// Why a walk did not enter a folder that passedOver hears of.
enum class FolderPassOver {
  kUnlisted,            // it could not be listed (no right to, or it is gone); any folder of the walk
  kProtected,           // the walked folder itself is a hidden system folder while such are hidden
  kEarlierBackup,       // the walked folder itself holds the backup marker
  kEarlierBackupBelow,  // a folder below it holds the backup marker: passed over by rule
  kLinkBelow,           // a link to a folder (junction, mount point) below it: never followed
};
// The same, telling passedOver (folder path, why) of each folder that was not
// entered for a reason the user is to hear of; passedOver returns false to end
// the walk. Below the walked folder, hidden system folders are passed over
// without a word, as they are by the walk above. Both walks leave out every
// folder that holds the backup marker while [USER] SupportBackupedFlag is on.
using FolderPassOverVisitor = std::function<bool(const std::wstring&, FolderPassOver)>;
int WalkFolderOnDisk(const std::wstring& path, const FolderWalkVisitor& visit, const FolderPassOverVisitor& passedOver);
