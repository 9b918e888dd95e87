// The restore program end to end: a backup made by the copy engine and
// recorded as the backup pages record it, the restore chosen in uVelmora's
// history (driven through the remote test mode), then the restore program it
// starts from the backup's own kit, driven from this process by its controls.
#include <gtest/gtest.h>

#include <VepRemote.h>

#include "../common/TestStarts.h"
#include "../common/RealPointer.h"
#include "BackupSetRecording.h"
#include "EngineTestKit.h"
#include "HostEntries.h"
#include "RestoreDriver.h"
#include "RestoreIds.h"
#include "../common/TestWaits.h"

#include <map>
#include <set>

using namespace testkit;
using namespace restoretest;
using vepremote::RemoteProgram;

namespace {

constexpr wchar_t kArtefacts[] = L"P:\\artefacts\\";

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A started program; ended at the end of the case when still running.
class StartedProgram {
 public:
  StartedProgram(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder)
  {
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (StartTestProcess(program.c_str(), &line[0], FALSE, 0, nullptr, folder.empty() ? nullptr : folder.c_str(),
                         &startup, &m_info))
      CloseHandle(m_info.hThread);
  }
  ~StartedProgram()
  {
    if (!m_info.hProcess)
      return;
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(m_info.hProcess, 9);
    CloseHandle(m_info.hProcess);
  }
  DWORD Id() const { return m_info.dwProcessId; }

 private:
  PROCESS_INFORMATION m_info{};
};

class RestoreProgramTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    m_source = FreshFolder(L'D');
    m_target = FreshFolder(L'E') + L"Holiday";
    m_out = FreshFolder(L'D', L".out");
    m_files = {m_source + L"photos\\a.jpg", m_source + L"photos\\2025\\b.jpg", m_source + L"letter.txt",
               m_source + L"big.bin"};
    m_contents = {"photo a", "photo b", "a letter", Pattern(250000)};
    for (size_t i = 0; i < m_files.size(); ++i)
      WriteBytes(m_files[i], m_contents[i]);
    m_name = L"Restore test " + std::to_wstring(GetCurrentProcessId());
  }
  void TearDown() override
  {
    CloseRestorePrograms(false);
    if (!m_historyFile.empty())
      DeleteFileW(m_historyFile.c_str());
  }

  // The backup as the window's run leaves it: the mirror with its kit, the
  // backup-set file in the target and its copy in the user's history.
  void MakeBackup()
  {
    ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0"});
    TestLists lists;
    lists.Add(m_files);
    CBackupEngine engine(&lists.lists, m_target.c_str(), L"Pictures and a letter", 0);
    BackupResultRecord result;
    wcscpy(result.backupName, m_name.c_str());
    ASSERT_EQ(engine.Run(&result), kEngineSucceeded);
    ASSERT_TRUE(Exists(m_target + L"\\uFaldor.exe")) << "the kit is in the target";
    BackupSetRecord record = MakeFinishedBackupSetRecord(result, engine.GetResultBlock(), true, 2);
    wcscpy(record.projectName, m_name.c_str());
    ASSERT_EQ(RecordFinishedBackup(record, m_target.c_str(), &m_setFile, &m_historyFile), 1);
  }

  void ExpectRestoredBelow(const std::wstring& folder)
  {
    for (size_t i = 0; i < m_files.size(); ++i) {
      const std::wstring restored = folder + L"D" + m_files[i].substr(2);
      EXPECT_EQ(ReadBytes(restored), m_contents[i]) << Narrow(restored);
    }
  }

  // Presses "Restore all", answers yes where the original places are asked
  // about, and waits for the summary it ends with.
  void RestoreAll(CRestoreProgram& program, bool toFolder, HWND& summary)
  {
    PressButton(program.Window(), IDC_RESTORE_ALL);
    if (!toFolder) {
      HWND confirm = program.WaitDialog(L"Restore to the original places?");
      ASSERT_NE(confirm, nullptr) << Narrow(program.Status());
      ASSERT_TRUE(program.Answer(confirm, IDYES));
    }
    summary = program.WaitDialog(L"Restore finished");
    ASSERT_NE(summary, nullptr) << Narrow(program.Status());
  }

  // Presses a restore button and reads the summary it ends with.
  std::wstring RestoreAndReadSummary(CRestoreProgram& program, int button, const std::wstring& screenshot = L"")
  {
    PressButton(program.Window(), button);
    HWND summary = program.WaitDialog(L"Restore finished");
    if (!summary)
      return L"(no summary; status: " + program.Status() + L")";
    const std::wstring text = ControlText(summary, IDC_SUMMARY_TEXT);
    if (!screenshot.empty())
      program.Screenshot(summary, kArtefacts + screenshot);
    program.Answer(summary, IDOK);
    return text;
  }

  std::wstring m_source, m_target, m_out, m_name, m_setFile, m_historyFile;
  std::vector<std::wstring> m_files;
  std::vector<std::string> m_contents;
};

