// The schedule settings pages of the quick and personal-documents backups
// inside the program's main window, in the test process: page 8 or 10, then
// page 9 or 11 with the schedule panel set to each kind, and Schedule it. The
// project file, the category copy and the schedule record are checked field
// by field; the program's schedule-only mode then runs a stored record and
// makes the backup. A failing step of Schedule it leaves nothing behind.
#include "../common/TestStarts.h"
#include "WizardPagesFrameTest.h"

#include "BackupProgramTestSupport.h"
#include "BackupProject.h"
#include "CategorySet.h"
#include "../ui/app/DialogTestSupport.h"
#include "../common/ListViewTexts.h"
#include "ProjectListView.h"
#include "QuickBackupPage.h"
#include "ScheduleFile.h"
#include "ScheduleSaving.h"
#include "StoredFileWrite.h"
#include "StoredSchedules.h"
#include "SchedulePanel.h"
#include "WizardPages.h"
#include "UiTextIds.h"

#include <VepTestHook.h>

using backup_program_test::CompareTrees;
using backup_program_test::DeleteTree;
using backup_program_test::FilesBelow;
using backup_program_test::NamesIn;
using backup_program_test::ReadBytes;
using backup_program_test::WriteBytes;

namespace {

SYSTEMTIME Tomorrow(WORD hour, WORD minute)
{
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME file;
  SystemTimeToFileTime(&now, &file);
  ULARGE_INTEGER value{{file.dwLowDateTime, file.dwHighDateTime}};
  value.QuadPart += 24ULL * 3600 * 10000000;
  file = {value.LowPart, value.HighPart};
  SYSTEMTIME day;
  FileTimeToSystemTime(&file, &day);
  day.wHour = hour;
  day.wMinute = minute;
  day.wSecond = 0;
  day.wMilliseconds = 0;
  return day;
}

void DeleteStoredSchedule(const std::wstring& key)
{
  CScheduleFile list;
  ScheduleRecord record;
  if (list.Open() && list.GetScheduleByName(key.c_str(), record) && list.DeleteSchedule(record))
    list.Save();
}

// The program's application object and main window in the test process,
// over the program's own skins, with the program's pages.
class SchedulePagesTest : public WizardPagesFrameTest {
 protected:
  void SetUp() override
  {
    WizardPagesFrameTest::SetUp();
    ASSERT_TRUE(GetUserDataFolder(m_projects, kDefaultUserDataSubfolder));
    CreateDirectoryW(m_projects.c_str(), nullptr);
    m_projectsBefore = NamesIn(m_projects, L"*.xml");
    for (const ScheduleRecord& record : StoredSchedules())
      m_keysBefore.push_back(record.key);
  }
  void TearDown() override
  {
    for (const ScheduleRecord& record : StoredSchedules())
      if (std::find(m_keysBefore.begin(), m_keysBefore.end(), record.key) == m_keysBefore.end())
        DeleteStoredSchedule(record.key);
    for (const std::wstring& name : NewProjectFiles())
      DeleteFileW((m_projects + L"\\" + name).c_str());
    WizardPagesFrameTest::TearDown();
  }

  std::vector<std::wstring> NewProjectFiles() const
  {
    return backup_program_test::NamesAddedTo(m_projects, L"*.xml", m_projectsBefore);
  }
  std::vector<ScheduleRecord> NewSchedules() const
  {
    std::vector<ScheduleRecord> fresh;
    for (const ScheduleRecord& record : StoredSchedules())
      if (std::find(m_keysBefore.begin(), m_keysBefore.end(), record.key) == m_keysBefore.end())
        fresh.push_back(record);
    return fresh;
  }

