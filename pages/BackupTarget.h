// The checks and the target folder of a backup that the window starts: the
// name, an absolute destination, a name not yet used under it (or the
// numbered name the user accepts), enough free space, and the folders made
// for it, so that a stopped run can take back exactly what it made.
// Used by every backup page that copies at once.
//
// Threads: UI thread (it asks the user).
#pragma once

#include <windows.h>

#include <string>

// UI texts of the checks.
constexpr UINT kEmptyNameText = 40;
constexpr UINT kTargetNotCreatedText = 35;
constexpr UINT kNameUsedText = 122;
constexpr UINT kNoFreeSpaceText = 61;
constexpr UINT kRelativeDestinationText = 4120;
constexpr UINT kNotWritableText = 38;

struct BackupTargetPlan {
  std::wstring target;        // destination\name, the folder the engine fills
  std::wstring firstCreated;  // the outermost folder made for it
};

// 1 for "X:\..." and "\\server\share..."; a relative or drive-relative text is not.
int IsAbsoluteFolderPath(const std::wstring& folder);
// The folder for name under destination that does not exist yet: name, then
// name0, name1, ... 0 when none is free.
int FindUnusedFolderName(const std::wstring& destination, const std::wstring& name, std::wstring& folder);

// Runs the checks in order, each refusal with its message (owned by owner,
// which may be null): an empty name, a relative destination, a destination
// on a drive or share that is not there (the folder cannot be created), an
// existing destination that cannot be written, a used name (only Yes takes the
// numbered one), not more free bytes than neededBytes on the destination's
// drive; then makes the folders and checks they are there. 1 with the plan
// filled; 0 when nothing may start (nothing is left behind then).
int PrepareBackupTarget(HWND owner, const std::wstring& destination, const std::wstring& name, ULONGLONG neededBytes,
                        BackupTargetPlan& plan);
// Removes the folders that the plan made and that are empty now, innermost
// first; a folder that was there before is never touched.
void RemoveCreatedFolders(const BackupTargetPlan& plan);
