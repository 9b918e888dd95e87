// Drives the schedule benchmark inside one Wine: builds the workloads, runs
// the real schedule-only mode as a whole process beside the bare chunked copy
// and xcopy, and times the search against a bare walk in this process.
//   schedule_bench.exe prepare <root> <scale>   the workloads and their projects
//   schedule_bench.exe round <root> <n> <program> one timed run of each candidate
//   schedule_bench.exe memory <root> <program>  the scheduled run's peak memory
//   schedule_bench.exe search <root> <n>        search and bare walk, n rounds
//   schedule_bench.exe probe <root>             the cost of single calls a run makes
//   schedule_bench.exe requests <root> <program> one run of the scheduled run and the bare
//                                                copy on each tree whose server requests
//                                                are counted (run.sh reads the server's log)
// Figures go to standard output as lines "<what> <workload> <candidate> <value>".
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "EngineTestKit.h"
#include "FixtureTree.h"
#include "ScheduleTestKit.h"
#include "SearchTiming.h"

namespace {

struct Workload {
  const wchar_t* name;
  const wchar_t* key;  // the schedule's key in the user's list
};

const Workload kWorkloads[] = {
    {L"empty", L"{2B7F0C51-0001-4A5E-9C11-5D0B3E7A0001}"},
    {L"one-folder", L"{2B7F0C51-0002-4A5E-9C11-5D0B3E7A0002}"},
    {L"many-folders", L"{2B7F0C51-0003-4A5E-9C11-5D0B3E7A0003}"},
    {L"large", L"{2B7F0C51-0004-4A5E-9C11-5D0B3E7A0004}"},
    {L"mixed", L"{2B7F0C51-0005-4A5E-9C11-5D0B3E7A0005}"},
};

// The trees on which the Wine server requests of a run are counted: files of
// 4 KiB in one folder at two sizes, so that what a run costs once (its start,
// its records, its end) drops out of the difference.
struct RequestTree {
  Workload workload;
  int files;
};

const RequestTree kRequestTrees[] = {
    {{L"requests-small", L"{2B7F0C51-0006-4A5E-9C11-5D0B3E7A0006}"}, 1000},
    {{L"requests-large", L"{2B7F0C51-0007-4A5E-9C11-5D0B3E7A0007}"}, 2000},
};

double Seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::wstring Source(const std::wstring& root, const Workload& w) { return root + L"\\" + w.name + L"\\src"; }
std::wstring ProjectFolder(const std::wstring& root, const Workload& w) { return root + L"\\" + w.name + L"\\"; }
std::wstring Target(const std::wstring& root, const Workload& w, const wchar_t* who)
{
  return root + L"\\out\\" + who + L"-" + w.name;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The workload's files; scale divides counts and sizes for a quick look.
void BuildWorkload(const std::wstring& source, const Workload& w, int scale)
{
  fixture::MakeFolders(source);
  const std::wstring name = w.name;
  for (const RequestTree& tree : kRequestTrees) {
    if (name == tree.workload.name) {
      fixture::TreeShape shape;
      shape.folders = 1;
      shape.filesPerFolder = tree.files / scale;
      shape.fileBytes = 4096;
      fixture::BuildTree(source, shape);
    }
  }
  if (name == L"one-folder") {
    fixture::TreeShape shape;
    shape.folders = 1;
    shape.filesPerFolder = 2000 / scale;
    shape.fileBytes = 4096;
    fixture::BuildTree(source, shape);
  } else if (name == L"many-folders") {
    fixture::TreeShape shape;
    shape.folders = 200 / scale;
    shape.filesPerFolder = 100;
    shape.fileBytes = 1024;
    fixture::BuildTree(source, shape);
  } else if (name == L"large") {
    fixture::WriteFileOfSize(source + L"\\large.bin", (512ull << 20) / scale);
  } else if (name == L"mixed") {
    // Sizes from 1 KiB to 128 KiB in every folder, and two large files.
    for (int folder = 0; folder < 60 / scale; ++folder) {
      for (int file = 0; file < 50; ++file) {
        const std::wstring path =
            source + L"\\dir" + std::to_wstring(folder) + L"\\file" + std::to_wstring(file) + L".dat";
        fixture::WriteFileOfSize(path, 1024ull << (file % 8));
      }
    }
    fixture::WriteFileOfSize(source + L"\\video\\take1.bin", (64ull << 20) / scale);
    fixture::WriteFileOfSize(source + L"\\video\\take2.bin", (64ull << 20) / scale);
  }
}

// An advanced project whose Content names the source folder whole, the way
// the selection page stores a checked folder below its drive.
schedtest::StoredProject WriteProject(const std::wstring& root, const Workload& w)
{
  const std::wstring source = Source(root, w);
  std::string open, close;
  size_t start = 0;
  while (start < source.size()) {
    size_t slash = source.find(L'\\', start);
    if (slash == std::wstring::npos)
      slash = source.size();
    const std::string component = Narrow(source.substr(start, slash - start));
    const bool last = slash == source.size();
    open += "<Folder Name=\"" + component + "\" State=\"" + (last ? "2" : "3") + "\">";
    close = "</Folder>" + close;
    start = slash + 1;
  }
  schedtest::StoredProject project = schedtest::WriteContentProject(ProjectFolder(root, w), w.name, open + close);
  project.key = w.key;
  return project;
}

schedtest::StoredProject ReadProject(const std::wstring& root, const Workload& w)
{
  schedtest::StoredProject project;
  project.projectFile = ProjectFolder(root, w) + L"project.xml";
  project.key = w.key;
  return project;
}

// A whole process from CreateProcess to its end; peakBytes, when given, is
// sampled while it runs (the peak is kept by the system, the last sample is
// taken just before the end).
double RunProcess(const std::wstring& program, std::wstring commandLine, DWORD& exitCode, SIZE_T* peakBytes = nullptr)
{
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  exitCode = ~0u;
  auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    fwprintf(stderr, L"%ls could not be started\n", program.c_str());
    return 0;
  }
  if (peakBytes) {
    *peakBytes = 0;
    do {
      PROCESS_MEMORY_COUNTERS counters = {};
      counters.cb = sizeof(counters);
      if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof(counters)) &&
          counters.PeakWorkingSetSize > *peakBytes)
        *peakBytes = counters.PeakWorkingSetSize;
    } while (WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT);
  } else {
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  const double seconds = Seconds(start);
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

std::wstring ProgramFolder()
{
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring SystemProgram(const wchar_t* name)
{
  wchar_t system[MAX_PATH] = L"";
  GetSystemDirectoryW(system, MAX_PATH);
  return std::wstring(system) + L"\\" + name;
}

size_t CountFiles(const std::wstring& folder) { return testkit::FilesBelow(folder).size(); }

const wchar_t* const kCandidates[] = {L"sched", L"bare", L"xcopy"};

// One candidate on one workload, as a whole process: how long it took. The
// target is made fresh before and removed after; a run that copied less than
// the source holds is reported.
double RunCandidate(const std::wstring& root, const Workload& w, int which, const std::wstring& program)
{
  const std::wstring target = Target(root, w, kCandidates[which]);
  const std::wstring source = Source(root, w);
  fixture::RemoveTree(target);
  std::wstring executable, line;
  if (which == 0) {
    executable = ProgramFolder() + program;
    line = L"\"" + executable + L"\"" + schedtest::CommandLineFor(ReadProject(root, w), target);
  } else if (which == 1) {
    executable = ProgramFolder() + L"bare_copy.exe";
    line = L"bare_copy \"" + source + L"\" \"" + target + L"\"";
  } else {
    executable = SystemProgram(L"xcopy.exe");
    line = L"xcopy \"" + source + L"\" \"" + target + L"\" /E /I /Q /Y";
  }
  DWORD exitCode = 0;
  const double seconds = RunProcess(executable, line, exitCode);
  // A run that copied less than the source holds measures nothing.
  static std::map<std::wstring, size_t> sourceFiles;
  if (!sourceFiles.count(source))
    sourceFiles[source] = CountFiles(source);
  const size_t expected = sourceFiles[source], copied = CountFiles(target);
  if (exitCode != 0 || copied < expected)
    fwprintf(stderr, L"%ls on %ls: exit %lu, %zu of %zu files\n", kCandidates[which], w.name, exitCode, copied,
             expected);
  fixture::RemoveTree(target);
  return seconds;
}

void TimeCandidate(const std::wstring& root, const Workload& w, int which, const std::wstring& program)
{
  const double seconds = RunCandidate(root, w, which, program);
  wprintf(L"time %ls %ls %.4f\n", w.name, kCandidates[which], seconds);
}

// Microseconds per call of the calls a scheduled run makes per chunk, entry
// or file: a poll of an unset event, and the path-based attribute calls of
// the archive pass, on the files of the one-folder workload.
void ProbeCalls(const std::wstring& root)
{
  const int polls = 20000;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < polls; ++i)
    WaitForSingleObject(event, 0);
  wprintf(L"probe calls wait-0 %.2f\n", Seconds(start) * 1e6 / polls);
  CloseHandle(event);
  std::vector<std::wstring> files;
  for (const std::wstring& relative : testkit::FilesBelow(Source(root, kWorkloads[1])))
    files.push_back(Source(root, kWorkloads[1]) + L"\\" + relative);
  if (files.empty())
    return;
  start = std::chrono::steady_clock::now();
  for (const std::wstring& file : files)
    GetFileAttributesW(file.c_str());
  wprintf(L"probe calls get-attributes %.2f\n", Seconds(start) * 1e6 / files.size());
  start = std::chrono::steady_clock::now();
  for (const std::wstring& file : files)
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  wprintf(L"probe calls set-attributes %.2f\n", Seconds(start) * 1e6 / files.size());
  for (const std::wstring& file : files)
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

int Usage()
{
  fwprintf(stderr,
           L"usage: schedule_bench prepare <root> <scale> | round <root> <n> <program> | "
           L"memory <root> <program> | search <root> <rounds> | probe <root> | requests <root> <program>\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  if (argc < 3)
    return Usage();
  const std::wstring command = argv[1], root = argv[2];
  schedtest::ScopedCom com;
  if (command == L"probe") {
    ProbeCalls(root);
    return 0;
  }
  if (argc < 4)
    return Usage();
  if (command == L"prepare") {
    const int scale = std::max(1, _wtoi(argv[3]));
    fixture::RemoveTree(root);
    fixture::MakeFolders(root + L"\\out");
    schedtest::RemoveScheduleList();
    std::vector<Workload> all(std::begin(kWorkloads), std::end(kWorkloads));
    for (const RequestTree& tree : kRequestTrees)
      all.push_back(tree.workload);
    for (const Workload& w : all) {
      BuildWorkload(Source(root, w), w, scale);
      schedtest::AddSchedule(WriteProject(root, w));
      wprintf(L"workload %ls files %zu\n", w.name, CountFiles(Source(root, w)));
    }
    return 0;
  }
  if (command == L"requests") {
    // The server's log tells the runs apart by their targets' names.
    for (const RequestTree& tree : kRequestTrees) {
      for (int which = 0; which < 2; ++which) {
        RunCandidate(root, tree.workload, which, argv[3]);
        wprintf(L"requests-run %ls %ls %ls %zu\n", tree.workload.name, kCandidates[which],
                Target(root, tree.workload, kCandidates[which]).c_str(), CountFiles(Source(root, tree.workload)));
      }
    }
    return 0;
  }
  if (command == L"round" && argc >= 5) {
    // The order of the candidates turns with the round, so none always runs
    // right after another's writes.
    const int round = _wtoi(argv[3]);
    for (const Workload& w : kWorkloads)
      for (int i = 0; i < 3; ++i)
        TimeCandidate(root, w, (i + round) % 3, argv[4]);
    return 0;
  }
  if (command == L"memory") {
    for (const Workload& w : kWorkloads) {
      const std::wstring target = Target(root, w, L"sched");
      fixture::RemoveTree(target);
      const std::wstring executable = ProgramFolder() + argv[3];
      SIZE_T peak = 0;
      DWORD exitCode = 0;
      RunProcess(executable, L"\"" + executable + L"\"" + schedtest::CommandLineFor(ReadProject(root, w), target),
                 exitCode, &peak);
      wprintf(L"memory %ls sched %.1f\n", w.name, peak / 1048576.0);
      fixture::RemoveTree(target);
    }
    return 0;
  }
  if (command == L"search") {
    const int rounds = std::max(1, _wtoi(argv[3]));
    for (int round = 0; round < rounds; ++round) {
      for (const Workload& w : kWorkloads) {
        if (std::wstring(w.name) == L"empty")
          continue;
        size_t found = 0;
        const double search = benchsearch::TimeSearch(Source(root, w), found);
        auto start = std::chrono::steady_clock::now();
        const size_t walked = benchsearch::PlainWalk(Source(root, w));
        const double walk = Seconds(start);
        if (found != walked)
          fwprintf(stderr, L"search of %ls: %zu of %zu files\n", w.name, found, walked);
        wprintf(L"search %ls search %.5f\nsearch %ls walk %.5f\n", w.name, search, w.name, walk);
      }
    }
    return 0;
  }
  return Usage();
}
