// Stale saves of the schedule list behind many links named like them (of
// processes that are not there, to a file elsewhere), and what the clean-up
// of each run removes: every run is a process of its own that opens the
// list, as a scheduled run does, lives for the time given and ends (its end
// stops the clean-up). Prints the stale files removed by each run.
//   stalebehindlinks_bench.exe <links> <stale> <runs> <run ms> [own]
// The links lead to one file of the user's, or with "own" each to a file of
// its own.
//   stalebehindlinks_bench.exe --run <folder> <run ms>   one run (started by the above)
#include "Files.h"
#include "ScheduleFile.h"
#include "StaleSaveSweep.h"

#include "HostLinks.h"
#include "StoreTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using host_links::PlantLinks;
using host_links::RemoveLinksBelow;

// Sorts after the links' processes (3000000 and on) by name.
constexpr unsigned long long kStaleProcess = 4000000000ull;

int Run(const wchar_t* folder, int ms)
{
  SetScheduleFolder(folder);
  CScheduleFile list;
  list.Open();
  Sleep(static_cast<DWORD>(ms));
  return 0;
}

}  // namespace

// The cost of each look the clean-up takes at a name, n of each.
int Probe(const wchar_t* folder, int n)
{
  const std::wstring base = std::wstring(folder) + L"\\";
  auto time = [n](const char* what, auto look) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
      look(i);
    std::printf("%-40s %8.1f us\n", what,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n);
  };
  time("OpenProcess of an ended process", [](int i) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 3000000 + i);
    if (process != nullptr)
      CloseHandle(process);
  });
  auto name = [&base](int i) {
    return base + L"BackupSchedule.xml." + std::to_wstring(3000000 + i) + L"-" + std::to_wstring(i) + L".tmp";
  };
  time("CreateFileW of a link, closed", [&](int i) {
    HANDLE file =
        CreateFileW(name(i).c_str(), DELETE, 7, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
  });
  time("GetFileAttributesW of a link", [&](int i) { GetFileAttributesW(name(i).c_str()); });
  HANDLE file = CreateFileW(name(0).c_str(), DELETE, 7, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  time("SystemNameOf an open link", [&](int) { SystemNameOf(file); });
  time("GetFileInformationByHandle", [&](int) {
    BY_HANDLE_FILE_INFORMATION info;
    GetFileInformationByHandle(file, &info);
  });
  CloseHandle(file);
  // Once each: the listing of the folder's temporary names and their sort,
  // and the place a sweep keeps (a write and a read of one value).
  auto once = [](const char* what, auto step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    std::printf("%-40s %8.1f ms\n", what,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  };
  std::vector<std::wstring> names;
  once("listing of the temporary names", [&] {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((base + L"BackupSchedule.xml.*-*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
      return;
    do
      names.push_back(entry.cFileName);
    while (FindNextFileW(search, &entry));
    FindClose(search);
  });
  std::printf("(%zu names)\n", names.size());
  once("their sort", [&] {
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
      return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) <
             CSTR_EQUAL;
    });
  });
  once("a value written and read", [&] {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Tovelin\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return;
    const wchar_t value[] = L"BackupSchedule.xml.3000000-0.tmp";
    RegSetValueExW(key, L"place", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    wchar_t read[64];
    DWORD type = 0, bytes = sizeof read;
    RegQueryValueExW(key, L"place", nullptr, &type, reinterpret_cast<BYTE*>(read), &bytes);
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tovelin\\Bench");
  });
  return 0;
}

int wmain(int argc, wchar_t** argv)
{
  if (argc == 4 && wcscmp(argv[1], L"--probe") == 0)
    return Probe(argv[2], _wtoi(argv[3]));
  if (argc == 4 && wcscmp(argv[1], L"--run") == 0)
    return Run(argv[2], _wtoi(argv[3]));
  if (argc != 5 && argc != 6) {
    std::printf("stalebehindlinks_bench.exe <links> <stale> <runs> <run ms> [own]\n");
    return 2;
  }
  const unsigned long links = wcstoul(argv[1], nullptr, 10);
  const int stale = _wtoi(argv[2]), runs = _wtoi(argv[3]), ms = _wtoi(argv[4]);
  const bool ownFiles = argc == 6 && wcscmp(argv[5], L"own") == 0;
  TestFolder folder, elsewhere;
  const std::wstring user = elsewhere.File(L"user.txt");
  WriteBytes(user, "the user's own file");
  bool planted = false;
  if (!ownFiles) {
    planted = PlantLinks(folder.Path(), L"BackupSchedule.xml", 3000000, links, user);
  } else {
    // Each link to a file of its own, however many there are.
    planted =
        host_links::PlantLinksToFilesOfTheirOwn(folder.Path(), L"BackupSchedule.xml", 3000000, links, elsewhere.Path());
  }
  if (!planted) {
    std::printf("the links could not be planted (not under Wine?)\n");
    return 1;
  }
  // From the host side too: a file made new through Wine in a folder of
  // tens of thousands of names costs a look at all of them.
  const std::string script =
      "import os, sys\n"
      "for i in range(int(sys.argv[2])):\n"
      "    open(os.path.join(sys.argv[1], 'BackupSchedule.xml.%s-%d.tmp' % (sys.argv[3], i)), 'w').write('<partial')\n";
  if (!host_links::RunHost({"python3", "-c", script, host_links::HostPath(folder.Path()), std::to_string(stale),
                            std::to_string(kStaleProcess)}))
    return 1;
  auto left = [&] {
    int count = 0;
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = folder.File((L"BackupSchedule.xml." + std::to_wstring(kStaleProcess) + L"-*").c_str());
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
      return 0;
    do
      ++count;
    while (FindNextFileW(search, &entry));
    FindClose(search);
    return count;
  };
  // Where the clean-up keeps the place it stopped at for the next run (the
  // value of the folder and target under its key): how many links, in the
  // clean-up's order, lie behind it.
  std::wstring place = folder.Path() + L"\\BackupSchedule.xml";
  CharLowerBuffW(&place[0], static_cast<DWORD>(place.size()));
  auto placeKept = [&place](bool forget) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Tovelin\\Stale saves", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS)
      return std::string("-");
    wchar_t name[300] = L"";
    DWORD type = 0, bytes = sizeof name - sizeof(wchar_t);
    const bool read =
        RegQueryValueExW(key, place.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes) == ERROR_SUCCESS;
    if (forget)
      RegDeleteValueW(key, place.c_str());
    RegCloseKey(key);
    unsigned long process = 0, link = 0;
    if (!read || swscanf(name, L"BackupSchedule.xml.%lu-%lu.tmp", &process, &link) != 2)
      return std::string("-");
    return process == kStaleProcess ? std::string("a stale file's") : std::to_string(link + 1);
  };
  // A place kept for an earlier folder of this path would be taken up.
  placeKept(true);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::printf(
      "| run | lived, s | stale files removed | left of %d | links behind the kept place |\n"
      "|---:|---:|---:|---:|---:|\n",
      stale);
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
    std::printf("| %d | %.2f | %d | %d | %s |\n", run, lived, before - now, now, placeKept(false).c_str());
    std::fflush(stdout);
    before = now;
  }
  // Beside the runs: the listing of the folder alone, and one clean-up of it
  // done in line to its end.
  auto start = std::chrono::steady_clock::now();
  size_t names = 0;
  {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(folder.File(L"BackupSchedule.xml.*-*.tmp").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do
        ++names;
      while (FindNextFileW(search, &entry));
      FindClose(search);
    }
  }
  const double listing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  start = std::chrono::steady_clock::now();
  RemoveStaleSaveFiles(folder.Path(), L"BackupSchedule.xml");
  const double inLine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("listing of %zu names: %.2f s; one clean-up in line: %.2f s, %d stale files left\n", names, listing,
              inLine, left());
  bool kept = ReadBytes(user) == "the user's own file";
  for (unsigned long k = 0; ownFiles && k < links; ++k)
    kept = kept &&
           ReadBytes(elsewhere.File((L"user-" + std::to_wstring(k) + L".txt").c_str())) == "file " + std::to_string(k);
  std::printf("the user's %s %s\n", ownFiles ? "files" : "file", kept ? "kept" : "CHANGED");
  RemoveLinksBelow(folder.Path());
  return 0;
}
