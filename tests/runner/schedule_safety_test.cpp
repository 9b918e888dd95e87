// Scheduled runs that must never lose an earlier backup, never share a folder,
// never back up their own target, and never report a failure as success; the
// library loaded by name as its callers load it, sources on W:, targets on D:.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "EngineTestKit.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

constexpr wchar_t kDrive = L'W';

// The caller's side of the block: answers the status calls, and can act at
// the n-th call that names a copied file.
struct Caller {
  int actAtFile = 0;
  std::function<void()> act;
  int fileCalls = 0;
  static int WINAPI Status(const wchar_t* text, int, void* context)
  {
    auto* self = static_cast<Caller*>(context);
    const std::wstring shown = text ? text : L"";
    if (shown.size() > 4 && _wcsicmp(shown.c_str() + shown.size() - 4, L".jpg") == 0 &&
        ++self->fileCalls == self->actAtFile && self->act)
      self->act();
    return 1;
  }
  ScheduleRunCallbacks Block() { return CallerBlock(&Status, this); }
};

std::map<std::wstring, std::string> Snapshot(const std::wstring& folder)
{
  std::map<std::wstring, std::string> files;
  for (const std::wstring& file : FilesBelow(folder))
    files[file] = ReadBytes(folder + L"\\" + file);
  return files;
}

int HistoryCount()
{
  std::wstring folder;
  if (!GetUserDataFolder(folder, L"MyBackup"))
    return -1;
  return static_cast<int>(FilesBelow(folder).size());
}

class ScheduleSafety : public LibraryCase {
 protected:
  void WriteFiles(int count, size_t size)
  {
    for (int i = 0; i < count; ++i)
      WriteBytes(m_source + L"f" + std::to_wstring(i) + L".jpg", Pattern(size + i));
  }
  StoredProject Scheduled(const std::wstring& folder, const std::wstring& name = L"Nightly")
  {
    StoredProject project = WriteCategoryProject(folder, name, kDrive, {L"JPG"});
    AddSchedule(project);
    return project;
  }
  int Run(const std::wstring& line, Caller& caller)
  {
    ScheduleRunCallbacks block = caller.Block();
    m_run(line.c_str(), &block);
    return block.result;
  }
  // The source tree's mirror inside a backup folder.
  std::wstring Mirror(const std::wstring& backup) { return backup + L"\\W\\" + m_source.substr(3); }
};

enum Outcome { kComplete, kStoppedEarly, kStoppedLate };

