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
#include "FixtureTree.h"
#include "SearchTiming.h"
#include "Settings.h"

namespace {

constexpr DWORD kSmallBytes = 3000;
constexpr DWORD kLargeBytes = 24 * 1024 * 1024;
constexpr int kFilesPerFolder = 100;

double Seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using fixture::RemoveTree;

// The tree, and one found-file list per folder as the searcher would make them.
FoundFileLists BuildTree(const std::wstring& source, int smallFiles, int largeFiles)
{
  fixture::TreeShape small;
  small.folders = (smallFiles + kFilesPerFolder - 1) / kFilesPerFolder;
  small.filesPerFolder = kFilesPerFolder;
  small.fileBytes = kSmallBytes;
  fixture::TreeShape large;
  large.folderPrefix = L"large";
  large.filePrefix = L"big";
  large.extension = L".bin";
  large.filesPerFolder = largeFiles;
  large.fileBytes = kLargeBytes;
  FoundFileLists lists;
  for (const auto& shape : {small, large}) {
    for (const auto& folder : fixture::BuildTree(source, shape)) {
      lists.emplace_back();
      for (const auto& path : folder)
        lists.back().push_back(NewFoundFileRecord(path.c_str(), kFoundFile));
    }
  }
  return lists;
}

double TimeEngineCopy(FoundFileLists& lists, const std::wstring& target)
{
  RemoveTree(target);
  auto start = std::chrono::steady_clock::now();
  CBackupEngine engine(&lists, target.c_str(), L"", 0);
  BackupResultRecord record;
  WORD result = engine.Run(&record);
  double seconds = Seconds(start);
  if (result != kEngineSucceeded || record.failed)
    fwprintf(stderr, L"engine copy: result %u, %d failed\n", result, record.failed);
  return seconds;
}

double TimeXcopy(const std::wstring& source, const std::wstring& target)
{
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

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  std::wstring folder = argc > 1 ? argv[1] : L"D:\\bench";
  int smallFiles = argc > 2 ? _wtoi(argv[2]) : 3000;
  int largeFiles = argc > 3 ? _wtoi(argv[3]) : 4;
  // The product's defaults, but no restore kit: xcopy copies only the tree.
  std::wstring settings = folder + L"-HVBackup.set";
  WritePrivateProfileStringW(settings::kCopyRestore.section, settings::kCopyRestore.key, L"0", settings.c_str());
  SetSettingsFilePaths(settings.c_str(), nullptr);

  RemoveTree(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  std::wstring source = folder + L"\\src";
  FoundFileLists lists = BuildTree(source, smallFiles, largeFiles);
  // Small files come in whole folders of kFilesPerFolder.
  wprintf(L"tree: %zu files of %lu bytes, %d of %lu bytes\n", CountFoundFiles(lists) - largeFiles, kSmallBytes,
          largeFiles, kLargeBytes);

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
  // The search is short: more rounds keep one slow one from deciding.
  for (int round = 0; round < 7; ++round) {
    search = std::min(search, benchsearch::TimeSearch(source, found));
    auto start = std::chrono::steady_clock::now();
    walked = benchsearch::PlainWalk(source);
    walk = std::min(walk, Seconds(start));
  }
  wprintf(
      L"engine search: %.3f s (%zu files)\nplain walk: %.3f s (%zu files)\n"
      L"search ratio engine/walk: %.2f (target at most 1.20)\n",
      search, found, walk, walked, walk > 0 ? search / walk : 0.0);
  FreeFoundLists(lists);
  return 0;
}
