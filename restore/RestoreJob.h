// Copying the files of a backup back: to their original places or below a
// chosen folder. A file at the destination is replaced only when the sink says
// so; nothing is ever deleted, and a replaced file is swapped in only once its
// new copy is complete, so a stop or a failure leaves the old one whole.
//
// Threads: RunRestore runs on the restore worker; it calls the sink on that
// thread. The stop flag is set from any thread.
#pragma once

#include <windows.h>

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
};

enum class RestoreFailureKind {
  Folder,    // the destination's folder could not be made (error)
  IsFolder,  // a folder of the file's name is in the way
  Copy,      // the copy or the swap failed (error)
};

struct RestoreFailure {
  std::wstring target;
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

RestoreOutcome RunRestore(const std::vector<RestoreItem>& items, RestoreSink& sink, const std::atomic<bool>& stop);

NewerFile CompareWriteTimes(const wchar_t* backupFile, const wchar_t* destinationFile);
// Creates the folder and every missing parent; ERROR_SUCCESS when it exists afterwards.
DWORD MakeFolderPath(const std::wstring& folder);
