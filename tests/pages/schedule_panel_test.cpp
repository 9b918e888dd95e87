// The schedule panel in a skinned window off the screen, hosted as a page
// hosts it: the window forwards WM_COMMAND, the date picker's DTN_CLOSEUP and
// the day warning to the panel from below the fields' own subclasses, as a
// page's message map does. Wine's default user locale is English (United
// States): month/day/year, a 12-hour clock without a leading zero.
#include "DayOfMonthText.h"
#include "PagesTestSupport.h"
#include "SchedulePanel.h"
#include "../common/TestTimes.h"
#include "../common/TestWaits.h"

#include <ProductIdentity.h>
#include <Settings.h>
#include <UiText.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include <fstream>
#include <initializer_list>
#include <string>

using namespace pages_test;

namespace {

using testtime::At;

// The panel's clock stands still at 14:30:20 on 10 June 2026 while it lives.
struct FixedClock {
  // The third value is the weekday, 3 for Wednesday. A test declares its clock before MakePanel,
  // because the panel already takes today's date from it while it is being set up. With this date
  // the weekly list starts on row 3 and the monthly list on row 9, one less than the 10th.
  static constexpr SYSTEMTIME kNow{2026, 6, 3, 10, 14, 30, 20, 0};
  FixedClock()
  {
    SetSchedulePanelClock([](SYSTEMTIME* now) { *now = kNow; });
  }
  ~FixedClock() { SetSchedulePanelClock(nullptr); }
};

// Asks the native picker itself, so a test can compare what the picker holds with what the text
// fields show. The structure starts zeroed, so a picker that reports no time gives zeros, not
// leftovers.
SYSTEMTIME PickerTime(HWND picker)
{
  SYSTEMTIME t{};
  SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  return t;
}

// The format must take exactly one int, and the result must fit in 15 characters and the
// terminator. "%02d" with 6 gives "06", the form of the month, day, minute and second fields.
std::wstring Number(const wchar_t* format, int value)
{
  wchar_t text[16];
  swprintf(text, 16, format, value);
  return text;
}

// Holds one panel in a real skinned window. Each test calls MakePanel, drives the controls by
// element name through the helpers, then checks three places against each other: the text fields,
// the two native pickers and the values the panel returns after SyncData(0). PageProc plays the
// page's part and counts what reaches it.
class SchedulePanelTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Both paths are cleared before anything can read a setting, so a test that writes no settings
    // file gets the panel's own defaults.
    SetSettingsFilePaths(nullptr, nullptr);
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(app.LoadStrings());
    ASSERT_TRUE(host.CreateFromSkin(TestSkin(SkinName()).c_str(),
                                    RECT{kOffScreen, kOffScreen, kOffScreen + 600, kOffScreen + 600}, nullptr));
    host.Show(SW_SHOWNOACTIVATE);
    VepTestPump(20);
    // Installed before the panel's fields subclass the window, so that the
    // page's handling sits below theirs.
    SetWindowSubclass(host.GetHwnd(), &SchedulePanelTest::PageProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  void TearDown() override
  {
    // The panel goes first, while its window and the strings still exist. From here PageProc finds
    // no panel and passes messages on, so those sent while the window closes never reach a
    // destroyed object.
    panel.reset();
    // TearDown also runs when an assertion in SetUp failed, and then there may be no window to
    // take the subclass from.
    if (host.GetHwnd())
      RemoveWindowSubclass(host.GetHwnd(), &SchedulePanelTest::PageProc, 1);
    host.Close();
    VepTestPump(20);
    app.ReleaseStrings();
    app.ExitInstance();
    SetSettingsFilePaths(nullptr, nullptr);
    // The name is empty unless WriteProductSettings ran. The file is deleted only after the
    // settings paths have let go of it.
    if (!settingsFile.empty())
      DeleteFileW(settingsFile.c_str());
  }
  // SetUp asks for the name, not the constructor, so a derived fixture's override already takes
  // effect.
  virtual const wchar_t* SkinName() { return L"schedule.aui"; }

  // The panel as a page makes it: constructed (reading the settings), given
  // the page's root and the main window, initialised.
  void MakePanel()
  {
    panel = std::make_unique<CSchedulePanel>();
    panel->SetRootElement(host.GetRootElement());
    panel->SetHostWindow(host.GetHwnd());
    panel->Init();
    VepTestPump(20);
  }
  // Must run before MakePanel, since the panel reads the settings when it is constructed. The
  // process id in the name keeps test processes running side by side apart.
  void WriteProductSettings(const char* text)
  {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    settingsFile = std::wstring(folder) + L"pages-schedule-" + std::to_wstring(GetCurrentProcessId()) + L".set";
    // Binary mode keeps the "\r\n" of the text as written. The temporary stream closes at the end
    // of the statement, so the file is complete before its path is handed over.
    std::ofstream(settingsFile.c_str(), std::ios::binary) << text;
    SetSettingsFilePaths(settingsFile.c_str(), nullptr);
  }
  // Kind, day and start time into the controls, as the reschedule page does.
  void Load(int kind, int day, const SYSTEMTIME& start)
  {
    panel->SetKind(kind);
    panel->SetDay(day);
    panel->SetStartTime(start);
    // The setters change only the values inside the panel. SyncData(1) writes them into the
    // controls, and SyncData(0) reads the controls back into those values.
    panel->SyncData(1);
    VepTestPump(20);
  }
  void Choose(const char* list, int row)
  {
    // A failed ASSERT leaves only this helper. The test is marked as failed but runs on, so later
    // failures in the same test may just follow from this one.
    ASSERT_EQ(VepTestChooseRow(hwnd(), list, row), 1) << list << " row " << row;
    VepTestPump(50);
  }
  // The framework's drop-down shows eight rows and cannot be scrolled: a
  // later row is chosen as its click would choose it, the selection set
  // and the selection-changed event delivered to the list's handler.
  void ChooseDay(int row)
  {
    if (row < 8)
      return Choose("comb_date", row);
    VepObj days = host.FindElement("comb_date");
    ASSERT_EQ(vep::ComboSetSelection(days, row), 1);
    // The panel is passed as the handler's user data. Without this direct call the new row would
    // be selected, but the panel's reaction to it, such as the short-month warning, would not be
    // tested.
    CSchedulePanel::OnDayChanged(days, VEP_EVENT_COMBO_CHANGED, row, panel.get());
    VepTestPump(50);
  }
  void Click(const char* button)
  {
    ASSERT_EQ(VepTestClick(hwnd(), button), 1) << button;
    VepTestPump(30);
  }
  void Type(const char* edit, const wchar_t* text)
  {
    ASSERT_EQ(VepTestSetEditText(hwnd(), edit, text), 1) << edit;
    VepTestPump(30);
  }
  // The focused field decides what the up and down buttons step, so tests call this before they
  // click a button for the minutes, the seconds or AM/PM.
  void Focus(const char* edit)
  {
    SetFocus(vep::GetNativeWindow(host.FindElement(edit)));
    VepTestPump(10);
  }
  // Moves the two areas, as placing a page's root in the page host does;
  // only elements that move are laid out again.
  void MoveAreas()
  {
    for (const char* name : {"cata_Date", "cata_time"}) {
      VepObj area = host.FindElement(name);
      RECT r{};
      ASSERT_TRUE(vep::GetLayoutRect(area, &r)) << name;
      OffsetRect(&r, 6, 4);
      ASSERT_TRUE(vep::SetLayoutRect(area, &r)) << name;
    }
    VepTestPump(50);
  }
  std::wstring Text(const char* name) { return ElementText(hwnd(), name); }
  bool Visible(const char* name) { return VepTestIsVisible(hwnd(), name) == 1; }
  // The result is -1 when no row is selected, which is also what the tests expect of the day list
  // for the kinds once and daily.
  int Selection(const char* list) { return vep::ComboGetSelection(host.FindElement(list)); }
  SYSTEMTIME TimePicker() { return PickerTime(panel->GetTimePickerWindow()); }
  SYSTEMTIME DatePicker() { return PickerTime(panel->GetDatePickerWindow()); }
  HWND hwnd() { return host.GetHwnd(); }

  // Only three messages go to the panel: WM_COMMAND, the date picker's close-up and the day
  // warning. Everything else goes on down the subclass chain, as do these three while no panel
  // exists.
  static LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
  {
    auto* self = reinterpret_cast<SchedulePanelTest*>(data);
    if (self->panel) {
      if (message == WM_COMMAND) {
        ++self->commands;
        self->panel->OnEditCommand(wParam);
        return 0;
      }
      if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Both the id and the code have to match. The picker sends other notifications too, and
        // those must pass on to the default handling.
        if (header->idFrom == kScheduleDatePickerId && header->code == DTN_CLOSEUP) {
          self->panel->OnDatePickerNotify(kScheduleDatePickerId);
          return 0;
        }
      }
      if (message == WM_SCHEDULE_DAY_WARNING) {
        // Counted here and not in the panel, so a test can tell a warning that came as a message
        // from its own direct call of OnDayWarning.
        ++self->dayWarnings;
        self->panel->OnDayWarning();
        return 0;
      }
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  CTestSkinApp app;
  CSkinWnd host;
  std::unique_ptr<CSchedulePanel> panel;
  std::wstring settingsFile;
  int commands = 0;
  int dayWarnings = 0;
};

// Defaults -------------------------------------------------------------------

struct DefaultsCase {
  const char* name;
  const char* settings;  // null: no settings file
  int kind;
  // Compared only for a weekly case. A monthly case expects today's day and a daily one expects no
  // row, so the 1 in those cases is never checked.
  int day;
  // The texts follow the 12-hour clock while the picker's hour runs from 0 to 23: 19:30 is "7",
  // "30", "PM" beside 19 and 30.
  const wchar_t *hour, *minute, *amPm;
  WORD pickerHour, pickerMinute;
};

class SchedulePanelDefaults : public SchedulePanelTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(SchedulePanelDefaults, ComeFromTheScheduleSectionOfTheProductSettings)
{
  const DefaultsCase& c = GetParam();
  // The order matters: first the settings file, then the clock, then the panel, which takes its
  // defaults from both as it is made.
  if (c.settings)
    WriteProductSettings(c.settings);
  const FixedClock clock;
  MakePanel();
  const SYSTEMTIME today = FixedClock::kNow;

  EXPECT_EQ(Selection("comb_whattime"), c.kind);
  EXPECT_EQ(Text("edit_time_H"), c.hour);
  EXPECT_EQ(Text("edit_time_M"), c.minute);
  EXPECT_EQ(Text("edit_time_S"), L"00");
  EXPECT_EQ(Text("edit_time_AMPM"), c.amPm);
  EXPECT_EQ(Text("edit_time_H1"), Number(L"%02d", today.wMonth)) << "dated today";
  EXPECT_EQ(Text("edit_time_M1"), Number(L"%02d", today.wDay));
  EXPECT_EQ(Text("edit_time_S1"), Number(L"%d", today.wYear));
  const bool byDay = c.kind == kScheduleWeekly || c.kind == kScheduleMonthly;
  EXPECT_EQ(Visible("comb_date"), byDay);
  EXPECT_EQ(Visible("cata_Date"), !byDay);
  // Monthly: the day of the start time; no day list for once and daily.
  const int day = c.kind == kScheduleWeekly ? c.day : c.kind == kScheduleMonthly ? today.wDay - 1 : -1;
  // Rows count from 0, so a monthly schedule made on the 10th selects row 9, the text for the
  // 10th.
  EXPECT_EQ(Selection("comb_date"), day);

  // The kind is known before any SyncData(0), because the panel took it from the settings itself.
  // The second check then shows that reading the controls back gives the same kind.
  EXPECT_EQ(panel->GetKind(), c.kind) << "nothing read back yet";
  panel->SyncData(0);
  EXPECT_EQ(panel->GetKind(), c.kind);
  EXPECT_EQ(panel->GetDay(), day);
  SYSTEMTIME start{};
  panel->GetStartTime(&start);
  EXPECT_EQ(start.wHour, c.pickerHour);
  EXPECT_EQ(start.wMinute, c.pickerMinute);
  EXPECT_EQ(start.wSecond, 0);
  EXPECT_EQ(start.wYear, today.wYear);
  EXPECT_EQ(start.wMonth, today.wMonth);
}

// Each case leaves out some keys to show their defaults. Without ScheduleType the kind is weekly,
// and without ScheduleMinute the minute is 00. The monthly case writes the section and the type
// key in small letters, and they must still be found. Hour 0 shows as 12 AM and hour 12 as 12 PM.
// The test names use only letters, as GoogleTest allows no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Settings, SchedulePanelDefaults,
    ::testing::Values(DefaultsCase{"WeeklyOnMondayAtFiveWithoutSettings", nullptr, kScheduleWeekly, 1, L"5", L"00",
                                   L"AM", 5, 0},
                      DefaultsCase{"WeeklyOnFridayEvening",
                                   "[Schedule]\r\nScheduleWeekDate=5\r\nScheduleHour=19\r\nScheduleMinute=30\r\n",
                                   kScheduleWeekly, 5, L"7", L"30", L"PM", 19, 30},
                      DefaultsCase{"DailyAtNoon", "[Schedule]\r\nScheduleType=1\r\nScheduleHour=12\r\n", kScheduleDaily,
                                   1, L"12", L"00", L"PM", 12, 0},
                      DefaultsCase{"MonthlyJustAfterMidnight",
                                   "[schedule]\r\nscheduletype=3\r\nScheduleHour=0\r\nScheduleMinute=5\r\n",
                                   kScheduleMonthly, 1, L"12", L"05", L"AM", 0, 5}),
    [](const ::testing::TestParamInfo<DefaultsCase>& testInfo) { return std::string(testInfo.param.name); });

// Locale ---------------------------------------------------------------------

TEST_F(SchedulePanelTest, LaysTheDateOutInTheLocalesOrderAndTheTimeOnATwelveHourClock)
{
  // Measured before the panel exists, since the panel resizes the slots for the locale when it is
  // set up. Afterwards there would be no designed width left to compare with.
  SIZE designed{};
  ASSERT_TRUE(vep::GetDefaultSize(host.FindElement("edit_time_H1"), &designed));
  MakePanel();
  // 14:07 has to appear as 2, 07 and PM: the hour has no leading zero, while the minute, month and
  // day are padded to two digits.
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  EXPECT_EQ(Text("edit_time_H1"), L"03") << "month first";
  EXPECT_EQ(Text("edit_time_M1"), L"09") << "then the day";
  EXPECT_EQ(Text("edit_time_S1"), L"2027") << "then the year";
  EXPECT_EQ(Text("view_sdate1"), L"/");
  EXPECT_EQ(Text("view_sdate2"), L"/");
  EXPECT_EQ(Text("view_stime"), L":");
  EXPECT_EQ(Text("view_stime2"), L":") << "the seconds have a separator of their own";
  EXPECT_EQ(Text("edit_time_H"), L"2");
  EXPECT_EQ(Text("edit_time_M"), L"07");
  EXPECT_EQ(Text("edit_time_AMPM"), L"PM");
  EXPECT_FALSE(panel->Is24Hour());

  SIZE now{};
  ASSERT_TRUE(vep::GetDefaultSize(host.FindElement("edit_time_H1"), &now));
  // A slot designed 40 wide, for example, becomes 21 wide. The height stays the same.
  EXPECT_EQ(now.cx, designed.cx / 2 + 1) << "the first slot holds a month, not a year";
  EXPECT_EQ(now.cy, designed.cy);
  const auto style = [&](const char* name) {
    return GetWindowLongPtrW(vep::GetNativeWindow(host.FindElement(name)), GWL_STYLE);
  };
  EXPECT_TRUE(style("edit_time_H1") & ES_RIGHT);
  EXPECT_TRUE(style("edit_time_H") & ES_RIGHT);
  EXPECT_FALSE(style("edit_time_S1") & (ES_RIGHT | ES_CENTER));
  // The hour and the first date slot end at the separator after them also
  // where the edit control keeps the alignment it was made with (Wine's):
  // their left margin takes the room the text leaves.
  for (const char* name : {"edit_time_H1", "edit_time_H"}) {
    const HWND edit = vep::GetNativeWindow(host.FindElement(name));
    wchar_t text[8] = {};
    const int length = GetWindowTextW(edit, text, 8);
    SIZE extent{};
    HDC dc = GetDC(edit);
    // The text is measured in the field's own font, or the extent would not match what is drawn.
    // The old font is selected again before the device context is released.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    RECT client{};
    GetClientRect(edit, &client);
    const int left = LOWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    EXPECT_GT(left, 0) << name;
    // The left margin plus the text's width must reach the right edge of the client area, within 3
    // pixels for rounding and the edit control's own inset.
    EXPECT_NEAR(left + extent.cx, client.right, 3) << name << " ends at its right edge";
  }
  const HWND amPm = vep::GetNativeWindow(host.FindElement("edit_time_AMPM"));
  EXPECT_TRUE(GetWindowLongPtrW(amPm, GWL_STYLE) & ES_READONLY);
  // Read-only keeps the user from typing here, but the field must stay enabled so that it can take
  // the focus and be stepped with the buttons.
  EXPECT_TRUE(IsWindowEnabled(amPm)) << "12-hour clock";
  EXPECT_EQ(SendMessageW(vep::GetNativeWindow(host.FindElement("edit_time_S1")), EM_GETLIMITTEXT, 0, 0), 4);
  EXPECT_EQ(SendMessageW(vep::GetNativeWindow(host.FindElement("edit_time_H1")), EM_GETLIMITTEXT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(vep::GetNativeWindow(host.FindElement("edit_time_M")), EM_GETLIMITTEXT, 0, 0), 2);

  wchar_t format[64] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format, 64);
  wchar_t shown[64] = {};
  GetWindowTextW(panel->GetTimePickerWindow(), shown, 64);
  wchar_t expected[64] = {};
  const SYSTEMTIME t = At(2027, 3, 9, 14, 7);
  // The expected text is made from the same time with the locale's own format string, so the check
  // holds no fixed text of its own.
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, format, expected, 64);
  EXPECT_STREQ(shown, expected) << "the time picker uses the locale's time format";
}

