// The list of stored schedules on the schedule list page: one row per
// schedule with its own copies of the project and the schedule record, the
// project's two named run events and the computed next run. The view formats
// and sorts the cells, polls once a second whether a schedule runs, stops a
// run, switches a schedule on or off, and tells its parent of the Delete key
// (WM_SCHEDULE_LIST_DELETE_KEY) and of every start and end of a run
// (WM_SCHEDULE_LIST_CHANGED, the same notice a save of the list gives).
//
// Every action works on the selected row and does nothing without one.
//
// Threads: UI thread only. Other processes reach it through the named events
// and the schedule list file only.
//
// Lifetime: the view owns every row; a row goes when the list deletes it
// (LVN_DELETEITEM, forwarded by the parent) and at the latest with the view.
// The view must outlive its list window; its destructor destroys one that
// still exists.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BackupProject.h"
#include "Owners.h"
#include "DriveSettings.h"
#include "ScheduleFile.h"
#include "SkinListView.h"

#include <Vep.h>

constexpr UINT WM_SCHEDULE_LIST_CHANGED = WM_APP + 0x32;
constexpr UINT WM_SCHEDULE_LIST_DELETE_KEY = WM_APP + 20;
constexpr UINT kProjectListId = 105;
constexpr UINT_PTR kProjectListTimerId = 100;
constexpr UINT kProjectListPollMs = 1000;
// The row icons: 0 an enabled schedule, 1 a disabled one.
constexpr UINT kScheduleRowIconsId = 113;

struct ProjectListRow {
  std::wstring projectPath;
  CBackupProject project;
  ScheduleRecord schedule;
  CHandle runningEvent;
  CHandle stopEvent;
  int wasRunning = 0;
  SYSTEMTIME nextRun{};
};

// Texts of the cells; each writes at most kCellChars characters with the end.
constexpr int kCellChars = 260;
int FormatDateTime(const SYSTEMTIME& time, wchar_t* out);
int FormatTime(const SYSTEMTIME& time, wchar_t* out);
void GetKindName(int kind, wchar_t* out);
int GetWeekdayName(int index, wchar_t* out);
void GetStatusText(int enabled, wchar_t* out);
void FormatScheduleWhen(const ScheduleRecord& record, wchar_t* out);
void FormatScheduledTime(const ScheduleRecord& record, wchar_t* out);
// The destination with the current letter of the drive it was saved on.
void GetTargetPathText(const CBackupProject& project, const BackupDriveSetting& drives, wchar_t* out);
// The letter slot (0 for A) of a path of the form "X:...", else -1.
int DriveSlotOfPath(const std::wstring& path);

class CProjectListView : public CSkinListView {
 public:
  enum Column { kName, kNextRun, kScheduledTime, kExecution, kStatus, kTarget, kColumnCount };

  CProjectListView();
  ~CProjectListView() override;

  // The list window over the area, a child of parent; null when it cannot be made.
  HWND Create(HWND parent, VepObj area, UINT controlId, VepObj horizontalBar, VepObj verticalBar);
  int SetupColumns();
  void RefreshDrives() { BackupDriveSetting::Init(m_drives); }

