/*
 * Checks the stored list of backup schedules: the packed text of a record, opening, changing and
 * saving the list file, and the notices a save posts to other windows. A case typically opens a
 * CScheduleFile, adds or updates records, saves, and then opens a second object to see what
 * reached the disk. The ScheduleList fixture points the list at a folder of its own, which is
 * state of the whole process and so is set before a case and reset after it. For the two-process
 * case the program starts itself again, and main turns that second run into a helper that adds
 * schedules instead of running tests.
 */
#include "TestStarts.h"
#include "MonitorCoupling.h"
#include "ProductIdentity.h"
#include "ScheduleFile.h"
#include "ScheduleManager.h"
#include "StaleSaveSweep.h"

#include "StoreTestSupport.h"

#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The arguments follow the field order of SYSTEMTIME, with the day of the week before the day:
// Time(2026, 12, 1, 14, 5, 0) is the 14th at 05:00, weekday 1. Seconds and milliseconds stay 0.
SYSTEMTIME Time(WORD y, WORD mo, WORD dow, WORD d, WORD h, WORD mi)
{
  SYSTEMTIME t = {};
  t.wYear = y;
  t.wMonth = mo;
  t.wDayOfWeek = dow;
  t.wDay = d;
  t.wHour = h;
  t.wMinute = mi;
  return t;
}

// Builds a weekly-looking fixed record whose values the packed text and the golden file depend on,
// so changing one here changes both. Over-long texts are cut one character short of the array,
// which leaves room for the terminator.
ScheduleRecord Record(const wchar_t* key, const std::wstring& project, int kind = 2)
{
  ScheduleRecord r;
  r.kind = kind;
  r.start = Time(2026, 12, 1, 14, 5, 0);
  r.weekday = 1;
  wcsncpy(r.projectPath, project.c_str(), kScheduleProjectPathChars - 1);
  wcsncpy(r.key, key, kScheduleKeyChars - 1);
  return r;
}

// The user's schedule list of the test prefix, removed around each case.
class ScheduleList : public ::testing::Test {
 protected:
  // The list lies in a folder of the test's own, never the user's.
  void SetUp() override
  {
    // The folder has to be set before the path is asked for, as the path is built from it.
    SetScheduleFolder(listFolder.Path().c_str());
    ASSERT_TRUE(GetScheduleFilePath(path, MAX_PATH));
    // The project file must really exist: LoadRecords and GetScheduleByName pass over schedules
    // whose project is missing.
    project = folder.File(L"p\u65E5.xml");
    ASSERT_TRUE(WriteBytes(project, "<Project/>"));
  }
  void TearDown() override { SetScheduleFolder(nullptr); }
  wchar_t path[MAX_PATH] = {};
  TestFolder listFolder;
  TestFolder folder;
  std::wstring project;
};

// The fields have no names, so their position is the format: kind, eight fields of the start time,
// eight more time fields, weekday, project path, enabled flag, key and last result. Moving or
// inserting a field would make stored lists unreadable.
TEST(SchedulePackedText, PacksInTheStoredOrder)
{
  ScheduleRecord r = Record(L"{K}", L"C:\\p.xml");
  r.start = Time(2026, 12, 1, 14, 5, 0);
  PackScheduleRecord(r);
  EXPECT_EQ(r.packedText, L"<2><2026><12><1><14><5><0><0><0><0><0><0><0><0><0><0><0><1><C:\\p.xml><1><{K}><0>");
}

