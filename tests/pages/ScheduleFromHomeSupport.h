// Schedules made in the running backup program as its users make them: from
// the home panel to the schedule list, then the quick or personal-documents
// selection page and its schedule settings page. The user's schedule list is
// kept aside for the test and given back; the project files the program
// writes are removed afterwards.
#pragma once

#include "BackupProgramTestSupport.h"

#include "BackupProject.h"
#include "NextRun.h"
#include "ShownEdits.h"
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

  HWND MainWindow() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(m_main.handle)); }

  // Whether each shown edit window of the main window that holds the text
  // takes input (the element's own state does not tell: the schedule panel
  // disables the window).
  std::vector<bool> ShownEditsHolding(const std::wstring& text) const
  {
    std::vector<bool> enabled;
    for (const ShownEdit& edit : ShownEditsOf(MainWindow()))
      if (edit.text == text)
        enabled.push_back(edit.enabled);
    return enabled;
  }

  // The pixels between the hour's last digit and the right edge of its field,
  // where the time separator follows; -1 when the time fields are not found.
  // The fields are the shown edits of one row holding the hour, the minutes
  // and the seconds from left to right; a digit is as wide as one of the
  // minutes' digits.
  int HourGapBeforeItsSeparator()
  {
    std::vector<ShownEdit> fields = ShownEditsOf(MainWindow());
    std::sort(fields.begin(), fields.end(), [](const ShownEdit& a, const ShownEdit& b) {
      return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    const std::wstring hour = m_app.GetText(m_main, "edit_time_H");
    const std::wstring minute = m_app.GetText(m_main, "edit_time_M");
    const std::wstring second = m_app.GetText(m_main, "edit_time_S");
    auto position = [](HWND edit, size_t index) {
      DWORD_PTR at = 0;
      SendMessageTimeoutW(edit, EM_POSFROMCHAR, index, 0, SMTO_ABORTIFHUNG, 10000, &at);
      return static_cast<int>(static_cast<short>(LOWORD(at)));
    };
    for (size_t i = 0; i + 2 < fields.size(); ++i) {
      const ShownEdit& h = fields[i];
      const ShownEdit& m = fields[i + 1];
      if (h.text != hour || m.text != minute || fields[i + 2].text != second || hour.empty() || minute.size() < 2 ||
          h.rect.top != m.rect.top || fields[i + 2].rect.top != h.rect.top)
        continue;
      const int digit = position(m.window, 1) - position(m.window, 0);
      RECT client{};
      GetClientRect(h.window, &client);
      return client.right - (position(h.window, hour.size() - 1) + digit);
    }
    return -1;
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