// Stepping -------------------------------------------------------------------

TEST_F(SchedulePanelTest, StepsTheHourRoundTheTwelveHourClock)
{
  MakePanel();
  // The steps build on each other. Going up from 11 AM shows 12 while the field still says AM, so
  // the picker goes to 0 and not to noon. The next step up is 1 AM, and two steps down lead back
  // over 12 to 11.
  Load(kScheduleOnce, 0, At(2027, 3, 9, 10, 30));
  const struct {
    const char* button;
    const wchar_t* field;
    WORD pickerHour;  // the AM/PM field still says AM
  } steps[] = {
      {"butn_up", L"11", 11},  {"butn_up", L"12", 0},    {"butn_up", L"1", 1},
      {"butn_down", L"12", 0}, {"butn_down", L"11", 11},
  };
  for (const auto& s : steps) {
    Click(s.button);
    EXPECT_EQ(Text("edit_time_H"), s.field) << s.button;
    EXPECT_EQ(TimePicker().wHour, s.pickerHour) << s.button << " to " << ::testing::PrintToString(s.field);
    EXPECT_EQ(TimePicker().wMinute, 30);
    EXPECT_EQ(Text("edit_time_AMPM"), L"AM");
  }
  EXPECT_EQ(GetFocus(), vep::GetNativeWindow(host.FindElement("edit_time_H")))
      << "stepping without a focused time field focuses the hour";
}

