// What the temporary names of the copy cost: a tree of many small files and
// one large file, each copied four ways in one run, best of five:
//   temporary names  the engine's run (every copy under a temporary name,
//                    renamed when whole; archive bits cleared after it);
//   real names       the run as the engine made it before: each copy straight
//                    into the destination's own name, the archive bits
//                    cleared from the attributes captured at copy time;
//   xcopy /E /I      Wine's xcopy of the same tree;
//   bare loop        10 KiB reads and writes, nothing else (no times, no
//                    attributes, folders made once).
//   copynames_bench.exe <folder> <small files> <large file MiB>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BackupEngine.h"
#include "CopyFileChunked.h"
#include "FixtureTree.h"
#include "Folders.h"
#include "MirrorPaths.h"
#include "Settings.h"
#include "TargetFinishing.h"

namespace {

constexpr DWORD kSmallBytes = 3000;
constexpr int kFilesPerFolder = 100;

using Clock = std::chrono::steady_clock;
using fixture::RemoveTree;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The files of the tree, in the folder order the searcher hands them over.
std::vector<std::wstring> Flatten(const std::vector<std::vector<std::wstring>>& folders)
{
  std::vector<std::wstring> files;
  for (const auto& folder : folders)
    files.insert(files.end(), folder.begin(), folder.end());
  return files;
}

short Continue(int, LPARAM, void*) { return 0; }

double TimeTemporaryNames(const std::vector<std::wstring>& files, const std::wstring& target)
{
  RemoveTree(target);
  FoundFileLists lists(1);
  for (const std::wstring& file : files)
    lists.back().push_back(NewFoundFileRecord(file.c_str(), kFoundFile));
  auto start = Clock::now();
  CBackupEngine engine(&lists, target.c_str(), L"", 0);
  engine.SetCallback(&Continue, nullptr);
  BackupResultRecord record;
  const WORD result = engine.Run(&record);
  const double seconds = Seconds(start);
  if (result != kEngineSucceeded || record.failed)
    fwprintf(stderr, L"temporary names: result %u, %d failed\n", result, record.failed);
  FreeFoundLists(lists);
  return seconds;
}

// The run as the engine made it before: the folder made when it changes, the
// chunked copy into the destination's own name, the target finished, then
// every copied source's archive bit cleared from its attributes at copy time.
double TimeRealNames(const std::vector<std::wstring>& files, const std::wstring& target)
{
  RemoveTree(target);
  auto start = Clock::now();
  std::wstring lastFolder;
  int failed = 0;
  std::vector<DWORD> attributes;
  attributes.reserve(files.size());
  for (const std::wstring& file : files) {
    const std::wstring destination = MakeMirrorPath(target.c_str(), file.c_str());
    wchar_t folder[MAX_PATH];
    GetTargetDirectory(destination.c_str(), folder, MAX_PATH);
    if (lastFolder != folder) {
      CreateDirectoryPath(folder);
      lastFolder = folder;
    }
    CopiedSourceState state;
    if (!CopyFileChunkedWith(file.c_str(), AlternateSource(), destination.c_str(), nullptr, nullptr, nullptr, &state)) {
      DeleteFileW(destination.c_str());
      ++failed;
    }
    attributes.push_back(state.attributes);
  }
  FinishBackupTarget(L"", target.c_str());
  for (size_t i = 0; i < files.size(); ++i)
    if (attributes[i] & FILE_ATTRIBUTE_ARCHIVE)
      SetFileAttributesW(files[i].c_str(), attributes[i] & ~FILE_ATTRIBUTE_ARCHIVE);
  const double seconds = Seconds(start);
  if (failed)
    fwprintf(stderr, L"real names: %d failed\n", failed);
  return seconds;
}

double TimeBareLoop(const std::vector<std::wstring>& files, const std::wstring& target)
{
  RemoveTree(target);
  auto start = Clock::now();
  std::wstring lastFolder;
  static BYTE buffer[kCopyChunkBytes];
  for (const std::wstring& file : files) {
    const std::wstring destination = MakeMirrorPath(target.c_str(), file.c_str());
    const std::wstring folder = destination.substr(0, destination.find_last_of(L'\\'));
    if (folder != lastFolder) {
      CreateDirectoryPath(folder.c_str());
      lastFolder = folder;
    }
    HANDLE in = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileW(destination.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD read = 0, written = 0;
    while (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
           ReadFile(in, buffer, kCopyChunkBytes, &read, nullptr) && read > 0)
      WriteFile(out, buffer, read, &written, nullptr);
    if (in != INVALID_HANDLE_VALUE)
      CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE)
      CloseHandle(out);
  }
  return Seconds(start);
}

double TimeXcopy(const std::wstring& source, const std::wstring& target)
{
  RemoveTree(target);
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system) + L"\\xcopy.exe";
  std::wstring command = L"xcopy \"" + source + L"\" \"" + target + L"\" /E /I /Q /Y";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  auto start = Clock::now();
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    fwprintf(stderr, L"xcopy could not be started\n");
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  const double seconds = Seconds(start);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

struct Timings {
  double temporary = 1e9, real = 1e9, xcopy = 1e9, bare = 1e9;
};

// Best of five rounds, the four ways one after the other in each round so
// that they see the same cache state (and a busy machine the same load).
Timings TimeAll(const std::wstring& source, const std::vector<std::wstring>& files, const std::wstring& out)
{
  Timings best;
  for (int round = 0; round < 5; ++round) {
    best.temporary = std::min(best.temporary, TimeTemporaryNames(files, out + L"\\temporary"));
    best.real = std::min(best.real, TimeRealNames(files, out + L"\\real"));
    best.xcopy = std::min(best.xcopy, TimeXcopy(source, out + L"\\xcopy"));
    best.bare = std::min(best.bare, TimeBareLoop(files, out + L"\\bare"));
  }
  RemoveTree(out);
  return best;
}

void Print(const wchar_t* what, const Timings& t, bool target)
{
  wprintf(
      L"%ls\n  temporary names: %.3f s\n  real names:      %.3f s\n  xcopy /E /I:     %.3f s\n"
      L"  bare loop:       %.3f s\n  ratio temporary/real: %.3f%ls\n",
      what, t.temporary, t.real, t.xcopy, t.bare, t.real > 0 ? t.temporary / t.real : 0.0,
      target ? L" (target at most 1.10)" : L"");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  const std::wstring folder = argc > 1 ? argv[1] : L"D:\\copynames";
  const int smallFiles = argc > 2 ? _wtoi(argv[2]) : 3000;
  const int largeMiB = argc > 3 ? _wtoi(argv[3]) : 256;
  RemoveTree(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  // The product's defaults, but no restore kit and no shadow copies: the
  // other copies make only the tree.
  const std::wstring settings = folder + L"-HVBackup.set";
  WritePrivateProfileStringW(settings::kCopyRestore.section, settings::kCopyRestore.key, L"0", settings.c_str());
  WritePrivateProfileStringW(settings::kAllowShadowCopy.section, settings::kAllowShadowCopy.key, L"0",
                             settings.c_str());
  SetSettingsFilePaths(settings.c_str(), nullptr);

  fixture::TreeShape small;
  small.folders = (smallFiles + kFilesPerFolder - 1) / kFilesPerFolder;
  small.filesPerFolder = kFilesPerFolder;
  small.fileBytes = kSmallBytes;
  const std::wstring smallSource = folder + L"\\small";
  const std::vector<std::wstring> smallTree = Flatten(fixture::BuildTree(smallSource, small));

  fixture::TreeShape large;
  large.filesPerFolder = 1;
  large.fileBytes = static_cast<ULONGLONG>(largeMiB) * 1024 * 1024;
  large.extension = L".bin";
  const std::wstring largeSource = folder + L"\\large";
  const std::vector<std::wstring> largeTree = Flatten(fixture::BuildTree(largeSource, large));

  wprintf(L"small: %zu files of %lu bytes; large: one file of %d MiB\n", smallTree.size(), kSmallBytes, largeMiB);
  Print(L"many small files", TimeAll(smallSource, smallTree, folder + L"\\out"), true);
  Print(L"one large file", TimeAll(largeSource, largeTree, folder + L"\\out"), false);
  RemoveTree(folder);
  return 0;
}
