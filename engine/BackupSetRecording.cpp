/*
 * Turns a finished run's results into one record and stores it twice: as a .DUD file for the
 * target folder, then as a copy in the user's data. The record is made first; recording adds the
 * target file's path to it before writing.
 */
#include "BackupSetRecording.h"

#include "DriveSettings.h"
#include "TextUtil.h"
#include "ProjectNames.h"
#include "StoredFileCopy.h"

#include <cwchar>

namespace {

template <size_t N>
void CopyText(wchar_t (&field)[N], const wchar_t* text)
{
  CopyTextCut(field, N, text);
}

}  // namespace

BackupSetRecord MakeFinishedBackupSetRecord(const BackupResultRecord& result, const EngineResultBlock& block,
                                            bool fullBackup, int backupProject)
{
  BackupSetRecord record = {};
  CopyText(record.projectName, result.backupName);
  CopyText(record.saveTo, result.targetFolder);
  CopyText(record.comment, block.comment);
  // The high half is widened before the shift, since shifting 32 bits by 32 is undefined. High 1
  // and low 5 give 4294967301.
  record.backupTime = static_cast<LONGLONG>((static_cast<ULONGLONG>(result.endTime.dwHighDateTime) << 32) |
                                            result.endTime.dwLowDateTime);
  record.totalSize = static_cast<LONGLONG>((static_cast<ULONGLONG>(block.totalSizeHigh) << 32) | block.totalSizeLow);
  record.totalFileCount = static_cast<LONGLONG>(static_cast<uint32_t>(result.copied));
  record.backupType = fullBackup ? kBackupFull : kBackupIncremental;
  record.backupProject = backupProject;
  BackupDriveSetting drives;
  BackupDriveSetting::Init(drives);
  static_assert(sizeof(record.driveGuids) == sizeof(drives.driveGuids), "32 drive identities");
  memcpy(record.driveGuids, drives.driveGuids, sizeof(record.driveGuids));
  return record;
}

int RecordFinishedBackup(BackupSetRecord& record, const wchar_t* targetFolder, std::wstring* targetFile,
                         std::wstring* historyFile)
{
  // Cleared before any check, so after a 0 the caller can tell how far it got: a target path
  // without a history path means only the first file was written.
  if (targetFile)
    targetFile->clear();
  if (historyFile)
    historyFile->clear();
  if (!targetFolder || !*targetFolder)
    return 0;

  std::wstring inTarget;
  if (!MakeFolderFilePath(inTarget, targetFolder, L".DUD") || inTarget.size() >= MAX_PATH)
    return 0;
  // The record carries its own file's path, so this must precede Write; the caller's record keeps
  // it even when writing fails.
  CopyText(record.destDudFile, inTarget.c_str());
  CBackupSetFile file;
  if (!file.Write(record, inTarget.c_str()))
    return 0;
  if (targetFile)
    *targetFile = inTarget;

  std::wstring inHistory;
  if (!MakeUserDataFilePath(inHistory, L"MyBackup", L".DUD"))
    return 0;
  // A failed copy returns 0 but leaves the target's file in place.
  if (!CopyStoredFileToNewName(inTarget.c_str(), inHistory.c_str()))
    return 0;
  if (historyFile)
    *historyFile = inHistory;
  return 1;
}
