// Where a scheduled run writes: one folder of its own, chosen and taken by
// the one target rule under the backup mutex, so that no run writes into an
// earlier backup (a stopped run would take back what it made there, and a
// second run into one folder would mix two backups) and no two runs share a
// folder.
#include <cwchar>

#include "BackupTargetRule.h"
#include "CopyFolder.h"
#include "Folders.h"
#include "Owners.h"
#include "Paths.h"
#include "Process.h"
#include "ScheduleRun.h"

namespace {

// The file that marks a folder taken by a running run; a folder that holds
// it counts as holding a backup for every other run. Its name carries the
// stamp of the process that took the folder ("~TovRun<stamp>" and the
// suffix), so that a later run can tell the claim of a run that was killed.
constexpr wchar_t kClaimFilePrefix[] = L"~TovRun";
constexpr wchar_t kClaimFileSuffix[] = L".~$TovelinBackupRun$";
// How many of the folders "name", "name0", "name1"... a run looks into for
// what killed runs left there.
constexpr int kLeftoverFolderTries = 100;

// Whether folder holds a backup-set file (".DUD"): a run that wrote one had
// recorded its backup before it ended.
bool HoldsBackupSetFile(const std::wstring& folder)
{
  WIN32_FIND_DATAW data;
  const CFindHandle find(FindFirstFileW(JoinPath(folder, L"*.DUD").c_str(), &data));
  if (!find)
    return false;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return true;
  } while (FindNextFileW(find.Get(), &data));
  return false;
}

// What runs of ended processes left in the folder: the claim and the copy
// under way when they were killed. Their whole copies under real names stay:
// nothing tells them from what was put there since. True when the claim of
// such a run was there.
bool RemoveEndedRunLeftovers(const std::wstring& folder)
{
  bool claimed = false;
  if (!IsDirectory(folder.c_str()))
    return claimed;
  RemoveEndedCopyFolders(folder.c_str());
  const size_t prefix = wcslen(kClaimFilePrefix);
  WIN32_FIND_DATAW data;
  const CFindHandle find(
      FindFirstFileW(JoinPath(folder, kClaimFilePrefix + std::wstring(L"*") + kClaimFileSuffix).c_str(), &data));
  if (!find)
    return claimed;
  do {
    const std::wstring name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || _wcsnicmp(name.c_str(), kClaimFilePrefix, prefix) != 0)
      continue;
    const wchar_t* end = nullptr;
    if (HasStampedProcessEnded(name.c_str() + prefix, &end) && _wcsicmp(end, kClaimFileSuffix) == 0) {
      const std::wstring path = JoinPath(folder, name);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
      claimed = true;
    }
  } while (FindNextFileW(find.Get(), &data));
  return claimed;
}

// The folders a run into parent with this name may take or pass over; the
// folders of runs that were killed before they recorded a backup are added
// to unfinished.
void RemoveEndedRunLeftovers(const std::wstring& parent, const std::wstring& name,
                             std::vector<std::wstring>* unfinished)
{
  ForEachNumberedFolder(parent, name, kLeftoverFolderTries, [unfinished](const std::wstring& folder) {
    if (RemoveEndedRunLeftovers(folder) && unfinished && !HoldsBackupSetFile(folder) && IsDirectory(folder.c_str()))
      unfinished->push_back(folder);
  });
}

}  // namespace

std::wstring AbsoluteTarget(const std::wstring& spelled)
{
  std::wstring path = spelled;
  for (wchar_t& c : path) {
    if (c == L'/')
      c = L'\\';
  }
  // "E:" alone is that drive's root.
  if (IsDriveWithoutPath(path))
    path += L'\\';
  else if (!IsAbsolutePath(path))
    return std::wstring();
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH)
    return std::wstring();
  path = full;
  while (path.size() > 3 && path.back() == L'\\')
    path.pop_back();
  return path;
}

int ClaimScheduleTarget(const std::wstring& target, const std::wstring& projectName, BackupTarget& claim,
                        BackupTargetRefusal* refusal, std::vector<std::wstring>* unfinished)
{
  claim.Release(false);
  claim.target.clear();
  if (target.empty())
    return 0;
  // Refused before anything is made or cleared: no folder of such a name can be.
  if (!DestinationUnfitCharacters(target).empty()) {
    if (refusal)
      *refusal = BackupTargetRefusal::kUnfitDestination;
    return 0;
  }
  const CBackupMutexLock lock;
  if (!lock.Held())
    return 0;

  BackupTargetRequest request;
  if (IsDriveRoot(target) || IsShareRoot(target)) {
    // A drive root holds other things: the backup gets a folder in it.
    request.destination = target;
    request.name = BackupFolderName(projectName);
    if (request.name.empty())
      request.name = L"Backup";
  } else {
    const size_t slash = target.find_last_of(L'\\');
    request.destination = target.substr(0, slash);
    if (IsDriveWithoutPath(request.destination))
      request.destination += L'\\';
    request.name = target.substr(slash + 1);
  }
  // Nothing inside an earlier backup is touched, not even what killed runs
  // left there: the refusal comes before the clean-up below.
  if (!EnclosingBackupFolder(request.destination).empty()) {
    if (refusal)
      *refusal = BackupTargetRefusal::kInsideEarlierBackup;
    return 0;
  }
  // A run that was killed left its claim and its copy under way in one of
  // the folders this run may take: they go first, so that the folder looks
  // as it does without them.
  RemoveEndedRunLeftovers(request.destination, request.name, unfinished);
  request.claimFileName = std::wstring(kClaimFilePrefix) + CurrentProcessStamp() + kClaimFileSuffix;
  // No questions: the numbered name is taken without asking.
  return ClaimBackupTarget(request, nullptr, claim, refusal);
}