TEST_F(ScheduleSafety, EveryTargetSpellingKeepsTheEarlierBackup)
{
  constexpr int kFiles = 5;
  WriteFiles(kFiles, 20000);
  StoredProject project = Scheduled(m_stores);
  NamedEvent stop(project.stopId);
  // The earlier backup, in "Nightly" below the destination.
  const std::wstring earlier = m_destination + L"Nightly";
  {
    Caller first;
    ASSERT_EQ(Run(CommandLineFor(project, earlier), first), kScheduleRunSucceeded);
  }
  const auto before = Snapshot(earlier);
  ASSERT_FALSE(before.empty());
  std::wstring forward = earlier;
  for (wchar_t& c : forward)
    c = c == L'\\' ? L'/' : c;
  // A user's folder with files of its own, and an empty one.
  const std::wstring userFolder = m_destination + L"Mine";
  WriteBytes(userFolder + L"\\letter.txt", "the user's");
  const std::wstring emptyFolder = m_destination + L"Empty";
  MakeFolders(emptyFolder);
  // The root of a drive holding the earlier backup: Y: maps a folder of its own.
  const std::wstring rootBackup = L"Y:\\Nightly";
  RemoveTree(L"Y:\\Nightly");
  for (int n = 0; n < 3; ++n)
    RemoveTree(L"Y:\\Nightly" + std::to_wstring(n));
  {
    Caller first;
    ASSERT_EQ(Run(CommandLineFor(project, rootBackup), first), kScheduleRunSucceeded);
  }
  const auto rootBefore = Snapshot(rootBackup);

  struct Spelling {
    const char* what;
    std::wstring folder;  // the Folder switch
    std::wstring kept;    // a folder that must stay as it was
    std::wstring fresh;   // where a complete run goes
    bool usable;
  } spellings[] = {
      {"backslash", earlier, earlier, earlier + L"0", true},
      {"forward slash", forward, earlier, earlier + L"0", true},
      {"trailing separator", earlier + L"\\", earlier, earlier + L"0", true},
      {"drive root", L"Y:\\", rootBackup, L"Y:\\Nightly0", true},
      {"existing non-empty", userFolder, userFolder, userFolder + L"0", true},
      {"existing empty", emptyFolder, L"", emptyFolder, true},
      // Below a folder that cannot be written to (the host's process table).
      {"parent not writable", L"R:\\sys", L"", L"R:\\sys0", false},
  };
  for (const Spelling& s : spellings) {
    for (Outcome outcome : {kComplete, kStoppedEarly, kStoppedLate}) {
      const std::string label = std::string(s.what) + " / " + std::to_string(outcome);
      Caller caller;
      if (outcome != kComplete) {
        caller.actAtFile = outcome == kStoppedEarly ? 1 : kFiles;
        caller.act = [&] { SetEvent(stop.Get()); };
      }
      const int result = Run(CommandLineFor(project, s.folder), caller);
      if (!s.usable) {
        EXPECT_EQ(result, kScheduleRunFailed) << label;
        EXPECT_FALSE(Exists(s.fresh)) << label;
        continue;
      }
      EXPECT_EQ(result, outcome == kComplete ? kScheduleRunSucceeded : kScheduleRunStopped) << label;
      if (s.kept == earlier) {
        EXPECT_EQ(Snapshot(earlier), before) << label;
      } else if (s.kept == rootBackup) {
        EXPECT_EQ(Snapshot(rootBackup), rootBefore) << label;
      } else if (s.kept == userFolder) {
        EXPECT_EQ(FilesBelow(userFolder), std::vector<std::wstring>{L"letter.txt"}) << label;
      }
      if (outcome == kComplete) {
        EXPECT_EQ(ReadBytes(Mirror(s.fresh) + L"f4.jpg"), Pattern(20004)) << label;
        if (s.fresh == emptyFolder) {
          RemoveTree(emptyFolder);
          MakeFolders(emptyFolder);
        } else {
          RemoveTree(s.fresh);
        }
      } else if (s.fresh == emptyFolder) {
        // The user's empty folder stays, as empty as it was.
        EXPECT_TRUE(Exists(emptyFolder)) << label;
        EXPECT_TRUE(FilesBelow(emptyFolder).empty()) << label;
      } else {
        EXPECT_FALSE(Exists(s.fresh)) << label;
      }
    }
  }
  RemoveTree(L"Y:\\Nightly");
}

TEST_F(ScheduleSafety, TwoRunsIntoOneFolderAtOnceEachKeepTheirOwn)
{
  WriteFiles(40, 40000);
  MakeFolders(m_stores + L"a");
  MakeFolders(m_stores + L"b");
  StoredProject first = Scheduled(m_stores + L"a\\", L"Night");
  StoredProject second = Scheduled(m_stores + L"b\\", L"Night");
  const std::wstring folder = m_destination + L"Shared";
  NamedEvent firstRunning(first.prjId);
  NamedEvent secondStop(second.stopId);

  // The first runs in a process of its own; the second starts once the first
  // shows itself running, and is stopped half way.
  Process host(BinFile(L"uv_schedule_host.exe"), L" " + CommandLineFor(first, folder));
  ASSERT_TRUE(host.Started()) << "the host did not start: error " << host.Error();
  ASSERT_EQ(WaitForSingleObject(firstRunning.Get(), 60000), WAIT_OBJECT_0);
  Caller caller;
  caller.actAtFile = 20;
  caller.act = [&] { SetEvent(secondStop.Get()); };
  EXPECT_EQ(Run(CommandLineFor(second, folder), caller), kScheduleRunStopped);
  ASSERT_NE(host.Wait(120000), -1) << "the host did not end";

  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(first.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunSucceeded);
  // Whichever folder the first took, it holds its whole backup; the
  // stopped one's folder is gone.
  const bool inShared = Exists(Mirror(folder) + L"f0.jpg");
  const std::wstring kept = inShared ? folder : folder + L"0";
  const std::wstring gone = inShared ? folder + L"0" : folder;
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(ReadBytes(Mirror(kept) + L"f" + std::to_wstring(i) + L".jpg"), Pattern(40000 + i)) << i;
  EXPECT_FALSE(Exists(gone));
}

