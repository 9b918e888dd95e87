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
#include "ProjectEvents.h"
#include "ScheduleFile.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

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

std::wstring LogPathOf(const std::wstring& key)
{
  std::wstring path;
  GetScheduleLogFilePath(key.c_str(), path);
  return path;
}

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
      EXPECT_EQ(entry.rfind(L"Nightly\\", 0), 0u) << label << ": " << std::string(entry.begin(), entry.end());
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

const wchar_t kSameIdentity[] = L"another backup project, a copy of this one with the same identity";
const wchar_t kDamaged[] = L"The backup project file is damaged";
const wchar_t kKilledFolders[] = L"A run of this backup was ended before it finished and left these folders.";

// The one lock of the runs' logs, held on the test's thread.
class LogLock {
 public:
  LogLock() : m_mutex(CreateMutexW(nullptr, FALSE, L"uVelmora.ScheduleRunLogs")) { Take(); }
  ~LogLock()
  {
    if (m_held)
      ReleaseMutex(m_mutex);
    CloseHandle(m_mutex);
  }
  void Take()
  {
    WaitForSingleObject(m_mutex, INFINITE);
    m_held = true;
  }
  void Let()
  {
    ReleaseMutex(m_mutex);
    m_held = false;
  }
  // Until a process waits for the lock (it takes it the moment it is let
  // go); false when `process` ended first. The lock is this thread's again
  // afterwards.
  bool UntilWaitedForBy(HANDLE process)
  {
    for (;;) {
      Let();
      if (WaitForSingleObject(m_mutex, 0) == WAIT_TIMEOUT) {
        Take();
        return true;
      }
      m_held = true;
      if (WaitForSingleObject(process, 10) != WAIT_TIMEOUT)
        return false;
    }
  }

 private:
  HANDLE m_mutex;
  bool m_held = false;
};

// A refused start that finds no run to tell (the project is held, as by a
// run that has written its log) never holds the project while it waits for
// the log: a start that comes once the project is let go backs up.
TEST_F(ScheduleRefusal, ARefusedStartNeverKeepsTheNextStartFromRunning)
{
  auto holder = std::make_unique<RunLockHolder>(m_project.stopId);
  ASSERT_TRUE(holder->Had());
  LogLock logs;
  std::unique_ptr<Process> refused = Start();
  ASSERT_TRUE(refused->Started());
  // Refused, it waits for the log.
  ASSERT_TRUE(logs.UntilWaitedForBy(refused->Handle()));
  // The holder lets the project go while the logs stay busy.
  holder.reset();
  std::unique_ptr<Process> next = Start();
  ASSERT_TRUE(next->Started());
  // The next start runs (or ends refused).
  while (!IsNamedEventSet(m_project.prjId) && WaitForSingleObject(next->Handle(), 5) == WAIT_TIMEOUT) {
  }
  logs.Let();
  ASSERT_NE(next->Wait(kProcessEndMs), -1);
  ASSERT_NE(refused->Wait(kProcessEndMs), -1);
  EXPECT_TRUE(Exists(m_target + L"\\W"));
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(m_project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunSucceeded);
  EXPECT_NE(LogText(m_project.key).find(kCompleted), std::wstring::npos);
}

// Once its result and log are written a run has let the project go: a start
// from then on gets it, however long the run's process takes to end.
TEST_F(ScheduleRefusal, ARunLetsTheProjectGoOnceItsLogIsWritten)
{
  for (int attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE(attempt);
    RemoveTree(m_target);
    DeleteFileW(LogPathOf(m_project.key).c_str());
    std::unique_ptr<Process> run = Start();
    ASSERT_TRUE(run->Started());
    bool ended = false;
    while (!ended && LogText(m_project.key).find(L"Files copied:") == std::wstring::npos)
      ended = WaitForSingleObject(run->Handle(), 2) != WAIT_TIMEOUT;
    ASSERT_NE(LogText(m_project.key).find(L"Files copied:"), std::wstring::npos);
    bool killed = true;
    EXPECT_TRUE(ProjectRunLockFree(m_project.stopId, kProjectRunLockGraceMs, &killed));
    EXPECT_FALSE(killed);
    ASSERT_NE(run->Wait(kProcessEndMs), -1);
  }
}

