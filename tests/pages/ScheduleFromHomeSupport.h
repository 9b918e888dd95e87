// Schedules made in the running backup program as its users make them: from
// the home panel to the schedule list, then the quick or personal-documents
// selection page and its schedule settings page. The user's schedule list is
// kept aside for the test and given back; the project files the program
// writes are removed afterwards.
#pragma once

#include "BackupProgramTestSupport.h"

#include "BackupProject.h"
#include "NextRun.h"
#include "StoredSchedules.h"

#include <objbase.h>

namespace schedule_from_home {

using namespace backup_program_test;

constexpr int kListId = 105;

inline std::wstring ScheduleListPath()
{
  wchar_t path[MAX_PATH] = L"";
  GetScheduleFilePath(path, MAX_PATH);
  return path;
}

inline std::wstring ProjectFolder()
{
  std::wstring folder;
  GetUserDataFolder(folder, kDefaultUserDataSubfolder);
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// The project files are read through MSXML.
struct ComScope {
  ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComScope() { CoUninitialize(); }
};

class ScheduleFromHomeTest : public BackupProgramTest {
 protected:
  void SetUp() override
  {
    BackupProgramTest::SetUp();
    m_hadList = GetFileAttributesW(ScheduleListPath().c_str()) != INVALID_FILE_ATTRIBUTES;
    m_savedList = ReadBytes(ScheduleListPath());
    DeleteFileW(ScheduleListPath().c_str());
    m_projects = ProjectFolder();
    m_projectsBefore = NamesIn(m_projects, L"*.xml");
  }
  void TearDown() override
  {
    BackupProgramTest::TearDown();
    for (const std::wstring& name : NewProjectFiles())
      DeleteFileW((m_projects + L"\\" + name).c_str());
    DeleteFileW(ScheduleListPath().c_str());
    if (m_hadList)
      WriteBytes(ScheduleListPath(), m_savedList);
  }

  std::vector<std::wstring> NewProjectFiles() const { return NamesAddedTo(m_projects, L"*.xml", m_projectsBefore); }

  // Home panel → the schedule list (page 7), with the rows expected.
  void OpenScheduleList(int rows)
  {
    m_app.Click(m_main, "chck_schedule");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup")) << "the home panel's choice opens the schedule list";
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == rows; }, 10000))
        << m_app.ListCount(m_main, kListId);
  }

  // The schedule list → page 8 or 10 → Next → page 9 or 11, with full or
  // incremental chosen on the selection page.
  void OpenSettingsPage(bool personal, bool incremental)
  {
    m_app.Click(m_main, personal ? "butn_personal" : "butn_photo");
    ASSERT_TRUE(m_app.IsVisible(m_main, personal ? "cata_14" : "chck_photo")) << (personal ? "page 10" : "page 8");
    m_app.Click(m_main, incremental ? "rado_incrementalbackup" : "rado_fullbackup");
    ASSERT_EQ(m_app.GetCheck(m_main, incremental ? "rado_incrementalbackup" : "rado_fullbackup"), 1);
    m_app.Click(m_main, "butn_next");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_scheduleit")) << (personal ? "page 11" : "page 9");
    EXPECT_FALSE(m_app.IsVisible(m_main, "butn_backup"));
  }

  void FillInputs(const std::wstring& name, const std::wstring& destination, const std::wstring& comment)
  {
    m_app.SetEditText(m_main, "edit_backup_name", name);
    m_app.SetEditText(m_main, "edit_harddisc_folder", destination);
    m_app.SetEditText(m_main, "edit_comment", comment);
  }

  // Whether each shown edit window of the main window that holds the text
  // takes input (the element's own state does not tell: the schedule panel
  // disables the window).
  std::vector<bool> ShownEditsHolding(const std::wstring& text) const
  {
    struct Search {
      std::wstring text;
      std::vector<bool> enabled;
    } search{text, {}};
    EnumChildWindows(
        reinterpret_cast<HWND>(static_cast<uintptr_t>(m_main.handle)),
        [](HWND child, LPARAM context) -> BOOL {
          auto* s = reinterpret_cast<Search*>(context);
          wchar_t name[16] = L"", held[64] = L"";
          GetClassNameW(child, name, 16);
          // An edit keeps its text itself: asked, not read from the window's caption.
          DWORD_PTR length = 0;
          SendMessageTimeoutW(child, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(held), SMTO_ABORTIFHUNG, 10000, &length);
          if (lstrcmpiW(name, L"Edit") == 0 && IsWindowVisible(child) && s->text == held)
            s->enabled.push_back(IsWindowEnabled(child) != FALSE);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.enabled;
  }

  // The name, destination and comment of the page, then Schedule it; back on
  // the schedule list once its rows are there.
  void ScheduleIt(const std::wstring& name, const std::wstring& destination, const std::wstring& comment, int rowsAfter)
  {
    FillInputs(name, destination, comment);
    m_app.Click(m_main, "butn_scheduleit");
    ASSERT_TRUE(m_app.IsVisible(m_main, "butn_AdBackup")) << "Schedule it leads back to the schedule list";
    ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.ListCount(m_main, kListId) == rowsAfter; }, 10000))
        << m_app.ListCount(m_main, kListId);
  }

  // The stored schedule of the project named so, with its project file read.
  bool FindStored(const std::wstring& name, ScheduleRecord& record, CBackupProject& project) const
  {
    for (const ScheduleRecord& stored : StoredSchedules()) {
      CProjectReader reader;
      CBackupProject read;
      if (reader.LoadFile(stored.projectPath, read, nullptr) && read.projectName == name) {
        record = stored;
        project = read;
        return true;
      }
    }
    return false;
  }

  // The project's fields as the page stored them, and its category copy: a
  // file of its own in the project folder, holding the set as it is now.
  void ExpectProject(const CBackupProject& project, const ScheduleRecord& record, const std::wstring& name,
                     const std::wstring& destination, const std::wstring& comment, int backupType, bool personal)
  {
    EXPECT_EQ(project.projectName, name);
    EXPECT_EQ(project.path, destination);
    EXPECT_EQ(project.comment, comment);
    EXPECT_EQ(project.backupType, backupType);
    EXPECT_EQ(project.backupProject, personal ? kProjectPersonal : kProjectQuick);
    EXPECT_EQ(project.destType, 1);
    EXPECT_EQ(record.enabled, 1);
    EXPECT_EQ(record.key[0], L'{');
    const std::wstring path = record.projectPath;
    EXPECT_EQ(path.rfind(m_projects + L"\\", 0), 0u) << Narrow(path);
    std::wstring categories;
    ASSERT_TRUE(GetCategoriesXmlPath(categories, personal ? 1 : 0));
    EXPECT_EQ(project.categoryName.rfind(m_projects + L"\\", 0), 0u) << Narrow(project.categoryName);
    EXPECT_NE(project.categoryName, path);
    EXPECT_NE(ReadBytes(categories).size(), 0u);
    EXPECT_EQ(ReadBytes(project.categoryName), ReadBytes(categories)) << "the project names a copy of the set";
  }

  // The list row of the name: name, next run, schedule, last run, state and
  // destination.
  std::vector<std::wstring> Row(const std::wstring& name)
  {
    for (int i = 0, count = m_app.ListCount(m_main, kListId); i < count; ++i) {
      if (m_app.ListItemText(m_main, kListId, i, 0) != name)
        continue;
      std::vector<std::wstring> cells;
      for (int column = 0; column < 6; ++column)
        cells.push_back(m_app.ListItemText(m_main, kListId, i, column));
      return cells;
    }
    return {};
  }

  // The next run of a record as the list shows it, in the user's locale.
  static std::wstring NextRunText(const ScheduleRecord& record)
  {
    SYSTEMTIME now, next{};
    GetLocalTime(&now);
    ComputeNextRun(now, record.start, next, record.kind, record.weekday);
    wchar_t date[64] = L"", clock[64] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, &next, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &next, nullptr, clock, 64);
    return std::wstring(date) + L" " + clock;
  }

  ComScope m_com;
  std::wstring m_projects;
  std::vector<std::wstring> m_projectsBefore;
  bool m_hadList = false;
  std::string m_savedList;
};

}  // namespace schedule_from_home
