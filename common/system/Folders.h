// Folders: whether one is there, making, probing, naming and deleting them,
// and the free space of their drive. Paths are wide texts of at most
// MAX_PATH - 1 characters. Callable from any thread.
// A folder given as a CTextArgument may be the number of a UI text (UiText.h).
#pragma once

#include <windows.h>

#include <string>

#include "UiText.h"

// 1 when the path's attributes can be read and name a folder.
int IsDirectory(const wchar_t* path);
// Creates the folder and every missing parent. 0 when the folder exists
// afterwards; -1 for a null path, one shorter than 3 characters, or a folder
// that could not be made.
int CreateDirectoryPath(const wchar_t* path);

// 1 when no new file can be made in the folder. The probe is a new file only,
// deleted when it is closed: nothing that exists is touched.
int IsFolderReadOnly(const CTextArgument& folder);
// 1 usable, -1 the folder does not exist, -2 it is not writable.
int CheckDestinationFolder(const wchar_t* folder);
// 1 when the folder exists and holds anything besides "." and "..".
int FolderHasEntries(const wchar_t* folder);
// A folder for a new backup below parent: name, name0, name1, ... the first
// that is not a folder with entries. 0 when parent is empty or not writable
// (out untouched).
int MakeUniqueFolderName(const wchar_t* parent, const wchar_t* name, std::wstring& out);

// Deletes the folder with everything below it, unless [USER] DeleteTempFile of
// "HVBackup.set" is 0 (then 1 and nothing happens). Refuses (0, nothing deleted)
// a null, empty, relative, UNC or rooted path, a drive root in any spelling
// ("C:\", "C:/", "C:\\") and anything that is not a directory. A link inside
// the tree (junction, symbolic link) is removed itself; what it points to is
// never entered. 0 when anything could not be deleted.
int DeleteFolderTree(const CTextArgument& folder);

// 1 when the drive of the path has more than `needed` bytes free for this user.
int HasFreeSpace(const wchar_t* path, ULONGLONG needed);
