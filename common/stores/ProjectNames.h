// Folders and time-stamped names of the files the program writes for the user:
// project files of scheduled backups ("BackupProject") and the user's copies of
// backup-set files ("MyBackup"), below the per-user product folder.
// Callable from any thread.
#pragma once

#include <windows.h>

#include <string>

#include "UiText.h"

constexpr const wchar_t kDefaultUserDataSubfolder[] = L"BackupProject";
constexpr const wchar_t kDefaultProjectExtension[] = L".xml";
// Counters tried after the bare time-stamped name before giving up.
constexpr int kMaxTimestampCounter = 10000;

// The per-user product folder with a trailing backslash, then the subfolder
// ("BackupProject" when null or empty). Not created here. Always 1.
int GetUserDataFolder(std::wstring& folder, const wchar_t* subfolder);

// A file name in the folder (made when missing) that does not exist yet: the
// local time as "yyMMdd" and "HHmmss", then, when that name is taken, a counter
// 1, 2, ..., then the extension (".xml" when null). 0 when every counter up to
// kMaxTimestampCounter is taken (the path then holds the last candidate).
int MakeTimestampFileName(std::wstring& path, std::wstring folder, const wchar_t* extension);
// The same at a given local time.
int MakeTimestampFileNameAt(std::wstring& path, std::wstring folder, const wchar_t* extension,
                            const SYSTEMTIME& localTime);

// A new file name in GetUserDataFolder(subfolder).
int MakeUserDataFilePath(std::wstring& path, const wchar_t* subfolder, const wchar_t* extension);
// A new file name in the folder, which may be the number of a UI text.
int MakeFolderFilePath(std::wstring& path, const CTextArgument& folder, const wchar_t* extension);
// GetUserDataFolder(subfolder), made when missing, followed by the name and
// extension of `file`. 0 when the folder could not be made.
int ResolveUserDataFolder(std::wstring& path, const wchar_t* subfolder, const wchar_t* file);
