// Copying the files of a backup back: to their original places or below a
// chosen folder. A file at the destination is replaced only when the sink says
// so; nothing of the user's is ever deleted. Every copy is made under a
// temporary name that the restore makes and owns (TemporaryCopyName, made
// new in the file's folder) and takes the file's name only once it is
// complete, so a stop, a failure or a process that ends mid-copy never leaves
// a partial file under the real name, and a replaced file stays whole until
// then. What a killed restore left under such a name is removed by the next
// restore into that folder.
//
// Each file is read through the handle that was checked: the system's own
// name of the opened file (where it really lies, links and swapped folders
// resolved) must be the name of the opened mirror root followed by the file's
// place in the mirror, so that a link anywhere on its path, put there before
// or during the restore, is never followed.
//
// Threads: RunRestore runs on the restore worker; it calls the sink on that
// thread. The stop flag is set from any thread.
#pragma once

#include <windows.h>

#include "BackupContents.h"

#include <atomic>
#include <string>
#include <vector>

struct RestoreItem {
  std::wstring source;  // the file in the mirror
  std::wstring target;  // where it goes
  // The mirror's root the source lies below, with its trailing backslash;
  // empty: the check starts at the source's own folder.
  std::wstring mirror;
};

enum class ReplaceAnswer { Yes, No, YesToAll, NoToAll };

// Which of the two files is newer by its last-write time.
enum class NewerFile { Backup, Destination, Same };

struct ReplaceQuestion {
  std::wstring source, target;
  NewerFile newer;
  LONGLONG backupSize, destinationSize;
  FILETIME backupTime, destinationTime;  // last-write times (UTC)
};

enum class RestoreFailureKind {
  Folder,    // the destination's folder could not be made (error)
  IsFolder,  // a folder of the file's name is in the way
  Copy,      // the copy or the swap failed (error)
  // Left out before the copy, from what the backup folder holds:
  InvalidName,  // no valid file name
  DeviceName,   // a device name
  Link,         // a link or junction
  Unreadable,   // a folder that could not be listed (error)
  Outside,      // its path would leave the backup's mirror or the destination
  // Found at the copy:
  Clash,      // another file of this restore has the same name when letter case does not count
  ShortName,  // a part of its name is the short name of another file or folder at the destination
};

// Whether the kind is left out by a rule about what the backup folder holds,
// not a failure of the restore.
bool IsLeftOutByRule(RestoreFailureKind kind);

struct RestoreFailure {
  std::wstring target;  // where it goes; for what was left out, where it would have gone
  RestoreFailureKind kind;
  DWORD error;
  bool folder = false;  // a folder of the backup that was left out with all it holds
};

struct RestoreOutcome {
  int total = 0;
  int restored = 0;
  std::vector<std::wstring> restoredFiles;  // their destinations, in order
  int kept = 0;                             // existing files the user chose to keep
  std::vector<std::wstring> keptFiles;      // their destinations, in order
  bool stopped = false;
  std::vector<RestoreFailure> failures;
};

// How a summary counts an outcome: files (what was left out as a folder
// with all it holds is no file), failures, and what was left out by rule.
struct RestoreCounts {
  int files = 0;
  int failed = 0;
  int leftOut = 0;
};
RestoreCounts CountOutcome(const RestoreOutcome& outcome);

class RestoreSink {
 public:
  virtual ReplaceAnswer AskReplace(const ReplaceQuestion& question) = 0;
  // Before each file; done files so far of total.
  virtual void OnProgress(int done, int total, const RestoreItem& item) = 0;

 protected:
  ~RestoreSink() = default;
};

// What a restore copies, and what it leaves out with the reason.
struct RestorePlan {
  std::vector<RestoreItem> items;
  std::vector<RestoreFailure> leftOut;
};

// The plan for the chosen files (indices into Entries) and the left-out items
// that lie among what was chosen (indices into LeftOut): to the original
// places, or below folder (an absolute path) when toFolder. A file whose
// source does not lie below the mirror root, or whose destination does not lie
// below its drive or share or the folder, is left out.
RestorePlan MakeRestorePlan(const CBackupContents& contents, const std::vector<int>& entries,
                            const std::vector<int>& leftOut, bool toFolder, const std::wstring& folder);

// Copies the items; what the plan left out comes first among the failures and
// counts in the total.
RestoreOutcome RunRestore(const std::vector<RestoreItem>& items, RestoreSink& sink, const std::atomic<bool>& stop,
                          const std::vector<RestoreFailure>& leftOut = {});

NewerFile CompareWriteTimes(const wchar_t* backupFile, const wchar_t* destinationFile);
// The temporary name in the folder of the target: the restore's own prefix,
// this process's stamp (CurrentProcessStamp) and the number, then the suffix.
// Short, so that every valid name restores, whatever its length.
std::wstring TemporaryCopyName(const std::wstring& target, unsigned number);
// Whether a name in a destination folder is a temporary copy of a restore
// whose process has ended.
bool IsEndedRestoresCopy(const std::wstring& name);
// Creates the folder and every missing parent; ERROR_SUCCESS when it exists
// afterwards. On a failure the folders it made are removed again.
DWORD MakeFolderPath(const std::wstring& folder);
