// The schedule-only mode inside one process: the callbacks it hands over, its
// hidden window and worker, the command-line test and the plug-in loader.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTestKit.h"
#include "Format.h"
#include "ProjectEvents.h"
#include "ScheduleApp.h"
#include "ScheduleRunWnd.h"
#include "ScheduleTestKit.h"

using namespace testkit;
using namespace schedtest;

namespace {

class Event {
 public:
  explicit Event(bool signalled) : m_handle(CreateEventW(nullptr, TRUE, signalled, nullptr)) {}
  ~Event() { CloseHandle(m_handle); }
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// A handle whose wait fails: a closed one.
HANDLE ClosedHandle()
{
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(event);
  return event;
}

TEST(ScheduleWait, OnlyASignalledHandleIsSuccess)
{
  Event signalled(true), unsignalled(false);
  struct Case {
    const char* what;
    HANDLE handle;
    DWORD milliseconds;
    int expected;
  } cases[] = {
      {"signalled", signalled.Get(), 0, 1},          {"signalled, waiting", signalled.Get(), 1000, 1},
      {"time-out at once", unsignalled.Get(), 0, 0}, {"time-out after a while", unsignalled.Get(), 50, 0},
      {"failed wait", ClosedHandle(), 0, 0},         {"nothing to wait for", nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScheduleWait(c.handle, c.milliseconds, 0), c.expected) << c.what << ", without pumping";
    EXPECT_EQ(ScheduleWait(c.handle, c.milliseconds, 1), c.expected) << c.what << ", pumping";
  }
}

// The pumping wait serves the thread's window messages; the plain one does not.
TEST(ScheduleWait, PumpingServesTheThreadsMessagesMeanwhile)
{
  static std::atomic<int> served{0};
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP + 7)
      ++served;
    return DefWindowProcW(window, message, wParam, lParam);
  };
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ScheduleWaitProbe";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"ScheduleWaitProbe", L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  Event unsignalled(false);
  for (int pump : {0, 1}) {
    served = 0;
    PostMessageW(window, WM_APP + 7, 0, 0);
    EXPECT_EQ(ScheduleWait(unsignalled.Get(), 30, pump), 0);
    EXPECT_EQ(served.load(), pump) << "pump " << pump;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
  }
  DestroyWindow(window);
}

TEST(ScheduleCallbacks, StatusAsksToStopOnlyWhenTheStopEventIsSet)
{
  EXPECT_EQ(ScheduleShouldContinue(L"x", 0, nullptr), 1);
  CScheduleRunWnd noProject(L"");
  EXPECT_EQ(ScheduleShouldContinue(L"x", 0, &noProject), 1);
  EXPECT_EQ(ScheduleAnswerMessage(120, 0x3026, &noProject), 1);
  EXPECT_EQ(ScheduleAnswerMessage(43, 0, nullptr), 1);
}

