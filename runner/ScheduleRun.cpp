// A schedule's run: events, stop, search, copy and the result.
#include "ScheduleRun.h"

#include <cwchar>
#include <mutex>

#include "BackupJob.h"
#include "BackupSelection.h"
#include "BackupSetRecording.h"
#include "CategorySelection.h"
#include "CommandLine.h"
#include "DriveGuidText.h"
#include "Format.h"
#include "EngineApp.h"
#include "PathUtil.h"
#include "Reports.h"
#include "ScheduleFile.h"
#include "SearchFilter.h"
#include "UiText.h"

namespace {

// The engine keeps its application context process-wide: one run at a time.
std::mutex g_runLock;
// The categories file of the running category project (read by target finishing).
std::wstring g_categoryFile;

std::wstring CategoryFileOfRun(bool) { return g_categoryFile; }

// A named manual-reset event of the project. Only a GUID text names one: a
// name from the file could otherwise signal or reset any event of the
// session ("Global\...", another program's).
HANDLE OpenProjectEvent(const std::wstring& name)
{
  return IsGuidText(name.c_str()) ? CreateEventW(nullptr, TRUE, FALSE, name.c_str()) : nullptr;
}

// The search thread's host: passes every entry on as a stop check and every
// new folder as progress, and like the main frame ends the search's flag when
// the walk is over.
class CScheduleSearchHost : public ISearchHost {
 public:
  CScheduleSearchHost(CBackupJob& job, CScheduleRun& run) : job_(job), run_(run) {}
  HWND GetMainWindow() override { return nullptr; }
  void OnEntryFound(SearchNotice* notice, int) override
  {
    if (notice && notice->folder)
      run_.OnSearchFolder(*notice->folder);
    if (run_.StopRequested(false))
      job_.RequestStop();
  }
  void OnSearchFinished() override { job_.RequestStop(); }

