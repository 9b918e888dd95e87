// The schedule-only mode run as a process, as a due schedule starts it: a
// program whose entry is the mode, the real schedule-runner library, the
// user's schedule list and the monitor stand-in that hears of every save.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EngineTestKit.h"
#include "MonitorCoupling.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "uPlenwick.h"
#include "../common/TestWaits.h"

using namespace testkit;
using namespace schedtest;

namespace {

class ScheduleProcess : public ScheduleCase {
 protected:
  void SetUp() override
  {
    ScheduleCase::SetUp();
    m_target = m_destination + L"Nightly";
    m_mirror = m_target + L"\\W\\" + m_source.substr(3);
    m_log = m_stores + L"monitor.log";
    SetEnvironmentVariableW(L"UV_MONITOR_LOG", m_log.c_str());
  }
  void TearDown() override
  {
    StopMonitor();
    SetEnvironmentVariableW(L"UV_MONITOR_LOG", nullptr);
    ScheduleCase::TearDown();
  }

  StoredProject Scheduled()
  {
    StoredProject project = WriteCategoryProject(m_stores, L"Nightly", L'W', {L"JPG"});
    AddSchedule(project);
    return project;
  }

  void StartMonitor()
  {
    m_monitor = std::make_unique<Process>(BinFile(L"dURIrizuva.exe"), L"");
    ASSERT_TRUE(m_monitor->Started()) << "the monitor did not start: error " << m_monitor->Error();
    WaitUntil([&] { return FindMonitorWindow() != nullptr; });
    ASSERT_NE(FindMonitorWindow(), nullptr);
  }
  void StopMonitor()
  {
    if (!m_monitor)
      return;
    if (HWND window = FindMonitorWindow())
      PostMessageW(window, WM_CLOSE, 0, 0);
    m_monitor->Wait(10000);
    m_monitor.reset();
  }
  // The notices the monitor has written, waiting a while for `expected`.
  int Notices(int expected)
  {
    int count = 0;
    WaitUntil(
        [&] {
          std::istringstream lines(ReadBytes(m_log));
          std::string line;
          count = 0;
          while (std::getline(lines, line))
            count += line.rfind("notice 0 0", 0) == 0 ? 1 : 0;
          return count >= expected;
        },
        5000);
    return count;
  }

  std::unique_ptr<Process> RunHost(const std::wstring& arguments)
  {
    return std::make_unique<Process>(BinFile(L"uv_schedule_host.exe"), arguments);
  }

  std::unique_ptr<Process> m_monitor;
  std::wstring m_target, m_mirror, m_log;
};

TEST_F(ScheduleProcess, BacksUpTheStoredProjectAndTellsTheMonitor)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  WriteBytes(m_source + L"sub\\b.jpg", "photo b");
  WriteBytes(m_source + L"c.txt", "not chosen");
  StoredProject project = Scheduled();
  NamedEvent running(project.prjId);
  StartMonitor();

  auto host = RunHost(L" " + CommandLineFor(project, m_target));
  ASSERT_TRUE(host->Started()) << "the host did not start: error " << host->Error();
  EXPECT_EQ(host->Wait(120000), 0);
  EXPECT_EQ(ReadBytes(m_mirror + L"a.jpg"), "photo a");
  EXPECT_EQ(ReadBytes(m_mirror + L"sub\\b.jpg"), "photo b");
  EXPECT_FALSE(Exists(m_mirror + L"c.txt"));
  EXPECT_FALSE(running.IsSet());
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunSucceeded);
  EXPECT_NE(record.lastRun.wYear, 0);
  // One save of the list: the main program's and the monitor's lookups find
  // the one monitor window, which hears of it from each.
  EXPECT_EQ(Notices(2), 2);
}

TEST_F(ScheduleProcess, StopEventOrTheSessionsEndEndsTheRunEarly)
{
  for (int i = 0; i < 150; ++i)
    WriteBytes(m_source + L"many\\f" + std::to_wstring(i) + L".jpg", Pattern(60000));
  StoredProject project = Scheduled();
  NamedEvent running(project.prjId);
  NamedEvent stop(project.stopId);
  for (bool endSession : {false, true}) {
    const std::wstring target = m_target + (endSession ? L"Session" : L"");
    auto host = RunHost(L" " + CommandLineFor(project, target));
    ASSERT_TRUE(host->Started()) << "the host did not start: error " << host->Error();
    // The run shows itself as running to the schedule list, which stops it.
    ASSERT_EQ(WaitForSingleObject(running.Get(), 60000), WAIT_OBJECT_0) << endSession;
    // No window shows: the mode's one window is hidden.
    HWND window = FindWindowW(L"Kovalume2FScheduleMainFrame", L"Schedule Backup");
    ASSERT_NE(window, nullptr) << endSession;
    EXPECT_FALSE(IsWindowVisible(window)) << endSession;
    if (endSession) {
      DWORD_PTR answer = 0;
      ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 10000, &answer));
      EXPECT_EQ(answer, 1u);
    } else {
      SetEvent(stop.Get());
    }
    EXPECT_EQ(host->Wait(120000), 0) << endSession;
    EXPECT_FALSE(running.IsSet()) << endSession;
    EXPECT_FALSE(Exists(target)) << endSession;
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(project.key, record));
    EXPECT_EQ(record.lastResult, kScheduleRunStopped) << endSession;
  }
}