// Either button switches between AM and PM, so 9:45 becomes 21:45 and back. Down from AM gives PM
// again: the field has just two values and wraps in both directions.
TEST_F(SchedulePanelTest, TheAmPmFieldMovesTheTimeByTwelveHours)
{
  MakePanel();
  Load(kScheduleOnce, 0, At(2027, 3, 9, 9, 45));
  Focus("edit_time_AMPM");
  const struct {
    const char* button;
    const wchar_t* field;
    WORD pickerHour;
  } steps[] = {{"butn_up", L"PM", 21}, {"butn_down", L"AM", 9}, {"butn_down", L"PM", 21}};
  for (const auto& s : steps) {
    Click(s.button);
    EXPECT_EQ(Text("edit_time_AMPM"), s.field);
    EXPECT_EQ(TimePicker().wHour, s.pickerHour);
    EXPECT_EQ(TimePicker().wMinute, 45);
    EXPECT_EQ(Text("edit_time_H"), L"9") << "the hour field keeps its text";
  }
}

// Stepping one field never carries into the next. 7:59 with the minute stepped up becomes 7:00,
// not 8:00, and 7:15:59 with the second stepped up becomes 7:15:00.
TEST_F(SchedulePanelTest, MinutesAndSecondsWrapWithoutChangingTheHour)
{
  MakePanel();
  const struct {
    const char* field;
    int start;  // minute or second of the loaded time
    const char* button;
    const wchar_t* text;
    WORD minute, second;
  } cases[] = {
      {"edit_time_M", 59, "butn_up", L"00", 0, 0},    {"edit_time_M", 0, "butn_down", L"59", 59, 0},
      {"edit_time_M", 30, "butn_up", L"31", 31, 0},   {"edit_time_S", 59, "butn_up", L"00", 15, 0},
      {"edit_time_S", 0, "butn_down", L"59", 15, 59},
  };
  for (const auto& c : cases) {
    const bool minutes = std::string(c.field) == "edit_time_M";
    SYSTEMTIME start = At(2027, 3, 9, 7, minutes ? static_cast<WORD>(c.start) : 15);
    Load(kScheduleOnce, 0, start);
    // The cases for the seconds load 7:15 and then type their starting second into the field,
    // because only the minute is part of the time that was loaded.
    if (!minutes)
      Type(c.field, Number(L"%02d", c.start).c_str());
    Focus(c.field);
    Click(c.button);
    EXPECT_EQ(Text(c.field), c.text) << c.field << " from " << c.start << " " << c.button;
    EXPECT_EQ(Text("edit_time_H"), L"7");
    EXPECT_EQ(TimePicker().wHour, 7) << c.field << " from " << c.start;
    EXPECT_EQ(TimePicker().wMinute, c.minute) << c.field << " from " << c.start;
    EXPECT_EQ(TimePicker().wSecond, c.second) << c.field << " from " << c.start;
  }
}

