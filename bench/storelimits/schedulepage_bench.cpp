// The schedule page's loading of a long list: a list of n schedules, each
// with a project file of its own, opened and shown in the page's list view
// (off the screen) as the page does when it opens. The median time of some
// rounds for each n, the list's opening in the store alone beside it.
//   schedulepage_bench.exe [rounds] [n...]
#include "ProjectListView.h"

#include "BackupProject.h"
#include "OffScreenWindow.h"
#include "ScheduleFile.h"
#include "StoreTestSupport.h"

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
    lstrcpynW(record.projectPath, path.c_str(), kScheduleProjectPathChars);
    swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-%04X-0000-0000-%012d}", i % 65536, i);
    if (!list.AddSchedule(record))
      return false;
  }
  return list.Save() == 1;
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
      "| schedules | list bytes | the store: open and records, ms | the page's load, ms (median of %d) | rows |\n",
      rounds);
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (const int n : sizes) {
    TestFolder folder;
    if (!Prepare(folder, n)) {
      std::printf("| %d | preparing failed | | | |\n", n);
      continue;
    }
    wchar_t listPath[MAX_PATH];
    GetScheduleFilePath(listPath, MAX_PATH);
    std::vector<double> store, page;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
      store.push_back(Ms([&] {
        CScheduleFile file;
        if (file.Open() == 1)
          file.LoadRecords(nullptr, 0);
      }));
      CProjectListView view;
      view.Create(parent, nullptr, 1001, nullptr, nullptr);
      // The page's list has its six columns and its size, and its columns
      // are fitted to the rows' texts; without the skin's scroll bars the
      // view makes no columns of its own.
      for (int column = 0; column < CProjectListView::kColumnCount; ++column) {
        LVCOLUMNW spec = {};
        spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        spec.pszText = const_cast<wchar_t*>(L"Column");
        spec.cx = 100;
        spec.iSubItem = column;
        SendMessageW(view.m_hWnd, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&spec));
      }
      SetWindowPos(view.m_hWnd, nullptr, 0, 0, 780, 380, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      page.push_back(Ms([&] {
        CScheduleFile file;
        if (file.Open() == 1)
          view.LoadSchedules(file);
      }));
      rows = view.GetCount();
      DestroyWindow(view.m_hWnd);
    }
    std::printf("| %d | %zu | %.0f | %.0f | %d |\n", n, ReadBytes(listPath).size(), Median(store), Median(page), rows);
    std::fflush(stdout);
  }
  SetScheduleFolder(nullptr);
  DestroyWindow(parent);
  CoUninitialize();
  return 0;
}
