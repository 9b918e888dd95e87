#include "BackupTargetRule.h"

#include <cwctype>

#include "Owners.h"
#include "Files.h"
#include "Folders.h"
#include "MirrorPaths.h"
#include "Paths.h"
#include "ScopedNamedLock.h"
#include "WorkerThread.h"

const wchar_t kBackupMutexName[] = L"{103AB30D-D8E5-4da8-A280-554E091AF5C1}";

namespace {

// How many numbered names a target may pass over before it gives up.
constexpr int kMaxNumberedNames = 10000;
// Named beside the backup mutex, in the same session namespace. Runs that
// also hold the backup mutex take it after that one, never before.
constexpr wchar_t kTargetLockName[] = L"{103AB30D-D8E5-4da8-A280-554E091AF5C1}.Target";
// How often a window asks again when another run took the numbered name it
// took while it was asking.
constexpr int kMaxQuestions = 8;

// The folder above path ("X:\" above "X:\a"), empty above a root.
std::wstring ParentOf(const std::wstring& path)
{
  if (IsDriveRoot(path) || IsShareRoot(path))
    return std::wstring();
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash < 2)
    return std::wstring();
  std::wstring parent = path.substr(0, slash);
  if (IsDriveWithoutPath(parent))
    parent += L'\\';
  return parent;
}

std::wstring WithoutTrailingSlashes(std::wstring path)
{
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
    path.pop_back();
  return path;
}

// Whether the nearest part of path that exists is a folder: false when the
// drive or share is not there, or a file stands where a folder should be.
bool CanReach(const std::wstring& path)
{
  for (std::wstring level = WithoutTrailingSlashes(path); !level.empty(); level = ParentOf(level)) {
    const DWORD attributes = GetFileAttributesW(level.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  return false;
}

// The backup mutex of this process, made at its first use.
CNamedMutex& BackupMutex()
{
  static CNamedMutex mutex(kBackupMutexName);
  return mutex;
}

// The target lock for one choice of a folder. An abandoned lock is held
// (CScopedNamedLock): a folder its holder made but had not marked yet is
// empty, so the rule may take it again. The backup mutex counts an abandoned
// mutex as held too (CNamedMutex::Lock).
class CTargetLock : public CScopedNamedLock {
 public:
  CTargetLock() : CScopedNamedLock(kTargetLockName, kBackupLockWaitMs) {}
};

// The numbered-name rule: name, then name0, name1, ... the first that is not
// a file and holds no backup entries.
bool ChooseFolder(const std::wstring& base, const std::wstring& name, std::wstring& folder)
{
  std::wstring candidate = base + NumberedFolderName(name, -1);
  for (int counter = 0; IsExistingFile(candidate.c_str()) || HoldsBackupEntries(candidate); ++counter) {
    if (counter >= kMaxNumberedNames)
      return false;
    candidate = base + NumberedFolderName(name, counter);
  }
  if (candidate.size() >= MAX_PATH)
    return false;
  folder = candidate;
  return true;
}

bool MakeClaimFile(const std::wstring& path)
{
  const CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr));
  return file.IsOpen();
}

}  // namespace

HANDLE GetBackupMutex() { return BackupMutex().Handle(); }

CBackupMutexLock::CBackupMutexLock() : m_held(BackupMutex().Lock(kBackupLockWaitMs) == CNamedMutex::kOk) {}

CBackupMutexLock::~CBackupMutexLock()
{
  if (m_held)
    BackupMutex().Unlock();
}

BackupFolderNameCheck CheckBackupFolderName(const std::wstring& name)
{
  BackupFolderNameCheck check;
  for (wchar_t c : name) {
    if ((c < 0x20 || IsFileNameForbidden(c)) && check.detail.find(c) == std::wstring::npos) {
      check.kind = BackupFolderNameCheck::kForbiddenCharacters;
      // A control character has no face of its own.
      check.detail += c < 0x20 ? L'?' : c;
    }
  }
  if (check.kind != BackupFolderNameCheck::kFits)
    return check;
  std::wstring trimmed = name;
  while (!trimmed.empty() && (trimmed.back() == L'.' || trimmed.back() == L' '))
    trimmed.pop_back();
  if (trimmed.find_first_not_of(L' ') == std::wstring::npos) {
    check.kind = BackupFolderNameCheck::kNothing;
    return check;
  }
  if (trimmed.size() != name.size()) {
    check.kind = BackupFolderNameCheck::kTrailingDotOrBlank;
    check.detail = trimmed;
    return check;
  }
  size_t device = 0;
  if (IsDeviceName(name.c_str(), &device)) {
    check.kind = BackupFolderNameCheck::kDeviceName;
    check.detail = name.substr(0, device);
  }
  return check;
}

