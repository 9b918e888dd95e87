// The quick and personal-documents backup pages (scan the chosen categories,
// then back up at once) and their schedule settings pages (the same inputs
// saved as a new schedule), for the quick set and the personal-documents
// set. Showing a backup page starts the job's search; the
// list shows per selected category how many files and bytes were found. The
// user sets the destination, the backup name and a comment, then backs up
// (with progress, stop and the success tail) or schedules.
//
// The page has a window part: it subclasses the main frame's window so that
// the search's, the run's and the schedule panel's messages reach it first.
//
// Threads: UI thread, except OnEntryFound, which the job's search thread
// calls; it touches only the folder texts and reaches the views through a
// message sent to the main window. The backup's worker only posts.
#pragma once

#include "BackupRunWorker.h"
#include "BackupTarget.h"
#include "ScrollEdit.h"
#include "StopClickGuard.h"
#include "WizardPage.h"

#include <windows.h>

#include <memory>
#include <string>

class CSchedulePanel;

// Sent by the search sink: wParam reset, lParam clear the folder text.
constexpr UINT WM_SEARCH_PROGRESS = WM_APP + 2;
constexpr UINT WM_START_SEARCH = WM_APP + 8;

class CQuickBackupPage : public CWizardPage {
 public:
  CQuickBackupPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CQuickBackupPage() override;

  void OnShow() override;
  void OnHide() override;
  void OnEntryFound(SearchNotice* notice, int flags) override;

  void SetScheduleMode(int on);
  void SetPersonal(int on) { m_personal = on; }
  int IsScheduleMode() const { return m_scheduleMode; }
  int IsPersonal() const { return m_personal; }
  CSchedulePanel* GetSchedulePanel() const { return m_panel.get(); }

  void SetScanning(int scanning);
  void SetRunning(int running);
  int StoreInputsInJob();
  int SetBackupName(const wchar_t* text);
  void ShowProgress(int percent);
  int IsRunning() const { return m_worker.IsRunning() ? 1 : 0; }
  // A new schedule's inputs start without a comment.
  void ClearComment();

  // Element handlers; context is the page.
  static int OnElementEvent(VepObj element, int code, intptr_t argument, void* context);

 private:
  // The window part: every message of the main window passes here first.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
  bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void InitControls();
  void SetUpCommentEdit();
  void SetUpNameEdit();
  void SyncCommentBar();
  void StartSearch();
  void RefreshScanView(const std::wstring& folder, int reset);
  void OnBack();
  void OnCancel();
  void OnBrowse();
  void OnRescan();
  void OnStopScan();
  void OnBackup();
  void OnStop();
  void OnScheduleIt();

  int m_scheduleMode = 0;
  int m_personal = 0;
  std::unique_ptr<CSchedulePanel> m_panel;
  CScrollEdit m_comment;
  CNameEdit m_name;
  int m_charWidth = 0;
  int m_charHeight = 0;
  HWND m_subclassed = nullptr;
  // Search thread and UI thread (OnEntryFound; the sent refresh).
  std::wstring m_currentFolder;
  std::wstring m_lastFolder;
  unsigned long long m_folderChanges = 0;
  int m_scanning = 0;
  CBackupRunWorker m_worker;
  CStopClickGuard m_stopGuard;
};

class CPersonalBackupPage : public CQuickBackupPage {
 public:
  CPersonalBackupPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};

class CQuickScheduleSettingsPage : public CQuickBackupPage {
 public:
  CQuickScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};

class CPersonalScheduleSettingsPage : public CQuickBackupPage {
 public:
  CPersonalScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};
