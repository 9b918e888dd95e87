// The temporary files that saves leave when their process is killed between
// writing and renaming: every store removes those of ended processes when it
// opens its folder (and when it saves there), never those of a living one.
#include "TestStarts.h"
#include "BackupProject.h"
#include "BackupSetFile.h"
#include "CategorySet.h"
#include "FilterStore.h"
#include "ScheduleFile.h"
#include "StaleSaveSweep.h"
#include "XmlIo.h"

#include "HostLinks.h"
#include "StoreTestSupport.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

class OneRow : public FilterRowList {
 public:
  int RowCount() const override { return 1; }
  bool RowText(int, wchar_t* buffer, int capacity) const override
  {
    lstrcpynW(buffer, L"Photos(*.jpg)", capacity);
    return true;
  }
  void AddRow(const wchar_t*) override {}
  void SelectRow(int) override {}
};

// One store: a save as the program makes it (save number i, in folder), the
// opening of the store, and a name its saves write in the folder.
struct SaveStore {
  const char* name;
  const wchar_t* target;  // a file the store saves in its folder
  void (*save)(const std::wstring& folder, int i);
  // Opens the store the way the program does; how many documents it read.
  int (*open)(const std::wstring& folder);
};

void SaveBackupSet(const std::wstring& folder, int i)
{
  BackupSetRecord record{};
  wcscpy(record.projectName, L"Fotos");
  // Every backup writes a new name, as the history's timestamped ones.
  CBackupSetFile().Write(record, (folder + L"\\" + std::to_wstring(i % 50) + L".DUD").c_str());
}

int OpenBackupSets(const std::wstring& folder)
{
  std::deque<BackupSetRecord> history;
  return CBackupSetFile().LoadAllFrom(folder.c_str(), history) ? static_cast<int>(history.size()) : -1;
}

void SaveProject(const std::wstring& folder, int i)
{
  CBackupProject record;
  record.projectName = L"Nightly";
  CProjectDocument(kProjectQuick).SaveProject((folder + L"\\" + std::to_wstring(i % 50) + L".xml").c_str(), record);
}

int OpenProject(const std::wstring& folder)
{
  CBackupProject record;
  return CProjectReader().LoadFile((folder + L"\\0.xml").c_str(), record, nullptr);
}

void SaveSchedules(const std::wstring& folder, int i)
{
  SetScheduleFolder(folder.c_str());
  CScheduleFile list;
  if (list.Open() != 1)
    return;
  ScheduleRecord record;
  record.kind = 1;
  swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-0000-0000-0000-%012d}", i % 20);
  list.AddSchedule(record);
  list.Save();
}

int OpenSchedules(const std::wstring& folder)
{
  SetScheduleFolder(folder.c_str());
  CScheduleFile list;
  const int opened = list.Open() == 1 && !list.WasDamaged() ? 1 : 0;
  SetScheduleFolder(nullptr);
  return opened;
}

void SaveCategories(const std::wstring& folder, int i)
{
  CategorySet set;
  set.categories.emplace_back();
  set.categories.back().InsertTop(
      MakeCategoryItem(1, kCategoryTagDescription, (L"Photos " + std::to_wstring(i)).c_str(), 0));
  WriteCategoriesXmlFile((folder + L"\\MyCategories.xml").c_str(), set);
}

int OpenCategories(const std::wstring& folder)
{
  CategorySet set;
  return LoadCategoriesXmlFile((folder + L"\\MyCategories.xml").c_str(), set, nullptr);
}

void SaveFilters(const std::wstring& folder, int i)
{
  OneRow include, exclude;
  WriteFiltersXmlFile((folder + L"\\BackupFilters.xml").c_str(), include, exclude, i % 2);
}

int OpenFilters(const std::wstring& folder)
{
  FilterLists lists;
  int mode = 0;
  return LoadFiltersIntoSettingsFile((folder + L"\\BackupFilters.xml").c_str(), lists, &mode);
}

const SaveStore kStores[] = {
    {"backup sets", L"0.DUD", SaveBackupSet, OpenBackupSets},
    {"projects", L"0.xml", SaveProject, OpenProject},
    {"schedule list", L"BackupSchedule.xml", SaveSchedules, OpenSchedules},
    {"category file", L"MyCategories.xml", SaveCategories, OpenCategories},
    {"filter file", L"BackupFilters.xml", SaveFilters, OpenFilters},
};

