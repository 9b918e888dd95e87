// What a scheduled run records of itself: the backup-set file of what it
// copied (in the target and in the history), the names it could not copy,
// when it ran, and the failures it must not pass off as a success; and what
// runs that were killed left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "BackupSetFile.h"
#include "EngineTestKit.h"
#include "Paths.h"
#include "Process.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "../common/HostLinks.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

constexpr wchar_t kDrive = L'W';

int WINAPI GoOn(const wchar_t*, int, void*) { return 1; }

std::vector<std::wstring> HistoryFiles()
{
  std::wstring folder;
  GetUserDataFolder(folder, L"MyBackup");
  return FilesBelow(folder);
}

// The backup-set files directly in a folder.
std::vector<std::wstring> SetFilesIn(const std::wstring& folder)
{
  std::vector<std::wstring> files;
  for (const std::wstring& file : FilesBelow(folder))
    if (file.find(L'\\') == std::wstring::npos && file.size() > 4 && file.compare(file.size() - 4, 4, L".DUD") == 0)
      files.push_back(folder + L"\\" + file);
  return files;
}

// The one line of the log that begins with the label.
std::wstring LogLine(const std::wstring& log, const std::wstring& label)
{
  const size_t at = log.find(L"   " + label);
  if (at == std::wstring::npos)
    return L"";
  return log.substr(at, log.find(L'\r', at) - at);
}

class RunRecord : public LibraryCase {
 protected:
  int Run(const std::wstring& line)
  {
    ScheduleRunCallbacks block = CallerBlock(&GoOn, nullptr);
    m_run(line.c_str(), &block);
    return block.result;
  }
  StoredProject Scheduled(const std::wstring& name = L"Nightly")
  {
    StoredProject project = WriteCategoryProject(m_stores, name, kDrive, {L"JPG"});
    AddSchedule(project);
    return project;
  }
  // A content project of whole folders (State 2), each given as a full path.
  StoredProject ScheduledFolders(const std::vector<std::wstring>& folders)
  {
    std::string xml;
    for (const std::wstring& folder : folders) {
      std::string path(folder.begin(), folder.end());
      std::string inner;
      std::string drive = path.substr(0, 2);
      size_t begin = 3, closes = 0;
      while (begin < path.size()) {
        size_t end = path.find('\\', begin);
        if (end == std::string::npos)
          end = path.size();
        const bool last = end >= path.size() - 1;
        inner += "<Folder Name=\"" + path.substr(begin, end - begin) + "\" State=\"" + (last ? "2" : "3") + "\"" +
                 (last ? "/>" : ">");
        closes += last ? 0 : 1;
        begin = end + 1;
      }
      for (size_t i = 0; i < closes; ++i)
        inner += "</Folder>";
      xml += "<Folder Name=\"" + drive + "\" State=\"3\">" + inner + "</Folder>";
    }
    StoredProject project = WriteContentProject(m_stores, L"Nightly", xml);
    AddSchedule(project);
    return project;
  }
  // The one backup-set file in the target, read, and its copy in the
  // history, which the run added.
  void ReadRecords(const std::wstring& target, BackupSetRecord& inTarget, BackupSetRecord& inHistory,
                   const std::vector<std::wstring>& historyBefore)
  {
    const std::vector<std::wstring> files = SetFilesIn(target);
    ASSERT_EQ(files.size(), 1u) << "one backup-set file in the target";
    CBackupSetFile reader;
    ASSERT_TRUE(reader.Read(files[0].c_str(), inTarget));
    std::wstring history;
    GetUserDataFolder(history, L"MyBackup");
    std::vector<std::wstring> added;
    for (const std::wstring& file : HistoryFiles())
      if (std::find(historyBefore.begin(), historyBefore.end(), file) == historyBefore.end())
        added.push_back(file);
    ASSERT_EQ(added.size(), 1u) << "one backup-set file added to the history";
    ASSERT_TRUE(reader.Read((history + L"\\" + added[0]).c_str(), inHistory));
  }
};