  // Page 8 or 10 as the schedule list's buttons open them: the job's type,
  // then the page.
  void OpenSelectionPage(bool personal)
  {
    m_app->GetJob()->SetBackupType(personal ? 6 : 3);
    m_app->GetJob()->Reset();
    m_frame->ShowPage(personal ? kPageSchedulePersonalDoc : kPageQuickSelectFileType1);
    VepTestPump(50);
  }
  CQuickBackupPage* SettingsPage(bool personal)
  {
    return dynamic_cast<CQuickBackupPage*>(
        m_frame->GetPage(personal ? kPagePersonalScheduleSettings : kPageQuickScheduleSettings));
  }
  void SetPanel(bool personal, int kind, int day, const SYSTEMTIME& start)
  {
    CSchedulePanel* panel = SettingsPage(personal)->GetSchedulePanel();
    ASSERT_NE(panel, nullptr);
    panel->SetKind(kind);
    panel->SetDay(day);
    panel->SetStartTime(start);
    panel->SyncData(1);
    VepTestPump(20);
  }
  void Type(const char* element, const std::wstring& text)
  {
    ASSERT_EQ(VepTestSetEditText(m_window, element, text.c_str()), 1) << element;
    VepTestPump(20);
  }
  // The window is drawn on the screen for its picture (these cases hold the
  // screen's lock), then goes back off it.
  void Render(const std::wstring& name)
  {
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    VepTestPump(50);
    VepTestRenderWindow(m_window, (L"P:\\artefacts\\" + name + L".bmp").c_str());
    SetWindowPos(m_window, nullptr, -3000, -3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    VepTestPump(20);
  }

  // The list's column widths, with the width each needs for every value of
  // it whole. The columns of a run's and the clock's texts (next run, last
  // run, status) always hold them whole; the others may cut a long value.
  struct ColumnFit {
    int total = 0;       // the widths' sum
    int wholeTotal = 0;  // what every value whole would need
  };
  ColumnFit FittedColumns(HWND list)
  {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    EXPECT_EQ(columns, 6);
    ColumnFit fit;
    for (int column = 0; column < columns; ++column) {
      const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
      EXPECT_GT(width, 0) << "column " << column;
      fit.total += width;
      int whole = width;
      for (const std::wstring& text : ListColumnTexts(list, column)) {
        // The cell's margins, and in the first column the row's image.
        const int needed =
            static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str()))) + 12 +
            (column == 0 ? 20 : 0);
        whole = std::max(whole, needed);
        if (column == 1 || column == 3 || column == 4) {
          EXPECT_GE(width, needed) << "column " << column << " cuts " << Narrow(text);
        }
      }
      fit.wholeTotal += whole;
    }
    return fit;
  }

  std::wstring m_projects;
  std::vector<std::wstring> m_projectsBefore;
  std::vector<std::wstring> m_keysBefore;
};

struct KindCase {
  const char* name;
  bool personal;
  int kind;
  int day;
  SYSTEMTIME start;   // set in the panel
  SYSTEMTIME stored;  // the record's start
};

