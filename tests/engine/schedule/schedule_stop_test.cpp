// A stop of a scheduled run, asked of the real program from each side (the
// project's stop event, a close of the hidden window, the end of the session)
// at moments from its start on: every run ends as stopped, and the target
// holds nothing but what was there before.
#include <gtest/gtest.h>

#include "EngineTestKit.h"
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

std::wstring BinFolder()
{
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring bin = self;
  return bin.erase(bin.find_last_of(L'\\') + 1);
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

class ScheduleStop : public ::testing::TestWithParam<Side> {
 protected:
  void SetUp() override
  {
    RemoveScheduleList();
    for (const std::wstring& entry : FilesBelow(L"W:\\"))
      DeleteFileW((L"W:\\" + entry).c_str());
    m_source = FreshFolder(L'W');
    m_stores = FreshFolder(L'W', L".stores");
    m_destination = FreshFolder(L'D');
    // What the destination held before: a file of the user's.
    WriteBytes(m_destination + L"keep.txt", "the user's");
    // A selection whose copy lasts far longer than any of the stops below
    // takes to come: small files, then one large file (sparse: quick to
    // make, long to copy).
    for (int i = 0; i < 20; ++i)
      WriteBytes(m_source + L"f" + std::to_wstring(i) + L".jpg", Pattern(20000 + i));
    const std::wstring big = m_source + L"zz-large.jpg";
    HANDLE file = CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 512LL << 20;
    ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    m_project = WriteCategoryProject(m_stores, L"Nightly", L'W', {L"JPG"});
    AddSchedule(m_project);
  }
  void TearDown() override { RemoveScheduleList(); }

  // One run of the program, asked to stop from `side` `delay` ms after it was
  // started (the event once it exists, the window once it exists).
  void StopOnce(Side side, DWORD delay, int attempt)
  {
    const std::string label =
        std::string(SideName(side)) + " at " + std::to_string(delay) + " ms, try " + std::to_string(attempt);
    const std::wstring target = m_destination + L"Nightly";
    const std::vector<std::wstring> before = FilesBelow(m_destination);
    const std::wstring program = BinFolder() + L"uVelmora.exe";
    std::wstring line = L"\"" + program + L"\" " + CommandLineFor(m_project, target);
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(
        CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << label;
    CloseHandle(process.hThread);
    // The moment of the stop: a wait on the process, which must not end first.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, delay), WAIT_TIMEOUT) << label;
    bool asked = false;
    while (!asked) {
      if (side == kStopEvent) {
        if (HANDLE stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, m_project.stopId.c_str())) {
          asked = SetEvent(stop) != FALSE;
          CloseHandle(stop);
        }
      } else if (HWND window = RunWindowOf(process.dwProcessId)) {
        if (side == kClose) {
          asked = PostMessageW(window, WM_CLOSE, 0, 0) != FALSE;
        } else {
          DWORD_PTR answer = 0;
          asked = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 30000, &answer) != 0;
          EXPECT_EQ(answer, 1u) << label;
        }
      }
      // Until the event or the window is there: the program must not end meanwhile.
      if (!asked && WaitForSingleObject(process.hProcess, 1) != WAIT_TIMEOUT)
        break;
    }
    ASSERT_TRUE(asked) << label << ": the program ended before it could be asked";
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0) << label;
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u) << label;
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(m_project.key, record)) << label;
    EXPECT_EQ(record.lastResult, kScheduleRunStopped) << label;
    EXPECT_EQ(FilesBelow(m_destination), before) << label;
    EXPECT_FALSE(Exists(target)) << label;
    EXPECT_FALSE(Exists(target + L"0")) << label;
    RemoveTree(target);
  }

  ScopedCom m_com;
  HistoryGuard m_history;
  StoredProject m_project;
  std::wstring m_source, m_stores, m_destination;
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

}  // namespace
