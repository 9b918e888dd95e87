// The schedule list and the pages it opens, inside the running program:
// uVelmora.exe started as a process of its own (a copy with the test's
// product settings) and driven by element name through the framework's
// remote test mode. Wine's default user locale is English (United States).
#include "../common/TestStarts.h"
#include "../common/RealPointer.h"
#include "ProgramTestSupport.h"
#include "RealClicks.h"
#include "../common/TextAssociation.h"
#include "ShownEdits.h"
#include "../common/RenderedWindow.h"

#include "NextRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace pages_program;
using testkit::Exists;
using testkit::ReadBytes;
using testkit::WriteBytes;
using vepremote::RemoteProgram;
using vepremote::Window;

namespace {

std::wstring Formatted(const SYSTEMTIME& time)
{
  wchar_t date[64] = L"", clock[64] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, date, 64);
  GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, 64);
  return std::wstring(date) + L" " + clock;
}

std::wstring NextRunText(const ScheduleRecord& record)
{
  SYSTEMTIME now, next{};
  GetLocalTime(&now);
  ComputeNextRun(now, record.start, next, record.kind, record.weekday);
  return Formatted(next);
}

// The span of the shown edits on the row of the edit holding `text`.
bool RowOfEdits(const std::vector<ShownEdit>& edits, const std::wstring& text, RECT& span)
{
  const auto anchor = std::find_if(edits.begin(), edits.end(), [&](const ShownEdit& e) { return e.text == text; });
  if (anchor == edits.end())
    return false;
  span = anchor->rect;
  for (const ShownEdit& e : edits)
    if (e.rect.top == anchor->rect.top)
      UnionRect(&span, &span, &e.rect);
  return true;
}

// What a schedule's run copies: two files of a folder on D:.
struct RunFixture {
  std::wstring source, relative, destination;
  std::string content;
};

// Files of 4 KiB and more, each of its own size; or all of `size` bytes.
RunFixture MakeRunFixture(int files, int size = -1)
{
  RunFixture fixture;
  fixture.source = testkit::FreshFolder(L'D');
  fixture.relative = fixture.source.substr(3, fixture.source.size() - 4);
  for (int i = 0; i < files; ++i)
    WriteBytes(fixture.source + L"file" + std::to_wstring(i) + L".dat",
               testkit::Pattern(size < 0 ? 4096 + i * 97 : size));
  fixture.destination = testkit::FreshFolder(L'D', L".dest");
  fixture.content =
      "<Folder Name=\"D:\" State=\"3\"><Folder Name=\"" + Narrow(fixture.relative) + "\" State=\"2\"/></Folder>";
  return fixture;
}

// `files` files of `size` bytes each in the fixture's source folder, named
// file00000.dat and on. The host's split makes them in one go, as a Unix
// program that Wine starts (it gives no handle to wait on: the last file is
// waited for); without it they are written one by one.
RunFixture MakeManySmallFiles(int files, int size)
{
  const std::wstring split = L"P:\\host-split";
  if (!Exists(split))
    return MakeRunFixture(files, size);
  RunFixture fixture = MakeRunFixture(0);
  const std::wstring input = testkit::FreshFolder(L'D', L".input");
  WriteBytes(input + L"all.bin", testkit::Pattern(static_cast<size_t>(files) * size));
  const std::wstring inputName = input.substr(3, input.size() - 4);
  std::wstring line =
      L"split -b " + std::to_wstring(size) + L" -d -a 5 --additional-suffix=.dat ../" + inputName + L"/all.bin file";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION started{};
  if (StartTestProcess(split.c_str(), &line[0], FALSE, 0, nullptr, fixture.source.c_str(), &startup, &started)) {
    if (started.hThread)
      CloseHandle(started.hThread);
    if (started.hProcess)
      CloseHandle(started.hProcess);
  }
  wchar_t last[16];
  swprintf(last, 16, L"file%05d.dat", files - 1);
  const std::wstring lastFile = fixture.source + last;
  RemoteProgram::WaitUntil([&] { return ReadBytes(lastFile).size() == static_cast<size_t>(size); }, 60000);
  return fixture;
}

// Holds the backup mutex from the moment it is next released: its wait is
// queued while the owner still holds it, so it gets the mutex before any
// thread that comes later.
class CQueuedMutexHolder {
 public:
  CQueuedMutexHolder()
      : m_mutex(CreateMutexW(nullptr, FALSE, L"{103AB30D-D8E5-4da8-A280-554E091AF5C1}")),
        m_queued(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_owned(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
  {
  }
  ~CQueuedMutexHolder()
  {
    Release();
    for (HANDLE handle : {m_mutex, m_queued, m_owned, m_release})
      CloseHandle(handle);
  }
  // Starts the holding thread; true once its wait for the mutex is queued.
  bool Queue()
  {
    m_thread = std::thread([this] {
      // Signalling and waiting are one step: the wait is queued before the
      // caller can go on.
      const DWORD waited = SignalObjectAndWait(m_queued, m_mutex, 120000, FALSE);
      if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return;
      SetEvent(m_owned);
      WaitForSingleObject(m_release, INFINITE);
      ReleaseMutex(m_mutex);
    });
    return WaitForSingleObject(m_queued, 30000) == WAIT_OBJECT_0;
  }
  bool WaitOwned() { return WaitForSingleObject(m_owned, 60000) == WAIT_OBJECT_0; }
  void Release()
  {
    SetEvent(m_release);
    if (m_thread.joinable())
      m_thread.join();
  }

 private:
  HANDLE m_mutex, m_queued, m_owned, m_release;
  std::thread m_thread;
};

class ScheduleListInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_hadList = Exists(ScheduleListPath());
    m_savedList = ReadBytes(ScheduleListPath());
    schedtest::RemoveScheduleList();
    EndMonitors();
    m_log = BinFolder() + L"\\pages-program-monitor.log";
    DeleteFileW(m_log.c_str());
    m_openedLog = BinFolder() + L"\\pages-program-opened.log";
    DeleteFileW(m_openedLog.c_str());
  }
  void TearDown() override
  {
    m_app.Stop();
    EndMonitors();
    for (const std::wstring& file : m_written)
      DeleteFileW(file.c_str());
    schedtest::RemoveScheduleList();
    if (m_hadList)
      WriteBytes(ScheduleListPath(), m_savedList);
    m_probe.reset();
    DeleteFileW(m_openedLog.c_str());
  }

  // The text files the program opens go to the report probe, which logs each
  // path it was given, in place of the prefix's Notepad.
  void OpenTextWithProbe()
  {
    m_probe = std::make_unique<TextFilesOpenWith>(L"UvReportProbe",
                                                  L"\"" + BinFolder() + L"\\pages_report_probe.exe\" \"%1\"");
  }
  // The paths the probe was given so far, one a line.
  std::wstring OpenedFiles()
  {
    const std::string bytes = ReadBytes(m_openedLog);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  }

