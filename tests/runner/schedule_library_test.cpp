// The schedule-runner library "uPlenwick.dll", loaded by name as its callers
// load it, running stored projects from a fixture tree on W: into D:.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <thread>

#include "EngineTestKit.h"
#include "FilterStore.h"
#include "ProjectEvents.h"
#include "ScheduleFile.h"
#include "ScheduleTestKit.h"
#include "StopWatcher.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

// The drive of these cases' own (a category project searches a whole drive).
constexpr wchar_t kDrive = L'W';

// Sets a run's stop event and returns once a watch of the event has seen it
// (false after ten seconds without): the run's own watch sees the stop from
// its thread, woken with this one, and the run's looks read its flag.
bool SetStopSeenByAWatch(HANDLE stop)
{
  CStopWatcher watch;
  watch.Watch(stop);
  SetEvent(stop);
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (!watch.StopAsked()) {
    if (GetTickCount64() >= deadline)
      return false;
    SwitchToThread();
  }
  return true;
}

// The caller's side of the block: counts the status calls, looks at the
// running event meanwhile, and can act at the n-th call.
struct Caller {
  std::wstring runningName;
  std::atomic<int> statusCalls{0};
  std::atomic<bool> runningSeen{false};
  std::atomic<bool> runningMissed{false};
  int answerZeroAt = 0;  // status answers 0 from this call on
  int actAtFile = 0;     // calls `act` at the n-th call that names a copied file
  std::function<void()> act;
  int fileCalls = 0;
  int callsAtAct = 0;
  std::vector<std::wstring> texts;

  static int WINAPI Status(const wchar_t* text, int, void* context)
  {
    auto* self = static_cast<Caller*>(context);
    const int n = ++self->statusCalls;
    if (text)
      self->texts.push_back(text);
    if (!self->runningName.empty()) {
      HANDLE running = OpenEventW(SYNCHRONIZE, FALSE, self->runningName.c_str());
      const bool set = running && WaitForSingleObject(running, 0) == WAIT_OBJECT_0;
      if (running)
        CloseHandle(running);
      (set ? self->runningSeen : self->runningMissed) = true;
    }
    const std::wstring shown = text ? text : L"";
    if (shown.size() > 4 && _wcsicmp(shown.c_str() + shown.size() - 4, L".jpg") == 0 &&
        ++self->fileCalls == self->actAtFile && self->act) {
      self->callsAtAct = n;
      self->act();
    }
    return self->answerZeroAt && n >= self->answerZeroAt ? 0 : 1;
  }
  // The progress callback's phases in order, with the text of the copy phase.
  std::vector<int> phases;
  std::vector<std::wstring> copied;
  int progressZeroAt = 0;
  static int WINAPI Progress(int phase, const wchar_t* text, int, int, int, int, void* context)
  {
    auto* self = static_cast<Caller*>(context);
    self->phases.push_back(phase);
    if (phase == 3 && text)
      self->copied.push_back(text);
    return self->progressZeroAt && static_cast<int>(self->phases.size()) >= self->progressZeroAt ? 0 : 1;
  }

  ScheduleRunCallbacks Block() { return CallerBlock(&Status, this); }
  ScheduleRunCallbacks BlockWithProgress()
  {
    ScheduleRunCallbacks block = Block();
    block.progress = &Progress;
    return block;
  }
};

class ScheduleLibrary : public LibraryCase {
 protected:
  void SetUp() override
  {
    LibraryCase::SetUp();
    m_target = m_destination + L"Nightly";
    // The source root's mirror folder inside the target.
    m_mirror = m_target + L"\\W\\" + m_source.substr(3);
  }

  int Run(const std::wstring& line, ScheduleRunCallbacks* block) { return m_run(line.c_str(), block); }

  // A quick project for the JPG files of the drive, scheduled in the list.
  StoredProject Scheduled(const std::vector<std::wstring>& extensions = {L"JPG"})
  {
    StoredProject project = WriteCategoryProject(m_stores, L"Nightly", kDrive, extensions);
    AddSchedule(project);
    return project;
  }