 private:
  CBackupJob& job_;
  CScheduleRun& run_;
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
  std::wstring target = project.path;
  if (target.back() != L'\\' && target.back() != L'/')
    target += L'\\';
  return target + name;
}

CScheduleRun::CScheduleRun(const ScheduleRunRequest& request, const CBackupProject& project,
                           ScheduleRunCallbacks* block)
    : request_(request), project_(project), block_(block)
{
  target_ = ScheduleTargetFolder(request_, project_);
  key_ = request_.key.empty() ? ProjectKey(project_) : request_.key;
}

CScheduleRun::~CScheduleRun()
{
  stopWatch_.Stop();
  FreeFoundLists(contentLists_);
  ReleaseScheduleTarget(claim_, result_ == kScheduleRunSucceeded);
  if (runningEvent_) {
    ResetEvent(runningEvent_);
    CloseHandle(runningEvent_);
  }
  if (stopEvent_)
    CloseHandle(stopEvent_);
}

bool CScheduleRun::Report(const wchar_t* text, int value)
{
  if (!block_ || !block_->status)
    return true;
  return block_->status(text, value, block_->context) != 0;
}

bool CScheduleRun::Progress(int phase, const wchar_t* text, int value1, int value2, int value3)
{
  if (!block_ || !block_->progress)
    return true;
  return block_->progress(phase, text, value1, value2, value3, 0, block_->context) != 0;
}

bool CScheduleRun::StopRequested(bool ask)
{
  if (stopped_.load())
    return true;
  if (stopWatch_.StopAsked())
    stopped_.store(true);
  if (!stopped_.load() && ask && !Report(nullptr, 0))
    stopped_.store(true);
  return stopped_.load();
}

void CScheduleRun::OnSearchFolder(const std::wstring& folder)
{
  if (folder == lastFolder_)
    return;
  lastFolder_ = folder;
  if (!Report(folder.c_str(), 0) || !Progress(kPhaseSearching, folder.c_str(), 0, 0, 0))
    stopped_.store(true);
}

short CScheduleRun::OnEngineEvent(int event, LPARAM parameter, void* user)
{
  return static_cast<CScheduleRun*>(user)->EngineEvent(event, parameter);
}

short CScheduleRun::EngineEvent(int event, LPARAM parameter)
{
  bool told = false;
  if (event == kEventProgress) {
    const auto* info = reinterpret_cast<const BackupProgressInfo*>(parameter);
    const int index = info ? info->index : 0;
    const int percent = info ? info->percent : 0;
    if (index != shownIndex_ || percent != shownPercent_) {
      shownIndex_ = index;
      shownPercent_ = percent;
      told = true;
      // The last events, after every file, are the target's finishing.
      const bool copying = index >= 0 && static_cast<size_t>(index) < order_.size();
      const wchar_t* shown = copying ? order_[index] : project_.projectName.c_str();
      if (!Report(shown, percent) ||
          (copying && !Progress(kPhaseCopying, shown, index, static_cast<int>(order_.size()), percent)))
        stopped_.store(true);
    }
  } else if (event == kEventBegin) {
    told = true;
    if (!Report(project_.projectName.c_str(), 0))
      stopped_.store(true);
  }
  // A failed file (kEventError) is counted by the engine; the run goes on.
  // Without an event of its own the caller's answer is the run's only stop:
  // it is asked after every chunk.
  if (!told && !stopEvent_)
    return StopRequested(true) ? kStopAnswer : 0;
  // Where the callbacks were told of a new file, the event is looked at
  // itself (once a file), so that a stop set meanwhile ends the run before
  // the file's first chunk, whenever the watch sees it.
  if (told && !stopped_.load() && stopEvent_ && WaitForSingleObject(stopEvent_, 0) == WAIT_OBJECT_0)
    stopped_.store(true);
  return StopRequested(false) ? kStopAnswer : 0;
}

int CScheduleRun::CollectSources(FoundFileLists*& lists)
{
  lists = &contentLists_;
  const bool incremental = project_.backupType == kBackupIncremental;
  contentLists_.emplace_back();
  ContentFindings findings;
  findings.skipFolder = claim_.folder;
  const int goOn =
      CollectContentFiles(request_.projectFile.c_str(), incremental, *this, contentLists_.back(), findings);
  if (!goOn)
    return 0;
  if (!findings.namesSomething) {
    Fail(kRunNothingNamedText);
    lists = nullptr;
  } else if (!findings.missing.empty()) {
    missingSources_ = findings.missing;
    // Nothing of what is named is there: no backup is made at all.
    if (CountFoundFiles(contentLists_) == 0)
      lists = nullptr;
  }
  return 1;
}

void CScheduleRun::Fail(UINT text)
{
  if (result_ == kScheduleRunSucceeded)
    result_ = kScheduleRunFailed;
  outcome_.push_back(Text(text));
}

bool CScheduleRun::GatherSources(FoundFileLists*& lists, CBackupJob& job, CBackupSelection& selection,
                                 CCategorySelection& categories)
{
  lists = nullptr;
  if (project_.backupProject == kProjectQuick || project_.backupProject == kProjectPersonal) {
    CategorySet& set = project_.backupProject == kProjectQuick ? selection.quickSet : selection.personalSet;
    AddAllDisks(set);
    if (project_.categoryName.empty() || !LoadCategoriesXmlFile(project_.categoryName.c_str(), set, &job)) {
      Fail(kRunCategoriesUnreadText);
      return false;
    }
    g_categoryFile = project_.categoryName;
    // The run's own folder is never part of what it backs up.
    std::wstring own = claim_.folder + L"\\";
    CharUpperBuffW(&own[0], static_cast<DWORD>(own.size()));
    selection.excludedRoots.push_back(own);
    categories.RebuildSelection();
    job.SearchSources();
    lists = &job.FoundLists();
    return true;
  }
  if (!CollectSources(lists))
    stopped_.store(true);
  return lists != nullptr;
}

int CScheduleRun::Execute()
{
  std::lock_guard<std::mutex> one(g_runLock);

  // A stop left signalled by an earlier run would end this one at once.
  stopEvent_ = OpenProjectEvent(project_.stopId);
  if (stopEvent_)
    ResetEvent(stopEvent_);
  stopWatch_.Watch(stopEvent_);
  shownIndex_ = shownPercent_ = -1;
  runningEvent_ = OpenProjectEvent(project_.prjId);
  if (runningEvent_)
    SetEvent(runningEvent_);

  CBackupJob job;
  CRunTexts texts(&job);
  CBackupSelection selection;
  CCategorySelection categories(selection);
  CScheduleSearchHost host(job, *this);
  EngineAppContext context;
  context.job = &job;
  context.selection = &selection;
  context.categories = &categories;
  context.host = &host;
  context.categoriesFilePath = &CategoryFileOfRun;
  g_categoryFile.clear();
  job.Reset();
  job.SetBackupType(TaskTypeOf(project_.backupProject));
  job.SetFullBackup(project_.backupType != kBackupIncremental);
  CEngineAppScope published(&context);

  result_ = kScheduleRunSucceeded;
  outcome_.clear();
  FoundFileLists* lists = nullptr;
  const std::wstring target = AbsoluteTarget(target_);
  if (target_.empty() && request_.folder.empty()) {
    Fail(kRunBackupNameText);
  } else if (!ClaimScheduleTarget(target, project_.projectName, claim_)) {
    Fail(kRunTargetUnusableText);
  } else {
    target_ = claim_.folder;
    Progress(kPhaseSearchBegin, nullptr, 0, 0, 0);
    GatherSources(lists, job, selection, categories);
    Progress(kPhaseSearchEnd, nullptr, 0, 0, 0);
  }

  if (result_ == kScheduleRunSucceeded && StopRequested(true))
    result_ = kScheduleRunStopped;
  CBackupEngine engine(lists, target_.c_str(), project_.comment.c_str(), 0, 0);
  if (result_ != kScheduleRunStopped && lists) {
    for (const FoundFileList& inner : *lists)
      for (const FoundFileRecord* found : inner)
        if (found)
          order_.push_back(found->path);
    engine.SetCallback(&CScheduleRun::OnEngineEvent, this);
    const WORD answer = engine.Run(&record_);
    if (answer == kEngineFailed) {
      Fail(kRunTargetUnusableText);
    } else if (answer != kEngineSucceeded) {
      result_ = kScheduleRunStopped;
    } else {
      if (record_.failed > 0)
        Fail(kRunFailedFilesText);
      if (!engine.TargetFinishedWhole())
        Fail(kRunKitFailedText);
    }
  }
  if (!missingSources_.empty() && result_ != kScheduleRunStopped) {
    Fail(kRunSourceMissingText);
    outcome_.insert(outcome_.end(), missingSources_.begin(), missingSources_.end());
  }
  if (result_ == kScheduleRunStopped) {
    outcome_.assign(1, Text(kRunStoppedText));
  } else if (result_ == kScheduleRunSucceeded) {
    outcome_.insert(outcome_.begin(), Text(kRunSucceededText));
    RecordFinishedRun(engine);
  }
  // A run that kept nothing gives its folder back.
  ReleaseScheduleTarget(claim_, result_ != kScheduleRunStopped && lists != nullptr);

  g_categoryFile.clear();
  order_.clear();
  if (!key_.empty() && RecordScheduleRun(key_.c_str(), result_) < 0)
    outcome_.push_back(Text(kRunListBusyText));
  WriteRunLog();
  // The failed files' paths belong to the found lists, which go with the job.
  record_.failedFiles.clear();
  // The stop, if any, has been answered: the next run starts clear.
  stopWatch_.Stop();
  if (stopEvent_)
    ResetEvent(stopEvent_);
  if (runningEvent_)
    ResetEvent(runningEvent_);
  return result_;
}

void CScheduleRun::RecordFinishedRun(const CBackupEngine& engine)
{
  // As a window run: the backup-set file in the target and in the history.
  const bool full = project_.backupType != kBackupIncremental;
  BackupSetRecord set = MakeFinishedBackupSetRecord(record_, engine.GetResultBlock(), full, project_.backupProject);
  if (!RecordFinishedBackup(set, target_.c_str()))
    outcome_.push_back(Text(kRunHistoryFailedText));
}

void CScheduleRun::WriteRunLog() const
{
  std::wstring path;
  if (key_.empty() || !GetScheduleLogFilePath(key_.c_str(), path))
    return;
  wchar_t folder[MAX_PATH] = L"";
  if (!GetScheduleLogFolder(folder))
    return;
  CreateDirectoryPath(folder);
  WriteRunLogW(path.c_str(), record_, outcome_);
}

int RecordProjectUnread(const ScheduleRunRequest& request)
{
  // The project cannot be read: the run fails, and says so where its
  // schedule's results are read.
  if (request.key.empty())
    return 0;
  CBackupJob job;
  CRunTexts texts(&job);
  RecordScheduleRun(request.key.c_str(), kScheduleRunFailed);
  std::wstring path;
  wchar_t folder[MAX_PATH] = L"";
  if (!GetScheduleLogFilePath(request.key.c_str(), path) || !GetScheduleLogFolder(folder))
    return 0;
  CreateDirectoryPath(folder);
  BackupResultRecord record;
  return WriteRunLogW(path.c_str(), record, {Text(kRunProjectUnreadText)});
}