TEST_F(SchedulePagesTest, EachKindIsStoredAsProjectCategoryCopyAndScheduleRecord)
{
  const SYSTEMTIME once = Tomorrow(10, 30);
  const SYSTEMTIME daily = Tomorrow(21, 15);
  SYSTEMTIME april = Tomorrow(6, 0);
  april.wYear = static_cast<WORD>(april.wYear + 1);
  april.wMonth = 4;
  april.wDay = 2;
  SYSTEMTIME mayThe31st = april;
  mayThe31st.wMonth = 5;
  mayThe31st.wDay = 31;
  const KindCase cases[] = {
      {"quick once", false, kScheduleOnce, 0, once, once},
      {"quick daily", false, kScheduleDaily, 0, daily, daily},
      {"quick weekly on Thursday", false, kScheduleWeekly, 4, daily, daily},
      {"quick monthly on the 31st from April", false, kScheduleMonthly, 30, april, mayThe31st},
      {"personal once", true, kScheduleOnce, 0, once, once},
      {"personal daily", true, kScheduleDaily, 0, daily, daily},
      {"personal weekly on Sunday", true, kScheduleWeekly, 0, daily, daily},
      {"personal monthly on the 15th", true, kScheduleMonthly, 14, daily,
       SYSTEMTIME{daily.wYear, daily.wMonth, 0, 15, daily.wHour, daily.wMinute, 0, 0}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t projectsBefore = NewProjectFiles().size();
    const size_t schedulesBefore = NewSchedules().size();
    OpenSelectionPage(c.personal);
    if (&c == &cases[0] || &c == &cases[4])
      Render(c.personal ? L"page-10" : L"page-8");
    if (c.personal) {
      ASSERT_TRUE(Visible("cata_14")) << "page 10";
      Click("rado_incrementalbackup");
    } else {
      ASSERT_TRUE(Visible("chck_photo")) << "page 8";
      Click("rado_fullbackup");
    }
    Click("butn_next");
    ASSERT_EQ(m_frame->GetCurrentPageId(), c.personal ? kPagePersonalScheduleSettings : kPageQuickScheduleSettings);
    EXPECT_TRUE(Visible("butn_scheduleit"));
    EXPECT_FALSE(Visible("hcata_setpsd"));
    EXPECT_EQ(Visible("view_process_name4"), c.personal);
    SetPanel(c.personal, c.kind, c.day, c.start);
    Type("edit_backup_name", c.personal ? L"Papers" : L"Pictures");
    Type("edit_harddisc_folder", L"E:\\Scheduled");
    Type("edit_comment", L"Every time");
    Render(std::wstring(L"page-") + (c.personal ? L"11" : L"9") + L"-kind-" + std::to_wstring(c.kind));
    Click("butn_scheduleit");
    // Schedule it leads to the schedule list (the home panel while the program has none).
    EXPECT_EQ(m_frame->GetCurrentPageId(),
              GetWizardPageInfo(kPageScheduleBackup)->factory ? kPageScheduleBackup : kPageHome);

    // Two new files: the category copy and the project naming it.
    const std::vector<std::wstring> made = NewProjectFiles();
    ASSERT_EQ(made.size(), projectsBefore + 2);
    const std::vector<ScheduleRecord> schedules = NewSchedules();
    ASSERT_EQ(schedules.size(), schedulesBefore + 1);
    const ScheduleRecord& record = schedules.back();
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.enabled, 1);
    if (c.kind == kScheduleWeekly || c.kind == kScheduleMonthly) {
      EXPECT_EQ(record.weekday, c.day) << "the weekday or the day of the month, kept apart from the start";
    }
    EXPECT_EQ(record.start.wYear, c.stored.wYear);
    EXPECT_EQ(record.start.wMonth, c.stored.wMonth);
    EXPECT_EQ(record.start.wDay, c.stored.wDay);
    EXPECT_EQ(record.start.wHour, c.stored.wHour);
    EXPECT_EQ(record.start.wMinute, c.stored.wMinute);
    EXPECT_EQ(record.key[0], L'{');

    auto project = std::make_unique<CBackupProject>();
    CProjectReader reader;
    ASSERT_TRUE(reader.LoadFile(record.projectPath, *project, nullptr)) << Narrow(record.projectPath);
    EXPECT_EQ(project->projectName, c.personal ? L"Papers" : L"Pictures");
    EXPECT_EQ(project->path, L"E:\\Scheduled");
    EXPECT_EQ(project->comment, L"Every time");
    EXPECT_EQ(project->backupType, c.personal ? 2 : 0) << "the selection page's full or incremental";
    EXPECT_EQ(project->backupProject, c.personal ? kProjectPersonal : kProjectQuick);
    EXPECT_EQ(project->destType, 1);
    std::wstring categories;
    GetCategoriesXmlPath(categories, c.personal ? 1 : 0);
    EXPECT_NE(project->categoryName, std::wstring(record.projectPath));
    EXPECT_EQ(ReadBytes(project->categoryName), ReadBytes(categories)) << "the project names a copy of the set";
    EXPECT_NE(ReadBytes(categories).size(), 0u);
  }
  // Every Schedule it, within a second or not, made files of its own.
  const std::vector<std::wstring> made = NewProjectFiles();
  EXPECT_EQ(made.size(), 16u);

  // The schedule list shows them: its columns share the list's width, the
  // run's and the clock's values whole, and nothing lies beyond the right
  // edge.
  ASSERT_EQ(m_frame->GetCurrentPageId(), kPageScheduleBackup);
  HWND list = GetDlgItem(m_frame->GetHwnd(), kProjectListId);
  ASSERT_TRUE(list);
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_LE(FittedColumns(list).total, client.right) << "the columns lie within the list";
  Render(L"page-7-fitted-columns");
}

