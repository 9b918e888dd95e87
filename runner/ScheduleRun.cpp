// A schedule's run: events, stop, search, copy and the result.
#include "ScheduleRun.h"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <optional>

#include "BackupJob.h"
#include "BackupSelection.h"
#include "BackupSetRecording.h"
#include "CategorySelection.h"
#include "CommandLine.h"
#include "DriveGuidText.h"
#include "EngineApp.h"
#include "Format.h"
#include "Files.h"
#include "Folders.h"
#include "Paths.h"
#include "ProjectEvents.h"
#include "RefusedStarts.h"
#include "Reports.h"
#include "ScheduleFile.h"
#include "SearchFilter.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

// The application object's links are process-wide: one run at a time.
std::mutex g_runLock;

// The watch of the run that goes on now and its event's name, for the
// caller's own stop answer (RunStopSeen): the process's one watch of it.
std::mutex g_shownWatchLock;
CStopWatcher* g_shownWatch = nullptr;
std::wstring g_shownWatchName;

// The search thread's host: passes every entry on as a stop check and every
// new folder as progress, and like the main frame ends the search's flag when
// the walk is over.
class CScheduleSearchHost : public ISearchHost {
 public:
  CScheduleSearchHost(CBackupJob& job, CScheduleRun& run) : m_job(job), m_run(run) {}
  HWND GetMainWindow() override { return nullptr; }
  void OnEntryFound(SearchNotice* notice, int) override
  {
    if (notice && notice->folder)
      m_run.OnSearchFolder(*notice->folder);
    if (m_run.StopRequested(false))
      m_job.RequestStop();
  }
  void OnSearchFinished() override { m_job.RequestStop(); }

 private:
  CBackupJob& m_job;
  CScheduleRun& m_run;
};

// Backup type of the job for a project kind.
int TaskTypeOf(int projectKind)
{
  switch (projectKind) {
    case kProjectQuick:
      return kTaskQuickSchedule;
    case kProjectPersonal:
      return kTaskPersonalSchedule;
    default:
      return kTaskAdvancedSchedule;
  }
}

// A category set's disks as the main window builds them: C to Z in letter
// order, so that bit i of the stored mask is the letter 'C' + i.
void AddAllDisks(CategorySet& set)
{
  set.disks.clear();
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter)
    set.disks.push_back({0, std::wstring(1, letter) + L":\\"});
}

// The project's GUID as a schedule key, for a run started without one: the
// project file keeps it as its prjID (the run-now page passes that as PrjGUID).
std::wstring ProjectKey(const CBackupProject& project)
{
  if (IsGuidText(project.prjId.c_str()))
    return project.prjId;
  static const GUID kNone = {};
  return IsEqualGUID(project.projectGuid, kNone) ? std::wstring() : FormatGuidStr(project.projectGuid);
}

std::wstring Text(UINT number) { return LoadUiText(number); }

bool IsTimeSet(const FILETIME& time) { return time.dwLowDateTime != 0 || time.dwHighDateTime != 0; }

// Writes the run's log LOG\<key>.txt, making its folder when it is missing.
// 1 when the log is in place; 0 when not (the earlier log, if any, left as
// it was), traced with the system's words for why.
int WriteScheduleLog(const std::wstring& key, const BackupResultRecord& record,
                     const std::vector<std::wstring>& outcome)
{
  std::wstring path;
  wchar_t folder[MAX_PATH] = L"";
  if (key.empty() || !GetScheduleLogFilePath(key.c_str(), path) || !GetScheduleLogFolder(folder))
    return 0;
  CreateDirectoryPath(folder);
  DWORD error = ERROR_SUCCESS;
  if (WriteRunLogW(path.c_str(), record, outcome, &error))
    return 1;
  OutputDebugStringW((L"The log of the run could not be written: " + path + L": " + SystemErrorText(error)).c_str());
  return 0;
}

// A log is a report of one run; one far larger than any run writes is not
// read into memory whole.
constexpr LONGLONG kLargestScheduleLog = 256LL << 20;

enum class ScheduleLogRead {
  kRead,        // the whole log, as it stands
  kNone,        // there is no log (no file at its name)
  kUnreadable,  // it stands, but cannot be read whole now, or is no log
};

