// The backup program started as a process of its own and driven by element
// name, for the end-to-end tests of the backup pages: its fixture of source
// files on D:, its destination on E:, the per-user product folder it shares
// with this test program (the same product name), and helpers to walk and
// compare folders and to answer the program's message dialog.
#pragma once

#include <gtest/gtest.h>

#include <VepRemote.h>

#include <tlhelp32.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../common/RealPointer.h"
#include "../common/TestProcesses.h"
#include "../common/TextAssociation.h"
#include "../common/TestFiles.h"
#include "../common/ScratchFolder.h"
#include "../ui/app/HistoryTestSupport.h"
#include "BackupSetFile.h"
#include "CategorySet.h"
#include "DriveSettings.h"
#include "ProjectNames.h"

namespace backup_program_test {

using history_test::ReadBytes;
using history_test::WriteBytes;
using vepremote::RemoteProgram;
using vepremote::Window;

inline void DeleteTree(const std::wstring& folder) { CScratchFolder::RemoveTree(folder); }

constexpr const wchar_t kMainSkin[] = L"HVMainFrame.aui";
constexpr const wchar_t kMessageSkin[] = L"CheckGeneralDialog.aui";
constexpr const wchar_t kMonitor[] = L"dURIrizuva.exe";
constexpr const wchar_t kBackupMutex[] = L"{103AB30D-D8E5-4da8-A280-554E091AF5C1}";

// Files above this size are told by their size only.
constexpr ULONGLONG kLargestComparedFile = 16u << 20;

inline void CollectFiles(const std::wstring& folder, const std::wstring& relative,
                         std::map<std::wstring, std::string>& files)
{
  for (const FolderEntry& entry : ListFolder(folder)) {
    const std::wstring& name = entry.name;
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    if (entry.IsFolder())
      CollectFiles(folder + L"\\" + name, path, files);
    else if (entry.size > kLargestComparedFile)
      files[path] = "<size " + std::to_string(entry.size) + ">";
    else
      files[path] = ReadBytes(folder + L"\\" + name);
  }
}

inline std::map<std::wstring, std::string> FilesBelow(const std::wstring& folder)
{
  std::map<std::wstring, std::string> files;
  CollectFiles(folder, L"", files);
  return files;
}

// Empty when the two trees hold the same files with the same bytes; else what differs.
inline std::string CompareTrees(const std::map<std::wstring, std::string>& actual,
                                const std::map<std::wstring, std::string>& expected)
{
  std::string differences;
  for (const auto& file : expected) {
    auto found = actual.find(file.first);
    if (found == actual.end())
      differences += "missing " + Narrow(file.first) + "\n";
    else if (found->second != file.second)
      differences += "different " + Narrow(file.first) + "\n";
  }
  for (const auto& file : actual)
    if (!expected.count(file.first))
      differences += "extra " + Narrow(file.first) + "\n";
  return differences.size() > 2000 ? differences.substr(0, 2000) + "..." : differences;
}

inline std::vector<std::wstring> NamesIn(const std::wstring& folder, const std::wstring& pattern)
{
  std::vector<std::wstring> names;
  for (const FolderEntry& entry : ListFolder(folder, pattern))
    if (!entry.IsFolder())
      names.push_back(entry.name);
  return names;
}

// The files of the pattern in the folder that are not among those found before.
inline std::vector<std::wstring> NamesAddedTo(const std::wstring& folder, const std::wstring& pattern,
                                              const std::vector<std::wstring>& before)
{
  std::vector<std::wstring> fresh;
  for (const std::wstring& name : NamesIn(folder, pattern))
    if (std::find(before.begin(), before.end(), name) == before.end())
      fresh.push_back(name);
  return fresh;
}

// The one backup-set file in a target, read; null when there is not exactly one.
inline std::unique_ptr<BackupSetRecord> TheBackupSet(const std::wstring& target)
{
  const std::vector<std::wstring> sets = NamesIn(target, L"*.DUD");
  return sets.size() == 1 ? history_test::ReadSet(target + L"\\" + sets[0]) : nullptr;
}

// The drive that the quick and personal searches of these tests cover: an
// empty folder of the prefix's drives that only these tests write to, so
// that what other tests leave on the shared drives D: and E: is never part
// of their backups (scripts/wine-prefix.sh, tests/pages/CMakeLists.txt).
constexpr wchar_t kSearchedDrive = L'J';

// A folder of the name on the searched drive, and its mirror below a target.
inline std::wstring OnSearchedDrive(const std::wstring& name)
{
  return std::wstring(1, kSearchedDrive) + L":\\" + name;
}
inline std::wstring MirrorOnSearchedDrive(const std::wstring& target, const std::wstring& folder)
{
  return target + L"\\" + std::wstring(1, kSearchedDrive) + L"\\" + folder.substr(3);
}

// The program's state that these tests set up: the categories seeded afresh
// from the predefined files, and both sets searching only the searched drive.
inline void ResetUserState()
{
  for (int personal = 0; personal <= 1; ++personal) {
    std::wstring path;
    if (GetCategoriesXmlPath(path, personal))
      DeleteFileW(path.c_str());
    BackupDriveSetting setting;
    BackupDriveSetting::Init(setting);
    setting.driveMask = 1u << (kSearchedDrive - L'A');
    setting.mode = kDriveMaskAsStored;
    SaveBackupDriveSetting(personal, setting);
    SaveBackupSizeLimits(personal, -1, -1);
  }
}

inline std::wstring HistoryFolder()
{
  std::wstring folder;
  GetUserDataFolder(folder, L"MyBackup");
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// A test's run of the program with its own fixture and destination folders.
class BackupProgramTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    EndProcessesNamed(kMonitor);
    static int started = 0;
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++started);
    m_fixture = OnSearchedDrive(L"fx-" + tag);
    m_destination = L"E:\\dest-" + tag;
    DeleteTree(m_fixture);
    DeleteTree(m_destination);
    CreateDirectoryW(m_fixture.c_str(), nullptr);
    ResetUserState();
    // The reports the program opens go to the report probe in place of the
    // prefix's Notepad, through an association of ".txt" made here.
    m_probe = std::make_unique<TextFilesOpenWith>(L"UvReportProbe",
                                                  L"\"" + BinFolder() + L"\\pages_report_probe.exe\" \"%1\"");
    m_reportLog = m_destination + L"-opened.txt";
    DeleteFileW(m_reportLog.c_str());
    m_history = HistoryFolder();
    for (const std::wstring& name : NamesIn(m_history, L"*.DUD"))
      m_historyBefore.push_back(name);
  }
  void TearDown() override
  {
    if (m_mutex) {
      ReleaseMutex(m_mutex);
      CloseHandle(m_mutex);
    }
    m_app.Stop();
    EndProcessesNamed(kMonitor);
    m_probe.reset();
    DeleteFileW(m_reportLog.c_str());
    for (const std::wstring& name : NewHistoryFiles())
      DeleteFileW((m_history + L"\\" + name).c_str());
    DeleteTree(m_fixture);
    DeleteTree(m_destination);
  }

  void StartProgram()
  {
    vepremote::LaunchOptions options(BinFile(L"uVelmora.exe"));
    options.environment.push_back({L"UV_REPORT_PROBE_LOG", m_reportLog});
    ASSERT_TRUE(real_pointer::ParkInCorner());
    m_app.Start(options);
    m_app.SetCommandTimeout(20000);
    m_main = m_app.WaitSkinWindow(kMainSkin);
    ASSERT_TRUE(m_main);
  }

  // A sparse file of the size: nothing is read or written for its bytes.
  void AddSparseFixtureFile(const std::wstring& relative, LONGLONG bytes)
  {
    HANDLE file =
        CreateFileW((m_fixture + L"\\" + relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = bytes;
    const BOOL sized = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    ASSERT_TRUE(sized);
  }

  std::wstring AddFixtureFile(const std::wstring& relative, size_t size, char fill)
  {
    const std::wstring path = m_fixture + L"\\" + relative;
    for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
      CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    std::string bytes(size, fill);
    for (size_t i = 0; i < relative.size() && i < size; ++i)
      bytes[i] = static_cast<char>(relative[i]);
    EXPECT_TRUE(WriteBytes(path, bytes));
    m_fixtureFiles[relative] = bytes;
    return path;
  }

  std::vector<std::wstring> NewHistoryFiles() { return NamesAddedTo(m_history, L"*.DUD", m_historyBefore); }

  // Waits for the program's message dialog and answers it with the button;
  // its text.
  std::wstring AnswerMessage(const char* button)
  {
    Window box = m_app.WaitSkinWindow(kMessageSkin, 30000);
    const std::wstring text = m_app.GetText(box, "view_text");
    m_app.Click(box, button);
    m_app.WaitWindowGone(box);
    Sync();
    return text;
  }

  // Returns once the program's UI thread has finished what it was doing when
  // the call was made (the remote commands are handled on that thread).
  void Sync() { m_app.IsVisible(m_main, "Panel3"); }

  void SetCheck(const char* element, int state)
  {
    if (m_app.GetCheck(m_main, element) != state)
      m_app.Click(m_main, element);
    ASSERT_EQ(m_app.GetCheck(m_main, element), state) << element;
  }

  // Holds the backup mutex, so that a run waits at its start until Release.
  void HoldBackupMutex()
  {
    // Asked to own it at its creation, a mutex that the program already
    // opened would not be ours: it is waited for.
    m_mutex = CreateMutexW(nullptr, FALSE, kBackupMutex);
    ASSERT_NE(m_mutex, nullptr);
    ASSERT_EQ(WaitForSingleObject(m_mutex, 30000), WAIT_OBJECT_0);
  }
  void ReleaseBackupMutex()
  {
    ReleaseMutex(m_mutex);
    CloseHandle(m_mutex);
    m_mutex = nullptr;
  }

  void SaveScreenshot(const std::wstring& name)
  {
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    m_app.RenderWindow(m_main, L"P:\\artefacts\\" + name + L".bmp");
  }

  RemoteProgram m_app;
  Window m_main;
  HANDLE m_mutex = nullptr;
  // Reads the paths that the report probe was started for.
  std::wstring OpenedReports() const
  {
    const std::string bytes = ReadBytes(m_reportLog);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  }

  std::wstring m_fixture, m_destination, m_history, m_reportLog;
  std::unique_ptr<TextFilesOpenWith> m_probe;
  std::vector<std::wstring> m_historyBefore;
  std::map<std::wstring, std::string> m_fixtureFiles;
};

}  // namespace backup_program_test