TEST_F(RestoreProgramTest, FromTheHistoryAllToAFolderThenOneFileOverAChangedOneAfterAsking)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring log = m_out + L"started.txt";
  RemoteProgram app;
  vepremote::LaunchOptions options(L"P:\\uVelmora.exe");
  options.environment.push_back({L"UV_FALDOR_LOG", log});
  ASSERT_TRUE(real_pointer::ParkInCorner());
  app.Start(options);
  vepremote::Window main = app.WaitSkinWindow(L"HVMainFrame.aui");
  app.Hover(main, "chck_restore");
  app.Click(main, "chck_restorefromhd");
  vepremote::Window history = app.WaitSkinWindow(L"backuphistory.aui");
  int row = -1;
  ASSERT_TRUE(RemoteProgram::WaitUntil(
      [&] {
        for (int i = 0, count = app.ListCount(history, "folder_source"); i < count; ++i) {
          if (app.ListItemText(history, "folder_source", i, 0) == m_name)
            row = i;
        }
        return row >= 0;
      },
      10000));
  app.ListSelectRow(history, "folder_source", row);
  app.Click(history, "butn_ok");
  app.WaitWindowGone(history);

  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(0));
  EXPECT_NE(ReadBytes(log).find("module=" + Narrow(m_target) + "\\uFaldor.exe"), std::string::npos)
      << "the kit in the target runs: " << ReadBytes(log);
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), m_name);
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_COMMENT), L"Pictures and a letter");
  EXPECT_FALSE(ControlText(program.Window(), IDC_RESTORE_TIME).empty());
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup"));
  std::vector<std::wstring> paths;
  for (const TreeNode& node : program.Tree())
    paths.push_back(node.path);
  const std::wstring top = m_source.substr(0, m_source.size() - 1);
  const std::vector<std::wstring> expected = {L"D:",
                                              top,
                                              top + L"\\photos",
                                              top + L"\\photos\\2025",
                                              top + L"\\photos\\2025\\b.jpg",
                                              top + L"\\photos\\a.jpg",
                                              top + L"\\big.bin",
                                              top + L"\\letter.txt"};
  EXPECT_EQ(paths, expected);
  program.Screenshot(program.Window(), std::wstring(kArtefacts) + L"restore-program.bmp");

  // All of it into a folder of the user's choice, byte for byte.
  program.ChooseFolder(m_out);
  const std::wstring all = RestoreAndReadSummary(program, IDC_RESTORE_ALL, L"restore-summary.bmp");
  EXPECT_NE(all.find(L"Restored: 4 of 4 files"), std::wstring::npos) << Narrow(all);
  EXPECT_NE(all.find(L"    " + m_out + L"D" + m_files[3].substr(2) + L"\r\n"), std::wstring::npos)
      << "the restored files are listed: " << Narrow(all);
  ExpectRestoredBelow(m_out);

  // One file back to its original place, over a file changed since.
  WriteBytes(m_files[0], "changed since the backup");
  program.ChooseOriginalPlaces();
  ASSERT_TRUE(program.SetChecked(top + L"\\photos\\a.jpg", true));
  // The original places are asked about once before anything is replaced there.
  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  HWND confirm = program.WaitDialog(L"Restore to the original places?");
  ASSERT_NE(confirm, nullptr) << Narrow(program.Status());
  ASSERT_TRUE(program.Answer(confirm, IDNO));
  EXPECT_EQ(program.WaitDialog(L"Replace file?", 500), nullptr) << "No restores nothing";
  EXPECT_EQ(ReadBytes(m_files[0]), "changed since the backup");
  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  confirm = program.WaitDialog(L"Restore to the original places?");
  ASSERT_NE(confirm, nullptr);
  program.Screenshot(confirm, std::wstring(kArtefacts) + L"restore-confirm-original.bmp");
  ASSERT_TRUE(program.Answer(confirm, IDYES));
  HWND ask = program.WaitDialog(L"Replace file?");
  ASSERT_NE(ask, nullptr) << Narrow(program.Status());
  EXPECT_EQ(ControlText(ask, IDC_ASK_PATH), m_files[0]);
  const std::wstring question = ControlText(ask, IDC_ASK_TEXT);
  EXPECT_NE(question.find(L"\"a.jpg\""), std::wstring::npos) << Narrow(question);
  EXPECT_NE(question.find(L"it is newer than the backup's copy"), std::wstring::npos) << Narrow(question);
  EXPECT_NE(question.find(L"Backup's copy: 7 bytes"), std::wstring::npos) << Narrow(question);
  EXPECT_NE(question.find(L"At the destination: 24 bytes"), std::wstring::npos) << Narrow(question);
  program.Screenshot(ask, std::wstring(kArtefacts) + L"restore-replace-question.bmp");
  // The question looks as it answers: the focus and the default look are on
  // No, the answer that keeps the user's file, and Enter gives it.
  GUITHREADINFO gui{sizeof gui};
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(ask, nullptr), &gui));
  EXPECT_EQ(gui.hwndFocus, GetDlgItem(ask, IDNO));
  EXPECT_EQ(LOWORD(SendMessageW(ask, DM_GETDEFID, 0, 0)), IDNO);
  EXPECT_TRUE(SendMessageW(GetDlgItem(ask, IDNO), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  EXPECT_FALSE(SendMessageW(GetDlgItem(ask, IDYES), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  PostMessageW(gui.hwndFocus ? gui.hwndFocus : ask, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(gui.hwndFocus ? gui.hwndFocus : ask, WM_KEYUP, VK_RETURN, 0xC0000001);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(ask); }, 10000)) << "Enter answers the question";
  HWND summary = program.WaitDialog(L"Restore finished");
  ASSERT_NE(summary, nullptr);
  const std::wstring kept = ControlText(summary, IDC_SUMMARY_TEXT);
  EXPECT_NE(kept.find(L"Kept at the destination (not replaced): 1"), std::wstring::npos) << Narrow(kept);
  // The summary names the file it kept, not only how many.
  EXPECT_NE(kept.find(L"Kept at the destination, not replaced:\r\n    " + m_files[0] + L"\r\n"), std::wstring::npos)
      << Narrow(kept);
  program.Screenshot(summary, std::wstring(kArtefacts) + L"restore-summary-kept.bmp");
  program.Answer(summary, IDOK);
  EXPECT_EQ(ReadBytes(m_files[0]), "changed since the backup") << "No keeps the changed file";

  PressButton(program.Window(), IDC_RESTORE_CHECKED);
  confirm = program.WaitDialog(L"Restore to the original places?");
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(program.Answer(confirm, IDYES));
  ask = program.WaitDialog(L"Replace file?");
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(program.Answer(ask, IDYES));
  summary = program.WaitDialog(L"Restore finished");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(ControlText(summary, IDC_SUMMARY_TEXT).find(L"Restored: 1 of 1 file\r\n"), std::wstring::npos);
  program.Answer(summary, IDOK);
  EXPECT_EQ(ReadBytes(m_files[0]), m_contents[0]) << "Yes puts the backup's copy back";
  for (size_t i = 1; i < m_files.size(); ++i)
    EXPECT_EQ(ReadBytes(m_files[i]), m_contents[i]) << "only the checked file was touched";
  EXPECT_EQ(program.Close(), 0);
}

TEST_F(RestoreProgramTest, FromTheTargetsOwnKitWithTheTargetAsWorkingFolder)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring setName = m_setFile.substr(m_setFile.find_last_of(L'\\') + 1);
  // The target holds only what the run left there: no library of the program folder.
  StartedProgram kit(m_target + L"\\uFaldor.exe", L"/F:\"" + setName + L"\"", m_target);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(kit.Id()));
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), m_name);
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup"));
  program.ChooseFolder(m_out + L"new\\folder");
  const std::wstring summary = RestoreAndReadSummary(program, IDC_RESTORE_ALL);
  EXPECT_NE(summary.find(L"Restored: 4 of 4 files"), std::wstring::npos) << Narrow(summary);
  ExpectRestoredBelow(m_out + L"new\\folder\\");
  EXPECT_EQ(program.Close(), 0);
}

