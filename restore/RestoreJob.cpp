#include "RestoreJob.h"

namespace {

bool GetWriteTime(const wchar_t* path, FILETIME& time)
{
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
    return false;
  time = data.ftLastWriteTime;
  return true;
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
  const std::wstring partial = replace ? item.target + L".restoring" : item.target;
  if (!CopyFileExW(item.source.c_str(), partial.c_str(), &OnCopyProgress, &context, nullptr,
                   COPY_FILE_FAIL_IF_EXISTS)) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      DeleteFileW(partial.c_str());  // our own partial copy, never a file that was there
    return error;
  }
  if (replace && !MoveFileExW(partial.c_str(), item.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    DeleteFileW(partial.c_str());
    return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace

NewerFile CompareWriteTimes(const wchar_t* backupFile, const wchar_t* destinationFile)
{
  FILETIME backup{}, destination{};
  GetWriteTime(backupFile, backup);
  GetWriteTime(destinationFile, destination);
  const LONG order = CompareFileTime(&backup, &destination);
  return order > 0 ? NewerFile::Backup : order < 0 ? NewerFile::Destination : NewerFile::Same;
}

DWORD MakeFolderPath(const std::wstring& folder)
{
  std::wstring path = folder;
  while (!path.empty() && path.back() == L'\\')
    path.pop_back();
  if (path.empty())
    return ERROR_PATH_NOT_FOUND;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
  const size_t slash = path.find_last_of(L'\\');
  // "C:" and "\\server\share" are where the walk up ends.
  if (slash != std::wstring::npos && slash > 2) {
    const DWORD parent = MakeFolderPath(path.substr(0, slash));
    if (parent != ERROR_SUCCESS)
      return parent;
  }
  if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
    return ERROR_SUCCESS;
  return GetLastError();
}

RestoreOutcome RunRestore(const std::vector<RestoreItem>& items, RestoreSink& sink, const std::atomic<bool>& stop)
{
  RestoreOutcome outcome;
  outcome.total = static_cast<int>(items.size());
  bool replaceAll = false, keepAll = false;
  for (size_t i = 0; i < items.size(); ++i) {
    if (stop.load()) {
      outcome.stopped = true;
      break;
    }
    const RestoreItem& item = items[i];
    sink.OnProgress(static_cast<int>(i), outcome.total, item);
    const std::wstring folder = item.target.substr(0, item.target.find_last_of(L'\\') + 1);
    if (const DWORD error = MakeFolderPath(folder)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::Folder, error});
      continue;
    }
    const DWORD attributes = GetFileAttributesW(item.target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      outcome.failures.push_back({item.target, RestoreFailureKind::IsFolder, ERROR_ALREADY_EXISTS});
      continue;
    }
    if (exists && !replaceAll) {
      ReplaceAnswer answer = ReplaceAnswer::No;
      if (!keepAll)
        answer =
            sink.AskReplace({item.source, item.target, CompareWriteTimes(item.source.c_str(), item.target.c_str())});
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
