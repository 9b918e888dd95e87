// The copy engine's run and its per-file copy.
#include "BackupEngine.h"

#include <cwchar>

#include "ArchiveAttributes.h"
#include "TextUtil.h"
#include "EngineInternal.h"
#include "PathUtil.h"
#include "Settings.h"
#include "uSnavel.h"

namespace {

FILETIME LocalTimeNow()
{
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME time = {};
  SystemTimeToFileTime(&now, &time);
  return time;
}

int Percent(int index, int total)
{
  return static_cast<int>(static_cast<double>(index) / static_cast<double>(total) * 100.0);
}

// The form of a local or network path that the file functions take beyond
// MAX_PATH characters (a temporary name beside a destination of 259).
std::wstring LongForm(const std::wstring& path)
{
  if (path.size() < MAX_PATH)
    return path;
  if (path.compare(0, 2, L"\\\\") == 0)
    return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

// Deletes a file the run made, whatever attributes the copy gave it.
void DeleteMadeFile(const std::wstring& path)
{
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

}  // namespace

CBackupEngine::CBackupEngine(FoundFileLists* lists, const wchar_t* targetFolder, const wchar_t* comment,
                             DWORD totalSizeLow, DWORD totalSizeHigh, int)
    : lists_(lists), totalSizeLow_(totalSizeLow), totalSizeHigh_(totalSizeHigh)
{
  CopyTextCut(target_, MAX_PATH, targetFolder);
  // The mirror is built and taken back by backslash-separated paths.
  for (wchar_t* c = target_; *c; ++c) {
    if (*c == L'/')
      *c = L'\\';
  }
  CopyTextCut(comment_, kEngineCommentChars, comment);
  tempFolder_ = std::wstring(target_);
  if (!tempFolder_.empty() && tempFolder_.back() != L'\\')
    tempFolder_ += L'\\';
  tempFolder_ += L"~TovCopy" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
}

CBackupEngine::~CBackupEngine()
{
  RemoveCopyFolder();
  if (shadowLibrary_)
    FreeLibrary(shadowLibrary_);
}

void CBackupEngine::SetCallback(BackupEventCallback callback, void* user)
{
  callback_ = callback;
  user_ = user;
}

short CBackupEngine::Send(int event, LPARAM parameter)
{
  if (!callback_)
    return 0;
  return callback_(event, parameter, user_);
}

short CBackupEngine::SendProgress(int index)
{
  BackupProgressInfo info = {Percent(index, total_), index};
  return Send(kEventProgress, reinterpret_cast<LPARAM>(&info));
}

WORD CBackupEngine::Stop(WORD answer)
{
  cancelled_ = true;
  RemoveWhatTheRunMade();
  ReleaseShadowCopies();
  return answer;
}

void CBackupEngine::RemoveCopyFolder()
{
  if (!copyFolderMade_)
    return;
  DeleteMadeFile(LongForm(tempFolder_ + L"\\copy"));
  RemoveDirectoryW(LongForm(tempFolder_).c_str());
  copyFolderMade_ = false;
}

void CBackupEngine::RemoveWhatTheRunMade()
{
  RemoveCopyFolder();
  if (GetProductSettingInt(L"USER", L"DeleteTempFile", 1) != 0) {
    for (auto file = madeFiles_.rbegin(); file != madeFiles_.rend(); ++file)
      DeleteMadeFile(*file);
    // RemoveDirectoryW removes a folder only when it is empty: a folder that
    // something else has put files into meanwhile stays with them.
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
      RemoveDirectoryW(folder->c_str());
  }
  madeFiles_.clear();
  madeFolders_.clear();
}

void CBackupEngine::MakeMirrorFolder(const wchar_t* folder)
{
  std::wstring path = folder ? folder : L"";
  while (path.size() > 3 && path.back() == L'\\')
    path.pop_back();
  // The missing levels, deepest first, then made from the top down.
  std::vector<std::wstring> missing;
  for (;;) {
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      madeFolders_.push_back(path);
      break;
    }
    if (GetLastError() != ERROR_PATH_NOT_FOUND)
      break;
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash < 3)
      return;
    missing.push_back(path);
    path.erase(slash);
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (!CreateDirectoryW(level->c_str(), nullptr))
      return;
    madeFolders_.push_back(*level);
  }
}

