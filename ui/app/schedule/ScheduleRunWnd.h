// The schedule-only run mode: the program started for a scheduled backup
// shows no main window. One hidden window owns a worker thread that hands the
// whole command line and a block of callbacks to the schedule-runner library;
// when the library returns, the worker closes the window and the program ends.
//
// Threads: RunScheduleApp, the window and its message loop run on the
// program's UI thread; ThreadProc and every callback of the block run on the
// worker. The stop event (this process's from before the window, the
// project's once the worker has taken it), whether this start holds the
// project, and the stop request are the only things both touch.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "Owners.h"
#include "WorkerThread.h"
#include "atl/MessageMap.h"
#include "atl/Window.h"
#include "uPlenwick.h"

class CProjectRunLock;

constexpr wchar_t kScheduleLibraryName[] = L"uPlenwick.dll";
constexpr char kScheduleLibraryExport[] = "SBE_RunSchedule";
constexpr char kScheduleLibraryStopExport[] = "SBE_StopSeen";
constexpr wchar_t kScheduleWindowClass[] = L"Kovalume2FScheduleMainFrame";
constexpr wchar_t kScheduleWindowCaption[] = L"Schedule Backup";

// 1 when the schedule-only mode ran, 0 when the command line does not ask for it.
int RunScheduleApp(HINSTANCE instance, const wchar_t* commandLine);
// The project file the command line's ScheduleOnly names; empty when the
// line does not parse or has no such switch. The mode's one reading of the
// line: the library reads the line it is handed on its own.
std::wstring ScheduleProjectFileOf(const wchar_t* commandLine);
// 1 when the command line parses, has the switch ScheduleOnly and its value
// names a file that can be opened.
int IsScheduleCommandLine(const wchar_t* commandLine);

// The framework without skins; skipFramework leaves the framework out (only
// the common controls are set up). InitScheduleModeUi returns 1.
int InitScheduleModeUi(int skipFramework);
void UninitScheduleModeUi(int skipFramework);
// Loads every "*.dll" of the program folder's "VepricDll" folder as a
// framework module by its full path. Neither the current folder nor PATH is
// changed for it: a scheduled run starts from wherever its starter was, and
// nothing it loads later may be looked up in the plug-in folder. Returns 1.
int LoadScheduleModePlugins(const wchar_t* programFolder);
// How many framework modules are loaded now.
size_t LoadedScheduleModePluginCount();

// The callbacks of the block this mode hands over (all on the worker).
// 0 once the context's run was asked to stop (its window closed, the end of
// the session, or its stop event set), else 1. Asked at every file: the close
// is a flag read, the project's event is answered from the library's watch
// of it (a flag read too) while the library's run watches it, and looked at
// only when no run of the library does.
int WINAPI ScheduleShouldContinue(const wchar_t* text, int value, void* context);
// 1 only when the handle is signalled (or null: nothing to wait for); 0 on a
// time-out or a failed wait. pump dispatches the calling thread's messages
// while it waits.
int WINAPI ScheduleWait(HANDLE handle, DWORD milliseconds, int pump);
// Nobody is there to answer in this mode: every question gets 1.
int WINAPI ScheduleAnswerMessage(UINT textNumber, DWORD style, void* context);

class CScheduleRunWnd : public atl::CWindowImplRoot, public CWorkerThread {
 public:
  // The project file as ScheduleProjectFileOf reads it from the line.
  explicit CScheduleRunWnd(const wchar_t* commandLine);
  CScheduleRunWnd(const wchar_t* commandLine, std::wstring projectFile);
  ~CScheduleRunWnd() override;

  // Creates the hidden window (which starts the worker) and runs the message
  // loop until the window is gone. The loop's exit code; 0 when the window
  // could not be created.
  static int Run(const wchar_t* commandLine, const std::wstring& projectFile);

  // The window and its worker on an object of the caller's (UI thread).
  int RunWindow();
  // The block as this mode fills it.
  void FillCallbacks(ScheduleRunCallbacks& block);
  HANDLE StopEvent() const { return m_stopEvent.load(); }
  // Whether the run was asked to stop: the window was closed or the session
  // ends, or the project's stop event is set (from the library's watch while
  // its run watches the event). Worker thread.
  bool StopAsked();
  const std::wstring& CommandLine() const { return m_commandLine; }
  // Called by the status callback: the library's run, which asks it only
  // once it holds the project's run lock itself, is left the only holder, so
  // that the project goes the moment that run lets it go (after its log).
  // Worker thread; nothing on any other thread.
  void LeaveProjectToRun();

  BEGIN_MSG_MAP(CScheduleRunWnd)
  MESSAGE_HANDLER(WM_CREATE, OnCreate)
  MESSAGE_HANDLER(WM_CLOSE, OnClose)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  MESSAGE_HANDLER(WM_QUERYENDSESSION, OnQueryEndSession)
  MESSAGE_HANDLER(WM_ENDSESSION, OnEndSession)
  END_MSG_MAP()

 protected:
  // CWorkerThread: the worker's body (ThreadProc of the mode).
  DWORD Run() override;
  // Loads the library, calls it with the command line and the block, frees it.
  // A test puts its own run in place.
  virtual void CallScheduleLibrary(ScheduleRunCallbacks& block);

  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnQueryEndSession(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnEndSession(UINT, WPARAM ending, LPARAM, BOOL& handled);

 private:
  // Asks the run to stop for good and sets its stop event (UI thread).
  void AskRunToStop();
  static bool RegisterWindowClass(HINSTANCE instance);
  // Reads the project file and makes the stop event of
  // this process, which a close or the end of the session can set from the
  // window's creation on (UI thread, before the window).
  void MakeStopEvent();
  // Takes the project's stop event in place of this process's (worker,
  // before the library is called). Only the run that holds the project's
  // run lock makes it, and clears a stop left set by an earlier run; a
  // second start only opens one that exists, and changes nothing of it.
  void TakeProjectStop(bool runLockHeld);
  // Lets the project's run lock of the worker go (worker; once).
  void LetProjectGo();

  std::wstring m_commandLine;
  // What the line's ScheduleOnly names.
  std::wstring m_projectFile;
  // The project's StopID, empty when its project cannot be read.
  std::wstring m_stopName;
  // This process's event, set by a close before the project's is taken.
  CHandle m_ownStop;
  // The project's event, once the worker has taken it.
  CHandle m_projectStop;
  // The stop event: m_ownStop, then m_projectStop (both threads).
  std::atomic<HANDLE> m_stopEvent{nullptr};
  // Set by the worker when this start holds the project's run lock: only
  // then is a close or the end of the session set on the project's event.
  std::atomic<bool> m_holdsProject{false};
  // Set once a close or the end of the session asked the run to stop.
  std::atomic<bool> m_stopRequested{false};
  // The library's answer of what its run's watch has seen, while the
  // library is loaded (worker).
  std::atomic<PFN_SBE_StopSeen> m_runStopSeen{nullptr};
  // The project's run lock the worker holds while the library runs (worker).
  CProjectRunLock* m_runLock = nullptr;
  DWORD m_workerThread = 0;
  // Set by the worker once the library has returned.
  std::atomic<bool> m_libraryReturned{false};
  // UI thread: inside OnClose's join.
  bool m_closing = false;
};
