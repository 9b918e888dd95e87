// A quick and a personal-documents schedule made in the running program from
// its home panel, as a user makes them: uVelmora.exe started as a process of
// its own and driven by element name; the stored records, their project
// files and the schedule list's rows checked field by field. Wine's default
// user locale is English (United States): a 12-hour clock.
#include "ScheduleFromHomeSupport.h"

#include "ProductIdentity.h"
#include "RealClicks.h"
#include "../common/RenderedWindow.h"

using namespace schedule_from_home;

namespace {

using ScheduleFromHomeProgram = ScheduleFromHomeTest;

// The frame of an open drop-down list on the program's drawing of its window
// (the framework draws it in this grey, which no page uses): false without one.
bool OpenListFrame(RemoteProgram& app, const Window& window, const wchar_t* name, RECT* box)
{
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  const std::wstring path = std::wstring(L"P:\\artefacts\\") + name + L".bmp";
  app.RenderWindow(window, path);
  CRenderedWindow picture;
  return picture.Load(path) && picture.FindColour(RGB(100, 100, 100), box);
}

TEST_F(ScheduleFromHomeProgram, TheKindAndDayListsOpenOneAtATimeAndCloseOnAClickElsewhere)
{
  StartProgram();
  OpenScheduleList(0);
  OpenSettingsPage(false, false);
  m_app.ChooseRow(m_main, "comb_whattime", kScheduleWeekly);
  ASSERT_TRUE(m_app.IsVisible(m_main, "comb_date"));
  RECT kinds{}, days{};
  m_app.Click(m_main, "comb_whattime");
  ASSERT_TRUE(OpenListFrame(m_app, m_main, L"page-9-kind-list-open", &kinds)) << "the kind list opens";
  m_app.Click(m_main, "comb_date");
  ASSERT_TRUE(OpenListFrame(m_app, m_main, L"page-9-day-list-open", &days)) << "the day list opens";
  EXPECT_GT(days.left, kinds.right) << "the kind list closed: only the day list's frame is drawn";
  EXPECT_LT(days.right - days.left, 200);
  // A click on the page's text beside the lists closes the open one.
  m_app.Click(m_main, "view_when");
  RECT none{};
  EXPECT_FALSE(OpenListFrame(m_app, m_main, L"page-9-lists-closed", &none)) << none.left << "," << none.top;
  EXPECT_EQ(m_app.GetText(m_main, "comb_whattime"), L"Weekly") << "nothing chosen";
  // A user's click in the name field, a window of its own, closes one as well.
  m_app.SetEditText(m_main, "edit_backup_name", L"Lists");
  m_app.Click(m_main, "comb_whattime");
  ASSERT_TRUE(OpenListFrame(m_app, m_main, L"page-9-kind-list-open-again", &kinds));
  HWND nameField = nullptr;
  for (const ShownEdit& edit : ShownEditsOf(MainWindow()))
    if (edit.text == L"Lists")
      nameField = edit.window;
  ASSERT_NE(nameField, nullptr);
  RECT field{};
  GetWindowRect(nameField, &field);
  SetForegroundWindow(MainWindow());
  ASSERT_TRUE(real_clicks::SendClick(POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2}));
  EXPECT_TRUE(RemoteProgram::WaitUntil(
      [&] { return !OpenListFrame(m_app, m_main, L"page-9-lists-closed-by-a-field", &none); }, 5000));

  // The date's drop button shows the picture of the rescheduling page's.
  m_app.ChooseRow(m_main, "comb_whattime", kScheduleOnce);
  EXPECT_EQ(m_app.GetText(m_main, "butn_1"), L"\u25BE");
  SaveScreenshot(L"page-9-once-date-button");
}

