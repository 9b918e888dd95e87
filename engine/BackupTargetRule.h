// Where a backup writes: the one rule that turns a destination and a backup
// name into the run's own folder, for the runs the window starts and for
// scheduled runs alike, and the owner of the folders a run made for it.
//
// The rule: an absolute destination; the folder "name" under it when that
// folder does not exist or has no entries, else the first of "name0",
// "name1", ... that does not exist or has no entries (a file of the name is
// passed over, since it could not become the folder). The folder is chosen
// and made (and marked, for a scheduled run) under the target lock, which
// every run takes for that moment only, so that no two runs take one folder.
//
// Threads: any; the questions are asked on the calling thread, never while
// the target lock is held.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The wait of both named locks below: another run holds either only to
// choose, make and mark its folder, or to start its shadow copies.
constexpr DWORD kBackupLockWaitMs = 60000;

// The process-wide backup mutex, created on first use: held while shadow
// copies start and while a run's folder is prepared or given back, by the
// runs of the window, the run-now page and scheduled runs alike. Null when it
// cannot be created.
HANDLE GetBackupMutex();
extern const wchar_t kBackupMutexName[];

// The backup mutex held for one scope. An abandoned mutex counts as held, as
// the target lock does: its holder ended, and what it was doing under the
// mutex (starting snapshots, making a folder) left nothing another run could
// trip over. Not held after a time-out or a failed wait.
class CBackupMutexLock {
 public:
  CBackupMutexLock();
  ~CBackupMutexLock();
  CBackupMutexLock(const CBackupMutexLock&) = delete;
  CBackupMutexLock& operator=(const CBackupMutexLock&) = delete;
  bool Held() const { return m_held; }

 private:
  bool m_held = false;
};

// The marker file of a backup's folder: the search never enters such a
// folder, and no new backup is made inside one.
constexpr wchar_t kBackupMarkerName[] = L"TovBackupedFlag";

// The folder-name rule of a backup name, for both roads. A schedule, which
// cannot ask, maps the name (BackupFolderName); the window, which can, tells
// the user what the name cannot hold (CheckBackupFolderName) before anything
// is made.
struct BackupFolderNameCheck {
  enum Kind {
    kFits,
    kForbiddenCharacters,  // detail: the characters, each once, in order
    kTrailingDotOrBlank,   // detail: the name as the system would take it
    kDeviceName,           // detail: the device's part ("CON", "LPT1")
    kNothing,              // only dots and blanks
  } kind = kFits;
  std::wstring detail;
};
BackupFolderNameCheck CheckBackupFolderName(const std::wstring& name);
// A backup name as one folder name: what a file name cannot hold becomes "-"
// (as in the default name), trailing dots and blanks go, and a device's name
// gets a "0" after its device part ("CON0", "NUL0.txt"); empty for a name of
// nothing else (".", "..").
std::wstring BackupFolderName(const std::wstring& name);

// The numbered names of the rule: index -1 is the name itself, 0 and up
// "name0", "name1", ...
std::wstring NumberedFolderName(const std::wstring& name, int index);
// Visits parent\name and then the numbered folders after it, while they are
// folders, at most `limit` numbered ones.
void ForEachNumberedFolder(const std::wstring& parent, const std::wstring& name, int limit,
                           const std::function<void(const std::wstring&)>& visit);

// The folders a run made, outermost first. They go (each only when it is
// empty, innermost first) when the owner is destroyed or Remove is called,
// unless Keep was called since the last of them was made.
class CMadeFolders {
 public:
  CMadeFolders() = default;
  CMadeFolders(const CMadeFolders&) = delete;
  CMadeFolders& operator=(const CMadeFolders&) = delete;
  ~CMadeFolders() { Remove(); }