  // The same with one photo on the drive, "a.jpg".
  StoredProject ScheduledWithAPhoto()
  {
    WriteBytes(m_source + L"a.jpg", "photo a");
    return Scheduled();
  }

  // Expects the result of the project's last run in the schedule list.
  static void ExpectLastResult(const StoredProject& project, int result)
  {
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(project.key, record));
    EXPECT_EQ(record.lastResult, result);
  }

  void WriteManyFiles(int count, size_t size)
  {
    for (int i = 0; i < count; ++i)
      WriteBytes(m_source + L"many\\f" + std::to_wstring(i) + L".jpg", Pattern(size));
  }

  std::wstring m_target, m_mirror;
};

TEST_F(ScheduleLibrary, BacksUpTheProjectsSelectionAndRecordsTheRun)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  WriteBytes(m_source + L"sub\\b.JPG", "photo b");
  WriteBytes(m_source + L"notes.txt", "not chosen");
  MakeFolders(m_stores + L"e");
  MakeFolders(m_stores + L"l");
  StoredProject earlier = WriteCategoryProject(m_stores + L"e\\", L"Other", kDrive, {L"TXT"});
  AddSchedule(earlier);
  StoredProject project = Scheduled();
  StoredProject later = WriteCategoryProject(m_stores + L"l\\", L"Later", kDrive, {L"TXT"});
  AddSchedule(later);

  NamedEvent running(project.prjId);
  Caller caller;
  caller.runningName = project.prjId;
  ScheduleRunCallbacks block = caller.Block();
  SYSTEMTIME before;
  GetLocalTime(&before);
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);

  EXPECT_EQ(ReadBytes(m_mirror + L"a.jpg"), "photo a");
  EXPECT_EQ(ReadBytes(m_mirror + L"sub\\b.JPG"), "photo b");
  EXPECT_FALSE(Exists(m_mirror + L"notes.txt"));
  EXPECT_TRUE(Exists(m_target + L"\\TovBackupedFlag"));
  EXPECT_EQ(ReadBytes(m_target + L"\\TovBackup.diz"), ReadBytes(project.categoryFile));

  // The running event was set while the library called back, and is reset now.
  EXPECT_GT(caller.statusCalls.load(), 0);
  EXPECT_TRUE(caller.runningSeen.load());
  EXPECT_FALSE(caller.runningMissed.load());
  EXPECT_FALSE(running.IsSet());

  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunSucceeded);
  EXPECT_EQ(record.lastRun.wYear, before.wYear);
  EXPECT_EQ(record.lastRun.wDay, before.wDay);
  EXPECT_NE(record.lastRun.wMonth, 0);
  // Recording the run leaves the schedule where it stood in the list.
  EXPECT_EQ(ScheduleKeys(), (std::vector<std::wstring>{earlier.key, project.key, later.key}));
  ScheduleRecord untouched;
  ASSERT_TRUE(ReadSchedule(earlier.key, untouched));
  EXPECT_EQ(untouched.lastRun.wYear, 0);

  // The run's report lies in the LOG folder under the schedule's key.
  std::wstring report;
  ASSERT_TRUE(GetScheduleLogFilePath(project.key.c_str(), report));
  const std::string bytes = ReadBytes(report);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  DeleteFileW(report.c_str());
}