// The run that holds the project is killed in the middle of its copy, after
// starts were refused: the next run of the schedule says those starts and
// names the folder the killed run left, which holds no backup.
TEST_F(ScheduleRefusal, TheNextRunSaysWhatAKilledRunLeftUnsaid)
{
  AddLargeFile();
  RemoveTree(m_target);
  RemoveTree(m_target + L"0");
  std::unique_ptr<Process> first = Start();
  ASSERT_TRUE(first->Started());
  ASSERT_TRUE(WaitUntilRunning(*first));
  // Copying: the photos are there, the large file is under way.
  while (FilesBelow(m_target).size() < 20) {
    ASSERT_EQ(WaitForSingleObject(first->Handle(), 10), static_cast<DWORD>(WAIT_TIMEOUT));
  }
  // Held in the middle of its copy, the run keeps the project while the
  // starts are refused, however soon a quiet machine would end its copy.
  ASSERT_GT(first->Suspend(), 0);
  for (int refused = 0; refused < 3; ++refused)
    StartRefused("refused " + std::to_string(refused));
  ASSERT_TRUE(TerminateProcess(first->Handle(), 9));
  ASSERT_NE(first->Wait(kProcessEndMs), -1);
  ASSERT_TRUE(DeleteFileW((m_source + L"zz-large.jpg").c_str()));
  std::unique_ptr<Process> next = Start();
  ASSERT_TRUE(next->Started());
  ASSERT_EQ(next->Wait(kProcessEndMs), 0);
  const std::wstring log = LogText(m_project.key);
  EXPECT_NE(log.find(kCompleted), std::wstring::npos) << std::string(log.begin(), log.end());
  EXPECT_EQ(Occurrences(log, kRefusal), 3u);
  const size_t named = log.find(kKilledFolders);
  ASSERT_NE(named, std::wstring::npos);
  EXPECT_NE(log.find(m_target + L"\r\n", named), std::wstring::npos);
  // The killed run's folder stays as it was left; the next run made its own.
  EXPECT_TRUE(Exists(m_target + L"\\W"));
  EXPECT_TRUE(Exists(m_target + L"0\\W"));
  // Said once: a run after it has nothing more to say.
  RemoveTree(m_target + L"0");
  std::unique_ptr<Process> after = Start();
  ASSERT_EQ(after->Wait(kProcessEndMs), 0);
  const std::wstring later = LogText(m_project.key);
  EXPECT_EQ(Occurrences(later, kRefusal), 0u);
  EXPECT_EQ(later.find(kKilledFolders), std::wstring::npos);
  RemoveTree(m_target);
  RemoveTree(m_target + L"0");
}

// A project file whose identity cannot name the locks of its run is not run
// at all: its run fails as a damaged project, said in its log and in its
// schedule's record, and nothing is copied.
TEST_F(ScheduleRefusal, AnIdentityThatNamesNoLockIsNotRun)
{
  const std::wstring guidStop = m_project.stopId;
  const struct {
    const char* name;
    std::wstring stopId;
    std::wstring key;  // empty: the project's own schedule
  } cases[] = {
      {"StopID with backslashes", L"Global\\x\\y", L""},
      {"StopID of 300 characters", std::wstring(300, L'A'), L""},
      {"empty StopID", L"", L""},
      {"StopID with a blank", L"Night ly", L""},
      {"key that is no GUID", guidStop, L"not-a-guid"},
      {"key with a path", guidStop, L"..\\..\\x"},
  };
  const std::string stored = ReadBytes(m_project.projectFile);
  bool wide16 = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveTree(m_target);
    // The stored file in one byte a character or in UTF-16, as written.
    std::string text = stored;
    const auto bytesOf = [&](const std::wstring& wide) {
      std::string bytes;
      for (wchar_t ch : wide) {
        bytes += static_cast<char>(ch);
        if (wide16)
          bytes += '\0';
      }
      return bytes;
    };
    wide16 = false;
    size_t at = text.find(bytesOf(L"StopID=\"" + guidStop + L"\""));
    if (at == std::string::npos) {
      wide16 = true;
      at = text.find(bytesOf(L"StopID=\"" + guidStop + L"\""));
    }
    ASSERT_NE(at, std::string::npos);
    text.replace(at + bytesOf(L"StopID=\"").size(), bytesOf(guidStop).size(), bytesOf(c.stopId));
    WriteBytes(m_project.projectFile, text);
    StoredProject project = m_project;
    if (!c.key.empty()) {
      project.key = c.key;
      AddSchedule(project);
    }
    DeleteFileW(LogPathOf(m_project.key).c_str());
    // Two starts at once: neither copies.
    Process one(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(project, m_target));
    Process two(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(project, m_target));
    ASSERT_NE(one.Wait(kProcessEndMs), -1);
    ASSERT_NE(two.Wait(kProcessEndMs), -1);
    EXPECT_FALSE(Exists(m_target));
    EXPECT_FALSE(Exists(m_target + L"0"));
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(project.key, record));
    EXPECT_EQ(record.lastResult, kScheduleRunFailed);
    if (c.key.empty()) {
      EXPECT_NE(LogText(project.key).find(kDamaged), std::wstring::npos);
    }
  }
  WriteBytes(m_project.projectFile, stored);
}

// A copy of a project file (same StopID) started while the original runs is
// refused at once, and its log says that another project holds its identity.
TEST_F(ScheduleRefusal, ACopyOfARunningProjectIsToldItsIdentityIsHeld)
{
  AddLargeFile();
  RemoveTree(m_target);
  StoredProject copy = m_project;
  copy.projectFile = m_stores + L"copy of Nightly.xml";
  copy.key = NewGuidText();
  WriteBytes(copy.projectFile, ReadBytes(m_project.projectFile));
  AddSchedule(copy);
  std::unique_ptr<Process> first = Start();
  ASSERT_TRUE(WaitUntilRunning(*first));
  {
    Process second(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(copy, m_destination + L"Copy"));
    // Refused without waiting for the original's end.
    ASSERT_EQ(second.Wait(kProcessEndMs), 0);
    EXPECT_EQ(WaitForSingleObject(first->Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  }
  const std::wstring log = LogText(copy.key);
  EXPECT_NE(log.find(kSameIdentity), std::wstring::npos);
  EXPECT_EQ(Occurrences(log, kRefusal), 0u);
  EXPECT_FALSE(Exists(m_destination + L"Copy"));
  ASSERT_TRUE(SetNamedEvent(m_project.stopId));
  ASSERT_NE(first->Wait(kProcessEndMs), -1);
  // The original's log says nothing of the copy.
  EXPECT_EQ(Occurrences(LogText(m_project.key), kRefusal), 0u);
}

}  // namespace