  Schedule& Add(Schedule schedule)
  {
    m_written.push_back(schedule.projectFile);
    if (!schedule.categoryFile.empty())
      m_written.push_back(schedule.categoryFile);
    m_schedules.push_back(std::make_unique<Schedule>(std::move(schedule)));
    return *m_schedules.back();
  }
  void Start(const Settings& settings = {}, bool withScheduleRunner = true)
  {
    m_copy.Make(settings, withScheduleRunner);
    vepremote::LaunchOptions options(m_copy.Program());
    options.environment.push_back({L"UV_MONITOR_LOG", m_log});
    options.environment.push_back({L"UV_REPORT_PROBE_LOG", m_openedLog});
    ASSERT_TRUE(real_pointer::ParkInCorner());
    m_app.Start(options);
    m_main = m_app.WaitSkinWindow(kMainSkin);
    ASSERT_TRUE(m_main);
  }
  void Restart(const Settings& settings = {}, bool withScheduleRunner = true)
  {
    m_app.Stop();
    EndMonitors();
    Start(settings, withScheduleRunner);
  }
  void OpenList(int rows)
  {
    m_app.Click(m_main, "chck_schedule");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup"));
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == rows; }, 10000))
        << m_app.ListCount(m_main, kListId);
  }
  void Select(const std::wstring& name)
  {
    const int row = RowOf(m_app, m_main, name);
    ASSERT_GE(row, 0) << Narrow(name);
    m_app.ListSelectRow(m_main, kListId, row);
  }
  // The notices the monitor stand-in has written so far.
  int Notices()
  {
    std::istringstream lines(ReadBytes(m_log));
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
      count += line.rfind("notice", 0) == 0 ? 1 : 0;
    return count;
  }
  bool NoticesReach(int expected)
  {
    return RemoteProgram::WaitUntil([&] { return Notices() >= expected; }, 10000);
  }
  void Screenshot(const wchar_t* name)
  {
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    m_app.RenderWindow(m_main, std::wstring(L"P:\\artefacts\\") + name + L".bmp");
  }
  std::wstring Destination(const wchar_t* name) { return testkit::FreshFolder(L'D', name); }

  // "Nightly", run by hand into the fixture's destination, the one schedule
  // stored, with an earlier backup's file at `earlier` below the destination;
  // the program started on the schedule list.
  Schedule& StartWithNightly(const RunFixture& fixture, const std::wstring& earlier)
  {
    Schedule& nightly = Add(WriteProject(L"Nightly", 2, fixture.destination, fixture.content));
    nightly.record.kind = 1;
    StoreSchedules({&nightly});
    WriteBytes(fixture.destination + earlier, "an earlier backup");
    Start();
    OpenList(1);
    return nightly;
  }
  // Page 14 for the schedule of that row: Edit... with the row selected.
  void OpenNewTimePage(const std::wstring& name)
  {
    Select(name);
    m_app.Click(m_main, "butn_edit");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_backup1"));
  }
  // The run-now page of the schedule of that row.
  void OpenRunNow(const std::wstring& name)
  {
    Select(name);
    m_app.Click(m_main, "butn_backupnow");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_backup"));
  }
  // A run of the run-now page held before it copies: the page asks for a new
  // folder while it holds the backup mutex, and the holder takes the mutex
  // when the page lets it go, so the library's run waits for it.
  struct HeldRun {
    CQueuedMutexHolder mutex;
    DWORD stopShown = 0;    // when its Stop was seen enabled
    std::wstring question;  // the new-folder question
  };
  // Clicks Back Up and answers Yes; returns once the run has begun (its
  // running event set, when one is given) and its Stop can be clicked.
  void StartHeldRun(HeldRun& run, const schedtest::NamedEvent* running)
  {
    m_app.Click(m_main, "butn_backup");
    vepremote::Window question = m_app.WaitSkinWindow(kMessageSkin, 30000);
    run.question = m_app.GetText(question, "view_text");
    ASSERT_TRUE(run.mutex.Queue());
    m_app.Click(question, "butn_yes");
    m_app.WaitWindowGone(question);
    ASSERT_TRUE(run.mutex.WaitOwned());
    if (running != nullptr) {
      ASSERT_EQ(WaitForSingleObject(running->Get(), 60000), WAIT_OBJECT_0) << "the library's run has begun";
    }
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_unBurn"); }, 30000));
    run.stopShown = GetTickCount();
  }
  // Whether the first row comes to show a stopped last run.
  bool FirstRowShowsStopped()
  {
    return RemoteProgram::WaitUntil(
        [&] {
          const std::wstring text = m_app.ListItemText(m_main, kListId, 0, 3);
          return text.size() > 9 && text.compare(text.size() - 9, 9, L"(Stopped)") == 0;
        },
        5000);
  }

  schedtest::ScopedCom m_com;
  RemoteProgram m_app;
  Window m_main;
  CProgramCopy m_copy;
  std::wstring m_log;
  std::wstring m_openedLog;
  std::unique_ptr<TextFilesOpenWith> m_probe;
  bool m_hadList = false;
  std::string m_savedList;
  std::vector<std::wstring> m_written;
  std::vector<std::unique_ptr<Schedule>> m_schedules;
};

