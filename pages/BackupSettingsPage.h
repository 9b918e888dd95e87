// Page 6, the second page of the advanced backup: the destination folder,
// the backup name, a comment and full or incremental for what is checked on
// page 5, and the run: the checked files are collected and copied on the
// page's worker with progress and Stop. Page 13 is the same page for a new
// advanced schedule: its schedule panel says when, and Schedule it stores the
// checked tree of page 12 as the project file and adds the schedule.
//
// Threads: the UI thread prepares the run, starts the worker and waits for it
// while dispatching messages (the tree answers the collector's sent
// messages); the engine's callback runs on the worker and sets the progress
// elements; the stop flag is shared atomically.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "BackupEngine.h"
#include "FoundFiles.h"
#include "MainWindowHook.h"
#include "PageHandlers.h"
#include "SchedulePanel.h"
#include "WizardPage.h"
#include "BackupRunWorker.h"

class CBackupSelectPage;

class CBackupSettingsPage : public CWizardPage, public CMainWindowHook {
 public:
  CBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CBackupSettingsPage() override;

  void OnShow() override;
  void OnHide() override;

  void OnBackup();
  void OnStop();
  void OnScheduleIt();
  void OnBrowse();
  CBackupSelectPage* GetSelectionPage() const;
  int IsRunning() const { return m_worker.IsRunning() ? 1 : 0; }

 protected:
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SetScheduleMode();

 private:
  void SetUpControls();
  void ShowProgress(int percent);
  void SetRunning(int running);
  void ShowCounts();
  // The trimmed name, written back; false after telling the user it is empty.
  bool TakeBackupName(std::wstring& name);
  std::wstring EditText(VepObj element) const;
  void SetEditText(VepObj element, const std::wstring& text);
  HWND MainWindow() const;

  enum Element {
    kBack, kCancel, kFolder, kBrowse, kFileCount, kFileSize, kPercentText, kName, kComment, kCommentBar,
    kProgressArea, kProgressBar, kThumb, kPercent, kBackupButton, kStop, kWorkspace, kElementCount
  };
  CPageHandlers m_handlers;
  VepObj m_elements[kElementCount] = {};
  int m_scheduleMode = 0;
  std::unique_ptr<CSchedulePanel> m_panel;
  CBackupRunWorker m_worker;
};

class CAdvancedScheduleSettingsPage : public CBackupSettingsPage {
 public:
  CAdvancedScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};