  // Shows the schedules of the open list: rows of schedules gone go, the
  // others are added or brought up to date from their project files, then
  // sorted. Each project file is read once however many schedules name it
  // (by one reader, so one document and one search of each folder for stale
  // saves), and opened only once more when it cannot be read (to tell a
  // file that is gone, whose schedule the list no longer keeps, from one it
  // keeps without reading); each row is found by its key, the running
  // states are asked of all rows at once, the settings of the last-run
  // texts are read once, and the list is drawn once when it is whole, so the
  // cost grows with the list.
  void LoadSchedules(CScheduleFile& file);
  void AddRow(const std::wstring& projectPath, const CBackupProject& project, const ScheduleRecord& record);
  void UpdateRow(int index, const CBackupProject& project, const ScheduleRecord& record);
  void RemoveMissingRows(const ScheduleRecord* records, int count);
  void DeleteAllRows();
  int FindRowByKey(const wchar_t* key) const;
  // The index of every row by its schedule's key (RowKey); one pass, for a
  // caller that finds many rows while none is added elsewhere or removed.
  std::unordered_map<std::wstring, int> RowIndexByKey() const;
  // A key as RowIndexByKey holds it: keys compare in any letter case.
  static std::wstring RowKey(const wchar_t* key);
  void SortRows();
  // Sets the widths of the columns that no settings file sizes: each gets
  // what its title, its longest cell and the longest text a run or the
  // clock may put in it need, and the list's width that is left goes to the
  // name; when the list is too narrow for all of them, the widest give way
  // first, so that every column stays in view and a run's start or end
  // changes no width. Called after every change of the rows' texts.
  void FitColumns() override;
  void SortByColumn(int column);
  // Gives every row without them its project's two run events; a row keeps
  // those it holds until its project's names change.
  void OpenRunEvents();
  void StartPolling();
  void StopPolling();
  // Shows "running" in the last-run cell of each running row; the events of
  // all rows are asked in groups (RunningStates).
  void Poll();
  int IsRowRunning(int index);
  void StopSelectedRun();
  // 1 when the flag was flipped and the list saved.
  int ToggleSelectedEnabled();
  int GetSelectedRow() const;
  // 1 with the selected schedule's project file and key; 0 without a selected row.
  int GetSelectedSchedule(std::wstring& projectPath, std::wstring& key) const;
  int IsRowEnabled(int index) const;
  void SetRowStatus(int index, int enabled);
  const ProjectListRow* GetRow(int index) const;
  // Deletes the row of the list (its data goes with it).
  void DeleteRow(int index);
  int GetCount() const;

  int GetSortColumn() const { return m_sortColumn; }
  int IsAscending() const { return m_ascending; }

  // The parent forwards the WM_NOTIFY notices of the list window.
  BOOL OnParentNotify(const NMHDR* header, LRESULT& result);

  BEGIN_MSG_MAP(CProjectListView)
  MESSAGE_HANDLER(WM_TIMER, OnTimer)
  CHAIN_MSG_MAP(CSkinListView)
  END_MSG_MAP()

  static int CompareRows(const ProjectListRow& a, const ProjectListRow& b, int column, int ascending);

 private:
  ProjectListRow* RowAt(int index) const;
  // The custom drawing of the list: the selected row in the highlight colours.
  BOOL DrawSelectedRow(NMLVCUSTOMDRAW* draw, LRESULT& result);
  void SetCell(int index, int column, const wchar_t* text);
  std::wstring CellText(int index, int column) const;
  void ExecutionText(const ScheduleRecord& record, wchar_t* out);
  // The texts other than the rows' own that the column may come to show,
  // their dates and times with every digit as widestDigit.
  std::vector<std::wstring> PossibleCellTexts(int column, wchar_t widestDigit);
  // UpdateRow with the row's running state known.
  void UpdateRowCells(int index, const CBackupProject& project, const ScheduleRecord& record, bool running);
  // The running state of every row by its index, as IsRowRunning gives it
  // for one (a start or end of a run is told to the parent).
  std::vector<char> RunningStates();
  void NoteRunning(ProjectListRow& row, bool running);
  void FreeRow(LPARAM data);
  static int CALLBACK SortCallback(LPARAM first, LPARAM second, LPARAM self);

  LRESULT OnTimer(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  VepObj m_verticalBar = nullptr;
  VepObj m_horizontalBar = nullptr;
  BackupDriveSetting m_drives{};
  // How the last run's result follows its time, as the settings give it;
  // read again at each load of the list.
  struct ResultFormat {
    bool known = false;
    bool shown = true;
    std::wstring format;
  } m_resultFormat;

  // The rows' records by the item data that names them in the list: RowAt
  // knows its own at once, and FreeRow frees one without a search.
  std::unordered_map<LPARAM, std::unique_ptr<ProjectListRow>> m_rows;
};
