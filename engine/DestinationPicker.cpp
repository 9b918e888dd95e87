/*
 * Proposes a backup folder from the stored path and drive GUID, and stores both again once a
 * folder is chosen. SelectDefault follows the GUID to the letter its drive has now; failing that,
 * it looks for a drive whose description starts with the configured text, then takes the documents
 * folder. Each drive inquiry refills one member buffer, which the record helpers read by drive
 * index, so an earlier answer does not outlive the next inquiry.
 */
#include "DestinationPicker.h"

#include <cwchar>

#include "DriveSettings.h"
#include "Format.h"
#include "Owners.h"
#include "Folders.h"
#include "Paths.h"
#include "Settings.h"
#include "SysUtil.h"
#include "uDorvance.h"

namespace {

bool IsWritableFolder(const std::wstring& path) { return IsDirectory(path.c_str()) && !IsFolderReadOnly(path.c_str()); }

std::wstring DefaultDriveText() { return GetProductSettingText(settings::kDefaultDrive); }

// Records lie kDriveInfoRecordBytes apart in letter order: index 4 is drive E.
const DriveInfoRecord* RecordOf(const BYTE* buffer, int index)
{
  return reinterpret_cast<const DriveInfoRecord*>(buffer + index * kDriveInfoRecordBytes);
}

bool DescriptionMatches(const DriveInfoRecord* record, const std::wstring& prefix)
{
  wchar_t description[512];
  // wcsncpy adds no terminator when the description fills all 511 characters, so the last one is
  // set by hand.
  wcsncpy(description, record->description, 511);
  description[511] = 0;
  // An empty prefix would match every description, so both callers rule it out first.
  return _wcsnicmp(description, prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

int ParseDriveInfo(const BYTE* buffer, std::wstring& root)
{
  std::wstring prefix = DefaultDriveText();
  if (!buffer || prefix.empty())
    return 0;
  for (int i = 0; i < kDriveInfoRecordCount; ++i) {
    const DriveInfoRecord* record = RecordOf(buffer, i);
    if (record->state != 0 || !DescriptionMatches(record, prefix))
      continue;
    std::wstring candidate = std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\";
    if (IsWritableFolder(candidate)) {
      root = candidate;
      return 1;
    }
  }
  return 0;
}

int GetDriveGuidOfPath(const wchar_t* path, std::wstring& guid)
{
  if (!path || !path[0] || path[1] != L':')
    return 0;
  wchar_t letter = static_cast<wchar_t>(towupper(path[0]));
  // The bound is the 32 GUID slots, not the alphabet; it keeps the index below inside the array.
  if (letter < L'A' || letter >= L'A' + 32)
    return 0;
  BackupDriveSetting setting;
  BackupDriveSetting::Init(setting);
  guid = FormatGuidStr(setting.driveGuids[letter - L'A']);
  return 1;
}

int ResolvePathByGuid(const wchar_t* path, const wchar_t* guid, std::wstring& out)
{
  if (!path || !guid || wcslen(path) < 2)
    return 0;
  // A null GUID identifies no drive, yet would match the first slot that holds none.
  if (_wcsicmp(guid, FormatGuidStr(GUID_NULL).c_str()) == 0)
    return 0;
  BackupDriveSetting setting;
  BackupDriveSetting::Init(setting);
  int slot = -1;
  for (int i = 0; i < 32 && slot < 0; ++i) {
    if (_wcsicmp(FormatGuidStr(setting.driveGuids[i]).c_str(), guid) == 0)
      slot = i;
  }
  if (slot < 0 || slot >= 26)
    return 0;
  wchar_t letter = static_cast<wchar_t>(L'A' + slot);
  // With the GUID in slot 5, "E:\B" becomes "F:\B", or "F:\" when that folder is not writable.
  std::wstring moved = path;
  moved[0] = letter;
  if (IsWritableFolder(moved)) {
    out = moved;
    return 1;
  }
  std::wstring root = std::wstring(1, letter) + L":\\";
  if (IsWritableFolder(root)) {
    out = root;
    return 1;
  }
  return 0;
}

int CDestinationPicker::InquireDrives()
{
  if (m_buffer.empty())
    m_buffer.resize(kDriveInfoBufferBytes);
  // Every inquiry starts from a clean buffer, so that nothing of an earlier
  // answer can pass for this one.
  std::fill(m_buffer.begin(), m_buffer.end(), 0);
  CModule library(LoadLibraryW(L"uDorvance.dll"));
  if (!library)
    return 0;
  auto inquire = reinterpret_cast<PFN_IDI_GetDriveInfo2>(GetProcAddress(library.Get(), "IDI_GetDriveInfo2"));
  int result = inquire && inquire('A', 'Z', m_buffer.data()) > 0 ? 1 : 0;
  return result;
}

int CDestinationPicker::InquireDefaultDrive(std::wstring& root)
{
  if (!InquireDrives())
    return 0;
  return ParseDriveInfo(m_buffer.data(), root);
}

int CDestinationPicker::IsDefaultDriveMatch(const wchar_t* path)
{
  if (!path || !path[0] || path[1] != L':')
    return 0;
  int index = towupper(path[0]) - L'A';
  // The index is checked before the inquiry, so a path outside the records never loads the
  // library.
  if (index < 0 || index >= kDriveInfoRecordCount || !InquireDrives())
    return 0;
  std::wstring prefix = DefaultDriveText();
  return !prefix.empty() && DescriptionMatches(RecordOf(m_buffer.data(), index), prefix) ? 1 : 0;
}

void CDestinationPicker::SelectFallback(std::wstring& out)
{
  std::wstring root;
  if (InquireDefaultDrive(root)) {
    out = root;
    return;
  }
  wchar_t documents[MAX_PATH] = L"";
  GetMyDocumentsFolder(documents, TRUE);
  out = documents;
}

std::wstring CDestinationPicker::SelectDefault()
{
  const std::wstring path = GetUserSettingText(settings::kLastBackupPath);
  const std::wstring guid = GetUserSettingText(settings::kLastBackupDiscGuid);
  bool specialFirst = IsProductSettingOn(settings::kSpecialDriveFirst);
  std::wstring out;
  if (path.empty()) {
    SelectFallback(out);
  } else if (guid.empty()) {
    // Without a GUID the drive cannot be followed, so the stored path counts only if it is a
    // writable folder as spelled.
    std::wstring root;
    if (specialFirst && InquireDefaultDrive(root))
      out = root;
    else if (IsWritableFolder(path))
      out = path;
    else
      SelectFallback(out);
  } else if (!ResolvePathByGuid(path.c_str(), guid.c_str(), out)) {
    SelectFallback(out);
  } else if (specialFirst && !IsDefaultDriveMatch(out.c_str())) {
    // The stored folder was found but lies on another drive; it stays the proposal when the
    // inquiry yields no root.
    std::wstring root;
    if (InquireDefaultDrive(root))
      out = root;
  }
  m_proposed = WithTrailingBackslash(out);
  return m_proposed;
}

int CDestinationPicker::SaveDestination(const wchar_t* path, DWORD* error)
{
  // Stays empty for a path without a drive letter or a drive with a null GUID; SelectDefault then
  // tests the path as it stands.
  std::wstring stored;
  std::wstring guid;
  if (GetDriveGuidOfPath(path, guid)) {
    GUID id = {};
    // The parser gets a writable copy, so guid keeps the text to be stored.
    std::wstring scratch = guid;
    ParseGuidText(scratch.data(), id);
    if (id != GUID_NULL)
      stored = guid;
  }
  // The folder and its drive's identity in one new file: never the one
  // without the other.
  return WriteUserSettings({{settings::kLastBackupPath.section, settings::kLastBackupPath.key, path ? path : L""},
                            {settings::kLastBackupDiscGuid.section, settings::kLastBackupDiscGuid.key, stored}},
                           error);
}
