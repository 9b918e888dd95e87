#include "RestoreJob.h"

#include "RestorePaths.h"

namespace {

bool GetFileData(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
  return GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data) != FALSE;
}

LONGLONG SizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data)
{
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

struct CopyContext {
  const std::atomic<bool>* stop;
};

DWORD CALLBACK OnCopyProgress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE,
                              LPVOID data)
{
  const auto* context = static_cast<const CopyContext*>(data);
  return context->stop->load() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

// The new copy goes to a name of its own first; only a complete copy takes
// the destination's name.
DWORD CopyIntoPlace(const RestoreItem& item, bool replace, const std::atomic<bool>& stop)
{
  CopyContext context{&stop};
  const std::wstring source = SystemPath(item.source);
  const std::wstring target = SystemPath(item.target);
  const std::wstring partial = SystemPath(PartialCopyName(item.target));
  // A copy left by a restore that ended before its rename is replaced.
  const DWORD leftover = GetFileAttributesW(partial.c_str());
  if (leftover != INVALID_FILE_ATTRIBUTES && !(leftover & FILE_ATTRIBUTE_DIRECTORY)) {
    SetFileAttributesW(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(partial.c_str());
  }
  if (!CopyFileExW(source.c_str(), partial.c_str(), &OnCopyProgress, &context, nullptr, COPY_FILE_FAIL_IF_EXISTS)) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      DeleteFileW(partial.c_str());  // our own partial copy, never a file that was there
    return error;
  }
  // A new file never replaces one that appeared meanwhile.
  if (!MoveFileExW(partial.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
    const DWORD error = GetLastError();
    SetFileAttributesW(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(partial.c_str());
    return error;
  }
  return ERROR_SUCCESS;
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

std::wstring PartialCopyName(const std::wstring& target) { return target + L".restoring"; }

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
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
  const size_t slash = path.find_last_of(L'\\');
  // "C:" and "\\server\share" are where the walk up ends.
  if (slash != std::wstring::npos && slash > 2 && !OriginalRootOf(path).empty() &&
      OriginalRootOf(path).size() < path.size()) {
    const DWORD parent = MakeFolderPath(path.substr(0, slash));
    if (parent != ERROR_SUCCESS)
      return parent;
  }
  if (CreateDirectoryW(SystemPath(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
    return ERROR_SUCCESS;
  return GetLastError();
}

RestorePlan MakeRestorePlan(const CBackupContents& contents, const std::vector<int>& entries,
                            const std::vector<int>& leftOut, bool toFolder, const std::wstring& folder)
{
  RestorePlan plan;
  for (int index : leftOut) {
    const LeftOutEntry& entry = contents.LeftOut()[static_cast<size_t>(index)];
    plan.leftOut.push_back({OriginalPathOf(entry.relative), KindOf(entry.reason), entry.error});
  }
  for (int index : entries) {
    const BackupEntry& entry = contents.Entries()[static_cast<size_t>(index)];
    RestoreItem item{contents.MirrorPathOf(entry),
                     toFolder ? ChosenFolderPathOf(entry.relative, folder) : OriginalPathOf(entry.relative)};
    const std::wstring destination = toFolder ? folder : OriginalRootOf(item.target);
    if (!LiesBelow(item.source, contents.MirrorRoot()) || !IsAbsolutePath(item.target) ||
        !LiesBelow(item.target, destination))
      plan.leftOut.push_back({OriginalPathOf(entry.relative), RestoreFailureKind::Outside, 0});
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
  for (size_t i = 0; i < items.size(); ++i) {
    if (stop.load()) {
      outcome.stopped = true;
      break;
    }
    const RestoreItem& item = items[i];
    sink.OnProgress(static_cast<int>(i), all, item);
    // A link put in place of a listed file since the listing is not followed either.
    WIN32_FILE_ATTRIBUTE_DATA backup{};
    if (GetFileData(item.source, backup) && (backup.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Link, 0});
      continue;
    }
    const std::wstring folder = item.target.substr(0, item.target.find_last_of(L'\\') + 1);
    if (const DWORD error = MakeFolderPath(folder)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Folder, error});
      continue;
    }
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
        answer =
            sink.AskReplace({item.source, item.target,
                             order > 0   ? NewerFile::Backup
                             : order < 0 ? NewerFile::Destination
                                         : NewerFile::Same,
                             SizeOf(backup), SizeOf(destination), backup.ftLastWriteTime, destination.ftLastWriteTime});
      }
      if (answer == ReplaceAnswer::YesToAll)
        replaceAll = true;
      if (answer == ReplaceAnswer::NoToAll)
        keepAll = true;
      if (answer == ReplaceAnswer::No || answer == ReplaceAnswer::NoToAll) {
        ++outcome.kept;
        continue;
      }
    }
    const DWORD error = CopyIntoPlace(item, exists, stop);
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