TEST_F(ScheduleProcess, HardKillMidCopyLeavesNothingTheNextRunIntoTheTargetKeeps)
{
  // One large file (sparse: quick to make, long to copy) after a small one.
  WriteBytes(m_source + L"a.jpg", "photo a");
  const std::wstring big = m_source + L"big.jpg";
  const LONGLONG bigSize = 128LL << 20;
  HANDLE file = CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = bigSize;
  ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
  StoredProject project = Scheduled();
  auto host = RunHost(L" " + CommandLineFor(project, m_target));
  ASSERT_TRUE(host->Started()) << "the host did not start: error " << host->Error();
  const std::wstring stamp = StampOf(host->Handle());
  ASSERT_FALSE(stamp.empty());
  const std::wstring temp = m_target + L"\\~TovCopy" + stamp + L".tmp\\copy";
  // Killed while the large file is being copied: its temporary copy exists.
  bool copying = false;
  WaitUntil(
      [&] {
        WIN32_FILE_ATTRIBUTE_DATA data;
        copying = GetFileAttributesExW(temp.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow > (1u << 20);
        return copying || WaitForSingleObject(host->Handle(), 0) != WAIT_TIMEOUT;
      },
      60000);
  ASSERT_TRUE(copying) << "the copy of the large file was not seen";
  ASSERT_TRUE(TerminateProcess(host->Handle(), 9));
  ASSERT_EQ(host->Wait(30000), 9);
  EXPECT_FALSE(Exists(m_mirror + L"big.jpg"));
  // The small file is either whole or not there.
  if (Exists(m_mirror + L"a.jpg")) {
    EXPECT_EQ(ReadBytes(m_mirror + L"a.jpg"), "photo a");
  }
  ASSERT_TRUE(Exists(temp)) << "the killed run's work is there";

  // The next run into the same target: the killed run's copy under way and
  // its claim go, and its own backup is whole.
  auto next = RunHost(L" " + CommandLineFor(project, m_target));
  ASSERT_TRUE(next->Started()) << "the host did not start: error " << next->Error();
  EXPECT_EQ(next->Wait(300000), 0);
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunSucceeded);
  for (const std::wstring& left : FilesBelow(m_destination)) {
    EXPECT_EQ(left.find(L"~TovCopy"), std::wstring::npos) << std::string(left.begin(), left.end());
    EXPECT_EQ(left.find(L"~TovRun"), std::wstring::npos) << std::string(left.begin(), left.end());
  }
  EXPECT_FALSE(Exists(m_target + L"\\~TovCopy" + stamp + L".tmp"));
  // The killed run's whole copies and folders stay: the second run went beside them.
  const std::wstring second = m_target + L"0";
  const std::wstring secondMirror = second + L"\\W\\" + m_source.substr(3);
  EXPECT_EQ(ReadBytes(secondMirror + L"a.jpg"), "photo a");
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW((secondMirror + L"big.jpg").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ((static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, bigSize);
  bool setFile = false;
  for (const std::wstring& name : FilesBelow(second))
    setFile = setFile || (name.find(L'\\') == std::wstring::npos && name.find(L".DUD") != std::wstring::npos);
  EXPECT_TRUE(setFile) << "the second backup is recorded";
  DeleteFileW(big.c_str());
}

TEST_F(ScheduleProcess, MissingProjectFileLeavesTheStartToTheInteractiveProgram)
{
  StoredProject project = Scheduled();
  project.projectFile = m_stores + L"gone.xml";
  auto host = RunHost(L" " + CommandLineFor(project, m_target));
  ASSERT_TRUE(host->Started()) << "the host did not start: error " << host->Error();
  // The host's way of saying that the program would start interactively.
  EXPECT_EQ(host->Wait(60000), 2);
  EXPECT_FALSE(Exists(m_target));
}

}  // namespace
