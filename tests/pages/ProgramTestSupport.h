// The backup program started as its own process for the page tests: a copy
// of the program in a folder of its own, so that its product settings
// ("HVBackup.set") and its monitor coupling ("VERezarir.set") are the test's;
// the user's schedule list kept aside and given back; and stored schedules as
// the schedule pages write them.
//
// The copy's saves of the schedule list reach the copy's own main window and
// a monitor stand-in of its own; the test's saves reach neither, so a change
// the test makes is one the program has not heard of.
#pragma once

#include <gtest/gtest.h>

#include <VepRemote.h>

#include <commctrl.h>
#include <objbase.h>
#include <tlhelp32.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../common/TestProcesses.h"
#include "../common/TestFiles.h"
#include "EngineTestKit.h"
#include "Format.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"
#include "ScheduleTestKit.h"
#include "../common/TestTimes.h"

namespace pages_program {

constexpr const wchar_t kMainSkin[] = L"HVMainFrame.aui";
constexpr const wchar_t kMessageSkin[] = L"CheckGeneralDialog.aui";
constexpr const wchar_t kMonitorClass[] = L"PagesProgramTestMonitor";
constexpr const wchar_t kMonitorTitle[] = L"Pages program test monitor";
constexpr int kListId = 105;

using Settings = std::vector<std::pair<std::wstring, std::wstring>>;  // "Section/Key", value

// The program and what it loads, copied into <bin>\pages-program.
class CProgramCopy {
 public:
  void Make(const Settings& settings, bool withScheduleRunner = true)
  {
    m_folder = BinFolder() + L"\\pages-program\\";
    CreateDirectoryW(m_folder.c_str(), nullptr);
    CreateDirectoryW((m_folder + L"UI").c_str(), nullptr);
    const std::wstring bin = BinFolder() + L"\\";
    for (const wchar_t* file :
         {L"uVelmora.exe", L"VepCore.dll", L"VepUIEngine.dll", L"VepUIImage.dll", L"VepUIInter.dll", L"uQYDLL.dll",
          L"uSnavel_ws03.dll", L"uSnavel_xp.dll", L"uDorvance.dll", L"Res_DLL.DLL", L"FaldorRes.dll", L"dURIrizuva.exe",
          L"PredefinedCategoriesQ.xml", L"PredefinedCategoriesS.xml", L"RestoreAutorun.dat"})
      CopyFileW((bin + file).c_str(), (m_folder + file).c_str(), FALSE);
    if (withScheduleRunner)
      CopyFileW((bin + L"uPlenwick.dll").c_str(), (m_folder + L"uPlenwick.dll").c_str(), FALSE);
    else
      DeleteFileW((m_folder + L"uPlenwick.dll").c_str());
    for (const FolderEntry& entry : ListFolder(bin + L"UI"))
      if (!entry.IsFolder())
        CopyFileW((bin + L"UI\\" + entry.name).c_str(), (m_folder + L"UI\\" + entry.name).c_str(), FALSE);
    const std::wstring productSettings = m_folder + L"HVBackup.set";
    DeleteFileW(productSettings.c_str());
    for (const auto& setting : settings) {
      const size_t slash = setting.first.find(L'/');
      WritePrivateProfileStringW(setting.first.substr(0, slash).c_str(), setting.first.substr(slash + 1).c_str(),
                                 setting.second.c_str(), productSettings.c_str());
    }
    const std::wstring coupling = m_folder + L"VERezarir.set";
    WritePrivateProfileStringW(L"ZTEXE", L"ClassName", L"Kovalume2FHalvenor", coupling.c_str());
    WritePrivateProfileStringW(L"ZTEXE", L"WindowName", L"HV Backup", coupling.c_str());
    WritePrivateProfileStringW(L"VERezarir", L"ClassName", kMonitorClass, coupling.c_str());
    WritePrivateProfileStringW(L"VERezarir", L"WindowName", kMonitorTitle, coupling.c_str());
  }
  std::wstring Program() const { return m_folder + L"uVelmora.exe"; }
  const std::wstring& Folder() const { return m_folder; }