TEST_F(RestoreProgramTest, ADamagedOrMissingBackupGetsAClearMessageAndChangesNothing)
{
  WriteBytes(m_out + L"damaged.DUD", "<?xml version=\"1.0\"?><BACKUPSET><BACKUP><PROJECTNAME>Half");
  // Beside subfolders that look like a mirror: still no backup.
  WriteBytes(m_out + L"C\\Docs\\a.txt", "a");
  WriteBytes(m_out + L"foo.DUD", "<foo/>");
  WriteBytes(m_out + L"named.DUD",
             "<BACKUPSET><BACKUP GUID=\"{11111111-2222-3333-4444-555555555555}\"><PROJECTNAME>Only a "
             "name</PROJECTNAME></BACKUP></BACKUPSET>");
  auto orphan = std::make_unique<BackupSetRecord>();
  wcscpy(orphan->saveTo, L"X:\\Moved away");
  CBackupSetFile orphanFile;
  ASSERT_TRUE(orphanFile.Write(*orphan, (m_target + L".orphan.DUD").c_str()));
  // A lone record in a history folder, naming a user's profile as its target.
  const std::wstring history = FreshFolder(L'D', L".MyBackup");
  const std::wstring profile = FreshFolder(L'D', L".profile");
  WriteBytes(profile + L"Desktop\\notes.txt", "desktop");
  WriteBytes(profile + L"AppData\\Roaming\\Halvenor\\uVelmora\\Schedule.xml", "<schedules/>");
  auto lone = std::make_unique<BackupSetRecord>();
  wcscpy(lone->projectName, L"Lone");
  wcscpy(lone->saveTo, profile.substr(0, profile.size() - 1).c_str());
  ASSERT_TRUE(orphanFile.Write(*lone, (history + L"261216101010.DUD").c_str()));
  const struct {
    std::wstring arguments, message, screenshot;
  } cases[] = {
      {L"/F:\"" + m_out + L"damaged.DUD\"", L"is damaged or is not a backup-set file", L"restore-damaged.bmp"},
      {L"/F:\"" + m_out + L"foo.DUD\"", L"is damaged or is not a backup-set file", L""},
      {L"/F:\"" + m_out + L"named.DUD\"", L"is damaged or is not a backup-set file", L"restore-not-a-backup.bmp"},
      {L"/F:\"" + m_target + L".orphan.DUD\"", L"nor in its folder X:\\Moved away. Nothing", L"restore-moved-away.bmp"},
      {L"/F:\"" + history + L"261216101010.DUD\"",
       L"The folder " + profile.substr(0, profile.size() - 1) + L" holds no backup",
       L"restore-not-a-backup-folder.bmp"},
      {L"/F:\"" + m_out + L"missing.DUD\"", L"was not found", L""},
      {L"", L"Open a backup-set file", L"restore-no-argument.bmp"},
  };
  for (const auto& c : cases) {
    StartedProgram started(L"P:\\uFaldor.exe", c.arguments, m_out);
    CRestoreProgram program;
    ASSERT_TRUE(program.Attach(started.Id())) << Narrow(c.arguments);
    EXPECT_TRUE(program.WaitStatusContains(c.message)) << Narrow(program.Status());
    EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), L"");
    EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_TIME), L"");
    EXPECT_FALSE(ControlEnabled(program.Window(), IDC_RESTORE_ALL));
    EXPECT_FALSE(ControlEnabled(program.Window(), IDC_RESTORE_CHECKED));
    EXPECT_TRUE(ControlEnabled(program.Window(), IDC_RESTORE_OPEN)) << "another file can be opened";
    if (!c.screenshot.empty())
      program.Screenshot(program.Window(), kArtefacts + c.screenshot);
    EXPECT_EQ(program.Close(), 0);
  }
  EXPECT_EQ(ReadBytes(m_out + L"damaged.DUD"), "<?xml version=\"1.0\"?><BACKUPSET><BACKUP><PROJECTNAME>Half");
  EXPECT_FALSE(Exists(m_out + L"missing.DUD"));
}

