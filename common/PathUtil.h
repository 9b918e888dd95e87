// Paths, folders, files and processes. Paths are wide texts of at most
// MAX_PATH - 1 characters; a buffer without a capacity argument holds MAX_PATH
// characters and is always terminated. Callable from any thread.
//
// Arguments named folderOrNumber take a pointer or, below 0x10000, the number
// of a UI text (see UiText.h).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

// _wsplitpath with one difference: a path that begins with "\\" gives "\" as
// the drive and is split from its second character, so the dir part keeps the
// leading "\" of the share. Every part that is not null holds MAX_PATH characters.
void SplitPathUnc(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext);

// The characters a file or folder name cannot hold.
constexpr wchar_t kFileNameForbiddenCharacters[] = L"\\/:*?\"<>|";
inline bool IsFileNameForbidden(wchar_t c) { return c != 0 && wcschr(kFileNameForbiddenCharacters, c) != nullptr; }
// Whether a file or folder name is taken by a device (CON, PRN, AUX, NUL,
// COM0 to COM9, LPT0 to LPT9, COM and LPT with a superscript 1 to 3), also
// with an extension or blanks after it ("NUL.txt", "LPT1 "): the system opens
// the device for it wherever it stands. stemLength, when given, receives the
// length of the device's name at the start.
bool IsDeviceName(const wchar_t* name, size_t* stemLength = nullptr);
// The volume a path lies on, as runs tell volumes apart: "C:" or
// "\\server\share", upper case; empty for any other text.
std::wstring VolumeOfPath(const wchar_t* path);

// 1 when the file can be opened for reading.
int FileExists(const wchar_t* path);
// 1 when the path names something that is not a directory.
int IsExistingFile(const wchar_t* path);
int IsDirectory(const wchar_t* path);
// The size its directory entry gives the file (no open, so a file in use by
// another program answers too); 0 when there is no such entry.
ULONGLONG GetFileSize64(const wchar_t* path);

// Creates the folder and every missing parent. 0 when the folder exists
// afterwards; -1 for a null path, one shorter than 3 characters, or a folder
// that could not be made.
int CreateDirectoryPath(const wchar_t* path);

// The folder of a module's file with its trailing backslash; null, with an
// empty buffer, when the name is empty, has no backslash or does not fit.
wchar_t* GetModuleFolderPath(HMODULE module, wchar_t* buffer, int capacity);
wchar_t* GetProgramFolder(wchar_t* buffer, int capacity);
// The program folder in a string (520 characters at most); null on failure.
const wchar_t* GetAppFolderStr(std::wstring& folder);

// The program folder with its trailing backslash, then the name when it is not empty.
std::wstring MakeProgramFilePath(const wchar_t* name);
// The folder with a trailing backslash ensured, then the name. A folder below
// 0x10000 is the number of a string resource of the program itself (LoadStringW).
std::wstring MakeFolderFilePathStr(const wchar_t* folderOrResource, const wchar_t* name);
// Name and extension of the path, joined ("x.DUD").
void GetFileNameAndExt(const wchar_t* path, wchar_t* buffer);

// 0 for a null or empty text; 1 when it ends in "\"; otherwise 0, after
// appending "\" when append is nonzero and the buffer has room for it.
int AddBackslash(wchar_t* path, int append);
int EnsureTrailingBackslash(std::wstring& path, int append);

void GetProgramFilesFolder(wchar_t* buffer);
// The program folder with its trailing backslash, then "UI".
std::wstring GetUiFolder();
// The program folder followed by [Help] HelpFile of "HelpFile.set" there;
// 1 when that value is not empty and the file exists.
int GetHelpFile(std::wstring& path);
// The FileVersion text of the program's own version block; 0 when it cannot be read.
int GetProgramFileVersion(wchar_t* buffer);

// 1 when no new file can be made in the folder. The probe is a new file only,
// deleted when it is closed: nothing that exists is touched.
int IsFolderReadOnly(const wchar_t* folderOrNumber);
// 1 usable, -1 the folder does not exist, -2 it is not writable.
int CheckDestinationFolder(const wchar_t* folder);
// 1 when the folder exists and holds anything besides "." and "..".
int FolderHasEntries(const wchar_t* folder);
// A folder for a new backup below parent: name, name0, name1, ... the first
// that is not a folder with entries. 0 when parent is not writable (out untouched).
int MakeUniqueFolderName(const wchar_t* parent, const wchar_t* name, std::wstring& out);

// Deletes the folder with everything below it, unless [USER] DeleteTempFile of
// "HVBackup.set" is 0 (then 1 and nothing happens). Refuses (0, nothing deleted)
// a null, empty, relative, UNC or rooted path, a drive root and anything that is
// not a directory. A link inside the tree (junction, symbolic link) is removed
// itself; what it points to is never entered. 0 when anything could not be deleted.
int DeleteFolderTree(const wchar_t* folderOrNumber);

// 1 when the drive of the path has more than `needed` bytes free for this user.
int HasFreeSpace(const wchar_t* path, ULONGLONG needed);

void ClearArchiveBit(const wchar_t* path);
// 1 when the attributes can be read and the archive bit is clear.
int IsArchiveBitClear(const wchar_t* path);

// Read access, shared for reading; INVALID_HANDLE_VALUE on failure.
HANDLE OpenFileForRead(const wchar_t* path);
// Write access, not shared, the file made anew; INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileForWrite(const wchar_t* path);
FILE* OpenFileW(const wchar_t* path, const wchar_t* mode);

// Starts the program at path (which is not searched for) in its own folder,
// with the given command line (which may be null) and this process's standard
// handles. With wait, returns only after the program ended. Nonzero when the
// process started.
int RunProgram(const wchar_t* path, const wchar_t* commandLine, int wait);
int LaunchProgram(const wchar_t* path, const wchar_t* commandLine, int wait);

// Whether the process of that id has ended (or never was).
bool HasProcessEnded(DWORD id);
// This process as the work it leaves in shared folders names it (a copy
// under a temporary name, a folder's claim): "<id>-<start>", the start being
// the process's creation time in 100-ns units, so that a later process given
// the same id is not taken for it.
std::wstring CurrentProcessStamp();
// Whether the process a stamp at the start of `text` names has ended: no
// process has its id, or the one that has it started at another time. A
// stamp of an id alone ("<id>", from before the start was written) asks
// HasProcessEnded. False when no stamp can be read (its owner cannot be told
// from a live one); `end`, when given, receives where the stamp ends.
bool HasStampedProcessEnded(const wchar_t* text, const wchar_t** end = nullptr);

// How LaunchProgram starts a program (RunProgram by default); a test puts its
// own in place to see what would be started. Null restores RunProgram.
typedef int (*ProgramStarter)(const wchar_t* path, const wchar_t* commandLine, int wait);
void SetProgramStarter(ProgramStarter starter);

// ShellExecuteW "Open" of the target; its result.
HINSTANCE ShellOpen(const wchar_t* target);
