#include "RestoreJob.h"

#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "Process.h"
#include "RestorePaths.h"

#include <set>

namespace {

bool GetFileData(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
  return GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data) != FALSE;
}

LONGLONG SizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) { return static_cast<LONGLONG>(EntryFileSize(data)); }

// The restore's temporary copies: "~uFr<stamp>-<number>.tmp".
constexpr wchar_t kTemporaryPrefix[] = L"~uFr";
constexpr wchar_t kTemporarySuffix[] = L".tmp";
// How many numbers a restore tries for a temporary copy before it gives up.
constexpr unsigned kTemporaryTries = 1000;
constexpr DWORD kCopyChunkBytes = 1u << 20;
// The attributes a restored file keeps from the backup's copy.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

CFileHandle OpenForReading(const std::wstring& path, DWORD flags)
{
  return CFileHandle(
      CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr));
}

// The path with the dots and blanks that end each of its names dropped, a
// name of nothing else ("...", and the ".." Wine may give for it) dropped to
// nothing: neither side of the comparison holds "." or ".." as a way up.
std::wstring WithoutNameEnds(const std::wstring& path)
{
  std::wstring out;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find(L'\\', begin);
    if (end == std::wstring::npos)
      end = path.size();
    std::wstring part = path.substr(begin, end - begin);
    while (!part.empty() && (part.back() == L'.' || part.back() == L' '))
      part.pop_back();
    out += part;
    if (end < path.size())
      out += L'\\';
    begin = end + 1;
  }
  return out;
}

// The names of the mirror roots, asked once per restore.
class CMirrorRoots {
 public:
  // Whether the opened source is the file its item names in the mirror and
  // not something a link on its way leads to. Without a mirror, the source's
  // own folder is where the check starts.
  bool IsInPlace(HANDLE source, const RestoreItem& item)
  {
    const std::wstring name = SystemNameOf(source);
    const size_t folderEnd = item.source.find_last_of(L'\\') + 1;
    const std::wstring root = item.mirror.empty() ? item.source.substr(0, folderEnd) : item.mirror;
    if (name.empty() || item.source.size() <= root.size())
      return false;
    const std::wstring& rootName = RootName(root);
    // Wine gives an opened file's name without the dots and blanks that end
    // its parts ("report" for "report.", ".." for "..."): both sides are
    // compared so.
    return !rootName.empty() &&
           SameText(WithoutNameEnds(name), WithoutNameEnds(rootName + item.source.substr(root.size())));
  }

 private:
  const std::wstring& RootName(const std::wstring& root)
  {
    for (const auto& known : m_roots) {
      if (known.first == root)
        return known.second;
    }
    CFileHandle folder = OpenForReading(root, FILE_FLAG_BACKUP_SEMANTICS);
    std::wstring name = SystemNameOf(folder.Get());
    // A root that cannot be asked matches no file: every file then fails as a link.
    if (!name.empty() && name.back() != L'\\')
      name += L'\\';
    m_roots.emplace_back(root, name);
    return m_roots.back().second;
  }

  std::vector<std::pair<std::wstring, std::wstring>> m_roots;
};

// The parts of the target that come from the backup: as many as the source
// has below its mirror (all of them without a mirror).
std::vector<std::wstring> PlacesFromTheBackup(const RestoreItem& item)
{
  size_t parts = 1;
  if (item.mirror.empty() || item.source.size() <= item.mirror.size())
    parts = static_cast<size_t>(-1);
  else
    for (size_t i = item.mirror.size(); i < item.source.size(); ++i)
      parts += item.source[i] == L'\\' ? 1 : 0;
  std::vector<std::wstring> places;
  std::wstring path = item.target;
  for (; parts > 0 && path.size() > 3; --parts) {
    places.push_back(path);
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash < 2)
      break;
    path.resize(slash);
  }
  return places;
}

// Whether a part of the target that exists at the destination was found by
// its short name, another file's or folder's ("LONG~NYX" for "Long name"):
// the system answers with the long name it stands for.
bool LandsOnAnotherLongName(const RestoreItem& item)
{
  for (const std::wstring& place : PlacesFromTheBackup(item)) {
    const std::wstring name = place.substr(place.find_last_of(L'\\') + 1);
    // Short names the system makes always hold a tilde.
    if (name.find(L'~') == std::wstring::npos)
      continue;
    WIN32_FIND_DATAW data;
    CFindHandle find(FindFirstFileW(SystemPath(place).c_str(), &data));
    if (find.IsOpen() && !SameText(data.cFileName, name))
      return true;
  }
  return false;
}

