// The schedule list's cell texts and row order, the run-now page's choice of
// its closing message, and the checks that keep keys and paths from the
// shared schedule list from naming files outside the program's own folders.
// Wine's default user locale is English (United States).
#include "BackupRunPage.h"
#include "PageHandlers.h"
#include "PagesTestSupport.h"
#include "ProjectListView.h"
#include "ProjectNames.h"
#include "ScheduleFiles.h"
#include "../common/OffScreenWindow.h"
#include "UiTextIds.h"
#include "../common/TestTimes.h"

#include <Settings.h>

#include <gtest/gtest.h>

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
