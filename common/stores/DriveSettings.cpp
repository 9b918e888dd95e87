/*
 * Keeps drive selections and size limits in a per-user profile file, and gives drives a GUID
 * stored in a file in their root. Saves build key lists, turn them into the whole new file
 * contents and write those in one go; loads read single keys through the Windows profile
 * functions. Both routes get the path from GetBackupSettingFilePath, which also makes the file
 * when it is missing. Drive masks are worked out from the drive types present at the time of the
 * call, so a loaded mask can differ from the stored one.
 */
#include "DriveSettings.h"

#include "Owners.h"
#include "Paths.h"
#include "ProfileFile.h"
#include "StoredFileWrite.h"
#include "SysUtil.h"

#include <objbase.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t kSection[] = L"BURNDISCOPTION";

const wchar_t* DriveSettingKey(int personal) { return personal ? L"BackupSettingS2" : L"BackupSettingQ2"; }

// Adds the two attributes and keeps those already set. A file that does not exist is passed over.
void HideSystemFile(const wchar_t* path)
{
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    SetFileAttributesW(path, attributes | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

bool ReadInt64Key(const wchar_t* file, const wchar_t* key, LONGLONG* value)
{
  wchar_t text[64];
  // The default is a control character, which tells a missing key from one that is present but
  // empty. A present key without a leading number reads as 0 and still counts as found.
  GetPrivateProfileStringW(kSection, key, L"\x01", text, 64, file);
  if (text[0] == L'\x01' && text[1] == L'\0')
    return false;
  if (value != nullptr)
    *value = _wtoi64(text);
  return true;
}

}  // namespace

int GetBackupSettingFilePath(wchar_t* path)
{
  if (path == nullptr)
    return 0;
  // The bare name is written first and then expanded in place to a full path, so the buffer must
  // have room for the result; callers here pass MAX_PATH characters.
  wcscpy(path, L"MyBackupSetting.ini");
  if (!RelocateToUserAppDataFolder(path))
    return 0;
  // Made only when missing: a file that is locked or denied keeps its settings.
  CFileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  // CREATE_NEW fails on an existing file, so the handle is open only when this call made the file,
  // and the mark cannot overwrite stored settings.
  if (file.IsOpen()) {
    const BYTE bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(file.Get(), bom, 2, &written, nullptr);
  }
  return 1;
}

int IsRemovableDiscAllowed()
{
  wchar_t path[MAX_PATH];
  if (!GetBackupSettingFilePath(path))
    return 1;
  // Removable disks are allowed unless the key says 0; a missing key or an unresolved path also
  // gives 1.
  return GetPrivateProfileIntW(kSection, L"RemovableDisc", 1, path) != 0 ? 1 : 0;
}

int IsQualifyingBackupDrive(UINT driveType)
{
  if (driveType == DRIVE_FIXED)
    return 1;
  if (driveType == DRIVE_REMOVABLE)
    return IsRemovableDiscAllowed();
  return 0;
}

int IsOtherMediaDrive(UINT driveType)
{
  switch (driveType) {
    case DRIVE_REMOTE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
      return 1;
    case DRIVE_REMOVABLE:
      // The reverse of IsQualifyingBackupDrive, so a removable drive falls in exactly one of the
      // two groups for a given setting.
      return IsRemovableDiscAllowed() ? 0 : 1;
    default:
      return 0;
  }
}

DWORD ComputeDriveMask(DWORD mode, DWORD storedMask)
{
  // An unknown mode is treated like kDriveMaskAsStored, and the drives are not looked at.
  if (mode != kDriveMaskAllQualifying && mode != kDriveMaskAllButStored)
    return storedMask;
  DWORD mask = 0;
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    const wchar_t root[4] = {letter, L':', L'\\', L'\0'};
    const DWORD bit = 1u << (letter - L'A');
    if (!IsQualifyingBackupDrive(GetDriveTypeW(root)))
      continue;
    // With C and D fixed and a stored mask of 0x4 (C), this mode gives 0x8, D alone, while
    // kDriveMaskAllQualifying gives 0xC.
    if (mode == kDriveMaskAllButStored && (storedMask & bit))
      continue;
    mask |= bit;
  }
  return mask;
}

