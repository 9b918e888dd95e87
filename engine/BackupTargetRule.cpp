#include "BackupTargetRule.h"

#include <cwctype>

#include "Owners.h"
#include "Files.h"
#include "Folders.h"
#include "Paths.h"

namespace {

// How many numbered names a target may pass over before it gives up.
constexpr int kMaxNumberedNames = 10000;
// Every run holds the target lock only to choose, make and mark its folder;
// a run that waits longer than this has no folder.
constexpr DWORD kTargetLockWaitMs = 60000;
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
  if (parent.size() == 2 && parent[1] == L':')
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

class CTargetLock {
 public:
  CTargetLock() : m_mutex(CreateMutexW(nullptr, FALSE, kTargetLockName))
  {
    if (!m_mutex)
      return;
    const DWORD wait = WaitForSingleObject(m_mutex.Get(), kTargetLockWaitMs);
    // An abandoned lock is ours now: its holder ended, and a folder it made
    // but had not marked yet is empty, so the rule may take it again.
    m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  CTargetLock(const CTargetLock&) = delete;
  CTargetLock& operator=(const CTargetLock&) = delete;
  ~CTargetLock()
  {
    if (m_held)
      ReleaseMutex(m_mutex.Get());
  }
  bool Held() const { return m_held; }

 private:
  CHandle m_mutex;
  bool m_held = false;
};

// The numbered-name rule: name, then name0, name1, ... the first that is not
// a file and holds no backup entries.
bool ChooseFolder(const std::wstring& base, const std::wstring& name, std::wstring& folder)
{
  std::wstring candidate = base + name;
  for (int counter = 0; IsExistingFile(candidate.c_str()) || HoldsBackupEntries(candidate); ++counter) {
    if (counter >= kMaxNumberedNames)
      return false;
    candidate = base + name + std::to_wstring(counter);
  }
  if (candidate.size() >= MAX_PATH)
    return false;
  folder = candidate;
  return true;
}

bool MakeClaimFile(const std::wstring& path)
{
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

}  // namespace

bool CMadeFolders::MakePath(const std::wstring& folder)
{
  std::vector<std::wstring> missing;
  for (std::wstring level = WithoutTrailingSlashes(folder); !IsDirectory(level.c_str()); level = ParentOf(level)) {
    // A root cannot be made, nor a folder where a file is.
    if (level.empty() || IsDriveRoot(level) || IsShareRoot(level) || IsExistingFile(level.c_str()))
      return false;
    missing.push_back(level);
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (CreateDirectoryW(level->c_str(), nullptr))
      m_folders.push_back(*level);
    else if (GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  return true;
}

void CMadeFolders::Remove()
{
  // RemoveDirectoryW removes only an empty folder: one that something else
  // has put files into meanwhile stays with them.
  for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
    RemoveDirectoryW(folder->c_str());
  m_folders.clear();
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

int ClaimBackupTarget(const BackupTargetRequest& request, IBackupTargetQuestions* questions, BackupTarget& target)
{
  target.Release(false);
  target.target.clear();
  auto refuse = [questions](BackupTargetRefusal why) {
    if (questions)
      questions->Refused(why);
    return 0;
  };
  if (request.name.empty())
    return refuse(BackupTargetRefusal::kEmptyName);
  if (!IsAbsolutePath(request.destination))
    return refuse(BackupTargetRefusal::kRelativeDestination);
  if (IsDirectory(request.destination.c_str()) && IsFolderReadOnly(request.destination.c_str()))
    return refuse(BackupTargetRefusal::kNotWritable);

  const std::wstring base = WithTrailingBackslash(request.destination);
  const std::wstring wanted = base + request.name;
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
      if (!ChooseFolder(base, request.name, folder)) {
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