std::wstring TempName(const std::wstring& target, DWORD process, const wchar_t* thread = L"3")
{
  return target + L"." + std::to_wstring(process) + L"-" + thread + L".tmp";
}

std::vector<std::wstring> TempFiles(const TestFolder& folder)
{
  std::vector<std::wstring> temps;
  for (const std::wstring& name : folder.Entries()) {
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".tmp") == 0)
      temps.push_back(name);
  }
  return temps;
}

std::wstring SelfPath()
{
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  return exe;
}

// A process of this program started with the arguments; suspended when asked.
bool StartSelf(const std::wstring& arguments, PROCESS_INFORMATION& process, DWORD flags = 0)
{
  std::wstring line = L"\"" + SelfPath() + L"\" " + arguments;
  STARTUPINFOW startup = {sizeof startup};
  return StartTestProcess(nullptr, &line[0], FALSE, flags, nullptr, nullptr, &startup, &process) != 0;
}

class StaleSaves : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override
  {
    SetScheduleFolder(nullptr);
    CoUninitialize();
  }
};

TEST_F(StaleSaves, OpeningAStoreRemovesOnlyTheSavesOfEndedProcesses)
{
  // A living process other than this one, and one that has ended.
  PROCESS_INFORMATION living{}, ended{};
  ASSERT_TRUE(StartSelf(L"--exit", living, CREATE_SUSPENDED));
  ASSERT_TRUE(StartSelf(L"--exit", ended));
  ASSERT_EQ(WaitForSingleObject(ended.hProcess, 30000), WAIT_OBJECT_0);
  ASSERT_NE(living.dwProcessId, ended.dwProcessId);
  for (const SaveStore& store : kStores) {
    TestFolder folder;
    // Another file of the store's kind, which no save of this run writes.
    const std::wstring other = std::wstring(L"old") + wcsrchr(store.target, L'.');
    const std::wstring gone[] = {TempName(store.target, ended.dwProcessId), TempName(store.target, 2147483640, L"12")};
    const std::wstring kept[] = {
        TempName(store.target, living.dwProcessId), TempName(store.target, GetCurrentProcessId()),
        TempName(L"notes.txt", ended.dwProcessId), TempName(store.target, ended.dwProcessId, L"x"),
        store.target + std::wstring(L".keep.tmp")};
    for (const std::wstring& name : gone)
      ASSERT_TRUE(WriteBytes(folder.File(name.c_str()), "<partial"));
    for (const std::wstring& name : kept)
      ASSERT_TRUE(WriteBytes(folder.File(name.c_str()), "<partial"));
    const bool folderWide = wcscmp(store.target, L"0.DUD") == 0 || wcscmp(store.target, L"0.xml") == 0;
    const std::wstring otherTemp = TempName(other, ended.dwProcessId);
    ASSERT_TRUE(WriteBytes(folder.File(otherTemp.c_str()), "<partial"));
    store.save(folder.Path(), 0);
    // The save's own clean-up runs on a thread of its own, and removes and
    // leaves what the opening does.
    WaitForStaleSaveRemoval();
    for (const std::wstring& name : gone)
      EXPECT_FALSE(FileExistsAt(folder.File(name.c_str())))
          << store.name << " save: " << std::string(name.begin(), name.end());
    for (const std::wstring& name : kept)
      EXPECT_TRUE(FileExistsAt(folder.File(name.c_str())))
          << store.name << " save: " << std::string(name.begin(), name.end());
    EXPECT_EQ(FileExistsAt(folder.File(otherTemp.c_str())), !folderWide) << store.name << " save";
    for (const std::wstring& name : gone)
      ASSERT_TRUE(WriteBytes(folder.File(name.c_str()), "<partial"));
    ASSERT_TRUE(WriteBytes(folder.File(otherTemp.c_str()), "<partial"));

    EXPECT_GE(store.open(folder.Path()), 1) << store.name;
    // The opening hands its clean-up to the clean-up thread as well.
    WaitForStaleSaveRemoval();
    for (const std::wstring& name : gone)
      EXPECT_FALSE(FileExistsAt(folder.File(name.c_str())))
          << store.name << ": " << std::string(name.begin(), name.end());
    for (const std::wstring& name : kept)
      EXPECT_TRUE(FileExistsAt(folder.File(name.c_str())))
          << store.name << ": " << std::string(name.begin(), name.end());
    // The stores that save under new names clear their whole folder.
    EXPECT_EQ(FileExistsAt(folder.File(otherTemp.c_str())), !folderWide) << store.name;
  }
  TerminateProcess(living.hProcess, 0);
  for (HANDLE handle : {living.hProcess, living.hThread, ended.hProcess, ended.hThread})
    CloseHandle(handle);
}

