// The schedule settings page in a user locale with a 24-hour clock and the
// day before the month: English (United Kingdom). Wine takes a program's
// user locale from the environment of its Linux process, and a program that
// Wine starts inherits that environment, not the Windows environment block it
// was given: this test program runs with the locale set (see CMakeLists.txt),
// in a prefix of its own, so that the other tests' prefix keeps its locale.
#include "ScheduleFromHomeSupport.h"

using namespace schedule_from_home;

namespace {

using ScheduleIn24HourLocaleProgram = ScheduleFromHomeTest;

std::wstring LocaleValue(LCTYPE type)
{
  wchar_t text[80] = L"";
  GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 80);
  return text;
}

TEST_F(ScheduleIn24HourLocaleProgram, ThePanelShowsA24HourClockWithoutAmPmAndStoresTheTimeTyped)
{
  ASSERT_EQ(LocaleValue(LOCALE_SNAME), L"en-GB") << "the test runs in the English (United Kingdom) locale";
  ASSERT_EQ(LocaleValue(LOCALE_ITIME), L"1");
  StartProgram();
  OpenScheduleList(0);
  OpenSettingsPage(false, false);
  // The first drawing shows "05:00:00", the hour against its separator.
  SaveScreenshot(L"page-9-24-hour-first-show");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H"), L"05");
  const int gap = HourGapBeforeItsSeparator();
  EXPECT_GE(gap, 0) << "the hour, minute and second fields side by side";
  EXPECT_LE(gap, 3) << "pixels between the hour and its separator";

  m_app.ChooseRow(m_main, "comb_whattime", kScheduleDaily);
  FillInputs(L"Evening", m_destination, L"At night");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_AMPM"), L"");
  // A 24-hour clock has no AM/PM: its field is neither shown nor takes input.
  EXPECT_FALSE(m_app.IsVisible(m_main, "edit_time_AMPM"));
  EXPECT_FALSE(m_app.IsEnabled(m_main, "edit_time_AMPM"));
  EXPECT_EQ(ShownEditsHolding(L""), std::vector<bool>{}) << "no empty box is shown";
  // An hour past 12 is kept (a 12-hour clock puts the last valid hour back),
  // and the hour steps round 23 and 0, written with the locale's leading zero.
  m_app.SetEditText(m_main, "edit_time_M", L"15");
  m_app.SetEditText(m_main, "edit_time_H", L"21");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H"), L"21");
  m_app.Click(m_main, "butn_up");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H"), L"22");
  m_app.SetEditText(m_main, "edit_time_H", L"23");
  m_app.Click(m_main, "butn_up");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H"), L"00");
  m_app.Click(m_main, "butn_down");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H"), L"23");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_AMPM"), L"");
  m_app.SetEditText(m_main, "edit_time_H", L"21");

  // Once, on a date typed day first: 28 February of next year. In the
  // month-first order of the United States, 28 is no month and is undone.
  m_app.ChooseRow(m_main, "comb_whattime", kScheduleOnce);
  SYSTEMTIME today;
  GetLocalTime(&today);
  const WORD year = static_cast<WORD>(today.wYear + 1);
  m_app.SetEditText(m_main, "edit_time_S1", std::to_wstring(year));
  m_app.SetEditText(m_main, "edit_time_M1", L"02");
  m_app.SetEditText(m_main, "edit_time_H1", L"28");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H1"), L"28");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_M1"), L"02");
  EXPECT_EQ(m_app.GetText(m_main, "view_sdate1"), L"/");
  EXPECT_EQ(m_app.GetText(m_main, "view_stime"), L":");
  EXPECT_FALSE(m_app.IsVisible(m_main, "edit_time_AMPM")) << "nor with the date shown";
  SaveScreenshot(L"page-9-24-hour");
  ScheduleIt(L"Evening", m_destination, L"At night", 1);

  ScheduleRecord record;
  CBackupProject project;
  ASSERT_TRUE(FindStored(L"Evening", record, project));
  ExpectProject(project, record, L"Evening", m_destination, L"At night", 0, false);
  EXPECT_EQ(record.kind, kScheduleOnce);
  EXPECT_EQ(record.start.wYear, year);
  EXPECT_EQ(record.start.wMonth, 2);
  EXPECT_EQ(record.start.wDay, 28);
  EXPECT_EQ(record.start.wHour, 21);
  EXPECT_EQ(record.start.wMinute, 15);
  const std::vector<std::wstring> row = Row(L"Evening");
  ASSERT_EQ(row.size(), 6u);
  const std::wstring when = L"28/02/" + std::to_wstring(year) + L" 21:15";
  EXPECT_EQ(row[1], when);
  EXPECT_EQ(row[2], L"Once, " + when);
}

}  // namespace