TEST_F(RunRecord, TheBackupSetFileHoldsTheSizeAndNumberOfWhatWasCopied)
{
  const std::vector<size_t> sizes = {1000, 25000, 3, 70000};
  for (size_t i = 0; i < sizes.size(); ++i)
    WriteBytes(m_source + L"sub" + std::to_wstring(i % 2) + L"\\f" + std::to_wstring(i) + L".jpg", Pattern(sizes[i]));
  WriteBytes(m_source + L"notes.txt", Pattern(5000));
  StoredProject project = Scheduled();
  const std::wstring target = m_destination + L"Nightly";
  const auto history = HistoryFiles();
  ASSERT_EQ(Run(CommandLineFor(project, target)), kScheduleRunSucceeded);
  BackupSetRecord inTarget = {}, inHistory = {};
  ReadRecords(target, inTarget, inHistory, history);
  const LONGLONG total = static_cast<LONGLONG>(std::accumulate(sizes.begin(), sizes.end(), size_t(0)));
  EXPECT_EQ(inTarget.totalSize, total);
  EXPECT_EQ(inTarget.totalFileCount, static_cast<LONGLONG>(sizes.size()));
  EXPECT_EQ(inHistory.totalSize, total);
  EXPECT_EQ(inHistory.totalFileCount, static_cast<LONGLONG>(sizes.size()));
  // The report counts the one disk the project searches.
  EXPECT_EQ(LogLine(LogText(project.key), L"Disks:"), L"   Disks:   1");
}

TEST_F(RunRecord, ANameTheTargetCannotHoldFailsAndIsListedNeverRenamed)
{
  // Y:\hostile-names holds "a:b.jpg" beside "ab.jpg", and "c:d.jpg" alone.
  const std::wstring folder = L"Y:\\hostile-names";
  ASSERT_EQ(ReadBytes(folder + L"\\ab.jpg"), "a b") << "made by the drive's set-up";
  StoredProject project = ScheduledFolders({folder});
  const std::wstring target = m_destination + L"Nightly";
  const auto history = HistoryFiles();
  EXPECT_EQ(Run(CommandLineFor(project, target)), kScheduleRunFailed);
  const std::wstring mirror = target + L"\\Y\\hostile-names";
  EXPECT_EQ(ReadBytes(mirror + L"\\ab.jpg"), "a b");
  EXPECT_EQ(FilesBelow(mirror), std::vector<std::wstring>{L"ab.jpg"});
  const std::wstring log = LogText(project.key);
  EXPECT_EQ(LogLine(log, L"Files copied:"), L"   Files copied:   1");
  EXPECT_EQ(LogLine(log, L"Files not copied:"), L"   Files not copied:   2");
  // Each with why: the name, not the file, is what the target cannot hold.
  const std::wstring why = L"  (a name in its path cannot be a file or folder name at the destination)\r\n";
  EXPECT_NE(log.find(L"        " + folder + L"\\a:b.jpg" + why), std::wstring::npos);
  EXPECT_NE(log.find(L"        " + folder + L"\\c:d.jpg" + why), std::wstring::npos);
  EXPECT_NE(log.find(L"some files could not be copied"), std::wstring::npos);
  // What was copied is recorded.
  BackupSetRecord inTarget = {}, inHistory = {};
  ReadRecords(target, inTarget, inHistory, history);
  EXPECT_EQ(inTarget.totalFileCount, 1);
  EXPECT_EQ(inTarget.totalSize, 3);
}

// Wine's drives do not keep a cleared archive attribute; a volume that keeps
// it (Windows) has it cleared. The log says which drives did not.
TEST_F(RunRecord, TheLogNamesTheDrivesThatKeepNoClearedArchiveBit)
{
  for (int i = 0; i < 3; ++i)
    WriteBytes(m_source + L"f" + std::to_wstring(i) + L".jpg", Pattern(100 + i));
  StoredProject project = Scheduled();
  ASSERT_EQ(Run(CommandLineFor(project, m_destination + L"Nightly")), kScheduleRunSucceeded);
  const bool kept = (GetFileAttributesW((m_source + L"f0.jpg").c_str()) & FILE_ATTRIBUTE_ARCHIVE) == 0;
  const std::wstring log = LogText(project.key);
  const size_t note = log.find(L"These drives do not keep a cleared archive attribute");
  if (kept) {
    EXPECT_EQ(note, std::wstring::npos);
    for (int i = 1; i < 3; ++i)
      EXPECT_EQ(GetFileAttributesW((m_source + L"f" + std::to_wstring(i) + L".jpg").c_str()) & FILE_ATTRIBUTE_ARCHIVE,
                0u);
  } else {
    ASSERT_NE(note, std::wstring::npos);
    EXPECT_NE(log.find(L"\r\n        W:\r\n", note), std::wstring::npos);
  }
  EXPECT_NE(log.find(L"Result:   The backup is complete.\r\n"), std::wstring::npos);
}