// Fields are taken by position, and whatever the text does not reach comes out as 0 or empty. That
// includes the enabled flag: "<2><2026>" gives kind 2 but enabled 0, although a newly made record
// packs as enabled.
TEST(SchedulePackedText, ParsesOldShortAndDamagedTexts)
{
  const struct {
    const wchar_t* text;
    int kind, weekday, enabled, lastResult;
    const wchar_t *project, *key;
  } cases[] = {
      {L"<3><2026><1><0><31><5><0><0><0><2026><2><1><2><6><0><0><0><4><D:\\x.xml><0><{A}><-7>", 3, 4, 0, -7,
       L"D:\\x.xml", L"{A}"},
      // Written before the last result existed.
      {L"<1><2026><1><0><31><5><0><0><0><0><0><0><0><0><0><0><0><2><D:\\x.xml><1><{B}>", 1, 2, 1, 0, L"D:\\x.xml",
       L"{B}"},
      {L"<2><2026>", 2, 0, 0, 0, L"", L""},
      {L"", 0, 0, 0, 0, L"", L""},
      {L"<x><><<>", 0, 0, 0, 0, L"", L""},
  };
  for (const auto& c : cases) {
    ScheduleRecord r;
    ParseScheduleRecord(c.text, r);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_EQ(r.weekday, c.weekday) << c.text;
    EXPECT_EQ(r.enabled, c.enabled) << c.text;
    EXPECT_EQ(r.lastResult, c.lastResult) << c.text;
    EXPECT_STREQ(r.projectPath, c.project) << c.text;
    EXPECT_STREQ(r.key, c.key) << c.text;
  }
  // A null text has to behave like an empty one.
  ScheduleRecord r;
  ParseScheduleRecord(nullptr, r);
  EXPECT_EQ(r.kind, 0);
  std::wstring times;
  for (int i = 0; i < 16; ++i)
    times += L"<0>";
  // Sixteen zero time fields bring the 900 p's to the project position and the 400 k's to the key
  // position. They must be cut to 519 and 259 characters, one less than arrays of 520 and 260, so
  // the terminator still fits.
  const std::wstring longText =
      L"<0>" + times + L"<1><" + std::wstring(900, L'p') + L"><1><" + std::wstring(400, L'k') + L"><0>";
  ParseScheduleRecord(longText.c_str(), r);
  EXPECT_EQ(wcslen(r.key), 259u);
  EXPECT_EQ(wcslen(r.projectPath), 519u);
}

TEST_F(ScheduleList, FirstSaveWritesTheUtf16List)
{
  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  ScheduleRecord r = Record(L"{1533E6FB-0000-0000-0000-000000000001}", L"C:\\Projects\\261214053000.xml");
  ASSERT_EQ(list.AddSchedule(r), 1);
  ASSERT_EQ(list.Save(), 1);
  // Compared byte for byte with a stored file, so encoding, attribute order and white space count
  // as well as the content.
  ExpectGoldenBytes(path, L"BackupSchedule.xml");
}

TEST_F(ScheduleList, OpeningRemovesSaveFilesLeftByEndedProcesses)
{
  // A save killed between writing and renaming leaves its temporary file.
  const std::wstring list = path;
  // A save's temporary name is the list path, the process number, a dash, a counter and ".tmp".
  // The number here stands for a process that is not running, while the next name uses this
  // process's own.
  const std::wstring ended = list + L".2147483640-12.tmp";
  const std::wstring running = list + L"." + std::to_wstring(GetCurrentProcessId()) + L"-7.tmp";
  const std::wstring other = list + L".keep.tmp";
  for (const std::wstring& file : {ended, running, other})
    ASSERT_TRUE(WriteBytes(file, "<partial"));
  {
    CScheduleFile opened;
    ASSERT_EQ(opened.Open(), 1);
  }
  // The opening hands the clean-up to the clean-up thread.
  WaitForStaleSaveRemoval();
  EXPECT_FALSE(FileExistsAt(ended.c_str()));
  EXPECT_TRUE(FileExistsAt(running.c_str())) << "a save of a living process is its own";
  EXPECT_TRUE(FileExistsAt(other.c_str())) << "not a save's name";
  // The opening leaves these two alone, so the test takes them away itself.
  DeleteFileW(running.c_str());
  DeleteFileW(other.c_str());
}

