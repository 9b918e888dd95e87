// The disks and folder options of each category set, kept across runs in
// "MyBackupSetting.ini" in the per-user product folder, and the identity file
// "TovDeviceInfo" by which a drive is recognised whatever its letter.
// Callable from any thread; the settings file is a profile file of UTF-16 text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ProfileFile.h"

// How driveMask is taken on reading.
enum DriveMaskMode : DWORD { kDriveMaskAsStored = 0, kDriveMaskAllQualifying = 2, kDriveMaskAllButStored = 4 };

// The stored record: its bytes are the format (little-endian, 544 bytes).
struct BackupDriveSetting {
  DWORD size;
  DWORD reserved;
  DWORD programFolderSelected;
  DWORD windowsFolderSelected;
  DWORD driveMask;  // bit (letter - 'A')
  DWORD excludeSmallSelected;
  DWORD mode;  // DriveMaskMode
  DWORD extraOption;
  GUID driveGuids[32];  // slot (letter - 'A')

  // The defaults, with every qualifying drive C to Z selected and the
  // identity of each drive C to Z (made on drives that have none).
  static void Init(BackupDriveSetting& setting);
};
static_assert(sizeof(BackupDriveSetting) == 544, "the stored record is 544 bytes");

// The identity file's record.
struct DriveIdentityRecord {
  DWORD size;  // 20
  GUID guid;
};
static_assert(sizeof(DriveIdentityRecord) == 20, "the identity file is 20 bytes");

// "MyBackupSetting.ini" in the per-user product folder, created (holding only
// the byte-order mark, so that the profile functions write UTF-16) when it does
// not exist. An existing file is never replaced. 0 when the folder cannot be
// resolved.
int GetBackupSettingFilePath(wchar_t* path);

// The keys below are written as every stored file is (ProfileFile.h): the
// whole file made new with the keys changed, every other key kept, and put
// in place only when whole; 1 then, 0 with the old file as it was and the
// system's code in *error when given.
int SaveBackupDriveSetting(int personal, const BackupDriveSetting& setting, DWORD* error = nullptr);
// 0 when the value is missing or damaged (setting untouched then); otherwise
// driveMask is taken by the stored mode.
int LoadBackupDriveSetting(int personal, BackupDriveSetting& setting);
int SaveBackupSizeLimits(int personal, LONGLONG minimum, LONGLONG maximum, DWORD* error = nullptr);
// Both outputs -1 first; nonzero only when both keys exist.
int LoadBackupSizeLimits(int personal, LONGLONG* minimum, LONGLONG* maximum);
int SaveIncludeMode(int mode, DWORD* error = nullptr);

// The keys of a set's record, of its size limits ("%I64d") and of the include
// mode ("%d"), for saving several at once.
std::vector<ProfileKeyValue> BackupDriveSettingKeys(int personal, const BackupDriveSetting& setting);
std::vector<ProfileKeyValue> BackupSizeLimitKeys(int personal, LONGLONG minimum, LONGLONG maximum);
std::vector<ProfileKeyValue> IncludeModeKeys(int mode);
// Makes the changes in the settings file in one new file put in place whole.
int SaveBackupSettingKeys(const std::vector<ProfileKeyValue>& changes, DWORD* error = nullptr);
// The settings file's path and its whole new bytes with the changes made,
// for a save of several stores at once (StoredFileBatch.h); 0 as for a save.
int BuildBackupSettingFileBytes(const std::vector<ProfileKeyValue>& changes, std::wstring& path, std::string& bytes,
                                DWORD* error = nullptr);
int IsRemovableDiscAllowed();

int IsQualifyingBackupDrive(UINT driveType);
int IsOtherMediaDrive(UINT driveType);
// driveMask for the mode, from the drives present now.
DWORD ComputeDriveMask(DWORD mode, DWORD storedMask);

// The identity of drive letter (critical-error boxes suppressed).
GUID GetDriveIdentity(UINT driveType, wchar_t letter);
// Reads the drive's identity file, or makes one when the drive has none. The
// zero GUID for drives other than fixed and removable ones, and for a file
// that cannot be read whole; such a file is left as it is.
GUID ReadOrCreateDriveIdentity(UINT driveType, wchar_t letter);
// The same for the drive whose root folder is root ("X:\").
GUID ReadOrCreateDriveIdentityAt(UINT driveType, const wchar_t* root);