void BackupDriveSetting::Init(BackupDriveSetting& setting)
{
  // Value initialization zeroes the whole record first, so the GUID slots for A, B and the six
  // after Z stay zero.
  setting = BackupDriveSetting();
  setting.size = sizeof(BackupDriveSetting);
  setting.reserved = 1;
  setting.programFolderSelected = 1;
  setting.windowsFolderSelected = 1;
  setting.mode = kDriveMaskAllQualifying;
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    const wchar_t root[4] = {letter, L':', L'\\', L'\0'};
    const UINT type = GetDriveTypeW(root);
    // This is done for every letter, qualifying or not, and can write an identity file to a fixed
    // or removable drive that has none. Initializing a record therefore touches the disks.
    setting.driveGuids[letter - L'A'] = GetDriveIdentity(type, letter);
    if (IsQualifyingBackupDrive(type))
      setting.driveMask |= 1u << (letter - L'A');
  }
}

std::vector<ProfileKeyValue> BackupDriveSettingKeys(int personal, const BackupDriveSetting& setting)
{
  // The record is stored as its raw bytes, so changing its layout would make saved settings
  // unreadable.
  return {{kSection, DriveSettingKey(personal), ProfileStructValue(&setting, sizeof setting)}};
}

std::vector<ProfileKeyValue> BackupSizeLimitKeys(int personal, LONGLONG minimum, LONGLONG maximum)
{
  return {{kSection, personal ? L"BackupMinS" : L"BackupMinQ", std::to_wstring(minimum)},
          {kSection, personal ? L"BackupMaxS" : L"BackupMaxQ", std::to_wstring(maximum)}};
}

std::vector<ProfileKeyValue> IncludeModeKeys(int mode) { return {{kSection, L"IncludeMode", std::to_wstring(mode)}}; }

int BuildBackupSettingFileBytes(const std::vector<ProfileKeyValue>& changes, std::wstring& path, std::string& bytes,
                                DWORD* error)
{
  wchar_t file[MAX_PATH];
  if (!GetBackupSettingFilePath(file)) {
    // The path is cleared on this failure, so a caller cannot go on with one from an earlier call.
    path.clear();
    if (error != nullptr)
      *error = ERROR_PATH_NOT_FOUND;
    return 0;
  }
  path = file;
  // A file made before its byte-order mark could be written is a new one too.
  return BuildProfileFileBytes(file, changes, ProfileEncoding::kUtf16Le, bytes, error);
}

int SaveBackupSettingKeys(const std::vector<ProfileKeyValue>& changes, DWORD* error)
{
  std::wstring path;
  std::string bytes;
  // A failed build returns before WriteStoredFile is called, with the error already set by the
  // builder.
  if (!BuildBackupSettingFileBytes(changes, path, bytes, error))
    return 0;
  return WriteStoredFile(path.c_str(), bytes, error);
}

int SaveBackupDriveSetting(int personal, const BackupDriveSetting& setting, DWORD* error)
{
  return SaveBackupSettingKeys(BackupDriveSettingKeys(personal, setting), error);
}

int LoadBackupDriveSetting(int personal, BackupDriveSetting& setting)
{
  wchar_t path[MAX_PATH];
  if (!GetBackupSettingFilePath(path))
    return 0;
  BackupDriveSetting read;
  // The profile function checks the size and a checksum. Reading into a local keeps a failed read
  // from disturbing the caller's record.
  if (!GetPrivateProfileStructW(kSection, DriveSettingKey(personal), &read, sizeof read, path))
    return 0;
  // The mask is worked out afresh, so under kDriveMaskAllQualifying a disk added since the save is
  // included.
  read.driveMask = ComputeDriveMask(read.mode, read.driveMask);
  setting = read;
  return 1;
}