// The run's log as it stands, without its byte-order mark: the whole file
// or nothing. A read that fails, a file that is not a file on a disk (its
// size cannot be known), one that ends before its size or goes on after it
// is a log that cannot be read, never the part read so far.
ScheduleLogRead ReadScheduleLog(const std::wstring& key, std::wstring& text)
{
  text.clear();
  std::wstring path;
  if (key.empty() || !GetScheduleLogFilePath(key.c_str(), path))
    return ScheduleLogRead::kUnreadable;
  CFileHandle file(OpenFileForRead(path.c_str()));
  if (!file.IsOpen()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ScheduleLogRead::kNone
                                                                          : ScheduleLogRead::kUnreadable;
  }
  LARGE_INTEGER size = {};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < 2 ||
      size.QuadPart > kLargestScheduleLog || size.QuadPart % sizeof(wchar_t) != 0)
    return ScheduleLogRead::kUnreadable;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t held = 0;
  while (held < bytes.size()) {
    DWORD read = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - held, 1u << 20));
    if (!ReadFile(file.Get(), &bytes[held], want, &read, nullptr) || read == 0)
      return ScheduleLogRead::kUnreadable;
    held += read;
  }
  char more = 0;
  DWORD read = 0;
  if (!ReadFile(file.Get(), &more, 1, &read, nullptr) || read != 0)
    return ScheduleLogRead::kUnreadable;
  if (bytes.compare(0, 2, "\xFF\xFE") != 0)
    return ScheduleLogRead::kUnreadable;
  text.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / sizeof(wchar_t));
  return ScheduleLogRead::kRead;
}

// The run's texts and a job of its own, published for a scope in which a
// run that backs up nothing records and logs why.
class CLogOnlyLinks {
 public:
  CLogOnlyLinks() : m_links(TextsAndJob(m_texts, m_job)), m_published(&m_links) {}

 private:
  static ApplicationLinks TextsAndJob(CRunTexts& texts, CBackupJob& job)
  {
    ApplicationLinks links;
    links.texts = texts.Source();
    links.job = &job;
    return links;
  }

  CBackupJob m_job;
  CRunTexts m_texts;
  ApplicationLinks m_links;
  CApplicationLinksScope m_published;
};

// What a run publishes as the application object's while it lasts: its job
// (set up for the project), texts, selection and the search's host.
struct CRunParts {
  CRunParts(CScheduleRun& run, const CBackupProject& project) : categories(selection), host(job, run)
  {
    links.texts = texts.Source();
    links.job = &job;
    links.selection = &selection;
    links.categories = &categories;
    links.host = &host;
    published.emplace(&links);
    job.Reset();
    job.SetBackupType(TaskTypeOf(project.backupProject));
    job.SetFullBackup(project.backupType != kBackupIncremental);
  }

  CBackupJob job;
  CRunTexts texts;
  CBackupSelection selection;
  CCategorySelection categories;
  CScheduleSearchHost host;
  ApplicationLinks links;
  std::optional<CApplicationLinksScope> published;
};

}  // namespace

int ParseScheduleRequest(const wchar_t* commandLine, ScheduleRunRequest& request)
{
  if (!commandLine || !commandLine[0])
    return 0;
  CCommandLine parsed(nullptr, false);
  if (!parsed.Parse(commandLine))
    return 0;
  if (!parsed.GetSwitchValue(L"ScheduleOnly", request.projectFile) || request.projectFile.empty())
    return 0;
  parsed.GetSwitchValue(L"PrjGUID", request.key);
  parsed.GetSwitchValue(L"Folder", request.folder);
  return IsExistingFile(request.projectFile.c_str()) ? 1 : 0;
}

std::wstring ScheduleTargetFolder(const ScheduleRunRequest& request, const CBackupProject& project)
{
  if (!request.folder.empty())
    return request.folder;
  const std::wstring name = BackupFolderName(project.projectName);
  if (name.empty() || project.path.empty())
    return std::wstring();
  return JoinPath(project.path, name);
}

CScheduleRun::CScheduleRun(const ScheduleRunRequest& request, const CBackupProject& project, IXMLDOMDocument* document,
                           ScheduleRunCallbacks* block)
    : m_request(request), m_project(project), m_document(document), m_block(block)
{
  m_askedTarget = ScheduleTargetFolder(m_request, m_project);
  m_key = m_request.key.empty() ? ProjectKey(m_project) : m_request.key;
}