// Typing ---------------------------------------------------------------------

TEST_F(SchedulePanelTest, TypedValuesReachThePickersAndRefusedOnesAreUndone)
{
  MakePanel();
  // The steps run in sequence on one panel, each starting from what the last one left. A refused
  // value leaves both pickers as they were, and the field goes back to the last accepted value.
  // Month 13 comes back as "05", not as the "5" typed before, because the panel writes it padded.
  Load(kScheduleOnce, 0, At(2027, 4, 10, 9, 15));
  const struct {
    const char* field;
    const wchar_t* typed;
    const wchar_t* shown;  // what the field shows afterwards
    WORD month, day, hour, minute;
  } steps[] = {
      {"edit_time_H", L"11", L"11", 4, 10, 11, 15},
      {"edit_time_H", L"15", L"11", 4, 10, 11, 15},  // no such hour on a 12-hour clock
      {"edit_time_H", L"13", L"11", 4, 10, 11, 15},
      {"edit_time_H", L"12", L"12", 4, 10, 0, 15},  // 12 AM is midnight
      {"edit_time_H", L"3", L"3", 4, 10, 3, 15},
      {"edit_time_M", L"45", L"45", 4, 10, 3, 45},
      {"edit_time_M", L"75", L"45", 4, 10, 3, 45},  // the picker refuses it
      {"edit_time_M1", L"30", L"30", 4, 30, 3, 45},
      {"edit_time_M1", L"31", L"30", 4, 30, 3, 45},  // April has 30 days
      {"edit_time_H1", L"5", L"5", 5, 30, 3, 45},    // typed text stays as typed
      {"edit_time_H1", L"13", L"05", 5, 30, 3, 45},
  };
  for (const auto& s : steps) {
    Type(s.field, s.typed);
    const std::string what = std::string(s.field) + " " + ::testing::PrintToString(s.typed);
    EXPECT_EQ(Text(s.field), s.shown) << what;
    EXPECT_EQ(DatePicker().wMonth, s.month) << what;
    EXPECT_EQ(DatePicker().wDay, s.day) << what;
    EXPECT_EQ(TimePicker().wHour, s.hour) << what;
    EXPECT_EQ(TimePicker().wMinute, s.minute) << what;
  }
  // Shows that the fields' change messages arrived at the page's handler below their subclasses,
  // and that the pickers were not updated by some other way.
  EXPECT_GT(commands, 0);
}

TEST_F(SchedulePanelTest, TypingAnImpossibleHourRestoresTheHourLastShown)
{
  MakePanel();
  // The hour written by loading a schedule counts as accepted, not only
  // what was typed.
  Load(kScheduleOnce, 0, At(2027, 4, 10, 21, 0));
  // 21:00 is shown as 9 PM, so the refused 15 must give 9 back. After one step up the restored
  // hour is 10, which shows that a stepped value counts as accepted too.
  Type("edit_time_H", L"15");
  EXPECT_EQ(Text("edit_time_H"), L"9");
  EXPECT_EQ(TimePicker().wHour, 21);
  Click("butn_up");
  Type("edit_time_H", L"99");
  EXPECT_EQ(Text("edit_time_H"), L"10");
  EXPECT_EQ(TimePicker().wHour, 22);
}

// Kind and day ---------------------------------------------------------------

