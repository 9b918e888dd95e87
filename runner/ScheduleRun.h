// One run of a stored schedule inside the schedule-runner library: the
// project's selection searched, copied with our engine, finished and reported,
// and the run's end recorded in the schedule list.
//
// Threads: everything runs on the caller's thread (the schedule-only mode's
// worker or the run-now page's runner), which has COM initialised. Other
// processes reach a run only through the project's two named events.
#pragma once

#include <windows.h>
#include <msxml.h>

#include <atomic>
#include <string>
#include <vector>

#include "BackupEngine.h"
#include "BackupJob.h"
#include "BackupProject.h"
#include "BackupSelection.h"
#include "BackupTargetRule.h"
#include "CategorySelection.h"
#include "FoundFiles.h"
#include "Owners.h"
#include "StopWatcher.h"
#include "UiTextSource.h"
#include "uPlenwick.h"

class CRefusedStarts;

// What the command line asks for.
struct ScheduleRunRequest {
  std::wstring projectFile;  // ScheduleOnly
  std::wstring key;          // PrjGUID: the schedule's key, may be empty
  std::wstring folder;       // Folder: the run's target folder, may be empty
};

// 1 when the command line has ScheduleOnly naming an existing file.
int ParseScheduleRequest(const wchar_t* commandLine, ScheduleRunRequest& request);

// Where a run copies to, as spelled: the Folder switch, else the project's
// destination with the backup name (BackupFolderName) as the last folder.
// Empty when the backup name maps to no folder name.
std::wstring ScheduleTargetFolder(const ScheduleRunRequest& request, const CBackupProject& project);

// The target as an absolute path with backslashes, "." and ".." resolved and
// no trailing separator (a drive root keeps its "X:\"). Empty for a relative
// spelling, which would depend on the current folder.
std::wstring AbsoluteTarget(const std::wstring& spelled);

// Under the backup mutex, by the one target rule (BackupTargetRule.h): the
// target itself when it does not exist or is empty (apart from the run-now
// page's marker), else (an existing non-empty folder, a file) the first
// numbered folder beside it that is; a drive or share root gets a folder
// named by the project in it. The folder is made and marked with a claim
// file before the locks are released, so that a second run never takes it.
// 0, with nothing touched, when no folder could be had. The claim goes with
// Release: the claim file always, the made folders unless kept. The claims
// of runs that were killed are cleared first; their folders that hold no
// backup-set file (no backup: the run ended before it recorded one) are
// given back in unfinished. They stay as they are: nothing tells what in
// them came from the killed run.
int ClaimScheduleTarget(const std::wstring& target, const std::wstring& projectName, BackupTarget& claim,
                        BackupTargetRefusal* refusal = nullptr, std::vector<std::wstring>* unfinished = nullptr);

// What the watch of the run that goes on in this process has seen of the
// stop event named stopId: 1 set, 0 not (a flag read while no stop is seen),
// -1 when no run watches an event of that name now.
int RunStopSeen(const wchar_t* stopId);

// Progress phases handed to the progress callback.
enum ScheduleProgressPhase : int {
  kPhaseSearchBegin = 0,
  kPhaseSearching = 1,  // text: the folder being searched
  kPhaseSearchEnd = 2,
  kPhaseCopying = 3,  // text: the file being copied; values: index, total, percent
};

class CScheduleRun {
 public:
  // project is as read from document, whose Content an advanced project's
  // run walks (the document must outlive the run). block may be null (then
  // nobody is asked); its size must cover the fields.
  CScheduleRun(const ScheduleRunRequest& request, const CBackupProject& project, IXMLDOMDocument* document,
               ScheduleRunCallbacks* block);
  ~CScheduleRun();
  CScheduleRun(const CScheduleRun&) = delete;
  CScheduleRun& operator=(const CScheduleRun&) = delete;

  // The whole run (claim, gather, copy, record); its ScheduleRunResult.
  int Execute();

  // True once a stop was asked (stop event set, or a callback answered 0);
  // asks the callbacks at most when `ask` is set. The event is read from the
  // watch's flag: no call into the system while no stop is seen.
  bool StopRequested(bool ask);
  // Search side: a new folder is being searched.
  void OnSearchFolder(const std::wstring& folder);

 private:
  static short OnEngineEvent(int event, LPARAM parameter, void* user);
  short EngineEvent(int event, LPARAM parameter);
  bool Report(const wchar_t* text, int value);
  bool Progress(int phase, const wchar_t* text, int value1, int value2, int value3);
  // The project's events: the stop watched, the running one set; and let go.
  void OpenEvents();
  void CloseEvents();
  // Ends the watch of the stop event; from then on RunStopSeen knows no run.
  void CloseWatch();
  // The record's target folder and backup name, from that folder.
  void NameTarget(const std::wstring& folder);
  // Takes the run's folder for the asked target; false, with the outcome
  // said, when the run goes no further.
  bool Claim();
  // What the project names, searched or collected; null when nothing is to
  // be copied.
  FoundFileLists* Gather(CBackupJob& job, CBackupSelection& selection, CCategorySelection& categories);
  int CollectSources(FoundFileLists*& lists);
  // Searches or collects what the project names into lists; false (with the
  // outcome said) when nothing can be backed up.
  bool GatherSources(FoundFileLists*& lists, CBackupJob& job, CBackupSelection& selection,
                     CCategorySelection& categories);
  // Copies the lists into the claimed folder; true when the engine finished.
  bool Copy(CBackupEngine& engine, FoundFileLists* lists);
  // The run's outcome, the backup recorded, the folder given back when
  // nothing was kept, the schedule's result and the log.
  void Record(const CBackupEngine& engine, bool copied);
  void RecordFinishedRun(const CBackupEngine& engine);
  void Fail(UINT text);
  // The project runs already: the second start is recorded and logged as
  // failed, and nothing else of it happens. The run's result.
  int RefuseSecondStart();
  // Writes the run's log; a log that could not be written makes a run that
  // succeeded one that failed. Whether it was written.
  bool WriteRunLog();
  // A success the schedule list took before the log failed is recorded as
  // the failure it is.
  void RecordLogNotWritten();
  // The refusals of starts no run has said (at their times) added to the log
  // of its schedule as it stands (a log of its own when there is none), and
  // this start's own when a run of another project file of the same identity
  // refused it; under the log lock. A log that stands but cannot be read
  // whole is left as it is.
  void AddRefusalsToLog(const std::vector<FILETIME>& refused, bool otherProject);
  // A project whose StopID or key names no lock: the run fails, recorded in
  // the schedule of its key and said in its log when the key names one.
  int FailDamagedProject();