// A backup laid out by hand, as someone who hands it over may have made it:
// the mirror below folder and a backup-set record beside it.
std::wstring WriteSetFile(const std::wstring& folder, const std::wstring& name)
{
  auto record = std::make_unique<BackupSetRecord>();
  wcscpy(record->projectName, name.c_str());
  wcscpy(record->saveTo, folder.c_str());
  wcscpy(record->comment, L"Prepared by hand");
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME when{};
  SystemTimeToFileTime(&now, &when);
  record->backupTime = static_cast<LONGLONG>((static_cast<ULONGLONG>(when.dwHighDateTime) << 32) | when.dwLowDateTime);
  const std::wstring path = folder + L"\\261216101010.DUD";
  CBackupSetFile file;
  EXPECT_TRUE(file.Write(*record, path.c_str()));
  return path;
}

// Every file and folder of the drive (not through links) with its size and
// last-write time: what a restore may have changed.
using DriveListing = std::map<std::wstring, std::pair<LONGLONG, ULONGLONG>>;
void ListBelow(const std::wstring& folder, DriveListing& listing)
{
  for (const FolderEntry& entry : ListFolder(folder, L"*", true)) {
    const std::wstring path = folder + entry.name;
    const bool isFolder = entry.IsFolder();
    listing[path] = {isFolder ? -1 : static_cast<LONGLONG>(entry.size), isFolder ? 0 : entry.lastWrite};
    if (isFolder && !entry.IsLink())
      ListBelow(path + L"\\", listing);
  }
}
DriveListing ListDrives()
{
  DriveListing listing;
  for (const wchar_t* drive : {L"C:\\", L"D:\\", L"E:\\", L"P:\\"})
    ListBelow(drive, listing);
  // The tests' own screenshots, and the system's temporary files.
  for (auto at = listing.begin(); at != listing.end();) {
    const bool ignored = at->first.rfind(L"P:\\artefacts", 0) == 0 || at->first.rfind(L"C:\\windows\\temp", 0) == 0 ||
                         at->first.rfind(L"C:\\users\\", 0) == 0;
    at = ignored ? listing.erase(at) : std::next(at);
  }
  return listing;
}
// What differs between two listings: "+path" added, "-path" gone, "*path" changed.
std::vector<std::wstring> Changes(const DriveListing& before, const DriveListing& after)
{
  std::vector<std::wstring> changes;
  for (const auto& entry : after) {
    const auto was = before.find(entry.first);
    if (was == before.end())
      changes.push_back(L"+" + entry.first);
    else if (was->second != entry.second)
      changes.push_back(L"*" + entry.first);
  }
  for (const auto& entry : before) {
    if (!after.count(entry.first))
      changes.push_back(L"-" + entry.first);
  }
  return changes;
}

