// Stale saves of the schedule list behind many links named like them (of
// processes that are not there, to a file elsewhere), and what the clean-up
// of each run removes: every run is a process of its own that opens the
// list, as a scheduled run does, lives for the time given and ends (its end
// stops the clean-up). Prints the stale files removed by each run.
//   stalebehindlinks_bench.exe <links> <stale> <runs> <run ms>
//   stalebehindlinks_bench.exe --run <folder> <run ms>   one run (started by the above)
#include "ScheduleFile.h"
#include "StaleSaveSweep.h"

#include "HostLinks.h"
#include "StoreTestSupport.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using host_links::PlantLinks;
using host_links::RemoveLinksBelow;

// Sorts after the links' processes (3000000 and on) by name.
constexpr unsigned long long kStaleProcess = 4000000000ull;

std::wstring StaleName(int i)
{
  return L"BackupSchedule.xml." + std::to_wstring(kStaleProcess) + L"-" + std::to_wstring(i) + L".tmp";
}

int Run(const wchar_t* folder, int ms)
{
  SetScheduleFolder(folder);
  CScheduleFile list;
  list.Open();
  Sleep(static_cast<DWORD>(ms));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  if (argc == 4 && wcscmp(argv[1], L"--run") == 0)
    return Run(argv[2], _wtoi(argv[3]));
  if (argc != 5) {
    std::printf("stalebehindlinks_bench.exe <links> <stale> <runs> <run ms>\n");
    return 2;
  }
  const unsigned long links = wcstoul(argv[1], nullptr, 10);
  const int stale = _wtoi(argv[2]), runs = _wtoi(argv[3]), ms = _wtoi(argv[4]);
  TestFolder folder, elsewhere;
  const std::wstring user = elsewhere.File(L"user.txt");
  WriteBytes(user, "the user's own file");
  if (!PlantLinks(folder.Path(), L"BackupSchedule.xml", 3000000, links, user)) {
    std::printf("the links could not be planted (not under Wine?)\n");
    return 1;
  }
  for (int i = 0; i < stale; ++i)
    WriteBytes(folder.File(StaleName(i).c_str()), "<partial");
  auto left = [&] {
    int count = 0;
    for (int i = 0; i < stale; ++i)
      count += FileExistsAt(folder.File(StaleName(i).c_str())) ? 1 : 0;
    return count;
  };
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::printf("| run | lived, s | stale files removed | left of %d |\n|---:|---:|---:|---:|\n", stale);
  int before = left();
  for (int run = 1; run <= runs; ++run) {
    std::wstring line = L"\"" + std::wstring(self) + L"\" --run \"" + folder.Path() + L"\" " + std::to_wstring(ms);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION child{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
      return 3;
    WaitForSingleObject(child.hProcess, INFINITE);
    const double lived = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    const int now = left();
    std::printf("| %d | %.2f | %d | %d |\n", run, lived, before - now, now);
    std::fflush(stdout);
    before = now;
  }
  std::printf("the user's file %s\n", ReadBytes(user) == "the user's own file" ? "kept" : "CHANGED");
  RemoveLinksBelow(folder.Path());
  return 0;
}