TEST_F(SchedulePagesTest, LongValuesAreCutSoThatEveryColumnStaysInTheList)
{
  // Two schedules with names of 13 characters, a monthly one on the 30th and
  // one that runs once, into a long destination; the second has run once.
  const SYSTEMTIME once = Tomorrow(11, 0);
  const struct {
    bool personal;
    int kind, day;
    const wchar_t* name;
  } made[] = {{false, kScheduleMonthly, 29, L"Holiday album"}, {true, kScheduleOnce, 0, L"Family papers"}};
  for (const auto& m : made) {
    OpenSelectionPage(m.personal);
    Click("butn_next");
    SetPanel(m.personal, m.kind, m.day, once);
    Type("edit_backup_name", m.name);
    Type("edit_harddisc_folder", L"E:\\Scheduled backups of the family\\Every picture");
    Click("butn_scheduleit");
  }
  const std::vector<ScheduleRecord> schedules = NewSchedules();
  ASSERT_EQ(schedules.size(), 2u);
  {
    CScheduleFile file;
    ASSERT_TRUE(file.Open());
    // As the schedule runner records a run that succeeded, today at 4:07 PM.
    ScheduleRecord ran = schedules[0].kind == kScheduleOnce ? schedules[0] : schedules[1];
    GetLocalTime(&ran.lastRun);
    ran.lastRun.wHour = 16;
    ran.lastRun.wMinute = 7;
    ran.lastResult = 0;
    xmlNodePtr node = nullptr;
    ASSERT_TRUE(file.FindNode(ran.key, node));
    ASSERT_TRUE(file.UpdateNode(node, ran));
    ASSERT_TRUE(file.Save());
  }
  m_frame->ShowPage(kPageHome);
  VepTestPump(20);
  m_frame->ShowPage(kPageScheduleBackup);
  VepTestPump(50);
  ASSERT_EQ(m_frame->GetCurrentPageId(), kPageScheduleBackup);
  HWND list = GetDlgItem(m_frame->GetHwnd(), kProjectListId);
  ASSERT_TRUE(list);
  std::vector<std::wstring> lastRuns = ListColumnTexts(list, 3);
  ASSERT_NE(
      std::find_if(lastRuns.begin(), lastRuns.end(),
                   [](const std::wstring& text) { return text.find(L"4:07 PM (Succeeded)") != std::wstring::npos; }),
      lastRuns.end())
      << "the last run as the list shows it";
  RECT client{};
  GetClientRect(list, &client);
  const ColumnFit fit = FittedColumns(list);
  EXPECT_GT(fit.wholeTotal, client.right) << "the values need more than the list's width";
  EXPECT_LE(fit.total, client.right) << "every column stays in the list";
  EXPECT_FALSE(Visible("hscrl")) << "nothing to scroll sideways to";
  Render(L"page-7-long-values");
  // Nothing lies beyond the right edge: a scroll sideways moves nothing.
  SendMessageW(list, LVM_SCROLL, fit.wholeTotal, 0);
  VepTestPump(50);
  SCROLLINFO bar{sizeof bar, SIF_ALL};
  EXPECT_TRUE(!GetScrollInfo(list, SB_HORZ, &bar) || bar.nPos == 0) << bar.nPos;
}