std::wstring CBackupEngine::GetBackupName(const wchar_t* path)
{
  std::wstring text = path ? path : L"";
  while (!text.empty() && (text.back() == L'\\' || text.back() == L'/'))
    text.pop_back();
  size_t slash = text.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

int CBackupEngine::IsTargetNtfs(const wchar_t* path)
{
  if (!path || !path[0])
    return 1;
  std::wstring root;
  if (path[0] == L'\\') {
    // \\server\share\ : up to the second backslash after the leading two.
    std::wstring text = path;
    size_t server = text.find(L'\\', 2);
    size_t share = server == std::wstring::npos ? std::wstring::npos : text.find(L'\\', server + 1);
    root = share == std::wstring::npos ? text + L"\\" : text.substr(0, share + 1);
  } else {
    wchar_t drive[_MAX_DRIVE] = L"";
    _wsplitpath(path, drive, nullptr, nullptr, nullptr);
    root = std::wstring(drive) + L"\\";
  }
  UINT type = GetDriveTypeW(root.c_str());
  if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR)
    return 1;
  wchar_t fileSystem[MAX_PATH + 1] = L"";
  if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1))
    return 1;
  return _wcsicmp(fileSystem, L"NTFS") == 0 ? 1 : 0;
}

std::wstring MakeMirrorPath(const wchar_t* targetFolder, const wchar_t* source)
{
  std::wstring path = targetFolder ? targetFolder : L"";
  if (path.empty() || path.back() != L'\\')
    path += L'\\';
  const wchar_t* rest = source ? source : L"";
  while (*rest == L'\\')
    ++rest;
  for (; *rest; ++rest) {
    if (*rest != L':')
      path += *rest;
  }
  return path;
}

int GetTargetDirectory(const wchar_t* path, wchar_t* out, size_t capacity)
{
  if (!path || !out || capacity == 0)
    return 0;
  std::wstring text = path;
  size_t slash = text.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= capacity)
    return 0;
  wcsncpy(out, text.c_str(), slash + 1);
  out[slash + 1] = 0;
  return 1;
}

int CBackupEngine::OnCopyProgress(DWORD, DWORD, void* context)
{
  auto* engine = static_cast<CBackupEngine*>(context);
  short answer = engine->SendProgress(engine->index_);
  if (static_cast<WORD>(answer) != 0) {
    engine->copyContinues_ = false;
    engine->chunkStopAnswer_ = static_cast<WORD>(answer);
    return 0;
  }
  return 1;
}

WORD CBackupEngine::BackupOneFile(const wchar_t* source, const wchar_t* targetFolder, CopiedSourceState* sourceState)
{
  if (!source || !source[0])
    return kEngineFailed;
  if (!targetIsNtfs_ && GetFileSize64(source) >= (1ULL << 32))
    return kEngineFailed;

  std::wstring destination = MakeMirrorPath(targetFolder, source);
  wchar_t folder[MAX_PATH];
  // A destination that does not fit the platform's paths fails as one file.
  if (destination.size() >= MAX_PATH || !GetTargetDirectory(destination.c_str(), folder, MAX_PATH))
    return kEngineFailed;
  // Two sources of one name but for letter case (a case-sensitive source
  // folder) would end as one file: the second fails instead.
  std::wstring key = destination;
  CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
  if (!writtenDestinations_.insert(key).second)
    return kEngineFailed;
  if (lastMirrorFolder_ != folder) {
    MakeMirrorFolder(folder);
    lastMirrorFolder_ = folder;
  }

  copyContinues_ = true;
  AlternateSource shadow;
  if (shadowActive_) {
    shadow = [this, source] {
      wchar_t path[kShadowPathCapacity] = L"";
      GetShadowPath(source, path);
      return std::wstring(path);
    };
  }
  // The copies are made in a folder of the run's own below the target: a new
  // name in a folder of many files costs Wine a search of the folder, which
  // the temporary name would otherwise cost once more per file.
  if (!copyFolderMade_)
    copyFolderMade_ = CreateDirectoryW(LongForm(tempFolder_).c_str(), nullptr) != FALSE;
  const std::wstring temp = LongForm(tempFolder_ + L"\\copy");
  CopyPlacement placement;
  placement.destination = destination;
  if (!CopyFileChunkedWith(source, shadow, temp.c_str(), &CBackupEngine::OnCopyProgress, this, nullptr, sourceState,
                           &placement)) {
    DeleteMadeFile(temp);
    copyContinues_ = false;
  } else if (placement.made) {
    madeFiles_.push_back(destination);
  }
  return copyContinues_ ? kEngineSucceeded : kEngineFailed;
}

