// The schedule list page: the stored schedules in the project list view,
// new quick, personal and advanced schedules, and for the selected schedule
// Edit (the reschedule page), Back up now (the run-now page), View report,
// Disable or Enable, Stop
// and Remove. The page reloads its rows whenever the schedule list changes
// (its own saves, the monitor program's, a run's start or end), the clock
// changes, and, when so configured, a drive arrives.
//
// Threads: UI thread only.
#pragma once

#include "MainWindowHook.h"
#include "PageHandlers.h"
#include "ProjectListView.h"
#include "WizardPage.h"

class CScheduleBackupPage : public CWizardPage, public CMainWindowHook {
 public:
  enum Element {
    kDisplayLayer,
    kPreview,
    kVerticalBar,
    kHorizontalBar,
    kBack,
    kRemove,
    kEdit,
    kBackupNow,
    kViewReport,
    kDisable,
    kStop,
    kElementCount
  };

  CScheduleBackupPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CScheduleBackupPage() override;

  void OnShow() override;
  void OnHide() override;

  void Reload();
  void UpdateButtons();
  void SetButtonEnabled(int index, int enable);
  int HasReport() const;

  void OnEdit();
  void OnBackupNow();
  // Shows the page (rescheduling or running now) for the selected schedule,
  // unless none is selected or it is running.
  void OpenSelectedScheduleOn(int pageId);
  void OnViewReport();
  void OnDisable();
  void OnStop();
  void OnRemove();

  CProjectListView& GetListView() { return m_list; }
  HWND GetListWindow() const { return m_list.m_hWnd; }

 protected:
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void RegisterControls();
  void AttachWindow();
  void StartNewSchedule(int type, int page);
  void DeleteOwnedFiles(const ProjectListRow& row) const;

  CPageHandlers m_handlers;
  VepObj m_elements[kElementCount] = {};
  CProjectListView m_list;
};
