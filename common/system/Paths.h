// Path texts: joining a folder and a name, splitting a path, the program's
// own folder and the files beside it. Paths are wide texts of at most
// MAX_PATH - 1 characters; a buffer without a capacity argument holds MAX_PATH
// characters and is always terminated. Callable from any thread.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

// Joining. "\" and "/" both separate the parts of a path to the system; what
// these functions add is always "\", and where a folder meets a name there is
// exactly one: the folder's trailing separators and the name's leading ones
// become that one "\" (a trailing "/" is no second separator, nor kept).
//
// An empty folder is no folder: its trailing-backslash form stays empty and a
// name joined to it stays as it is, never "\name" (the root of the current
// drive). A folder of separators only ("\", "/") is that root, "\".
// A drive without a path ("C:") stands for its root ("C:\", "C:\name"). UNC
// folders ("\\server\share") and "\\?\" forms join like any other folder.

// The folder ending in exactly one "\"; empty for an empty folder.
std::wstring WithTrailingBackslash(const std::wstring& folder);
// The folder, one "\", then the name; the folder's trailing-backslash form for
// an empty name, and the name as it is for an empty folder.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// _wsplitpath with one difference: a path that begins with "\\" gives "\" as
// the drive and is split from its second character, so the dir part keeps the
// leading "\" of the share. Every part that is not null holds MAX_PATH characters.
void SplitPathUnc(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext);

// The characters a file or folder name cannot hold.
constexpr wchar_t kFileNameForbiddenCharacters[] = L"\\/:*?\"<>|";
inline bool IsFileNameForbidden(wchar_t c) { return c != 0 && wcschr(kFileNameForbiddenCharacters, c) != nullptr; }
// Whether a file or folder name is taken by a device (CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, CLOCK$, COM0 to COM9, LPT0 to LPT9, COM and LPT with a
// superscript 1 to 3), in any letter case, also with an extension or blanks
// after it ("NUL.txt", "LPT1 "): the system opens the device for it wherever
// it stands, or refuses the name. stemLength, when given, receives the length
// of the device's name at the start.
bool IsDeviceName(const wchar_t* name, size_t* stemLength = nullptr);

// Path questions. "\" and "/" both separate, in every position; the "\\?\"
// and "\\.\" forms name raw paths and devices, never a share.
//
// "X:\" (or "X:/") for a letter X, nothing after it. "X:" alone is no root: it names the
// drive's current folder.
bool IsDriveRoot(const std::wstring& path);
// "X:" for a letter X, nothing after it: a drive without a path, which the
// joining above takes for its root.
bool IsDriveWithoutPath(const std::wstring& path);
// "\\server\share" with both named and nothing after it, a trailing separator
// not counted either.
bool IsShareRoot(const std::wstring& path);
// A path that names its drive or share: "X:\..." or "\\server\share...", the
// root itself included. "X:name", "\\name", "\\server\" and "\\?\X:\"
// are not.
bool IsAbsolutePath(const std::wstring& path);
// Whether the system's normal form of a full path would change one of its
// names: a name that ends in a dot or a blank ("report.", "notes.txt ",
// "Docs.") loses that end when the path is made full, and then names another
// file or folder ("report", "Docs") or none. "." and ".." are no such names.
bool HasNameTheNormalFormChanges(const std::wstring& path);
// The form in which the file functions take a full path as it is spelled,
// "\\?\X:\..." or "\\?\UNC\server\share\..." with every "/" as "\": for a
// path of MAX_PATH characters or more, or one holding a name the normal form
// changes. Any other path, and one in that form already, as it is.
std::wstring VerbatimPathForm(const std::wstring& path);

// The volume a path lies on, as runs tell volumes apart: "C:" or
// "\\server\share", upper case; empty for any other text.
std::wstring VolumeOfPath(const wchar_t* path);

// The folder of a module's file with its trailing backslash; null, with an
// empty buffer, when the name is empty, has no backslash or does not fit.
wchar_t* GetModuleFolderPath(HMODULE module, wchar_t* buffer, int capacity);
wchar_t* GetProgramFolder(wchar_t* buffer, int capacity);
// The longest folder text the helpers below build: a path and a name below it.
constexpr int kLongPathChars = 2 * MAX_PATH;
// The program folder in a string (kLongPathChars characters at most); null on failure.
const wchar_t* GetAppFolderStr(std::wstring& folder);

// The program folder with its trailing backslash, then the name when it is not empty.
std::wstring MakeProgramFilePath(const wchar_t* name);
// The folder with a trailing backslash ensured, then the name. A folder value
// below 0x10000 is taken for the number of a string resource of the program
// itself, as the second form takes it.
std::wstring MakeFolderFilePathStr(const wchar_t* folder, const wchar_t* name);
std::wstring MakeFolderFilePathStr(UINT folderStringResource, const wchar_t* name);
// Name and extension of the path, joined ("x.DUD").
void GetFileNameAndExt(const wchar_t* path, wchar_t* buffer);

// 0 for a null or empty text; 1 when it ends in "\"; otherwise 0, after
// appending "\" when append is nonzero and the buffer has room for it. Unlike
// WithTrailingBackslash, a "/" at the end is no backslash here.
int AddBackslash(wchar_t* path, int append);
int EnsureTrailingBackslash(std::wstring& path, int append);

void GetProgramFilesFolder(wchar_t* buffer);
// The program folder with its trailing backslash, then "UI".
std::wstring GetUiFolder();
// The program folder followed by [Help] HelpFile of "HelpFile.set" there;
// 1 when that value is not empty and the file exists.
int GetHelpFile(std::wstring& path);