std::wstring BackupFolderName(const std::wstring& name)
{
  std::wstring folder = name;
  // Mapped as the default name is: what a file name cannot hold becomes "-".
  for (wchar_t& c : folder) {
    if (c < 0x20 || IsFileNameForbidden(c))
      c = L'-';
  }
  // The system drops trailing dots and blanks; a name of nothing else (".",
  // "..") names no folder of its own.
  while (!folder.empty() && (folder.back() == L'.' || folder.back() == L' '))
    folder.pop_back();
  while (!folder.empty() && folder.front() == L' ')
    folder.erase(0, 1);
  // A device's name, with an extension or without, would open the device: a
  // digit after the device's part makes it a folder's ("CON0", "NUL0.txt").
  size_t device = 0;
  if (IsDeviceName(folder.c_str(), &device))
    folder.insert(device, 1, L'0');
  return folder;
}

std::wstring NumberedFolderName(const std::wstring& name, int index)
{
  return index < 0 ? name : name + std::to_wstring(index);
}

void ForEachNumberedFolder(const std::wstring& parent, const std::wstring& name, int limit,
                           const std::function<void(const std::wstring&)>& visit)
{
  const std::wstring base = WithTrailingBackslash(parent);
  visit(base + name);
  for (int n = 0; n < limit; ++n) {
    const std::wstring folder = base + NumberedFolderName(name, n);
    if (!IsDirectory(folder.c_str()))
      return;
    visit(folder);
  }
}

