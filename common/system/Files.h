// Files: whether one is there, its size and archive bit, opening it. Paths
// are wide texts of at most MAX_PATH - 1 characters. Callable from any thread.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// Two questions about a file, which differ for a file that stands but cannot
// be read now (no read right, or held open by a program that shares no
// reading):
//   IsExistingFile  something that is not a folder stands at the path (its
//                   entry's attributes can be read);
//   FileExists      that file can be opened for reading now (a folder never
//                   can, so this implies IsExistingFile).
// Ask IsExistingFile where a name is taken or free (making a file or folder of
// that name), FileExists where the file is about to be read.
int IsExistingFile(const wchar_t* path);
int FileExists(const wchar_t* path);
// The size its directory entry gives the file (no open, so a file in use by
// another program answers too); 0 when there is no such entry.
ULONGLONG GetFileSize64(const wchar_t* path);
// The size a directory entry gives (what FindFirstFile or GetFileAttributesEx
// found), its two halves as one value.
template <typename EntryData>
ULONGLONG EntryFileSize(const EntryData& data)
{
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The hidden and system files, which the system keeps for itself: both
// attributes set. Unreadable attributes (INVALID_FILE_ATTRIBUTES) are none.
inline bool IsHiddenSystemFile(DWORD attributes)
{
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kHiddenSystem) == kHiddenSystem;
}

void ClearArchiveBit(const wchar_t* path);
// 1 when the attributes can be read and the archive bit is clear.
int IsArchiveBitClear(const wchar_t* path);

// Read access, shared for reading; INVALID_HANDLE_VALUE on failure.
HANDLE OpenFileForRead(const wchar_t* path);
// Write access, not shared, the file made anew; INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileForWrite(const wchar_t* path);
FILE* OpenFileW(const wchar_t* path, const wchar_t* mode);

// The name the system gives an opened file or folder: where it really lies,
// with links and junctions on the way resolved, in the system's own form
// ("\??\D:\..." under Wine, "\Device\...\..." on Windows), of any length.
// Empty when it cannot tell. Two such names compare only with each other,
// never with a path as spelled.
std::wstring SystemNameOf(HANDLE handle);
// Whether entry, opened by the name `name` in the opened folder, is that
// folder's own entry of the name and not what a link of the name leads to:
// the system's names of both agree (letter case aside). False when either
// cannot be told.
bool IsOwnEntryOf(HANDLE folder, HANDLE entry, const std::wstring& name);
// Deletes the file name of the folder, read-only or not, only when it is the
// folder's own entry (IsOwnEntryOf): a link of that name is left, and the
// file it leads to. True when the file goes.
bool DeleteOwnFile(const std::wstring& folder, const std::wstring& name);

// The FileVersion text of the program's own version block into a buffer of
// MAX_PATH characters; 0 when it cannot be read.
int GetProgramFileVersion(wchar_t* buffer);

// SetFileInformationByHandle, a call of Vista and later: null on a system
// before it, which has no file links either (there a file is deleted and
// renamed by its name).
using SetInformationCall = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
SetInformationCall FileInformationSetter();