 private:
  std::wstring m_folder;
};

inline void EndMonitors() { EndProcessesNamed(L"dURIrizuva.exe"); }

inline std::wstring ScheduleListPath()
{
  wchar_t path[MAX_PATH] = L"";
  GetScheduleFilePath(path, MAX_PATH);
  return path;
}

// One stored schedule: its project file, written as a schedule page writes it.
struct Schedule {
  std::wstring name;
  std::wstring projectFile;
  std::wstring prjId, stopId;
  std::wstring categoryFile;
  ScheduleRecord record;
};

inline std::string Narrow(const std::wstring& text)
{
  std::string out;
  for (wchar_t c : text)
    out += static_cast<char>(c);
  return out;
}

inline std::string Xml(const std::wstring& text)
{
  std::string out;
  for (char c : Narrow(text)) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

// A project file named after the schedule in the user's "BackupProject"
// folder (or at `file`), of a kind 0 quick, 1 personal, 2 advanced.
inline Schedule WriteProject(const std::wstring& name, int projectKind, const std::wstring& destination,
                             const std::string& contentXml = std::string(), std::wstring file = std::wstring(),
                             const std::wstring& categoryFile = std::wstring())
{
  Schedule schedule;
  schedule.name = name;
  if (file.empty()) {
    GetUserDataFolder(file, L"BackupProject");
    CreateDirectoryW(file.c_str(), nullptr);
    file += L"\\pages-test-" + name + L".xml";
  }
  schedule.projectFile = file;
  schedule.prjId = schedtest::NewGuidText();
  schedule.stopId = schedtest::NewGuidText();
  schedule.categoryFile = categoryFile;
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project prjID=\"" + Narrow(schedule.prjId) +
                          "\" StopID=\"" + Narrow(schedule.stopId) + "\"><Backup><Option><ProjectName>" + Xml(name) +
                          "</ProjectName><BackupType>0</BackupType><CategoryName>" + Xml(categoryFile) +
                          "</CategoryName><DestType>1</DestType><Path>" + Xml(destination) + "</Path><BackupProject>" +
                          std::to_string(projectKind) +
                          "</BackupProject><FilterHiddenFile>1</FilterHiddenFile></Option><Content>" + contentXml +
                          "</Content></Backup></Project>\r\n";
  testkit::WriteBytes(file, xml);
  ScheduleRecord& record = schedule.record;
  record.enabled = 1;
  wcsncpy(record.projectPath, file.c_str(), kScheduleProjectPathChars - 1);
  wcsncpy(record.key, schedtest::NewGuidText().c_str(), kScheduleKeyChars - 1);
  return schedule;
}

using testtime::At;

inline void StoreSchedules(const std::vector<Schedule*>& schedules)
{
  CScheduleFile list;
  ASSERT_TRUE(list.Open());
  for (Schedule* schedule : schedules)
    ASSERT_TRUE(list.AddSchedule(schedule->record));
  ASSERT_TRUE(list.Save());
}

inline bool ReadStored(const std::wstring& key, ScheduleRecord& record) { return schedtest::ReadSchedule(key, record); }

inline bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute;
}

// The row of the list that shows the name, or -1.
inline int RowOf(vepremote::RemoteProgram& app, const vepremote::Window& main, const std::wstring& name)
{
  for (int i = 0, count = app.ListCount(main, kListId); i < count; ++i)
    if (app.ListItemText(main, kListId, i, 0) == name)
      return i;
  return -1;
}

inline std::vector<std::wstring> Column(vepremote::RemoteProgram& app, const vepremote::Window& main, int column)
{
  std::vector<std::wstring> texts;
  for (int i = 0, count = app.ListCount(main, kListId); i < count; ++i)
    texts.push_back(app.ListItemText(main, kListId, i, column));
  return texts;
}

// Clicks a column of the list's header as the pointer would; the columns
// have their default widths.
inline void ClickColumn(const vepremote::Window& main, int column)
{
  static const int kWidths[] = {120, 100, 200, 160, 80, 140};
  int x = kWidths[column] / 2;
  for (int i = 0; i < column; ++i)
    x += kWidths[i];
  HWND list = GetDlgItem(reinterpret_cast<HWND>(static_cast<uintptr_t>(main.handle)), kListId);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 6));
  PostMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(x, 6));
}

// The message the program shows next: its text, after answering with the button.
inline std::wstring AnswerMessage(vepremote::RemoteProgram& app, const std::string& button)
{
  vepremote::Window box;
  try {
    box = app.WaitSkinWindow(kMessageSkin, 30000);
  } catch (const vepremote::RemoteError& error) {
    // A failure of the step, whose expected text then says which it was.
    ADD_FAILURE() << "no message to answer with " << button << ": " << error.what();
    return std::wstring();
  }
  const std::wstring text = app.GetText(box, "view_text");
  if (!app.IsVisible(box, button)) {
    ADD_FAILURE() << "no " << button << " on the message \"" << Narrow(text) << "\"";
    for (const char* any : {"butn_ok", "butn_no", "butn_cancel", "butn_close"})
      if (app.IsVisible(box, any)) {
        app.Click(box, any);
        break;
      }
    app.WaitWindowGone(box);
    return text;
  }
  app.Click(box, button);
  app.WaitWindowGone(box);
  return text;
}

}  // namespace pages_program
