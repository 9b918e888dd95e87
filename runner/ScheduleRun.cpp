// A schedule's run: events, stop, search, copy and the result.
#include "ScheduleRun.h"

#include <cwchar>
#include <mutex>

#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "CommandLine.h"
#include "EngineApp.h"
#include "PathUtil.h"
#include "Reports.h"
#include "ScheduleFile.h"
#include "SearchFilter.h"

namespace {

// The engine keeps its application context process-wide: one run at a time.
std::mutex g_runLock;
// The categories file of the running category project (read by target finishing).
std::wstring g_categoryFile;

std::wstring CategoryFileOfRun(bool) { return g_categoryFile; }

// A named manual-reset event of the project; null for an empty name.
HANDLE OpenProjectEvent(const std::wstring& name) {
  return name.empty() ? nullptr : CreateEventW(nullptr, TRUE, FALSE, name.c_str());
}

// The search thread's host: passes every entry on as a stop check and every
// new folder as progress, and like the main frame ends the search's flag when
// the walk is over.
class CScheduleSearchHost : public ISearchHost {
 public:
  CScheduleSearchHost(CBackupJob& job, CScheduleRun& run) : job_(job), run_(run) {}
  HWND GetMainWindow() override { return nullptr; }
  void OnEntryFound(SearchNotice* notice, int) override {
    if (notice && notice->folder) run_.OnSearchFolder(*notice->folder);
    if (run_.StopRequested(false)) job_.RequestStop();
  }
  void OnSearchFinished() override { job_.RequestStop(); }