// An opening of a store (the schedule list a window opens, a project a run
// reads) never waits for the clean-up of its folder: with the clean-up
// thread held, each opening reads its store and leaves the stale saves to
// it, which removes them once let go.
TEST_F(StaleSaves, AnOpeningNeverWaitsForTheCleanUp)
{
  PROCESS_INFORMATION ended{};
  ASSERT_TRUE(StartSelf(L"--exit", ended));
  ASSERT_EQ(WaitForSingleObject(ended.hProcess, 30000), WAIT_OBJECT_0);
  for (const SaveStore& store : kStores) {
    SCOPED_TRACE(store.name);
    TestFolder folder;
    store.save(folder.Path(), 0);
    WaitForStaleSaveRemoval();
    const std::wstring stale = folder.File(TempName(store.target, ended.dwProcessId).c_str());
    ASSERT_TRUE(WriteBytes(stale, "<partial"));
    HoldStaleSaveRemoval(true);
    const int read = store.open(folder.Path());
    const bool leftToTheCleanUp = FileExistsAt(stale);
    HoldStaleSaveRemoval(false);
    EXPECT_GE(read, 1);
    EXPECT_TRUE(leftToTheCleanUp) << "the opening did the clean-up itself";
    WaitForStaleSaveRemoval();
    EXPECT_FALSE(FileExistsAt(stale)) << "the clean-up thread removes it";
  }
  CloseHandle(ended.hProcess);
  CloseHandle(ended.hThread);
}

// Drive L: is prepared from the host side before this case runs (see
// CMakeLists.txt): in "saves", a symbolic link and a hard link named like
// stale saves of an ended process, leading to files of the drive's root, and
// one plain stale save. Wine deletes the file a symbolic link leads to when
// the link is deleted by name: the clean-up must leave that link alone.
TEST_F(StaleSaves, TheCleanUpNeverDeletesTheFileALinkLeadsTo)
{
  ASSERT_EQ(ReadBytes(L"L:\\linked.txt"), "the user's file") << "drive L: is not prepared";
  ASSERT_TRUE(FileExistsAt(L"L:\\saves\\y.DUD.2147483640-1.tmp")) << "the link is not in place";
  for (int round = 0; round < 2; ++round) {
    RemoveStaleSaveFiles(L"L:\\saves", L"*.DUD");
    EXPECT_EQ(ReadBytes(L"L:\\linked.txt"), "the user's file") << round;
    EXPECT_EQ(ReadBytes(L"L:\\hard.txt"), "another file") << round;
    EXPECT_FALSE(FileExistsAt(L"L:\\saves\\s.DUD.2147483640-3.tmp")) << "a plain stale save still goes";
    EXPECT_FALSE(FileExistsAt(L"L:\\saves\\h.DUD.2147483640-2.tmp")) << "a hard link is only a name: it goes";
  }
  // A save beside the link clears the folder the same way.
  std::deque<BackupSetRecord> history;
  CBackupSetFile().LoadAllFrom(L"L:\\saves", history);
  EXPECT_EQ(ReadBytes(L"L:\\linked.txt"), "the user's file");
}