TEST_F(ScheduleLibrary, AdvancedProjectCopiesWhatItsContentNames)
{
  WriteBytes(m_source + L"whole\\one.txt", "1");
  WriteBytes(m_source + L"whole\\deeper\\two.doc", "22");
  WriteBytes(m_source + L"listed.txt", "listed");
  WriteBytes(m_source + L"unlisted.txt", "no");
  WriteBytes(m_source + L"mixed\\picked.txt", "picked");
  WriteBytes(m_source + L"mixed\\left.txt", "left");
  WriteBytes(m_stores + L"outside.txt", "outside");
  const std::string test(m_source.begin() + 3, m_source.end() - 1);
  const std::string stores(m_stores.begin() + 3, m_stores.end() - 1);
  const std::string content = "<Folder Name=\"W:\" State=\"3\"><Folder Name=\"" + test +
                              "\" State=\"3\">"
                              "<Folder Name=\"whole\" State=\"2\"/>"
                              "<File Name=\"listed.txt\" State=\"2\"/>"
                              "<Folder Name=\"mixed\" State=\"3\"><File Name=\"picked.txt\" State=\"2\"/></Folder>"
                              // A stored name that would lead out of its folder is not followed.
                              "<Folder Name=\"..\" State=\"2\"/>"
                              "<File Name=\"..\\" +
                              stores +
                              "\\outside.txt\" State=\"2\"/>"
                              "</Folder></Folder>";
  StoredProject project = WriteContentProject(m_stores, L"Nightly", content);
  AddSchedule(project);
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  std::vector<std::wstring> expected = {L"listed.txt", L"mixed\\picked.txt", L"whole\\deeper\\two.doc",
                                        L"whole\\one.txt"};
  EXPECT_EQ(FilesBelow(m_mirror), expected);
  // Nothing else of the drive: the mirror holds the test's folder only.
  EXPECT_EQ(FilesBelow(m_target + L"\\W").size(), expected.size());
  // An advanced backup carries no category file.
  EXPECT_FALSE(Exists(m_target + L"\\TovBackup.diz"));
}

// The rows of one filter list as the options dialog's list control holds them.
class FilterRows : public FilterRowList {
 public:
  explicit FilterRows(std::vector<std::wstring> rows) : m_rows(std::move(rows)) {}
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  bool RowText(int index, wchar_t* buffer, int capacity) const override
  {
    wcsncpy(buffer, m_rows[index].c_str(), capacity - 1);
    buffer[capacity - 1] = 0;
    return true;
  }
  void AddRow(const wchar_t* text) override { m_rows.push_back(text); }
  void SelectRow(int) override {}

 private:
  std::vector<std::wstring> m_rows;
};

