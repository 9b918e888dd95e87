// Builds a tree of many small and some large files, then times in one run the
// engine's copy of it against xcopy /E /I of the same tree and the engine's
// search of it against a plain FindFirstFileW walk, and prints the ratios.
//   engine_bench.exe <folder> <small files> <large files>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BackupEngine.h"
#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "Settings.h"

namespace {

constexpr DWORD kSmallBytes = 3000;
constexpr DWORD kLargeBytes = 24 * 1024 * 1024;
constexpr int kFilesPerFolder = 100;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = folder + L"\\" + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

void WriteFileOfSize(const std::wstring& path, DWORD size, std::vector<char>& block) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD left = size;
  while (left > 0) {
    DWORD n = left < block.size() ? left : static_cast<DWORD>(block.size());
    DWORD written = 0;
    WriteFile(file, block.data(), n, &written, nullptr);
    left -= n;
  }
  CloseHandle(file);
}

// The tree, and one found-file list per folder as the searcher would make them.
FoundFileLists BuildTree(const std::wstring& source, int smallFiles, int largeFiles) {
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
  FoundFileLists lists;
  CreateDirectoryW(source.c_str(), nullptr);
  int folders = (smallFiles + kFilesPerFolder - 1) / kFilesPerFolder;
  for (int f = 0; f < folders; ++f) {
    std::wstring folder = source + L"\\dir" + std::to_wstring(f);
    CreateDirectoryW(folder.c_str(), nullptr);
    FoundFileList inner;
    for (int i = f * kFilesPerFolder; i < smallFiles && i < (f + 1) * kFilesPerFolder; ++i) {
      std::wstring path = folder + L"\\file" + std::to_wstring(i) + L".dat";
      WriteFileOfSize(path, kSmallBytes, block);
      inner.push_back(NewFoundFileRecord(path.c_str(), kFoundFile));
    }
    lists.push_back(inner);
  }
  std::wstring large = source + L"\\large";
  CreateDirectoryW(large.c_str(), nullptr);
  FoundFileList inner;
  for (int i = 0; i < largeFiles; ++i) {
    std::wstring path = large + L"\\big" + std::to_wstring(i) + L".bin";
    WriteFileOfSize(path, kLargeBytes, block);
    inner.push_back(NewFoundFileRecord(path.c_str(), kFoundFile));
  }
  lists.push_back(inner);
  return lists;
}

double TimeEngineCopy(FoundFileLists& lists, const std::wstring& target) {
  RemoveTree(target);
  auto start = std::chrono::steady_clock::now();
  CBackupEngine engine(&lists, target.c_str(), L"", 0, 0, 0);
  BackupResultRecord record;
  WORD result = engine.Run(&record);
  double seconds = Seconds(start);
  if (result != kEngineSucceeded || record.failed) fwprintf(stderr, L"engine copy: result %u, %d failed\n", result, record.failed);
  return seconds;
}

double TimeXcopy(const std::wstring& source, const std::wstring& target) {
  RemoveTree(target);
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  std::wstring program = std::wstring(system) + L"\\xcopy.exe";
  std::wstring command = L"xcopy \"" + source + L"\" \"" + target + L"\" /E /I /Q /Y";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    fwprintf(stderr, L"xcopy could not be started\n");
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  double seconds = Seconds(start);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

// The plain walk: every entry of every folder, descending into subfolders.
size_t PlainWalk(const std::wstring& folder) {
  size_t files = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      files += PlainWalk(folder + L"\\" + name);
    else
      ++files;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return files;
}

// The engine's search of the tree as a quick backup of the extensions DAT and BIN.
double TimeSearch(const std::wstring& source, size_t& found) {
  CBackupJob job;
  CBackupSelection selection;
  CCategorySelection categories(selection);
  EngineAppContext context;
  context.job = &job;
  context.selection = &selection;
  context.categories = &categories;
  SetEngineAppContext(&context);
  job.SetBackupType(kTaskQuick);
  CategoryTree tree;
  CategoryNode* top = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Data", 0));
  CategoryNode* type = tree.AppendChild(top, MakeCategoryItem(1, kCategoryTagDescription, L"Files", 0));
  tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, L"DAT", 0));
  tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, L"BIN", 0));
  selection.quickSet.categories.push_back(tree);
  selection.quickSet.disks.push_back({1, source});
  job.AddCategoryCounter();
  categories.RebuildSelection();
  auto start = std::chrono::steady_clock::now();
  job.SearchSources();
  double seconds = Seconds(start);
  found = CountFoundFiles(job.FoundLists());
  SetEngineAppContext(nullptr);
  return seconds;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring folder = argc > 1 ? argv[1] : L"D:\\bench";
  int smallFiles = argc > 2 ? _wtoi(argv[2]) : 3000;
  int largeFiles = argc > 3 ? _wtoi(argv[3]) : 4;
  // The product's defaults, but no restore kit: xcopy copies only the tree.
  std::wstring settings = folder + L"-HVBackup.set";
  WritePrivateProfileStringW(L"USER", L"CopyRestore", L"0", settings.c_str());
  SetSettingsFilePaths(settings.c_str(), nullptr);

  RemoveTree(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  std::wstring source = folder + L"\\src";
  FoundFileLists lists = BuildTree(source, smallFiles, largeFiles);
  wprintf(L"tree: %d files of %lu bytes, %d of %lu bytes\n", smallFiles, kSmallBytes, largeFiles, kLargeBytes);

  // Best of three, each after the other so both see the same cache state.
  double engine = 1e9, xcopy = 1e9;
  for (int round = 0; round < 3; ++round) {
    engine = std::min(engine, TimeEngineCopy(lists, folder + L"\\engine_copy"));
    xcopy = std::min(xcopy, TimeXcopy(source, folder + L"\\xcopy_copy"));
  }
  wprintf(L"engine copy: %.3f s\nxcopy /E /I: %.3f s\ncopy ratio engine/xcopy: %.2f (target at most 1.20)\n", engine,
          xcopy, xcopy > 0 ? engine / xcopy : 0.0);

  double search = 1e9, walk = 1e9;
  size_t found = 0, walked = 0;
  for (int round = 0; round < 3; ++round) {
    search = std::min(search, TimeSearch(source, found));
    auto start = std::chrono::steady_clock::now();
    walked = PlainWalk(source);
    walk = std::min(walk, Seconds(start));
  }
  wprintf(L"engine search: %.3f s (%zu files)\nplain walk: %.3f s (%zu files)\n"
          L"search ratio engine/walk: %.2f (target at most 1.20)\n",
          search, found, walk, walked, walk > 0 ? search / walk : 0.0);
  FreeFoundLists(lists);
  return 0;
}