TEST_F(RunRecord, PartlyMissingSourcesFailButWhatWasCopiedIsRecorded)
{
  WriteBytes(m_source + L"here\\a.jpg", "photo a");
  WriteBytes(m_source + L"here\\b.jpg", "photo b");
  StoredProject project = ScheduledFolders({m_source + L"here", m_source + L"gone"});
  const std::wstring target = m_destination + L"Nightly";
  const auto history = HistoryFiles();
  EXPECT_EQ(Run(CommandLineFor(project, target)), kScheduleRunFailed);
  EXPECT_EQ(ReadBytes(target + L"\\W\\" + m_source.substr(3) + L"here\\b.jpg"), "photo b");
  const std::wstring log = LogText(project.key);
  EXPECT_NE(log.find(L"Result:   Folders or files that the backup project names do not exist:"), std::wstring::npos);
  EXPECT_NE(log.find(m_source + L"gone"), std::wstring::npos);
  BackupSetRecord inTarget = {}, inHistory = {};
  ReadRecords(target, inTarget, inHistory, history);
  EXPECT_EQ(inTarget.totalFileCount, 2);
  EXPECT_EQ(inTarget.totalSize, 14);
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunFailed);
}

// The history folder replaced by a file for the guard's life.
class UnwritableHistory {
 public:
  UnwritableHistory()
  {
    GetUserDataFolder(m_folder, L"MyBackup");
    MakeFolders(m_folder);
    m_moved = MoveFileW(m_folder.c_str(), (m_folder + L".away").c_str()) != FALSE;
    if (m_moved)
      WriteBytes(m_folder, "not a folder");
  }
  ~UnwritableHistory()
  {
    if (!m_moved)
      return;
    DeleteFileW(m_folder.c_str());
    MoveFileW((m_folder + L".away").c_str(), m_folder.c_str());
  }
  bool Ready() const { return m_moved; }

 private:
  std::wstring m_folder;
  bool m_moved = false;
};

TEST_F(RunRecord, ABackupTheHistoryCannotListIsNoSuccess)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  StoredProject project = Scheduled();
  const std::wstring target = m_destination + L"Nightly";
  int result = -1;
  {
    UnwritableHistory history;
    ASSERT_TRUE(history.Ready());
    result = Run(CommandLineFor(project, target));
  }
  EXPECT_EQ(result, kScheduleRunFailed);
  ScheduleRecord record;
  ASSERT_TRUE(ReadSchedule(project.key, record));
  EXPECT_EQ(record.lastResult, kScheduleRunFailed);
  // The backup is whole in its target, with its backup-set file; the log says
  // that the history does not list it.
  EXPECT_EQ(ReadBytes(target + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
  EXPECT_EQ(SetFilesIn(target).size(), 1u);
  const std::wstring log = LogText(project.key);
  EXPECT_NE(log.find(L"Result:   The backup is complete at its destination, but it could not be entered in the "
                     L"backup history"),
            std::wstring::npos);
  EXPECT_EQ(log.find(L"Result:   The backup is complete.\r\n"), std::wstring::npos);
}

TEST_F(RunRecord, ARunThatEndsBeforeCopyingSaysWhenItRanAndWhere)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  StoredProject project = Scheduled();
  // Below a folder nothing can be made in (the host's process table); and a
  // project that cannot be read.
  StoredProject unread = WriteCategoryProject(FreshFolder(kDrive, L".unread"), L"Nightly", kDrive, {L"JPG"});
  AddSchedule(unread);
  WriteBytes(unread.projectFile, "<Project prjID=\"{");
  const std::wstring year = std::to_wstring([] {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wYear;
  }());
  for (const StoredProject* p : {&project, &unread}) {
    EXPECT_EQ(Run(CommandLineFor(*p, L"R:\\sys")), kScheduleRunFailed);
    const std::wstring log = LogText(p->key);
    for (const wchar_t* label : {L"Started:", L"Finished:"}) {
      const std::wstring line = LogLine(log, label);
      EXPECT_NE(line.find(year), std::wstring::npos) << std::string(line.begin(), line.end());
      EXPECT_EQ(line.find(L"1601"), std::wstring::npos) << std::string(line.begin(), line.end());
    }
  }
  EXPECT_EQ(LogLine(LogText(project.key), L"Backup name:"), L"   Backup name:   sys");
  EXPECT_EQ(LogLine(LogText(project.key), L"Saved to:"), L"   Saved to:   R:\\sys");
}

