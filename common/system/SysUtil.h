// The places where the program keeps its files, its identity from its version
// block, and the Windows version test. Buffers hold MAX_PATH characters and are
// always terminated. Callable from any thread.
#pragma once

#include <windows.h>

#include "SingleInstanceGuard.h"

// Version components that name the per-user product folder ("1.0").
constexpr int kVersionDepth = 2;
constexpr const wchar_t kMakerName[] = L"Tovelin";

// The folder of the running program, without a trailing backslash.
void GetModuleFolder(wchar_t* buffer);

// SplitPathUnc (Paths.h): 1, or 0 for a null path. Parts may be null.
int SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext);
// Joins drive, dir, name and extension (see the rules at the definition);
// 1, or 0 for a null buffer or a result that does not fit.
int MakePath(wchar_t* buffer, const wchar_t* drive, const wchar_t* dir, const wchar_t* name, const wchar_t* ext);

// Makes every missing folder of the path: 0 when all exist afterwards, -1 for a
// null path or one shorter than 3 characters, -2 when a folder could not be made.
int CreateDirectoryChain(const wchar_t* path);

// The special folder `folderId` (a CSIDL value), with fallbacks: 0 found,
// 1 a fallback folder was made, 2 the program folder stands in, 3 a fallback
// that would have to be made was not asked for (buffer empty), -1 unknown.
int ResolveSpecialFolder(wchar_t* buffer, int folderId, BOOL create);
// 1 when the user's documents folder was found.
int GetMyDocumentsFolder(wchar_t* buffer, BOOL create);
// The per-user product folder: application data, "Tovelin", the product name
// and the product version, one folder each, made when missing.
int GetUserAppDataProductFolder(wchar_t* buffer);
// Rewrite the path in place to its name and extension in the program folder or
// in the per-user product folder. 1, or 0 for a null path or no room.
int RelocateToModuleFolder(wchar_t* path);
int RelocateToUserAppDataFolder(wchar_t* path);
// 1 when the path (wildcards allowed) finds an entry; with recurse also when its
// name is found in any folder below the path's folder.
int FindFileBelow(const wchar_t* path, BOOL recurse);

int GetMakerName(wchar_t* buffer);
// ProductName of the program's version block (at most 256 characters); empty
// when it cannot be read. Always 1.
int GetProductName(wchar_t* buffer);
// ProductVersion cut to kVersionDepth components ("1.0.2.25" gives "1.0").
int GetProductVersion(wchar_t* buffer);
// The same cut of any version text.
void CutVersionToDepth(wchar_t* version);
// Makes a version text usable as a folder name: what is neither a blank, a
// digit nor a letter becomes ".", and the text ends at the second such character.
void SanitiseVersion(wchar_t* text);

// The system's version numbers; false, with every number 0, when they cannot
// be read.
bool QuerySystemVersion(OSVERSIONINFOW& info);
// Whether the system is of the Windows 95/98/Me family (version 4 of the 9x
// platform), where some texts and stores are ANSI only.
bool IsWindows9xFamily();

// 1 when the system is at least the given version: the 9x numbers on the 9x
// family, the NT numbers (with the service pack) on NT-based systems.
int IsWindowsVersionAtLeast(DWORD major9x, DWORD minor9x, DWORD majorNT, DWORD minorNT, DWORD servicePackNT);