bool SameFileBytes(const std::wstring& a, const std::wstring& b)
{
  HANDLE first = CreateFileW(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE second = CreateFileW(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  bool same = first != INVALID_HANDLE_VALUE && second != INVALID_HANDLE_VALUE;
  std::vector<char> x(1 << 20), y(1 << 20);
  while (same) {
    DWORD gotX = 0, gotY = 0;
    same = ReadFile(first, x.data(), static_cast<DWORD>(x.size()), &gotX, nullptr) &&
           ReadFile(second, y.data(), static_cast<DWORD>(y.size()), &gotY, nullptr) && gotX == gotY &&
           memcmp(x.data(), y.data(), gotX) == 0;
    if (gotX == 0)
      break;
  }
  if (first != INVALID_HANDLE_VALUE)
    CloseHandle(first);
  if (second != INVALID_HANDLE_VALUE)
    CloseHandle(second);
  return same;
}

LONGLONG FileSize(const std::wstring& path)
{
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    return -1;
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// The bytes of the restore's temporary copies beside the target; -1 when there is none.
LONGLONG TemporaryCopiesBytes(const std::wstring& target)
{
  const std::wstring folder = target.substr(0, target.find_last_of(L'\\') + 1);
  LONGLONG bytes = -1;
  for (const std::wstring& name : NamesIn(folder)) {
    if (_wcsnicmp(name.c_str(), L"~uFr", 4) == 0)
      bytes = (bytes < 0 ? 0 : bytes) + FileSize(folder + name);
  }
  return bytes;
}

// The line of the text that holds part; empty when none does.
std::wstring LineWith(const std::wstring& text, const std::wstring& part)
{
  const size_t at = text.find(part);
  if (at == std::wstring::npos)
    return std::wstring();
  const size_t start = text.rfind(L'\n', at);
  const size_t end = text.find(L'\r', at);
  return text.substr(start == std::wstring::npos ? 0 : start + 1, end - (start == std::wstring::npos ? 0 : start + 1));
}

// Crafted backups, by destination: names with "\" and "..", an absolute
// path, a drive letter, device names, a stream name, a link to a folder on no
// drive, and a file whose path is longer than MAX_PATH once the backup was
// moved deeper. Every drive of the prefix is listed before and after: the only
// change is the good files arriving at the destination shown; the summary lists
// every item left out with its reason and does not say every file came back.
TEST_F(RestoreProgramTest, CraftedBackupsRestoreOnlyInsideTheMirrorAndTheDestination)
{
  const std::wstring pid = std::to_wstring(GetCurrentProcessId());
  // A folder of this process's own: a crafted tree cannot be removed by a
  // Windows program, and a run after this one in the same prefix finds it.
  const std::wstring medium = FreshFolder(L'E') + pid + L"-" + std::to_wstring(GetTickCount()) + L"\\";
  CHostTreeRemover remover(medium);
  // Where the crafted names lead: beside the backup, on the medium.
  WriteBytes(medium + L"escape-file.txt", "outside the mirror");
  WriteBytes(medium + L"escape-dir\\stolen.txt", "outside the mirror");
  const std::wstring original = FreshFolder(L'C', L".orig");  // the original places of its drive C
  const std::wstring top = original.substr(3, original.size() - 4);
  const std::wstring moved = medium + L"Sicherung\\Long";
  const std::wstring mirrorTop = moved + L"\\C\\" + top + L"\\";
  const std::wstring longPart = std::wstring(60, L'l') + L"\\" + std::wstring(60, L'm') + L"\\deep.txt";
  WriteBytes(mirrorTop + L"good\\keep.txt", "good file");
  WriteBytes(L"\\\\?\\" + mirrorTop + longPart, "long path");
  const std::wstring evil = mirrorTop + L"evil\\";
  WriteBytes(evil + L"seed.txt", "crafted");
  WriteSetFile(moved, L"Crafted " + pid);
  // Up from evil to the medium's folder of this test, then its escape files.
  const std::wstring up = L"..\\..\\..\\..\\..\\..\\";
  enum Kind { File, Folder, Link };
  const struct {
    Kind kind;
    std::wstring name, reason;
  } crafted[] = {
      {File, up + L"escape-file.txt", L"its name is no valid file name"},
      {Folder, up + L"escape-dir", L"its name is no valid file name"},
      {File, L"\\" + top + L"\\absolute.txt", L"its name is no valid file name"},
      {File, L"C:\\drive-letter.txt", L"its name is no valid file name"},
      {File, L"NUL", L"its name is a device name"},
      {File, L"AUX", L"its name is a device name"},
      {File, L"COM1.txt", L"its name is a device name"},
      {File, L"seed.txt:stream", L"its name is no valid file name"},
      {Link, L"outside", L"it is a link; links are not followed"},
  };
  // Names of dots and blanks, which are names of their own: listed, not left out.
  for (const wchar_t* name : {L"...", L" .."})
    ASSERT_TRUE(HostFolder(evil, name)) << Narrow(name);
  for (const auto& c : crafted) {
    if (c.kind == File) {
      ASSERT_TRUE(HostHardLink(evil, L"seed.txt", c.name)) << Narrow(c.name);
    } else if (c.kind == Folder) {
      ASSERT_TRUE(HostFolder(evil, c.name)) << Narrow(c.name);
    }
  }
  // The backup moved deeper: the long file's path is now over MAX_PATH.
  const std::wstring deeper = medium + L"Archiv\\2026\\Dezember\\" + std::wstring(40, L'x');
  fixture::MakeFolders(deeper);
  const std::wstring backup = deeper + L"\\Long";
  ASSERT_TRUE(MoveFileExW((L"\\\\?\\" + moved).c_str(), (L"\\\\?\\" + backup).c_str(), 0));
  ASSERT_GT((backup + L"\\C\\" + top + L"\\" + longPart).size(), static_cast<size_t>(MAX_PATH));
  // A link to a folder on no drive, made where it now lies, ten folders below E:.
  WriteBytes(medium + L"seed-outside.txt", "on no drive");
  ASSERT_FALSE(HostFolderOnNoDrive(medium, L"seed-outside.txt", 2).empty());
  const std::wstring movedEvil = backup + L"\\C\\" + top + L"\\evil\\";
  std::wstring up10;
  for (int i = 0; i < 11; ++i)
    up10 += L"../";
  ASSERT_TRUE(HostSymlink(movedEvil, up10 + L"outside-of-drives", L"outside"));
  ASSERT_EQ(ReadBytes(movedEvil + L"outside\\secret.txt"), "on no drive");
  const std::wstring setFile = backup + L"\\261216101010.DUD";

  const std::wstring out = m_out + L"Out\\Deep";
  const std::wstring originalTop = L"C:\\" + top + L"\\";
  const struct {
    bool toFolder;
    std::wstring restoredBelow, screenshot;
  } destinations[] = {
      {true, out + L"\\C\\" + top + L"\\", L"restore-crafted-folder-summary.bmp"},
      {false, originalTop, L"restore-crafted-original-summary.bmp"},
  };
  for (const auto& d : destinations) {
    SCOPED_TRACE(d.toFolder ? "This folder" : "Their original places");
    const DriveListing before = ListDrives();
    {
      StartedProgram started(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
      CRestoreProgram program;
      ASSERT_TRUE(program.Attach(started.Id()));
      ASSERT_TRUE(program.WaitStatusContains(L" in the backup")) << Narrow(program.Status());
      EXPECT_NE(program.Status().find(L"3 files in the backup"), std::wstring::npos) << Narrow(program.Status());
      EXPECT_NE(program.Status().find(L"9 items of the backup folder cannot be restored"), std::wstring::npos)
          << Narrow(program.Status());
      for (const TreeNode& node : program.Tree())
        EXPECT_EQ(node.path.find(L"escape"), std::wstring::npos) << Narrow(node.path);
      if (d.toFolder) {
        program.Screenshot(program.Window(), std::wstring(kArtefacts) + L"restore-crafted.bmp");
        program.ChooseFolder(out);
      }
      HWND summaryWindow = nullptr;
      ASSERT_NO_FATAL_FAILURE(RestoreAll(program, d.toFolder, summaryWindow));
      const std::wstring summary = ControlText(summaryWindow, IDC_SUMMARY_TEXT);
      program.Screenshot(summaryWindow, kArtefacts + d.screenshot);
      program.Answer(summaryWindow, IDOK);
      // Two of the items left out are folders, and none of them is a failure.
      EXPECT_NE(summary.find(L"Restored: 3 of 10 files"), std::wstring::npos) << Narrow(summary);
      EXPECT_NE(summary.find(L"Not restored: 0\r\n"), std::wstring::npos) << Narrow(summary);
      EXPECT_NE(summary.find(L"Left out by rule (not restored, no failure): 9\r\n"), std::wstring::npos)
          << Narrow(summary);
      EXPECT_EQ(summary.find(L"Every file was restored"), std::wstring::npos) << Narrow(summary);
      for (const auto& c : crafted) {
        const std::wstring line = LineWith(summary, L"\\evil\\" + c.name + L": ");
        EXPECT_NE(line.find(c.reason), std::wstring::npos) << Narrow(c.name) << " in " << Narrow(summary);
      }
      EXPECT_EQ(program.Close(), 0);
    }
    const std::vector<std::wstring> changes = Changes(before, ListDrives());
    const std::vector<std::wstring> files = {d.restoredBelow + L"good\\keep.txt", d.restoredBelow + longPart,
                                             d.restoredBelow + L"evil\\seed.txt"};
    std::set<std::wstring> expected;
    for (const std::wstring& file : files)
      expected.insert(L"+" + file);
    for (const std::wstring& change : changes) {
      if (expected.erase(change))
        continue;
      // The folders made on the way to a restored file.
      bool onTheWay = false;
      for (const std::wstring& file : files)
        onTheWay = onTheWay || (change[0] == L'+' && file.rfind(change.substr(1) + L"\\", 0) == 0);
      if (onTheWay)
        continue;
      // Other tests write on the shared drives meanwhile: a change counts when
      // it lies in one of this test's folders or holds bytes this backup holds.
      const std::wstring path = change.substr(1);
      bool ours = false;
      for (const std::wstring& folder : {medium, original, m_out, m_source})
        ours = ours || path.rfind(folder, 0) == 0 || folder == path + L"\\";
      const std::string bytes = change[0] == L'-' ? std::string() : ReadBytes(L"\\\\?\\" + path);
      for (const char* content : {"crafted", "outside the mirror", "on no drive", "good file", "long path"})
        ours = ours || bytes == content;
      if (ours)
        ADD_FAILURE() << "changed outside the destination: " << Narrow(change);
    }
    EXPECT_TRUE(expected.empty()) << "not restored: " << Narrow(expected.empty() ? L"" : *expected.begin());
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + d.restoredBelow + longPart), "long path");
    EXPECT_EQ(ReadBytes(d.restoredBelow + L"good\\keep.txt"), "good file");
  }
}

// A backup of files and folders named with dots and blanks alone, or a
// device's name with a dot at its end, restored from the window by either
// road: each comes back under its own name, and nothing else arrives.
TEST_F(RestoreProgramTest, NamesOfDotsAndBlanksComeBackUnderTheirOwnNamesByBothRoads)
{
  const std::vector<std::wstring> names = DottedNames();
  const COwnHostFolder medium(FreshFolder(L'E'));
  const COwnHostFolder original(FreshFolder(L'C', L".orig"));
  const COwnHostFolder chosen(FreshFolder(L'D', L".chosen"));
  const std::wstring backup = medium.Path() + L"Dots";
  const std::wstring top = original.Path().substr(3, original.Path().size() - 4);
  const std::wstring mirrorTop = backup + L"\\C\\" + top + L"\\";
  fixture::MakeFolders(mirrorTop + L"files");
  fixture::MakeFolders(mirrorTop + L"dirs");
  std::map<std::wstring, std::string> expected;
  std::wstring failed;
  ASSERT_TRUE(MakeDottedMirror(mirrorTop, names, expected, failed)) << Narrow(failed);
  const std::wstring setFile = WriteSetFile(backup, L"Dots");
  const struct {
    bool toFolder;
    std::wstring restoredBelow, watched;
  } roads[] = {
      {true, chosen.Path() + L"Out\\C\\" + top + L"\\", chosen.Path()},
      {false, original.Path(), original.Path()},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.toFolder ? "This folder" : "Their original places");
    StartedProgram started(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
    CRestoreProgram program;
    ASSERT_TRUE(program.Attach(started.Id()));
    ASSERT_TRUE(program.WaitStatusContains(L"16 files in the backup")) << Narrow(program.Status());
    EXPECT_EQ(program.Status().find(L"cannot be restored"), std::wstring::npos) << Narrow(program.Status());
    std::set<std::wstring> shown;
    for (const TreeNode& node : program.Tree())
      shown.insert(node.path);
    for (const std::wstring& name : names) {
      EXPECT_TRUE(shown.count(L"C:\\" + top + L"\\files\\" + name)) << Narrow(name);
      EXPECT_TRUE(shown.count(L"C:\\" + top + L"\\dirs\\" + name + L"\\in.txt")) << Narrow(name);
    }
    if (road.toFolder)
      program.ChooseFolder(chosen.Path() + L"Out");
    else
      program.ChooseOriginalPlaces();
    HWND summaryWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(RestoreAll(program, road.toFolder, summaryWindow));
    const std::wstring summary = ControlText(summaryWindow, IDC_SUMMARY_TEXT);
    program.Answer(summaryWindow, IDOK);
    EXPECT_NE(summary.find(L"Restored: 16 of 16 files"), std::wstring::npos) << Narrow(summary);
    EXPECT_NE(summary.find(L"Every file was restored"), std::wstring::npos) << Narrow(summary);
    EXPECT_EQ(program.Close(), 0);
    // Below the folder the destination lies in, exactly these files, in
    // their places and with their bytes: none a step up, none renamed.
    const std::wstring prefix = road.restoredBelow.substr(road.watched.size());
    std::vector<std::wstring> arrived, wanted;
    for (const auto& [relative, bytes] : expected) {
      wanted.push_back(prefix + relative);
      EXPECT_EQ(ReadBytes(L"\\\\?\\" + road.restoredBelow + relative), bytes) << Narrow(relative);
    }
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(SpelledFilesBelow(road.watched), wanted);
  }
}

// What is restored is exactly what the tree shows checked: a file unchecked
// inside a checked folder stays out.
TEST_F(RestoreProgramTest, AnUncheckedFileInsideACheckedFolderIsNotRestored)
{
  const std::wstring backup = FreshFolder(L'E') + L"Docs backup";
  for (const wchar_t* name : {L"a.txt", L"big.bin", L"c.txt", L"d.txt", L"e.txt", L"f.txt"})
    WriteBytes(backup + L"\\C\\Src\\Docs\\" + name, Narrow(name));
  WriteBytes(backup + L"\\C\\Src\\other.txt", "other");
  const std::wstring setFile = WriteSetFile(backup, L"Docs");
  StartedProgram started(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(started.Id()));
  ASSERT_TRUE(program.WaitStatusContains(L"7 files in the backup"));
  // Checking the folder checks what it holds; then one file is unchecked.
  ASSERT_TRUE(program.ToggleWithSpace(L"C:\\Src\\Docs"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const TreeNode& node : program.Tree()) {
          if (node.path == L"C:\\Src\\Docs\\big.bin")
            return node.checked;
        }
        return false;
      },
      10000));
  ASSERT_TRUE(program.SetChecked(L"C:\\Src\\Docs\\big.bin", false));
  program.Screenshot(program.Window(), std::wstring(kArtefacts) + L"restore-unchecked-file.bmp");
  program.ChooseFolder(m_out);
  const std::wstring summary = RestoreAndReadSummary(program, IDC_RESTORE_CHECKED);
  EXPECT_NE(summary.find(L"Restored: 5 of 5 files"), std::wstring::npos) << Narrow(summary);
  EXPECT_FALSE(Exists(m_out + L"C\\Src\\Docs\\big.bin"));
  EXPECT_FALSE(Exists(m_out + L"C\\Src\\other.txt"));
  EXPECT_EQ(ReadBytes(m_out + L"C\\Src\\Docs\\a.txt"), "a.txt");
  EXPECT_EQ(program.Close(), 0);
}

