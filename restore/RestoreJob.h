// Copying the files of a backup back: to their original places or below a
// chosen folder. A file at the destination is replaced only when the sink says
// so; nothing is ever deleted. Every copy is made under a name of its own
// ("<name>.restoring") and takes the file's name only once it is complete, so
// a stop, a failure or a process that ends mid-copy never leaves a partial
// file under the real name, and a replaced file stays whole until then.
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
};

struct RestoreFailure {
  std::wstring target;  // where it goes; for what was left out, its place in the backup's tree
  RestoreFailureKind kind;
  DWORD error;
};

struct RestoreOutcome {
  int total = 0;
  int restored = 0;
  std::vector<std::wstring> restoredFiles;  // their destinations, in order
  int kept = 0;                             // existing files the user chose to keep
  bool stopped = false;
  std::vector<RestoreFailure> failures;
};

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
// The name a file's new copy has until it is complete.
std::wstring PartialCopyName(const std::wstring& target);
// Creates the folder and every missing parent; ERROR_SUCCESS when it exists afterwards.
DWORD MakeFolderPath(const std::wstring& folder);