TEST_F(ScheduleList, ReplacingAScheduleMovesItToTheEnd)
{
  {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    ScheduleRecord a = Record(L"{AAAA}", project), b = Record(L"{BBBB}", project);
    ASSERT_EQ(list.AddSchedule(a), 1);
    ASSERT_EQ(list.AddSchedule(b), 1);
    // Keys match without regard to case, so {aaaa} replaces {AAAA}. The old entry goes and the new
    // one is appended, which leaves {BBBB} first and {aaaa} with kind 3 second.
    ScheduleRecord again = Record(L"{aaaa}", project, 3);
    ASSERT_EQ(list.AddSchedule(again), 1);
    ASSERT_EQ(list.Save(), 1);
  }
  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  ScheduleRecord records[4];
  // Without an array LoadRecords just counts, so a caller can size its buffer first.
  ASSERT_EQ(list.LoadRecords(nullptr, 0), 2);
  ASSERT_EQ(list.LoadRecords(records, 4), 2);
  EXPECT_STREQ(records[0].key, L"{BBBB}");
  EXPECT_STREQ(records[1].key, L"{aaaa}");
  EXPECT_EQ(records[1].kind, 3);
  EXPECT_STREQ(records[1].projectPath, project.c_str());  // outside the ANSI code page
  ScheduleRecord found;
  EXPECT_EQ(list.GetScheduleByName(L"{AAAA}", found), 1);
  EXPECT_EQ(found.kind, 3);
  // An empty key matches nothing, rather than the first entry.
  EXPECT_EQ(list.GetScheduleByName(L"", found), 0);
  ASSERT_EQ(list.DeleteSchedule(found), 1);
  EXPECT_EQ(list.LoadRecords(nullptr, 0), 1);
}

TEST_F(ScheduleList, UpdatingANodeKeepsItsPlaceAndTheOthers)
{
  {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    ScheduleRecord a = Record(L"{AAAA}", project), b = Record(L"{BBBB}", project);
    ASSERT_EQ(list.AddSchedule(a), 1);
    ASSERT_EQ(list.AddSchedule(b), 1);
    // The three steps belong together: FindNode gives the element, ReadNode unpacks it into a
    // record, and UpdateNode writes the changed record back into the same element. This is how a
    // result is noted without moving the entry, unlike AddSchedule with a known key.
    xmlNodePtr node = nullptr;
    ASSERT_TRUE(list.FindNode(L"{aaaa}", node));
    ScheduleRecord r;
    ASSERT_TRUE(list.ReadNode(node, r));
    EXPECT_STREQ(r.key, L"{AAAA}");
    r.lastResult = 2;
    r.lastRun = Time(2026, 12, 2, 15, 5, 1);
    ASSERT_EQ(list.UpdateNode(node, r), 1);
    // Only an element of this list's root is updated.
    xmlNodePtr stray = xmlNewNode(nullptr, BAD_CAST "Schedule");
    // The stray element has the right name, so it is its missing place in the list that gets it
    // refused. The refused node still belongs to the caller, who frees it.
    EXPECT_EQ(list.UpdateNode(stray, r), 0);
    xmlFreeNode(stray);
    EXPECT_EQ(list.UpdateNode(nullptr, r), 0);
    ASSERT_EQ(list.Save(), 1);
  }
  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  ScheduleRecord records[2];
  ASSERT_EQ(list.LoadRecords(records, 2), 2);
  EXPECT_STREQ(records[0].key, L"{AAAA}");
  EXPECT_EQ(records[0].lastResult, 2);
  EXPECT_EQ(records[0].lastRun.wDay, 15);
  EXPECT_EQ(records[0].kind, 2);
  EXPECT_STREQ(records[1].key, L"{BBBB}");
  EXPECT_EQ(records[1].lastResult, 0);
}

