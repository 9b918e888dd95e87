// The record of a finished backup: the backup-set file written into the
// backup's target and copied into the user's backup history ("MyBackup"),
// where the history dialog and the main window's last-backup line read it.
// Used by every road that ends in a successful backup (the window's runs and
// the scheduled runs). Callable from any thread.
#pragma once

#include "BackupEngine.h"
#include "BackupSetFile.h"

#include <string>

// The backup-set record of a successful run: name, target, comment, end time,
// byte total and copied count of the run, the backup type (0 full, 2
// incremental), the project kind (0 quick, 1 personal documents, 2 advanced)
// and the identities of the computer's drives. The GUID text stays empty, so
// that writing it gives the backup an identity of its own.
BackupSetRecord MakeFinishedBackupSetRecord(const BackupResultRecord& result, const EngineResultBlock& block,
                                            bool fullBackup, int backupProject);

// Writes the record into targetFolder under a date-and-time name with the
// extension ".DUD" (its DestDUDFile names that file), then copies that file
// into the user's "MyBackup" folder under a date-and-time name of its own.
// 1 when both files were written; 0 otherwise. The paths written are given
// back in targetFile and historyFile (empty for a step that failed).
int RecordFinishedBackup(BackupSetRecord& record, const wchar_t* targetFolder, std::wstring* targetFile = nullptr,
                         std::wstring* historyFile = nullptr);
