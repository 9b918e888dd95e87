// The schedule page's loading of a long list: a list of n schedules, each
// with a project file of its own, opened and shown in the page's list view
// (off the screen) as the page does when it opens. The median time of some
// rounds for each n, the list's opening in the store alone and one poll of
// the rows' running states beside it; then what the system takes for each
// project file, which bounds the page from below.
//   schedulepage_bench.exe [rounds] [n...]
#include "ProjectListView.h"

#include "BackupProject.h"
#include "Files.h"
#include "ListColumns.h"
#include "OffScreenWindow.h"
#include "ScheduleFile.h"
#include "StoreTestSupport.h"
#include "StoredXml.h"

#include "BenchSupport.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

using bench::Median;
using bench::Ms;
using bench::OptionsDocument;

// The place of the name's six digits in a project file's bytes (UTF-16 or
// 8-bit), from a name whose digits are all 'Q'; npos when none.
size_t DigitsAt(const std::string& bytes, size_t& width)
{
  const std::string wide("Q\0Q\0Q\0Q\0Q\0Q\0", 12);
  width = 2;
  size_t at = bytes.find(wide);
  if (at == std::string::npos) {
    width = 1;
    at = bytes.find("QQQQQQ");
  }
  return at;
}

// The list file and n project files in folder. The projects are written
// as the program writes one, then copied with their own names: every save
// searches the folder for stale saves, which for a folder that fills up
// to 20,000 files would take most of an hour.
bool Prepare(const TestFolder& folder, int n)
{
  SetScheduleFolder(folder.Path().c_str());
  CScheduleFile list;
  if (list.Open() != 1)
    return false;
  CBackupProject project;
  project.projectName = L"Schedule QQQQQQ.xml";
  project.path = L"E:\\Backups";
  const std::wstring first = folder.File(L"template.xml");
  if (!OptionsDocument().SaveProject(first.c_str(), project))
    return false;
  std::string bytes = ReadBytes(first);
  DeleteFileW(first.c_str());
  size_t width = 1;
  const size_t digits = DigitsAt(bytes, width);
  if (digits == std::string::npos)
    return false;
  for (int i = 0; i < n; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"%06d.xml", i);
    for (size_t k = 0; k < 6; ++k)
      bytes[digits + k * width] = static_cast<char>(name[k]);
    const std::wstring path = folder.File(name);
    if (!WriteBytes(path, bytes))
      return false;
    ScheduleRecord record;
    record.kind = 2;
    record.weekday = i % 7;
    record.start.wYear = 2026;
    record.start.wMonth = 12;
    record.start.wDay = 1 + i % 28;
    record.start.wHour = static_cast<WORD>(i % 24);
    // Every other schedule has run: its last-run cell has the time and the
    // result as the settings format them.
    if (i % 2 == 0) {
      record.lastRun = record.start;
      record.lastRun.wMonth = 11;
      record.lastResult = i % 3;
    }
    lstrcpynW(record.projectPath, path.c_str(), kScheduleProjectPathChars);
    swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-%04X-0000-0000-%012d}", i % 65536, i);
    if (!list.AddSchedule(record))
      return false;
  }
  return list.Save() == 1;
}

// The mean cost of one call for each of the list's project files.
struct Costs {
  double open = 0, checkedRead = 0, reader = 0, event = 0;
};

Costs SystemCosts(const TestFolder& folder, int n)
{
  std::vector<std::wstring> paths;
  for (int i = 0; i < n; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"%06d.xml", i);
    paths.push_back(folder.File(name));
  }
  const double perCall = 1000.0 / std::max(1, n);
  Costs costs;
  costs.open = Ms([&] {
                 for (const auto& path : paths)
                   FileExists(path.c_str());
               }) *
               perCall;
  costs.checkedRead = Ms([&] {
                        std::string bytes;
                        for (const auto& path : paths)
                          ReadCheckedStoredXmlFile(path.c_str(), true, bytes);
                      }) *
                      perCall;
  costs.reader = Ms([&] {
                   CProjectReader reader;
                   for (const auto& path : paths) {
                     CBackupProject project;
                     reader.LoadFile(path.c_str(), project, nullptr);
                   }
                 }) *
                 perCall;
  costs.event = Ms([&] {
                  for (int i = 0; i < n; ++i) {
                    wchar_t name[64];
                    swprintf(name, 64, L"{1533E6FB-0000-0000-0000-%012d}", i);
                    CloseHandle(CreateEventW(nullptr, TRUE, FALSE, name));
                  }
                }) *
                perCall;
  return costs;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i)
    sizes.push_back(_wtoi(argv[i]));
  if (sizes.empty())
    sizes = {1000, 20000};
  CoInitialize(nullptr);
  HWND parent = CreateOffScreenParent(L"UvScheduleBenchParent", DefWindowProcW, 800, 400);
  std::printf(
      "| schedules | list bytes | the store: open and records, ms | the page's load, ms (median of %d) | "
      "one poll of the rows, ms | rows |\n",
      rounds);
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  std::vector<Costs> costs;
  for (const int n : sizes) {
    TestFolder folder;
    if (!Prepare(folder, n)) {
      std::printf("| %d | preparing failed | | | | |\n", n);
      costs.push_back(Costs{});
      continue;
    }
    wchar_t listPath[MAX_PATH];
    GetScheduleFilePath(listPath, MAX_PATH);
    std::vector<double> store, page, poll;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
      store.push_back(Ms([&] {
        CScheduleFile file;
        if (file.Open() == 1)
          file.LoadRecords(nullptr, 0);
      }));
      CProjectListView view;
      if (!view.Create(parent, nullptr, 1001, nullptr, nullptr)) {
        std::printf("the list could not be made (error %lu)\n", GetLastError());
        return 1;
      }
      // The page's list has its six columns and its size, and its columns
      // are fitted to the rows' texts.
      InsertPlainColumns(view.m_hWnd, CProjectListView::kColumnCount, 100);
      SetWindowPos(view.m_hWnd, nullptr, 0, 0, 780, 380, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      page.push_back(Ms([&] {
        CScheduleFile file;
        if (file.Open() == 1)
          view.LoadSchedules(file);
      }));
      rows = view.GetCount();
      poll.push_back(Ms([&] { view.Poll(); }));
      DestroyWindow(view.m_hWnd);
    }
    std::printf("| %d | %zu | %.0f | %.0f | %.1f | %d |\n", n, ReadBytes(listPath).size(), Median(store), Median(page),
                Median(poll), rows);
    std::fflush(stdout);
    costs.push_back(SystemCosts(folder, n));
  }
  // What each schedule's project costs the system, which no page can save:
  // its file opened, read and closed, and its two named run events.
  std::printf(
      "\n| schedules | opening a project file, us | its checked read, us | the project reader, us | "
      "a named event made and closed, us |\n|---:|---:|---:|---:|---:|\n");
  for (size_t i = 0; i < costs.size(); ++i)
    std::printf("| %d | %.0f | %.0f | %.0f | %.0f |\n", sizes[i], costs[i].open, costs[i].checkedRead, costs[i].reader,
                costs[i].event);
  SetScheduleFolder(nullptr);
  DestroyWindow(parent);
  CoUninitialize();
  return 0;
}