TEST_F(ScheduleSafety, DestinationInsideTheSelectionDoesNotGrowWithItself)
{
  WriteFiles(3, 1000);
  const std::string test(m_source.begin() + 3, m_source.end() - 1);
  StoredProject advanced = WriteContentProject(
      m_stores, L"Nightly", "<Folder Name=\"W:\" State=\"3\"><Folder Name=\"" + test + "\" State=\"2\"/></Folder>");
  AddSchedule(advanced);
  MakeFolders(m_stores + L"q");
  StoredProject quick = Scheduled(m_stores + L"q\\");
  for (const StoredProject* project : {&advanced, &quick}) {
    const std::wstring backups = m_source + (project == &quick ? L"quick" : L"advanced");
    const std::wstring target = backups + L"\\Nightly";
    for (int run = 0; run < 3; ++run) {
      Caller caller;
      ASSERT_EQ(Run(CommandLineFor(*project, target), caller), kScheduleRunSucceeded) << run;
    }
    // Three backups beside each other, each of the three source files only.
    for (const std::wstring& backup : {target, target + L"0", target + L"1"}) {
      std::vector<std::wstring> copied;
      for (const std::wstring& file : FilesBelow(backup + L"\\W"))
        if (file.find(L".jpg") != std::wstring::npos)
          copied.push_back(file);
      EXPECT_EQ(copied.size(), 3u) << std::string(backup.begin(), backup.end());
    }
    RemoveTree(backups);
  }
}