TEST_F(ScheduleFromHomeProgram, AQuickAndAPersonalScheduleAreStoredAndListed)
{
  StartProgram();
  OpenScheduleList(0);

  // Quick, weekly on Wednesday at 9:45 AM, incremental, photos only.
  OpenSettingsPage(false, true);
  // The page's first drawing shows the hour against its separator ("5:00:00
  // AM"), as every later one does.
  SaveScreenshot(L"page-9-first-show");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_H"), L"5");
  const int gap = HourGapBeforeItsSeparator();
  EXPECT_GE(gap, 0) << "the hour, minute and second fields side by side";
  EXPECT_LE(gap, 3) << "pixels between the hour and its separator";
  m_app.ChooseRow(m_main, "comb_whattime", kScheduleWeekly);
  ASSERT_TRUE(m_app.IsVisible(m_main, "comb_date"));
  m_app.ChooseRow(m_main, "comb_date", 3);
  EXPECT_EQ(m_app.GetText(m_main, "comb_date"), L"Wednesday");
  m_app.SetEditText(m_main, "edit_time_M", L"45");
  m_app.SetEditText(m_main, "edit_time_H", L"9");
  const std::wstring quickTarget = m_destination + L"\\Weekly";
  FillInputs(L"Pictures weekly", quickTarget, L"Each\r\nweek");
  EXPECT_EQ(m_app.GetText(m_main, "edit_time_AMPM"), L"AM");
  EXPECT_EQ(ShownEditsHolding(L"AM"), std::vector<bool>{true}) << "a 12-hour clock's AM/PM field takes input";
  ScheduleIt(L"Pictures weekly", quickTarget, L"Each\r\nweek", 1);

  // Personal documents, monthly on the 15th at 7:05 AM, full.
  m_app.Click(m_main, "butn_personal");
  ASSERT_TRUE(m_app.IsVisible(m_main, "cata_14")) << "page 10";
  m_app.Click(m_main, "rado_fullbackup");
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_scheduleit")) << "page 11";
  EXPECT_TRUE(m_app.IsVisible(m_main, "view_process_name4"));
  m_app.ChooseRow(m_main, "comb_whattime", kScheduleMonthly);
  // The 31st is not in every month: the warning says so, with information
  // and OK only.
  m_app.ChooseRow(m_main, "comb_date", 30);
  {
    const Window warning = m_app.WaitSkinWindow(kMessageSkin);
    EXPECT_EQ(m_app.GetText(warning, "view_text"),
              L"Not every month has a day 31. In shorter months the backup runs on the last day of the month.");
    EXPECT_FALSE(m_app.IsVisible(warning, "view_title"));
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    m_app.RenderWindow(warning, L"P:\\artefacts\\ui-153-dialog.bmp");
    m_app.Click(warning, "butn_ok");
    m_app.WaitWindowGone(warning);
  }
  SaveScreenshot(L"page-11-monthly");
  m_app.ChooseRow(m_main, "comb_date", 14);
  m_app.SetEditText(m_main, "edit_time_M", L"05");
  m_app.SetEditText(m_main, "edit_time_H", L"7");
  const std::wstring personalTarget = m_destination + L"\\Monthly";
  ScheduleIt(L"Papers monthly", personalTarget, L"Letters", 2);
  SaveScreenshot(L"page-7-made-from-home");

  // A new schedule starts without the comment of the one made before it.
  OpenSettingsPage(false, true);
  EXPECT_EQ(m_app.GetText(m_main, "edit_comment"), L"");
  SaveScreenshot(L"page-9-new-schedule-empty-comment");
  m_app.Click(m_main, "butn_cancel");
  ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup")) << "Cancel leads back to the schedule list";

  EXPECT_EQ(StoredSchedules().size(), 2u);
  EXPECT_EQ(NewProjectFiles().size(), 4u) << "a project file and a category copy for each";
  SYSTEMTIME today;
  GetLocalTime(&today);
  const struct {
    const wchar_t* name;
    bool personal;
    std::wstring target, comment;
    int backupType, kind, day, hour, minute;
    const wchar_t* scheduled;
  } expected[] = {
      {L"Pictures weekly", false, quickTarget, L"Each\r\nweek", 2, kScheduleWeekly, 3, 9, 45,
       L"Weekly, Every Wednesday 9:45 AM"},
      {L"Papers monthly", true, personalTarget, L"Letters", 0, kScheduleMonthly, 14, 7, 5,
       L"Monthly, On the 15th of every month 7:05 AM"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(Narrow(e.name));
    ScheduleRecord record;
    CBackupProject project;
    ASSERT_TRUE(FindStored(e.name, record, project));
    ExpectProject(project, record, e.name, e.target, e.comment, e.backupType, e.personal);
    EXPECT_EQ(record.kind, e.kind);
    EXPECT_EQ(record.weekday, e.day) << "the weekday or the day of the month";
    EXPECT_EQ(record.start.wHour, e.hour);
    EXPECT_EQ(record.start.wMinute, e.minute);
    FILETIME real;
    EXPECT_TRUE(SystemTimeToFileTime(&record.start, &real)) << "the start is a real date";
    if (e.kind == kScheduleMonthly) {
      EXPECT_EQ(record.start.wDay, 15);
      EXPECT_EQ(record.start.wMonth, today.wMonth);
    }
    const std::vector<std::wstring> row = Row(e.name);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[1], NextRunText(record));
    EXPECT_EQ(row[2], e.scheduled);
    EXPECT_EQ(row[3], L"-") << "never run";
    EXPECT_EQ(row[4], L"Enabled");
    EXPECT_EQ(row[5], e.target);
  }
}

