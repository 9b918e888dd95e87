// The copy engine's run and its per-file copy.
#include "BackupEngine.h"

#include <cwchar>
#include <cwctype>

#include "ArchiveAttributes.h"
#include "CopyFileChunked.h"
#include "CopyFolder.h"
#include "MirrorPaths.h"
#include "TargetFinishing.h"
#include "Owners.h"
#include "Format.h"
#include "Files.h"
#include "Paths.h"
#include "Process.h"
#include "Settings.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "uSnavel.h"

namespace {

int Percent(int index, int total)
{
  return static_cast<int>(static_cast<double>(index) / static_cast<double>(total) * 100.0);
}

}  // namespace

CBackupEngine::CBackupEngine(FoundFileLists* lists, const wchar_t* targetFolder, const wchar_t* comment,
                             ULONGLONG totalSize)
    : m_lists(lists), m_totalSize(totalSize)
{
  CopyTextCut(m_target, MAX_PATH, targetFolder);
  // The mirror is built and taken back by backslash-separated paths.
  for (wchar_t* c = m_target; *c; ++c) {
    if (*c == L'/')
      *c = L'\\';
  }
  CopyTextCut(m_comment, kEngineCommentChars, comment);
  m_tempFolder = JoinPath(m_target, kCopyFolderPrefix + CurrentProcessStamp() + kCopyFolderSuffix);
}

CBackupEngine::~CBackupEngine() { RemoveCopyFolder(); }

void CBackupEngine::SetCallback(BackupEventCallback callback, void* user)
{
  m_callback = callback;
  m_user = user;
}

short CBackupEngine::Send(int event, LPARAM parameter)
{
  if (!m_callback)
    return 0;
  return m_callback(event, parameter, m_user);
}

short CBackupEngine::SendProgress(int index)
{
  BackupProgressInfo info = {Percent(index, m_total), index};
  return Send(kEventProgress, reinterpret_cast<LPARAM>(&info));
}

WORD CBackupEngine::Stop(WORD answer)
{
  m_cancelled = true;
  const int removed = RemoveWhatTheRunMade();
  // The record says what the stopped run kept: the files it replaced (whole
  // copies), not those it took back.
  if (m_runRecord) {
    m_runRecord->copied = removed < m_runRecord->copied ? m_runRecord->copied - removed : 0;
  }
  ReleaseShadowCopies();
  return answer;
}

void CBackupEngine::RemoveCopyFolder()
{
  if (!m_copyFolderMade)
    return;
  // Each copy went to its place or with its handle: what stands in the
  // folder now is not the run's.
  RemoveDirectoryW(LongPathForm(m_tempFolder).c_str());
  m_copyFolderMade = false;
}

int CBackupEngine::RemoveWhatTheRunMade()
{
  RemoveCopyFolder();
  int removed = 0;
  if (IsProductSettingOn(settings::kDeleteTempFile)) {
    for (auto file = m_madeFiles.rbegin(); file != m_madeFiles.rend(); ++file) {
      DeleteMadeFile(*file);
      if (GetFileAttributesW(LongPathForm(*file).c_str()) == INVALID_FILE_ATTRIBUTES)
        ++removed;
    }
    m_madeFolders.Remove();
  }
  m_madeFiles.clear();
  m_madeFolders.Keep();
  return removed;
}

