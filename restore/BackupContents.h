// What a backup holds: its backup-set record, the mirror of its files and
// where each file goes back to. The mirror is the tree the copy engine writes,
// in which a drive letter became a folder ("C:\Docs\a.txt" lies in
// "<target>\C\Docs\a.txt") and a network server one too. The backup folder is
// outside input: a name that is no valid file name, a device name or a link
// is not listed as restorable but left out with its reason. Window-free;
// callable from any thread, one thread per object.
#pragma once

#include "BackupSetFile.h"

#include <memory>
#include <string>
#include <vector>

// One folder or file of the mirror, in depth-first order: a folder comes
// before what it holds; folders before files, each by name.
struct BackupEntry {
  std::wstring relative;  // below the mirror root ("C\Docs\a.txt")
  std::wstring name;      // its last part ("a.txt")
  bool folder;
  int parent;  // index of its folder, -1 at the top
  LONGLONG size;
};

enum class LeftOutReason {
  InvalidName,  // no valid file name (a separator, ":", "." or "..")
  DeviceName,   // a device name such as NUL or COM1.txt
  Link,         // a link or junction: not followed
  Unreadable,   // a folder that could not be listed (error)
};

// A folder or file of the backup folder that is not restored.
struct LeftOutEntry {
  std::wstring relative;  // below the mirror root, as found
  bool folder;
  int parent;  // index of the entry it lies in, -1 at the top; a folder that could not be listed: that folder
  LeftOutReason reason;
  DWORD error;  // Unreadable only
};

enum class BackupLoad {
  Loaded,
  SetMissing,     // the backup-set file does not exist
  SetDamaged,     // it is no readable backup-set file
  MirrorMissing,  // no mirror beside it nor in its target folder
  // Its target folder holds neither the backup's marker nor a backup-set file
  // of its GUID: whatever it holds is no backup's.
  NotABackupFolder,
};

class CBackupContents {
 public:
  CBackupContents();
  // Reads the backup-set file, finds the mirror beside it or in the record's
  // target folder, and lists the mirror. Nothing is kept from an earlier load
  // unless the new one is Loaded.
  BackupLoad Load(const wchar_t* setFile);

  const BackupSetRecord& Record() const { return *m_record; }
  const std::wstring& MirrorRoot() const { return m_root; }  // with its trailing backslash
  const std::vector<BackupEntry>& Entries() const { return m_entries; }
  const std::vector<LeftOutEntry>& LeftOut() const { return m_leftOut; }
  std::wstring MirrorPathOf(const BackupEntry& entry) const { return m_root + entry.relative; }
  // How a folder at the top of the mirror is shown: as its drive ("C:"), as
  // its server ("\\server") when it holds what a server's folder holds, share
  // folders and no file of its own, else by its own name: a folder that
  // someone put beside the backup ("dir.DUD", empty) is no server.
  std::wstring TopFolderTitleOf(size_t index) const;
  // After a load that ended in MirrorMissing or NotABackupFolder: the target
  // folder its record names.
  const std::wstring& MissingTargetFolder() const { return m_missingTarget; }

 private:
  std::unique_ptr<BackupSetRecord> m_record;  // about 6 KB: kept off the stack
  std::wstring m_root;
  std::vector<BackupEntry> m_entries;
  std::vector<LeftOutEntry> m_leftOut;
  std::wstring m_missingTarget;
};

// Reads a backup-set file as a backup-set record only: the root "BACKUPSET"
// holding one "BACKUP" element with its GUID and every field. False for any
// other file; the record is then undefined.
bool ReadBackupSetRecord(const std::wstring& path, BackupSetRecord& record);
// The folder holds at least one folder: the top of a mirror.
bool LooksLikeMirror(const std::wstring& folder);
// The name of the file a finished backup leaves in its folder, beside the mirror.
constexpr wchar_t kBackupMarkerFile[] = L"TovBackupedFlag";
// Whether the folder is the folder of the backup with the GUID: it holds the
// marker file a finished backup leaves, or a backup-set file of that GUID.
bool IsFolderOfBackup(const std::wstring& folder, const std::wstring& guid);
// Where a file of the mirror goes back to: its original place ("C\Docs\a.txt"
// gives "C:\Docs\a.txt", "server\share\a.txt" gives "\\server\share\a.txt").
std::wstring OriginalPathOf(const std::wstring& relative);
// The drive or share an original place lies on ("C:\Docs\a.txt" gives "C:",
// "\\server\share\a.txt" gives "\\server\share"); empty when it names none.
std::wstring OriginalRootOf(const std::wstring& original);
// Below a chosen folder the file keeps its drive's folder, so that files of
// two drives never meet ("F:\Out" and "C\Docs\a.txt" give "F:\Out\C\Docs\a.txt").
std::wstring ChosenFolderPathOf(const std::wstring& relative, const std::wstring& folder);
// How a top folder of the mirror is shown: a drive ("C:") or a server ("\\server").
std::wstring TopFolderTitle(const std::wstring& name);
// The full form of a path (".." and "." resolved against the current folder),
// longer than MAX_PATH when it is; the path itself when it cannot be made.
std::wstring FullPathOf(const std::wstring& path);

// The backup-set file named by the switch /F: of a command line (quoted when
// it holds blanks), made absolute against the current folder; empty when the
// command line has none.
std::wstring SetFileFromCommandLine(const wchar_t* commandLine);
// The one backup-set file ("*.DUD") in the folder; empty when it holds none or
// more than one.
std::wstring OnlySetFileIn(const std::wstring& folder);