  // Makes folder and every missing folder above it, remembering each one
  // made. false when a level could not be made (what was made is still
  // remembered) or the path has no root that exists.
  bool MakePath(const std::wstring& folder);
  // The run keeps what it made: nothing is removed for it any more.
  void Keep() { m_folders.clear(); }
  // Removes what was made and is empty now, innermost first; a folder that
  // was there before, or that holds anything, is never touched.
  void Remove();
  // Removes the folders made after the first count, while they are empty,
  // innermost first, without waiting: what one file's copy made for it when
  // that copy failed.
  void RemoveSince(size_t count);
  const std::vector<std::wstring>& Folders() const { return m_folders; }

 private:
  std::vector<std::wstring> m_folders;
};

// Why no target was had.
enum class BackupTargetRefusal {
  kEmptyName,
  kRelativeDestination,
  kNotWritable,          // the destination exists and cannot be written
  kUnreachable,          // the destination's drive, share or a folder above it cannot be reached
  kNoFreeSpace,          // not more free bytes than needed on a destination that can be reached
  kNotCreated,           // no folder name is left, or the folder could not be made or marked
  kLockNotHad,           // the target lock was not had in time
  kNumberedNameRefused,  // the user did not take the numbered name
  kInsideEarlierBackup,  // the destination is an earlier backup's folder or lies below one
  kUnfitName,            // the name is no folder name (CheckBackupFolderName), for a request that does not map it
  kUnfitDestination      // a folder of the destination after its drive or share holds a character no name can
};

// The questions a window asks while its target is chosen; a scheduled run
// passes none and takes the numbered name without asking.
class IBackupTargetQuestions {
 public:
  virtual ~IBackupTargetQuestions() = default;
  // The folder usedFolder holds something: true takes numberedName beside it.
  virtual bool TakeNumberedName(const std::wstring& usedFolder, const std::wstring& numberedName) = 0;
  // Nothing may start; called once, after every lock is released.
  virtual void Refused(BackupTargetRefusal why) = 0;
};

struct BackupTargetRequest {
  std::wstring destination;
  std::wstring name;
  // Free space is checked when set: more free bytes than neededBytes.
  bool checkFreeSpace = false;
  ULONGLONG neededBytes = 0;
  // When not empty: a file of this name is made (CREATE_NEW, hidden) in the
  // folder while the lock is held, so that the folder counts as used for
  // every other run until the claim is released.
  std::wstring claimFileName;
  // Set: the name is mapped to a folder name (BackupFolderName). Clear: a
  // name that is no folder name is refused (kUnfitName).
  bool mapName = false;
};

// The folder a run has taken, what it made for it, and its claim file. The
// claim file and (unless kept) the made folders go on Release or destruction.
struct BackupTarget {
  std::wstring target;  // destination\name (or the numbered name), the run's folder
  CMadeFolders made;
  std::wstring claimFile;  // full path, empty when none was asked for

  BackupTarget() = default;
  BackupTarget(const BackupTarget&) = delete;
  BackupTarget& operator=(const BackupTarget&) = delete;
  ~BackupTarget() { Release(false); }
  // The claim file goes; the made folders go unless keepFolders.
  void Release(bool keepFolders);
};

// Whether folder holds anything that makes it used for a new backup: any
// entry but "." and "..", apart from the run-now page's marker
// ("~TovTFR<number>.~$TovelinBackupTFR$") of the run that is about to take it.
bool HoldsBackupEntries(const std::wstring& folder);

// The characters of ":*?\"<>|" that the folder names of an absolute
// destination hold after its drive or share ("C:\Docs\D:\Backups" gives
// ":"), each once in order; empty when every name can be made. Such a
// destination is refused before anything is made (kUnfitDestination).
std::wstring DestinationUnfitCharacters(const std::wstring& destination);

// The folder at or above folder that holds a backup's marker (an earlier
// backup's folder), empty when there is none.
std::wstring EnclosingBackupFolder(const std::wstring& folder);

// The rule above. Whatever target held is released first (not kept). 1
// with target filled; 0 with nothing left behind, after
// questions->Refused (questions may be null) and with the reason in
// refusal when given.
int ClaimBackupTarget(const BackupTargetRequest& request, IBackupTargetQuestions* questions, BackupTarget& target,
                      BackupTargetRefusal* refusal = nullptr);