TEST_F(ScheduleSafety, ResultAndLogSayWhatHappened)
{
  WriteFiles(3, 20000);
  const std::string test(m_source.begin() + 3, m_source.end() - 1);
  struct Row {
    const char* what;
    std::function<StoredProject()> project;
    std::function<void(Caller&, const StoredProject&, const std::wstring&)> arrange;
    int result;
    const wchar_t* says;
    bool backupKept;
    // What the log names as missing from the target, below it; none when null.
    const wchar_t* missingInTarget = nullptr;
  };
  const std::wstring gone = m_source + L"gone";
  auto content = [&](const std::string& xml) {
    return [this, xml] {
      FreshFolder(kDrive, L".content");
      StoredProject p = WriteContentProject(FreshFolder(kDrive, L".content"), L"Nightly", xml);
      AddSchedule(p);
      return p;
    };
  };
  Row rows[] = {
      {"missing source",
       content("<Folder Name=\"W:\" State=\"3\"><Folder Name=\"" + test +
               "\" State=\"3\"><Folder Name=\"gone\" State=\"2\"/></Folder></Folder>"),
       nullptr, kScheduleRunFailed, L"Folders or files that the backup project names do not exist:", false},
      {"no Content", content(""), nullptr, kScheduleRunFailed, L"The backup project names nothing to back up.", false},
      {"rejected project",
       [&] {
         StoredProject p = WriteCategoryProject(FreshFolder(kDrive, L".rejected"), L"Nightly", kDrive, {L"JPG"});
         WriteBytes(p.projectFile, "<Project prjID=\"{");
         AddSchedule(p);
         return p;
       },
       nullptr, kScheduleRunFailed, L"The backup project file could not be read.", false},
      {"stopped", [&] { return Scheduled(FreshFolder(kDrive, L".stopped")); },
       [](Caller& caller, const StoredProject& p, const std::wstring&) {
         caller.actAtFile = 2;
         caller.act = [name = p.stopId] {
           HANDLE stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
           SetEvent(stop);
           CloseHandle(stop);
         };
       },
       kScheduleRunStopped, L"The backup was stopped.", false},
      {"full target", [&] { return Scheduled(FreshFolder(kDrive, L".full")); },
       [](Caller& caller, const StoredProject&, const std::wstring& target) {
         // The restore program cannot be written: its place is taken.
         caller.actAtFile = 3;
         caller.act = [target] { CreateDirectoryW((target + L"\\uFaldor.exe").c_str(), nullptr); };
       },
       kScheduleRunFailed, L"The restore program could not be copied to the backup", true, L"\\uFaldor.exe"},
      {"no marker", [&] { return Scheduled(FreshFolder(kDrive, L".marker")); },
       [](Caller& caller, const StoredProject&, const std::wstring& target) {
         // The marker cannot be made: its place is taken.
         caller.actAtFile = 3;
         caller.act = [target] { CreateDirectoryW((target + L"\\TovBackupedFlag").c_str(), nullptr); };
       },
       kScheduleRunFailed, L"The marker file of the backup", true, L"\\TovBackupedFlag"},
      {"success", [&] { return Scheduled(FreshFolder(kDrive, L".success")); }, nullptr, kScheduleRunSucceeded,
       L"The backup is complete.", true},
  };
  for (const Row& row : rows) {
    const StoredProject project = row.project();
    NamedEvent stop(project.stopId);
    const std::wstring target = m_destination + L"Row";
    RemoveTree(target);
    const int history = HistoryCount();
    Caller caller;
    if (row.arrange)
      row.arrange(caller, project, target);
    ScheduleRunCallbacks block = caller.Block();
    m_run(CommandLineFor(project, target).c_str(), &block);
    EXPECT_EQ(block.result, row.result) << row.what;
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(project.key, record)) << row.what;
    EXPECT_EQ(record.lastResult, row.result) << row.what;
    EXPECT_NE(record.lastRun.wYear, 0) << row.what;
    // The log reads as a report of its own, with labels.
    const std::wstring log = LogText(project.key);
    EXPECT_NE(log.find(L"Backup Report"), std::wstring::npos) << row.what;
    EXPECT_NE(log.find(L"Result:   " + std::wstring(row.says)), std::wstring::npos) << row.what;
    EXPECT_NE(log.find(L"Saved to:"), std::wstring::npos) << row.what;
    EXPECT_EQ(Exists(target), row.backupKept) << row.what;
    // A run that kept a backup enters the history, also when something of it
    // failed: what it copied can be found and restored.
    EXPECT_EQ(HistoryCount(), history + (row.backupKept ? 1 : 0)) << row.what;
    if (row.backupKept) {
      bool setFile = false;
      for (const std::wstring& file : FilesBelow(target))
        setFile = setFile || file.find(L".DUD") != std::wstring::npos;
      EXPECT_TRUE(setFile) << "the backup-set file in the target";
    }
    if (row.missingInTarget) {
      EXPECT_NE(log.find(std::wstring(8, L' ') + target + row.missingInTarget), std::wstring::npos)
          << "the missing file is named";
      EXPECT_EQ(log.find(L"The backup is complete."), std::wstring::npos) << row.what;
    }
    if (std::string(row.what) == "missing source") {
      EXPECT_NE(log.find(gone), std::wstring::npos) << "the missing folder is named";
    }
    if (std::string(row.what) == "full target") {
      // No kit file is left broken in the target.
      for (const wchar_t* kit : {L"Autorun.inf", L"unicows.dll", L"FaldorRes.dll", L"msvcp60.dll"})
        if (Exists(target + L"\\" + kit)) {
          EXPECT_FALSE(ReadBytes(target + L"\\" + kit).empty()) << kit;
        }
    }
    RemoveTree(target);
  }
}