TEST(DeviceNameTest, ADevicesNameCountsWithOrWithoutAnExtension)
{
  struct {
    const wchar_t* name;
    size_t stem;  // 0: no device
  } cases[] = {
      {L"CON", 3},       {L"LPT1 ", 4},    {L"NUL.txt", 3}, {L"nul.tar.gz", 3}, {L"Com9.x", 4}, {L"AUX .log", 3},
      {L"LPT\u00B9", 4}, {L"COM0", 4},     {L"CONSOLE", 0}, {L"NULL.txt", 0},   {L"COM10", 0},  {L"a:CON", 0},
      {L"CON0", 0},      {L"NUL0.txt", 0}, {L".NUL", 0},    {L"", 0},
  };
  for (const auto& c : cases) {
    size_t stem = 0;
    EXPECT_EQ(IsDeviceName(c.name, &stem), c.stem != 0) << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_EQ(stem, c.stem) << std::string(c.name, c.name + wcslen(c.name));
  }
}

TEST_F(RunRecord, ADevicesNameAsTheBackupNameAtADriveRootMakesItsBackup)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  // A device's name gets a digit after its device part, as a bare one does.
  const std::pair<const wchar_t*, const wchar_t*> names[] = {
      {L"NUL.txt", L"Y:\\NUL0.txt"}, {L"CON", L"Y:\\CON0"}, {L"LPT1 ", L"Y:\\LPT10"}};
  for (const auto& [name, expected] : names) {
    const std::wstring folder = expected;
    RemoveTree(folder);
    StoredProject project = Scheduled(name);
    EXPECT_EQ(Run(CommandLineFor(project, L"Y:\\")), kScheduleRunSucceeded) << folder.c_str();
    EXPECT_EQ(ReadBytes(folder + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
    RemoveTree(folder);
  }
}

// The schedule list as a run finds it at its end: a folder at the list's
// name, or the list held by another program that lets it be read but not
// replaced. The list is given back when the case goes.
class UnwritableList {
 public:
  enum Kind { kFolderAtItsName, kHeldByAnotherProgram };
  explicit UnwritableList(Kind kind)
  {
    wchar_t path[MAX_PATH] = L"";
    GetScheduleFilePath(path, MAX_PATH);
    m_path = path;
    if (kind == kFolderAtItsName) {
      RemoveScheduleList();
      m_folder = CreateDirectoryW(m_path.c_str(), nullptr) != FALSE;
    } else {
      m_held = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }
  }
  ~UnwritableList()
  {
    if (m_held != INVALID_HANDLE_VALUE)
      CloseHandle(m_held);
    if (m_folder)
      RemoveDirectoryW(m_path.c_str());
  }
  bool Ready() const { return m_folder || m_held != INVALID_HANDLE_VALUE; }

 private:
  std::wstring m_path;
  bool m_folder = false;
  HANDLE m_held = INVALID_HANDLE_VALUE;
};

// The schedule's stored result set to `result`, as an earlier run left it.
void SetLastResult(const std::wstring& key, int result)
{
  CScheduleFile list;
  xmlNodePtr node = nullptr;
  ScheduleRecord record;
  ASSERT_EQ(list.Open(), 1);
  ASSERT_TRUE(list.FindNode(key.c_str(), node));
  ASSERT_TRUE(list.ReadNode(node, record));
  record.lastResult = result;
  ASSERT_EQ(list.UpdateNode(node, record), 1);
  ASSERT_EQ(list.Save(), 1);
}

TEST_F(RunRecord, AResultTheListCannotTakeIsSaidInTheLogAndIsNoSuccess)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  const struct {
    const char* name;
    UnwritableList::Kind list;
    bool projectReadable;
  } cases[] = {
      {"a folder at the list's name, a run that copies", UnwritableList::kFolderAtItsName, true},
      {"a folder at the list's name, a project that cannot be read", UnwritableList::kFolderAtItsName, false},
      {"the list held, a run that copies", UnwritableList::kHeldByAnotherProgram, true},
      {"the list held, a project that cannot be read", UnwritableList::kHeldByAnotherProgram, false},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring name = L"Nightly" + std::to_wstring(number++);
    StoredProject project = Scheduled(name);
    SetLastResult(project.key, kScheduleRunStopped);
    if (!c.projectReadable)
      WriteBytes(project.projectFile, "<Project prjID=\"{");
    const std::wstring target = m_destination + name;
    int result = -1;
    {
      UnwritableList list(c.list);
      ASSERT_TRUE(list.Ready());
      result = Run(CommandLineFor(project, target));
    }
    EXPECT_NE(result, kScheduleRunSucceeded);
    const std::wstring log = LogText(project.key);
    EXPECT_NE(log.find(L"could not be written to the schedule list"), std::wstring::npos);
    if (c.projectReadable) {
      // The backup itself is whole, and said so.
      EXPECT_NE(log.find(L"Result:   The backup is complete.\r\n"), std::wstring::npos);
      EXPECT_EQ(ReadBytes(target + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
    }
    if (c.list == UnwritableList::kHeldByAnotherProgram) {
      // The list keeps what it held.
      ScheduleRecord record;
      ASSERT_TRUE(ReadSchedule(project.key, record));
      EXPECT_EQ(record.lastResult, kScheduleRunStopped);
      EXPECT_EQ(record.lastRun.wYear, 0);
    }
  }
}

// A process that has ended, held open so that its id is not given again, as
// the stamp of its leftovers names it.
class EndedProcess {
 public:
  EndedProcess() { m_process.Wait(60000); }
  std::wstring Stamp() const { return StampOf(m_process.Handle()); }
  DWORD Id() const { return m_process.Id(); }

 private:
  Process m_process{BinFile(L"uv_schedule_host.exe"), L""};
};

TEST_F(RunRecord, TheLeftoversOfEndedRunsGoAndThoseOfLiveOnesStay)
{
  WriteBytes(m_source + L"a.jpg", "photo a");
  StoredProject project = Scheduled();
  EndedProcess ended;
  ASSERT_FALSE(ended.Stamp().empty());
  const std::wstring live = CurrentProcessStamp();
  const std::wstring self = std::to_wstring(GetCurrentProcessId());
  // The target a killed run had taken, and one beside it that another killed
  // run had taken after it; a live run holds a claim in the first.
  const std::wstring target = m_destination + L"Nightly";
  auto leftovers = [](const std::wstring& folder, const std::wstring& stamp) {
    WriteBytes(folder + L"\\~TovCopy" + stamp + L".tmp\\copy", Pattern(30000));
    WriteBytes(folder + L"\\~TovRun" + stamp + L".~$TovelinBackupRun$", "");
  };
  leftovers(target, ended.Stamp());
  leftovers(target, self + L"-1");                 // the id is this process's, the start another's
  leftovers(target, std::to_wstring(ended.Id()));  // written without a start
  leftovers(target, live);
  leftovers(target + L"0", ended.Stamp());
  WriteBytes(target + L"0\\W\\copied.jpg", "a whole copy");
  // An ended run's copy planted as a link to a file of the user's elsewhere.
  const std::wstring notes = m_destination + L"notes.txt";
  WriteBytes(notes, "the user's notes");
  const std::wstring planted = L"~TovCopy" + self + L"-2.tmp\\copy";
  WriteBytes(target + L"\\" + planted, "");
  DeleteFileW((target + L"\\" + planted).c_str());
  const bool linked = host_links::MakeLink(target + L"\\" + planted, notes);
  ASSERT_EQ(Run(CommandLineFor(project, target)), kScheduleRunSucceeded);
  // Only the live run's leftovers stay, the link with the file it leads to,
  // and the killed run's whole copy.
  std::vector<std::wstring> staying = {L"~TovCopy" + live + L".tmp\\copy", L"~TovRun" + live + L".~$TovelinBackupRun$"};
  if (linked)
    staying.push_back(planted);
  std::sort(staying.begin(), staying.end());
  EXPECT_EQ(FilesBelow(target), staying);
  EXPECT_EQ(ReadBytes(notes), "the user's notes");
  EXPECT_EQ(FilesBelow(target + L"0"), std::vector<std::wstring>{L"W\\copied.jpg"});
  // The folders held a claim each: the run took a fresh one.
  EXPECT_EQ(ReadBytes(target + L"1\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
}

}  // namespace
