// Saving a new schedule from a schedule settings page: the copy of the
// category file (for the quick and personal kinds), the project file and the
// record in the schedule list. Each step is checked; when one fails, what the
// earlier steps made is removed again, so that no record points to a missing
// project file and no project file stays without a record. Used by every
// page that schedules a backup.
//
// Threads: UI thread (it may show a message).
#pragma once

#include "BackupProject.h"
#include "ScheduleFile.h"

#include <functional>
#include <string>

// Writes the project file to path; categoryCopy is the copied category file
// (empty for kinds without one). 1 when the file was written.
using ScheduleProjectWriter = std::function<int(const std::wstring& path, const std::wstring& categoryCopy)>;

struct SavedSchedule {
  std::wstring categoryCopy;
  std::wstring projectFile;
  std::wstring key;
};

// The project record of a page's inputs: a new GUID, the name (trimmed by
// the caller), the comment, full (0) or incremental (2), the destination
// folder, the drives' identities and the hidden-file rule.
CBackupProject MakeScheduleProject(const std::wstring& name, const std::wstring& comment, int incremental,
                                   const std::wstring& destination, int projectKind);

// The destination and backup name of a schedule page as its runs will take
// them, checked before anything is saved: the name must be a folder name
// (BackupNameUnfitMessage), and the destination must be kept whole (at most
// kDestinationMaxChars characters) and hold no folder name that no folder
// can have. 1 when both fit; else 0 after telling the user why.
int CheckScheduleTarget(const std::wstring& destination, const std::wstring& name);
// What is read of a destination edit: more than any destination that fits,
// so that one too long is told, not cut.
constexpr int kDestinationReadChars = 1024;

// Copies categoryFile (when not empty) into the user's "BackupProject"
// folder, writes the project beside it, and adds a record of the kind, start
// and day (its project path, enabled, a new key) to the schedule list, which
// is saved (telling the program's and the monitor's windows). 1 with saved
// filled; 0 after the message of kScheduleNotSavedText, with nothing left.
int SaveNewSchedule(const std::wstring& categoryFile, const ScheduleProjectWriter& writeProject, int kind,
                    const SYSTEMTIME& start, int day, SavedSchedule* saved);