// Removes what restores that ended left in the folder under their
// temporary names; a name that is a link leads elsewhere and stays.
void RemoveEndedRestoresCopies(const std::wstring& folder)
{
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW(SystemPath(JoinPath(folder, std::wstring(kTemporaryPrefix) + L"*")).c_str(), &data));
  if (!find.IsOpen())
    return;
  const CFileHandle opened = OpenForReading(folder, FILE_FLAG_BACKUP_SEMANTICS);
  if (!opened.IsOpen())
    return;
  do {
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !IsEndedRestoresCopy(data.cFileName))
      continue;
    const std::wstring path = JoinPath(folder, data.cFileName);
    {
      CFileHandle file = OpenForReading(path, FILE_FLAG_OPEN_REPARSE_POINT);
      if (!file.IsOpen() || !IsOwnEntryOf(opened.Get(), file.Get(), data.cFileName))
        continue;
    }
    DeleteFileW(SystemPath(path).c_str());
  } while (FindNextFileW(find.Get(), &data));
}

// A temporary file of this restore in the target's folder, made new so that
// it can be no file of anyone else's.
CFileHandle MakeTemporaryCopy(const std::wstring& target, std::wstring& name)
{
  for (unsigned number = 0; number < kTemporaryTries; ++number) {
    name = TemporaryCopyName(target, number);
    CFileHandle file(
        CreateFileW(SystemPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsOpen() || GetLastError() != ERROR_FILE_EXISTS)
      return file;
  }
  return CFileHandle();
}

DWORD CopyBytes(HANDLE source, HANDLE copy, const std::atomic<bool>& stop)
{
  std::vector<char> buffer(kCopyChunkBytes);
  for (;;) {
    if (stop.load())
      return ERROR_REQUEST_ABORTED;
    DWORD read = 0, written = 0;
    if (!ReadFile(source, buffer.data(), kCopyChunkBytes, &read, nullptr))
      return GetLastError();
    if (read == 0)
      return ERROR_SUCCESS;
    if (!WriteFile(copy, buffer.data(), read, &written, nullptr))
      return GetLastError();
    if (written != read)
      return ERROR_WRITE_FAULT;
  }
}

// The checked source goes to a temporary file of the restore's own first;
// only a complete copy takes the destination's name, and it replaces a file
// there only when replace says so.
DWORD CopyIntoPlace(HANDLE source, const RestoreItem& item, bool replace, const std::atomic<bool>& stop)
{
  std::wstring temporary;
  DWORD error = ERROR_SUCCESS;
  {
    CFileHandle copy = MakeTemporaryCopy(item.target, temporary);
    if (!copy.IsOpen())
      return GetLastError();
    error = CopyBytes(source, copy.Get(), stop);
    FILETIME created{}, accessed{}, written{};
    if (error == ERROR_SUCCESS && GetFileTime(source, &created, &accessed, &written))
      SetFileTime(copy.Get(), &created, &accessed, &written);
  }
  if (error == ERROR_SUCCESS && !MoveFileExW(SystemPath(temporary).c_str(), SystemPath(item.target).c_str(),
                                             replace ? MOVEFILE_REPLACE_EXISTING : 0))
    error = GetLastError();
  if (error != ERROR_SUCCESS) {
    DeleteFileW(SystemPath(temporary).c_str());
    return error;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(source, &information) && (information.dwFileAttributes & kKeptAttributes))
    SetFileAttributesW(SystemPath(item.target).c_str(), information.dwFileAttributes & kKeptAttributes);
  return ERROR_SUCCESS;
}

std::wstring UpperCase(std::wstring text)
{
  if (!text.empty())
    CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

RestoreFailureKind KindOf(LeftOutReason reason)
{
  switch (reason) {
    case LeftOutReason::InvalidName:
      return RestoreFailureKind::InvalidName;
    case LeftOutReason::DeviceName:
      return RestoreFailureKind::DeviceName;
    case LeftOutReason::Link:
      return RestoreFailureKind::Link;
    case LeftOutReason::Unreadable:
      break;
  }
  return RestoreFailureKind::Unreadable;
}

}  // namespace

std::wstring TemporaryCopyName(const std::wstring& target, unsigned number)
{
  return target.substr(0, target.find_last_of(L'\\') + 1) + kTemporaryPrefix + CurrentProcessStamp() + L"-" +
         std::to_wstring(number) + kTemporarySuffix;
}

bool IsEndedRestoresCopy(const std::wstring& name)
{
  const size_t prefix = wcslen(kTemporaryPrefix);
  if (name.size() <= prefix || _wcsnicmp(name.c_str(), kTemporaryPrefix, prefix) != 0)
    return false;
  const wchar_t* end = nullptr;
  if (!HasStampedProcessEnded(name.c_str() + prefix, &end) || end == nullptr || *end != L'-')
    return false;
  const wchar_t* number = end + 1;
  while (*number >= L'0' && *number <= L'9')
    ++number;
  return number > end + 1 && _wcsicmp(number, kTemporarySuffix) == 0;
}

RestoreCounts CountOutcome(const RestoreOutcome& outcome)
{
  RestoreCounts counts;
  counts.files = outcome.total;
  for (const RestoreFailure& failure : outcome.failures) {
    if (failure.folder)
      --counts.files;
    if (IsLeftOutByRule(failure.kind))
      ++counts.leftOut;
    else
      ++counts.failed;
  }
  return counts;
}

bool IsLeftOutByRule(RestoreFailureKind kind)
{
  return kind == RestoreFailureKind::InvalidName || kind == RestoreFailureKind::DeviceName ||
         kind == RestoreFailureKind::Link || kind == RestoreFailureKind::Outside;
}

NewerFile CompareWriteTimes(const wchar_t* backupFile, const wchar_t* destinationFile)
{
  WIN32_FILE_ATTRIBUTE_DATA backup{}, destination{};
  GetFileData(backupFile, backup);
  GetFileData(destinationFile, destination);
  const LONG order = CompareFileTime(&backup.ftLastWriteTime, &destination.ftLastWriteTime);
  return order > 0 ? NewerFile::Backup : order < 0 ? NewerFile::Destination : NewerFile::Same;
}

DWORD MakeFolderPath(const std::wstring& folder)
{
  std::wstring path = folder;
  while (!path.empty() && path.back() == L'\\')
    path.pop_back();
  if (path.empty())
    return ERROR_PATH_NOT_FOUND;
  // The missing levels, innermost first; "C:" and "\\server\share" are where
  // the walk up ends.
  std::vector<std::wstring> missing;
  for (;;) {
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ALREADY_EXISTS;
      break;
    }
    const std::wstring root = OriginalRootOf(path);
    if (root.empty() || root.size() >= path.size())
      return ERROR_PATH_NOT_FOUND;
    missing.push_back(path);
    path.resize(path.find_last_of(L'\\'));
  }
  for (size_t made = 0; made < missing.size(); ++made) {
    const std::wstring& level = missing[missing.size() - 1 - made];
    if (CreateDirectoryW(SystemPath(level).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
      continue;
    const DWORD error = GetLastError();
    // Only what this call made goes again, innermost first, and only while empty.
    for (size_t undo = made; undo > 0; --undo)
      RemoveDirectoryW(SystemPath(missing[missing.size() - undo]).c_str());
    return error;
  }
  return ERROR_SUCCESS;
}

RestorePlan MakeRestorePlan(const CBackupContents& contents, const std::vector<int>& entries,
                            const std::vector<int>& leftOut, bool toFolder, const std::wstring& folder)
{
  RestorePlan plan;
  // What is not restored is named where it would have gone, as what is.
  const auto destinationOf = [&](const std::wstring& relative) {
    return toFolder ? ChosenFolderPathOf(relative, folder) : OriginalPathOf(relative);
  };
  for (int index : leftOut) {
    const LeftOutEntry& entry = contents.LeftOut()[static_cast<size_t>(index)];
    plan.leftOut.push_back({destinationOf(entry.relative), KindOf(entry.reason), entry.error, entry.folder});
  }
  for (int index : entries) {
    const BackupEntry& entry = contents.Entries()[static_cast<size_t>(index)];
    RestoreItem item{contents.MirrorPathOf(entry), destinationOf(entry.relative), contents.MirrorRoot()};
    const std::wstring destination = toFolder ? folder : OriginalRootOf(item.target);
    if (!LiesBelow(item.source, contents.MirrorRoot()) || !IsAbsolutePath(item.target) ||
        !LiesBelow(item.target, destination))
      plan.leftOut.push_back({item.target, RestoreFailureKind::Outside, 0});
    else
      plan.items.push_back(std::move(item));
  }
  return plan;
}

RestoreOutcome RunRestore(const std::vector<RestoreItem>& items, RestoreSink& sink, const std::atomic<bool>& stop,
                          const std::vector<RestoreFailure>& leftOut)
{
  RestoreOutcome outcome;
  outcome.total = static_cast<int>(items.size() + leftOut.size());
  outcome.failures = leftOut;
  const int all = static_cast<int>(items.size());
  bool replaceAll = false, keepAll = false;
  CMirrorRoots mirrors;
  // Every target of this restore as a system blind to letter case sees it.
  std::set<std::wstring> targets;
  std::set<std::wstring> cleanedFolders;
  for (size_t i = 0; i < items.size(); ++i) {
    if (stop.load()) {
      outcome.stopped = true;
      break;
    }
    const RestoreItem& item = items[i];
    sink.OnProgress(static_cast<int>(i), all, item);
    if (!targets.insert(UpperCase(item.target)).second) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Clash, 0});
      continue;
    }
    // What is read is what the check saw: the file stays open from the check
    // to the end of its copy.
    CFileHandle source = OpenForReading(item.source, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!source.IsOpen()) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Copy, GetLastError()});
      continue;
    }
    BY_HANDLE_FILE_INFORMATION backup{};
    if (!mirrors.IsInPlace(source.Get(), item) || !GetFileInformationByHandle(source.Get(), &backup) ||
        (backup.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Link, 0});
      continue;
    }
    const std::wstring folder = item.target.substr(0, item.target.find_last_of(L'\\') + 1);
    if (LandsOnAnotherLongName(item)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::ShortName, 0});
      continue;
    }
    if (const DWORD error = MakeFolderPath(folder)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Folder, error});
      continue;
    }
    if (cleanedFolders.insert(UpperCase(folder)).second)
      RemoveEndedRestoresCopies(folder);
    WIN32_FILE_ATTRIBUTE_DATA destination{};
    const bool exists = GetFileData(item.target, destination);
    if (exists && (destination.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::IsFolder, ERROR_ALREADY_EXISTS});
      continue;
    }
    if (exists && !replaceAll) {
      ReplaceAnswer answer = ReplaceAnswer::No;
      if (!keepAll) {
        const LONG order = CompareFileTime(&backup.ftLastWriteTime, &destination.ftLastWriteTime);
        const LONGLONG size = static_cast<LONGLONG>(EntryFileSize(backup));
        answer = sink.AskReplace({item.source, item.target,
                                  order > 0   ? NewerFile::Backup
                                  : order < 0 ? NewerFile::Destination
                                              : NewerFile::Same,
                                  size, SizeOf(destination), backup.ftLastWriteTime, destination.ftLastWriteTime});
      }
      if (answer == ReplaceAnswer::YesToAll)
        replaceAll = true;
      if (answer == ReplaceAnswer::NoToAll)
        keepAll = true;
      if (answer == ReplaceAnswer::No || answer == ReplaceAnswer::NoToAll) {
        ++outcome.kept;
        outcome.keptFiles.push_back(item.target);
        continue;
      }
    }
    const DWORD error = CopyIntoPlace(source.Get(), item, exists, stop);
    if (error == ERROR_SUCCESS) {
      ++outcome.restored;
      outcome.restoredFiles.push_back(item.target);
    } else if (error == ERROR_REQUEST_ABORTED && stop.load()) {
      outcome.stopped = true;
      break;
    } else {
      outcome.failures.push_back({item.target, RestoreFailureKind::Copy, error});
    }
  }
  if (stop.load() && outcome.restored + outcome.kept + static_cast<int>(outcome.failures.size()) < outcome.total)
    outcome.stopped = true;
  return outcome;
}
