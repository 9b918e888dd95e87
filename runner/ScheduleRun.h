// One run of a stored schedule inside the schedule-runner library: the
// project's selection searched, copied with our engine, finished and reported,
// and the run's end recorded in the schedule list.
//
// Threads: everything runs on the caller's thread (the schedule-only mode's
// worker or the run-now page's runner), which has COM initialised. Other
// processes reach a run only through the project's two named events.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "BackupEngine.h"
#include "BackupProject.h"
#include "FoundFiles.h"
#include "uPlenwick.h"

// What the command line asks for.
struct ScheduleRunRequest {
  std::wstring projectFile;  // ScheduleOnly
  std::wstring key;          // PrjGUID: the schedule's key, may be empty
  std::wstring folder;       // Folder: the run's target folder, may be empty
};

// 1 when the command line has ScheduleOnly naming an existing file.
int ParseScheduleRequest(const wchar_t* commandLine, ScheduleRunRequest& request);

// Where a run copies to: the Folder switch, else the project's destination
// with the backup name as the last folder.
std::wstring ScheduleTargetFolder(const ScheduleRunRequest& request, const CBackupProject& project);

// Progress phases handed to the progress callback.
enum ScheduleProgressPhase : int {
  kPhaseSearchBegin = 0,
  kPhaseSearching = 1,  // text: the folder being searched
  kPhaseSearchEnd = 2,
  kPhaseCopying = 3,    // text: the file being copied; values: index, total, percent
};

class CScheduleRun {
 public:
  // block may be null (then nobody is asked); its size must cover the fields.
  CScheduleRun(const ScheduleRunRequest& request, const CBackupProject& project, ScheduleRunCallbacks* block);
  ~CScheduleRun();
  CScheduleRun(const CScheduleRun&) = delete;
  CScheduleRun& operator=(const CScheduleRun&) = delete;

  // The whole run; its ScheduleRunResult.
  int Execute();

  // True once a stop was asked (stop event set, or a callback answered 0);
  // asks the callbacks at most when `ask` is set.
  bool StopRequested(bool ask);
  // Search side: a new folder is being searched.
  void OnSearchFolder(const std::wstring& folder);


 private:
  static short OnEngineEvent(int event, LPARAM parameter, void* user);
  short EngineEvent(int event, LPARAM parameter);
  bool Report(const wchar_t* text, int value);
  bool Progress(int phase, const wchar_t* text, int value1, int value2, int value3);
  int CollectSources(FoundFileLists*& lists);
  void WriteRunReport() const;

  ScheduleRunRequest request_;
  CBackupProject project_;
  ScheduleRunCallbacks* block_;
  std::wstring target_;
  HANDLE runningEvent_ = nullptr;
  HANDLE stopEvent_ = nullptr;
  std::atomic<bool> stopped_{false};
  std::wstring lastFolder_;
  // The files in copy order, so that a progress event can name its file.
  std::vector<const wchar_t*> order_;
  BackupResultRecord record_;
  FoundFileLists contentLists_;
};

// The files of an advanced project's Content element: listed files, and
// whole folders (State 2) read from disk. Hidden system entries are left out
// while the shell hides them; incremental runs keep files whose archive
// attribute is set; the extension filter of the filter store applies.
// Returns 0 when the run was asked to stop.
int CollectContentFiles(const wchar_t* projectFile, bool incremental, CScheduleRun& run, FoundFileList& files);

// Records the run's end (local time, result) in the schedule of `key`, in
// place, under the schedule-list mutex. 1 when it was saved.
int RecordScheduleRun(const wchar_t* key, int result);