TEST_F(ScheduleListInTheProgram, ListsEveryStoredScheduleAndSortsByAnyColumn)
{
  const std::wstring dest = L"D:\\pages-list-dest";
  Schedule& alpha = Add(WriteProject(L"Alpha", 0, dest + L"A"));
  alpha.record.kind = 0;
  alpha.record.start = At(2031, 6, 1, 10, 0);
  Schedule& bravo = Add(WriteProject(L"Bravo", 1, dest + L"B"));
  bravo.record.kind = 1;
  bravo.record.start = At(2026, 1, 1, 5, 0);
  bravo.record.lastRun = At(2026, 12, 1, 5, 0);
  bravo.record.lastResult = 1;
  Schedule& charlie = Add(WriteProject(L"Charlie", 2, dest + L"C"));
  charlie.record.kind = 2;
  charlie.record.weekday = 1;
  charlie.record.start = At(2026, 1, 1, 6, 30);
  charlie.record.enabled = 0;
  Schedule& delta = Add(WriteProject(L"Delta", 2, dest + L"D"));
  delta.record.kind = 3;
  delta.record.weekday = 14;
  delta.record.start = At(2026, 1, 15, 7, 0);
  delta.record.lastRun = At(2026, 11, 15, 7, 0);
  delta.record.lastResult = 0;
  Schedule& echo = Add(WriteProject(L"Echo", 0, dest + L"E"));
  echo.record.kind = 1;
  DeleteFileW(echo.projectFile.c_str());  // its project file is gone: no row
  StoreSchedules({&delta, &bravo, &echo, &charlie, &alpha});

  Start();
  OpenList(4);
  EXPECT_EQ(Column(m_app, m_main, 0), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie", L"Delta"}));
  EXPECT_EQ(Column(m_app, m_main, 2),
            (std::vector<std::wstring>{L"Once, 6/1/2031 10:00 AM", L"Daily, 5:00 AM", L"Weekly, Every Monday 6:30 AM",
                                       L"Monthly, On the 15th of every month 7:00 AM"}));
  EXPECT_EQ(Column(m_app, m_main, 3),
            (std::vector<std::wstring>{L"-", L"12/1/2026 5:00 AM (Failed)", L"-", L"11/15/2026 7:00 AM (Succeeded)"}));
  EXPECT_EQ(Column(m_app, m_main, 4), (std::vector<std::wstring>{L"Enabled", L"Enabled", L"Disabled", L"Enabled"}));
  EXPECT_EQ(Column(m_app, m_main, 5), (std::vector<std::wstring>{dest + L"A", dest + L"B", dest + L"C", dest + L"D"}));
  std::vector<std::wstring> nextRuns;
  for (Schedule* s : {&alpha, &bravo, &charlie, &delta})
    nextRuns.push_back(NextRunText(s->record));
  EXPECT_EQ(Column(m_app, m_main, 1), nextRuns);
  EXPECT_EQ(nextRuns[0], L"6/1/2031 10:00 AM");

  // Nothing selected: only the new-schedule buttons and Back act.
  for (const char* button :
       {"butn_edit", "butn_backupnow", "butn_viewreport", "butn_disable", "butn_stop", "butn_remove"})
    EXPECT_FALSE(m_app.IsEnabled(m_main, button)) << button;
  Select(L"Charlie");
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_edit"));
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_stop"));
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_viewreport")) << "it never ran: no report";
  EXPECT_EQ(m_app.GetText(m_main, "butn_disable"), L"Enable");
  Screenshot(L"page7-schedule-list");

  // The name column again: descending. Another column keeps the direction.
  const std::vector<std::wstring> descending = {L"Delta", L"Charlie", L"Bravo", L"Alpha"};
  ClickColumn(m_main, 0);
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return Column(m_app, m_main, 0) == descending; }, 5000));
  std::vector<std::pair<std::wstring, std::wstring>> byNext;
  for (Schedule* s : {&alpha, &bravo, &charlie, &delta}) {
    SYSTEMTIME now, next{};
    GetLocalTime(&now);
    ComputeNextRun(now, s->record.start, next, s->record.kind, s->record.weekday);
    wchar_t key[32];
    swprintf(key, 32, L"%04u%02u%02u%02u%02u", next.wYear, next.wMonth, next.wDay, next.wHour, next.wMinute);
    byNext.push_back({key, s->name});
  }
  std::sort(byNext.begin(), byNext.end());
  std::vector<std::wstring> soonestLast;
  for (auto it = byNext.rbegin(); it != byNext.rend(); ++it)
    soonestLast.push_back(it->second);
  ClickColumn(m_main, 1);
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return Column(m_app, m_main, 0) == soonestLast; }, 5000));
  ClickColumn(m_main, 1);
  std::reverse(soonestLast.begin(), soonestLast.end());
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return Column(m_app, m_main, 0) == soonestLast; }, 5000));
}

TEST_F(ScheduleListInTheProgram, EditStoresTheNewTimeUnderTheSameKeyAndBackStoresNothing)
{
  Schedule& bravo = Add(WriteProject(L"Bravo", 1, L"D:\\pages-edit"));
  bravo.record.kind = 1;
  bravo.record.start = At(2026, 1, 1, 5, 0);
  bravo.record.lastRun = At(2026, 12, 1, 5, 0);
  bravo.record.lastResult = 1;
  Schedule& alpha = Add(WriteProject(L"Alpha", 0, L"D:\\pages-edit"));
  alpha.record.kind = 1;
  StoreSchedules({&bravo, &alpha});
  const std::string stored = ReadBytes(ScheduleListPath());

  Start();
  OpenList(2);
  ASSERT_NO_FATAL_FAILURE(OpenNewTimePage(L"Bravo"));
  EXPECT_EQ(m_app.GetText(m_main, "comb_whattime"), L"Daily");
  EXPECT_EQ(m_app.GetText(m_main, "view_intro"), L"Choose how often and when the backup runs.")
      << "the page's own intro, the same for every schedule";
  EXPECT_FALSE(m_app.IsVisible(m_main, "comb_date")) << "a daily schedule has no day";
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup"));
  EXPECT_EQ(ReadBytes(ScheduleListPath()), stored) << "Back stores nothing";

  const int before = Notices();
  ASSERT_NO_FATAL_FAILURE(OpenNewTimePage(L"Bravo"));
  m_app.ChooseRow(m_main, "comb_whattime", 2);
  m_app.ChooseRow(m_main, "comb_date", 3);
  Screenshot(L"page14-reschedule-weekly");
  m_app.Click(m_main, "butn_backup1");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup")) << "Save goes back to the list";
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(bravo.record.key, record));
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(record.weekday, 3);
  EXPECT_EQ(record.start.wHour, 5);
  EXPECT_EQ(record.enabled, 1);
  EXPECT_EQ(record.lastResult, 1);
  EXPECT_TRUE(SameTime(record.lastRun, bravo.record.lastRun));
  EXPECT_STREQ(record.projectPath, bravo.record.projectPath);
  EXPECT_EQ(schedtest::ScheduleKeys(), (std::vector<std::wstring>{alpha.record.key, bravo.record.key}))
      << "the changed schedule moves to the end";
  EXPECT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        return m_app.ListItemText(m_main, kListId, RowOf(m_app, m_main, L"Bravo"), 2) ==
               L"Weekly, Every Wednesday 5:00 AM";
      },
      5000));
  EXPECT_TRUE(NoticesReach(before + 1)) << "the monitor hears of the save";
}

