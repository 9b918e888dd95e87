// The hidden window of the schedule-only mode and its worker.
#include "ScheduleRunWnd.h"

#include "BackupProject.h"
#include "CommandLine.h"
#include "DriveGuidText.h"
#include "Owners.h"
#include "ProjectEvents.h"
#include "atl/Module.h"

std::wstring ScheduleProjectFileOf(const wchar_t* commandLine)
{
  std::wstring projectFile;
  if (!commandLine || !commandLine[0])
    return projectFile;
  CCommandLine parsed(nullptr, false);
  if (!parsed.Parse(commandLine) || !parsed.GetSwitchValue(L"ScheduleOnly", projectFile))
    projectFile.clear();
  return projectFile;
}

CScheduleRunWnd::CScheduleRunWnd(const wchar_t* commandLine)
    : CScheduleRunWnd(commandLine, ScheduleProjectFileOf(commandLine))
{
}

CScheduleRunWnd::CScheduleRunWnd(const wchar_t* commandLine, std::wstring projectFile)
    : m_commandLine(commandLine ? commandLine : L""), m_projectFile(std::move(projectFile))
{
}

CScheduleRunWnd::~CScheduleRunWnd()
{
  // The worker reads this object's members: it must have ended before they go.
  WaitForExit();
  if (m_hWnd && IsWindow(m_hWnd))
    DestroyWindow(m_hWnd);
  m_stopEvent.store(nullptr);
  m_projectStop.Close();
  m_ownStop.Close();
}

bool CScheduleRunWnd::RegisterWindowClass(HINSTANCE instance)
{
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(instance, kScheduleWindowClass, &existing))
    return true;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &atl::CWindowImplRoot::BoundWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kScheduleWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

int CScheduleRunWnd::Run(const wchar_t* commandLine, const std::wstring& projectFile)
{
  OutputDebugStringW(L"Enter Main window creation");
  CScheduleRunWnd window(commandLine, projectFile);
  const int exitCode = window.RunWindow();
  OutputDebugStringW(L"Leave Main window creation");
  return exitCode;
}

int CScheduleRunWnd::RunWindow()
{
  // A stop event exists before the window does: a close or the end of the
  // session is asked of the window, and finds an event to set whenever it
  // comes.
  MakeStopEvent();
  const HINSTANCE instance = atl::g_appModule.GetModuleInstance();
  RegisterWindowClass(instance);
  OutputDebugStringW(L"Enter m_hWnd = Create(NUL");
  const HWND window =
      CreateBoundWindow(0, kScheduleWindowClass, kScheduleWindowCaption, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!window)
    return 0;
  if (HMENU menu = GetSystemMenu(window, FALSE))
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
  ShowWindow(window, SW_HIDE);
  MSG message = {};
  int exitCode = 0;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1)
      break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return exitCode;
}

LRESULT CScheduleRunWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
  Start();
  return 0;
}

LRESULT CScheduleRunWnd::OnClose(UINT, WPARAM, LPARAM, BOOL& handled)
{
  // A close while the join below dispatches messages (the worker's own, as
  // it ends) is the same close.
  if (m_closing)
    return 0;
  // Closed from outside while the library runs: the run is asked to stop,
  // as at the end of the session.
  if (!m_libraryReturned.load())
    AskRunToStop();
  // The window goes only after the run: the library still calls back into
  // this object until the worker ends. Its calls may send to this thread,
  // so the wait dispatches them.
  m_closing = true;
  Join();
  m_closing = false;
  handled = FALSE;
  return 0;
}

LRESULT CScheduleRunWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
  PostQuitMessage(0);
  handled = FALSE;
  return 0;
}

LRESULT CScheduleRunWnd::OnQueryEndSession(UINT, WPARAM, LPARAM, BOOL&)
{
  // The session may end; the run is asked to stop through its stop event.
  AskRunToStop();
  return 1;
}

LRESULT CScheduleRunWnd::OnEndSession(UINT, WPARAM ending, LPARAM, BOOL&)
{
  // A forced end of the session sends this without asking first: the run
  // stops as when it was asked. An end that was called off changes nothing.
  if (ending)
    AskRunToStop();
  return 0;
}

void CScheduleRunWnd::AskRunToStop()
{
  // Kept first, so that whoever sees the event set also gets the stop
  // answered, and the answer stays whatever becomes of the event.
  m_stopRequested.store(true);
  // A start that was refused ends alone: the run of the start that holds
  // the project is not its to stop.
  const HANDLE stop = m_stopEvent.load();
  if (stop && (stop == m_ownStop.Get() || m_holdsProject.load()))
    SetEvent(stop);
}