int SaveBackupSizeLimits(int personal, LONGLONG minimum, LONGLONG maximum, DWORD* error)
{
  return SaveBackupSettingKeys(BackupSizeLimitKeys(personal, minimum, maximum), error);
}

int LoadBackupSizeLimits(int personal, LONGLONG* minimum, LONGLONG* maximum)
{
  if (minimum != nullptr)
    *minimum = -1;
  if (maximum != nullptr)
    *maximum = -1;
  wchar_t path[MAX_PATH];
  if (!GetBackupSettingFilePath(path))
    return 0;
  // Both keys are read before the results are combined, so one limit can be filled in while the
  // other stays -1 and the function returns 0.
  const bool a = ReadInt64Key(path, personal ? L"BackupMinS" : L"BackupMinQ", minimum);
  const bool b = ReadInt64Key(path, personal ? L"BackupMaxS" : L"BackupMaxQ", maximum);
  return a && b ? 1 : 0;
}

int SaveIncludeMode(int mode, DWORD* error) { return SaveBackupSettingKeys(IncludeModeKeys(mode), error); }

GUID ReadOrCreateDriveIdentityAt(UINT driveType, const wchar_t* root)
{
  GUID zero = {};
  if (root == nullptr || root[0] == L'\0')
    return zero;
  const std::wstring base = WithTrailingBackslash(root);
  // These two files are hidden before the drive type is tested, so this happens on other kinds of
  // drive as well.
  HideSystemFile((base + L"CONFIG.SYS").c_str());
  HideSystemFile((base + L"AUTOEXEC.BAT").c_str());
  if (driveType != DRIVE_REMOVABLE && driveType != DRIVE_FIXED)
    return zero;

  const std::wstring path = base + L"TovDeviceInfo";
  CFileHandle existing(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (existing.IsOpen()) {
    DriveIdentityRecord record = {};
    DWORD read = 0;
    // A file shorter than the record yields the zero GUID and is not rewritten.
    if (ReadFile(existing.Get(), &record, sizeof record, &read, nullptr) && read == sizeof record)
      return record.guid;
    return zero;
  }
  // Only a drive without the file gets one; a file that is there but cannot
  // be opened (locked, denied) is left alone.
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND)
    return zero;
  // If another process makes the file between the two opens, CREATE_NEW fails and the zero GUID is
  // returned instead of replacing that identity.
  CFileHandle created(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!created.IsOpen())
    return zero;
  DriveIdentityRecord record = {sizeof(DriveIdentityRecord), {}};
  DWORD written = 0;
  const bool ok = SUCCEEDED(CoCreateGuid(&record.guid)) &&
                  WriteFile(created.Get(), &record, sizeof record, &written, nullptr) && written == sizeof record;
  // The handle shares nothing, so it must be closed before the deletion below can succeed.
  created.Close();
  if (!ok) {
    // The file is the one just made here, and incomplete.
    DeleteFileW(path.c_str());
    return zero;
  }
  HideSystemFile(path.c_str());
  return record.guid;
}

GUID ReadOrCreateDriveIdentity(UINT driveType, wchar_t letter)
{
  // Lower-case letters are folded to upper case; anything outside A to Z returns the zero GUID
  // without touching a disk.
  if (letter >= L'a' && letter <= L'z')
    letter = static_cast<wchar_t>(letter - L'a' + L'A');
  if (letter < L'A' || letter > L'Z')
    return GUID{};
  const wchar_t root[4] = {letter, L':', L'\\', L'\0'};
  return ReadOrCreateDriveIdentityAt(driveType, root);
}

GUID GetDriveIdentity(UINT driveType, wchar_t letter)
{
  // An empty card reader would otherwise raise a system message box. The error mode belongs to the
  // whole process, so the earlier value is put back afterwards.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  GUID guid = ReadOrCreateDriveIdentity(driveType, letter);
  SetErrorMode(previous);
  return guid;
}