// A restore process that ends during a large file leaves no partial file under
// the real name, and the next restore of it succeeds.
TEST_F(RestoreProgramTest, KilledDuringALargeFileLeavesNoPartialFileUnderItsName)
{
  const std::wstring backup = FreshFolder(L'E') + L"Large";
  const std::wstring source = backup + L"\\W\\huge.bin";
  ASSERT_TRUE(fixture::WriteFileOfSize(source, 300ull << 20));
  const std::wstring setFile = WriteSetFile(backup, L"Large");
  const std::wstring restored = m_out + L"W\\huge.bin";
  {
    StartedProgram started(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
    CRestoreProgram program;
    ASSERT_TRUE(program.Attach(started.Id()));
    ASSERT_TRUE(program.WaitStatusContains(L" in the backup")) << Narrow(program.Status());
    EXPECT_NE(program.Status().find(L"1 file in the backup."), std::wstring::npos) << Narrow(program.Status());
    program.ChooseFolder(m_out);
    PressButton(program.Window(), IDC_RESTORE_ALL);
    // Killed as soon as the copy has begun, under whichever name it is made.
    ASSERT_TRUE(WaitUntil([&] { return TemporaryCopiesBytes(restored) > 0 || FileSize(restored) > 0; }, 30000));
    ASSERT_TRUE(program.Kill());
  }
  EXPECT_TRUE(!Exists(restored) || SameFileBytes(restored, source))
      << "a partial file under the real name: " << FileSize(restored) << " bytes";

  StartedProgram again(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(again.Id()));
  ASSERT_TRUE(program.WaitStatusContains(L" in the backup"));
  program.ChooseFolder(m_out);
  PressButton(program.Window(), IDC_RESTORE_ALL);
  HWND summary = program.WaitDialog(L"Restore finished", 60000);
  ASSERT_NE(summary, nullptr) << Narrow(program.Status());
  const std::wstring text = ControlText(summary, IDC_SUMMARY_TEXT);
  program.Screenshot(summary, std::wstring(kArtefacts) + L"restore-after-kill.bmp");
  program.Answer(summary, IDOK);
  EXPECT_NE(text.find(L"Restored: 1 of 1 file\r\n"), std::wstring::npos) << Narrow(text);
  EXPECT_TRUE(SameFileBytes(restored, source));
  EXPECT_EQ(TemporaryCopiesBytes(restored), -1) << "what the killed restore left is gone";
  EXPECT_EQ(program.Close(), 0);
}

// Started from the history or the kit, the working folder is the backup's: a
// relative "This folder" is refused, and nothing is written into the backup.
TEST_F(RestoreProgramTest, ARelativeFolderIsRefused)
{
  const std::wstring backup = FreshFolder(L'E') + L"Test10";
  WriteBytes(backup + L"\\C\\Docs\\a.txt", "a");
  const std::wstring setFile = WriteSetFile(backup, L"Test10");
  StartedProgram started(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(started.Id()));
  ASSERT_TRUE(program.WaitStatusContains(L" in the backup"));
  for (const wchar_t* folder : {L"Restored", L"\\Restored", L"E:Restored"}) {
    program.ChooseFolder(folder);
    PressButton(program.Window(), IDC_RESTORE_ALL);
    EXPECT_TRUE(program.WaitStatusContains(L"Type the whole path of the folder")) << Narrow(program.Status());
    if (folder[0] == L'R')
      program.Screenshot(program.Window(), std::wstring(kArtefacts) + L"restore-relative-folder.bmp");
    EXPECT_EQ(program.WaitDialog(L"Restore finished", 300), nullptr);
    EXPECT_FALSE(Exists(backup + L"\\Restored")) << Narrow(folder);
    EXPECT_FALSE(Exists(L"E:\\Restored")) << Narrow(folder);
    SendMessageW(GetDlgItem(program.Window(), IDC_RESTORE_STATUS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  }
  EXPECT_EQ(program.Close(), 0);
}

// A typed folder is checked part by part before anything is made: a part that
// is a device's name or no valid name refuses the whole folder and leaves no
// folder behind; "/" separates as "\" does.
TEST_F(RestoreProgramTest, ATypedFolderIsCheckedPartByPartBeforeAnythingIsMade)
{
  const std::wstring backup = FreshFolder(L'E') + L"Typed";
  WriteBytes(backup + L"\\C\\Docs\\a.txt", "a");
  const std::wstring setFile = WriteSetFile(backup, L"Typed");
  const std::wstring out = FreshFolder(L'D', L".typed");
  StartedProgram started(L"P:\\uFaldor.exe", L"/F:\"" + setFile + L"\"", backup);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(started.Id()));
  ASSERT_TRUE(program.WaitStatusContains(L" in the backup"));
  const struct {
    const wchar_t* below;
    const wchar_t* part;
  } refused[] = {
      {L"Out\\NUL", L"NUL"},         {L"Out\\con.txt", L"con.txt"}, {L"Out\\lpt1\\x", L"lpt1"},
      {L"Out\\CONOUT$", L"CONOUT$"}, {L"Out\\a*b", L"a*b"},         {L"Out\\..\\x", L".."},
  };
  for (const auto& c : refused) {
    program.ChooseFolder(out + c.below);
    PressButton(program.Window(), IDC_RESTORE_ALL);
    EXPECT_TRUE(program.WaitStatusContains(L"\"" + std::wstring(c.part) + L"\" is no valid name"))
        << Narrow(c.below) << ": " << Narrow(program.Status());
    EXPECT_EQ(program.WaitDialog(L"Restore finished", 300), nullptr) << Narrow(c.below);
    EXPECT_FALSE(Exists(out + L"Out")) << Narrow(c.below) << ": nothing is made";
    SendMessageW(GetDlgItem(program.Window(), IDC_RESTORE_STATUS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  }
  std::wstring slashed = out + L"Out/deep";
  for (wchar_t& c : slashed) {
    if (c == L'\\')
      c = L'/';
  }
  program.ChooseFolder(slashed);
  const std::wstring text = RestoreAndReadSummary(program, IDC_RESTORE_ALL);
  EXPECT_NE(text.find(L"Restored: 1 of 1 file\r\n"), std::wstring::npos) << Narrow(text);
  EXPECT_EQ(ReadBytes(out + L"Out\\deep\\C\\Docs\\a.txt"), "a");
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_FOLDER), out + L"Out\\deep");
  EXPECT_EQ(program.Close(), 0);
}

// For the programs of one name started meanwhile, Wine takes a library of
// the program's folder before its own, as Windows does for a library that is
// not one of its known ones.
class CNativeFirst {
 public:
  CNativeFirst(const std::wstring& program, const wchar_t* library)
      : m_key(L"Software\\Wine\\AppDefaults\\" + program + L"\\DllOverrides"), m_library(library)
  {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return;
    const wchar_t order[] = L"native,builtin";
    RegSetValueExW(key, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
    RegCloseKey(key);
  }
  ~CNativeFirst() { RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_library); }
  CNativeFirst(const CNativeFirst&) = delete;
  CNativeFirst& operator=(const CNativeFirst&) = delete;

 private:
  std::wstring m_key;
  const wchar_t* m_library;
};

// Started from a kit that holds a library planted under a system library's
// name, the program loads no library from its folder but its own resource
// library, even where the system would look there first: neither for itself
// nor for the system libraries it uses (Wine's user32 imports the version
// library; loaded from the kit, its exports missing, the process would not
// even start).
TEST_F(RestoreProgramTest, AKitLoadsNoLibraryPlantedBesideIt)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  const std::wstring planted = m_target + L"\\VERSION.dll";
  ASSERT_TRUE(CopyFileW(L"P:\\planted-library.dll", planted.c_str(), FALSE));
  {
    CNativeFirst order(L"uFaldor.exe", L"version");
    StartedProgram kit(m_target + L"\\uFaldor.exe", L"", m_target);
    CRestoreProgram program;
    ASSERT_TRUE(program.Attach(kit.Id()));
    ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup")) << Narrow(program.Status());
    EXPECT_EQ(program.Close(), 0);
  }
  EXPECT_FALSE(Exists(planted + L".loaded")) << "the planted library was loaded";
  // The planted library tells when it is loaded (by a name of its own here:
  // this process has the system's library of that name already).
  const std::wstring probe = m_target + L"\\planted-probe.dll";
  ASSERT_TRUE(CopyFileW(planted.c_str(), probe.c_str(), FALSE));
  HMODULE loaded = LoadLibraryW(probe.c_str());
  ASSERT_NE(loaded, nullptr);
  FreeLibrary(loaded);
  EXPECT_TRUE(Exists(probe + L".loaded"));
}

// Started from a target's kit without an argument, the one backup of its folder opens.
TEST_F(RestoreProgramTest, FromTheKitWithoutAnArgumentTheBackupOfItsFolderOpens)
{
  ASSERT_NO_FATAL_FAILURE(MakeBackup());
  StartedProgram kit(m_target + L"\\uFaldor.exe", L"", m_target);
  CRestoreProgram program;
  ASSERT_TRUE(program.Attach(kit.Id()));
  ASSERT_TRUE(program.WaitStatusContains(L"4 files in the backup")) << Narrow(program.Status());
  EXPECT_EQ(ControlText(program.Window(), IDC_RESTORE_NAME), m_name);
  program.Screenshot(program.Window(), std::wstring(kArtefacts) + L"restore-kit-no-argument.bmp");
  EXPECT_EQ(program.Close(), 0);
}

}  // namespace
