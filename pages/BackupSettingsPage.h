// The advanced backup's settings page (kPageBackupSettings): the destination
// folder, the backup name, a comment and full or incremental for what is
// checked on the advanced selection page, and the run: the checked files are
// collected and copied on the page's worker with progress and Stop. The
// advanced schedule's settings page (kPageAdvancedScheduleSettings) is the
// same page for a new advanced schedule: its schedule panel says when, and
// Schedule it stores the checked tree of the schedule's selection page as the
// project file and adds the schedule.
//
// Threads: the UI thread prepares the run, starts the worker and waits for it
// while dispatching messages (the tree answers the collector's sent
// messages); the engine's callback runs on the worker and sets the progress
// elements; the stop flag is shared atomically. OnEntryFound and
// OnSearchFinished come from the job's search thread: they only post to the
// main window, whose thread then shows the totals or gives Backup back.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "BackupEngine.h"
#include "FoundFiles.h"
#include "MainWindowHook.h"
#include "PageHandlers.h"
#include "ScrollEdit.h"
#include "SchedulePanel.h"
#include "StopClickGuard.h"
#include "WizardPage.h"
#include "BackupRunWorker.h"

class CBackupSelectPage;

// Posted to the main window from the job's search thread.
constexpr UINT WM_JOB_TOTALS = WM_APP + 24;
constexpr UINT WM_JOB_SEARCH_ENDED = WM_APP + 25;

class CBackupSettingsPage : public CWizardPage, public CMainWindowHook {
 public:
  CBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CBackupSettingsPage() override;

  void OnShow() override;
  void OnHide() override;
  // Search thread: the job's totals and the end of its search.
  void OnEntryFound(SearchNotice* notice, int flags) override;
  void OnSearchFinished() override;

  // The job's found files and their bytes in the counters; with reset only
  // the byte counter, at 0.
  void ShowTotals(int reset);
  // 1 disables Backup while a job search runs; 0 gives it back to the
  // selection's count (Backup then follows the checked files).
  void DisableBackupButton(int disable);

  void OnBackup();
  void OnStop();
  void OnScheduleIt();
  void OnBrowse();
  CBackupSelectPage* GetSelectionPage() const;
  int IsRunning() const { return m_worker.IsRunning() ? 1 : 0; }
  // A new schedule's inputs start without a comment.
  void ClearComment();

 protected:
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SetScheduleMode();

 private:
  void SetUpControls();
  void SetUpEdits();
  void SyncCommentBar();
  void ShowProgress(int percent);
  void SetRunning(int running);
  void ShowCounts();
  // The trimmed name, written back; false after telling the user it is empty.
  bool TakeBackupName(std::wstring& name);
  std::wstring EditText(VepObj element) const;
  void SetEditText(VepObj element, const std::wstring& text);

  enum Element {
    kBack,
    kCancel,
    kFolder,
    kBrowse,
    kFileCount,
    kFileSize,
    kPercentText,
    kName,
    kComment,
    kCommentBar,
    kProgressArea,
    kProgressBar,
    kThumb,
    kPercent,
    kBackupButton,
    kStop,
    kWorkspace,
    kElementCount
  };
  CPageHandlers m_handlers;
  VepObj m_elements[kElementCount] = {};
  int m_scheduleMode = 0;
  std::unique_ptr<CSchedulePanel> m_panel;
  CBackupRunWorker m_worker;
  CStopClickGuard m_stopGuard;
  CScrollEdit m_comment;
  CNameEdit m_name;
  SIZE m_charCell = {0, 0};
  // Set by the search thread when it has posted the totals, cleared by the UI
  // thread as it shows them: one message at a time, however fast files come.
  std::atomic<int> m_totalsPosted{0};
};

class CAdvancedScheduleSettingsPage : public CBackupSettingsPage {
 public:
  CAdvancedScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};