  ScheduleRunRequest m_request;
  CBackupProject m_project;
  IXMLDOMDocument* m_document;
  ScheduleRunCallbacks* m_block;
  // The schedule's key (PrjGUID, else the project's GUID): the name of the
  // run's log and the schedule the result is recorded in.
  std::wstring m_key;
  // The target as asked (ScheduleTargetFolder), until it is claimed; from the
  // claim on the run knows only the claimed folder, m_claim.target.
  std::wstring m_askedTarget;
  BackupTarget m_claim;
  int m_result = kScheduleRunSucceeded;
  // What became of the result in the schedule list (ScheduleRunRecording).
  int m_recorded = 0;
  // A success that its log could not be written turned into a failure
  // (WriteRunLog), for the schedule list to take back.
  bool m_successUnlogged = false;
  // The holding run's count of refused starts, while it runs.
  CRefusedStarts* m_refusals = nullptr;
  // What the log says of the run's end, in the user's words.
  std::vector<std::wstring> m_outcome;
  std::vector<std::wstring> m_missingSources;
  // The folders that runs of this target killed before they had recorded a
  // backup left, found when this run took its folder.
  std::vector<std::wstring> m_unfinishedFolders;
  CHandle m_runningEvent;
  CHandle m_stopEvent;
  // The categories file of a category project, for the target (empty for
  // an advanced project).
  std::wstring m_categoryFile;
  CStopWatcher m_stopWatch;
  std::atomic<bool> m_stopped{false};
  // What the callbacks were last told of the copy: the chunks of one file
  // repeat it, and are passed on only when the file or the percent changes.
  int m_shownIndex = -1;
  int m_shownPercent = -1;
  std::wstring m_lastFolder;
  // The files in copy order, so that a progress event can name its file.
  std::vector<const wchar_t*> m_order;
  BackupResultRecord m_record;
  // The disks a category project searches; -1: counted from the files.
  int m_diskCount = -1;
  FoundFileLists m_contentLists;
};

// What a Content element named besides its files.
struct ContentFindings {
  bool namesSomething = false;        // a File or Folder in State 2 at all
  std::vector<std::wstring> missing;  // named sources that do not exist
  std::wstring skipFolder;            // the run's own target: never collected
};

// The files of an advanced project's Content element: listed files, and
// whole folders (State 2) read from disk. Hidden system entries are left out
// while the shell hides them; incremental runs keep files whose archive
// attribute is set; the extension filter of the filter store applies; a
// backup target (a folder with the backup marker) and the run's own target
// are never entered. The Content elements are those of the project's
// document as its run read it. Returns 0 when the run was asked to stop.
int CollectContentFiles(IXMLDOMDocument* document, bool incremental, CScheduleRun& run, FoundFileList& files,
                        ContentFindings& findings);

// How long a run waits for the schedule list's mutex to record its end: the
// list is held for moments only, and a run must end even when another
// process never lets it go.
constexpr DWORD kScheduleListWaitMs = 10000;
// What became of a run's end in the schedule list.
enum ScheduleRunRecording : int {
  kRunRecorded = 1,
  kRunNoSchedule = 0,    // no schedule of that key (a run that no schedule started)
  kRunListBusy = -1,     // another process held the list longer than the wait
  kRunNotRecorded = -2,  // the list could not be read or written
};
// Records the run's end (local time, result) in the schedule of `key`, in
// place, under the schedule-list mutex (waited for at most waitMs).
int RecordScheduleRun(const wchar_t* key, int result, DWORD waitMs = kScheduleListWaitMs);

// A run whose project cannot be read: the failure recorded in the schedule
// of the request's key and said in its log. 1 when the log was written.
int RecordProjectUnread(const ScheduleRunRequest& request);

// The UI texts of a run's log: the program's string package ("UI" beside the
// program), loaded for the run, for the run to publish as the application
// object's texts (AppBinding.h) while it lasts; without them the log would
// have no labels. Source() is null when the package could not be loaded.
class CRunTexts {
 public:
  CRunTexts();
  ~CRunTexts();
  CRunTexts(const CRunTexts&) = delete;
  CRunTexts& operator=(const CRunTexts&) = delete;

  IUiTextSource* Source() const { return m_source.Get(); }

 private:
  void* m_engine = nullptr;
  void* m_package = nullptr;
  CComPointer<IUiTextSource> m_source;
};
