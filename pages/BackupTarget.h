// The target folder of a backup that the window starts: the one target rule
// of the engine (BackupTargetRule.h), with the window's questions and
// refusals shown as messages. Used by every backup page that copies at once
// and by the run-now page.
//
// Threads: UI thread (it asks the user).
#pragma once

#include <windows.h>

#include <string>

#include "BackupTargetRule.h"

// target: destination\name (or the numbered name), the folder the engine
// fills; made: the folders made for it, which go with the plan unless kept.
using BackupTargetPlan = BackupTarget;

// The longest destination folder the pages take, as their edits do.
constexpr int kDestinationMaxChars = 254;

// The UI text that tells why no target was had; 0 for none (the user said No).
// A destination that cannot be reached cannot hold the folder
// (kDestinationNotCreatedText); kNotEnoughSpaceText is for a destination that
// is there but too full.
UINT BackupTargetRefusalText(BackupTargetRefusal why);
// What the window tells of a backup name that is no folder name: the
// characters it cannot hold, or the device name it is; empty for a name that fits.
std::wstring BackupNameUnfitMessage(const std::wstring& name);
// What the window tells of a destination whose folder names hold a
// character no name can (DestinationUnfitCharacters): those characters.
std::wstring DestinationUnfitMessage(const std::wstring& destination);

// The engine's target rule with free space checked (more free bytes than
// neededBytes), a used name asked about with kBackupFolderExistsQuestionText
// (only Yes takes the numbered one) and each refusal shown with its message (owned by owner,
// which may be null). 1 with the plan filled; 0 when nothing may start
// (nothing is left behind then). A name that is no folder name is told
// (BackupNameUnfitMessage), unless mapName maps it as a schedule does.
int PrepareBackupTarget(HWND owner, const std::wstring& destination, const std::wstring& name, ULONGLONG neededBytes,
                        BackupTargetPlan& plan, bool mapName = false);
// Removes the folders that the plan made and that are empty now, innermost
// first; a folder that was there before is never touched.
void RemoveCreatedFolders(BackupTargetPlan& plan);