TEST_F(ScheduleList, ListLiesInTheMakersFolderWhateverTheVersionBlock)
{
  // A folder that was set is used as it stands, with just the file name added; the maker's folders
  // come in when none is set.
  EXPECT_EQ(std::wstring(path), listFolder.File(L"BackupSchedule.xml"));
  SetScheduleFolder(nullptr);
  ASSERT_TRUE(GetScheduleFilePath(path, MAX_PATH));
  // This test program has no version block, so no product or version folder.
  wchar_t appData[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData), S_OK);
  EXPECT_EQ(std::wstring(path), std::wstring(appData) + L"\\Tovelin\\Backup Schedule\\BackupSchedule.xml");
  wchar_t log[MAX_PATH] = {};
  ASSERT_EQ(GetScheduleLogFolder(log), 1);
  EXPECT_EQ(std::wstring(log), std::wstring(appData) + L"\\Tovelin\\Backup Schedule\\LOG");
}

TEST_F(ScheduleList, SchedulesOfMissingProjectsAreHiddenButKept)
{
  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  // One schedule points at a file that was never made. It is left out of the records, so two
  // entries give a count of 1, yet its element stays in the list and FindNode, which does not look
  // at the project, still reaches it.
  ScheduleRecord gone = Record(L"{GONE}", folder.File(L"deleted.xml")), kept = Record(L"{KEPT}", project);
  list.AddSchedule(gone);
  list.AddSchedule(kept);
  ScheduleRecord records[2];
  ASSERT_EQ(list.LoadRecords(records, 2), 1);
  EXPECT_STREQ(records[0].key, L"{KEPT}");
  ScheduleRecord found;
  EXPECT_EQ(list.GetScheduleByName(L"{GONE}", found), 0);
  xmlNodePtr node = nullptr;
  EXPECT_TRUE(list.FindNode(L"{gone}", node));
  EXPECT_NE(node, nullptr);
}

TEST_F(ScheduleList, DamagedListIsReadAsFarAsItGoesAndKeptAside)
{
  // The text breaks off inside the second Schedule element, after one whole schedule with the key
  // {OLD} and one foreign element. What comes before the break must survive.
  const std::string damaged =
      "<?xml version=\"1.0\"?><BackupSchedule Version=\"1.0\" Name=\"BackupSchedule\">"
      "<Schedule "
      "ScheduleNodeInfor=\"&lt;1&gt;&lt;2026&gt;&lt;1&gt;&lt;0&gt;&lt;1&gt;&lt;5&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;"
      "&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;0&gt;&lt;X&gt;&lt;1&gt;&lt;{OLD}&gt;"
      "&lt;0&gt;\"/><Other/><Schedule ScheduleNo";
  ASSERT_TRUE(WriteBytes(path, damaged));
  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  EXPECT_TRUE(list.WasDamaged());
  xmlNodePtr node = nullptr;
  // The entry's project is "X", which is no existing file, so the element is looked up directly
  // and not through the records.
  EXPECT_TRUE(list.FindNode(L"{OLD}", node));
  ScheduleRecord added = Record(L"{NEW}", project);
  ASSERT_EQ(list.AddSchedule(added), 1);
  ASSERT_EQ(list.Save(), 1);
  // The copy must hold the damaged bytes as they were, since the list itself has been rewritten by
  // the save.
  EXPECT_EQ(ReadBytes(std::wstring(path) + L".bad"), damaged);
  CScheduleFile reread;
  ASSERT_EQ(reread.Open(), 1);
  // The save wrote a well-formed list, so the damage is not reported a second time.
  EXPECT_FALSE(reread.WasDamaged());
  EXPECT_TRUE(reread.FindNode(L"{OLD}", node));
  EXPECT_TRUE(reread.FindNode(L"{NEW}", node));
}

