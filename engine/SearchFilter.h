// The file searcher of the quick and personal-documents backups: walks the
// selected disks folder by folder and keeps the files whose extension the
// search filter accepts, in the job's found-file lists.
//
// Threads: everything here runs on the job's search thread; the job's stop
// flag, set by the UI thread, is read before every folder and entry.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "CategorySet.h"
#include "FoundFiles.h"

class CBackupJob;
class CBackupSelection;
class CCategorySelection;
struct ApplicationLinks;

// What the found-callback gets for every file entry.
struct SearchNotice {
  const std::wstring* folder;  // the folder being searched
  int owned;                   // 1 when the string was made for this notice alone
};

typedef short (*SearchFoundCallback)(SearchNotice* notice);

class CSearchFilter {
 public:
  // Built from the job's backup type and the application's selection; null
  // links (no application object) keep nothing and search nothing.
  explicit CSearchFilter(const ApplicationLinks* links);
  CSearchFilter(const CSearchFilter&) = delete;
  CSearchFilter& operator=(const CSearchFilter&) = delete;

  const ApplicationLinks* app;  // what the search reads of the application
  SearchFoundCallback foundCallback;
  std::wstring includeText;  // ":JPG:JPEG:" (upper case), empty when none
  std::wstring excludeText;
  bool hasInclude = false;
  bool hasExclude = false;
  int mode = 0;  // 0 category mode, 1 filter mode
  int includeSelected = 1;

  CategorySet* set = nullptr;  // category mode: the current set
  // Settings read once per search.
  bool skipBackupTargets = true;  // [USER] SupportBackupedFlag

  // Whether a file with this extension key (":EXT:") is kept, before the
  // incremental and size rules.
  bool Matches(const wchar_t* key, bool chosenListEmpty) const;
};

// One entry of a folder listing, with what the listing already tells.
struct ListedEntry {
  FoundFileRecord* record;
  DWORD attributes;
  ULONGLONG size;
};

int SearchFiles(CSearchFilter& filter, const CategoryDiskEntry& disk, FoundFileLists& lists);
int SearchFolder(CSearchFilter& filter, const wchar_t* folder, FoundFileLists& lists);
int IsFolderSearchable(const ApplicationLinks* app, const wchar_t* path);
// Appends one record per entry of the folder; returns how many. Folders that
// are reparse points (junctions, links) are not listed, so the search never
// follows them.
int ListDirectory(const wchar_t* path, FoundFileList& entries);
int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries);
// The same when the folder's attributes are known (INVALID_FILE_ATTRIBUTES
// when not); with holdsMarker, a folder that holds the backup marker
// "TovBackupedFlag" lists nothing and sets *holdsMarker.
int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker);
// What a listing made of its folder.
enum class FolderListingOutcome {
  kListed,        // its entries, none for an empty folder
  kBackupTarget,  // it holds the backup marker and lists nothing
  kUnlisted,      // it could not be listed (no right to, or it is gone)
  kProtected,     // a hidden system folder, while the shell hides them: not listed
};
// The same, telling what became of the folder.
int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker, FolderListingOutcome* outcome);
// The same, with the path of every folder link of the folder, which is not
// listed, in folderLinks.
int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker, FolderListingOutcome* outcome, std::vector<std::wstring>* folderLinks);
// 0 when the path lies under the folder (or is a recycle-bin path), else -1.
short PathHasPrefix(const wchar_t* path, const wchar_t* folder);
// ":" + the upper-case extension + ":" in a new buffer of 261 characters
// (delete[] by the caller); "::" for a file without extension.
wchar_t* MakeExtensionKey(const wchar_t* path);
constexpr size_t kExtensionKeyChars = MAX_PATH + 1;
// The same into the caller's buffer of kExtensionKeyChars; returns the key's length.
size_t WriteExtensionKey(const wchar_t* path, wchar_t* key);
short OnSearchFileFound(SearchNotice* notice);