TEST(ScheduleCommandLine, AsksForTheModeOnlyWithAnExistingProjectFile)
{
  const std::wstring folder = FreshFolder(L'S');
  const std::wstring project = folder + L"my project.xml";
  WriteBytes(project, "<Project/>");
  struct Case {
    std::wstring line;
    int expected;
  } cases[] = {
      {L" /ScheduleOnly:\"" + project + L"\" /PrjGUID:\"{1}\" /Folder:\"D:\\\"", 1},
      {L"-SCHEDULEONLY:\"" + project + L"\"", 1},
      {L"/ScheduleOnly:\"" + folder + L"missing.xml\"", 0},
      {L"/ScheduleOnly:\"" + folder + L"\"", 0},
      {L"/PrjGUID:\"{1}\" /Folder:\"D:\\\"", 0},
      {L"/ScheduleOnly:", 0},
      {L"   \t ", 0},
      {L"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsScheduleCommandLine(c.line.c_str()), c.expected) << c.line;
  EXPECT_EQ(IsScheduleCommandLine(nullptr), 0);
  // Not a scheduled run: the program goes on with its interactive start.
  EXPECT_EQ(RunScheduleApp(GetModuleHandleW(nullptr), (L"/ScheduleOnly:\"" + folder + L"no.xml\"").c_str()), 0);
  EXPECT_EQ(RunScheduleAppEntry(GetModuleHandleW(nullptr), L""), 1);
}

TEST(SchedulePlugins, LoadsTheFolderModulesWithoutTouchingTheCurrentFolderOrPath)
{
  const std::wstring program = FreshFolder(L'S');
  MakeFolders(program + L"VepricDll");
  const std::wstring bin = BinFolder() + L"\\";
  // Two framework modules (any DLL serves), and entries that are none.
  ASSERT_TRUE(CopyFileW((bin + L"FaldorRes.dll").c_str(), (program + L"VepricDll\\one.dll").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((bin + L"FaldorRes.dll").c_str(), (program + L"VepricDll\\TWO.DLL").c_str(), FALSE));
  WriteBytes(program + L"VepricDll\\notes.txt", "x");
  WriteBytes(program + L"VepricDll\\x.dl", "x");
  MakeFolders(program + L"VepricDll\\folder.dll");

  wchar_t before[MAX_PATH], after[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  std::wstring pathBefore(32767, L'\0'), pathAfter(32767, L'\0');
  pathBefore.resize(GetEnvironmentVariableW(L"PATH", pathBefore.data(), 32767));
  ASSERT_EQ(LoadedScheduleModePluginCount(), 0u);

  EXPECT_EQ(LoadScheduleModePlugins(program.substr(0, program.size() - 1).c_str()), 1);
  EXPECT_EQ(LoadedScheduleModePluginCount(), 2u);
  GetCurrentDirectoryW(MAX_PATH, after);
  pathAfter.resize(GetEnvironmentVariableW(L"PATH", pathAfter.data(), 32767));
  EXPECT_STREQ(after, before);
  EXPECT_EQ(pathAfter, pathBefore);
  EXPECT_NE(GetModuleHandleW((program + L"VepricDll\\one.dll").c_str()), nullptr);

  UninitScheduleModeUi(1);
  EXPECT_EQ(LoadedScheduleModePluginCount(), 0u);
  EXPECT_EQ(GetModuleHandleW((program + L"VepricDll\\one.dll").c_str()), nullptr);
  EXPECT_EQ(LoadScheduleModePlugins(L""), 1);
  EXPECT_EQ(LoadScheduleModePlugins((program + L"none").c_str()), 1);
  EXPECT_EQ(LoadedScheduleModePluginCount(), 0u);
}

// A fresh category project of the S: drive, with its stop event held as the
// schedule list holds it.
struct HeldNightlyProject {
  ScopedCom com;
  const std::wstring folder = FreshFolder(L'S');
  StoredProject project = WriteCategoryProject(folder, L"Nightly", L'S', {L"JPG"});
  NamedEvent stop{project.stopId};
  std::wstring CommandLine() const { return CommandLineFor(project, L"D:\\x"); }
};

// A first start's run, on a thread of its own: it holds the project's run
// lock from the object's making until LetGo.
class FirstRunHoldingTheLock {
 public:
  explicit FirstRunHoldingTheLock(const std::wstring& stopId)
      : m_thread([this, stopId] {
          const CProjectRunLock lock(stopId);
          had = lock.Held();
          SetEvent(m_held);
          WaitForSingleObject(m_release, INFINITE);
        })
  {
    WaitForSingleObject(m_held, INFINITE);
  }
  ~FirstRunHoldingTheLock() { LetGo(); }
  FirstRunHoldingTheLock(const FirstRunHoldingTheLock&) = delete;
  FirstRunHoldingTheLock& operator=(const FirstRunHoldingTheLock&) = delete;
  void LetGo()
  {
    if (!m_thread.joinable())
      return;
    SetEvent(m_release);
    m_thread.join();
    CloseHandle(m_held);
    CloseHandle(m_release);
  }
  bool had = false;  // the run took the lock

 private:
  HANDLE m_held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread m_thread;
};

// A window whose library run is the test's: it records what the worker saw.
class ProbeRunWnd : public CScheduleRunWnd {
 public:
  using CScheduleRunWnd::CScheduleRunWnd;
  enum Mode {
    kInspect,
    kCloseFromOutside,
    kEndSession,
    kStopFromOutside,
    kSessionEnding,
    kSessionGoesOn,
    kCloseAlone,
    kRunsAsTheLibraryDoes
  };
  Mode mode = kInspect;
  ScheduleRunCallbacks seen = {};
  HWND window = nullptr;
  std::atomic<bool> libraryDone{false};
  bool doneWhenDestroyed = false;
  bool threadGoneWhenDestroyed = false;
  int statusBefore = -1, statusAfter = -1;
  bool stopSeenAfterClose = false;
  bool sentAnsweredDuringClose = false;
  // kStopFromOutside: the project's stop event as another process holds it,
  // and the answers after it was set, reset and set again.
  HANDLE outsideStop = nullptr;
  int statusSet = -1, statusReset = -1, statusSetAgain = -1;
  // Whether the stop event existed when the window was being created, and
  // whether it was set when the library was called.
  bool eventAtCreate = false;
  bool eventSetAtCall = false;
  // kCloseFromOutside: the answer after the event was reset behind the close.
  int statusAfterCloseAndReset = -1;
  // kRunsAsTheLibraryDoes: whether another start could have the project
  // while the run held it, and once it had let it go (its log written), with
  // the library not yet returned.
  bool freeWhileHeld = true, freeOnceLetGo = false;
  std::wstring stopId;

  BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override
  {
    if (message == WM_CREATE)
      eventAtCreate = StopEvent() != nullptr;
    return CScheduleRunWnd::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
  }

 protected:
  void CallScheduleLibrary(ScheduleRunCallbacks& block) override
  {
    seen = block;
    window = m_hWnd;
    eventSetAtCall = StopEvent() && WaitForSingleObject(StopEvent(), 0) == WAIT_OBJECT_0;
    if (mode == kCloseFromOutside) {
      // Someone closes the window while the library still runs: the run is
      // asked to stop, and what it sends the window meanwhile is answered.
      PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      stopSeenAfterClose =
          WaitForSingleObject(StopEvent(), 20000) == WAIT_OBJECT_0 && block.status(L"copying", 30, block.context) == 0;
      DWORD_PTR answer = 0;
      sentAnsweredDuringClose = SendMessageTimeoutW(m_hWnd, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &answer) != 0;
      // A close is for good: whatever becomes of the event, the run stops.
      ResetEvent(StopEvent());
      statusAfterCloseAndReset = block.status(L"copying", 40, block.context);
    } else if (mode == kEndSession) {
      statusBefore = block.status(L"copying", 10, block.context);
      SendMessageW(m_hWnd, WM_QUERYENDSESSION, 0, 0);
      statusAfter = block.status(L"copying", 20, block.context);
    } else if (mode == kSessionEnding || mode == kSessionGoesOn) {
      // Only the end itself, as a forced end of the session sends it.
      statusBefore = block.status(L"copying", 10, block.context);
      SendMessageW(m_hWnd, WM_ENDSESSION, mode == kSessionEnding ? TRUE : FALSE, 0);
      statusAfter = block.status(L"copying", 20, block.context);
    } else if (mode == kCloseAlone) {
      // Closed from outside while the library runs: the answer once the
      // close has been taken.
      PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      statusAfter = FirstStopAnswer(block);
    } else if (mode == kRunsAsTheLibraryDoes) {
      const auto takenElsewhere = [this] {
        bool held = false;
        std::thread([&] { held = CProjectRunLock(stopId).Held(); }).join();
        return held;
      };
      {
        CProjectRunLock run(stopId);
        block.status(L"copying", 10, block.context);
        freeWhileHeld = takenElsewhere();
        run.Release();
      }
      // What the library does after its run (its clean-up) comes now.
      freeOnceLetGo = takenElsewhere();
    } else if (mode == kStopFromOutside) {
      statusBefore = block.status(L"copying", 10, block.context);
      SetEvent(outsideStop);
      statusSet = FirstStopAnswer(block);
      // The library resets a stop left over from an earlier run: the run goes on.
      ResetEvent(outsideStop);
      statusReset = block.status(L"copying", 30, block.context);
      SetEvent(outsideStop);
      statusSetAgain = FirstStopAnswer(block);
    }
    libraryDone = true;
  }
  // The status answers until one is 0 (the watch of the event has seen the
  // stop), for at most 20 s; the last answer.
  static int FirstStopAnswer(ScheduleRunCallbacks& block)
  {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    int answer = 1;
    while (answer != 0 && GetTickCount64() < deadline) {
      answer = block.status(L"copying", 20, block.context);
      if (answer)
        SwitchToThread();
    }
    return answer;
  }
  void OnFinalMessage(HWND) override
  {
    doneWhenDestroyed = libraryDone.load();
    threadGoneWhenDestroyed = ThreadHandle() == nullptr;
  }
};

TEST(ScheduleRunWindow, HandsOverTheBlockOfThisMode)
{
  ProbeRunWnd probe(L"/ScheduleOnly:\"S:\\none.xml\"");
  EXPECT_EQ(probe.RunWindow(), 0);
  EXPECT_TRUE(probe.libraryDone.load());
  EXPECT_EQ(probe.seen.size, sizeof(ScheduleRunCallbacks));
  EXPECT_NE(probe.seen.owner, nullptr);
  EXPECT_EQ(probe.seen.owner, probe.window);
  EXPECT_EQ(probe.seen.status, &ScheduleShouldContinue);
  EXPECT_EQ(probe.seen.wait, &ScheduleWait);
  EXPECT_EQ(probe.seen.message, &ScheduleAnswerMessage);
  EXPECT_EQ(probe.seen.progress, nullptr);
  EXPECT_EQ(probe.seen.context, &probe);
  EXPECT_EQ(probe.seen.result, 0);
  // A project that cannot be read still gives the run a stop event of this
  // process (nothing else can name it).
  EXPECT_NE(probe.StopEvent(), nullptr);
  EXPECT_FALSE(IsWindow(probe.window));
}

TEST(ScheduleRunWindow, CloseWaitsForTheLibraryBeforeTheWindowGoes)
{
  ProbeRunWnd probe(L"");
  probe.mode = ProbeRunWnd::kCloseFromOutside;
  EXPECT_EQ(probe.RunWindow(), 0);
  EXPECT_TRUE(probe.doneWhenDestroyed);
  EXPECT_TRUE(probe.threadGoneWhenDestroyed);
  EXPECT_TRUE(probe.stopSeenAfterClose);
  EXPECT_TRUE(probe.sentAnsweredDuringClose);
  EXPECT_EQ(probe.statusAfterCloseAndReset, 0);
  // The window could be closed from its creation on: its stop event was there.
  EXPECT_TRUE(probe.eventAtCreate);
}

TEST(ScheduleRunWindow, OnlyAGuidTextNamesTheStopEvent)
{
  ScopedCom com;
  const std::wstring folder = FreshFolder(L'S');
  // A project whose StopID names another program's event.
  const std::wstring foreign = L"UvScheduleModeForeignEvent";
  NamedEvent other(foreign);
  WriteBytes(
      folder + L"project.xml",
      "<?xml version=\"1.0\"?><Project prjID=\"UvScheduleModeForeignRunning\" StopID=\"UvScheduleModeForeignEvent\">"
      "<Backup><Option><ProjectName>x</ProjectName><BackupProject>2</BackupProject></Option></Backup></Project>");
  ProbeRunWnd probe((L"/ScheduleOnly:\"" + folder + L"project.xml\"").c_str());
  probe.mode = ProbeRunWnd::kEndSession;
  EXPECT_EQ(probe.RunWindow(), 0);
  // The end of the session stops the run through its own event only.
  EXPECT_EQ(probe.statusAfter, 0);
  EXPECT_FALSE(other.IsSet());
}

TEST(ScheduleRunWindow, EndOfSessionSetsTheProjectsStopEvent)
{
  const HeldNightlyProject nightly;
  ASSERT_FALSE(nightly.project.stopId.empty());
  ProbeRunWnd probe(nightly.CommandLine().c_str());
  probe.mode = ProbeRunWnd::kEndSession;
  EXPECT_EQ(probe.RunWindow(), 0);
  EXPECT_EQ(probe.statusBefore, 1);
  EXPECT_EQ(probe.statusAfter, 0);
  EXPECT_TRUE(nightly.stop.IsSet());
}

TEST(ScheduleRunWindow, AStopSetFromOutsideIsAnsweredUntilTheEventIsReset)
{
  const HeldNightlyProject nightly;
  ProbeRunWnd probe(nightly.CommandLine().c_str());
  probe.mode = ProbeRunWnd::kStopFromOutside;
  probe.outsideStop = nightly.stop.Get();
  EXPECT_EQ(probe.RunWindow(), 0);
  EXPECT_EQ(probe.statusBefore, 1);
  EXPECT_EQ(probe.statusSet, 0);
  EXPECT_EQ(probe.statusReset, 1);
  EXPECT_EQ(probe.statusSetAgain, 0);
}

}  // namespace

namespace {

TEST(ScheduleRunWindow, AStopLeftSetByAnEarlierRunIsClearedWhenTheEventIsMade)
{
  // The schedule list holds the event, which it set to stop a run that was
  // killed before it could reset it.
  const HeldNightlyProject nightly;
  SetEvent(nightly.stop.Get());
  ProbeRunWnd probe(nightly.CommandLine().c_str());
  probe.mode = ProbeRunWnd::kStopFromOutside;
  probe.outsideStop = nightly.stop.Get();
  EXPECT_EQ(probe.RunWindow(), 0);
  EXPECT_TRUE(probe.eventAtCreate);
  EXPECT_FALSE(probe.eventSetAtCall);
  EXPECT_EQ(probe.statusBefore, 1);
  // A stop set from then on is this run's.
  EXPECT_EQ(probe.statusSet, 0);
}

TEST(ScheduleRunWindow, TheEndOfTheSessionToldWithoutAskingStopsTheRun)
{
  const HeldNightlyProject nightly;
  const struct {
    const char* what;
    ProbeRunWnd::Mode mode;
    int statusAfter;
    bool stopSet;
  } cases[] = {
      {"the session ends", ProbeRunWnd::kSessionEnding, 0, true},
      {"the end was called off", ProbeRunWnd::kSessionGoesOn, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEvent(nightly.stop.Get());
    ProbeRunWnd probe(nightly.CommandLine().c_str());
    probe.mode = c.mode;
    EXPECT_EQ(probe.RunWindow(), 0);
    EXPECT_EQ(probe.statusBefore, 1);
    EXPECT_EQ(probe.statusAfter, c.statusAfter);
    EXPECT_EQ(nightly.stop.IsSet(), c.stopSet);
  }
}

TEST(ScheduleRunWindow, ASecondStartLeavesTheStopOfTheRunningRunAsItIs)
{
  const HeldNightlyProject nightly;
  // The first start's run holds the project's run lock, and was asked to stop.
  FirstRunHoldingTheLock first(nightly.project.stopId);
  SetEvent(nightly.stop.Get());
  ProbeRunWnd second(nightly.CommandLine().c_str());
  EXPECT_EQ(second.RunWindow(), 0);
  first.LetGo();
  EXPECT_TRUE(first.had);
  EXPECT_TRUE(second.eventAtCreate);
  EXPECT_TRUE(second.eventSetAtCall);
  EXPECT_TRUE(nightly.stop.IsSet());
}

TEST(ScheduleRunWindow, AClosedSecondStartEndsAloneAndLeavesTheRunningRunGoing)
{
  const HeldNightlyProject nightly;
  FirstRunHoldingTheLock first(nightly.project.stopId);
  const struct {
    const char* what;
    ProbeRunWnd::Mode mode;
  } cases[] = {
      {"closed", ProbeRunWnd::kCloseAlone},
      {"the session ends", ProbeRunWnd::kSessionEnding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEvent(nightly.stop.Get());
    ProbeRunWnd second(nightly.CommandLine().c_str());
    second.mode = c.mode;
    EXPECT_EQ(second.RunWindow(), 0);
    // The second start stops; the run that holds the project is not told to.
    EXPECT_EQ(second.statusAfter, 0);
    EXPECT_FALSE(nightly.stop.IsSet());
  }
  first.LetGo();
}

// The run of the library holds the project while it runs; once that run
// has let it go (after its log) the project is free, before the library
// returns and ends (its clean-up may wait for its threads).
TEST(ScheduleRunWindow, TheProjectGoesWhenTheRunLetsItGoNotWhenTheLibraryEnds)
{
  ScopedCom com;
  const std::wstring folder = FreshFolder(L'S');
  StoredProject project = WriteCategoryProject(folder, L"Nightly", L'S', {L"JPG"});
  ProbeRunWnd run(CommandLineFor(project, L"D:\\x").c_str());
  run.mode = ProbeRunWnd::kRunsAsTheLibraryDoes;
  run.stopId = project.stopId;
  EXPECT_EQ(run.RunWindow(), 0);
  EXPECT_FALSE(run.freeWhileHeld);
  EXPECT_TRUE(run.freeOnceLetGo);
}

// A run killed while it held its project's run lock leaves the lock's mutex
// abandoned: the next run takes it. A lock a live run holds is refused to
// another until it is let go.
TEST(ProjectRunLock, AnAbandonedLockIsTakenAndAHeldOneRefusedUntilLetGo)
{
  GUID guid{};
  ASSERT_EQ(CoCreateGuid(&guid), S_OK);
  const std::wstring stopId = FormatGuidStr(guid);
  const std::wstring name = ProjectRunLockName(stopId);
  ASSERT_FALSE(name.empty());
  CHandle killedRun;
  std::thread([&] { killedRun.Reset(CreateMutexW(nullptr, TRUE, name.c_str())); }).join();
  ASSERT_TRUE(killedRun);
  const auto takenOnAnotherThread = [&] {
    bool held = false;
    std::thread([&] { held = CProjectRunLock(stopId).Held(); }).join();
    return held;
  };
  {
    const CProjectRunLock run(stopId);
    EXPECT_TRUE(run.Held());
    EXPECT_FALSE(takenOnAnotherThread());
  }
  EXPECT_TRUE(takenOnAnotherThread());
}

}  // namespace