// A list another program holds (opened without sharing its reading) while
// this one opens it: it is not damaged. Nothing is opened, no
// save goes through even after the other program let it go, nothing is kept
// aside, and the list is whole when it can be read again.
TEST_F(ScheduleList, AListThatCannotBeReadNowIsNeitherEmptiedNorReplaced)
{
  {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    for (const wchar_t* key : {L"{A}", L"{B}", L"{C}", L"{D}"}) {
      ScheduleRecord r = Record(key, project);
      ASSERT_EQ(list.AddSchedule(r), 1);
    }
    ASSERT_EQ(list.Save(), 1);
  }
  // Read once and compared after each way of holding the file: a save that slipped through in one
  // round would also show in the later ones.
  const std::string four = ReadBytes(path);
  for (const FileHolder& holder : kFileHolders) {
    CFileHandle held(HoldFile(path, holder));
    ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE) << holder.how;
    {
      CScheduleFile list;
      EXPECT_EQ(list.Open(), 0) << holder.how;
      EXPECT_FALSE(list.WasDamaged()) << holder.how;
      EXPECT_EQ(list.LoadRecords(nullptr, 0), 0) << holder.how;
      // The other program lets go before this one saves.
      held.Close();
      // The failed opening leaves this object with no entries. If its save went through now that
      // the file is free, {ADDED} alone would replace the four schedules.
      ScheduleRecord added = Record(L"{ADDED}", project);
      list.AddSchedule(added);
      EXPECT_EQ(list.Save(), 0) << holder.how;
    }
    EXPECT_EQ(ReadBytes(path), four) << holder.how;
    EXPECT_FALSE(FileExistsAt(std::wstring(path) + L".bad")) << holder.how;
    CScheduleFile again;
    ASSERT_EQ(again.Open(), 1) << holder.how;
    EXPECT_FALSE(again.WasDamaged()) << holder.how;
    EXPECT_EQ(again.LoadRecords(nullptr, 0), 4) << holder.how;
  }
}

// Each damaged list is kept under a name of its own: a later one never
// replaces the copy of an earlier one.
TEST_F(ScheduleList, EveryDamagedListIsKeptUnderANameOfItsOwn)
{
  const std::wstring kept[] = {std::wstring(path) + L".bad", std::wstring(path) + L".2.bad",
                               std::wstring(path) + L".3.bad"};
  std::string damaged[3];
  for (int i = 0; i < 3; ++i) {
    // The running number makes the three damaged texts differ, so the check at the end can tell
    // which copy lies under which name. The save at the end of a round leaves a whole list, and
    // the next round damages it afresh.
    damaged[i] = "<?xml version=\"1.0\"?><BackupSchedule><Schedule ScheduleNodeInfor=\"&lt;" + std::to_string(i) +
                 "&gt;\"/><Sched";
    ASSERT_TRUE(WriteBytes(path, damaged[i]));
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    EXPECT_TRUE(list.WasDamaged()) << i;
    ScheduleRecord added = Record(L"{NEW}", project);
    list.AddSchedule(added);
    ASSERT_EQ(list.Save(), 1) << i;
  }
  // Checked after all three rounds, because a later round is what could overwrite an earlier copy.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ReadBytesOrMissing(kept[i]), damaged[i]) << i;
}

TEST_F(ScheduleList, SaveThatCannotWriteReportsFailureAndPostsNothing)
{
  // A file with nothing but a UTF-16 byte order mark opens as an empty list. Being read-only, it
  // cannot be replaced, and the save has to say so with 0.
  ASSERT_TRUE(WriteBytes(path, "\xFF\xFE"));
  ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  ScheduleRecord r = Record(L"{R}", project);
  list.AddSchedule(r);
  EXPECT_EQ(list.Save(), 0);
  // Windows refuses to delete a read-only file, so the attribute is taken off again.
  SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
}

// A window of the class and caption the two lookups look for by default,
// or of another class and caption.
class NoticeWindow {
 public:
  // Makes a top-level window that is never shown, which is enough for a lookup by class and
  // caption. Registering the same class a second time fails, but the first registration still
  // serves, so the result is not looked at.
  NoticeWindow(const wchar_t* className = L"Kovalume2FMainFrame", const wchar_t* caption = L"Tovelin Zenthor")
  {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    window = CreateWindowW(className, caption, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~NoticeWindow() { DestroyWindow(window); }
  // Takes the waiting notices out of the queue, so a second call counts just those posted since
  // the first. The message filter leaves other messages alone, and lastWParam keeps its value when
  // no notice was waiting.
  int CountNotices(WPARAM* lastWParam = nullptr)
  {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, WM_SCHEDULE_CHANGED, WM_SCHEDULE_CHANGED, PM_REMOVE)) {
      ++count;
      if (lastWParam != nullptr)
        *lastWParam = msg.wParam;
    }
    return count;
  }
  HWND window;
};