void CBackupEngine::MakeMirrorFolder(const wchar_t* folder)
{
  if (folder && folder[0])
    m_madeFolders.MakePath(folder);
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

int CBackupEngine::OnCopyProgress(DWORD, DWORD, void* context)
{
  auto* engine = static_cast<CBackupEngine*>(context);
  short answer = engine->SendProgress(engine->m_index);
  if (static_cast<WORD>(answer) != 0) {
    engine->m_copyContinues = false;
    engine->m_chunkStopAnswer = static_cast<WORD>(answer);
    return 0;
  }
  return 1;
}

WORD CBackupEngine::BackupOneFile(const wchar_t* source, const wchar_t* targetFolder, CopiedSourceState* sourceState,
                                  std::wstring* whyNot)
{
  const auto notCopied = [whyNot](std::wstring why) {
    if (whyNot)
      *whyNot = std::move(why);
    return kEngineFailed;
  };
  if (!source || !source[0])
    return notCopied(std::wstring());
  // The source and its mirror are reached as they are spelled: the plain form
  // would read "report" for "report." and write "Docs" for "Docs.".
  const std::wstring sourcePath = LongPathForm(source);
  if (!m_targetIsNtfs && GetFileSize64(sourcePath.c_str()) >= (1ULL << 32))
    return notCopied(NotCopiedReason(kNotCopiedTooLargeText));

  std::wstring destination = MakeMirrorPath(targetFolder, source);
  const size_t targetLength = MakeMirrorPath(targetFolder, L"").size();
  // A name the target cannot hold fails as it is, never under another name.
  if (!MirrorNamesFit(destination, targetLength))
    return notCopied(NotCopiedReason(kNotCopiedNameUnfitText));
  if (HasNameTheNormalFormChanges(destination.substr(targetLength)) && !TargetKeepsNameEnds())
    return notCopied(NotCopiedReason(kNotCopiedNameEndText));
  // A mirror path of any length is reached through its long form.
  const size_t slash = destination.find_last_of(L'\\');
  if (slash == std::wstring::npos)
    return notCopied(NotCopiedReason(kNotCopiedNameUnfitText));
  const std::wstring folder = destination.substr(0, slash + 1);
  // Two sources of one name but for letter case (a case-sensitive source
  // folder) would end as one file: the second fails instead, and is told
  // the first.
  std::wstring key = destination;
  CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
  const auto written = m_writtenDestinations.emplace(std::move(key), source);
  if (!written.second)
    return notCopied(NotCopiedReason(kNotCopiedCaseTwinText, written.first->second));
  const size_t madeBefore = m_madeFolders.Folders().size();
  if (m_lastMirrorFolder != folder) {
    MakeMirrorFolder(folder.c_str());
    m_lastMirrorFolder = folder;
  }
  // A file that is not copied leaves no folder of its own in the mirror.
  const auto takeBackFolders = [this, madeBefore] {
    if (m_madeFolders.Folders().size() > madeBefore) {
      m_madeFolders.RemoveSince(madeBefore);
      m_lastMirrorFolder.clear();
    }
  };

  m_copyContinues = true;
  AlternateSource shadow;
  if (m_shadowActive) {
    shadow = [this, source] {
      wchar_t path[kShadowPathCapacity] = L"";
      GetShadowPath(source, path);
      return std::wstring(path);
    };
  }
  // The copies are made in a folder of the run's own below the target: a new
  // name in a folder of many files costs Wine a search of the folder, which
  // the temporary name would otherwise cost once more per file.
  if (!m_copyFolderMade)
    m_copyFolderMade = CreateDirectoryW(LongPathForm(m_tempFolder).c_str(), nullptr) != FALSE;
  const std::wstring temp = LongPathForm(JoinPath(m_tempFolder, L"copy"));
  CopyPlacement placement;
  placement.destination = LongPathForm(destination);
  DWORD error = ERROR_SUCCESS;
  if (!CopyFileChunkedWith(sourcePath.c_str(), shadow, temp.c_str(), &CBackupEngine::OnCopyProgress, this, nullptr,
                           sourceState, &placement, &error)) {
    m_copyContinues = false;
    if (whyNot)
      *whyNot =
          error == kCopySourceNotDiskFile ? NotCopiedReason(kNotCopiedNotAFileText) : NotCopiedSystemReason(error);
  } else if (placement.made) {
    m_madeFiles.push_back(destination);
  }
  if (!m_copyContinues)
    takeBackFolders();
  return m_copyContinues ? kEngineSucceeded : kEngineFailed;
}

bool CBackupEngine::TargetKeepsNameEnds()
{
  if (m_keepsNameEnds)
    return *m_keepsNameEnds;
  // Asked of the target itself, in the run's own folder there: a file system
  // that drops a closing dot or blank would put "report." over "report".
  if (!m_copyFolderMade)
    m_copyFolderMade = CreateDirectoryW(LongPathForm(m_tempFolder).c_str(), nullptr) != FALSE;
  const std::wstring probe = LongPathForm(JoinPath(m_tempFolder, L"probe. "));
  bool kept = false;
  {
    CFileHandle made(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (made.IsOpen()) {
      made.Close();
      WIN32_FIND_DATAW data;
      CFindHandle find(FindFirstFileW(probe.c_str(), &data));
      kept = find.IsOpen() && wcscmp(data.cFileName, L"probe. ") == 0;
    }
  }
  DeleteFileW(probe.c_str());
  // Where the name lost its end, the file took the plain name.
  DeleteFileW(LongPathForm(JoinPath(m_tempFolder, L"probe")).c_str());
  m_keepsNameEnds = kept;
  return kept;
}

UINT FolderPassedOverText(uint32_t kind)
{
  switch (kind) {
    case kFoundUnlistedFolder:
      return kFolderUnlistedText;
    case kFoundEarlierBackup:
      return kFolderEarlierBackupText;
    case kFoundProtectedFolder:
      return kFolderProtectedText;
    case kFoundLinkBelow:
      return kFolderLinkText;
    case kFoundEarlierBackupBelow:
      return kFolderEarlierBackupText;
    default:
      return 0;
  }
}

std::wstring NotCopiedReason(UINT text, const std::wstring& detail)
{
  std::wstring reason = LoadUiText(text);
  const size_t at = reason.find(L"%s");
  if (at != std::wstring::npos)
    reason.replace(at, 2, detail);
  return reason;
}

std::wstring NotCopiedSystemReason(DWORD error) { return L"(" + SystemErrorText(error) + L")"; }

void CBackupEngine::FillResultBlock(const wchar_t* backupName, const FILETIME& completion)
{
  ZeroMemory(&m_result, sizeof(m_result));
  CopyTextCut(m_result.backupName, kBackupNameChars, backupName);
  const std::wstring path = JoinPath(m_target, backupName ? backupName : L"");
  CopyTextCut(m_result.path, kResultPathChars, path.c_str());
  m_result.completionTime = completion;
  // The bytes this run wrote into the target, which the history shows as the
  // backup's size: what was found can differ from what was there to copy.
  m_result.totalSizeLow = static_cast<DWORD>(m_copiedBytes & 0xFFFFFFFFu);
  m_result.totalSizeHigh = static_cast<DWORD>(m_copiedBytes >> 32);
  CopyTextCut(m_result.comment, kEngineCommentChars, m_comment);
}

WORD CBackupEngine::Run(BackupResultRecord* record)
{
  m_cancelled = false;
  std::wstring name = GetBackupName(m_target);
  if (!m_lists || !m_target[0])
    return kEngineFailed;
  int count = static_cast<int>(CountFoundFiles(*m_lists));
  // A snapshot of every NTFS volume serves only files to copy: a run without
  // any (an empty scheduled selection) makes none.
  if (count > 0)
    StartShadowCopiesLocked();
  m_targetIsNtfs = IsTargetNtfs(m_target) != 0;
  m_lastMirrorFolder.clear();
  m_madeFiles.clear();
  // What an earlier run made is that run's backup.
  m_madeFolders.Keep();
  m_writtenDestinations.clear();
  m_keepsNameEnds.reset();
  m_finishedWhole = true;
  m_copiedBytes = 0;
  m_archivePassedOver.clear();

  m_runRecord = record;
  WORD answer = static_cast<WORD>(Send(kEventBegin, count));
  if (answer)
    return Stop(answer);
  m_total = count + 2;
  if (record) {
    CopyTextCut(record->targetFolder, kResultPathChars, m_target);
    CopyTextCut(record->backupName, kBackupNameChars, name.c_str());
    record->startTime = LocalFileTimeNow();
  }

  struct CopiedSource {
    const wchar_t* path;
    CopiedSourceState state;
  };
  std::vector<CopiedSource> copiedSources;
  copiedSources.reserve(count);
  int handled = 0;
  for (FoundFileList& inner : *m_lists) {
    for (FoundFileRecord* found : inner) {
      if (!found)
        continue;
      m_index = handled;
      m_chunkStopAnswer = 0;
      CopiedSourceState state;
      if (IsRuleSkippedFolder(found->kind)) {
        // Passed over by rule: named, and the run goes on as if it were not there.
        if (record)
          record->passedOverFolders.push_back({found->path, FolderPassedOverText(found->kind)});
        answer = static_cast<WORD>(SendProgress(++handled));
        if (answer)
          return Stop(answer);
        continue;
      }
      const bool passedOver = IsPassedOverFolder(found->kind);
      // A folder the selection names but that could not be entered is not
      // copied, and says why.
      std::wstring whyNot;
      WORD result = passedOver ? kEngineFailed : BackupOneFile(found->path, m_target, &state, &whyNot);
      // A stop asked during the file's chunks ends the run as asked.
      if (m_chunkStopAnswer)
        return Stop(m_chunkStopAnswer);
      ++handled;
      if (result == kEngineSucceeded) {
        m_copiedBytes += state.copied;
        if (record)
          ++record->copied;
        copiedSources.push_back({found->path, state});
      } else {
        if (record) {
          ++record->failed;
          if (passedOver)
            record->failedFolders.push_back({found->path, FolderPassedOverText(found->kind)});
          else {
            record->failedFiles.push_back(found->path);
            record->failedFileReasons.push_back(whyNot);
          }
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
  FILETIME completion = LocalFileTimeNow();
  FillResultBlock(name.c_str(), completion);

  // The target is complete now: a stop answered from here on ends the events
  // but no longer deletes the backup.
  BackupProgressInfo last = {Percent(count + 1, m_total), count};
  bool stopped = static_cast<WORD>(Send(kEventProgress, reinterpret_cast<LPARAM>(&last))) != 0;
  if (!stopped) {
    BackupProgressInfo done = {100, count};
    stopped = static_cast<WORD>(Send(kEventProgress, reinterpret_cast<LPARAM>(&done))) != 0;
  }
  if (record)
    record->endTime = completion;
  if (!stopped)
    Send(kEventEnd, 100);

  m_cancelled = false;
  CArchivePass archive;
  for (const CopiedSource& source : copiedSources)
    archive.Clear(source.path, source.state);
  m_archivePassedOver = archive.PassedOver();
  ReleaseShadowCopies();
  // A finished run keeps every folder it made, empty ones too.
  m_madeFolders.Keep();
  return kEngineSucceeded;
}