CScheduleRun::~CScheduleRun()
{
  CloseWatch();
  FreeFoundLists(m_contentLists);
  m_claim.Release(m_result == kScheduleRunSucceeded);
  if (m_runningEvent)
    ResetEvent(m_runningEvent.Get());
}

bool CScheduleRun::Report(const wchar_t* text, int value)
{
  if (!m_block || !m_block->status)
    return true;
  return m_block->status(text, value, m_block->context) != 0;
}

bool CScheduleRun::Progress(int phase, const wchar_t* text, int value1, int value2, int value3)
{
  if (!m_block || !m_block->progress)
    return true;
  return m_block->progress(phase, text, value1, value2, value3, 0, m_block->context) != 0;
}

bool CScheduleRun::StopRequested(bool ask)
{
  if (m_stopped.load())
    return true;
  if (m_stopWatch.StopAsked())
    m_stopped.store(true);
  if (!m_stopped.load() && ask && !Report(nullptr, 0))
    m_stopped.store(true);
  return m_stopped.load();
}

void CScheduleRun::OnSearchFolder(const std::wstring& folder)
{
  if (folder == m_lastFolder)
    return;
  m_lastFolder = folder;
  if (!Report(folder.c_str(), 0) || !Progress(kPhaseSearching, folder.c_str(), 0, 0, 0))
    m_stopped.store(true);
}

short CScheduleRun::OnEngineEvent(int event, LPARAM parameter, void* user)
{
  return static_cast<CScheduleRun*>(user)->EngineEvent(event, parameter);
}

short CScheduleRun::EngineEvent(int event, LPARAM parameter)
{
  bool told = false;
  bool afterLastFile = false;
  if (event == kEventProgress) {
    const auto* info = reinterpret_cast<const BackupProgressInfo*>(parameter);
    const int index = info ? info->index : 0;
    const int percent = info ? info->percent : 0;
    if (index != m_shownIndex || percent != m_shownPercent) {
      m_shownIndex = index;
      m_shownPercent = percent;
      told = true;
      // The last events, after every file, are the target's finishing.
      const bool copying = index >= 0 && static_cast<size_t>(index) < m_order.size();
      afterLastFile = !copying;
      const wchar_t* shown = copying ? m_order[index] : m_project.projectName.c_str();
      if (!Report(shown, percent) ||
          (copying && !Progress(kPhaseCopying, shown, index, static_cast<int>(m_order.size()), percent)))
        m_stopped.store(true);
    }
  } else if (event == kEventBegin) {
    told = true;
    if (!Report(m_project.projectName.c_str(), 0))
      m_stopped.store(true);
  }
  // A failed file (kEventError) is counted by the engine; the run goes on.
  // Without an event of its own the caller's answer is the run's only stop:
  // it is asked after every chunk.
  if (!told && !m_stopEvent)
    return StopRequested(true) ? kStopAnswer : 0;
  // With an event, its watch answers: a flag read, so a stop ends the run at
  // the first chunk or file after the watch has seen it. At the events after
  // the last file (at most three a run; the first comes before the target is
  // complete) the event itself is asked: a stop set while the last files were
  // copied is answered even when the watch has not seen it yet.
  if (afterLastFile && !m_stopped.load() && m_stopEvent && WaitForSingleObject(m_stopEvent.Get(), 0) == WAIT_OBJECT_0)
    m_stopped.store(true);
  return StopRequested(false) ? kStopAnswer : 0;
}

int CScheduleRun::CollectSources(FoundFileLists*& lists)
{
  lists = &m_contentLists;
  const bool incremental = m_project.backupType == kBackupIncremental;
  m_contentLists.emplace_back();
  ContentFindings findings;
  findings.skipFolder = m_claim.target;
  const int goOn = CollectContentFiles(m_document, incremental, *this, m_contentLists.back(), findings);
  if (!goOn)
    return 0;
  if (!findings.namesSomething) {
    Fail(kRunNothingNamedText);
    lists = nullptr;
  } else if (!findings.missing.empty()) {
    m_missingSources = findings.missing;
    // Nothing of what is named is there: no backup is made at all.
    if (CountFoundFiles(m_contentLists) == 0)
      lists = nullptr;
  }
  return 1;
}

