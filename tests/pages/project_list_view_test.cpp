// The schedule list's cell texts and row order, its loading of the list and
// its running rows, the run-now page's choice of its closing message, and the
// checks that keep keys and paths from the shared schedule list from naming
// files outside the program's own folders.
// Wine's default user locale is English (United States).
#include "BackupRunPage.h"
#include "PageHandlers.h"
#include "PagesTestSupport.h"
#include "ProjectListView.h"
#include "ProjectNames.h"
#include "ScheduleFiles.h"
#include "../common/ListColumns.h"
#include "../common/OffScreenWindow.h"
#include "../common/StoreTestSupport.h"
#include "Format.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "../common/ScratchFolder.h"
#include "../common/TestTimes.h"

#include <Settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace pages_test;

namespace {

using testtime::At;

ScheduleRecord Record(int kind, const SYSTEMTIME& start, int weekday = 0)
{
  ScheduleRecord record;
  record.kind = kind;
  record.start = start;
  record.weekday = weekday;
  record.enabled = 1;
  return record;
}

std::wstring Scheduled(const ScheduleRecord& record)
{
  wchar_t text[kCellChars];
  FormatScheduledTime(record, text);
  return text;
}

std::vector<UINT> g_postedToParent;

LRESULT CALLBACK RecordingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message >= WM_APP)
    g_postedToParent.push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

class ProjectListTexts : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetSettingsFilePaths(nullptr, nullptr);
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(app.LoadStrings());
  }
  void TearDown() override
  {
    app.ReleaseStrings();
    app.ExitInstance();
  }
  CTestSkinApp app;
};

