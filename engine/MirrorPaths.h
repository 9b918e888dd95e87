// Where the engine's copies go: the mirror tree under a target folder, and
// the path forms the file functions take for it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The folder part of a file path with its trailing backslash ("C:\a\" of
// "C:\a\b.txt"; "\\server\share\dir\" of a network path). 0 when the path has
// no folder part or it does not fit `capacity`.
int GetTargetDirectory(const wchar_t* path, wchar_t* out, size_t capacity = MAX_PATH);

// The form of a local or network path that the file functions take as it is
// spelled ("\\?\C:\...", "\\?\UNC\server\...") wherever the plain form would not
// do: beyond MAX_PATH characters, or where a name ends in a dot or a blank
// (VerbatimPathForm); any other path as it is.
std::wstring LongPathForm(const std::wstring& path);

// Where a source goes in the mirror under targetFolder: the drive's ":"
// removed (C:\Docs\a.txt under E:\B gives E:\B\C\Docs\a.txt), every other
// character kept; the two backslashes of a network source are dropped so that
// its server becomes one folder.
std::wstring MakeMirrorPath(const wchar_t* targetFolder, const wchar_t* source);
// Whether every name of the destination after its first targetLength
// characters is one the target can hold: no character a file name cannot
// hold (a ":" that is not the drive's), no "." or "..", none longer than
// kLongestMirrorName. A source whose mirror does not fit fails; it is never
// copied under another name. The length of the whole path is no limit: the
// copy reaches it through its long form.
constexpr size_t kLongestMirrorName = 255;
bool MirrorNamesFit(const std::wstring& destination, size_t targetLength);
