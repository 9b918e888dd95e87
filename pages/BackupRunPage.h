// The run-now page, back up a stored schedule now: the page reads the schedule's
// project, shows its name and destination (which the user may change), and
// on Back up prepares the destination under the backup mutex, marks it with a
// temporary marker file and hands the project to the schedule-runner library
// "uPlenwick.dll" on its own worker thread, as a scheduled run does, with
// callbacks that show the run's status, progress and questions on the page.
// Stop sets the project's named stop event.
//
// Threads: the UI thread prepares, starts the worker and waits for it while
// dispatching messages; the library's callbacks run on the worker and reach
// the page only through posted messages, the stored texts and values (under
// the page's lock) and the cancelled flag. The library reports every file:
// a message of each kind is posted only when the one before was handled and
// a little time has passed, and its handler shows the latest values, so the
// window's queue never holds more than one of each and input and painting
// are served in between.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "BackupProject.h"
#include "MainWindowHook.h"
#include "Owners.h"
#include "PageHandlers.h"
#include "StopClickGuard.h"
#include "StoredSchedulePage.h"
#include "WizardPage.h"
#include "RunMarker.h"
#include "WorkerThread.h"
#include "uPlenwick.h"

constexpr UINT WM_RUN_NOW_START = WM_APP + 15;
constexpr UINT WM_RUN_NOW_STATUS = WM_APP + 16;
constexpr UINT WM_RUN_NOW_PROGRESS_TEXT = WM_APP + 17;
constexpr UINT WM_RUN_NOW_IGNORED = WM_APP + 22;
constexpr const wchar_t kScheduleRunnerLibrary[] = L"uPlenwick.dll";

class CBackupRunPage : public CWorkerThread, public CWizardPage, public CMainWindowHook {
 public:
  enum Element {
    kBackupName,
    kBack,
    kCancel,
    kFolderEdit,
    kBrowse,
    kProgressBar,
    kThumb,
    kPercent,
    kStatusLine,
    kStop,
    kStatusLine2,
    kProgressCategory,
    kProgressArea,
    kBackupButton,
    kWorkspace,
    kSizeProgress,
    kSearchText,
    kElementCount
  };

  CBackupRunPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CBackupRunPage() override;

  void OnShow() override;
  void OnHide() override;

  void LoadProject();
  int IsProjectLoaded() const { return m_projectLoaded; }
  const CBackupProject& GetProject() const { return m_project; }
  void OnBrowseDestination();
  void OnStopButton();
  void OnRunMessage();
  int SetProgress(int value);
  // Where the run's result leaves the page: the message shown (0 for none).
  static UINT ResultMessage(int libraryFound, int result, int cancelled);

  // Callbacks of the block; context is the page.
  static int WINAPI StatusCallback(const wchar_t* text, int value, void* context);
  static int WINAPI WaitCallback(HANDLE handle, DWORD milliseconds, int pump);
  static int WINAPI MessageCallback(UINT textNumber, DWORD style, void* context);
  static int WINAPI ProgressCallback(int phase, const wchar_t* text, int value1, int value2, int value3, int value4,
                                     void* context);

 protected:
  DWORD Run() override;
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void AttachWindow();

  std::wstring m_projectFile;  // ScheduleOnly
  std::wstring m_projectGuid;  // PrjGUID

 private:
  void ShowProgressArea(int show);
  void SetStatusLine(const wchar_t* text);
  void SetRunning(int running);
  void CreateTooltip();
  int PrepareDestinationLocked();
  int PrepareDestination();
  HRESULT CreateMarkerFile(const std::wstring& folder, DWORD access);
  void CloseMarker();
  void ResolveProjectDestination();
  void RunAndReport();
  void RunSchedule();
  void ResetStopEvent() const;
  std::wstring FolderText() const;

  HWND m_tooltip = nullptr;
  std::wstring m_tooltipText;
  std::atomic<int> m_cancelled{0};
  std::atomic<int> m_runEnded{0};  // 1 once the library's call has returned
  CStopClickGuard m_stopGuard;
  std::mutex m_textLock;
  std::wstring m_statusText;    // under m_textLock
  std::wstring m_progressText;  // under m_textLock
  std::atomic<int> m_progress{0};
  std::atomic<int> m_reported{0};  // the library's last progress value
  bool m_statusChanged = false;    // under m_textLock: since the status line last showed it
  // One kind of posted message: whether one waits in the queue, and when the
  // last was posted (worker thread).
  struct PostGate {
    std::atomic<int> pending{0};
    DWORD postedAt = 0;
    bool posted = false;
    void Reset();
    bool Take();
    void Handled() { pending.store(0); }
  };
  PostGate m_statusGate;
  PostGate m_textGate;
  CModule m_library;
  CBackupProject m_project;
  int m_projectLoaded = 0;
  ScheduleRunCallbacks m_block{};
  std::wstring m_commandLine;
  int m_runnerFound = 0;
  CFileHandle m_marker;
  std::wstring m_markerPath;
  DWORD m_markerAccess = 0;
  VepObj m_elements[kElementCount] = {};
  CPageHandlers m_handlers;
};

class CScheduleAdBackupSettingsPage : public CBackupRunPage, public IStoredSchedulePage {
 public:
  CScheduleAdBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);

  void SetProject(const std::wstring& projectPath, const std::wstring& key);
  void SetSchedule(const std::wstring& projectPath, const std::wstring& key) override { SetProject(projectPath, key); }

 private:
  void RegisterControls();
  std::wstring m_schedulePath;
  std::wstring m_scheduleKey;
  CPageHandlers m_buttons;
};