void CScheduleRun::Fail(UINT text)
{
  if (m_result == kScheduleRunSucceeded)
    m_result = kScheduleRunFailed;
  m_outcome.push_back(Text(text));
}

bool CScheduleRun::GatherSources(FoundFileLists*& lists, CBackupJob& job, CBackupSelection& selection,
                                 CCategorySelection& categories)
{
  lists = nullptr;
  if (m_project.backupProject == kProjectQuick || m_project.backupProject == kProjectPersonal) {
    CategorySet& set = m_project.backupProject == kProjectQuick ? selection.quickSet : selection.personalSet;
    AddAllDisks(set);
    if (m_project.categoryName.empty() || !LoadCategoriesXmlFile(m_project.categoryName.c_str(), set, &job)) {
      Fail(kRunCategoriesUnreadText);
      return false;
    }
    m_categoryFile = m_project.categoryName;
    m_diskCount = 0;
    for (const CategoryDiskEntry& disk : set.disks)
      m_diskCount += disk.selected ? 1 : 0;
    // The run's own folder is never part of what it backs up.
    std::wstring own = WithTrailingBackslash(m_claim.target);
    CharUpperBuffW(&own[0], static_cast<DWORD>(own.size()));
    selection.excludedRoots.push_back(own);
    categories.RebuildSelection();
    job.SearchSources();
    lists = &job.FoundLists();
    return true;
  }
  if (!CollectSources(lists))
    m_stopped.store(true);
  return lists != nullptr;
}

int CScheduleRun::Execute()
{
  std::lock_guard<std::mutex> one(g_runLock);

  // The run's times are its own from the start: a run that ends before it
  // copies still says when it ran.
  m_record = BackupResultRecord();
  m_record.startTime = LocalFileTimeNow();
  // A project whose identity names no lock (a StopID or a key that is no
  // GUID text) is never run without the lock: it could share its folder and
  // log with any other run.
  if (ProjectRunLockName(m_project.stopId).empty() || (!m_request.key.empty() && !IsGuidText(m_request.key.c_str())))
    return FailDamagedProject();
  // A second start of the project while its run goes on backs up nothing and
  // leaves the running run's events alone: that run relies on them.
  CProjectRunLock runLock(m_project.stopId, m_request.projectFile);
  if (!runLock.Held())
    return RefuseSecondStart();
  // Counted from the moment the project is this run's.
  CRefusedStarts refusals(m_key);
  m_refusals = &refusals;
  OpenEvents();

  CRunParts parts(*this, m_project);
  m_categoryFile.clear();
  m_result = kScheduleRunSucceeded;
  m_outcome.clear();
  FoundFileLists* lists = nullptr;
  if (Claim())
    lists = Gather(parts.job, parts.selection, parts.categories);
  if (m_result == kScheduleRunSucceeded && StopRequested(true))
    m_result = kScheduleRunStopped;
  CBackupEngine engine(lists, m_claim.target.c_str(), m_project.comment.c_str(), 0);
  const bool copied = Copy(engine, lists);
  Record(engine, copied);
  RecordLogNotWritten();
  // The failed files' paths belong to the found lists, which go with the job.
  m_record.failedFiles.clear();
  CloseEvents();
  m_refusals = nullptr;
  // Its record and log written, the run lets the project go at once: a start
  // from now on runs, whatever this run's process still does before it ends.
  runLock.Release();
  // A result the list does not show is no success of the run's.
  if (m_result == kScheduleRunSucceeded && m_recorded != kRunRecorded && m_recorded != kRunNoSchedule)
    return kScheduleRunFailed;
  return m_result;
}

void CScheduleRun::OpenEvents()
{
  // The stop event as the caller has it. A stop set now was asked for this
  // run: the caller clears one left set by an earlier run before this run
  // begins (the schedule-only mode when it takes the event, the run-now page
  // before its call), and nothing here resets it before the run has ended.
  m_stopEvent = OpenProjectEvent(m_project.stopId);
  m_stopWatch.Watch(m_stopEvent.Get());
  if (m_stopEvent) {
    const std::lock_guard<std::mutex> hold(g_shownWatchLock);
    g_shownWatch = &m_stopWatch;
    g_shownWatchName = m_project.stopId;
  }
  if (m_stopEvent && WaitForSingleObject(m_stopEvent.Get(), 0) == WAIT_OBJECT_0)
    m_stopped.store(true);
  m_shownIndex = m_shownPercent = -1;
  m_runningEvent = OpenProjectEvent(m_project.prjId);
  if (m_runningEvent)
    SetEvent(m_runningEvent.Get());
}

