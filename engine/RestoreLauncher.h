// Starting the restore program for one finished backup.
// Threads: the UI thread (backup history).
#pragma once

#include <string>

struct BackupSetRecord;

// The restore program's command line for a backup-set file: " /F:" and the
// path in double quotes. Empty when the path is empty or holds a double quote
// or a control character (the file name comes from the backup medium, and
// such a name would change what the command line says).
std::wstring MakeRestoreCommandLine(const wchar_t* backupSetFile);

// Starts "uFaldor.exe" in its own folder, without waiting: the copy in the
// backup's target folder when it, its "FaldorRes.dll" and every other library
// there are the same files as the program folder's (same size and bytes),
// else the program folder's, with the same command line. 1 when it started; 0 when
// the program folder has none, the command line was refused or the start
// failed.
int LaunchRestoreProgram(const wchar_t* saveTo, const wchar_t* backupSetFile);
// The same for a backup-set record: its target folder and its backup-set file.
int LaunchRestoreProgram(const BackupSetRecord& record);

// The two files can both be read and hold the same bytes.
bool SameFileBytes(const wchar_t* first, const wchar_t* second);