// Page 14 of a daily schedule: the date field is disabled. Its frame and
// the time field's are of one width, the disabled field is drawn in one
// colour behind its digits, and the step buttons have a border.
TEST_F(ScheduleListInTheProgram, ThePageOfANewTimeDrawsItsFieldsAlike)
{
  Schedule& bravo = Add(WriteProject(L"Bravo", 1, L"D:\\pages-edit"));
  bravo.record.kind = 1;
  bravo.record.start = At(2026, 1, 1, 5, 0);
  StoreSchedules({&bravo});
  Start();
  OpenList(1);
  ASSERT_NO_FATAL_FAILURE(OpenNewTimePage(L"Bravo"));
  ASSERT_EQ(m_app.GetText(m_main, "comb_whattime"), L"Daily");
  EXPECT_EQ(m_app.GetText(m_main, "butn_1"), L"\u25BE") << "the date's drop button, as on a new schedule's page";
  Screenshot(L"page14-reschedule");
  CRenderedWindow picture;
  ASSERT_TRUE(picture.Load(L"P:\\artefacts\\page14-reschedule.bmp"));
  const std::vector<ShownEdit> edits = ShownEditsOf(reinterpret_cast<HWND>(static_cast<uintptr_t>(m_main.handle)));
  RECT date{}, time{};
  ASSERT_TRUE(RowOfEdits(edits, L"2026", date)) << "the date's year";
  ASSERT_TRUE(RowOfEdits(edits, L"AM", time)) << "the time's AM/PM";
  ASSERT_NE(date.top, time.top);

  const COLORREF border = RGB(0x9A, 0xA8, 0xBC);
  const int dateMiddle = (date.top + date.bottom) / 2, timeMiddle = (time.top + time.bottom) / 2;
  const int dateLeft = picture.Find(date.left - 1, dateMiddle, -1, 8, border);
  const int timeLeft = picture.Find(time.left - 1, timeMiddle, -1, 8, border);
  const int dateRight = picture.Find(date.right, dateMiddle, 1, 200, border);
  const int timeRight = picture.Find(time.right, timeMiddle, 1, 200, border);
  ASSERT_GE(dateLeft, 0);
  ASSERT_GE(timeLeft, 0);
  ASSERT_GE(dateRight, 0);
  ASSERT_GE(timeRight, 0);
  EXPECT_EQ(dateLeft, timeLeft) << "the fields begin under each other";
  EXPECT_EQ(dateRight - dateLeft, timeRight - timeLeft) << "the date field is as wide as the time field";

  // Behind the disabled date's digits and separators: the frame's colour only.
  const COLORREF background = picture.At(date.left - 1, dateMiddle);
  EXPECT_NE(background, RGB(0xFF, 0xFF, 0xFF)) << "a disabled field is not white";
  int white = 0;
  for (int y = date.top; y < date.bottom; ++y)
    for (int x = date.left; x < date.right; ++x)
      white += picture.At(x, y) == RGB(0xFF, 0xFF, 0xFF) ? 1 : 0;
  EXPECT_EQ(white, 0) << "white pixels among the disabled date's fields";

  // The step buttons beside the time field, each with its border.
  const COLORREF buttonBorder = RGB(0x7A, 0x8C, 0xA5);
  EXPECT_GE(picture.Find(timeRight + 1, time.top + 2, 1, 12, buttonBorder), 0) << "+ has a border";
  EXPECT_GE(picture.Find(timeRight + 1, time.bottom - 3, 1, 12, buttonBorder), 0) << "- has a border";
}

TEST_F(ScheduleListInTheProgram, DisableFlipsOnlyTheFlagAndKeepsALastRunWrittenMeanwhile)
{
  Schedule& delta = Add(WriteProject(L"Delta", 2, L"D:\\pages-disable"));
  delta.record.kind = 1;
  StoreSchedules({&delta});
  Start();
  OpenList(1);
  Select(L"Delta");
  EXPECT_EQ(m_app.GetText(m_main, "butn_disable"), L"Disable");

  // A run elsewhere records its end; the program has not heard of it.
  {
    CScheduleFile list;
    ASSERT_TRUE(list.Open());
    xmlNodePtr node = nullptr;
    ScheduleRecord record;
    ASSERT_TRUE(list.FindNode(delta.record.key, node));
    ASSERT_TRUE(list.ReadNode(node, record));
    record.lastRun = At(2026, 10, 3, 4, 5);
    record.lastResult = 2;
    ASSERT_TRUE(list.UpdateNode(node, record));
    ASSERT_TRUE(list.Save());
  }
  const int before = Notices();
  m_app.Click(m_main, "butn_disable");
  ASSERT_TRUE(m_app.WaitForText(m_main, "butn_disable", L"Enable"));
  EXPECT_EQ(m_app.ListItemText(m_main, kListId, 0, 4), L"Disabled");
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(delta.record.key, record));
  EXPECT_EQ(record.enabled, 0);
  EXPECT_TRUE(SameTime(record.lastRun, At(2026, 10, 3, 4, 5)));
  EXPECT_EQ(record.lastResult, 2);
  EXPECT_TRUE(NoticesReach(before + 1));

  m_app.Click(m_main, "butn_disable");
  ASSERT_TRUE(m_app.WaitForText(m_main, "butn_disable", L"Disable"));
  ASSERT_TRUE(ReadStored(delta.record.key, record));
  EXPECT_EQ(record.enabled, 1);
  EXPECT_EQ(record.lastResult, 2);
  EXPECT_TRUE(NoticesReach(before + 2));
}

TEST_F(ScheduleListInTheProgram, RemoveDeletesOwnedFilesOnlyWhenAskedAndNeverOutsideTheProjectFolder)
{
  std::wstring projects;
  GetUserDataFolder(projects, L"BackupProject");
  const std::wstring outside = Destination(L".victims");
  Schedule& kept =
      Add(WriteProject(L"Kept", 0, L"D:\\pages-remove", "", L"", projects + L"\\pages-test-kept-categories.xml"));
  Schedule& gone =
      Add(WriteProject(L"Gone", 0, L"D:\\pages-remove", "", L"", projects + L"\\pages-test-gone-categories.xml"));
  Schedule& hostile =
      Add(WriteProject(L"Hostile", 0, L"D:\\pages-remove", "", outside + L"project.xml", outside + L"categories.xml"));
  wcscpy(hostile.record.key, L"..\\..\\pages-victim");
  wchar_t logFolder[MAX_PATH] = L"";
  ASSERT_TRUE(GetScheduleLogFolder(logFolder));
  CreateDirectoryW(logFolder, nullptr);
  const std::wstring hostileReport = std::wstring(logFolder) + L"\\..\\..\\pages-victim.txt";
  std::vector<std::wstring> reports;
  for (Schedule* s : {&kept, &gone}) {
    WriteBytes(s->categoryFile, "categories");
    reports.push_back(std::wstring(logFolder) + L"\\" + s->record.key + L".txt");
    WriteBytes(reports.back(), "report");
    m_written.push_back(reports.back());
  }
  WriteBytes(hostile.categoryFile, "victim");
  WriteBytes(hostileReport, "victim");
  m_written.push_back(hostileReport);
  StoreSchedules({&kept, &gone, &hostile});

  // AutoDeleteProject 0: the schedule goes, its files stay.
  Start();
  OpenList(3);
  Select(L"Kept");
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_viewreport"));
  // View report opens the selected schedule's log.
  OpenTextWithProbe();
  m_app.Click(m_main, "butn_viewreport");
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return OpenedFiles().find(reports[0]) != std::wstring::npos; }, 30000))
      << "the selected schedule's log is opened";
  const int before = Notices();
  m_app.Click(m_main, "butn_remove");
  EXPECT_EQ(AnswerMessage(m_app, "butn_yes"), L"Do you want to delete the selected schedule?");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == 2; }, 5000));
  EXPECT_TRUE(NoticesReach(before + 1)) << "the monitor hears of the removal";
  ScheduleRecord record;
  EXPECT_FALSE(ReadStored(kept.record.key, record));
  EXPECT_TRUE(Exists(kept.projectFile));
  EXPECT_TRUE(Exists(kept.categoryFile));
  EXPECT_TRUE(Exists(reports[0]));

  // No answers No: nothing changes.
  Select(L"Gone");
  m_app.Click(m_main, "butn_remove");
  AnswerMessage(m_app, "butn_no");
  EXPECT_TRUE(ReadStored(gone.record.key, record));

  // AutoDeleteProject 1: the project file, the category copy and the report
  // go, but only where the program keeps its own.
  Restart({{L"User/AutoDeleteProject", L"1"}});
  OpenList(2);
  Select(L"Gone");
  m_app.Click(m_main, "butn_remove");
  AnswerMessage(m_app, "butn_yes");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == 1; }, 5000));
  EXPECT_FALSE(ReadStored(gone.record.key, record));
  EXPECT_FALSE(Exists(gone.projectFile));
  EXPECT_FALSE(Exists(gone.categoryFile));
  EXPECT_FALSE(Exists(reports[1]));

  Select(L"Hostile");
  m_app.Click(m_main, "butn_remove");
  AnswerMessage(m_app, "butn_yes");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == 0; }, 5000));
  EXPECT_TRUE(schedtest::ScheduleKeys().empty());
  EXPECT_TRUE(Exists(hostile.projectFile));
  EXPECT_TRUE(Exists(hostile.categoryFile));
  EXPECT_TRUE(Exists(hostileReport));
}