void CScheduleRun::CloseWatch()
{
  {
    const std::lock_guard<std::mutex> hold(g_shownWatchLock);
    if (g_shownWatch == &m_stopWatch) {
      g_shownWatch = nullptr;
      g_shownWatchName.clear();
    }
  }
  m_stopWatch.Stop();
}

int RunStopSeen(const wchar_t* stopId)
{
  const std::lock_guard<std::mutex> hold(g_shownWatchLock);
  if (!g_shownWatch || !stopId || g_shownWatchName != stopId)
    return -1;
  return g_shownWatch->StopAsked() ? 1 : 0;
}

void CScheduleRun::CloseEvents()
{
  // The stop, if any, has been answered: the next run starts clear.
  CloseWatch();
  if (m_stopEvent)
    ResetEvent(m_stopEvent.Get());
  if (m_runningEvent)
    ResetEvent(m_runningEvent.Get());
}

void CScheduleRun::NameTarget(const std::wstring& folder)
{
  CopyTextCut(m_record.targetFolder, kResultPathChars, folder.c_str());
  CopyTextCut(m_record.backupName, kBackupNameChars, CBackupEngine::GetBackupName(folder.c_str()).c_str());
}

bool CScheduleRun::Claim()
{
  const std::wstring absolute = AbsoluteTarget(m_askedTarget);
  // Until a folder is taken the log names the target as it was asked for.
  NameTarget(absolute.empty() ? m_askedTarget : absolute);
  if (m_askedTarget.empty()) {
    Fail(kRunBackupNameText);
    return false;
  }
  if (StopRequested(true)) {
    // Asked to stop before anything was touched.
    m_result = kScheduleRunStopped;
    return false;
  }
  BackupTargetRefusal why = BackupTargetRefusal::kNotCreated;
  m_unfinishedFolders.clear();
  if (!ClaimScheduleTarget(absolute, m_project.projectName, m_claim, &why, &m_unfinishedFolders)) {
    Fail(why == BackupTargetRefusal::kInsideEarlierBackup ? kRunInsideBackupText
         : why == BackupTargetRefusal::kUnfitDestination  ? kRunDestinationUnfitText
                                                          : kRunTargetUnusableText);
    return false;
  }
  NameTarget(m_claim.target);
  return true;
}

FoundFileLists* CScheduleRun::Gather(CBackupJob& job, CBackupSelection& selection, CCategorySelection& categories)
{
  FoundFileLists* lists = nullptr;
  Progress(kPhaseSearchBegin, nullptr, 0, 0, 0);
  GatherSources(lists, job, selection, categories);
  Progress(kPhaseSearchEnd, nullptr, 0, 0, 0);
  return lists;
}

bool CScheduleRun::Copy(CBackupEngine& engine, FoundFileLists* lists)
{
  if (m_result == kScheduleRunStopped || !lists)
    return false;
  // Only a category project's run copies its categories file to the target.
  engine.SetCategoryFile(m_categoryFile);
  for (const FoundFileList& inner : *lists)
    for (const FoundFileRecord* found : inner)
      if (found)
        m_order.push_back(found->path);
  m_record.diskCount = m_diskCount >= 0 ? m_diskCount : CountFoundDisks(*lists);
  engine.SetCallback(&CScheduleRun::OnEngineEvent, this);
  const WORD answer = engine.Run(&m_record);
  if (answer == kEngineFailed) {
    Fail(kRunTargetUnusableText);
    return false;
  }
  if (answer != kEngineSucceeded) {
    m_result = kScheduleRunStopped;
    return false;
  }
  if (m_record.failed > 0)
    Fail(kRunFailedFilesText);
  // A target without its restore program or its marker is no success.
  if (!engine.TargetFinishedWhole()) {
    if (m_result == kScheduleRunSucceeded)
      m_result = kScheduleRunFailed;
    const std::vector<std::wstring> lacks = DescribeTargetShortfall(m_record.targetShortfall);
    m_outcome.insert(m_outcome.end(), lacks.begin(), lacks.end());
  }
  return true;
}