// Stale saves among many more links named like them (which the clean-up
// never deletes): each sweep is cut short after some looks, as the end of
// its process cuts it, in a process of its own. Every sweep takes up where
// the one before stopped and passes over what it passed over, so that the
// stale files are all gone within a few processes, and the links stay. Links
// that all lead to one file cost a sweep one look, however many: the stale
// files behind them go in the first process.
TEST_F(StaleSaves, SweepsCutShortTakeUpWhereTheLastStopped)
{
  struct Case {
    const char* name;
    bool ownFiles;  // each link to a file of its own, or all to one
    unsigned long links;
    int looks;    // a process's looks
    size_t runs;  // at most, to remove the stale files
  };
  constexpr int kStale = 12;
  const Case kCases[] = {
      {"links to a file each", true, 240, 60, (240 + kStale) / 60 + 1},
      {"links to one file", false, 240, 60, 1},
      {"more links to one file than looks", false, 2000, kStale + 2, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestFolder folder, elsewhere;
    const std::wstring user = elsewhere.File(L"user.txt");
    ASSERT_TRUE(WriteBytes(user, "the user's file"));
    // The links' names are of processes 3000000 and on, the stale files' of
    // 4000000000, which sort after them.
    ASSERT_TRUE(c.ownFiles ? host_links::PlantLinksToFilesOfTheirOwn(folder.Path(), L"BackupSchedule.xml", 3000000,
                                                                     c.links, elsewhere.Path())
                           : host_links::PlantLinks(folder.Path(), L"BackupSchedule.xml", 3000000, c.links, user))
        << "not under Wine?";
    std::vector<std::wstring> stale;
    for (int i = 0; i < kStale; ++i) {
      stale.push_back(folder.File(TempName(L"BackupSchedule.xml", 4000000000u, std::to_wstring(i).c_str()).c_str()));
      ASSERT_TRUE(WriteBytes(stale.back(), "<partial"));
    }
    const size_t kProcesses = (c.links + kStale) / c.looks + 2;
    size_t runs = 0;
    auto left = [&stale] {
      size_t count = 0;
      for (const std::wstring& path : stale)
        count += FileExistsAt(path) ? 1 : 0;
      return count;
    };
    while (left() > 0 && runs < kProcesses) {
      PROCESS_INFORMATION child{};
      ASSERT_TRUE(
          StartSelf(L"--sweep \"" + folder.Path() + L"\" BackupSchedule.xml " + std::to_wstring(c.looks), child));
      ASSERT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
      DWORD code = 1;
      GetExitCodeProcess(child.hProcess, &code);
      CloseHandle(child.hProcess);
      CloseHandle(child.hThread);
      ASSERT_EQ(code, 0u);
      ++runs;
      std::printf("%s, after sweep %zu: %zu of %d stale files left\n", c.name, runs, left(), kStale);
    }
    EXPECT_EQ(left(), 0u) << "after " << runs << " cut sweeps";
    EXPECT_LE(runs, c.runs);
    EXPECT_EQ(ReadBytes(user), "the user's file");
    for (unsigned long i = 0; c.ownFiles && i < c.links; ++i) {
      const std::wstring file = L"user-" + std::to_wstring(i) + L".txt";
      ASSERT_EQ(ReadBytes(elsewhere.File(file.c_str())), "file " + std::to_string(i)) << i;
    }
    size_t links = 0;
    for (const std::wstring& name : folder.Entries())
      links += name.find(L".3") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(links, c.links) << "the links stay";
    host_links::RemoveLinksBelow(folder.Path());
  }
}

// A link that leads to a stale save of the same folder lists as that file:
// the links to it are passed over as links, never the file itself, which
// goes whichever of them the sweep meets first. A folder deep enough for
// names of more than a thousand characters is swept alike.
TEST_F(StaleSaves, AStaleSaveThatLinksLeadToStillGoes)
{
  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "a deep folder" : "a folder");
    TestFolder top, elsewhere;
    std::wstring folder = top.Path();
    if (deep) {
      folder = L"\\\\?\\" + folder;
      while (folder.size() < 1200) {
        folder += L"\\" + std::wstring(200, L'd');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << folder.size();
      }
    }
    const std::wstring user = elsewhere.File(L"user.txt");
    ASSERT_TRUE(WriteBytes(user, "the user's file"));
    // Links before it and after it in the sweep's order, and one to a file
    // elsewhere among them.
    const std::wstring stale = folder + L"\\" + TempName(L"BackupSchedule.xml", 3000005);
    ASSERT_TRUE(WriteBytes(stale, "<partial"));
    for (const DWORD process : {3000001u, 3000002u, 3000009u})
      ASSERT_TRUE(host_links::MakeLink(folder + L"\\" + TempName(L"BackupSchedule.xml", process), stale));
    const std::wstring toUser = folder + L"\\" + TempName(L"BackupSchedule.xml", 3000003);
    ASSERT_TRUE(host_links::MakeLink(toUser, user));
    RemoveStaleSaveFiles(folder, L"BackupSchedule.xml");
    EXPECT_FALSE(FileExistsAt(stale)) << "the stale save stays";
    EXPECT_EQ(ReadBytes(user), "the user's file");
    EXPECT_NE(GetFileAttributesW(toUser.c_str()), INVALID_FILE_ATTRIBUTES) << "the link to the user's file stays";
    host_links::RemoveLinksBelow(top.Path());
    if (deep)
      host_links::RunHost({"rm", "-rf", host_links::HostPath(top.Path() + L"\\" + std::wstring(200, L'd'))});
  }
}