TEST_F(ScheduleLibrary, AdvancedProjectHonoursTheFilterAndHiddenSystemFiles)
{
  WriteBytes(m_source + L"whole\\kept.txt", "kept");
  WriteBytes(m_source + L"whole\\filtered.doc", "filtered");
  WriteBytes(m_source + L"whole\\hidden.txt", "hidden");
  WriteBytes(m_source + L"whole\\protected.txt", "protected");
  SetFileAttributesW((m_source + L"whole\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW((m_source + L"whole\\protected.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  std::wstring filters;
  ASSERT_TRUE(GetFiltersXmlPath(filters));
  const std::string savedFilters = ReadBytes(filters);
  ASSERT_TRUE(WriteFiltersXml(FilterRows({L"Text(*.txt)"}), FilterRows({L"Word(*.doc)"}), 1));

  const std::string test(m_source.begin() + 3, m_source.end() - 1);
  StoredProject project =
      WriteContentProject(m_stores, L"Nightly",
                          "<Folder Name=\"W:\" State=\"3\"><Folder Name=\"" + test +
                              "\" State=\"3\"><Folder Name=\"whole\" State=\"2\"/></Folder></Folder>");
  AddSchedule(project);
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  const int ran = Run(CommandLineFor(project, m_target), &block);
  if (savedFilters.empty())
    DeleteFileW(filters.c_str());
  else
    WriteBytes(filters, savedFilters);
  ASSERT_EQ(ran, 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  // Only the include list's extensions; a hidden file is the user's, a hidden
  // system file is left out as the shell hides it.
  EXPECT_EQ(FilesBelow(m_mirror), (std::vector<std::wstring>{L"whole\\hidden.txt", L"whole\\kept.txt"}));
}

TEST_F(ScheduleLibrary, StopEventEndsTheRunSoonAndRemovesTheTarget)
{
  WriteManyFiles(60, 30000);
  StoredProject project = Scheduled();
  NamedEvent stop(project.stopId);
  Caller caller;
  caller.actAtFile = 3;
  bool seenByAWatch = false;
  caller.act = [&] { seenByAWatch = SetStopSeenByAWatch(stop.Get()); };
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  ASSERT_TRUE(seenByAWatch);
  EXPECT_EQ(block.result, kScheduleRunStopped);
  // The run ended soon after the stop, far before its 60 files.
  ASSERT_GT(caller.callsAtAct, 0);
  EXPECT_LT(caller.fileCalls, 60);
  EXPECT_FALSE(Exists(m_target));
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunStopped);
  // The stop has been answered: the event is clear for the next run.
  EXPECT_FALSE(stop.IsSet());
}

// What the run's watch has seen is the caller's to ask at every file, for
// the event of the project that runs only, and only while it runs.
TEST_F(ScheduleLibrary, TheRunsWatchAnswersItsCallerWhileTheRunGoesOn)
{
  auto seen = reinterpret_cast<PFN_SBE_StopSeen>(GetProcAddress(m_library, "SBE_StopSeen"));
  ASSERT_NE(seen, nullptr);
  WriteManyFiles(60, 30000);
  StoredProject project = Scheduled();
  NamedEvent stop(project.stopId);
  const std::wstring other = project.stopId + L"x";
  EXPECT_EQ(seen(project.stopId.c_str()), -1);
  Caller caller;
  caller.actAtFile = 3;
  int before = -2, otherName = -2, noName = -2, afterSet = -2;
  caller.act = [&] {
    before = seen(project.stopId.c_str());
    otherName = seen(other.c_str());
    noName = seen(nullptr);
    SetEvent(stop.Get());
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while ((afterSet = seen(project.stopId.c_str())) == 0 && GetTickCount64() < deadline)
      SwitchToThread();
  };
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(otherName, -1);
  EXPECT_EQ(noName, -1);
  EXPECT_EQ(afterSet, 1);
  EXPECT_EQ(block.result, kScheduleRunStopped);
  EXPECT_LT(caller.fileCalls, 60);
  // The run is over: nobody watches the event any more.
  EXPECT_EQ(seen(project.stopId.c_str()), -1);
}

TEST_F(ScheduleLibrary, AStoppedRunsFolderThatAnotherProgramHoldsIsRemovedOnceLetGoOrNamed)
{
  WriteManyFiles(30, 30000);
  const struct {
    const char* what;
    DWORD holdMs;  // how long after the stop the other program lets go; 0: only after the run
    bool folderStays;
  } cases[] = {
      {"let go soon after the stop", 400, false},
      {"held past the run", 0, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    StoredProject project = Scheduled();
    NamedEvent stop(project.stopId);
    Caller caller;
    caller.actAtFile = 3;
    HANDLE held = INVALID_HANDLE_VALUE;
    std::thread letGo;
    caller.act = [&] {
      // Another program lists the run's folder: it holds it open, without
      // letting it be deleted, while the run is stopped.
      held = CreateFileW(m_target.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (row.holdMs)
        letGo = std::thread([&held, ms = row.holdMs] {
          Sleep(ms);
          CloseHandle(held);
        });
      SetStopSeenByAWatch(stop.Get());
    };
    ScheduleRunCallbacks block = caller.Block();
    ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
    if (letGo.joinable())
      letGo.join();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(block.result, kScheduleRunStopped);
    EXPECT_EQ(Exists(m_target), row.folderStays);
    const std::wstring log = LogText(project.key);
    if (row.folderStays) {
      EXPECT_EQ(log.find(L"Nothing of it was kept"), std::wstring::npos) << "not while its folder stands";
      EXPECT_NE(log.find(L"its folder could not be removed, as another program held it open:\r\n        " + m_target +
                         L"\r\n"),
                std::wstring::npos);
      CloseHandle(held);
      RemoveDirectoryW(m_target.c_str());
    } else {
      EXPECT_NE(log.find(L"Nothing of it was kept"), std::wstring::npos);
    }
    EXPECT_FALSE(Exists(m_target));
  }
}

TEST_F(ScheduleLibrary, StatusAnsweringZeroStopsTheRun)
{
  WriteManyFiles(20, 30000);
  StoredProject project = Scheduled();
  for (int at : {1, 4}) {
    Caller caller;
    caller.answerZeroAt = at;
    ScheduleRunCallbacks block = caller.Block();
    ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1) << at;
    EXPECT_EQ(block.result, kScheduleRunStopped) << at;
    EXPECT_LE(caller.statusCalls.load(), at + 1) << at;
    EXPECT_FALSE(Exists(m_target)) << at;
  }
}

// A file of many chunks is one event for the callbacks: the chunks repeat
// the same file and percent, and only a change is passed on.
TEST_F(ScheduleLibrary, ChunksOfOneFileAreOneCallOfEachCallback)
{
  const size_t large = 4u << 20;  // about 400 chunks
  WriteBytes(m_source + L"large.jpg", Pattern(large));
  WriteBytes(m_source + L"small.jpg", "photo");
  StoredProject project = Scheduled();
  Caller caller;
  ScheduleRunCallbacks block = caller.BlockWithProgress();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  ASSERT_EQ(block.result, kScheduleRunSucceeded);
  EXPECT_EQ(ReadBytes(m_mirror + L"large.jpg").size(), large);
  const std::wstring name = m_source + L"large.jpg";
  EXPECT_EQ(std::count(caller.texts.begin(), caller.texts.end(), name), 1);
  EXPECT_EQ(std::count(caller.copied.begin(), caller.copied.end(), name), 1);
}

TEST_F(ScheduleLibrary, ProgressShowsTheSearchThenEachCopiedFile)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  WriteBytes(m_source + L"sub\\b.jpg", "photo b");
  StoredProject project = Scheduled();
  Caller caller;
  ScheduleRunCallbacks block = caller.BlockWithProgress();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  ASSERT_FALSE(caller.phases.empty());
  EXPECT_EQ(caller.phases.front(), 0);
  // Searching (1) lies between the search's begin (0) and end (2); copying
  // (3) comes after it.
  const auto end = std::find(caller.phases.begin(), caller.phases.end(), 2);
  ASSERT_NE(end, caller.phases.end());
  EXPECT_NE(std::find(caller.phases.begin(), end, 1), end);
  EXPECT_EQ(std::count(end, caller.phases.end(), 1), 0);
  EXPECT_EQ(std::count(caller.phases.begin(), end, 3), 0);
  std::vector<std::wstring> copied = caller.copied;
  copied.erase(std::unique(copied.begin(), copied.end()), copied.end());
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<std::wstring>{m_source + L"a.jpg", m_source + L"sub\\b.jpg"}));

  // A progress callback answering 0 stops the run as the status callback does.
  Caller stopping;
  stopping.progressZeroAt = 1;
  ScheduleRunCallbacks stopBlock = stopping.BlockWithProgress();
  const std::wstring second = m_destination + L"Second";
  ASSERT_EQ(Run(CommandLineFor(project, second), &stopBlock), 1);
  EXPECT_EQ(stopBlock.result, kScheduleRunStopped);
  EXPECT_FALSE(Exists(second));
}