// View report on a schedule whose last run could not write its report (the
// report that stands was written before that run) says so, and shows no
// earlier run's report as the last run's; a report of the last run opens.
TEST_F(ScheduleListInTheProgram, ViewReportOfARunThatCouldNotWriteItsReportSaysSo)
{
  Schedule& late = Add(WriteProject(L"Late", 0, L"D:\\pages-report"));
  late.record.lastRun = At(2026, 12, 1, 5, 0);
  late.record.lastResult = 1;
  Schedule& fresh = Add(WriteProject(L"Fresh", 0, L"D:\\pages-report"));
  fresh.record.lastRun = At(2026, 12, 1, 5, 0);
  wchar_t logFolder[MAX_PATH] = L"";
  ASSERT_TRUE(GetScheduleLogFolder(logFolder));
  CreateDirectoryW(logFolder, nullptr);
  // Each report written at a local time: the day before its last run, and
  // a second after it.
  const auto writeReport = [&](const Schedule& schedule, const SYSTEMTIME& local) {
    const std::wstring report = std::wstring(logFolder) + L"\\" + schedule.record.key + L".txt";
    WriteBytes(report, "report");
    m_written.push_back(report);
    SYSTEMTIME utc;
    FILETIME written;
    EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    EXPECT_TRUE(SystemTimeToFileTime(&utc, &written));
    HANDLE file =
        CreateFileW(report.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    return report;
  };
  const std::wstring lateReport = writeReport(late, At(2026, 11, 30, 5, 0));
  const std::wstring freshReport = writeReport(fresh, At(2026, 12, 1, 5, 0, 1));
  StoreSchedules({&late, &fresh});

  Start();
  OpenList(2);
  OpenTextWithProbe();
  Select(L"Late");
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_viewreport"));
  m_app.Click(m_main, "butn_viewreport");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"),
            L"The last run of this schedule could not write its report. The report of an earlier run is kept, but it "
            L"does not tell of that run.");
  Select(L"Fresh");
  m_app.Click(m_main, "butn_viewreport");
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return OpenedFiles().find(freshReport) != std::wstring::npos; }, 30000))
      << "the last run's report opens";
  EXPECT_EQ(OpenedFiles().find(lateReport), std::wstring::npos) << "no earlier run's report is shown";
}

TEST_F(ScheduleListInTheProgram, ANoticeReloadsTheRowsAlsoWhenNoScheduleIsLeft)
{
  Schedule& delta = Add(WriteProject(L"Delta", 2, L"D:\\pages-reload"));
  delta.record.kind = 1;
  StoreSchedules({&delta});
  Start();
  OpenList(1);
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(m_main.handle));

  // Another program empties the list and says so, as the monitor does.
  schedtest::RemoveScheduleList();
  PostMessageW(window, WM_APP + 0x32, 1, 0);
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == 0; }, 5000))
      << "the rows of vanished schedules go";

  // The list is watched again: a schedule stored later shows, and its run shows.
  StoreSchedules({&delta});
  PostMessageW(window, WM_APP + 0x32, 1, 0);
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == 1; }, 5000));
  schedtest::NamedEvent running(delta.prjId);
  SetEvent(running.Get());
  EXPECT_TRUE(
      RemoteProgram::WaitUntil([&] { return m_app.ListItemText(m_main, kListId, 0, 3) == L"Running..."; }, 3000));
  ResetEvent(running.Get());
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListItemText(m_main, kListId, 0, 3) == L"-"; }, 3000))
      << "the end of the run reloads the row";
}

TEST_F(ScheduleListInTheProgram, StopEndsTheRunOfTheScheduleOnlyModeAndLeavesEarlierBackups)
{
  RunFixture fixture = MakeRunFixture(3);
  Schedule& nightly = StartWithNightly(fixture, L"Earlier\\old.txt");

  // The run waits for the backup mutex before it copies: while the test holds
  // it, the run is in progress and goes no further.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"{103AB30D-D8E5-4da8-A280-554E091AF5C1}");
  ASSERT_EQ(WaitForSingleObject(mutex, 10000), WAIT_OBJECT_0);
  schedtest::NamedEvent running(nightly.prjId);
  const std::wstring target = fixture.destination + L"Nightly";
  std::wstring line =
      L"\"" + m_copy.Program() + L"\"" +
      schedtest::CommandLineFor({nightly.projectFile, L"", nightly.prjId, nightly.stopId, nightly.record.key}, target);
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION run{};
  ASSERT_TRUE(StartTestProcess(m_copy.Program().c_str(), &line[0], FALSE, 0, nullptr, nullptr, &startup, &run));
  CloseHandle(run.hThread);
  ASSERT_EQ(WaitForSingleObject(running.Get(), 60000), WAIT_OBJECT_0);
  EXPECT_TRUE(m_app.WaitForText(m_main, "butn_AdBackup", m_app.GetText(m_main, "butn_AdBackup")));
  ASSERT_TRUE(
      RemoteProgram::WaitUntil([&] { return m_app.ListItemText(m_main, kListId, 0, 3) == L"Running..."; }, 3000))
      << "the row shows the run within about a second";
  Select(L"Nightly");
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_stop"));
  for (const char* button : {"butn_edit", "butn_backupnow", "butn_disable", "butn_remove"})
    EXPECT_FALSE(m_app.IsEnabled(m_main, button)) << button;

  m_app.Click(m_main, "butn_stop");
  EXPECT_EQ(AnswerMessage(m_app, "butn_yes"), L"Do you want to stop the running backup?");
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  EXPECT_EQ(WaitForSingleObject(run.hProcess, 120000), WAIT_OBJECT_0);
  CloseHandle(run.hProcess);
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(nightly.record.key, record));
  EXPECT_EQ(record.lastResult, 2);
  EXPECT_FALSE(Exists(target)) << "the stopped run's own folder goes";
  EXPECT_EQ(ReadBytes(fixture.destination + L"Earlier\\old.txt"), "an earlier backup");
  EXPECT_TRUE(FirstRowShowsStopped()) << "the end of the run reloads the row";
}

