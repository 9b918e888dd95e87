// The files a stored schedule owns besides its record: its project file and
// category copy in the per-user "BackupProject" folder, and its run report in
// the schedule log folder. The schedule list is shared with other programs,
// so its keys and paths are checked before they name a file to delete.
//
// Threads: any.
#pragma once

#include <string>

// true for a key of exactly the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
bool IsScheduleKey(const wchar_t* key);
// 1 and the report path (the log folder, made when missing, the key and
// ".txt"); 0 for a key that is not of the GUID form.
int MakeScheduleReportPath(const wchar_t* key, std::wstring& path);
// true when the path, made full, names a file directly or further inside the
// per-user "BackupProject" folder.
bool IsInUserProjectFolder(const std::wstring& path);
// Deletes the file only when it lies in the per-user "BackupProject" folder.
// 1 when it was deleted.
int DeleteUserProjectFile(const std::wstring& path);