bool CMadeFolders::MakePath(const std::wstring& folder)
{
  std::vector<std::wstring> missing;
  // Each level as it is spelled: a mirror folder "Docs." is not "Docs".
  for (std::wstring level = WithoutTrailingSlashes(folder); !IsDirectory(LongPathForm(level).c_str());
       level = ParentOf(level)) {
    // A root cannot be made, nor a folder where a file is.
    if (level.empty() || IsDriveRoot(level) || IsShareRoot(level) || IsExistingFile(LongPathForm(level).c_str()))
      return false;
    missing.push_back(level);
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (CreateDirectoryW(LongPathForm(*level).c_str(), nullptr))
      m_folders.push_back(*level);
    else if (GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  return true;
}

namespace {

// Another program that has an empty folder open (a listing, a virus
// scanner, the shell's view) keeps it from going for as long as it holds
// it: a folder is asked again until this much time has gone by.
constexpr DWORD kFolderRemoveRetryMs = 3000;
constexpr DWORD kFolderRemoveRetryStepMs = 50;

// 1 when the folder is gone. RemoveDirectoryW removes only an empty folder:
// one that something else has put files into meanwhile stays with them,
// without a retry.
bool RemoveEmptyFolder(const std::wstring& folder, bool retry, DWORD startTick)
{
  const std::wstring path = LongPathForm(folder);
  for (;;) {
    if (RemoveDirectoryW(path.c_str()))
      return true;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return true;
    if (!retry || error == ERROR_DIR_NOT_EMPTY || GetTickCount() - startTick >= kFolderRemoveRetryMs)
      return false;
    Sleep(kFolderRemoveRetryStepMs);
  }
}

}  // namespace

void CMadeFolders::Remove()
{
  const DWORD start = GetTickCount();
  for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
    RemoveEmptyFolder(*folder, true, start);
  m_folders.clear();
}

void CMadeFolders::RemoveSince(size_t count)
{
  while (m_folders.size() > count) {
    // One that holds something now is another file's folder too: it stays made.
    if (!RemoveEmptyFolder(m_folders.back(), false, 0))
      return;
    m_folders.pop_back();
  }
}

void BackupTarget::Release(bool keepFolders)
{
  if (!claimFile.empty()) {
    SetFileAttributesW(claimFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(claimFile.c_str());
    claimFile.clear();
  }
  if (keepFolders)
    made.Keep();
  else
    made.Remove();
}

bool HoldsBackupEntries(const std::wstring& folder)
{
  if (!IsDirectory(folder.c_str()))
    return false;
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW(JoinPath(folder, L"*").c_str(), &data));
  if (!find.IsOpen())
    return false;
  static const std::wstring kMarkerPrefix = L"~TovTFR";
  static const std::wstring kMarkerSuffix = L".~$TovelinBackupTFR$";
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const bool runMarker = name.size() >= kMarkerPrefix.size() + kMarkerSuffix.size() &&
                           name.compare(0, kMarkerPrefix.size(), kMarkerPrefix) == 0 &&
                           name.compare(name.size() - kMarkerSuffix.size(), kMarkerSuffix.size(), kMarkerSuffix) == 0;
    if (!runMarker)
      return true;
  } while (FindNextFileW(find.Get(), &data));
  return false;
}

std::wstring DestinationUnfitCharacters(const std::wstring& destination)
{
  size_t start = 0;
  if (destination.size() >= 2 && destination[1] == L':') {
    start = 2;
  } else if (destination.size() >= 2 && (destination[0] == L'\\' || destination[0] == L'/') &&
             (destination[1] == L'\\' || destination[1] == L'/')) {
    // \\server\share: the server and the share are the root.
    const size_t server = destination.find_first_of(L"\\/", 2);
    const size_t share = server == std::wstring::npos ? server : destination.find_first_of(L"\\/", server + 1);
    start = share == std::wstring::npos ? destination.size() : share;
  }
  std::wstring unfit;
  for (size_t i = start; i < destination.size(); ++i) {
    const wchar_t c = destination[i];
    if (wcschr(L":*?\"<>|", c) && unfit.find(c) == std::wstring::npos)
      unfit += c;
  }
  return unfit;
}

std::wstring EnclosingBackupFolder(const std::wstring& folder)
{
  for (std::wstring level = WithoutTrailingSlashes(folder); !level.empty(); level = ParentOf(level)) {
    if (IsExistingFile(JoinPath(level, kBackupMarkerName).c_str()))
      return level;
  }
  return std::wstring();
}

int ClaimBackupTarget(const BackupTargetRequest& request, IBackupTargetQuestions* questions, BackupTarget& target,
                      BackupTargetRefusal* refusal)
{
  target.Release(false);
  target.target.clear();
  auto refuse = [questions, refusal](BackupTargetRefusal why) {
    if (refusal)
      *refusal = why;
    if (questions)
      questions->Refused(why);
    return 0;
  };
  const std::wstring name = request.mapName ? BackupFolderName(request.name) : request.name;
  if (name.empty())
    return refuse(BackupTargetRefusal::kEmptyName);
  // Told before anything is made: a name the system would take otherwise
  // than as typed, or not at all.
  if (!request.mapName && CheckBackupFolderName(name).kind != BackupFolderNameCheck::kFits)
    return refuse(BackupTargetRefusal::kUnfitName);
  if (!IsAbsolutePath(request.destination))
    return refuse(BackupTargetRefusal::kRelativeDestination);
  // No folder of such a name can be made: a system that takes the colon for
  // a stream's or another drive's would make something else.
  if (!DestinationUnfitCharacters(request.destination).empty())
    return refuse(BackupTargetRefusal::kUnfitDestination);
  // A new folder inside an earlier backup would change that backup: what it
  // holds is what its backup-set file and its restore describe. Asked before
  // the write probe below, which makes and removes a file in the
  // destination and so changes its folder's times.
  if (!EnclosingBackupFolder(request.destination).empty())
    return refuse(BackupTargetRefusal::kInsideEarlierBackup);
  if (IsDirectory(request.destination.c_str()) && IsFolderReadOnly(request.destination.c_str()))
    return refuse(BackupTargetRefusal::kNotWritable);

  const std::wstring base = WithTrailingBackslash(request.destination);
  const std::wstring wanted = base + name;
  // The numbered folder the user has taken; asked again only when another
  // run took it while the question was open.
  std::wstring accepted;
  for (int asked = 0;; ++asked) {
    std::wstring folder;
    bool ask = false;
    BackupTargetRefusal why = BackupTargetRefusal::kNotCreated;
    {
      CTargetLock lock;
      if (!lock.Held())
        return refuse(BackupTargetRefusal::kLockNotHad);
      if (!ChooseFolder(base, name, folder)) {
        why = BackupTargetRefusal::kNotCreated;
      } else if (questions && _wcsicmp(folder.c_str(), wanted.c_str()) != 0 &&
                 _wcsicmp(folder.c_str(), accepted.c_str()) != 0) {
        ask = true;
      } else if (!CanReach(request.destination)) {
        why = BackupTargetRefusal::kUnreachable;
      } else if (request.checkFreeSpace && !HasFreeSpace(request.destination.c_str(), request.neededBytes)) {
        // Nothing is made before the space is known to suffice.
        why = BackupTargetRefusal::kNoFreeSpace;
      } else if (target.made.MakePath(folder) && IsDirectory(folder.c_str())) {
        const std::wstring claimFile =
            request.claimFileName.empty() ? std::wstring() : JoinPath(folder, request.claimFileName);
        if (claimFile.empty() || MakeClaimFile(claimFile)) {
          target.target = folder;
          target.claimFile = claimFile;
          return 1;
        }
        target.Release(false);
      } else {
        target.Release(false);
      }
    }
    if (!ask)
      return refuse(why);
    if (asked >= kMaxQuestions)
      return refuse(BackupTargetRefusal::kNotCreated);
    if (!questions->TakeNumberedName(wanted, folder.substr(base.size())))
      return refuse(BackupTargetRefusal::kNumberedNameRefused);
    accepted = folder;
  }
}
