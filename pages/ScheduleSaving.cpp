#include "ScheduleSaving.h"

#include "DriveSettings.h"
#include "Format.h"
#include "GeneralDialog.h"
#include "Owners.h"
#include "PageElements.h"
#include "ProjectNames.h"
#include "ShellHelper.h"
#include "UiTextIds.h"

#include <objbase.h>

namespace {

// The undo list of one save: files made so far.
class CScheduleSaveSteps {
 public:
  ~CScheduleSaveSteps()
  {
    if (m_committed)
      return;
    for (const std::wstring& file : m_made)
      DeleteFileW(file.c_str());
  }
  void Made(const std::wstring& file) { m_made.push_back(file); }
  void Commit() { m_committed = true; }

 private:
  std::vector<std::wstring> m_made;
  bool m_committed = false;
};

// A new file name in the project folder, made at once (empty), so that a
// second save within the same second gets a name of its own.
int ReserveProjectPath(std::wstring& path)
{
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!MakeUserDataFilePath(path, kDefaultUserDataSubfolder, kDefaultProjectExtension))
      return 0;
    const CFileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsOpen())
      return 1;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return 0;
  }
  return 0;
}

int Refuse()
{
  ShowPageMessage(kScheduleNotSavedText, kMsgStyleError);
  return 0;
}

}  // namespace

CBackupProject MakeScheduleProject(const std::wstring& name, const std::wstring& comment, int incremental,
                                   const std::wstring& destination, int projectKind)
{
  CBackupProject project;
  project.size = kBackupProjectSizeAdvanced;
  CoCreateGuid(&project.projectGuid);
  project.comment = comment;
  project.compression = 0;
  project.password.clear();
  project.backupType = incremental ? 2 : 0;
  project.projectName = name;
  project.destType = 1;
  project.path = destination;
  BackupDriveSetting drives;
  BackupDriveSetting::Init(drives);
  for (int i = 0; i < kDriveGuidSlots; ++i)
    project.driveGuids[i] = drives.driveGuids[i];
  project.backupProject = projectKind;
  project.filterHiddenFile = g_bSkipHiddenSystemFiles.load() ? 1 : 0;
  return project;
}

int SaveNewSchedule(const std::wstring& categoryFile, const ScheduleProjectWriter& writeProject, int kind,
                    const SYSTEMTIME& start, int day, SavedSchedule* saved)
{
  CScheduleSaveSteps steps;
  SavedSchedule made;
  if (!categoryFile.empty()) {
    if (!ReserveProjectPath(made.categoryCopy))
      return Refuse();
    steps.Made(made.categoryCopy);
    if (!CopyFileW(categoryFile.c_str(), made.categoryCopy.c_str(), FALSE))
      return Refuse();
  }
  if (!ReserveProjectPath(made.projectFile))
    return Refuse();
  steps.Made(made.projectFile);
  if (!writeProject(made.projectFile, made.categoryCopy))
    return Refuse();

  ScheduleRecord record;
  record.kind = kind;
  record.start = start;
  record.weekday = day;
  lstrcpynW(record.projectPath, made.projectFile.c_str(), kScheduleProjectPathChars);
  record.enabled = 1;
  GUID key;
  CoCreateGuid(&key);
  made.key = FormatGuidStr(key);
  lstrcpynW(record.key, made.key.c_str(), kScheduleKeyChars);
  {
    CScheduleFile list;
    if (!list.Open() || !list.AddSchedule(record) || !list.Save())
      return Refuse();
  }
  steps.Commit();
  if (saved)
    *saved = made;
  return 1;
}