TEST_F(SchedulePanelTest, EachKindShowsItsControls)
{
  const FixedClock clock;
  MakePanel();
  // 9 March 2027 is a Tuesday. The rows 3 and 9 expected below can therefore only come from
  // today's date, not from the loaded one.
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  const SYSTEMTIME today = FixedClock::kNow;
  const HWND datePicker = panel->GetDatePickerWindow();
  const struct {
    int kind;
    bool dayList, dateArea, dateEnabled;
    int rows, selected;
  } cases[] = {
      {kScheduleWeekly, true, false, false, 7, today.wDayOfWeek},
      {kScheduleDaily, false, true, false, 0, -1},
      {kScheduleMonthly, true, false, false, 31, today.wDay - 1},
      {kScheduleOnce, false, true, true, 0, -1},
  };
  for (const auto& c : cases) {
    Choose("comb_whattime", c.kind);
    EXPECT_EQ(Visible("comb_date"), c.dayList) << c.kind;
    EXPECT_EQ(Visible("cata_Date"), c.dateArea) << c.kind;
    if (c.dateArea) {
      // Daily leaves the date in view but disabled. The native picker is a window of its own
      // beside the skin's element, so both states are checked.
      EXPECT_EQ(VepTestIsEnabled(hwnd(), "cata_Date") == 1, c.dateEnabled) << c.kind;
      EXPECT_EQ(IsWindowEnabled(datePicker) != 0, c.dateEnabled) << c.kind;
    }
    if (c.dayList) {
      EXPECT_EQ(Selection("comb_date"), c.selected) << c.kind;
      EXPECT_EQ(vep::GetListCount(host.FindElement("comb_date")), c.rows) << c.kind;
    }
  }
  // The same list serves both kinds and is refilled on each change. Weekly rows follow the weekday
  // numbers with Sunday as row 0, so row 1 is Monday. In the monthly list row 30 is the 31st.
  VepObj days = host.FindElement("comb_date");
  Choose("comb_whattime", kScheduleWeekly);
  wchar_t row[64] = {};
  vep::GetListItemText(days, 1, row, 64);
  EXPECT_EQ(std::wstring(row), LoadUiText(27)) << "Monday";
  Choose("comb_whattime", kScheduleMonthly);
  vep::GetListItemText(days, 30, row, 64);
  EXPECT_STREQ(row, L"31st");
}

TEST_F(SchedulePanelTest, ChoosingTheKindTheScheduleHasKeepsItsStoredDayAndDate)
{
  // Today is a Wednesday, the 10th: neither stored day.
  const FixedClock clock;
  MakePanel();
  const struct {
    const char* name;
    int kind, day;
    SYSTEMTIME start;
    int storedRow;
  } schedules[] = {
      {"weekly on Monday", kScheduleWeekly, 1, At(2027, 3, 8, 5, 0), 1},
      {"monthly on the 31st", kScheduleMonthly, 30, At(2027, 3, 31, 5, 0), 30},
      {"monthly on the 1st", kScheduleMonthly, 0, At(2027, 3, 1, 5, 0), 0},
  };
  for (const auto& s : schedules) {
    SCOPED_TRACE(s.name);
    const int other = s.kind == kScheduleWeekly ? kScheduleMonthly : kScheduleWeekly;
    // The row a freshly chosen other kind must start on: 3 for weekly, as today is a Wednesday, or
    // 9 for monthly, as it is the 10th.
    const int todayOther = other == kScheduleWeekly ? FixedClock::kNow.wDayOfWeek : FixedClock::kNow.wDay - 1;
    // The steps a user takes, and the day row each leaves.
    const struct {
      const char* step;
      int kind;    // the kind chosen, or -1
      int dayRow;  // the day row chosen, or -1
      int shownRow;
    } steps[] = {
        {"the same kind again", s.kind, -1, s.storedRow},
        {"another kind starts today", other, -1, todayOther},
        {"back to the schedule's kind", s.kind, -1, s.storedRow},
        {"a day of the user's", -1, 4, 4},
        {"the same kind after a day of the user's", s.kind, -1, 4},
    };
    // For the weekly schedule on Monday the day row goes 1, then 9 in the monthly list, back to 1,
    // then 4 when the user picks it, and stays 4 when weekly is chosen again. The user's own
    // choice replaces the stored day.
    Load(s.kind, s.day, s.start);
    ASSERT_EQ(Selection("comb_date"), s.storedRow);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.step);
      if (step.kind >= 0)
        Choose("comb_whattime", step.kind);
      if (step.dayRow >= 0)
        Choose("comb_date", step.dayRow);
      EXPECT_EQ(Selection("comb_date"), step.shownRow);
    }
    // Saving the schedule's kind again, without a day of the user's, stores
    // the day it had.
    Load(s.kind, s.day, s.start);
    // The load just before drops the row 4 left by the steps, so the day read back here can only
    // be the schedule's own.
    Choose("comb_whattime", s.kind);
    panel->SyncData(0);
    SYSTEMTIME start{};
    panel->GetStartTime(&start);
    EXPECT_EQ(panel->GetKind(), s.kind);
    EXPECT_EQ(panel->GetDay(), s.day);
    if (s.kind == kScheduleMonthly) {
      EXPECT_EQ(start.wDay, s.start.wDay);
    }
  }
}

