// The files a stored schedule owns besides its record: its project file and
// category copy in the per-user "BackupProject" folder, and its run report in
// the schedule log folder. The schedule list is shared with other programs,
// so its keys and paths are checked before they name a file to delete.
//
// Threads: any.
#pragma once

#include <windows.h>

#include <string>

// true for a key of exactly the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
bool IsScheduleKey(const wchar_t* key);
// 1 and the report path (the log folder, made when missing, the key and
// ".txt"); 0 for a key that is not of the GUID form.
int MakeScheduleReportPath(const wchar_t* key, std::wstring& path);
// How much earlier than the schedule's last run its report may have been
// written and still be that run's: a run records its end in the list just
// before it writes its report, and a FAT folder keeps write times to two
// seconds only.
constexpr ULONGLONG kReportTimeSlackMs = 2000;
// Whether the report at path tells of the run the schedule list last
// recorded at lastRun (local time; all zero: never ran): false when it was
// written before that run, which then could not write its own. The report's
// write time is taken to local time by the rules of its date.
bool IsReportOfLastRun(const std::wstring& report, const SYSTEMTIME& lastRun);
// true when the path, made full, names a file directly or further inside the
// per-user "BackupProject" folder.
bool IsInUserProjectFolder(const std::wstring& path);
// Deletes the file only when it lies in the per-user "BackupProject" folder.
// 1 when it was deleted.
int DeleteUserProjectFile(const std::wstring& path);