TEST_F(ScheduleList, EverySavePostsTheNoticeToBothWindows)
{
  {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    EXPECT_EQ(list.Save(), 1);  // no window: the file is still written
  }
  EXPECT_TRUE(FileExistsAt(path));
  NoticeWindow notice;
  ASSERT_NE(notice.window, nullptr);
  // The program's own main window reloads its list as well; no lookup of
  // "VERezarir.set" finds it here.
  NoticeWindow own(GetWindowClassName().c_str(), GetWindowNameStr().c_str());
  ASSERT_NE(own.window, nullptr);
  EXPECT_EQ(FindMainProgramWindow(), notice.window);
  EXPECT_EQ(FindMonitorWindow(), notice.window);
  CScheduleManager manager;
  ASSERT_EQ(manager.Open(), 1);
  // The record starts at 05:00 and runs daily, so the next run falls at hour 5 whatever today's
  // date is.
  ScheduleRecord r = Record(L"{M}", project, kScheduleDaily);
  ASSERT_EQ(manager.AddSchedule(r), 1);
  SYSTEMTIME next = {};
  ASSERT_EQ(manager.GetNextRunTime(r, next), 1);
  EXPECT_EQ(next.wHour, 5);
  // No explicit save is made here, yet the notices below show that exactly one took place between
  // opening and closing. A second Close finds nothing open and returns 0.
  ASSERT_EQ(manager.Close(), 1);
  EXPECT_EQ(manager.Close(), 0);
  EXPECT_EQ(manager.GetNextRunTime(r, next), 0);
  // Preset to a value no notice carries, so the 0 seen later must come from the message.
  WPARAM wParam = 9;
  // Both lookups find this one window: it hears of the save twice.
  EXPECT_EQ(notice.CountNotices(&wParam), 2);
  EXPECT_EQ(wParam, 0u);
  EXPECT_EQ(own.CountNotices(&wParam), 1) << "found by neither lookup, told once";
}

