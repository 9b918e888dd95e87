// A stop of a scheduled run, asked of the real program from each side (the
// project's stop event, a close of the hidden window, the end of the session)
// at moments from its start on: every run ends as stopped, and the target
// holds nothing but what was there before.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "EngineTestKit.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

enum Side { kStopEvent, kClose, kEndOfSession };

const char* SideName(Side side)
{
  return side == kStopEvent ? "stop event" : side == kClose ? "close" : "end of session";
}

struct WindowSearch {
  DWORD process;
  HWND found;
};

// The hidden window of the mode in that process, or null.
HWND RunWindowOf(DWORD process)
{
  WindowSearch search = {process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<WindowSearch*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, 64);
        if (owner == s->process && wcscmp(name, L"Kovalume2FScheduleMainFrame") == 0) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class ScheduleStop : public ScheduleCase, public ::testing::WithParamInterface<Side> {
 protected:
  void SetUp() override
  {
    ScheduleCase::SetUp();
    // What the destination held before: a file of the user's.
    WriteBytes(m_destination + L"keep.txt", "the user's");
    // A selection whose copy lasts far longer than any of the stops below
    // takes to come: small files, then one large file.
    WritePhotos(m_source, 20);
    ASSERT_TRUE(WriteSparseFile(m_source + L"zz-large.jpg", 512LL << 20));
    m_project = WriteCategoryProject(m_stores, L"Nightly", L'W', {L"JPG"});
    AddSchedule(m_project);
  }

  // One run of the program, asked to stop from `side` `delay` ms after it was
  // started (the event once it exists, the window once it exists).
  void StopOnce(Side side, DWORD delay, int attempt)
  {
    const std::string label =
        std::string(SideName(side)) + " at " + std::to_string(delay) + " ms, try " + std::to_string(attempt);
    const std::wstring target = m_destination + L"Nightly";
    const std::vector<std::wstring> before = FilesBelow(m_destination);
    Process run(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(m_project, target));
    ASSERT_TRUE(run.Started()) << label << ": the program did not start: error " << run.Error();
    // The moment of the stop: a wait on the process, which must not end first.
    ASSERT_EQ(WaitForSingleObject(run.Handle(), delay), WAIT_TIMEOUT) << label;
    bool asked = false;
    while (!asked) {
      if (side == kStopEvent) {
        if (HANDLE stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, m_project.stopId.c_str())) {
          asked = SetEvent(stop) != FALSE;
          CloseHandle(stop);
        }
      } else if (HWND window = RunWindowOf(run.Id())) {
        if (side == kClose) {
          asked = PostMessageW(window, WM_CLOSE, 0, 0) != FALSE;
        } else {
          DWORD_PTR answer = 0;
          asked = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 30000, &answer) != 0;
          EXPECT_EQ(answer, 1u) << label;
        }
      }
      // Until the event or the window is there: the program must not end meanwhile.
      if (!asked && WaitForSingleObject(run.Handle(), 1) != WAIT_TIMEOUT)
        break;
    }
    ASSERT_TRUE(asked) << label << ": the program ended before it could be asked";
    const long code = run.Wait(120000);
    ASSERT_NE(code, -1) << label << ": the program did not end";
    EXPECT_EQ(code, 0) << label;
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(m_project.key, record)) << label;
    EXPECT_EQ(record.lastResult, kScheduleRunStopped) << label;
    EXPECT_EQ(FilesBelow(m_destination), before) << label;
    EXPECT_FALSE(Exists(target)) << label;
    EXPECT_FALSE(Exists(target + L"0")) << label;
    RemoveTree(target);
  }

  StoredProject m_project;
};