// Runs the program in its schedule-only mode on a stored record, as the
// schedule runner starts it; its exit code, or -1 when it did not end in time.
int RunScheduleOnly(const ScheduleRecord& record, const std::wstring& folder)
{
  std::wstring command = L"\"" + BinFolder() + L"\\uVelmora.exe\" /ScheduleOnly:\"" + record.projectPath +
                         L"\" /PrjGUID:\"" + record.key + L"\" /Folder:\"" + folder + L"\"";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  if (!StartTestProcess(nullptr, &command[0], FALSE, 0, nullptr, BinFolder().c_str(), &startup, &process))
    return -1;
  const DWORD waited = WaitForSingleObject(process.hProcess, 240000);
  DWORD code = static_cast<DWORD>(-1);
  if (waited == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return waited == WAIT_OBJECT_0 ? static_cast<int>(code) : -1;
}

TEST_F(SchedulePagesTest, TheScheduleOnlyModeRunsWhatTheQuickAndPersonalPagesStored)
{
  const std::wstring fixture = backup_program_test::OnSearchedDrive(L"sched-" + std::to_wstring(GetCurrentProcessId()));
  const std::wstring destination = L"E:\\sched-" + std::to_wstring(GetCurrentProcessId());
  DeleteTree(fixture);
  DeleteTree(destination);
  CreateDirectoryW(fixture.c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(fixture + L"\\beach.jpg", "a holiday picture"));
  ASSERT_TRUE(WriteBytes(fixture + L"\\letter.txt", "Dear reader"));
  ASSERT_TRUE(WriteBytes(fixture + L"\\budget.xls", "numbers"));

  for (bool personal : {false, true}) {
    SCOPED_TRACE(personal ? "personal" : "quick");
    OpenSelectionPage(personal);
    Click("butn_next");
    SetPanel(personal, kScheduleDaily, 0, Tomorrow(3, 0));
    Type("edit_backup_name", personal ? L"Papers" : L"Pictures");
    Type("edit_harddisc_folder", destination);
    Click("butn_scheduleit");
    const std::vector<ScheduleRecord> schedules = NewSchedules();
    ASSERT_FALSE(schedules.empty());
    const std::wstring target = destination + (personal ? L"\\Papers" : L"\\Pictures");
    EXPECT_EQ(RunScheduleOnly(schedules.back(), target), 0);
    const std::wstring mirror = backup_program_test::MirrorOnSearchedDrive(target, fixture);
    if (personal) {
      EXPECT_EQ(CompareTrees(FilesBelow(mirror), {{L"letter.txt", "Dear reader"}, {L"budget.xls", "numbers"}}), "");
      std::wstring categories;
      GetCategoriesXmlPath(categories, 1);
      EXPECT_EQ(ReadBytes(target + L"\\TovBackup.diz"), ReadBytes(categories)) << "the personal set";
    } else {
      EXPECT_EQ(CompareTrees(FilesBelow(mirror), {{L"beach.jpg", "a holiday picture"}}), "");
    }
    EXPECT_NE(GetFileAttributesW((target + L"\\TovBackupedFlag").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the run finished its target";
  }
  DeleteTree(fixture);
  DeleteTree(destination);
}

TEST_F(SchedulePagesTest, TabMovesTheFocusThroughThePagesFieldsInOrder)
{
  OpenSelectionPage(false);
  Click("butn_next");
  SetPanel(false, kScheduleOnce, 0, Tomorrow(8, 0));
  auto native = [&](const char* name) { return vep::GetNativeWindow(VepTestFindElement(m_window, name)); };
  const char* const order[] = {"edit_harddisc_folder", "edit_backup_name", "edit_comment",
                               "edit_time_H1",         "edit_time_M1",     "edit_time_S1",
                               "edit_time_H",          "edit_time_M",      "edit_time_S"};
  SetFocus(native(order[0]));
  for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
    SCOPED_TRACE(order[i]);
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(GetFocus(), WM_CHAR, L'\t', 0);
    VepTestPump(10);
    EXPECT_EQ(GetFocus(), native(order[i]));
  }
  EXPECT_EQ(VepTestGetText(m_window, "edit_comment", nullptr, 0), 0) << "no tab character was typed";
}

TEST_F(SchedulePagesTest, ScheduleItTwiceInOneSecondGivesDistinctProjectFiles)
{
  OpenSelectionPage(false);
  Click("butn_next");
  SetPanel(false, kScheduleDaily, 0, Tomorrow(8, 0));
  Type("edit_harddisc_folder", L"E:\\Scheduled");
  CWizardPage* page = m_frame->GetPage(kPageQuickScheduleSettings);
  ASSERT_NE(page, nullptr);
  Click("butn_scheduleit");
  m_frame->ShowPage(kPageQuickScheduleSettings);
  VepTestPump(20);
  Click("butn_scheduleit");
  const std::vector<ScheduleRecord> schedules = NewSchedules();
  ASSERT_EQ(schedules.size(), 2u);
  EXPECT_STRNE(schedules[0].projectPath, schedules[1].projectPath);
  EXPECT_STRNE(schedules[0].key, schedules[1].key);
  EXPECT_EQ(NewProjectFiles().size(), 4u);
}

// The category copy alone: the set's file byte for byte under a new name of
// the project folder, handed to the project's writer. A set's file that
// cannot be read for it refuses the schedule before the project is written
// and leaves no file of it; so does a copy the disk refuses.
TEST_F(SchedulePagesTest, TheCategoryCopyHoldsTheSetsFileOrRefusesTheScheduleBeforeItsProject)
{
  CScratchFolder scratch;
  // Larger than a piece of the copy, so that it is copied in several.
  std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
  for (int i = 0; bytes.size() < 300000; ++i)
    bytes += "<CATEGORY NAME=\"c" + std::to_string(i) + "\"/>";
  const std::wstring source = scratch.Write(L"MyPersonalCategories.xml", bytes);
  const SYSTEMTIME start = Tomorrow(8, 0);
  enum class Block { kNone, kSourceHeld, kWritesRefused };
  const struct {
    const char* name;
    Block block;
  } cases[] = {
      {"whole", Block::kNone}, {"set's file held", Block::kSourceHeld}, {"writes refused", Block::kWritesRefused}};
  for (const auto& c : cases) {
    std::vector<std::wstring> handed;
    const ScheduleProjectWriter writer = [&](const std::wstring& project, const std::wstring& copy) {
      handed.push_back(copy);
      return WriteStoredFile(project.c_str(), std::string("<PROJECT/>")) ? 1 : 0;
    };
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.block == Block::kSourceHeld)
      held = CreateFileW(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (c.block == Block::kWritesRefused)
      SetStoredWriteLimit(0);
    std::wstring seen;
    if (c.block != Block::kNone) {
      WhenWindowOpens(kGeneralDialogSkin, [&](HWND box) {
        seen = ElementText(box, "view_text");
        VepTestClick(box, "butn_ok");
      });
    }
    SavedSchedule saved;
    const int stored = SaveNewSchedule(source, writer, kScheduleWeekly, start, 2, &saved);
    SetStoredWriteLimit(SIZE_MAX);
    if (held != INVALID_HANDLE_VALUE)
      CloseHandle(held);
    if (c.block == Block::kNone) {
      ASSERT_EQ(stored, 1);
      EXPECT_EQ(ReadBytes(saved.categoryCopy), bytes);
      EXPECT_EQ(handed, std::vector<std::wstring>{saved.categoryCopy});
      EXPECT_EQ(NewProjectFiles().size(), 2u) << "the copy and the project";
      ASSERT_EQ(NewSchedules().size(), 1u);
      DeleteStoredSchedule(saved.key);
      for (const std::wstring& name : NewProjectFiles())
        DeleteFileW((m_projects + L"\\" + name).c_str());
      continue;
    }
    EXPECT_EQ(stored, 0) << c.name;
    EXPECT_EQ(seen, LoadUiText(kScheduleNotSavedText)) << c.name;
    EXPECT_TRUE(handed.empty()) << c.name << ": the project was written without its copy";
    EXPECT_TRUE(NewProjectFiles().empty()) << c.name;
    EXPECT_TRUE(NewSchedules().empty()) << c.name;
  }
  EXPECT_EQ(ReadBytes(source), bytes) << "the set's file is only read";
}

TEST_F(SchedulePagesTest, AScheduleListThatCannotBeSavedLeavesNoProjectFileBehind)
{
  wchar_t listPath[MAX_PATH];
  ASSERT_TRUE(GetScheduleFilePath(listPath, MAX_PATH));
  // The list cannot be replaced while another program holds it open without sharing.
  const std::string before = ReadBytes(listPath);
  HANDLE held = CreateFileW(listPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  OpenSelectionPage(true);
  Click("butn_next");
  SetPanel(true, kScheduleWeekly, 2, Tomorrow(8, 0));
  Type("edit_harddisc_folder", L"E:\\Scheduled");
  std::wstring seen;
  WhenWindowOpens(kGeneralDialogSkin, [&](HWND box) {
    seen = ElementText(box, "view_text");
    VepTestClick(box, "butn_ok");
  });
  Click("butn_scheduleit");
  CloseHandle(held);
  EXPECT_EQ(seen, LoadUiText(kScheduleNotSavedText));
  EXPECT_EQ(m_frame->GetCurrentPageId(), kPagePersonalScheduleSettings) << "the page stays";
  EXPECT_TRUE(NewProjectFiles().empty()) << "neither the project nor the category copy stays";
  EXPECT_TRUE(NewSchedules().empty());
  if (before.empty())
    DeleteFileW(listPath);
}

}  // namespace