// "VERezarir.set" names no window of this program (the build carries none):
// a scheduled run's save still reaches the open list through the program's
// own main window. A run whose project cannot be read never signals its
// running event, so no end of a run reloads the list.
TEST_F(ScheduleListInTheProgram, AScheduledRunsSaveShowsOnTheOpenListWithoutTheCouplingFile)
{
  RunFixture fixture = MakeRunFixture(1);
  Schedule& nightly = StartWithNightly(fixture, L"Earlier\\old.txt");
  ASSERT_TRUE(DeleteFileW((m_copy.Folder() + L"VERezarir.set").c_str()));
  EXPECT_EQ(m_app.ListItemText(m_main, kListId, 0, 3).find(L"(Failed)"), std::wstring::npos);

  const std::wstring unread = m_copy.Folder() + L"unread-project.xml";
  WriteBytes(unread, "not a project");
  m_written.push_back(unread);
  std::wstring line = L"\"" + m_copy.Program() + L"\"" +
                      schedtest::CommandLineFor({unread, L"", nightly.prjId, nightly.stopId, nightly.record.key},
                                                fixture.destination + L"Nightly");
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION run{};
  ASSERT_TRUE(StartTestProcess(m_copy.Program().c_str(), &line[0], FALSE, 0, nullptr, nullptr, &startup, &run));
  CloseHandle(run.hThread);
  EXPECT_EQ(WaitForSingleObject(run.hProcess, 120000), WAIT_OBJECT_0);
  CloseHandle(run.hProcess);
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(nightly.record.key, record));
  ASSERT_EQ(record.lastResult, 1) << "the run saved its failure";

  EXPECT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        const std::wstring text = m_app.ListItemText(m_main, kListId, 0, 3);
        return text.size() > 8 && text.compare(text.size() - 8, 8, L"(Failed)") == 0;
      },
      5000))
      << "the open list shows the saved result: " << Narrow(m_app.ListItemText(m_main, kListId, 0, 3));
}

TEST_F(ScheduleListInTheProgram, StopOnTheRunNowPageEndsTheRunAndTakesBackOnlyItsOwnFolder)
{
  RunFixture fixture = MakeRunFixture(3);
  Schedule& nightly = StartWithNightly(fixture, L"Nightly\\old.txt");
  const std::wstring earlier = fixture.destination + L"Nightly\\old.txt";
  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Nightly"));
  schedtest::NamedEvent running(nightly.prjId);

  HeldRun run;
  ASSERT_NO_FATAL_FAILURE(StartHeldRun(run, &running));
  EXPECT_NE(run.question.find(L"Nightly0"), std::wstring::npos);
  EXPECT_FALSE(m_app.IsVisible(m_main, "butn_backup"));
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_back"));
  const std::wstring own = fixture.destination + L"Nightly0";
  EXPECT_TRUE(Exists(own + L"\\~TovTFR.~$TovelinBackupTFR$")) << "the run's folder holds its marker";

  real_clicks::WaitPastDoubleClickTime(run.stopShown);
  m_app.Click(m_main, "butn_unBurn");
  EXPECT_EQ(AnswerMessage(m_app, "butn_yes"), L"Do you want to stop the running backup?");
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_unBurn")) << "Stop acts once";
  EXPECT_EQ(m_app.GetText(m_main, "view_progress"), L"Stopping the backup...");
  run.mutex.Release();

  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] { return m_app.IsVisible(m_main, "butn_backup") && m_app.IsEnabled(m_main, "butn_backup"); }, 60000))
      << "the page is idle again";
  EXPECT_FALSE(m_app.IsVisible(m_main, "butn_unBurn"));
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_back"));
  EXPECT_EQ(m_app.GetText(m_main, "view_percent"), L"0%");
  EXPECT_TRUE(m_app.FindSkinWindow(kMessageSkin).handle == 0) << "a stopped run shows no message";
  EXPECT_FALSE(Exists(own)) << "the stopped run's folder and marker go";
  EXPECT_EQ(ReadBytes(earlier), "an earlier backup");
  EXPECT_EQ(testkit::FilesBelow(fixture.destination + L"Nightly"), (std::vector<std::wstring>{L"old.txt"}));
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(nightly.record.key, record));
  EXPECT_EQ(record.lastResult, 2);

  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup"));
  EXPECT_TRUE(FirstRowShowsStopped()) << Narrow(m_app.ListItemText(m_main, kListId, 0, 3));
}

// The library reports each of 20,000 small files: the page keeps taking
// input while they are copied. A real click on Stop gets its question while
// the run goes on, and Yes shows at once, until the run's end, that the run
// stops.
TEST_F(ScheduleListInTheProgram, ARealClickOnStopIsHeardWhileManySmallFilesAreCopied)
{
  RunFixture fixture = MakeManySmallFiles(20000, 100);
  ASSERT_EQ(ReadBytes(fixture.source + L"file19999.dat").size(), 100u) << "the fixture is made";
  Schedule& many = StartWithNightly(fixture, L"Earlier\\old.txt");
  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Nightly"));
  schedtest::NamedEvent running(many.prjId);
  const std::wstring target = fixture.destination + L"Nightly";
  m_app.Click(m_main, "butn_backup");
  ASSERT_EQ(WaitForSingleObject(running.Get(), 60000), WAIT_OBJECT_0) << "the library's run has begun";
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_unBurn"); }, 60000));
  const DWORD stopShown = GetTickCount();
  // Well under way: the page has had thousands of files to show.
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return testkit::FilesBelow(target).size() >= 3000; }, 120000));

  POINT stop;
  ASSERT_TRUE(real_clicks::RedButtonOnScreen(m_app, m_main, &stop));
  real_clicks::WaitPastDoubleClickTime(stopShown);
  ASSERT_TRUE(real_clicks::SendClick(stop));
  const DWORD clicked = GetTickCount();
  Window question;
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return static_cast<bool>(question = m_app.FindSkinWindow(kMessageSkin)); },
                                       180000));
  const DWORD asked = GetTickCount();
  std::printf("from the click on Stop to its question: %lu ms\n", static_cast<unsigned long>(asked - clicked));
  EXPECT_EQ(WaitForSingleObject(running.Get(), 0), WAIT_OBJECT_0) << "the question came while the run went on";
  Screenshot(L"run-now-stop-question");
  m_app.RenderWindow(question, L"P:\\artefacts\\run-now-stop-question-box.bmp");
  EXPECT_EQ(m_app.GetText(question, "view_text"), L"Do you want to stop the running backup?");
  m_app.Click(question, "butn_yes");
  m_app.WaitWindowGone(question);
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_unBurn")) << "Stop was heard";
  Screenshot(L"run-now-stopping");
  // Until the run has ended the page says that it stops, whatever the
  // library reported before it saw the stop.
  std::wstring shown;
  EXPECT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        const bool ended = WaitForSingleObject(running.Get(), 0) != WAIT_OBJECT_0;
        if (!ended && shown.empty()) {
          const std::wstring text = m_app.GetText(m_main, "view_progress");
          if (text != L"Stopping the backup...")
            shown = text;
        }
        return ended;
      },
      180000));
  EXPECT_EQ(shown, L"") << "the status line showed " << Narrow(shown) << " after Stop";
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] { return m_app.IsVisible(m_main, "butn_backup") && m_app.IsEnabled(m_main, "butn_backup"); }, 60000))
      << "the page is idle again";
  EXPECT_TRUE(m_app.FindSkinWindow(kMessageSkin).handle == 0) << "a stopped run shows no message";
  EXPECT_FALSE(Exists(target)) << "the stopped run's folder goes";
  EXPECT_EQ(ReadBytes(fixture.destination + L"Earlier\\old.txt"), "an earlier backup");
}

