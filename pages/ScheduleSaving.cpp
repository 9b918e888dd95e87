/*
 * Checks where a new schedule will back up to, builds the project it runs, and stores both project
 * and schedule. SaveNewSchedule goes from the files to the list: an optional copy of the category
 * file, then the project file, filled by the caller's writer, and last the record that points to
 * it. Files made on the way are kept in an undo list that deletes them unless the save commits.
 * SaveNewSchedule does not call CheckScheduleTarget, so a caller has to run that check first.
 * Functions here that return an int give 1 for success and 0 for failure.
 */
#include "ScheduleSaving.h"

#include "BackupTarget.h"
#include "DriveSettings.h"
#include "Format.h"
#include "GeneralDialog.h"
#include "Owners.h"
#include "PageElements.h"
#include "PageHandlers.h"
#include "ProjectNames.h"
#include "ShellHelper.h"
#include "StoredFileWrite.h"
#include "UiText.h"
#include "UiTextIds.h"

#include <objbase.h>

#include <algorithm>
#include <vector>

namespace {

// The undo list of one save: files made so far.
class CScheduleSaveSteps {
 public:
  // Each return before Commit passes through here, so a failed step needs no cleanup of its own. A
  // file that cannot be deleted is left without a message.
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
    // CREATE_NEW makes the test for a free name and the creation one step, so two savers cannot
    // both get the same name.
    const CFileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsOpen())
      return 1;
    // Only a taken name is worth another try. Other errors, such as a missing folder, would come
    // back each time, so they end the search at once.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return 0;
  }
  return 0;
}

// The folder names of an absolute path after its drive or share.
std::vector<std::wstring> FolderNamesAfterRoot(const std::wstring& path)
{
  // "D:\Backup\Daily" starts at the backslash after the colon and gives "Backup" and "Daily".
  // "\\server\share\Daily" starts after the share and gives "Daily"; with nothing after the share
  // the list is empty.
  size_t start = 0;
  if (path.size() >= 2 && path[1] == L':') {
    start = 2;
  } else if (path.compare(0, 2, L"\\\\") == 0) {
    const size_t server = path.find(L'\\', 2);
    const size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
    start = share == std::wstring::npos ? path.size() : share;
  }
  std::vector<std::wstring> names;
  while (start < path.size()) {
    // The search begins one past `start`, which stands on the previous backslash. With none left,
    // find gives npos and min cuts it to the path's length. Doubled backslashes yield empty names,
    // which are dropped.
    const size_t end = std::min(path.find(L'\\', start + 1), path.size());
    std::wstring name = path.substr(start, end - start);
    if (!name.empty() && name[0] == L'\\')
      name.erase(0, 1);
    if (!name.empty())
      names.push_back(name);
    start = end;
  }
  return names;
}

int Refuse()
{
  ShowPageMessage(kScheduleNotSavedText, kMsgStyleError);
  return 0;
}

}  // namespace

// The checks stop at the first failure, so the user sees one message at a time.
int CheckScheduleTarget(const std::wstring& destination, const std::wstring& name)
{
  const std::wstring unfit = BackupNameUnfitMessage(name);
  if (!unfit.empty()) {
    ShowPageMessageText(unfit, kMsgStyleWarning);
    return 0;
  }
  if (destination.size() > static_cast<size_t>(kDestinationMaxChars)) {
    ShowPageMessageText(FillTextFormat(LoadUiText(kDestinationTooLongText),
                                       {std::to_wstring(destination.size()), std::to_wstring(kDestinationMaxChars)}),
                        kMsgStyleError);
    return 0;
  }
  if (!DestinationUnfitCharacters(destination).empty()) {
    ShowPageMessageText(DestinationUnfitMessage(destination), kMsgStyleError);
    return 0;
  }
  // A run could make no such folder; the backup pages find that out when
  // they make it, a schedule page before it stores the schedule.
  for (const std::wstring& folder : FolderNamesAfterRoot(destination)) {
    const BackupFolderNameCheck check = CheckBackupFolderName(folder);
    if (check.kind == BackupFolderNameCheck::kForbiddenCharacters || check.kind == BackupFolderNameCheck::kDeviceName) {
      ShowPageMessage(kDestinationNotCreatedText, kMsgStyleError);
      return 0;
    }
  }
  return 1;
}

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
  // The setting is copied when the project is built; changing it later does not alter this
  // project.
  project.filterHiddenFile = g_bSkipHiddenSystemFiles.load() ? 1 : 0;
  return project;
}

// With an empty `categoryFile` no copy is made, and the writer gets an empty path for it.
int SaveNewSchedule(const std::wstring& categoryFile, const ScheduleProjectWriter& writeProject, int kind,
                    const SYSTEMTIME& start, int day, SavedSchedule* saved)
{
  CScheduleSaveSteps steps;
  SavedSchedule made;
  if (!categoryFile.empty()) {
    if (!ReserveProjectPath(made.categoryCopy))
      return Refuse();
    // Noted before the copy is tried, because the reserved empty file already exists and must go
    // if the copy fails.
    steps.Made(made.categoryCopy);
    // Put in place of the reserved name whole: a copy cut short never
    // stands there, and a link at the name is replaced, never followed.
    if (!CopyStoredFile(categoryFile.c_str(), made.categoryCopy.c_str()))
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
    // The list is saved last, so a stored record never points to a project that was not written.
    // If one of these three calls fails, the files made above are deleted.
    CScheduleFile list;
    if (!list.Open() || !list.AddSchedule(record) || !list.Save())
      return Refuse();
  }
  // From here on the files belong to the stored schedule and must outlive this call.
  steps.Commit();
  // Filled only on success; after a failure the caller's structure is unchanged.
  if (saved)
    *saved = made;
  return 1;
}