TEST_P(ScheduleStop, EndsTheRunWheneverItIsAskedAfterTheStart)
{
  for (int attempt = 0; attempt < 20 && !HasFatalFailure(); ++attempt)
    StopOnce(GetParam(), 0, attempt);
  for (DWORD delay : {10u, 50u, 100u, 300u}) {
    if (!HasFatalFailure())
      StopOnce(GetParam(), delay, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySide, ScheduleStop, ::testing::Values(kStopEvent, kClose, kEndOfSession),
                         [](const ::testing::TestParamInfo<Side>& side) {
                           return std::string(side.param == kStopEvent ? "StopEvent"
                                              : side.param == kClose   ? "Close"
                                                                       : "EndOfSession");
                         });

// Two starts of one project, the second `gap` ms after the first, each with
// a schedule of its own so that both ends can be read; the stop event set as
// soon as it exists. The run that holds the project must be the one stopped:
// a stop is never left to a run that then completes while the other start is
// refused.
class TwoStarts : public ScheduleCase, public ::testing::WithParamInterface<DWORD> {
 protected:
  void SetUp() override
  {
    ScheduleCase::SetUp();
    WritePhotos(m_source, 126);
    m_first = WriteCategoryProject(m_stores, L"Nightly", L'W', {L"JPG"});
    m_second = m_first;
  }

  enum End { kStopped, kCompleted, kRefused, kOther };
  End EndOf(const StoredProject& start)
  {
    ScheduleRecord record;
    if (!ReadSchedule(start.key, record))
      return kOther;
    // A refused start leaves its schedule as it was (never run: each try
    // has schedules of its own) and is said in the log.
    const bool ran = record.lastRun.wYear != 0;
    if (!ran)
      return LogText(start.key).find(L"still running") != std::wstring::npos ? kRefused : kOther;
    if (record.lastResult == kScheduleRunStopped)
      return kStopped;
    if (record.lastResult == kScheduleRunSucceeded)
      return kCompleted;
    return kOther;
  }

  struct Tally {
    int tries = 0, stopped = 0, completed = 0, refused = 0, other = 0;
    void Count(End end)
    {
      stopped += end == kStopped;
      completed += end == kCompleted;
      refused += end == kRefused;
      other += end == kOther;
    }
  };

  void StartTwice(DWORD gap, int attempt, Tally& tally)
  {
    const std::string label = std::to_string(gap) + " ms apart, try " + std::to_string(attempt);
    for (StoredProject* start : {&m_first, &m_second}) {
      start->key = NewGuidText();
      AddSchedule(*start);
    }
    const std::wstring target = m_destination + L"Nightly";
    const std::wstring arguments = L" " + CommandLineFor(m_first, target);
    Process first(BinFile(L"uVelmora.exe"), arguments);
    ASSERT_TRUE(first.Started()) << label << ": error " << first.Error();
    const ULONGLONG started = GetTickCount64();
    std::unique_ptr<Process> second;
    bool asked = false;
    // Until the second has started and the stop is set: the stop as soon as
    // the event is there, the second start at its moment.
    while (!second || !asked) {
      if (!second && GetTickCount64() - started >= gap) {
        second = std::make_unique<Process>(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(m_second, target));
        ASSERT_TRUE(second->Started()) << label << ": error " << second->Error();
      }
      if (!asked) {
        if (HANDLE stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, m_first.stopId.c_str())) {
          asked = SetEvent(stop) != FALSE;
          CloseHandle(stop);
        }
      }
      if (!asked && WaitForSingleObject(first.Handle(), 0) != WAIT_TIMEOUT &&
          (!second || WaitForSingleObject(second->Handle(), 0) != WAIT_TIMEOUT))
        break;
      Sleep(1);
    }
    EXPECT_TRUE(asked) << label << ": both ended before the stop could be set";
    ASSERT_TRUE(second) << label << ": the first ended before the second could start";
    ASSERT_NE(first.Wait(120000), -1) << label;
    ASSERT_NE(second->Wait(120000), -1) << label;
    const End ends[] = {EndOf(m_first), EndOf(m_second)};
    ++tally.tries;
    for (End end : ends)
      tally.Count(end);
    // One of the two held the project when the stop came, and was stopped;
    // the other was refused, or ran on its own once that run was over.
    EXPECT_EQ((ends[0] == kStopped) + (ends[1] == kStopped), 1) << label;
    EXPECT_FALSE((ends[0] == kCompleted && ends[1] == kRefused) || (ends[0] == kRefused && ends[1] == kCompleted))
        << label << ": the stop was lost";
    EXPECT_NE(ends[0], kOther) << label;
    EXPECT_NE(ends[1], kOther) << label;
    // A stopped run keeps nothing, unless the other ran after it.
    if (ends[0] != kCompleted && ends[1] != kCompleted) {
      EXPECT_FALSE(Exists(target)) << label;
    }
    RemoveTree(target);
  }

  StoredProject m_first, m_second;
};

TEST_P(TwoStarts, TheStopReachesTheRunThatHoldsTheProject)
{
  Tally tally;
  for (int attempt = 0; attempt < 20 && !HasFatalFailure(); ++attempt)
    StartTwice(GetParam(), attempt, tally);
  std::printf("two starts %lu ms apart: tries %d, stopped %d, completed %d, refused %d, other %d\n",
              static_cast<unsigned long>(GetParam()), tally.tries, tally.stopped, tally.completed, tally.refused,
              tally.other);
}

INSTANTIATE_TEST_SUITE_P(Gaps, TwoStarts, ::testing::Values(0u, 50u, 100u, 200u),
                         [](const ::testing::TestParamInfo<DWORD>& gap) { return std::to_string(gap.param) + "ms"; });

}  // namespace