// A project file names the events of its run. Names that are no GUID texts
// could be another program's events: this test process owns two such, and
// the window neither shows the one as a run, nor resets or sets the other.
TEST_F(ScheduleListInTheProgram, EventNamesThatAreNoGuidsNameNoOtherProgramsEvent)
{
  RunFixture fixture = MakeRunFixture(3);
  Schedule& odd = Add(WriteProject(L"Odd", 2, fixture.destination, fixture.content));
  odd.record.kind = 1;
  const std::wstring runningName = L"uvOtherProgramRunning", stopName = L"uvOtherProgramStop";
  std::string project = ReadBytes(odd.projectFile);
  project.replace(project.find(Narrow(odd.prjId)), odd.prjId.size(), Narrow(runningName));
  project.replace(project.find(Narrow(odd.stopId)), odd.stopId.size(), Narrow(stopName));
  WriteBytes(odd.projectFile, project);
  Schedule& plain = Add(WriteProject(L"Plain", 2, L"D:\\pages-plain"));
  plain.record.kind = 1;
  StoreSchedules({&odd, &plain});
  WriteBytes(fixture.destination + L"Odd\\old.txt", "an earlier backup");
  schedtest::NamedEvent otherRunning(runningName), otherStop(stopName), plainRunning(plain.prjId);
  SetEvent(otherRunning.Get());
  SetEvent(otherStop.Get());
  SetEvent(plainRunning.Get());
  Start();
  OpenList(2);

  // The poll that shows Plain's run has looked at Odd's row as well.
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] { return m_app.ListItemText(m_main, kListId, RowOf(m_app, m_main, L"Plain"), 3) == L"Running..."; }, 5000));
  EXPECT_EQ(m_app.ListItemText(m_main, kListId, RowOf(m_app, m_main, L"Odd"), 3), L"-");
  ResetEvent(plainRunning.Get());

  // The run-now page: its Stop sets no event of that name...
  ResetEvent(otherStop.Get());
  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Odd"));
  HeldRun run;
  ASSERT_NO_FATAL_FAILURE(StartHeldRun(run, nullptr));
  real_clicks::WaitPastDoubleClickTime(run.stopShown);
  m_app.Click(m_main, "butn_unBurn");
  EXPECT_EQ(AnswerMessage(m_app, "butn_yes"), L"Do you want to stop the running backup?");
  EXPECT_EQ(m_app.GetText(m_main, "view_progress"), L"Stopping the backup...");
  EXPECT_FALSE(otherStop.IsSet()) << "Stop set another program's event";
  run.mutex.Release();
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] { return m_app.IsVisible(m_main, "butn_backup") && m_app.IsEnabled(m_main, "butn_backup"); }, 60000))
      << "the page is idle again";
  EXPECT_FALSE(otherStop.IsSet());

  // ...and the start of a run resets none.
  SetEvent(otherStop.Get());
  m_app.Click(m_main, "butn_backup");
  EXPECT_NE(AnswerMessage(m_app, "butn_yes").find(L"Odd0"), std::wstring::npos) << "a new folder is offered";
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  EXPECT_TRUE(otherStop.IsSet()) << "the run's start reset another program's event";
  EXPECT_TRUE(otherRunning.IsSet());
}

// The run ends while the Stop question is open: Yes then has nothing to stop,
// and the page says the backup is complete, as it does without the question.
TEST_F(ScheduleListInTheProgram, ARunThatEndsWhileTheStopQuestionIsOpenIsReportedComplete)
{
  RunFixture fixture = MakeRunFixture(3);
  Schedule& nightly = StartWithNightly(fixture, L"Nightly\\old.txt");
  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Nightly"));
  schedtest::NamedEvent running(nightly.prjId);
  HeldRun run;
  ASSERT_NO_FATAL_FAILURE(StartHeldRun(run, &running));

  // The question is asked; the run goes on to its end meanwhile.
  real_clicks::WaitPastDoubleClickTime(run.stopShown);
  m_app.Click(m_main, "butn_unBurn");
  vepremote::Window question = m_app.WaitSkinWindow(kMessageSkin, 30000);
  EXPECT_EQ(m_app.GetText(question, "view_text"), L"Do you want to stop the running backup?");
  run.mutex.Release();
  ScheduleRecord record;
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        return ReadStored(nightly.record.key, record) && record.lastRun.wYear != 0 &&
               WaitForSingleObject(running.Get(), 0) == WAIT_TIMEOUT;
      },
      60000))
      << "the run has ended";
  EXPECT_EQ(record.lastResult, 0) << "the list says Succeeded";
  m_app.Click(question, "butn_yes");
  m_app.WaitWindowGone(question);
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  const std::wstring mirror = fixture.destination + L"Nightly0\\D\\" + fixture.relative + L"\\";
  for (int i = 0; i < 3; ++i) {
    const std::wstring name = L"file" + std::to_wstring(i) + L".dat";
    EXPECT_EQ(ReadBytes(mirror + name), ReadBytes(fixture.source + name)) << i;
  }
  ASSERT_TRUE(ReadStored(nightly.record.key, record));
  EXPECT_EQ(record.lastResult, 0);
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsVisible(m_main, "butn_backup"); }, 10000))
      << "the page is idle again";
}

