#include "Folders.h"

#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "Settings.h"
#include "UiText.h"

#include <cwchar>

namespace {

// Probe names are made from the time; tries with a suffix step past a file of
// that name that happens to exist.
constexpr int kProbeTries = 100;
// Name, Name0, Name1, ... up to this many; a parent with more is treated as full.
constexpr int kMaxFolderNameTries = 100000;

bool IsDotEntry(const wchar_t* name)
{
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Deletes what is inside `folder` (which ends in a backslash), then the folder.
bool DeleteTreeBelow(const std::wstring& folder)
{
  bool complete = true;
  const std::wstring pattern = folder + L"*.*";
  if (pattern.size() >= MAX_PATH)
    return false;
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (search.IsOpen()) {
    do {
      if (IsDotEntry(entry.cFileName))
        continue;
      const std::wstring path = folder + entry.cFileName;
      if (path.size() >= MAX_PATH - 1) {
        complete = false;
        continue;
      }
      const bool isDirectory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (isLink) {
        // A junction or symbolic link may point outside the tree: remove the
        // link itself, never what it points to (nor its attributes).
        if (!(isDirectory ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str())))
          complete = false;
      } else if (isDirectory) {
        if (!DeleteTreeBelow(WithTrailingBackslash(path)))
          complete = false;
      } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(path.c_str()))
          complete = false;
      }
    } while (FindNextFileW(search.Get(), &entry));
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    complete = false;
  }
  const std::wstring self = folder.substr(0, folder.size() - 1);
  if (!RemoveDirectoryW(self.c_str()))
    complete = false;
  return complete;
}

}  // namespace

int IsDirectory(const wchar_t* path)
{
  if (path == nullptr)
    return 0;
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int CreateDirectoryPath(const wchar_t* path)
{
  if (path == nullptr || wcslen(path) < 3)
    return -1;
  // The single calls may fail for parents that exist or cannot be made (a
  // drive, a share); only whether the folder stands at the end counts.
  CreateDirectoryW(path, nullptr);
  std::wstring prefix(path);
  for (size_t i = 4; i < prefix.size(); ++i) {
    if (prefix[i] == L'\\')
      CreateDirectoryW(prefix.substr(0, i).c_str(), nullptr);
  }
  CreateDirectoryW(path, nullptr);
  return IsDirectory(path) ? 0 : -1;
}

int IsFolderReadOnly(const CTextArgument& folderArgument)
{
  const std::wstring folder = folderArgument.Resolve();
  if (folder.empty())
    return 0;
  SYSTEMTIME now;
  GetSystemTime(&now);
  wchar_t stamp[64];
  swprintf(stamp, 64, L"%d-%d-%d-%d-%d-%d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  const std::wstring base = JoinPath(folder, stamp);

  SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
  for (int attempt = 0; attempt < kProbeTries; ++attempt) {
    std::wstring probe = base;
    if (attempt > 0)
      probe += L"-" + std::to_wstring(attempt);
    CFileHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file.IsOpen())
      return 0;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      return 1;
  }
  return 1;
}

int CheckDestinationFolder(const wchar_t* folder)
{
  if (!IsDirectory(folder))
    return -1;
  if (IsFolderReadOnly(folder))
    return -2;
  return 1;
}

int FolderHasEntries(const wchar_t* folder)
{
  if (!IsDirectory(folder))
    return 0;
  const std::wstring pattern = JoinPath(folder, L"*.*");
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search.IsOpen())
    return 0;
  int found = 0;
  do {
    if (!IsDotEntry(entry.cFileName))
      found = 1;
  } while (!found && FindNextFileW(search.Get(), &entry));
  return found;
}

int MakeUniqueFolderName(const wchar_t* parent, const wchar_t* name, std::wstring& out)
{
  if (parent == nullptr || parent[0] == L'\0' || name == nullptr)
    return 0;
  const std::wstring base = WithTrailingBackslash(parent);
  const int state = CheckDestinationFolder(parent);
  if (state == -1) {
    out = base + name;
    return 1;
  }
  if (state == -2)
    return 0;
  std::wstring candidate = base + name;
  // A folder with entries holds an earlier backup; a file of that name could
  // not become the folder.
  for (int counter = 0; FolderHasEntries(candidate.c_str()) || IsExistingFile(candidate.c_str()); ++counter) {
    if (counter >= kMaxFolderNameTries)
      return 0;
    candidate = base + name + std::to_wstring(counter);
  }
  out = candidate;
  return 1;
}

int DeleteFolderTree(const CTextArgument& folderArgument)
{
  if (!IsProductSettingOn(settings::kDeleteTempFile))
    return 1;
  const std::wstring folder = folderArgument.Resolve();
  if (folder.empty() || folder.find(L':') == std::wstring::npos || folder[0] == L'\\')
    return 0;
  // A trailing "/" or a second "\\" does not make a drive root any less one.
  const std::wstring withBackslash = WithTrailingBackslash(folder);
  if (withBackslash.size() < 4 || withBackslash.size() >= MAX_PATH)
    return 0;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return 0;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return RemoveDirectoryW(withBackslash.substr(0, withBackslash.size() - 1).c_str()) ? 1 : 0;
  return DeleteTreeBelow(withBackslash) ? 1 : 0;
}

int HasFreeSpace(const wchar_t* path, ULONGLONG needed)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  std::wstring root;
  if (path[0] == L'\\') {
    root = path;
  } else {
    wchar_t drive[MAX_PATH];
    SplitPathUnc(path, drive, nullptr, nullptr, nullptr);
    root = drive;
  }
  if (root.empty())
    return 0;
  root = WithTrailingBackslash(root);

  ULARGE_INTEGER available;
  ULONGLONG freeBytes = 0;
  if (GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) {
    freeBytes = available.QuadPart;
  } else {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
      return 0;
    freeBytes = static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector * freeClusters;
  }
  return needed < freeBytes ? 1 : 0;
}