TEST_F(SchedulePanelTest, OnlyOneListStandsOpenAndAnyTurnElsewhereClosesIt)
{
  MakePanel();
  Load(kScheduleWeekly, 1, At(2027, 3, 8, 5, 0));
  auto centre = [&](const char* name) {
    POINT at{};
    SIZE size{};
    vep::GetElementPosition(host.FindElement(name), &at);
    vep::GetElementSize(host.FindElement(name), &size);
    return POINT{at.x + size.cx / 2, at.y + size.cy / 2};
  };
  // A rectangle for the rows exists only while the list is dropped down, so asking for it tells
  // whether the list is open.
  auto open = [&](const char* name) {
    RECT rows{};
    return VepTestGetDropDownRect(hwnd(), name, &rows) == 1;
  };
  auto clickAt = [&](POINT p) {
    ASSERT_EQ(VepTestClickAt(hwnd(), p.x, p.y), 1);
    VepTestPump(50);
  };
  const HWND hourField = vep::GetNativeWindow(host.FindElement("edit_time_H"));
  ASSERT_NE(hourField, nullptr);
  // Each way a user turns from an open list, with the list it opens.
  const struct {
    const char* name;
    // Each lambda has a type of its own, so std::function is needed to keep them in one table.
    std::function<void()> act;
    const char* nowOpen;  // or null
  } cases[] = {
      {"the other list's box", [&] { clickAt(centre("comb_date")); }, "comb_date"},
      {"the page's background",
       [&] {
         clickAt(POINT{590, 590});
       },
       nullptr},
      {"a field of its own window",
       [&] {
         // A click on a native child window goes to that child and not to its parent.
         // WM_PARENTNOTIFY is how the parent hears of it, so the panel has to close its list on
         // this message.
         SendMessageW(hwnd(), WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(1, 1));
         VepTestPump(50);
       },
       nullptr},
      {"Escape",
       [&] {
         PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
         VepTestPump(50);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the field the focus again before each case, since an earlier case may have moved it
    // and Escape is posted to whichever window has it.
    Focus("edit_time_H");
    clickAt(centre("comb_whattime"));
    ASSERT_TRUE(open("comb_whattime"));
    c.act();
    EXPECT_FALSE(open("comb_whattime"));
    EXPECT_EQ(open("comb_date"), c.nowOpen != nullptr);
    EXPECT_EQ(Selection("comb_whattime"), kScheduleWeekly) << "nothing chosen";
    EXPECT_EQ(Selection("comb_date"), 1);
    if (c.nowOpen != nullptr) {
      // Its own box closes it again.
      clickAt(centre(c.nowOpen));
      EXPECT_FALSE(open(c.nowOpen));
    }
  }
}

TEST_F(SchedulePanelTest, SwitchingToWeeklyAndBackToOnceKeepsDateAndTime)
{
  MakePanel();
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  Choose("comb_whattime", kScheduleWeekly);
  // Picks a weekday in between, to show that it changes neither the date nor the time of the
  // one-time schedule and is not read back as its day.
  Choose("comb_date", 4);
  Choose("comb_whattime", kScheduleOnce);
  EXPECT_EQ(Text("edit_time_H1"), L"03");
  EXPECT_EQ(Text("edit_time_M1"), L"09");
  EXPECT_EQ(Text("edit_time_S1"), L"2027");
  EXPECT_EQ(Text("edit_time_H"), L"2");
  EXPECT_EQ(Text("edit_time_M"), L"07");
  EXPECT_EQ(Text("edit_time_AMPM"), L"PM");
  panel->SyncData(0);
  SYSTEMTIME start{};
  panel->GetStartTime(&start);
  EXPECT_EQ(panel->GetKind(), kScheduleOnce);
  EXPECT_EQ(start.wYear, 2027);
  EXPECT_EQ(start.wMonth, 3);
  EXPECT_EQ(start.wDay, 9);
  EXPECT_EQ(start.wHour, 14);
  EXPECT_EQ(start.wMinute, 7);
  EXPECT_EQ(panel->GetDay(), -1) << "once has no day list";
}

TEST_F(SchedulePanelTest, MonthlyDaysThatSomeMonthsLackAreWarnedAbout)
{
  MakePanel();
  Load(kScheduleMonthly, 0, At(2027, 3, 9, 14, 7));
  const std::wstring warning = LoadUiText(153);
  // The lambda below replaces the placeholder at the position found. Were it missing, replace
  // would throw for a position beyond the end.
  ASSERT_NE(warning.find(L"%d"), std::wstring::npos);
  const auto withDay = [&](int day) {
    std::wstring text = warning;
    text.replace(text.find(L"%d"), 2, std::to_wstring(day));
    return text;
  };
  const struct {
    int row;
    bool warned;
  } cases[] = {{30, true}, {27, false}, {28, true}, {0, false}, {29, true}};
  // Every month has 28 days, so row 27 is the last without a warning. Rows 28, 29 and 30 stand for
  // the 29th to the 31st and each give exactly one message naming the day.
  for (const auto& c : cases) {
    dayWarnings = 0;
    const MessageSeen seen = AnswerNextMessage([&] {
      ChooseDay(c.row);
      // The warning comes as a message of its own after the choice, so it is waited for. Where
      // none is expected, 300 milliseconds without one are taken as proof.
      WaitUntil([&] { return dayWarnings > 0; }, c.warned ? 3000 : 300);
    });
    EXPECT_EQ(dayWarnings, c.warned ? 1 : 0) << "day " << c.row + 1;
    EXPECT_EQ(seen.text, c.warned ? withDay(c.row + 1) : std::wstring(kNoMessage)) << "day " << c.row + 1;
    EXPECT_EQ(seen.style, c.warned ? kMsgStylePlainInfo : 0u) << "information and OK only";
  }
  // Weekly days are never short.
  Choose("comb_whattime", kScheduleWeekly);
  dayWarnings = 0;
  const MessageSeen weekly = AnswerNextMessage([&] {
    Choose("comb_date", 6);
    VepTestPump(200);
    // Called directly, past PageProc, so the counter stays at 0. Even then the panel shows no
    // message while the kind is weekly.
    panel->OnDayWarning();
  });
  EXPECT_EQ(dayWarnings, 0);
  EXPECT_EQ(weekly.text, kNoMessage);
}

// Validation -----------------------------------------------------------------

SYSTEMTIME AddMinutes(SYSTEMTIME t, int minutes)
{
  // Goes through FILETIME so that a step past the hour, the day or the month carries correctly. It
  // counts units of 100 nanoseconds, 600,000,000 to a minute. Negative minutes work as well: the
  // cast wraps round and the unsigned addition then subtracts.
  FILETIME f;
  SystemTimeToFileTime(&t, &f);
  ULARGE_INTEGER v{{f.dwLowDateTime, f.dwHighDateTime}};
  v.QuadPart += static_cast<ULONGLONG>(minutes) * 60 * 10000000ULL;
  f = FILETIME{v.LowPart, v.HighPart};
  FileTimeToSystemTime(&f, &t);
  return t;
}

TEST_F(SchedulePanelTest, AOneTimeScheduleMustStartAfterTheCurrentMinute)
{
  const FixedClock clock;
  MakePanel();
  SYSTEMTIME thisMinute = FixedClock::kNow;
  // The clock says 14:30:20 and the panel works in whole minutes. A start at 14:30 is refused, and
  // 14:31 is the first one accepted.
  thisMinute.wSecond = 0;
  thisMinute.wMilliseconds = 0;

  Load(kScheduleOnce, 0, thisMinute);
  // Starts as neither 0 nor 1, so the check fails if Validate never ran.
  int result = -1;
  const MessageSeen refused = AnswerNextMessage([&] { result = panel->Validate(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(refused.text, LoadUiText(33));
  EXPECT_EQ(refused.style, kMsgStyleInformation);

  const SYSTEMTIME nextMinute = AddMinutes(thisMinute, 1);
  Load(kScheduleOnce, 0, nextMinute);
  panel->SetKind(kScheduleWeekly);  // must be read back from the controls
  const MessageSeen accepted = AnswerNextMessage([&] { result = panel->Validate(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(accepted.text, kNoMessage);
  EXPECT_EQ(panel->GetKind(), kScheduleOnce);
  SYSTEMTIME start{};
  panel->GetStartTime(&start);
  EXPECT_EQ(start.wDay, nextMinute.wDay);
  EXPECT_EQ(start.wHour, nextMinute.wHour);
  EXPECT_EQ(start.wMinute, nextMinute.wMinute);

  // Schedules that repeat take any time of day.
  Load(kScheduleDaily, 0, AddMinutes(thisMinute, -90));
  // 90 minutes before 14:30 is 13:00, already past today, and it is still accepted without a
  // message.
  const MessageSeen daily = AnswerNextMessage([&] { result = panel->Validate(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(daily.text, kNoMessage);
}

// Round trip -----------------------------------------------------------------

struct RoundTripCase {
  const char* name;
  int kind, day;
  SYSTEMTIME start;
  // For once and daily this is -1 whatever day was loaded, because these kinds have no day list to
  // read from.
  int readDay;           // what SyncData(0) reads back
  SYSTEMTIME readStart;  // and the start it reads back
};

class SchedulePanelRoundTrip : public SchedulePanelTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SchedulePanelRoundTrip, WritesTheValuesIntoTheControlsAndReadsThemBack)
{
  const RoundTripCase& c = GetParam();
  MakePanel();
  Load(c.kind, c.day, c.start);
  // Overwrites the panel's own values with ones that match no case, so that everything checked
  // below must have come from the controls.
  panel->SetKind(-1);
  panel->SetDay(-7);
  panel->SetStartTime(SYSTEMTIME{});
  panel->SyncData(0);
  EXPECT_EQ(panel->GetKind(), c.kind);
  EXPECT_EQ(panel->GetDay(), c.readDay);
  SYSTEMTIME back{};
  panel->GetStartTime(&back);
  // For a monthly schedule the start moves on to the first month that has the day. The 31st loaded
  // with 30 April gives 31 May, the 30th from 1 February gives 30 March, and the 29th from 3
  // February 2028 stays in that leap year's February.
  EXPECT_EQ(back.wYear, c.readStart.wYear);
  EXPECT_EQ(back.wMonth, c.readStart.wMonth);
  EXPECT_EQ(back.wDay, c.readStart.wDay);
  EXPECT_EQ(back.wHour, c.readStart.wHour);
  EXPECT_EQ(back.wMinute, c.readStart.wMinute);
  EXPECT_EQ(back.wSecond, 0);
  FILETIME real;
  // The conversion fails for a date that does not exist, such as 31 April, which comparing the
  // parts one by one would not reveal.
  EXPECT_TRUE(SystemTimeToFileTime(&back, &real)) << "the start read back is a real date";
}

// A monthly schedule keeps its day apart from its start, which is the first
// real date on that day from the date shown on.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SchedulePanelRoundTrip,
    ::testing::Values(
        RoundTripCase{"Once", kScheduleOnce, 0, At(2027, 3, 9, 14, 7), -1, At(2027, 3, 9, 14, 7)},
        RoundTripCase{"Daily", kScheduleDaily, 3, At(2026, 12, 31, 23, 59), -1, At(2026, 12, 31, 23, 59)},
        RoundTripCase{"WeeklyOnThursday", kScheduleWeekly, 4, At(2027, 1, 1, 0, 0), 4, At(2027, 1, 1, 0, 0)},
        RoundTripCase{"MonthlyOnThe15th", kScheduleMonthly, 14, At(2027, 2, 15, 6, 30), 14, At(2027, 2, 15, 6, 30)},
        RoundTripCase{"MonthlyOnThe31stFromApril", kScheduleMonthly, 30, At(2027, 4, 30, 8, 0), 30,
                      At(2027, 5, 31, 8, 0)},
        RoundTripCase{"MonthlyOnThe30thFromFebruary", kScheduleMonthly, 29, At(2027, 2, 1, 8, 0), 29,
                      At(2027, 3, 30, 8, 0)},
        RoundTripCase{"MonthlyOnThe29thInALeapFebruary", kScheduleMonthly, 28, At(2028, 2, 3, 8, 0), 28,
                      At(2028, 2, 29, 8, 0)},
        RoundTripCase{"MonthlyOnThe31stFromDecember", kScheduleMonthly, 30, At(2027, 12, 2, 8, 0), 30,
                      At(2027, 12, 31, 8, 0)},
        // Stored by an earlier build as the impossible 31 April.
        RoundTripCase{"MonthlyStoredAsThe31stOfApril", kScheduleMonthly, 30, At(2027, 4, 31, 8, 0), 30,
                      At(2027, 5, 31, 8, 0)}),
    [](const ::testing::TestParamInfo<RoundTripCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SchedulePanelTest, AnInvalidStartTimeLeavesTheControlsAsTheyAre)
{
  MakePanel();
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  const struct {
    const char* name;
    int kind;
    SYSTEMTIME start;
  } cases[] = {
      {"Month13", kScheduleWeekly, At(2027, 13, 1, 5, 0)},
      {"Hour24", kScheduleDaily, At(2027, 3, 9, 24, 0)},
      {"Feb30Once", kScheduleOnce, At(2027, 2, 30, 5, 0)},
  };
  for (const auto& c : cases) {
    // One bad part rejects the whole load. Even the kind, valid in itself, is not written, and the
    // list goes on showing once.
    Load(c.kind, 1, c.start);
    EXPECT_EQ(Selection("comb_whattime"), kScheduleOnce) << c.name;
    EXPECT_EQ(Text("edit_time_H1"), L"03") << c.name;
    EXPECT_EQ(Text("edit_time_H"), L"2") << c.name;
    EXPECT_EQ(DatePicker().wDay, 9) << c.name;
  }
}

// Showing, layout and the calendar ------------------------------------------

TEST_F(SchedulePanelTest, ShowFollowsTheKindTheListShows)
{
  MakePanel();
  Load(kScheduleWeekly, 2, At(2027, 3, 9, 14, 7));
  // The user picks once; the page is left and shown again without reading
  // the controls back.
  Choose("comb_whattime", kScheduleOnce);
  // The panel's stored kind is still weekly here, as nothing was read back. Were Show to go by it,
  // the day list would appear instead of the date.
  panel->Hide();
  EXPECT_FALSE(Visible("cata_Date"));
  EXPECT_FALSE(Visible("cata_time"));
  panel->Show();
  EXPECT_TRUE(Visible("cata_Date"));
  EXPECT_TRUE(Visible("cata_time"));
  EXPECT_FALSE(Visible("comb_date"));
  Choose("comb_whattime", kScheduleMonthly);
  panel->Hide();
  panel->Show();
  EXPECT_FALSE(Visible("cata_Date"));
  EXPECT_TRUE(Visible("comb_date"));
  EXPECT_TRUE(Visible("cata_time"));
  EXPECT_FALSE(IsWindowVisible(panel->GetTimePickerWindow())) << "the time fields, not the picker, show the time";
}

TEST_F(SchedulePanelTest, LayoutPutsATinyDatePickerAtTheCalendarButtonAndHidesTheTimePicker)
{
  MakePanel();
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  MoveAreas();
  const auto clientRect = [&](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // Treats the rectangle as two points and converts both from the screen to the host's client
    // area, where the element positions are given.
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  POINT at{};
  SIZE size{};
  ASSERT_TRUE(vep::GetElementPosition(host.FindElement("butn_1"), &at));
  ASSERT_TRUE(vep::GetElementSize(host.FindElement("butn_1"), &size));
  const RECT date = clientRect(panel->GetDatePickerWindow());
  // The picker is 2 pixels wide and 1 high, just left of the button, so that its calendar drops
  // down there. For a button at 100, 50 with a height of 20, it spans 97 to 99 across and 68 to 69
  // down.
  EXPECT_EQ(date.left, at.x - 3);
  EXPECT_EQ(date.right, at.x - 1);
  EXPECT_EQ(date.bottom, at.y + size.cy - 1);
  EXPECT_EQ(date.top, date.bottom - 1);

  ASSERT_TRUE(vep::GetElementPosition(host.FindElement("cata_time"), &at));
  ASSERT_TRUE(vep::GetElementSize(host.FindElement("cata_time"), &size));
  const RECT time = clientRect(panel->GetTimePickerWindow());
  EXPECT_EQ(time.left, at.x);
  EXPECT_EQ(time.top, at.y);
  EXPECT_EQ(time.right, at.x + size.cx);
  EXPECT_EQ(time.bottom, at.y + size.cy);
  EXPECT_FALSE(IsWindowVisible(panel->GetTimePickerWindow())) << "the fields show the time";
}

TEST_F(SchedulePanelTest, TheCalendarButtonOpensTheDatePickersCalendarAndItsChoiceFillsTheFields)
{
  MakePanel();
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  MoveAreas();
  const HWND picker = panel->GetDatePickerWindow();
  Click("butn_1");
  HWND calendar = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    // The picker has a calendar window only while it is dropped down and gives null otherwise,
    // hence the repeated asking.
    calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
    return calendar && IsWindowVisible(calendar);
  }));
  ASSERT_NE(calendar, nullptr);
  // A day chosen in the calendar, as its click reports it: the picker takes
  // it and closes up.
  NMSELCHANGE selection{};
  selection.nmhdr.hwndFrom = calendar;
  selection.nmhdr.idFrom = GetDlgCtrlID(calendar);
  selection.nmhdr.code = MCN_SELECT;
  selection.stSelStart = At(2027, 3, 20, 0, 0);
  selection.stSelEnd = selection.stSelStart;
  SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&selection.stSelStart));
  EXPECT_EQ(Text("edit_time_M1"), L"09") << "until the calendar closes";
  // The calendar reports to the picker as its parent. The picker takes the day and sends
  // DTN_CLOSEUP to the host, where PageProc hands it to the panel, which then rewrites the fields.
  SendMessageW(picker, WM_NOTIFY, selection.nmhdr.idFrom, reinterpret_cast<LPARAM>(&selection));
  EXPECT_TRUE(WaitUntil([&] { return Text("edit_time_M1") == L"20"; })) << "DTN_CLOSEUP refills the fields";
}

// Missing elements -----------------------------------------------------------

class SchedulePanelTimeOnly : public SchedulePanelTest {
 protected:
  // A skin without the kind list, the day list and the date slots, to show that the panel skips
  // elements it does not find.
  const wchar_t* SkinName() override { return L"schedule-time-only.aui"; }
};

TEST_F(SchedulePanelTimeOnly, WorksWithTheElementsItFinds)
{
  MakePanel();
  EXPECT_EQ(Text("edit_time_H"), L"5") << "filled from the picker at start";
  EXPECT_EQ(Text("edit_time_AMPM"), L"AM");
  Load(kScheduleOnce, 0, At(2027, 3, 9, 14, 7));
  EXPECT_EQ(Text("edit_time_H"), L"5") << "without a kind list nothing is written into the controls";
  // Stepping must still work although the load had no effect: 5 AM becomes 6 in the field and in
  // the picker.
  Click("butn_up");
  EXPECT_EQ(Text("edit_time_H"), L"6");
  EXPECT_EQ(TimePicker().wHour, 6) << "the date comes from the picker when its slots are missing";
  panel->Show();
  panel->Hide();
  panel->SyncData(0);
  EXPECT_EQ(panel->GetDay(), -1);
  int result = -1;
  const MessageSeen seen = AnswerNextMessage([&] { result = panel->Validate(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(seen.text, kNoMessage);
}

// Day texts ------------------------------------------------------------------

TEST_F(SchedulePanelTest, DayOfMonthTextsComeFromTheDayList)
{
  // The day counts from 1 here, unlike the panel's rows, which start at 0. Outside 1 to 31 the
  // function returns 0 and leaves the caller's text alone, which "kept" shows.
  const struct {
    int day;
    int result;
    const wchar_t* text;
  } cases[] = {
      {0, 0, L"kept"},  {1, 1, L"1st"},   {2, 1, L"2nd"},
      {23, 1, L"23rd"}, {31, 1, L"31st"}, {32, 0, L"kept"},  // the list names 31 days
      {33, 0, L"kept"}, {-1, 0, L"kept"},
  };
  for (const auto& c : cases) {
    std::wstring out = L"kept";
    EXPECT_EQ(GetDayOfMonthText(c.day, out), c.result) << c.day;
    EXPECT_EQ(out, c.text) << c.day;
  }
  // The strings go while the panel's host is still open. TearDown calls ReleaseStrings once more,
  // so a second call has to do no harm.
  app.ReleaseStrings();
  std::wstring out = L"kept";
  EXPECT_EQ(GetDayOfMonthText(1, out), 0) << "no string package";
  EXPECT_EQ(out, L"kept");
}

}  // namespace