void CScheduleRunWnd::FillCallbacks(ScheduleRunCallbacks& block)
{
  block = ScheduleRunCallbacks{};
  block.size = sizeof(ScheduleRunCallbacks);
  block.owner = m_hWnd;
  block.status = &ScheduleShouldContinue;
  block.wait = &ScheduleWait;
  block.message = &ScheduleAnswerMessage;
  block.progress = nullptr;
  block.context = this;
  block.result = 0;
}

void CScheduleRunWnd::MakeStopEvent()
{
  CBackupProject project;
  CProjectReader reader;
  m_stopName.clear();
  if (!m_projectFile.empty() && reader.LoadFile(m_projectFile.c_str(), project, nullptr))
    m_stopName = project.stopId;
  // Nothing of the project is touched before this start knows whether it
  // runs it: another start may hold the project, and its run relies on its
  // stop event as it is.
  m_ownStop.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  m_stopEvent.store(m_ownStop.Get());
}

void CScheduleRunWnd::TakeProjectStop(bool runLockHeld)
{
  bool existed = false;
  CHandle stop = runLockHeld ? OpenProjectEvent(m_stopName, &existed) : OpenExistingProjectEvent(m_stopName);
  // The run that holds the project finds its event set only when the stop
  // was set before any start of this run made or opened it: it was left by
  // an earlier run (one that was killed, or that ended just before). Every
  // stop set from the moment the event is there is this run's.
  if (runLockHeld && existed && !m_stopRequested.load() && WaitForSingleObject(stop.Get(), 0) == WAIT_OBJECT_0)
    ResetEvent(stop.Get());
  if (stop) {
    m_projectStop = std::move(stop);
    m_holdsProject.store(runLockHeld);
    m_stopEvent.store(m_projectStop.Get());
    // A close that came before the event was taken stops the run that holds
    // the project, never one of another start.
    if (runLockHeld && m_stopRequested.load())
      SetEvent(m_projectStop.Get());
  }
}

bool CScheduleRunWnd::StopAsked()
{
  if (m_stopRequested.load())
    return true;
  // This process's own event is set only together with the flag. The
  // project's is answered by the one watch of it in the process, the run's,
  // while there is one: this is asked at every file.
  if (const PFN_SBE_StopSeen seen = m_runStopSeen.load()) {
    const int answer = seen(m_stopName.c_str());
    if (answer >= 0)
      return answer != 0;
  }
  return m_projectStop && WaitForSingleObject(m_projectStop.Get(), 0) == WAIT_OBJECT_0;
}

DWORD CScheduleRunWnd::Run()
{
  OutputDebugStringW(L"Enter ThreadProc");
  {
    // Held on this thread, which the run's library runs on: the run takes
    // the same lock again, and a second start of the project in another
    // process cannot take it. Let go as soon as the library's run has
    // returned (LetProjectGo), before the library and the process end.
    CProjectRunLock runLock(m_stopName, m_projectFile);
    m_runLock = &runLock;
    m_workerThread = GetCurrentThreadId();
    TakeProjectStop(runLock.Held());
    ScheduleRunCallbacks block;
    FillCallbacks(block);
    CallScheduleLibrary(block);
    LetProjectGo();
  }
  m_libraryReturned.store(true);
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  OutputDebugStringW(L"Leave ThreadProc");
  return 0;
}

void CScheduleRunWnd::CallScheduleLibrary(ScheduleRunCallbacks& block)
{
  const CModule library(LoadLibraryW(kScheduleLibraryName));
  if (!library)
    return;
  auto run = reinterpret_cast<PFN_SBE_RunSchedule>(GetProcAddress(library.Get(), kScheduleLibraryExport));
  m_runStopSeen.store(reinterpret_cast<PFN_SBE_StopSeen>(GetProcAddress(library.Get(), kScheduleLibraryStopExport)));
  if (run)
    run(m_commandLine.c_str(), &block);
  m_runStopSeen.store(nullptr);
  // The run has recorded its end and written its log: the project goes now,
  // not after the library's own end (its clean-up waits for its threads).
  LetProjectGo();
}

void CScheduleRunWnd::LeaveProjectToRun()
{
  if (!m_runLock || GetCurrentThreadId() != m_workerThread || !m_runLock->Held())
    return;
  m_runLock->Release();
  m_runLock = nullptr;
}

void CScheduleRunWnd::LetProjectGo()
{
  // A close from now on is no longer this start's to set on the project's
  // event: the next run of the project may hold it.
  m_holdsProject.store(false);
  if (m_runLock)
    m_runLock->Release();
  m_runLock = nullptr;
}