void CBackupEngine::FillResultBlock(const wchar_t* backupName, const FILETIME& completion)
{
  ZeroMemory(&result_, sizeof(result_));
  CopyTextCut(result_.backupName, kBackupNameChars, backupName);
  std::wstring path = std::wstring(target_) + L"\\" + backupName;
  CopyTextCut(result_.path, kResultPathChars, path.c_str());
  result_.completionTime = completion;
  result_.totalSizeLow = totalSizeLow_;
  result_.totalSizeHigh = totalSizeHigh_;
  CopyTextCut(result_.comment, kEngineCommentChars, comment_);
}

WORD CBackupEngine::Run(BackupResultRecord* record)
{
  cancelled_ = false;
  std::wstring name = GetBackupName(target_);
  if (!lists_ || !target_[0])
    return kEngineFailed;
  int count = static_cast<int>(CountFoundFiles(*lists_));
  // A snapshot of every NTFS volume serves only files to copy: a run without
  // any (an empty scheduled selection) makes none.
  if (count > 0)
    StartShadowCopiesLocked();
  targetIsNtfs_ = IsTargetNtfs(target_) != 0;
  lastMirrorFolder_.clear();
  madeFiles_.clear();
  madeFolders_.clear();
  writtenDestinations_.clear();
  finishedWhole_ = true;

  WORD answer = static_cast<WORD>(Send(kEventBegin, count));
  if (answer)
    return Stop(answer);
  total_ = count + 2;
  if (record) {
    CopyTextCut(record->targetFolder, kResultPathChars, target_);
    CopyTextCut(record->backupName, kBackupNameChars, name.c_str());
    record->startTime = LocalTimeNow();
  }

  struct CopiedSource {
    const wchar_t* path;
    CopiedSourceState state;
  };
  std::vector<CopiedSource> copiedSources;
  copiedSources.reserve(count);
  int handled = 0;
  for (FoundFileList& inner : *lists_) {
    for (FoundFileRecord* found : inner) {
      if (!found)
        continue;
      index_ = handled;
      chunkStopAnswer_ = 0;
      CopiedSourceState state;
      WORD result = BackupOneFile(found->path, target_, &state);
      // A stop asked during the file's chunks ends the run as asked.
      if (chunkStopAnswer_)
        return Stop(chunkStopAnswer_);
      ++handled;
      if (result == kEngineSucceeded) {
        if (record)
          ++record->copied;
        copiedSources.push_back({found->path, state});
      } else {
        if (record) {
          ++record->failed;
          record->failedFiles.push_back(found->path);
        }
        answer = static_cast<WORD>(Send(kEventError, static_cast<LPARAM>(static_cast<short>(result))));
        if (answer)
          return Stop(answer);
      }
      answer = static_cast<WORD>(SendProgress(handled));
      if (answer)
        return Stop(answer);
    }
  }

  RemoveCopyFolder();
  FinishTarget();
  FILETIME completion = LocalTimeNow();
  FillResultBlock(name.c_str(), completion);

  // The target is complete now: a stop answered from here on ends the events
  // but no longer deletes the backup.
  BackupProgressInfo last = {Percent(count + 1, total_), count};
  bool stopped = static_cast<WORD>(Send(kEventProgress, reinterpret_cast<LPARAM>(&last))) != 0;
  if (!stopped) {
    BackupProgressInfo done = {100, count};
    stopped = static_cast<WORD>(Send(kEventProgress, reinterpret_cast<LPARAM>(&done))) != 0;
  }
  if (record)
    record->endTime = completion;
  if (!stopped)
    Send(kEventEnd, 100);

  cancelled_ = false;
  for (const CopiedSource& source : copiedSources)
    ClearSourceArchiveBit(source.path, source.state);
  ReleaseShadowCopies();
  return kEngineSucceeded;
}