TEST_F(ProjectListTexts, ScheduledTimeNamesTheKindAndWhenItRuns)
{
  const SYSTEMTIME start = At(2027, 3, 31, 17, 5);
  struct Case {
    ScheduleRecord record;
    std::wstring text;
  } cases[] = {
      {Record(0, start), L"Once, 3/31/2027 5:05 PM"},
      {Record(1, start), L"Daily, 5:05 PM"},
      {Record(2, start, 1), L"Weekly, Every Monday 5:05 PM"},
      {Record(3, start), L"Monthly, On the 31st of every month 5:05 PM"},
      // A weekday the list cannot name leaves the time out too.
      {Record(2, start, 7), L"Weekly, "},
      {Record(9, start), L", "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scheduled(c.record), c.text) << c.record.kind;
}

TEST_F(ProjectListTexts, TheDestinationShowsTheCurrentLetterOfItsDrive)
{
  BackupDriveSetting drives{};
  GUID moved{};
  moved.Data1 = 0x1234;
  drives.driveGuids[L'F' - L'A'] = moved;
  CBackupProject project;
  project.destType = 1;
  project.path = L"E:\\Backups";
  project.driveGuids[L'E' - L'A'] = moved;
  wchar_t text[kCellChars];
  GetTargetPathText(project, drives, text);
  EXPECT_STREQ(text, L"F:\\Backups");

  // A folder typed by hand keeps its letter; so does a path that is no drive path.
  project.destType = 0;
  GetTargetPathText(project, drives, text);
  EXPECT_STREQ(text, L"E:\\Backups");
  project.destType = 1;
  for (const wchar_t* path : {L"\\\\server\\share", L"~:\\odd", L"", L"E"}) {
    project.path = path;
    GetTargetPathText(project, drives, text);
    EXPECT_STREQ(text, path);
  }
  EXPECT_EQ(DriveSlotOfPath(L"z:\\"), 25);
  EXPECT_EQ(DriveSlotOfPath(L"\x00E9:\\"), -1);
  EXPECT_EQ(DriveSlotOfPath(L"[:\\"), -1);
}

TEST_F(ProjectListTexts, OnlyTheDeleteKeyIsToldToTheParent)
{
  HWND parent = CreateOffScreenParent(L"UvProjectListParent", RecordingParent, 400, 200);
  ASSERT_NE(parent, nullptr);
  CProjectListView view;
  HWND list = view.Create(parent, nullptr, kProjectListId, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  g_postedToParent.clear();
  SendMessageW(list, WM_KEYDOWN, 'A', 0);
  SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    DispatchMessageW(&message);
  EXPECT_EQ(g_postedToParent, std::vector<UINT>{WM_SCHEDULE_LIST_DELETE_KEY});
  DestroyWindow(list);
  DestroyWindow(parent);
}

CProjectListView* g_drawnView = nullptr;

// A parent that hands the list's notices to the view, as the schedule page does.
LRESULT CALLBACK ForwardingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_NOTIFY && g_drawnView) {
    LRESULT result = 0;
    if (g_drawnView->OnParentNotify(reinterpret_cast<const NMHDR*>(lParam), result))
      return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The selected row stands out in the highlight colour also while the list has
// no keyboard focus (the user has just pressed one of the page's buttons).
TEST_F(ProjectListTexts, TheSelectedRowShowsInTheHighlightWithoutTheFocus)
{
  HWND parent = CreateOffScreenParent(L"UvProjectListDrawParent", ForwardingParent, 500, 200);
  ASSERT_NE(parent, nullptr);
  CProjectListView view;
  g_drawnView = &view;
  HWND list = view.Create(parent, nullptr, kProjectListId, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  InsertPlainColumns(list, CProjectListView::kColumnCount, 90);
  SetWindowPos(list, nullptr, 0, 0, 480, 160, SWP_NOZORDER | SWP_SHOWWINDOW);
  for (int row = 0; row < 3; ++row) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(L"A");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  ASSERT_EQ(view.GetSelectedRow(), 1);
  ASSERT_NE(GetFocus(), list);

  RECT client = {};
  GetClientRect(list, &client);
  HDC screen = GetDC(list);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ previous = SelectObject(dc, picture);
  SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  // A point of each row right of its short text, in the first and a later column.
  auto colourAt = [&](int row, int x) {
    RECT bounds = {LVIR_BOUNDS};
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    return GetPixel(dc, x, (bounds.top + bounds.bottom) / 2);
  };
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const struct {
    int row, x;
    bool selected;
  } cases[] = {{1, 70, true}, {1, 250, true}, {0, 70, false}, {2, 250, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.x);
    const COLORREF colour = colourAt(c.row, c.x);
    EXPECT_EQ(colour == highlight, c.selected) << std::hex << colour;
  }
  SelectObject(dc, previous);
  DeleteObject(picture);
  DeleteDC(dc);
  ReleaseDC(list, screen);
  DestroyWindow(list);
  g_drawnView = nullptr;
  DestroyWindow(parent);
}

class ProjectDocument : public CProjectDocument {
 public:
  ProjectDocument() : CProjectDocument(0) {}
  int WriteBody() override { return WriteOptionValues(); }
};

// A list view as the page has it, over a schedule list and project files of
// the case's own folder.
class ProjectListLoad : public ProjectListTexts {
 protected:
  void SetUp() override
  {
    ProjectListTexts::SetUp();
    SetScheduleFolder(folder.Path().c_str());
    parent = CreateOffScreenParent(L"UvProjectListLoadParent", RecordingParent, 600, 300);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(view.Create(parent, nullptr, kProjectListId, nullptr, nullptr), nullptr);
    InsertPlainColumns(view.m_hWnd, CProjectListView::kColumnCount, 90);
    g_postedToParent.clear();
  }
  void TearDown() override
  {
    DestroyWindow(view.m_hWnd);
    DestroyWindow(parent);
    SetScheduleFolder(nullptr);
    SetSettingsFilePaths(nullptr, nullptr);
    ProjectListTexts::TearDown();
  }

  // Writes the project file "<name>.xml" with a new project GUID and gives
  // back its run events' names as the reader reads them.
  CBackupProject SaveProject(const std::wstring& name)
  {
    CBackupProject project;
    project.projectName = name;
    project.path = L"E:\\Backups";
    EXPECT_EQ(CoCreateGuid(&project.projectGuid), S_OK);
    const std::wstring path = ProjectPath(name);
    EXPECT_EQ(ProjectDocument().SaveProject(path.c_str(), project), 1);
    CBackupProject read;
    EXPECT_EQ(CProjectReader().LoadFile(path.c_str(), read, nullptr), 1);
    EXPECT_FALSE(read.prjId.empty());
    return read;
  }
  std::wstring ProjectPath(const std::wstring& name) const { return folder.File((name + L".xml").c_str()); }

  // Adds a schedule of the project file "<name>.xml" to the list, daily
  // unless a record of another kind is given.
  void AddSchedule(const std::wstring& name, const SYSTEMTIME* lastRun = nullptr, int lastResult = 0,
                   const ScheduleRecord* kind = nullptr)
  {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    ScheduleRecord record = kind != nullptr ? *kind : Record(1, At(2026, 12, 1, 5, 0));
    lstrcpynW(record.projectPath, ProjectPath(name).c_str(), kScheduleProjectPathChars);
    GUID key;
    ASSERT_EQ(CoCreateGuid(&key), S_OK);
    lstrcpynW(record.key, FormatGuidStr(key).c_str(), kScheduleKeyChars);
    if (lastRun != nullptr) {
      record.lastRun = *lastRun;
      record.lastResult = lastResult;
    }
    ASSERT_EQ(list.AddSchedule(record), 1);
    ASSERT_EQ(list.Save(), 1);
  }

  void Load()
  {
    CScheduleFile list;
    ASSERT_EQ(list.Open(), 1);
    view.LoadSchedules(list);
  }

  std::wstring Cell(int row, int column) const
  {
    wchar_t text[kCellChars] = L"";
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = kCellChars;
    SendMessageW(view.m_hWnd, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  // The row of the project of this name, or -1.
  int RowOf(const std::wstring& name) const
  {
    for (int i = 0; i < view.GetCount(); ++i)
      if (view.GetRow(i) != nullptr && view.GetRow(i)->project.projectName == name)
        return i;
    return -1;
  }
  std::vector<std::wstring> Names() const
  {
    std::vector<std::wstring> names;
    for (int i = 0; i < view.GetCount(); ++i)
      names.push_back(view.GetRow(i) != nullptr ? view.GetRow(i)->project.projectName : L"<no row>");
    return names;
  }
  int ChangesTold()
  {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
    return static_cast<int>(std::count(g_postedToParent.begin(), g_postedToParent.end(), WM_SCHEDULE_LIST_CHANGED));
  }

  TestFolder folder;
  HWND parent = nullptr;
  CProjectListView view;
};

TEST_F(ProjectListLoad, EveryRunningRowOfALongListIsFoundAndShownAsRunning)
{
  // The rows' events are asked in groups: running rows at the ends of
  // groups, one after another and alone at the end are each found.
  constexpr int kSchedules = 130;
  const std::vector<int> runningAt = {0, 63, 64, 65, 127, 129};
  std::vector<CHandle> held;
  for (int i = 0; i < kSchedules; ++i) {
    wchar_t name[16];
    swprintf(name, 16, L"P%03d", i);
    const CBackupProject project = SaveProject(name);
    AddSchedule(name);
    if (std::find(runningAt.begin(), runningAt.end(), i) != runningAt.end()) {
      held.emplace_back(CreateEventW(nullptr, TRUE, FALSE, project.prjId.c_str()));
      ASSERT_TRUE(held.back());
      SetEvent(held.back().Get());
    }
  }
  Load();
  ASSERT_EQ(view.GetCount(), kSchedules);
  view.Poll();
  const std::wstring running = LoadUiText(kScheduleRunningText);
  for (int i = 0; i < kSchedules; ++i) {
    wchar_t name[16];
    swprintf(name, 16, L"P%03d", i);
    const int row = RowOf(name);
    ASSERT_GE(row, 0);
    const bool expected = std::find(runningAt.begin(), runningAt.end(), i) != runningAt.end();
    EXPECT_EQ(Cell(row, CProjectListView::kExecution) == running, expected) << i;
    EXPECT_EQ(view.IsRowRunning(row), expected ? 1 : 0) << i;
  }
  // Each start is told once, and an end as well.
  EXPECT_EQ(ChangesTold(), static_cast<int>(runningAt.size()));
  ResetEvent(held[2].Get());
  view.Poll();
  EXPECT_EQ(ChangesTold(), static_cast<int>(runningAt.size()) + 1);
}

TEST_F(ProjectListLoad, ARowWatchesTheRunEventsOfItsProjectsNewNames)
{
  const CBackupProject before = SaveProject(L"Photos");
  AddSchedule(L"Photos");
  Load();
  ASSERT_EQ(view.GetCount(), 1);
  // The project is saved anew under a new GUID, and the list loaded again.
  const CBackupProject after = SaveProject(L"Photos");
  ASSERT_NE(after.prjId, before.prjId);
  Load();
  CHandle oldEvent(CreateEventW(nullptr, TRUE, TRUE, before.prjId.c_str()));
  CHandle newEvent(CreateEventW(nullptr, TRUE, FALSE, after.prjId.c_str()));
  EXPECT_EQ(view.IsRowRunning(0), 0);
  SetEvent(newEvent.Get());
  EXPECT_EQ(view.IsRowRunning(0), 1);
  view.Poll();
  EXPECT_EQ(Cell(0, CProjectListView::kExecution), LoadUiText(kScheduleRunningText));
}

TEST_F(ProjectListLoad, TheLastRunTextFollowsTheSettingsAtEachLoad)
{
  const std::wstring settings = folder.File(L"product.ini");
  SetSettingsFilePaths(settings.c_str(), nullptr);
  SaveProject(L"Photos");
  const SYSTEMTIME lastRun = At(2026, 12, 16, 16, 7);
  AddSchedule(L"Photos", &lastRun, 1);
  const std::wstring word = LoadUiText(kLastRunFailedText);
  struct Case {
    const char* iniText;
    std::wstring suffix;
  } cases[] = {
      {"[USER]\r\nLastResultFormat=\" [%s]\"\r\n", L" [" + word + L"]"},
      {"[USER]\r\nLastResultFormat=\" <%s>\"\r\n", L" <" + word + L">"},
      {"[USER]\r\nShowLastResult=0\r\n", L""},
      {"", L" (" + word + L")"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(settings, c.iniText));
    Load();
    ASSERT_EQ(view.GetCount(), 1);
    EXPECT_EQ(Cell(0, CProjectListView::kExecution), L"12/16/2026 4:07 PM" + c.suffix) << c.iniText;
  }
}

TEST_F(ProjectListLoad, ARunsStartAndEndLeaveTheColumnsWidthsAsTheyWereAndEveryColumnInView)
{
  // A short and the longest kind of schedule, in a list as wide as the
  // schedule list page shows it in the smallest main window and a little
  // wider, and in one much too narrow for its texts.
  const struct {
    const char* name;
    ScheduleRecord record;
    int listWidth;
  } schedules[] = {
      {"daily, page width", Record(1, At(2026, 12, 1, 5, 0)), 736},
      {"monthly on the 31st, page width", Record(3, At(2026, 12, 31, 5, 0)), 722},
      {"monthly on the 31st, wider", Record(3, At(2026, 12, 31, 5, 0)), 900},
      {"monthly on the 31st, narrow", Record(3, At(2026, 12, 31, 5, 0)), 400},
  };
  for (const auto& schedule : schedules) {
    SCOPED_TRACE(schedule.name);
    SetScheduleFolder(nullptr);
    TestFolder own;
    SetScheduleFolder(own.Path().c_str());
    ASSERT_TRUE(SetWindowPos(view.m_hWnd, nullptr, 0, 0, schedule.listWidth, 280, SWP_NOZORDER | SWP_NOACTIVATE));
    const CBackupProject project = SaveProject(L"Nightly");
    AddSchedule(L"Nightly", nullptr, 0, &schedule.record);
    Load();
    ASSERT_EQ(view.GetCount(), 1);
    RECT client = {};
    GetClientRect(view.m_hWnd, &client);
    auto widths = [&] {
      std::vector<int> shown;
      for (int column = 0; column < CProjectListView::kColumnCount; ++column)
        shown.push_back(static_cast<int>(SendMessageW(view.m_hWnd, LVM_GETCOLUMNWIDTH, column, 0)));
      return shown;
    };
    auto inView = [&](const std::vector<int>& shown) {
      int total = 0;
      for (int width : shown) {
        EXPECT_GT(width, 0);
        total += width;
      }
      EXPECT_LE(total, client.right) << "every column in view, no sideways scrolling";
    };
    const std::vector<int> before = widths();
    inView(before);
    ASSERT_EQ(Cell(0, CProjectListView::kExecution), L"-") << "a schedule that never ran";
    const std::wstring key = view.GetRow(0)->schedule.key;

    CHandle running(CreateEventW(nullptr, TRUE, FALSE, project.prjId.c_str()));
    ASSERT_TRUE(running);
    // The run's start, then each end a run can have, early and late in the
    // day, on days and in months of one and of two digits, and a result
    // number that no run writes.
    const struct {
      const char* name;
      bool runs;
      SYSTEMTIME lastRun;
      int result;
    } cases[] = {
        {"running", true, {}, 0},
        {"succeeded in the morning", false, At(2026, 12, 9, 9, 5), 0},
        {"succeeded after midnight", false, At(2026, 12, 18, 0, 51), 0},
        {"failed late in the month", false, At(2026, 12, 28, 22, 58), 1},
        {"stopped", false, At(2026, 11, 30, 12, 0), 2},
        {"an unknown result", false, At(2026, 10, 31, 11, 59), 7},
        {"succeeded early in the year", false, At(2027, 1, 1, 1, 1), 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.runs) {
        SetEvent(running.Get());
      } else {
        ResetEvent(running.Get());
        CScheduleFile list;
        ASSERT_EQ(list.Open(), 1);
        ScheduleRecord record;
        ASSERT_EQ(list.GetScheduleByName(key.c_str(), record), 1);
        record.lastRun = c.lastRun;
        record.lastResult = c.result;
        ASSERT_EQ(list.AddSchedule(record), 1);
        ASSERT_EQ(list.Save(), 1);
      }
      view.Poll();
      Load();
      EXPECT_NE(Cell(0, CProjectListView::kExecution), L"-") << "the row shows the run";
      EXPECT_EQ(widths(), before);
    }
    ResetEvent(running.Get());
    view.Poll();
    view.DeleteAllRows();
  }
}

TEST_F(ProjectListLoad, ARowGoesWithItsProjectFileAndStaysWhileTheFileCannotBeRead)
{
  for (const wchar_t* name : {L"Gone", L"Damaged", L"Renamed"}) {
    SaveProject(name);
    AddSchedule(name);
  }
  Load();
  ASSERT_EQ(Names(), (std::vector<std::wstring>{L"Damaged", L"Gone", L"Renamed"}));
  ASSERT_TRUE(DeleteFileW(ProjectPath(L"Gone").c_str()));
  ASSERT_TRUE(WriteBytes(ProjectPath(L"Damaged"), "<Project"));
  CBackupProject renamed;
  ASSERT_EQ(CProjectReader().LoadFile(ProjectPath(L"Renamed").c_str(), renamed, nullptr), 1);
  renamed.projectName = L"Now named";
  ASSERT_EQ(ProjectDocument().SaveProject(ProjectPath(L"Renamed").c_str(), renamed), 1);
  Load();
  // The damaged project keeps its row as it was; the one whose file is gone
  // has none.
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Damaged", L"Now named"}));
  EXPECT_EQ(Cell(RowOf(L"Damaged"), CProjectListView::kName), L"Damaged");
}

TEST(ProjectListOrder, EachColumnFallsBackToTheNameInTheSameDirection)
{
  ProjectListRow a, b, c;
  a.project.projectName = L"alpha";
  b.project.projectName = L"Bravo";
  c.project.projectName = L"charlie";
  a.nextRun = b.nextRun = At(2027, 1, 2, 3, 0);
  c.nextRun = At(2026, 12, 31, 3, 0);
  a.schedule.lastRun = At(2026, 5, 1, 1, 0);  // b and c never ran
  a.project.path = L"D:\\b";
  b.project.path = L"d:\\A";
  c.project.path = L"D:\\b";
  using V = CProjectListView;
  EXPECT_LT(V::CompareRows(a, b, V::kName, 1), 0);
  EXPECT_GT(V::CompareRows(a, b, V::kName, 0), 0);
  // Equal next runs: by name, in the column's direction.
  EXPECT_LT(V::CompareRows(a, b, V::kNextRun, 1), 0);
  EXPECT_GT(V::CompareRows(a, b, V::kNextRun, 0), 0);
  EXPECT_GT(V::CompareRows(a, c, V::kNextRun, 1), 0);
  EXPECT_LT(V::CompareRows(a, c, V::kNextRun, 0), 0);
  // A schedule that never ran sorts before one that did.
  EXPECT_GT(V::CompareRows(a, b, V::kExecution, 1), 0);
  EXPECT_GT(V::CompareRows(a, b, V::kTarget, 1), 0);
  EXPECT_LT(V::CompareRows(a, c, V::kTarget, 1), 0);
  EXPECT_EQ(V::CompareRows(a, b, 6, 1), 0);
}

TEST(RunNowResult, OnlyASuccessfulRunOfTheLibraryIsReportedAsDone)
{
  struct Case {
    int libraryFound, result, cancelled;
    UINT message;
  } cases[] = {
      {1, 0, 0, 65},                       // done
      {1, 1, 0, 43},                       // failed
      {1, 2, 0, 43},                       // stopped elsewhere: not done
      {1, -7, 0, 43},                      // any other code
      {0, 0, 0, kProgramPartMissingText},  // the block still says 0
      {1, 2, 1, 0},                        // stopped here: nothing
      {1, 0, 1, 65},                       // ended before the stop reached it: done
      {0, 0, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CBackupRunPage::ResultMessage(c.libraryFound, c.result, c.cancelled), c.message)
        << c.libraryFound << " " << c.result << " " << c.cancelled;
}

// The run-now page without a window: its posts go to this thread's queue,
// and its message handler can be called as the main window's would be.
class CRunNowPageProbe : public CBackupRunPage {
 public:
  CRunNowPageProbe() : CBackupRunPage(nullptr, nullptr, nullptr, nullptr) {}
  using CBackupRunPage::OnHookedMessage;
};

// Takes the run-now messages out of this thread's queue: how many of each.
std::pair<int, int> TakeRunNowMessages()
{
  std::pair<int, int> counts{0, 0};
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_RUN_NOW_STATUS, WM_RUN_NOW_PROGRESS_TEXT, PM_REMOVE)) {
    counts.first += message.message == WM_RUN_NOW_STATUS ? 1 : 0;
    counts.second += message.message == WM_RUN_NOW_PROGRESS_TEXT ? 1 : 0;
  }
  return counts;
}

// The library reports each file of a run, with its status and its name: the
// window's queue holds at most one message of each kind, whatever the number
// of files, and the next comes only once the one before was handled and a
// quarter of a second has passed. A queue full of them would keep the
// window from painting and from taking a click.
TEST(RunNowProgress, ThousandsOfFilesLeaveOneMessageOfEachKindInTheQueue)
{
  CRunNowPageProbe page;
  TakeRunNowMessages();
  const auto reportFiles = [&](int first, int count) {
    for (int i = first; i < first + count; ++i) {
      wchar_t name[32];
      swprintf(name, 32, L"D:\\files\\f%05d.dat", i);
      EXPECT_EQ(CBackupRunPage::StatusCallback(name, i / 200, &page), 1);
      EXPECT_EQ(CBackupRunPage::ProgressCallback(1, name, i, 20000, i / 200, 0, &page), 1);
    }
  };
  reportFiles(0, 20000);
  EXPECT_EQ(TakeRunNowMessages(), std::make_pair(1, 1));

  // Not handled yet: nothing more is posted, also after a while.
  Sleep(300);
  reportFiles(20000, 100);
  EXPECT_EQ(TakeRunNowMessages(), std::make_pair(0, 0));

  // Handled, and the time has passed: the next report of each kind is posted.
  LRESULT result = 0;
  EXPECT_TRUE(page.OnHookedMessage(WM_RUN_NOW_STATUS, 0, 1, result));
  EXPECT_TRUE(page.OnHookedMessage(WM_RUN_NOW_PROGRESS_TEXT, 0, 0, result));
  Sleep(300);
  reportFiles(20100, 100);
  EXPECT_EQ(TakeRunNowMessages(), std::make_pair(1, 1));
}

TEST(ScheduleFiles, OnlyGuidKeysAndFilesOfTheProjectFolderAreUsed)
{
  EXPECT_TRUE(IsScheduleKey(L"{5E7D1C3A-2B4F-4A6E-9C8D-0F1E2D3C4B5A}"));
  for (const wchar_t* key : {L"", L"..\\..\\victim", L"{5E7D1C3A-2B4F-4A6E-9C8D-0F1E2D3C4B5A}\\..\\x",
                             L"{5E7D1C3A-2B4F-4A6E-9C8D-0F1E2D3C4B5}", L"C:\\{5E7D1C3A-2B4F-4A6E-9C8D-0F1E2D3C4B5A}"}) {
    EXPECT_FALSE(IsScheduleKey(key)) << key;
    std::wstring path = L"unchanged";
    EXPECT_EQ(MakeScheduleReportPath(key, path), 0) << key;
  }
  EXPECT_FALSE(IsScheduleKey(nullptr));

  std::wstring folder;
  GetUserDataFolder(folder, L"BackupProject");
  EXPECT_TRUE(IsInUserProjectFolder(folder + L"\\200101010101.xml"));
  EXPECT_TRUE(IsInUserProjectFolder(folder + L"\\sub\\cat.xml"));
  for (const std::wstring& path : {folder, folder + L"\\", folder + L"\\..\\victim.xml", folder + L"Other\\x.xml",
                                   std::wstring(L"C:\\victim.xml"), std::wstring()})
    EXPECT_FALSE(IsInUserProjectFolder(path)) << std::string(path.begin(), path.end());
}

}  // namespace

namespace {

TEST(FillTextFormat, ArgumentsGoInAsTextInTurn)
{
  EXPECT_EQ(FillTextFormat(L"The folder %s exists. Save as %ls?", {L"D:\\a%s", L"b%d"}),
            L"The folder D:\\a%s exists. Save as b%d?");
  EXPECT_EQ(FillTextFormat(L" (%s) 100%%", {L"Failed"}), L" (Failed) 100%");
  // A format from a settings file with more places than arguments, or other
  // conversions, reads nothing that was not given.
  EXPECT_EQ(FillTextFormat(L"[%s] %s %d %n", {L"Stopped"}), L"[Stopped]  %d %n");
  EXPECT_EQ(FillTextFormat(L"trailing %", {}), L"trailing %");
}

}  // namespace

namespace {

// The schedule's report as its last run's or an earlier run's, by the time
// it was written against the run's time the list holds: within the slack a
// run's report is written in, it is the run's; an hour before, the run
// could not write its own.
TEST(ScheduleReportOfLastRun, AReportWrittenBeforeTheLastRunIsAnEarlierRunsReport)
{
  CScratchFolder scratch;
  const std::wstring report = scratch.Write(L"report.txt");
  SYSTEMTIME lastRun;
  GetLocalTime(&lastRun);
  FILETIME ranUtc;
  {
    SYSTEMTIME utc;
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &lastRun, &utc));
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ranUtc));
  }
  const auto shifted = [&ranUtc](LONGLONG milliseconds) {
    ULARGE_INTEGER time = {{ranUtc.dwLowDateTime, ranUtc.dwHighDateTime}};
    time.QuadPart += milliseconds * 10000;
    return FILETIME{time.LowPart, time.HighPart};
  };
  const struct {
    const char* name;
    LONGLONG writtenAfterRunMs;
    bool lastRuns;
  } cases[] = {
      {"written as the run ended", 0, true},
      {"written 100 ms after", 100, true},
      {"a day later (another program's edit)", 86400000, true},
      {"within the slack before", -static_cast<LONGLONG>(kReportTimeSlackMs) + 100, true},
      {"just past the slack before", -static_cast<LONGLONG>(kReportTimeSlackMs) - 100, false},
      {"an hour before", -3600000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FILETIME written = shifted(c.writtenAfterRunMs);
    HANDLE file =
        CreateFileW(report.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    EXPECT_EQ(IsReportOfLastRun(report, lastRun), c.lastRuns);
  }
  // A schedule that never ran has no last run a report could miss.
  EXPECT_TRUE(IsReportOfLastRun(report, SYSTEMTIME{}));
}

}  // namespace
