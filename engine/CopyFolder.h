// The folder of a run's copies under their temporary name, in the target:
// prefix, the process's stamp (CurrentProcessStamp), suffix. A copy takes its
// real name only when whole, so a killed run leaves its partial copy here.
#pragma once

#include <string>

constexpr wchar_t kCopyFolderPrefix[] = L"~TovCopy";
constexpr wchar_t kCopyFolderSuffix[] = L".tmp";

// Removes, from the folder, the copy folders of processes that have ended
// (a run killed during a copy leaves its partial copy there); those of live
// processes, and anything that names no process, stay.
void RemoveEndedCopyFolders(const wchar_t* folder);

// Deletes a file a run made, whatever attributes the copy gave it.
void DeleteMadeFile(const std::wstring& path);