 private:
  CBackupJob& job_;
  CScheduleRun& run_;
};

// Backup type of the job for a project kind.
int TaskTypeOf(int projectKind) {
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
void AddAllDisks(CategorySet& set) {
  set.disks.clear();
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) set.disks.push_back({0, std::wstring(1, letter) + L":\\"});
}

// Whether the folder holds anything besides the temporary marker that the
// run-now page keeps open in the run folder it made for this run.
bool HoldsEarlierFiles(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    const std::wstring name = data.cFileName;
    const bool runMarker = name.rfind(L"~TovTFR", 0) == 0 && name.size() > 20 &&
                           name.compare(name.size() - 20, 20, L".~$TovelinBackupTFR$") == 0;
    found = name != L"." && name != L".." && !runMarker;
  } while (!found && FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

// A target that already holds something (an earlier run's complete backup)
// is not run into, since a stopped run deletes its target whole; nor is a
// drive root. The run takes the first free name beside it instead, by the
// rule the run-now page chooses its run folder with.
std::wstring FreshTarget(const std::wstring& target, const std::wstring& projectName) {
  std::wstring parent, name;
  if (target.size() <= 3) {
    parent = target;
    name = projectName.empty() ? L"Backup" : projectName;
  } else {
    if (!HoldsEarlierFiles(target) && !IsExistingFile(target.c_str())) return target;
    const size_t slash = target.find_last_of(L'\\');
    if (slash == std::wstring::npos) return target;
    parent = target.substr(0, slash);
    name = target.substr(slash + 1);
  }
  if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
  std::wstring fresh;
  return MakeUniqueFolderName(parent.c_str(), name.c_str(), fresh) ? fresh : target;
}

}  // namespace

int ParseScheduleRequest(const wchar_t* commandLine, ScheduleRunRequest& request) {
  if (!commandLine || !commandLine[0]) return 0;
  CCommandLine parsed(nullptr, false);
  if (!parsed.Parse(commandLine)) return 0;
  if (!parsed.GetSwitchValue(L"ScheduleOnly", request.projectFile) || request.projectFile.empty()) return 0;
  parsed.GetSwitchValue(L"PrjGUID", request.key);
  parsed.GetSwitchValue(L"Folder", request.folder);
  return IsExistingFile(request.projectFile.c_str()) ? 1 : 0;
}

std::wstring ScheduleTargetFolder(const ScheduleRunRequest& request, const CBackupProject& project) {
  std::wstring target = request.folder.empty() ? project.path : request.folder;
  while (target.size() > 3 && target.back() == L'\\') target.pop_back();
  if (request.folder.empty() && !target.empty() && !project.projectName.empty()) {
    if (target.back() != L'\\') target += L'\\';
    target += project.projectName;
  }
  return target;
}

CScheduleRun::CScheduleRun(const ScheduleRunRequest& request, const CBackupProject& project,
                           ScheduleRunCallbacks* block)
    : request_(request), project_(project), block_(block) {
  target_ = ScheduleTargetFolder(request_, project_);
}

CScheduleRun::~CScheduleRun() {
  FreeFoundLists(contentLists_);
  if (runningEvent_) {
    ResetEvent(runningEvent_);
    CloseHandle(runningEvent_);
  }
  if (stopEvent_) CloseHandle(stopEvent_);
}

bool CScheduleRun::Report(const wchar_t* text, int value) {
  if (!block_ || !block_->status) return true;
  return block_->status(text, value, block_->context) != 0;
}

bool CScheduleRun::Progress(int phase, const wchar_t* text, int value1, int value2, int value3) {
  if (!block_ || !block_->progress) return true;
  return block_->progress(phase, text, value1, value2, value3, 0, block_->context) != 0;
}

bool CScheduleRun::StopRequested(bool ask) {
  if (stopped_.load()) return true;
  if (stopEvent_ && WaitForSingleObject(stopEvent_, 0) == WAIT_OBJECT_0) stopped_.store(true);
  if (!stopped_.load() && ask && !Report(nullptr, 0)) stopped_.store(true);
  return stopped_.load();
}

void CScheduleRun::OnSearchFolder(const std::wstring& folder) {
  if (folder == lastFolder_) return;
  lastFolder_ = folder;
  if (!Report(folder.c_str(), 0) || !Progress(kPhaseSearching, folder.c_str(), 0, 0, 0)) stopped_.store(true);
}

short CScheduleRun::OnEngineEvent(int event, LPARAM parameter, void* user) {
  return static_cast<CScheduleRun*>(user)->EngineEvent(event, parameter);
}

short CScheduleRun::EngineEvent(int event, LPARAM parameter) {
  if (event == kEventProgress) {
    const auto* info = reinterpret_cast<const BackupProgressInfo*>(parameter);
    const int index = info ? info->index : 0;
    const int percent = info ? info->percent : 0;
    // The last events, after every file, are the target's finishing.
    const bool copying = index >= 0 && static_cast<size_t>(index) < order_.size();
    const wchar_t* shown = copying ? order_[index] : project_.projectName.c_str();
    if (!Report(shown, percent) ||
        (copying && !Progress(kPhaseCopying, shown, index, static_cast<int>(order_.size()), percent)))
      stopped_.store(true);
  } else if (event == kEventBegin) {
    if (!Report(project_.projectName.c_str(), 0)) stopped_.store(true);
  }
  // A failed file (kEventError) is counted by the engine; the run goes on.
  return StopRequested(false) ? kStopAnswer : 0;
}

int CScheduleRun::CollectSources(FoundFileLists*& lists) {
  lists = &contentLists_;
  const bool incremental = project_.backupType == 2;
  if (project_.backupProject == kProjectAdvanced) {
    contentLists_.emplace_back();
    return CollectContentFiles(request_.projectFile.c_str(), incremental, *this, contentLists_.back());
  }
  return 1;
}

int CScheduleRun::Execute() {
  std::lock_guard<std::mutex> one(g_runLock);

  // A stop left signalled by an earlier run would end this one at once.
  stopEvent_ = OpenProjectEvent(project_.stopId);
  if (stopEvent_) ResetEvent(stopEvent_);
  runningEvent_ = OpenProjectEvent(project_.prjId);
  if (runningEvent_) SetEvent(runningEvent_);
  target_ = FreshTarget(target_, project_.projectName);

  CBackupJob job;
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
  job.SetFullBackup(project_.backupType != 2);
  SetEngineAppContext(&context);

  FoundFileLists* lists = nullptr;
  int result = kScheduleRunSucceeded;
  Progress(kPhaseSearchBegin, nullptr, 0, 0, 0);
  if (project_.backupProject == kProjectQuick || project_.backupProject == kProjectPersonal) {
    CategorySet& set = project_.backupProject == kProjectQuick ? selection.quickSet : selection.personalSet;
    AddAllDisks(set);
    if (project_.categoryName.empty() ||
        !LoadCategoriesXmlFile(project_.categoryName.c_str(), set, &job)) {
      result = kScheduleRunFailed;
    } else {
      g_categoryFile = project_.categoryName;
      categories.RebuildSelection();
      job.SearchSources();
      lists = &job.FoundLists();
    }
  } else if (!CollectSources(lists)) {
    stopped_.store(true);
  }
  Progress(kPhaseSearchEnd, nullptr, 0, 0, 0);

  if (result == kScheduleRunSucceeded && StopRequested(true)) result = kScheduleRunStopped;
  if (result == kScheduleRunSucceeded && lists) {
    for (const FoundFileList& inner : *lists)
      for (const FoundFileRecord* found : inner)
        if (found) order_.push_back(found->path);
    CBackupEngine engine(lists, target_.c_str(), project_.comment.c_str(), 0, 0);
    engine.SetCallback(&CScheduleRun::OnEngineEvent, this);
    const WORD answer = engine.Run(&record_);
    if (answer == kEngineFailed)
      result = kScheduleRunFailed;
    else if (answer != kEngineSucceeded)
      result = kScheduleRunStopped;
    else if (record_.failed > 0)
      result = kScheduleRunFailed;
  }
  if (result != kScheduleRunStopped) WriteRunReport();
  // The failed files' paths belong to the found lists, which go with the job.
  record_.failedFiles.clear();

  SetEngineAppContext(nullptr);
  g_categoryFile.clear();
  order_.clear();
  if (!request_.key.empty()) RecordScheduleRun(request_.key.c_str(), result);
  // The stop, if any, has been answered: the next run starts clear.
  if (stopEvent_) ResetEvent(stopEvent_);
  if (runningEvent_) ResetEvent(runningEvent_);
  return result;
}

void CScheduleRun::WriteRunReport() const {
  std::wstring path;
  if (request_.key.empty() || !GetScheduleLogFilePath(request_.key.c_str(), path)) return;
  wchar_t folder[MAX_PATH] = L"";
  if (!GetScheduleLogFolder(folder)) return;
  CreateDirectoryPath(folder);
  WriteBackupReportW(path.c_str(), record_);
}