// A name or destination that a run could not take whole is refused on the
// schedule page itself, with why, and nothing is stored; one that fits is
// stored as it was typed.
TEST_F(ScheduleFromHomeProgram, ANameOrDestinationThatARunCannotTakeIsRefusedBeforeAnythingIsStored)
{
  StartProgram();
  OpenScheduleList(0);
  // Destinations of an exact length below E:.
  const auto ofLength = [&](size_t length) {
    std::wstring path = m_destination + L"\\";
    while (path.size() < length)
      path += path.size() % 40 == 0 && path.back() != L'\\' ? L'\\' : L'a';
    path.back() = L'z';
    return path;
  };
  const std::wstring fine = m_destination + L"\\Fine";
  const wchar_t* const kTrailing =
      L"A folder name cannot end in a dot or a blank. Please remove the dot or the blank at the end of the backup "
      L"name.";
  const struct {
    const wchar_t* name;
    std::wstring destination;
    const wchar_t* message;
    const wchar_t* shot = nullptr;  // the message's picture, on the quick page
  } refused[] = {
      {L"bad:name", fine, L"A folder name cannot hold \":\". Please change the backup name."},
      {L"a*b?", fine, L"A folder name cannot hold \"*?\". Please change the backup name."},
      {L"..", fine, L"\"..\" cannot be a folder name. Please change the backup name.", L"page-9-dot-dot-refused"},
      {L".", fine, L"\".\" cannot be a folder name. Please change the backup name."},
      // Only the end is refused; a dot or a blank inside a name is fine (the
      // page drops the blanks around a name before it looks at it).
      {L"Photos.", fine, kTrailing, L"page-9-trailing-dot-refused"},
      {L"Photos .", fine, kTrailing},
      {L"v1.2 photos. . ", fine, kTrailing},
      {L"CON", fine, L"CON is the name of a device and cannot be a folder name. Please change the backup name."},
      {L"Long", ofLength(302),
       L"The destination folder has 302 characters, more than the 254 that a backup can take. Please choose a "
       L"shorter destination.",
       L"page-9-destination-too-long-refused"},
      {L"Long", ofLength(255),
       L"The destination folder has 255 characters, more than the 254 that a backup can take. Please choose a "
       L"shorter destination."},
      {L"Colon", m_destination + L"\\bad:dir",
       L"A folder name cannot hold \":\". Please type the destination again, with its drive or share only at its "
       L"beginning."},
      {L"Device", m_destination + L"\\NUL\\inner",
       L"The destination folder cannot be created. Please choose another destination."},
  };
  for (bool personal : {false, true}) {
    OpenSettingsPage(personal, false);
    for (const auto& r : refused) {
      SCOPED_TRACE(Narrow(r.name) + " to " + Narrow(r.destination) + (personal ? " (personal)" : " (quick)"));
      FillInputs(r.name, r.destination, L"");
      m_app.Click(m_main, "butn_scheduleit");
      if (r.shot && !personal) {
        const Window message = m_app.WaitSkinWindow(kMessageSkin);
        CreateDirectoryW(L"P:\\artefacts", nullptr);
        m_app.RenderWindow(message, std::wstring(L"P:\\artefacts\\") + r.shot + L".bmp");
      }
      EXPECT_EQ(AnswerMessage("butn_ok"), r.message);
      EXPECT_TRUE(m_app.IsVisible(m_main, "butn_scheduleit")) << "the page stays";
      EXPECT_EQ(StoredSchedules().size(), 0u);
      EXPECT_EQ(NewProjectFiles().size(), 0u);
    }
    m_app.Click(m_main, "butn_cancel");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup"));
  }

  // The longest destination a backup takes is stored whole.
  OpenSettingsPage(false, false);
  const std::wstring longest = ofLength(254);
  ScheduleIt(L"Longest", longest, L"", 1);
  ScheduleRecord record;
  CBackupProject project;
  ASSERT_TRUE(FindStored(L"Longest", record, project));
  EXPECT_EQ(project.path, longest);
}

}  // namespace