// The test looks at the last part of the path: dURIrizuva.exe in any case, with or without "D_"
// before it. The extension counts too, so the .dll of the same name is no monitor.
TEST(MonitorCoupling, MonitorProgramNames)
{
  const struct {
    const wchar_t* module;
    int monitor;
  } cases[] = {{L"C:\\x\\dURIrizuva.exe", 1},
               {L"C:\\x\\DURIRIZUVA.EXE", 1},
               {L"C:\\x\\D_dURIrizuva.exe", 1},
               {L"d_duririzuva.exe", 1},
               {L"C:\\x\\uVelmora.exe", 0},
               {L"C:\\x\\dURIrizuva.dll", 0},
               {L"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(IsMonitorModuleName(c.module), c.monitor) << c.module;
  EXPECT_EQ(IsMonitorProcess(), 0);
}

// The key becomes part of a file name, so anything that could lead out of the log folder or name a
// device must be refused with 0. The last two bad keys are near misses: one has a character behind
// the closing brace, the other lacks one digit.
TEST(ScheduleLog, ReportNamesStayInTheLogFolder)
{
  wchar_t folder[MAX_PATH];
  ASSERT_TRUE(GetScheduleLogFolder(folder));
  std::wstring report;
  ASSERT_EQ(GetScheduleLogFilePath(L"{1533E6FB-4D9B-48d7-8342-85209E8C9724}", report), 1);
  EXPECT_EQ(report, std::wstring(folder) + L"\\{1533E6FB-4D9B-48d7-8342-85209E8C9724}.txt");
  // Only a key of GUID form names a file: device names pass a plain-name test.
  for (const wchar_t* bad :
       {L"..\\..\\x", L"C:\\x", L"a/b", L"..", L"", L"c:x", L"NUL", L"CON", L"COM1", L"LPT1", L"CONIN$",
        L"{1533E6FB-4D9B-48d7-8342-85209E8C9724}x", L"{1533E6FB-4D9B-48d7-8342-85209E8C972}"})
    EXPECT_EQ(GetScheduleLogFilePath(bad, report), 0) << bad;
}

// The second process: adds its schedules one save at a time.
int RunHelper(int count)
{
  CoInitialize(nullptr);
  wchar_t project[MAX_PATH];
  // The parent counts the schedules through LoadRecords, which skips missing projects, so the
  // program's own path serves as one.
  GetModuleFileNameW(nullptr, project, MAX_PATH);  // a file that exists
  // The list is opened and saved anew for each schedule, which gives the parent many chances to
  // get in between. The exit codes tell the parent which step failed: 2 for opening, 3 for saving.
  for (int i = 0; i < count; ++i) {
    CScheduleFile list;
    if (!list.Open())
      return 2;
    wchar_t key[64];
    swprintf(key, 64, L"{HELPER-%d}", i);
    ScheduleRecord r = Record(key, project);
    list.AddSchedule(r);
    if (!list.Save())
      return 3;
  }
  return 0;
}

TEST_F(ScheduleList, TwoProcessesAddingAtOnceLoseNothing)
{
  constexpr int kEach = 25;
  // The window must exist before the helper starts, or the notices of the helper's first saves
  // would be lost and the count below would fall short.
  NoticeWindow notice;
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // The program path and the list folder are quoted, as either may contain spaces.
  std::wstring command = L"\"" + std::wstring(exe) + L"\" --schedule-helper " + std::to_wstring(kEach) + L" \"" +
                         listFolder.Path() + L"\"";
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartTestProcess(nullptr, &command[0], FALSE, 0, nullptr, nullptr, &si, &pi));
  const CHandle writerThread(pi.hThread);
  const CHandle writer(pi.hProcess);
  int notices = 0;
  for (int i = 0; i < kEach; ++i) {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    ScheduleRecord r = Record((L"{MAIN-" + std::to_wstring(i) + L"}").c_str(), project);
    list.AddSchedule(r);
    ASSERT_EQ(list.Save(), 1);
    notices += notice.CountNotices();
  }
  // The helper has to be finished before the last notices are counted and the list is read.
  ASSERT_EQ(WaitForSingleObject(writer.Get(), 60000), WAIT_OBJECT_0);
  // Preset to a value that is not success, so a failed query cannot pass for exit code 0.
  DWORD code = 99;
  GetExitCodeProcess(writer.Get(), &code);
  EXPECT_EQ(code, 0u);
  notices += notice.CountNotices();
  // Two notices per save: both lookups find the one window.
  EXPECT_EQ(notices, 2 * 2 * kEach);

  CScheduleFile list;
  ASSERT_EQ(list.Open(), 1);
  // All 50 must be there. An opening that read the list before the other process saved, and then
  // saved over it, would lose an entry.
  EXPECT_EQ(list.LoadRecords(nullptr, 0), 2 * kEach);
  xmlNodePtr node = nullptr;
  for (int i = 0; i < kEach; ++i) {
    EXPECT_TRUE(list.FindNode((L"{MAIN-" + std::to_wstring(i) + L"}").c_str(), node)) << i;
    EXPECT_TRUE(list.FindNode((L"{HELPER-" + std::to_wstring(i) + L"}").c_str(), node)) << i;
  }
}

}  // namespace

int main(int argc, char** argv)
{
  // This comes before the test framework is set up, so the helper runs no tests.
  if (argc == 4 && std::string(argv[1]) == "--schedule-helper") {
    // The list folder of the test that started this helper.
    int count = 0;
    // The folder is taken from the wide command line, because argv holds narrow text that cannot
    // carry every path.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 4)
      return 4;
    SetScheduleFolder(arguments[3]);
    LocalFree(arguments);
    return RunHelper(std::atoi(argv[2]));
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