void CScheduleRun::Record(const CBackupEngine& engine, bool copied)
{
  if (!m_missingSources.empty() && m_result != kScheduleRunStopped) {
    Fail(kRunSourceMissingText);
    m_outcome.insert(m_outcome.end(), m_missingSources.begin(), m_missingSources.end());
  }
  if (m_result == kScheduleRunStopped) {
    // A stop takes back what the run made, unless the settings keep it.
    m_outcome.assign(1, Text(m_record.copied > 0 ? kRunStoppedKeptText : kRunStoppedText));
  } else if (copied) {
    if (m_result == kScheduleRunSucceeded)
      m_outcome.insert(m_outcome.begin(), Text(kBackupCompleteText));
    // What was copied is recorded, also when something of the run failed,
    // so that the history lists it and what is there can be restored.
    RecordFinishedRun(engine);
    const std::vector<std::wstring>& keptBits = engine.ArchivePassedOver();
    if (!keptBits.empty()) {
      m_outcome.push_back(Text(kRunArchiveKeptText));
      m_outcome.insert(m_outcome.end(), keptBits.begin(), keptBits.end());
    }
  }
  if (!IsTimeSet(m_record.endTime))
    m_record.endTime = LocalFileTimeNow();
  // A run that kept nothing gives its folder back.
  const std::wstring claimed = m_claim.target;
  m_claim.Release(copied);
  // The log of a stopped run names no folder that is gone; one that stands
  // (another program held it open past every retry) is named, and nothing
  // says it was not kept.
  if (m_result == kScheduleRunStopped && m_record.targetFolder[0] && !IsDirectory(m_record.targetFolder))
    m_record.targetFolder[0] = 0;
  else if (m_result == kScheduleRunStopped && !copied && m_record.copied == 0 && !claimed.empty() &&
           IsDirectory(VerbatimPathForm(claimed).c_str()))
    m_outcome = {Text(kRunStoppedFolderStaysText), claimed};
  m_order.clear();
  m_recorded = m_key.empty() ? kRunNoSchedule : RecordScheduleRun(m_key.c_str(), m_result);
  if (m_recorded == kRunListBusy)
    m_outcome.push_back(Text(kRunListBusyText));
  else if (m_recorded == kRunNotRecorded)
    m_outcome.push_back(Text(kRunNotRecordedText));
  // A killed run's folder is no backup: said, with its path, so that the
  // user knows what it is.
  if (!m_unfinishedFolders.empty()) {
    m_outcome.push_back(Text(kRunKilledFolderText));
    m_outcome.insert(m_outcome.end(), m_unfinishedFolders.begin(), m_unfinishedFolders.end());
  }
  const CRunLogLock logLock;
  // The starts refused while this run went on are said in its log, and
  // those a killed run of the schedule had left unsaid.
  for (int refused = m_refusals ? m_refusals->Take() : 0; refused > 0; --refused)
    m_outcome.push_back(Text(kRunAlreadyRunningText));
  WriteRunLog();
}

int CScheduleRun::FailDamagedProject()
{
  CLogOnlyLinks published;
  m_result = kScheduleRunFailed;
  m_outcome.assign(1, Text(kRunProjectDamagedText));
  m_record.endTime = LocalFileTimeNow();
  OutputDebugStringW(m_outcome.front().c_str());
  // The list's record by its key as it stands (a text compared, never a
  // name); a log only for a key that names its file.
  m_recorded = m_key.empty() ? kRunNoSchedule : RecordScheduleRun(m_key.c_str(), m_result);
  if (m_recorded == kRunListBusy)
    m_outcome.push_back(Text(kRunListBusyText));
  else if (m_recorded == kRunNotRecorded)
    m_outcome.push_back(Text(kRunNotRecordedText));
  if (IsGuidText(m_key.c_str())) {
    const CRunLogLock logLock;
    WriteRunLog();
  }
  return m_result;
}

int CScheduleRun::RefuseSecondStart()
{
  // The run that holds the project, or the one that has just ended, records
  // its own result and log: this start neither records a result nor takes
  // the place of that log, but is said in it.
  CLogOnlyLinks published;
  m_result = kScheduleRunFailed;
  const std::wstring said = Text(kRunAlreadyRunningText);
  OutputDebugStringW(said.c_str());
  if (m_key.empty())
    return m_result;
  TellRefusedStart(
      m_key, m_project.stopId, m_request.projectFile,
      [this](const std::vector<FILETIME>& refused, bool otherProject) { AddRefusalsToLog(refused, otherProject); });
  return m_result;
}