// The schedule list window of the main window (control 105).
HWND ScheduleListWindow(HWND main)
{
  HWND found = nullptr;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM out) {
        wchar_t name[64] = L"";
        GetClassNameW(child, name, 64);
        if (GetDlgCtrlID(child) != kListId || lstrcmpiW(name, L"SysListView32") != 0)
          return TRUE;
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<int> ColumnWidths(HWND list)
{
  std::vector<int> widths;
  for (int column = 0; column < 6; ++column) {
    DWORD_PTR width = 0;
    SendMessageTimeoutW(list, LVM_GETCOLUMNWIDTH, column, 0, SMTO_ABORTIFHUNG, 10000, &width);
    widths.push_back(static_cast<int>(width));
  }
  return widths;
}

TEST_F(ScheduleListInTheProgram, AMonthlyScheduleOnThe31stKeepsEveryColumnInViewAfterARun)
{
  RunFixture fixture = MakeRunFixture(2);
  Schedule& monthly = Add(WriteProject(L"Monthly", 2, fixture.destination, fixture.content));
  monthly.record.kind = 3;
  monthly.record.start = SYSTEMTIME{2026, 12, 4, 31, 5, 0, 0, 0};
  StoreSchedules({&monthly});
  Start();
  OpenList(1);
  ASSERT_EQ(m_app.ListItemText(m_main, kListId, 0, 2), L"Monthly, On the 31st of every month 5:00 AM");
  const HWND list = ScheduleListWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(m_main.handle)));
  ASSERT_NE(list, nullptr);
  RECT client{};
  GetClientRect(list, &client);
  const std::vector<int> before = ColumnWidths(list);
  Screenshot(L"page7-monthly-before-run");
  int total = 0;
  for (int width : before)
    total += width;
  EXPECT_LE(total, client.right) << "every column in view";
  EXPECT_EQ(m_app.ListItemText(m_main, kListId, 0, 3), L"-");

  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Monthly"));
  m_app.Click(m_main, "butn_backup");
  m_app.WaitSkinWindow(kMessageSkin, 30000);
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  m_app.Click(m_main, "butn_back");
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        const std::wstring text = m_app.ListItemText(m_main, kListId, 0, 3);
        return text.size() > 11 && text.compare(text.size() - 11, 11, L"(Succeeded)") == 0;
      },
      10000))
      << Narrow(m_app.ListItemText(m_main, kListId, 0, 3));
  Screenshot(L"page7-monthly-after-run");
  EXPECT_EQ(ColumnWidths(list), before) << "no column moves";
  std::string shown;
  for (int width : ColumnWidths(list))
    shown += std::to_string(width) + " ";
  std::printf("list %ld wide, columns %s\n", client.right, shown.c_str());
}

TEST_F(ScheduleListInTheProgram, RunNowCopiesThroughTheLibraryAndReportsEachResult)
{
  RunFixture fixture = MakeRunFixture(3);
  Schedule& nightly = Add(WriteProject(L"Nightly", 2, L"D:\\pages-not-used", fixture.content));
  nightly.record.kind = 1;
  Schedule& lost = Add(WriteProject(L"Lost", 2, L"D:\\pages-not-used", fixture.content));
  lost.record.kind = 1;
  StoreSchedules({&nightly, &lost});
  Start();
  OpenList(2);

  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Nightly"));
  EXPECT_EQ(m_app.GetText(m_main, "view_Backup_Name1"), L"Nightly");
  EXPECT_EQ(m_app.NativeText(m_main, "edit_harddisc_folder"), L"D:\\pages-not-used");
  m_app.NativeSetText(m_main, "edit_harddisc_folder", fixture.destination);
  m_app.Click(m_main, "butn_backup");
  // The closing message shows over the finished run's progress.
  m_app.WaitSkinWindow(kMessageSkin, 30000);
  EXPECT_EQ(m_app.GetText(m_main, "view_percent"), L"100%");
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_unBurn")) << "an ended run has nothing to stop";
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup is complete.");
  const std::wstring mirror = fixture.destination + L"Nightly\\D\\" + fixture.relative + L"\\";
  for (int i = 0; i < 3; ++i) {
    const std::wstring name = L"file" + std::to_wstring(i) + L".dat";
    EXPECT_EQ(ReadBytes(mirror + name), ReadBytes(fixture.source + name)) << i;
  }
  ScheduleRecord record;
  ASSERT_TRUE(ReadStored(nightly.record.key, record));
  EXPECT_EQ(record.lastResult, 0);
  EXPECT_TRUE(testkit::FilesBelow(fixture.destination + L"Nightly").size() >= 3);
  // The closing message shows before the page takes its marker away.
  EXPECT_TRUE(RemoteProgram::WaitUntil(
      [&] { return !Exists(fixture.destination + L"Nightly\\~TovTFR.~$TovelinBackupTFR$"); }, 5000))
      << "the marker goes";
  Screenshot(L"page15-run-now");

  // A file the run cannot read: the run fails, and says so.
  HANDLE locked =
      CreateFileW((fixture.source + L"file1.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  m_app.Click(m_main, "butn_backup");
  EXPECT_NE(AnswerMessage(m_app, "butn_yes").find(L"Nightly0"), std::wstring::npos) << "a new folder is offered";
  // The failed run went through all its files: its closing message shows
  // over the progress it made, with nothing left to stop.
  m_app.WaitSkinWindow(kMessageSkin, 30000);
  EXPECT_EQ(m_app.GetText(m_main, "view_percent"), L"100%");
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_unBurn")) << "an ended run has nothing to stop";
  Screenshot(L"page15-run-failed");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"), L"The backup could not be completed.");
  CloseHandle(locked);
  ASSERT_TRUE(ReadStored(nightly.record.key, record));
  EXPECT_EQ(record.lastResult, 1);

  // A project that can no longer be read leaves nothing to run.
  m_app.Click(m_main, "butn_back");
  DeleteFileW(lost.projectFile.c_str());
  Select(L"Lost");
  m_app.Click(m_main, "butn_backupnow");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"),
            L"The backup settings of this schedule could not be read. Please remove the schedule and make it again.");
  EXPECT_FALSE(m_app.IsEnabled(m_main, "butn_backup"));
  EXPECT_EQ(m_app.GetText(m_main, "view_Backup_Name1"), L"");

  // Without the schedule-runner library nothing is copied, and the page says so.
  Restart({}, false);
  OpenList(1);
  ASSERT_NO_FATAL_FAILURE(OpenRunNow(L"Nightly"));
  const std::wstring empty = Destination(L".empty");
  m_app.NativeSetText(m_main, "edit_harddisc_folder", empty);
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage(m_app, "butn_ok"),
            L"The backup could not be started, because a part of the program is missing. Please install the program "
            L"again.");
  EXPECT_TRUE(testkit::FilesBelow(empty).empty());
  EXPECT_FALSE(Exists(empty + L"Nightly")) << "the run's empty folder goes";
}

}  // namespace
