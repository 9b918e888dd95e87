// A second start of a scheduled project while its run holds it, by the real
// program: the start is refused, and what the run that holds the project
// records (its result in the schedule list, its log with the counts) stays
// as that run leaves it, whether the refusal comes while the run goes on or
// once the run has recorded its end and is letting the project go; the
// refusal is said in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "EngineTestKit.h"
#include "ScheduleFile.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

constexpr DWORD kProcessEndMs = 120000;
const wchar_t kRefusal[] = L"This backup was started while it was still running.";
const wchar_t kCompleted[] = L"Result:   The backup is complete.\r\n";
const wchar_t kStopped[] = L"Result:   The backup was stopped.";

size_t Occurrences(const std::wstring& text, const std::wstring& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// The schedule list's mutex, held on a thread of its own (a mutex belongs to
// the thread that took it) until released: a run's end then waits to be
// recorded.
class ListHolder {
 public:
  ListHolder()
      : m_taken(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
  {
    m_thread = std::thread([this] {
      HANDLE mutex = CreateMutexW(nullptr, FALSE, kScheduleListMutexName);
      WaitForSingleObject(mutex, INFINITE);
      SetEvent(m_taken);
      WaitForSingleObject(m_release, INFINITE);
      ReleaseMutex(mutex);
      CloseHandle(mutex);
    });
    WaitForSingleObject(m_taken, INFINITE);
  }
  ~ListHolder()
  {
    SetEvent(m_release);
    m_thread.join();
    CloseHandle(m_taken);
    CloseHandle(m_release);
  }

 private:
  HANDLE m_taken, m_release;
  std::thread m_thread;
};

bool SetNamedEvent(const std::wstring& name)
{
  HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
  if (!event)
    return false;
  const bool set = SetEvent(event) != FALSE;
  CloseHandle(event);
  return set;
}

bool IsNamedEventSet(const std::wstring& name)
{
  HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
  if (!event)
    return false;
  const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
  CloseHandle(event);
  return set;
}

class ScheduleRefusal : public ScheduleCase {
 protected:
  void SetUp() override
  {
    ScheduleCase::SetUp();
    WritePhotos(m_source, 20);
    m_project = WriteCategoryProject(m_stores, L"Nightly", L'W', {L"JPG"});
    AddSchedule(m_project);
    m_target = m_destination + L"Nightly";
  }

  // A file whose copy lasts far longer than a start of the program takes
  // (sparse: quick to make, long to copy): a run that is to be stopped.
  void AddLargeFile() { ASSERT_TRUE(WriteSparseFile(m_source + L"zz-large.jpg", 512LL << 20)); }

  std::unique_ptr<Process> Start()
  {
    return std::make_unique<Process>(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(m_project, m_target));
  }

  // Until the run of that process holds the project and runs; false when the
  // process ended first.
  bool WaitUntilRunning(Process& run)
  {
    while (!IsNamedEventSet(m_project.prjId)) {
      if (WaitForSingleObject(run.Handle(), 5) != WAIT_TIMEOUT)
        return false;
    }
    return true;
  }

  // A start refused while the project is held: it ends by itself, and
  // makes no folder beside the holding run's.
  void StartRefused(const std::string& label)
  {
    std::unique_ptr<Process> second = Start();
    ASSERT_TRUE(second->Started()) << label << ": error " << second->Error();
    EXPECT_EQ(second->Wait(kProcessEndMs), 0) << label;
    for (const std::wstring& entry : FilesBelow(m_destination))
      EXPECT_EQ(entry.rfind(L"Nightly\\", 0), 0u) << label;
  }

  StoredProject m_project;
  std::wstring m_target;
};

enum HolderEnd { kCompletes, kIsStopped };
enum RefusalMoment { kWhileItRuns, kOnceItHasRecorded };

TEST_F(ScheduleRefusal, TheHoldersRecordStaysAndTheRefusalIsAddedToItsLog)
{
  const struct {
    const char* name;
    HolderEnd end;
    RefusalMoment moment;
  } cases[] = {
      {"completed, refused while it runs", kCompletes, kWhileItRuns},
      {"completed, refused once it has recorded", kCompletes, kOnceItHasRecorded},
      {"stopped, refused while it runs", kIsStopped, kWhileItRuns},
      {"stopped, refused once it has recorded", kIsStopped, kOnceItHasRecorded},
  };
  bool largeFile = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.end == kIsStopped && !largeFile) {
      AddLargeFile();
      largeFile = true;
    }
    RemoveTree(m_target);
    // A run that completes waits for the list to record its end while the
    // refusal comes.
    std::unique_ptr<ListHolder> list;
    if (c.moment == kWhileItRuns && c.end == kCompletes)
      list = std::make_unique<ListHolder>();
    std::unique_ptr<Process> first = Start();
    ASSERT_TRUE(first->Started()) << "error " << first->Error();
    ASSERT_TRUE(WaitUntilRunning(*first));
    std::wstring recordedLog;
    ScheduleRecord recorded;
    if (c.moment == kWhileItRuns) {
      StartRefused(c.name);
      list.reset();
      if (c.end == kIsStopped) {
        ASSERT_TRUE(SetNamedEvent(m_project.stopId));
      }
      ASSERT_NE(first->Wait(kProcessEndMs), -1);
    } else {
      if (c.end == kIsStopped) {
        ASSERT_TRUE(SetNamedEvent(m_project.stopId));
      }
      ASSERT_NE(first->Wait(kProcessEndMs), -1);
      recordedLog = LogText(m_project.key);
      ASSERT_TRUE(ReadSchedule(m_project.key, recorded));
      // The run has recorded its end and not yet let the project go.
      RunLockHolder ending(m_project.stopId);
      ASSERT_TRUE(ending.Had());
      StartRefused(c.name);
    }
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(m_project.key, record));
    EXPECT_EQ(record.lastResult, c.end == kCompletes ? kScheduleRunSucceeded : kScheduleRunStopped);
    const std::wstring log = LogText(m_project.key);
    EXPECT_NE(log.find(c.end == kCompletes ? kCompleted : kStopped), std::wstring::npos);
    EXPECT_NE(log.find(L"Files copied:"), std::wstring::npos);
    EXPECT_EQ(Occurrences(log, kRefusal), 1u);
    if (c.moment == kOnceItHasRecorded) {
      // Left as the run wrote it, the refusal below.
      EXPECT_EQ(memcmp(&record.lastRun, &recorded.lastRun, sizeof(SYSTEMTIME)), 0);
      EXPECT_GT(log.size(), recordedLog.size());
      EXPECT_EQ(log.substr(0, std::min(log.size(), recordedLog.size())), recordedLog);
      EXPECT_NE(log.find(kRefusal, recordedLog.size()), std::wstring::npos);
    }
    if (c.end == kCompletes)
      EXPECT_TRUE(Exists(m_target + L"\\W"));
    else
      EXPECT_FALSE(Exists(m_target));
  }
}