TEST_F(ScheduleSafety, NamesFromTheProjectStayInsideTheirPlaces)
{
  WriteFiles(1, 100);
  // A backup name that climbs out of the destination, and event names of
  // other programs.
  NamedEvent foreignStop(L"UvForeignStopEvent");
  NamedEvent foreignRunning(L"UvForeignRunningEvent");
  SetEvent(foreignStop.Get());
  const std::string test(m_source.begin() + 3, m_source.end() - 1);
  const std::string inner = std::string(m_destination.begin(), m_destination.end()) + "inner";
  StoredProject project;
  project.projectFile = m_stores + L"hostile.xml";
  project.key = NewGuidText();
  WriteBytes(project.projectFile,
             "<?xml version=\"1.0\"?><Project prjID=\"UvForeignRunningEvent\" StopID=\"UvForeignStopEvent\">"
             "<Backup><Option><ProjectName>..\\..\\..\\outside</ProjectName><BackupType>0</BackupType>"
             "<DestType>1</DestType><Path>" +
                 inner +
                 "</Path><BackupProject>2</BackupProject></Option>"
                 "<Content><Folder Name=\"W:\" State=\"3\"><Folder Name=\"" +
                 test + "\" State=\"2\"/></Folder></Content></Backup></Project>");
  AddSchedule(project);
  const std::wstring line = CommandLineWithoutFolder(project);
  Caller caller;
  EXPECT_EQ(Run(line, caller), kScheduleRunSucceeded);
  // The name is one folder below the destination.
  EXPECT_EQ(ReadBytes(Mirror(m_destination + L"inner\\..-..-..-outside") + L"f0.jpg"), Pattern(100));
  EXPECT_EQ(FilesBelow(m_destination).size(), FilesBelow(m_destination + L"inner").size());
  // The other programs' events are neither reset nor set.
  EXPECT_TRUE(foreignStop.IsSet());
  EXPECT_FALSE(foreignRunning.IsSet());

  // A relative Folder would go wherever the current folder is: refused.
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  SetCurrentDirectoryW(m_destination.c_str());
  StoredProject plain = Scheduled(FreshFolder(kDrive, L".plain"));
  Caller relative;
  EXPECT_EQ(Run(CommandLineFor(plain, L"relative\\Nightly"), relative), kScheduleRunFailed);
  SetCurrentDirectoryW(current);
  EXPECT_FALSE(Exists(m_destination + L"relative"));
}

TEST_F(ScheduleSafety, BusyScheduleListIsGivenUpAndTheRunEnds)
{
  WriteFiles(1, 100);
  StoredProject project = Scheduled(m_stores);
  // Another process holds the list's mutex and never lets go (here a thread
  // of the test: the mutex belongs to the thread that took it).
  HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"{1533E6FB-4D9B-48d7-8342-85209E8C9724}");
    WaitForSingleObject(mutex, INFINITE);
    SetEvent(taken);
    WaitForSingleObject(release, INFINITE);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });
  ASSERT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
  Caller caller;
  const int result = Run(CommandLineFor(project, m_destination + L"Nightly"), caller);
  const std::wstring log = LogText(project.key);
  SetEvent(release);
  holder.join();
  CloseHandle(taken);
  CloseHandle(release);
  // The backup is made, but a result the list does not show is no success.
  EXPECT_EQ(result, kScheduleRunFailed);
  EXPECT_NE(log.find(L"Result:   The backup is complete.\r\n"), std::wstring::npos);
  EXPECT_NE(log.find(L"The schedule list was busy"), std::wstring::npos);
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastRun.wYear, 0);
}

}  // namespace