void CScheduleRun::AddRefusalsToLog(const std::vector<FILETIME>& refused, bool otherProject)
{
  m_record.endTime = LocalFileTimeNow();
  // Each refused start with its own time (now, for an entry without one).
  std::vector<std::pair<FILETIME, std::wstring>> said;
  for (const FILETIME& time : refused)
    said.push_back({IsTimeSet(time) ? time : m_record.endTime, Text(kRunAlreadyRunningText)});
  if (otherProject)
    said.push_back({m_record.endTime, Text(kRunSameIdentityText)});
  if (said.empty())
    return;
  std::wstring standing, path;
  const ScheduleLogRead read = ReadScheduleLog(m_key, standing);
  if (read == ScheduleLogRead::kUnreadable) {
    // A log that stands but cannot be read whole is left as it is: written
    // anew from what could be read, it would lose the rest.
    OutputDebugStringW(L"The log of the run could not be read whole; the refused starts are not added to it.");
    return;
  }
  if (read == ScheduleLogRead::kRead && GetScheduleLogFilePath(m_key.c_str(), path)) {
    std::vector<std::wstring> lines;
    for (const auto& line : said) {
      wchar_t when[kFormatBufferChars] = L"";
      FormatFileTime(line.first, when);
      lines.push_back(std::wstring(when) + L"   " + line.second);
    }
    if (!WriteRunLogAddedW(path.c_str(), standing, lines))
      OutputDebugStringW((L"The log of the run could not be written: " + path).c_str());
    return;
  }
  // No log yet: the refusals' own.
  m_outcome.clear();
  for (const auto& line : said)
    m_outcome.push_back(line.second);
  WriteRunLog();
}

void CScheduleRun::RecordFinishedRun(const CBackupEngine& engine)
{
  // As a window run: the backup-set file in the target and in the history,
  // with the bytes and the number of the files this run copied.
  const bool full = m_project.backupType != kBackupIncremental;
  const EngineResultBlock& block = engine.GetResultBlock();
  BackupSetRecord set = MakeFinishedBackupSetRecord(m_record, block, full, m_project.backupProject);
  std::wstring inTarget;
  if (RecordFinishedBackup(set, m_claim.target.c_str(), &inTarget))
    return;
  // The backup is there, but the history, where the user looks for it,
  // cannot list it: no success.
  if (m_result == kScheduleRunSucceeded)
    m_outcome.clear();
  Fail(inTarget.empty() ? kRunSetFileFailedText : kRunHistoryFailedText);
}

bool CScheduleRun::WriteRunLog()
{
  const bool written = WriteScheduleLog(m_key, m_record, m_outcome) != 0;
  // The log is where the user reads what became of a run: a run that
  // cannot say it there is no success, also when all else went well.
  if (!written && m_result == kScheduleRunSucceeded) {
    m_result = kScheduleRunFailed;
    m_successUnlogged = true;
  }
  return written;
}

void CScheduleRun::RecordLogNotWritten()
{
  // The list took the run's result before its log was written (the log
  // says what became of that record): a success it shows while the log
  // could not be written is taken back. Out of the log's lock, as every
  // wait for the list is.
  if (m_successUnlogged && m_recorded == kRunRecorded && !m_key.empty())
    m_recorded = RecordScheduleRun(m_key.c_str(), m_result);
  m_successUnlogged = false;
}

int RecordProjectUnread(const ScheduleRunRequest& request)
{
  // The project cannot be read: the run fails, and says so where its
  // schedule's results are read.
  if (request.key.empty())
    return 0;
  CLogOnlyLinks published;
  std::vector<std::wstring> outcome = {Text(kRunProjectUnreadText)};
  const int recorded = RecordScheduleRun(request.key.c_str(), kScheduleRunFailed);
  if (recorded == kRunListBusy)
    outcome.push_back(Text(kRunListBusyText));
  else if (recorded == kRunNotRecorded)
    outcome.push_back(Text(kRunNotRecordedText));
  BackupResultRecord record;
  record.startTime = record.endTime = LocalFileTimeNow();
  const CRunLogLock logLock;
  return WriteScheduleLog(request.key, record, outcome);
}