// Second starts aimed at the last files of a completed run and at its end,
// by the clock: each is refused and said in the log, or comes after the run
// has let the project go and makes a backup of its own; the first run's
// result and counts are never replaced by a refusal.
TEST_F(ScheduleRefusal, SecondStartsAtTheEndOfARunNeverReplaceItsRecord)
{
  // How long a start of the program takes to hold the project, and a run of
  // this selection from its start to its end.
  ULONGLONG toHold = 0, lasted = 0;
  {
    const ULONGLONG begun = GetTickCount64();
    std::unique_ptr<Process> run = Start();
    ASSERT_TRUE(WaitUntilRunning(*run));
    toHold = GetTickCount64() - begun;
    ASSERT_NE(run->Wait(kProcessEndMs), -1);
    lasted = GetTickCount64() - begun;
    RemoveTree(m_target);
  }
  ASSERT_GT(lasted, toHold);
  int tries = 0, kept = 0, said = 0, ranAfter = 0;
  for (int attempt = 0; attempt < 12 && !HasFatalFailure(); ++attempt) {
    const std::string label = "try " + std::to_string(attempt);
    // The second start's hold of the project aimed from the run's last
    // 600 ms (its last files, its finishing, its record) to 100 ms after it.
    const LONGLONG aim = static_cast<LONGLONG>(lasted) - static_cast<LONGLONG>(toHold) - 600 + 700 * attempt / 11;
    const DWORD delay = static_cast<DWORD>(aim > 0 ? aim : 0);
    std::unique_ptr<Process> first = Start();
    ASSERT_TRUE(first->Started()) << label;
    WaitForSingleObject(first->Handle(), static_cast<DWORD>(delay));
    std::unique_ptr<Process> second = Start();
    ASSERT_TRUE(second->Started()) << label;
    ASSERT_NE(first->Wait(kProcessEndMs), -1) << label;
    ASSERT_NE(second->Wait(kProcessEndMs), -1) << label;
    ++tries;
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(m_project.key, record)) << label;
    const std::wstring log = LogText(m_project.key);
    const bool completed = record.lastResult == kScheduleRunSucceeded && log.find(kCompleted) != std::wstring::npos &&
                           log.find(L"Files copied:   20") != std::wstring::npos;
    kept += completed;
    EXPECT_TRUE(completed) << label;
    // A second start that ran made a folder of its own beside the first's.
    const bool secondRan = Exists(m_target + L"0");
    ranAfter += secondRan;
    if (!secondRan) {
      said += Occurrences(log, kRefusal) == 1;
      EXPECT_EQ(Occurrences(log, kRefusal), 1u) << label;
    }
    RemoveTree(m_target);
    RemoveTree(m_target + L"0");
  }
  std::printf(
      "second starts at the end of a run: tries %d, first run's record kept %d, refusals said %d, "
      "ran after it %d\n",
      tries, kept, said, ranAfter);
}

}  // namespace