// The caller clears a stop left by an earlier run before it calls (the
// schedule-only mode when it makes the event, the run-now page before its
// call): a stop that is set when the run begins was asked for this run, and
// the library never throws it away.
TEST_F(ScheduleLibrary, StopSetWhenTheRunBeginsEndsItBeforeAnythingIsTouched)
{
  StoredProject project = ScheduledWithAPhoto();
  NamedEvent stop(project.stopId);
  SetEvent(stop.Get());
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunStopped);
  EXPECT_FALSE(Exists(m_target));
  EXPECT_TRUE(caller.texts.empty()) << "no search and no copy began";
  // Answered: the event is clear for the next run, which goes through.
  EXPECT_FALSE(stop.IsSet());
  ScheduleRunCallbacks next = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &next), 1);
  EXPECT_EQ(next.result, kScheduleRunSucceeded);
  EXPECT_EQ(ReadBytes(m_mirror + L"a.jpg"), "photo a");
}

TEST_F(ScheduleLibrary, RunWithoutCallbacksOrFolderGoesToTheProjectsDestination)
{
  StoredProject project = ScheduledWithAPhoto();
  const std::wstring line = CommandLineWithoutFolder(project);
  ASSERT_EQ(Run(line, nullptr), 1);
  // The project's destination is "D:\unused" and its name "Nightly".
  const std::wstring target = L"D:\\unused\\Nightly";
  EXPECT_EQ(ReadBytes(target + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
  RemoveTree(L"D:\\unused");
  ExpectLastResult(project, kScheduleRunSucceeded);
}

TEST_F(ScheduleLibrary, AnExistingEmptyFolderWithTheBackupsNameIsUsedAsItIs)
{
  StoredProject project = ScheduledWithAPhoto();
  const std::wstring line = CommandLineWithoutFolder(project);
  // The project's destination "D:\unused" holds an empty "Nightly".
  const std::wstring target = L"D:\\unused\\Nightly";
  RemoveTree(L"D:\\unused");
  MakeFolders(target);
  ASSERT_EQ(Run(line, nullptr), 1);
  EXPECT_EQ(ReadBytes(target + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
  EXPECT_FALSE(Exists(target + L"0")) << "no numbered folder beside the empty one";
  // Now that it holds that backup, the next run goes beside it.
  ASSERT_EQ(Run(line, nullptr), 1);
  EXPECT_EQ(ReadBytes(target + L"0\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
  RemoveTree(L"D:\\unused");
}

TEST_F(ScheduleLibrary, RunWithoutAScheduleKeyLeavesItsLogUnderTheProjectsGuid)
{
  StoredProject project = ScheduledWithAPhoto();
  // The project file keeps its GUID as its prjID.
  std::wstring log;
  ASSERT_TRUE(GetScheduleLogFilePath(project.prjId.c_str(), log));
  DeleteFileW(log.c_str());
  const std::wstring line = L"/ScheduleOnly:\"" + project.projectFile + L"\" /Folder:\"" + m_target + L"\"";
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(line, &block), 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  const std::string bytes = ReadBytes(log);
  EXPECT_GT(bytes.size(), 2u) << "the run leaves its log";
  DeleteFileW(log.c_str());
}

TEST_F(ScheduleLibrary, TargetThatCannotBeMadeIsAFailedRun)
{
  StoredProject project = ScheduledWithAPhoto();
  // A file where the target's parent folder would be: nothing can be copied.
  WriteBytes(m_destination + L"blocked", "in the way");
  const std::wstring target = m_destination + L"blocked\\Nightly";
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunFailed);
  EXPECT_EQ(ReadBytes(m_source + L"a.jpg"), "photo a");
  EXPECT_EQ(ReadBytes(m_destination + L"blocked"), "in the way");
  ExpectLastResult(project, kScheduleRunFailed);
}

TEST_F(ScheduleLibrary, RunFolderMadeForTheRunIsUsedAsItIs)
{
  StoredProject project = ScheduledWithAPhoto();
  // The run-now page makes the run's folder and keeps its marker open in it.
  MakeFolders(m_target);
  const std::wstring marker = m_target + L"\\~TovTFR.~$TovelinBackupTFR$";
  HANDLE open = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  CloseHandle(open);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  EXPECT_EQ(ReadBytes(m_mirror + L"a.jpg"), "photo a");
  EXPECT_FALSE(Exists(m_target + L"0"));
}

TEST_F(ScheduleLibrary, StoppedRunLeavesTheEarlierBackupInItsFolderAlone)
{
  StoredProject project = ScheduledWithAPhoto();
  Caller first;
  ScheduleRunCallbacks block = first.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  ASSERT_EQ(block.result, kScheduleRunSucceeded);
  const std::vector<std::wstring> earlier = FilesBelow(m_target);
  ASSERT_FALSE(earlier.empty());

  // The next run of the same schedule goes beside it, and is stopped.
  WriteManyFiles(20, 30000);
  NamedEvent stop(project.stopId);
  Caller second;
  second.actAtFile = 2;
  bool seenByAWatch = false;
  second.act = [&] { seenByAWatch = SetStopSeenByAWatch(stop.Get()); };
  block = second.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  ASSERT_TRUE(seenByAWatch);
  EXPECT_EQ(block.result, kScheduleRunStopped);
  EXPECT_EQ(FilesBelow(m_target), earlier);
  EXPECT_FALSE(Exists(m_target + L"0"));

  // Run to its end, it is a backup of its own beside the earlier one.
  Caller third;
  block = third.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  EXPECT_EQ(FilesBelow(m_target), earlier);
  EXPECT_EQ(ReadBytes(m_target + L"0\\W\\" + m_source.substr(3) + L"many\\f19.jpg"), Pattern(30000));
}

TEST_F(ScheduleLibrary, UnusableCommandLineOrProjectRunsNothing)
{
  StoredProject project = ScheduledWithAPhoto();
  const std::wstring broken = m_stores + L"broken.xml";
  WriteBytes(broken, "<Project prjID=");
  const std::wstring key = L"\" /PrjGUID:\"" + project.key + L"\" /Folder:\"" + m_target + L"\"";
  const std::wstring lines[] = {
      L"",
      L"   ",
      L"/PrjGUID:\"" + project.key + L"\" /Folder:\"" + m_target + L"\"",
      L"/ScheduleOnly:\"" + m_stores + L"missing.xml" + key,
      L"/ScheduleOnly:\"" + m_stores + key,
  };
  for (const std::wstring& line : lines) {
    Caller caller;
    ScheduleRunCallbacks block = caller.Block();
    EXPECT_EQ(Run(line, &block), 0) << line;
    EXPECT_EQ(block.result, kScheduleRunFailed) << line;
    EXPECT_EQ(caller.statusCalls.load(), 0) << line;
    EXPECT_FALSE(Exists(m_target)) << line;
  }
  EXPECT_EQ(m_run(nullptr, nullptr), 0);
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastRun.wYear, 0);
  EXPECT_EQ(record.lastResult, 0);

  // A project file that is there but cannot be read: nothing is copied, and
  // the schedule shows the failed run.
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  EXPECT_EQ(Run(L"/ScheduleOnly:\"" + broken + key, &block), 0);
  EXPECT_EQ(block.result, kScheduleRunFailed);
  EXPECT_FALSE(Exists(m_target));
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_NE(record.lastRun.wYear, 0);
  EXPECT_EQ(record.lastResult, kScheduleRunFailed);
}

TEST_F(ScheduleLibrary, ASecondStartWhileTheProjectRunsBacksUpNothingAndLeavesItsEventsAlone)
{
  StoredProject project = ScheduledWithAPhoto();
  NamedEvent running(project.prjId);
  NamedEvent stop(project.stopId);
  {
    RunLockHolder first(project.stopId);
    ASSERT_TRUE(first.Had());
    // The first run is running and was asked to stop: neither may change.
    SetEvent(running.Get());
    SetEvent(stop.Get());
    Caller caller;
    ScheduleRunCallbacks block = caller.Block();
    ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
    EXPECT_EQ(block.result, kScheduleRunFailed);
    EXPECT_TRUE(running.IsSet());
    EXPECT_TRUE(stop.IsSet());
    EXPECT_FALSE(Exists(m_target));
    EXPECT_EQ(caller.statusCalls.load(), 0);
    // The run that holds the project records its own end: the refused start
    // leaves the schedule as it stands and is said in its log.
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(project.key, record));
    EXPECT_EQ(record.lastRun.wYear, 0);
    EXPECT_EQ(record.lastResult, 0);
    EXPECT_NE(LogText(project.key).find(L"still running"), std::wstring::npos);
  }
  // Once the first run has ended, a start runs again.
  ResetEvent(running.Get());
  ResetEvent(stop.Get());
  Caller caller;
  ScheduleRunCallbacks block = caller.Block();
  ASSERT_EQ(Run(CommandLineFor(project, m_target), &block), 1);
  EXPECT_EQ(block.result, kScheduleRunSucceeded);
  EXPECT_TRUE(Exists(m_mirror + L"a.jpg"));
}

TEST_F(ScheduleLibrary, FilesWithPathsLongerThanMaxPathAreCopied)
{
  // A tree like C:\nasty\longpath\len261, len300: every file's path is
  // longer than 259 characters, and its mirror longer still; both runs copy
  // them whole.
  std::wstring deep = m_source + L"longpath";
  while (deep.size() < 230)
    deep += L"\\" + std::wstring(20, L'd');
  const std::wstring len261 = deep + L"\\" + std::wstring(261 - deep.size() - 5, L'a') + L".txt";
  const std::wstring len300 = deep + L"\\" + std::wstring(300 - deep.size() - 5, L'b') + L".txt";
  WriteBytes(len261, "261");
  WriteBytes(len300, "300");
  ASSERT_EQ(len261.size(), 261u);
  ASSERT_EQ(len300.size(), 300u);
  const std::string test(m_source.begin() + 3, m_source.end() - 1);
  const std::string content = "<Folder Name=\"W:\" State=\"3\"><Folder Name=\"" + test +
                              "\" State=\"3\"><Folder Name=\"longpath\" State=\"2\"/></Folder></Folder>";
  MakeFolders(m_stores + L"a");
  MakeFolders(m_stores + L"q");
  const struct {
    const char* what;
    StoredProject project;
  } cases[] = {
      {"advanced", WriteContentProject(m_stores + L"a\\", L"Deep", content)},
      {"quick", WriteCategoryProject(m_stores + L"q\\", L"Deep", kDrive, {L"TXT"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveTree(m_target);
    AddSchedule(c.project);
    Caller caller;
    ScheduleRunCallbacks block = caller.Block();
    ASSERT_EQ(Run(CommandLineFor(c.project, m_target), &block), 1);
    EXPECT_EQ(block.result, kScheduleRunSucceeded);
    const std::wstring log = LogText(c.project.key);
    EXPECT_NE(log.find(L"Files not copied:   0"), std::wstring::npos);
    EXPECT_EQ(log.find(len261), std::wstring::npos) << "nothing is listed as not copied";
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + m_mirror + len261.substr(m_source.size())), "261");
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + m_mirror + len300.substr(m_source.size())), "300");
    std::wcout << L"--- log of the " << c.what << L" run ---\n" << log << L"\n";
  }
}

TEST_F(ScheduleLibrary, ATargetInsideAnEarlierBackupIsRefused)
{
  StoredProject project = ScheduledWithAPhoto();
  const std::wstring old = m_destination + L"Old";
  WriteBytes(old + L"\\TovBackupedFlag", "");
  WriteBytes(old + L"\\2026-12-01 10-00-00.DUD", "<BACKUP/>");
  WriteBytes(old + L"\\C\\src\\docs\\a.txt", "earlier");
  // Names a killed run's claim would have: inside an earlier backup even
  // those stay, as everything there does.
  WriteBytes(old + L"\\C\\src\\docs\\~TovRun2147483640-1.~$TovelinBackupRun$", "");
  WriteBytes(old + L"\\C\\~TovRun2147483640-1.~$TovelinBackupRun$", "");
  const std::vector<std::wstring> before = FilesBelow(old);
  for (const std::wstring& target : {old + L"\\C", old + L"\\C\\src\\docs", old + L"\\TovBackupedFlag"}) {
    SCOPED_TRACE(std::string(target.begin(), target.end()));
    AgeFoldersBelow(old);
    const auto times = FolderTimesBelow(old);
    Caller caller;
    ScheduleRunCallbacks block = caller.Block();
    ASSERT_EQ(Run(CommandLineFor(project, target), &block), 1);
    EXPECT_EQ(block.result, kScheduleRunFailed);
    EXPECT_EQ(FilesBelow(old), before);
    EXPECT_EQ(FolderTimesBelow(old), times) << "something was made and removed in the earlier backup";
    EXPECT_NE(LogText(project.key).find(L"inside an earlier backup"), std::wstring::npos);
  }
  // Beside it, in the same destination, a backup is made as ever; a target
  // that names the earlier backup itself gets the numbered folder beside it.
  for (const std::wstring& name : {std::wstring(L"New"), std::wstring(L"Old")}) {
    Caller caller;
    ScheduleRunCallbacks block = caller.Block();
    ASSERT_EQ(Run(CommandLineFor(project, m_destination + name), &block), 1);
    EXPECT_EQ(block.result, kScheduleRunSucceeded);
    EXPECT_TRUE(Exists(m_destination + (name == L"Old" ? L"Old0" : L"New") + L"\\TovBackupedFlag"));
  }
  EXPECT_EQ(FilesBelow(old), before);
}

}  // namespace