// A sweep of a folder of many links, asked for just before the process
// ends, is stopped by the end: the process ends at once and whole.
TEST_F(StaleSaves, TheEndOfTheProcessStopsALongSweep)
{
  TestFolder folder, elsewhere;
  const std::wstring user = elsewhere.File(L"user.txt");
  ASSERT_TRUE(WriteBytes(user, "the user's file"));
  ASSERT_TRUE(host_links::PlantLinks(folder.Path(), L"BackupSchedule.xml", 3000000, 3000, user)) << "not under Wine?";
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(StartSelf(L"--sweep-soon \"" + folder.Path() + L"\" BackupSchedule.xml", child));
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  EXPECT_EQ(code, 0u) << "the process ended otherwise than whole";
  EXPECT_EQ(ReadBytes(user), "the user's file");
  host_links::RemoveLinksBelow(folder.Path());
}

TEST_F(StaleSaves, TenKillsDuringSavesThenOneOpenLeaveNoTemporaryFile)
{
  std::mt19937 random(26);
  for (size_t s = 0; s < sizeof kStores / sizeof kStores[0]; ++s) {
    const SaveStore& store = kStores[s];
    TestFolder folder;
    for (int kill = 0; kill < 10; ++kill) {
      const std::wstring ready = L"uv-stale-saves-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(s) + L"-" + std::to_wstring(kill);
      HANDLE saving = CreateEventW(nullptr, TRUE, FALSE, ready.c_str());
      ASSERT_NE(saving, nullptr);
      PROCESS_INFORMATION child{};
      ASSERT_TRUE(StartSelf(L"--save-loop " + std::to_wstring(s) + L" \"" + folder.Path() + L"\" " + ready, child));
      HANDLE either[] = {saving, child.hProcess};
      ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0) << store.name;
      // The kill falls anywhere in the loop of saves.
      WaitForSingleObject(child.hProcess, 1 + random() % 40);
      TerminateProcess(child.hProcess, 9);
      ASSERT_EQ(WaitForSingleObject(child.hProcess, 30000), WAIT_OBJECT_0);
      for (HANDLE handle : {saving, child.hProcess, child.hThread})
        CloseHandle(handle);
    }
    const size_t left = TempFiles(folder).size();
    const int read = store.open(folder.Path());
    WaitForStaleSaveRemoval();
    std::printf("%-14s %zu temporary files after 10 kills; the open read %d\n", store.name, left, read);
    const std::vector<std::wstring> remaining = TempFiles(folder);
    EXPECT_TRUE(remaining.empty()) << store.name << ": " << std::string(remaining[0].begin(), remaining[0].end());
    // Every file a save put in place is whole.
    if (wcscmp(store.target, L"0.DUD") == 0) {
      size_t sets = 0;
      for (const std::wstring& name : folder.Entries())
        sets += name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".DUD") == 0 ? 1 : 0;
      EXPECT_EQ(static_cast<size_t>(read), sets);
    } else if (FileExistsAt(folder.File(store.target))) {
      EXPECT_EQ(read, 1) << store.name;
    }
  }
}

// The child of the kill test: saves into the store for ever.
int SaveLoop(int store, const wchar_t* folder, const wchar_t* ready)
{
  if (store < 0 || store >= static_cast<int>(sizeof kStores / sizeof kStores[0]))
    return 2;
  CoInitialize(nullptr);
  kStores[store].save(folder, 0);
  HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready);
  if (event == nullptr)
    return 3;
  SetEvent(event);
  for (int i = 1;; ++i)
    kStores[store].save(folder, i);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc >= 2 && std::string(argv[1]) == "--exit")
    return 0;
  if (argc >= 4 && (std::string(argv[1]) == "--sweep" || std::string(argv[1]) == "--sweep-soon")) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 4)
      return 4;
    if (std::string(argv[1]) == "--sweep-soon") {
      // Asked for and left: the end of the process stops it.
      RemoveStaleSaveFilesSoon(arguments[2], arguments[3]);
      return 0;
    }
    if (count < 5)
      return 4;
    SetStaleSaveLookLimit(static_cast<size_t>(_wtoi(arguments[4])));
    RemoveStaleSaveFiles(arguments[2], arguments[3]);
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--save-loop") {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 5)
      return 4;
    return SaveLoop(_wtoi(arguments[2]), arguments[3], arguments[4]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
