// What a backup copies: the found-file records and the lists that hold them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>

#include "Owners.h"

// Kind of a backup (held by the job). The category set, the search mode and
// whether the category file goes into the target follow from it.
enum BackupTaskType : uint16_t {
  kTaskQuick = 1,
  kTaskAdvanced = 2,
  kTaskQuickSchedule = 3,
  kTaskAdvancedSchedule = 4,
  kTaskPersonal = 5,
  kTaskPersonalSchedule = 6,
};

// Quick and personal-documents kinds: they search by category.
inline bool IsCategoryTask(int type)
{
  return type == kTaskQuick || type == kTaskQuickSchedule || type == kTaskPersonal || type == kTaskPersonalSchedule;
}
inline bool IsPersonalTask(int type) { return type == kTaskPersonal || type == kTaskPersonalSchedule; }

// Kind tags of found-file records.
constexpr uint32_t kFoundFolder = 0x41464423;  // 'AFD#': a folder entry, path ends with "\"
constexpr uint32_t kFoundFile = 0x4E505641;    // 'NPVA': a file

// A folder a selection names, or one below it, that the backup could not or
// must not enter: the run counts and lists it as not copied, with the reason
// its kind tells (FolderPassedOverText). The path ends with "\".
constexpr uint32_t kFoundUnlistedFolder = 0x4C464423;   // 'LFD#': it cannot be listed
constexpr uint32_t kFoundEarlierBackup = 0x42464423;    // 'BFD#': it holds the backup marker
constexpr uint32_t kFoundProtectedFolder = 0x50464423;  // 'PFD#': hidden and system, while such are hidden
inline bool IsPassedOverFolder(uint32_t kind)
{
  return kind == kFoundUnlistedFolder || kind == kFoundEarlierBackup || kind == kFoundProtectedFolder;
}

// A folder below a selected folder that the rules pass over: a link to a
// folder (it leads elsewhere, perhaps back up the same tree) or an earlier
// backup's folder. Not copied, and no failure: the run names it with the
// reason its kind tells (FolderPassedOverText). The path ends with "\".
constexpr uint32_t kFoundLinkBelow = 0x4B464423;           // 'KFD#': a link to a folder
constexpr uint32_t kFoundEarlierBackupBelow = 0x45464423;  // 'EFD#': it holds the backup marker
inline bool IsRuleSkippedFolder(uint32_t kind) { return kind == kFoundLinkBelow || kind == kFoundEarlierBackupBelow; }

constexpr int kFoundPathChars = MAX_PATH;

struct FoundFileRecord {
  // A buffer of kFoundPathChars, or of the whole path when that is longer,
  // allocated and freed with the record.
  wchar_t* path;
  uint32_t kind;
};

// One inner list per searched folder with matches (or one list from the
// advanced collector). The job owns every record.
typedef std::list<FoundFileRecord*> FoundFileList;
typedef std::list<FoundFileList> FoundFileLists;

// A new record with a copy of the whole path. A path of kFoundPathChars
// characters or more names a file that cannot be copied by its path: the copy
// fails it, and it is counted and listed as not copied.
FoundFileRecord* NewFoundFileRecord(const wchar_t* path, uint32_t kind);
void FreeFoundFileRecord(FoundFileRecord* record);

struct FoundFileRecordTraits {
  using Value = FoundFileRecord*;
  static Value Empty() { return nullptr; }
  static void Free(Value record) { FreeFoundFileRecord(record); }
};
// A record not yet handed to a list.
using CFoundFileRecord = COwner<FoundFileRecordTraits>;

// Frees every record of every inner list and clears its pointer; the lists
// themselves stay for the caller to empty.
void FreeFoundLists(FoundFileLists& lists);

// Number of records in all inner lists.
size_t CountFoundFiles(const FoundFileLists& lists);

// The disks (drives and shares) the records lie on, each once: the disk
// count of a run whose selection names files, not disks.
int CountFoundDisks(const FoundFileLists& lists);
