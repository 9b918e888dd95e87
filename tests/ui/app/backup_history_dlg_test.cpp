// The backup history dialog over the real framework and the per-user history
// folder: listing, moved drives, restoring, deleting, relinking and bringing
// in backup-set files. The dialog runs modally; each case acts inside its
// nested loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../../common/TestStarts.h"
#include "BackupHistoryDlg.h"
#include "GeneralDialog.h"
#include "HistoryTestSupport.h"
#include "Folders.h"
#include "Process.h"
#include "Reports.h"
#include "RestoreDriver.h"
#include "../../common/ListViewTexts.h"
#include "../../common/TestWaits.h"
#include "XmlIo.h"

using namespace history_test;

namespace {

// Mapped from the host side before the cases run (see CMakeLists.txt): an
// external drive that had another letter when its backups were made.
constexpr wchar_t kMovedDrive = L'H';
// Together with H: this drives the moved-drive cases: a record is written with paths on F: and
// with the identity of the real drive in slot F - A = 5, and the dialog has to find that identity
// again under H:.
constexpr wchar_t kFormerLetter = L'F';

// The GUID text is what ties a history record to its backup's set file. The three differ in their
// first group, so a set file made with one of them counts as foreign to a record made with
// another.
const wchar_t kGuidA[] = L"{0A0A0A0A-1111-2222-3333-444455556666}";
const wchar_t kGuidB[] = L"{0B0B0B0B-1111-2222-3333-444455556666}";
const wchar_t kGuidC[] = L"{0C0C0C0C-1111-2222-3333-444455556666}";

// Gives each case a started framework, an emptied history folder and an emptied scratch folder.
// Both paths end in a backslash, so the cases append file names directly. The history folder is
// wiped before and after a case, so nothing kept there survives a run.
class BackupHistoryDlgTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(m_app.Start(), 1) << "the framework and the string package";
    m_history = HistoryFolder();
    // Emptied before the case as well as after it: a run that was cut short leaves records behind,
    // and these would appear as extra rows and shift the row numbers the cases rely on.
    EmptyFolder(m_history);
    m_scratch = ScratchFolder(L"dlg");
  }
  void TearDown() override
  {
    // Only these two folders are emptied here. Cases that write to the root of a drive, to the
    // report folder or into subfolders remove those things themselves.
    EmptyFolder(m_history);
    EmptyFolder(m_scratch);
    m_app.Stop();
  }

  // Runs the dialog with `script` inside its loop once the history is
  // shown; the dialog is closed afterwards when the script left it open.
  int RunDialog(int restoreMode, const std::function<void(HWND, CBackupHistoryDlg&)>& script)
  {
    // The dialog object lives on this stack frame, so a script may use the reference it gets only
    // while DoModal runs. What a case wants to check later has to be copied into its own variables
    // inside the script.
    CBackupHistoryDlg dialog(restoreMode);
    bool ran = false;
    // The hook has to be in place before the window is created, because DoModal does not return
    // until the dialog ends and nothing could be started from here after that.
    WhenWindowOpens(kBackupHistorySkin, [&](HWND window) {
      VepTestPump(150);
      ran = true;
      script(window, dialog);
      VepTestPump(100);
      // The close button is pressed only while the result is still kDialogClosed, the window
      // exists and the object is not destroyed. A script that ended the dialog itself, for
      // instance with the OK button, thus keeps its own result.
      if (dialog.GetResult() == kDialogClosed && IsWindow(window) && !dialog.IsDestroyed()) {
        VepTestClick(window, "butn_close");
        VepTestPump(50);
      }
    });
    const RECT skinSize = {0, 0, 0, 0};
    // When the skin cannot be loaded the script does not run, and -100 comes back. Cases that
    // ignore the result still fail, because their variables start at values such as -1 that no
    // expectation accepts.
    if (!dialog.CreateFromSkin(kBackupHistorySkin, skinSize, nullptr))
      return -100;
    const int result = dialog.DoModal();
    EXPECT_TRUE(ran) << "the script ran inside the dialog";
    return result;
  }

  // A history file, and the backup's own set file in its target when
  // targetFile is given.
  void AddBackup(const wchar_t* historyName, const RecordSpec& spec, const std::wstring& targetFile = L"")
  {
    // The same record is written to both places, so the GUID in the history file and the one in
    // the set file agree. Leaving targetFile empty gives a record whose backup cannot be found. A
    // failed ASSERT leaves this helper only; the case runs on, marked as failed.
    auto record = MakeRecord(spec);
    ASSERT_TRUE(WriteSet(*record, m_history + historyName));
    if (!targetFile.empty()) {
      ASSERT_TRUE(WriteSet(*record, targetFile));
    }
  }

  // The text of the next message dialog, which is then closed with OK.
  static void ReadNextMessage(std::wstring* text)
  {
    // Has to be called before the action that raises the message. The pointer is captured, not the
    // string, so the caller's string must outlive the message; the cases read it once RelinkTo or
    // BrowseTo has come back.
    WhenWindowOpens(kGeneralDialogSkin, [text](HWND message) {
      *text = ElementText(message, "view_text");
      // The text is read before this click, since the element is gone once the message has closed.
      VepTestClick(message, "butn_ok");
      VepTestPump(50);
    });
  }

  static int Visible(HWND window, const char* name) { return VepTestIsVisible(window, name); }
  static int Enabled(HWND window, const char* name) { return VepTestIsEnabled(window, name); }

  CHistoryTestApp m_app;
  std::wstring m_history;
  std::wstring m_scratch;
};

// The same four files are shown in both modes, so a difference between the two passes can come
// from the mode alone. Two records are whole, one is broken, and one file does not have the
// history's extension.
TEST_F(BackupHistoryDlgTest, ListsTheReadableBackupSetFilesOfTheHistoryFolder)
{
  const std::wstring target = m_scratch + L"Photos.DUD";
  AddBackup(L"261214053000.DUD",
            {L"Photos", kGuidA, m_scratch.c_str(), target.c_str(), 4096, 10, L"First line\r\nSecond line"}, target);
  // No set file is written for this one, so its target on X: is missing. The record is whole all
  // the same and must be listed by its project name, without the damaged mark.
  AddBackup(L"261215053000.DUD", {L"Documents", kGuidB, L"X:\\Gone\\", L"X:\\Gone\\d.DUD", 2048, 20});
  // A start tag that never ends cannot be parsed, so the row falls back to the file name. Its
  // place between Documents and Photos also pins a sort that ignores case: by plain character
  // codes P (0x50) would come before o (0x6F).
  ASSERT_TRUE(WriteBytes(m_history + L"older.DUD", "<BACKUPSET"));
  ASSERT_TRUE(WriteBytes(m_history + L"notes.txt", "not a backup set"));
  for (int mode : {0, 1}) {
    std::vector<std::wstring> names;
    std::wstring title, name, location, comment;
    int okVisible = -1, cancelVisible = -1, closeVisible = -1, deleteEnabled = -1;
    HWND commentParent = nullptr, commandTarget = nullptr, dialogWindow = nullptr;
    RunDialog(mode, [&](HWND window, CBackupHistoryDlg& dialog) {
      for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
        names.push_back(CBackupFileListView::RowName(*dialog.GetList().GetRow(row)));
      title = ElementText(window, "view_title");
      name = ElementText(window, "view_backupname");
      location = ElementText(window, "view_backuplocation");
      comment = ElementText(window, "edit_comment");
      okVisible = Visible(window, "butn_ok");
      // The skin framework can route a control's commands to a window other than its parent, so
      // parent and command target are captured separately. Both must be the dialog, or the box's
      // commands would miss the dialog's handlers.
      commentParent = dialog.GetCommentBox().GetParentWindow();
      commandTarget = dialog.GetCommentBox().GetCommandTarget();
      dialogWindow = window;
      cancelVisible = Visible(window, "butn_cancel");
      closeVisible = Visible(window, "butn_close1");
      deleteEnabled = Enabled(window, "delbutn");
    });
    SCOPED_TRACE(mode ? "restore mode" : "details mode");
    // Sorted by name, a file that cannot be read among them as damaged; the
    // first row is selected and shown.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Documents", L"older.DUD (damaged)", L"Photos"}));
    EXPECT_EQ(title, mode ? L"Restore a backup" : L"Backup details");
    EXPECT_EQ(name, L"Documents");
    EXPECT_EQ(location, L"X:\\Gone\\");
    EXPECT_EQ(comment, L"");
    // The mode doubles as the expected visibility. In mode 1 OK and Cancel show and the single
    // close button is hidden, 1 - 1 = 0; in mode 0 it is the other way round.
    EXPECT_EQ(okVisible, mode);
    EXPECT_EQ(cancelVisible, mode);
    EXPECT_EQ(closeVisible, 1 - mode);
    EXPECT_EQ(deleteEnabled, 1);
    // The comment box's commands still reach the dialog's own map.
    EXPECT_EQ(commentParent, dialogWindow);
    EXPECT_EQ(commandTarget, dialogWindow);
  }
}

// Walks both rows in restore mode and records what the detail pane shows for each. Rows are
// ordered by name, not by file: b.DUD holds Documents and becomes row 0, a.DUD holds Photos and
// becomes row 1.
TEST_F(BackupHistoryDlgTest, SelectingARowShowsItsBackupAndWhetherItCanBeFound)
{
  const std::wstring target = m_scratch + L"Photos.DUD";
  AddBackup(L"a.DUD", {L"Photos", kGuidA, m_scratch.c_str(), target.c_str(), 4096, 10, L"First line\r\nSecond line"},
            target);
  AddBackup(L"b.DUD", {L"Documents", kGuidB, L"X:\\Gone\\", L"X:\\Gone\\d.DUD", 2048, 20});
  int commentLines[2] = {-1, -1};
  struct Shown {
    std::wstring name, location, comment;
    int relink, note, ok;
  } shown[2];
  RunDialog(1, [&](HWND window, CBackupHistoryDlg& dialog) {
    for (int row = 0; row < 2; ++row) {
      dialog.GetList().SelectRow(row);
      // The pane is read only after the messages that follow the selection have been handled;
      // without the pump the texts of the row selected before could still be there.
      VepTestPump(100);
      shown[row] = {ElementText(window, "view_backupname"), ElementText(window, "view_backuplocation"),
                    ElementText(window, "edit_comment"),    Visible(window, "butn_relink"),
                    Visible(window, "cata_link"),           Enabled(window, "butn_ok")};
      // The comment's skin bar counts its lines.
      VepScrollRecord bar = {};
      // The structure states its own size and which values are wanted before the call. When the
      // call fails, commentLines keeps its -1 and the expectations below fail.
      bar.size = sizeof bar;
      bar.mask = VEP_SCROLL_ALL;
      if (vep::GetScrollInfo(VepTestFindElement(window, "vscrl_Comments"), &bar))
        commentLines[row] = bar.maximum;
    }
  });
  // Row 0: "Documents", whose target is gone.
  EXPECT_EQ(shown[0].name, L"Documents");
  EXPECT_EQ(shown[0].relink, 1);
  EXPECT_EQ(shown[0].note, 1);
  // OK is disabled for a backup that cannot be found, and the relink button and the note take its
  // place. For the row that is found all three are the other way round.
  EXPECT_EQ(shown[0].ok, 0);
  // Row 1: "Photos", found at its target.
  EXPECT_EQ(shown[1].name, L"Photos");
  EXPECT_EQ(shown[1].location, m_scratch);
  EXPECT_EQ(shown[1].comment, L"First line\r\nSecond line");
  EXPECT_EQ(shown[1].relink, 0);
  EXPECT_EQ(shown[1].note, 0);
  EXPECT_EQ(shown[1].ok, 1);
  // An empty comment still counts as one line, so the bar's maximum is 1. The comment of Photos
  // has one line break and gives 2.
  EXPECT_EQ(commentLines[0], 1);
  EXPECT_EQ(commentLines[1], 2);
}

TEST_F(BackupHistoryDlgTest, CommentIsReadOnlyAndColumnsFillTheListWithWholeValues)
{
  const std::wstring target = m_scratch + L"Photos.DUD";
  // The fields are year, month, day of week, day, then the time: Thursday, 18 December 2025,
  // 12:30:05. SystemTimeToFileTime ignores the day of week and applies no time zone.
  SYSTEMTIME local = {2025, 12, 4, 18, 12, 30, 5, 0};
  FILETIME time = {};
  SystemTimeToFileTime(&local, &time);
  // A FILETIME comes as two 32-bit halves. The high half is widened to 64 bits before the shift,
  // since shifting a 32-bit value by 32 is undefined, and the low half is then put in below it.
  AddBackup(L"a.DUD",
            {L"Photos", kGuidA, m_scratch.c_str(), target.c_str(), 4096,
             (static_cast<LONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime, L"Kept as it is"},
            target);
  LONG_PTR commentStyle = 0;
  std::wstring commentAfterTyping;
  int widths[3] = {}, listWidth = 0, timeTextWidth = 0, sizeTextWidth = 0;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    dialog.GetList().SelectRow(0);
    VepTestPump(100);
    HWND comment = dialog.GetCommentBox().m_hWnd;
    commentStyle = GetWindowLongPtrW(comment, GWL_STYLE);
    // SendMessageW returns only after the edit control has handled the character, so the text can
    // be read on the next line. A read-only edit drops typed characters, while its text can still
    // be set by the program.
    SendMessageW(comment, WM_CHAR, L'x', 1);  // typing as the keyboard does
    commentAfterTyping = ElementText(window, "edit_comment");
    HWND list = dialog.GetList().m_hWnd;
    RECT client = {};
    GetClientRect(list, &client);
    // A client rectangle starts at 0, so its right edge is the width. It leaves out a vertical
    // scroll bar, which makes it the width the columns really have.
    listWidth = client.right;
    for (int column = 0; column < 3; ++column)
      widths[column] = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    // Column 2 holds the time and column 1 the size. The texts are taken from the list as shown,
    // so the widths are checked against what the user sees and not against a format repeated here.
    const std::wstring timeText = ListCellText(list, 0, 2), sizeText = ListCellText(list, 0, 1);
    timeTextWidth =
        static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(timeText.c_str())));
    sizeTextWidth =
        static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(sizeText.c_str())));
  });
  EXPECT_TRUE(commentStyle & ES_READONLY);
  EXPECT_EQ(commentAfterTyping, L"Kept as it is");
  // Strictly greater, because LVM_GETSTRINGWIDTHW returns the bare width of the text. A column of
  // just that width has no room for the cell's padding and would cut the value off with an
  // ellipsis.
  EXPECT_GT(widths[2], timeTextWidth) << "the whole time shows";
  EXPECT_GT(widths[1], sizeTextWidth);
  // The sum must match to the pixel: less leaves a band at the right, more brings in a horizontal
  // scroll bar.
  EXPECT_EQ(widths[0] + widths[1] + widths[2], listWidth) << "no empty band at the right";
}

// The history folder was emptied in SetUp and nothing is added, so the dialog opens with no row to
// select. Restore mode is used because OK is part of what is checked.
TEST_F(BackupHistoryDlgTest, AnEmptyHistoryLeavesNothingToDeleteOrRestore)
{
  int rows = -1, deleteEnabled = -1, okEnabled = -1, relink = -1;
  std::wstring name;
  RunDialog(1, [&](HWND window, CBackupHistoryDlg& dialog) {
    rows = dialog.GetList().GetItemCount();
    deleteEnabled = Enabled(window, "delbutn");
    okEnabled = Enabled(window, "butn_ok");
    relink = Visible(window, "butn_relink");
    name = ElementText(window, "view_backupname");
    // Delete with nothing selected asks nothing.
    SendMessageW(window, WM_APP + 12, 0, 0);
  });
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(deleteEnabled, 0);
  EXPECT_EQ(okEnabled, 0);
  // Relink is hidden here too: it belongs to a selected backup that cannot be found, not to an
  // empty selection.
  EXPECT_EQ(relink, 0);
  EXPECT_EQ(name, L"");
}

// Builds a backup that really lies on H: while both copies of its record still say F:, then checks
// that the dialog shows and finds it on H: without changing the history file.
TEST_F(BackupHistoryDlgTest, ABackupOnADriveWhoseLetterMovedIsShownOnItsNewLetterAndIsAvailable)
{
  const std::wstring root = std::wstring(1, kMovedDrive) + L":\\";
  ASSERT_EQ(GetDriveTypeW(root.c_str()), static_cast<UINT>(DRIVE_FIXED)) << "the test drive is mapped";
  // Reads the identity the drive carries, creating it when there is none. The null GUID means that
  // failed, and a record with a null identity could not be matched to any drive.
  const GUID identity = ReadOrCreateDriveIdentity(DRIVE_FIXED, kMovedDrive);
  ASSERT_FALSE(IsEqualGUID(identity, GUID_NULL));
  // The process id in the folder name keeps runs apart, since H: is shared and is not emptied by
  // the fixture.
  const std::wstring folder = root + L"Backups\\Weekly " + std::to_wstring(GetCurrentProcessId()) + L"\\";
  ASSERT_EQ(CreateDirectoryPath(folder.c_str()), 0);

  // Made when the drive was F:.
  std::wstring oldFolder = folder, oldFile = folder + L"weekly.DUD";
  oldFolder[0] = oldFile[0] = kFormerLetter;
  auto record = MakeRecord({L"Weekly", kGuidA, oldFolder.c_str(), oldFile.c_str(), 1, 1});
  // The identity goes into the slot of the letter the record names, F - A = 5, as it would have
  // been stored when the drive was F:. In the slot of H: it would say nothing about a target on
  // F:.
  record->driveGuids[kFormerLetter - L'A'] = identity;
  ASSERT_TRUE(WriteSet(*record, m_history + L"weekly.DUD"));
  ASSERT_TRUE(WriteSet(*record, folder + L"weekly.DUD"));

  std::wstring location, destDud;
  int available = -1, relink = -1, okEnabled = -1;
  RunDialog(1, [&](HWND window, CBackupHistoryDlg& dialog) {
    // GetRow may give null when nothing was listed. The variables then keep their starting values,
    // and the case fails on its expectations instead of crashing inside the modal loop.
    const auto* row = dialog.GetList().GetRow(0);
    if (row != nullptr) {
      available = row->available;
      destDud = row->record.destDudFile;
    }
    location = ElementText(window, "view_backuplocation");
    relink = Visible(window, "butn_relink");
    okEnabled = Enabled(window, "butn_ok");
  });
  // The location view breaks a long path into lines, so the breaks are taken out before comparing.
  // The search starts over after each removal, until none is left.
  std::wstring shownLocation = location;
  for (size_t at; (at = shownLocation.find(L"\r\n")) != std::wstring::npos;)
    shownLocation.erase(at, 2);
  EXPECT_EQ(shownLocation, folder);
  EXPECT_EQ(destDud, folder + L"weekly.DUD");
  EXPECT_EQ(available, 1);
  EXPECT_EQ(relink, 0);
  EXPECT_EQ(okEnabled, 1);
  // Nothing is written back: the history file still names F:.
  EXPECT_EQ(std::wstring(ReadSet(m_history + L"weekly.DUD")->saveTo), oldFolder);
  // The set file goes first, then its folder, then Backups, because RemoveDirectoryW takes only an
  // empty folder. If another run still has a folder in Backups, the last call fails and leaves it
  // alone.
  DeleteFileW((folder + L"weekly.DUD").c_str());
  RemoveDirectoryW(folder.c_str());
  RemoveDirectoryW((root + L"Backups").c_str());
}

// The drive identity file in root, replaced by the bytes given (a copy of
// another drive's); the earlier file, if any, comes back with the object.
class ScopedIdentityFile {
 public:
  // The path is built before anything else, since m_path is declared first and members are
  // initialised in that order. root must end in a backslash.
  ScopedIdentityFile(const std::wstring& root, const std::string& bytes) : m_path(root + L"TovDeviceInfo")
  {
    // The earlier bytes are read before they are overwritten. m_had keeps a missing file apart
    // from an empty one, which reads as true with no bytes; the destructor deletes the file in the
    // first case and writes it back in the second.
    m_had = ReadWhole(m_path, m_previous);
    // A read-only file could not be overwritten, so its attributes are cleared first. The result
    // is not looked at, because the file may not exist yet.
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    m_written = WriteBytes(m_path, bytes);
  }
  ~ScopedIdentityFile()
  {
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (m_had)
      WriteBytes(m_path, m_previous);
    else
      DeleteFileW(m_path.c_str());
  }
  bool Written() const { return m_written; }

  // Static, so that a case can read the identity of one drive before it makes the object that
  // writes it to another. Returns false only when the file cannot be opened, and then leaves bytes
  // as they were.
  static bool ReadWhole(const std::wstring& path, std::string& bytes)
  {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return false;
    char buffer[64];
    DWORD read = 0;
    bytes.clear();
    // Stops at the end of the file, where ReadFile succeeds with 0 bytes, and also at a read
    // error. A file of 100 bytes arrives as 64 and then 36.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
      bytes.append(buffer, read);
    CloseHandle(file);
    return true;
  }

 private:
  std::wstring m_path;
  std::string m_previous;
  bool m_had = false;
  bool m_written = false;
};

// D: (before H: in the letters) carries a copy of the whole drive H:, the
// backup's set file included: the history stays with the backup's own drive.
TEST_F(BackupHistoryDlgTest, ABackupStaysOnItsOwnDriveWhenACopyOfTheDriveComesFirst)
{
  const std::wstring root = std::wstring(1, kMovedDrive) + L":\\";
  const GUID identity = ReadOrCreateDriveIdentity(DRIVE_FIXED, kMovedDrive);
  ASSERT_FALSE(IsEqualGUID(identity, GUID_NULL));
  std::string identityBytes;
  ASSERT_TRUE(ScopedIdentityFile::ReadWhole(root + L"TovDeviceInfo", identityBytes));
  // Declared in the case's own scope, so that D: gets its former identity file back also when a
  // later ASSERT leaves the case early.
  ScopedIdentityFile copy(L"D:\\", identityBytes);
  ASSERT_TRUE(copy.Written());
  // Confirms the set-up before anything is concluded from it: if D: did not read as the same
  // drive, the case would pass without testing the choice between the two.
  ASSERT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentity(DRIVE_FIXED, L'D'), identity)) << "D: reads as the same drive";

  const std::wstring inner = L"Backups\\Copied " + std::to_wstring(GetCurrentProcessId()) + L"\\";
  const std::wstring folder = root + inner, copyFolder = L"D:\\" + inner;
  ASSERT_EQ(CreateDirectoryPath(folder.c_str()), 0);
  ASSERT_EQ(CreateDirectoryPath(copyFolder.c_str()), 0);
  auto record = MakeRecord({L"Copied", kGuidA, folder.c_str(), (folder + L"copied.DUD").c_str(), 1, 1});
  // The record names H: and holds the identity in the slot of H: as well, so its own letter still
  // fits and nothing has to be relocated.
  record->driveGuids[kMovedDrive - L'A'] = identity;
  ASSERT_TRUE(WriteSet(*record, m_history + L"copied.DUD"));
  ASSERT_TRUE(WriteSet(*record, folder + L"copied.DUD"));
  ASSERT_TRUE(WriteSet(*record, copyFolder + L"copied.DUD"));

  std::wstring location, destDud;
  int available = -1;
  RunDialog(1, [&](HWND window, CBackupHistoryDlg& dialog) {
    if (const auto* row = dialog.GetList().GetRow(0)) {
      available = row->available;
      destDud = row->record.destDudFile;
    }
    location = ElementText(window, "view_backuplocation");
  });
  for (size_t at; (at = location.find(L"\r\n")) != std::wstring::npos;)
    location.erase(at, 2);
  EXPECT_EQ(location, folder);
  EXPECT_EQ(destDud, folder + L"copied.DUD");
  EXPECT_EQ(available, 1);
  for (const std::wstring& place : {folder, copyFolder}) {
    DeleteFileW((place + L"copied.DUD").c_str());
    RemoveDirectoryW(place.c_str());
    RemoveDirectoryW(place.substr(0, 10).c_str());
  }
}

// Which identity a case stores for the drive.
enum StoredIdentity { kNone, kMovedDriveIdentity, kUnknownIdentity };
// What lies at H:\B\x.DUD, on the drive whose letter moved.
enum MovedDriveSetFile { kOwnSetFile, kNoSetFile, kOtherBackupsSetFile };

// One row of the relocation table: the paths and identity a record starts with, the paths it must
// have afterwards, and what the drives hold meanwhile. A row that must not move repeats its
// starting paths as the result.
struct RelocateCase {
  const char* name;
  const wchar_t* saveTo;
  const wchar_t* destDud;
  int slot;  // of the record's drive GUIDs that holds the identity
  StoredIdentity identity;
  const wchar_t* saveToAfter;
  const wchar_t* destDudAfter;
  // A letter before H: that carries the moved drive's identity too (a copy
  // of the whole drive), 0 for none; it holds no set file (G: is no drive).
  wchar_t copy = 0;
  MovedDriveSetFile setFile = kOwnSetFile;
};

// Calls RelocateDrive directly, with no dialog or framework. A target moves when it starts with a
// letter and a colon, the identity stored for that letter is now on another drive, and that drive
// has this backup's set file at the same path. For example F:\B\x.DUD with the moved identity in
// slot 5 becomes H:\B\x.DUD, since H: holds both.
TEST(BackupHistoryRelocation, OnlyADriveLetterTargetFollowsItsDrive)
{
  const GUID moved = MakeGuid(0x51);
  const int f = kFormerLetter - L'A';
  const std::wstring folder = std::wstring(1, kMovedDrive) + L":\\B";
  const std::wstring setFile = folder + L"\\x.DUD";
  // The folder is a real one on H:, because whether a set file is there is looked up on the disk;
  // only the identities of the drives come from a table made by the case.
  CreateDirectoryW(folder.c_str(), nullptr);
  const RelocateCase cases[] = {
      {"moved drive", L"F:\\B\\", L"F:\\B\\x.DUD", f, kMovedDriveIdentity, L"H:\\B\\", L"H:\\B\\x.DUD"},
      {"lower-case letter", L"f:\\B\\", L"f:\\B\\x.DUD", f, kMovedDriveIdentity, L"H:\\B\\", L"H:\\B\\x.DUD"},
      // Its set file cannot be looked for on the drive.
      {"set file on another drive", L"F:\\B\\", L"\\\\srv\\s\\x.DUD", f, kMovedDriveIdentity, L"F:\\B\\",
       L"\\\\srv\\s\\x.DUD"},
      {"own letter still holds the drive, a copy of it comes first", L"H:\\B\\", L"H:\\B\\x.DUD", kMovedDrive - L'A',
       kMovedDriveIdentity, L"H:\\B\\", L"H:\\B\\x.DUD", L'G'},
      {"own letter still holds the drive, no set file on it", L"H:\\B\\", L"H:\\B\\x.DUD", kMovedDrive - L'A',
       kMovedDriveIdentity, L"H:\\B\\", L"H:\\B\\x.DUD", L'G', kNoSetFile},
      {"moved, past a copy without the set file", L"F:\\B\\", L"F:\\B\\x.DUD", f, kMovedDriveIdentity, L"H:\\B\\",
       L"H:\\B\\x.DUD", L'G'},
      {"moved, no set file on the drive", L"F:\\B\\", L"F:\\B\\x.DUD", f, kMovedDriveIdentity, L"F:\\B\\",
       L"F:\\B\\x.DUD", 0, kNoSetFile},
      {"moved, another backup's set file", L"F:\\B\\", L"F:\\B\\x.DUD", f, kMovedDriveIdentity, L"F:\\B\\",
       L"F:\\B\\x.DUD", 0, kOtherBackupsSetFile},
      {"identity of no drive now", L"F:\\B\\", L"F:\\B\\x.DUD", f, kUnknownIdentity, L"F:\\B\\", L"F:\\B\\x.DUD"},
      {"no identity stored", L"F:\\B\\", L"F:\\B\\x.DUD", f, kNone, L"F:\\B\\", L"F:\\B\\x.DUD"},
      {"already on its letter", L"H:\\B\\", L"H:\\B\\x.DUD", kMovedDrive - L'A', kMovedDriveIdentity, L"H:\\B\\",
       L"H:\\B\\x.DUD"},
      // The first character of these is no drive letter: '\\' - 'A' and
      // '[' - 'A' fall inside the GUID table, an empty text before it.
      {"network path", L"\\\\srv\\s\\B\\", L"\\\\srv\\s\\B\\x.DUD", '\\' - 'A', kMovedDriveIdentity, L"\\\\srv\\s\\B\\",
       L"\\\\srv\\s\\B\\x.DUD"},
      {"bracket", L"[:\\B\\", L"[:\\x.DUD", '[' - 'A', kMovedDriveIdentity, L"[:\\B\\", L"[:\\x.DUD"},
      {"empty", L"", L"", 0, kMovedDriveIdentity, L"", L""},
      {"letter without colon", L"F\\B\\", L"F\\B\\x.DUD", f, kMovedDriveIdentity, L"F\\B\\", L"F\\B\\x.DUD"},
  };
  for (const RelocateCase& c : cases) {
    // Stands for the drives as they are now, indexed by letter: H: in slot 7 has the moved
    // identity, C: in slot 2 another one, and the rest are null. A copy on G: takes slot 6 and is
    // therefore met before H:.
    BackupDriveSetting drives = {};
    drives.driveGuids[kMovedDrive - L'A'] = moved;
    drives.driveGuids[L'C' - L'A'] = MakeGuid(0xC);
    if (c.copy)
      drives.driveGuids[c.copy - L'A'] = moved;
    // Each row starts without a set file, so one written for the row before cannot make a later
    // one relocate.
    DeleteFileW(setFile.c_str());
    if (c.setFile != kNoSetFile) {
      // For kOtherBackupsSetFile the file lies at the right path on the right drive but carries
      // kGuidB, while the record has kGuidA. Finding a file of that name is not enough; its GUID
      // has to match.
      auto onDrive = MakeRecord({L"r", c.setFile == kOwnSetFile ? kGuidA : kGuidB, L"H:\\B\\", setFile.c_str()});
      ASSERT_TRUE(WriteSet(*onDrive, setFile)) << c.name;
    }
    auto record = MakeRecord({L"r", kGuidA, c.saveTo, c.destDud});
    // Clears the whole table, so that the identity set below is the only one the record carries.
    for (GUID& guid : record->driveGuids)
      guid = GUID_NULL;
    // Letters use slots 0 to 25. The backslash of a network path gives 92 - 65 = 27 and the
    // bracket 91 - 65 = 26, so the identity is planted where unchecked arithmetic on the first
    // character would find it and move a path that has no drive letter.
    if (c.identity != kNone)
      record->driveGuids[c.slot] = c.identity == kMovedDriveIdentity ? moved : MakeGuid(0x99);
    const int changed = CBackupHistoryDlg::RelocateDrive(*record, drives);
    EXPECT_STREQ(record->saveTo, c.saveToAfter) << c.name;
    EXPECT_STREQ(record->destDudFile, c.destDudAfter) << c.name;
    // The return value must say whether the record changed: 1 when the table expects another
    // folder, 0 when it stays, including the row that is already on its right letter.
    EXPECT_EQ(changed, wcscmp(c.saveTo, c.saveToAfter) != 0 ? 1 : 0) << c.name;
  }
  DeleteFileW(setFile.c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST(BackupHistoryPaths, FolderOfAChosenFileKeepsANetworkPathsLeadingBackslashes)
{
  EXPECT_EQ(CBackupHistoryDlg::FolderOfFile(L"E:\\Backup\\Set\\x.DUD"), L"E:\\Backup\\Set\\");
  EXPECT_EQ(CBackupHistoryDlg::FolderOfFile(L"\\\\server\\share\\b\\x.DUD"), L"\\\\server\\share\\b\\");
  EXPECT_EQ(CBackupHistoryDlg::FolderOfFile(L"E:\\x.DUD"), L"E:\\");
  EXPECT_EQ(CBackupHistoryDlg::FolderOfFile(L""), L"");
  EXPECT_EQ(CBackupHistoryDlg::FolderOfFile(nullptr), L"");
}

// The number goes before the extension and counts up from 1 until the name is free: with
// Weekly.DUD and Weekly1.DUD taken the result is Weekly2.DUD.
TEST(BackupHistoryPaths, AUniqueNameKeepsTheChosenNameWhileItIsFree)
{
  const std::wstring folder = ScratchFolder(L"names");
  EXPECT_EQ(CBackupHistoryDlg::UniqueFileIn(folder, L"Weekly.DUD"), folder + L"Weekly.DUD");
  WriteBytes(folder + L"Weekly.DUD", "a");
  WriteBytes(folder + L"Weekly1.DUD", "b");
  EXPECT_EQ(CBackupHistoryDlg::UniqueFileIn(folder, L"Weekly.DUD"), folder + L"Weekly2.DUD");
  WriteBytes(folder + L"plain", "c");
  // The folder is passed without its closing backslash, and the result must have it all the same.
  // A name without an extension gets the number at its end.
  EXPECT_EQ(CBackupHistoryDlg::UniqueFileIn(folder.substr(0, folder.size() - 1), L"plain"), folder + L"plain1");
  // Without a name there is nothing to make unique, and the result is empty and not the bare
  // folder, which a caller could take for a file path.
  EXPECT_EQ(CBackupHistoryDlg::UniqueFileIn(folder, L""), L"");
  EmptyFolder(folder);
}

// Counts what the dialog asks to start, in place of starting it, while it lives.
struct StartRecorder {
  // The starter is a plain function, and a lambda turned into one cannot capture, so the count
  // sits in a static reached through this function and not in the object.
  static int& Count()
  {
    static int count = 0;
    return count;
  }
  StartRecorder()
  {
    Count() = 0;
    // Returns the new count, which is 1 for the first start and so not zero. The destructor puts
    // null in place of the recorder, after which programs are really started again.
    SetProgramStarter([](const wchar_t*, const wchar_t*, int) { return ++Count(); });
  }
  ~StartRecorder() { SetProgramStarter(nullptr); }
};

// Waits for the restore program stand-in's record (it is not waited for).
std::string WaitForRestoreRecord(const std::wstring& path)
{
  std::string text;
  // The file is read afresh on each try, because the other program may still be writing it. A
  // record without res= counts as unfinished, and one that never gets there comes back as an empty
  // text.
  WaitUntil([&] { return (text = ReadBytes(path)).find("res=") != std::string::npos; });
  return text.find("res=") != std::string::npos ? text : std::string();
}

// Runs the whole way from the OK button to a started process. The record left by that process
// gives its command line and the path of its module, which shows both what was passed and which
// program was chosen.
TEST_F(BackupHistoryDlgTest, RestoreStartsTheRestoreProgramWithTheBackupSetFile)
{
  // Blanks in the folder and in the file name make the quoting matter: unquoted, the path after
  // /F: would reach the program in several pieces.
  const std::wstring target = m_scratch + L"With Blanks\\";
  CreateDirectoryW(target.c_str(), nullptr);
  const std::wstring set = target + L"set file.DUD";
  AddBackup(L"a.DUD", {L"Photos", kGuidA, target.c_str(), set.c_str()}, set);
  const std::wstring log = m_scratch + L"started.txt";
  // A new process gets a copy of the environment at the moment it starts, so the variable has to
  // be set before the button is pressed. It is cleared only after the record has been read.
  SetEnvironmentVariableW(L"UV_FALDOR_LOG", log.c_str());
  const int result = RunDialog(1, [&](HWND window, CBackupHistoryDlg&) { VepTestClick(window, "butn_ok"); });
  EXPECT_EQ(result, 0);
  const std::string started = WaitForRestoreRecord(log);
  SetEnvironmentVariableW(L"UV_FALDOR_LOG", nullptr);
  // The started programs are closed before the files are deleted, since a running one may still
  // hold the set file open.
  EXPECT_TRUE(restoretest::CloseRestorePrograms(true));
  // The target holds no restore kit: the program folder's copy runs.
  EXPECT_NE(started.find(" /F:\"" + Narrow(set) + "\""), std::string::npos) << started;
  EXPECT_NE(started.find("module=P:\\uFaldor.exe"), std::string::npos) << started;
  DeleteFileW(set.c_str());
  RemoveDirectoryW(target.c_str());
}

// Sends the list's activation message to the dialog in both modes with the same history. Details
// mode must start nothing, restore mode must start the program, and the dialog stays open in both.
TEST_F(BackupHistoryDlgTest, ActivatingARowRestoresOnlyInRestoreMode)
{
  const std::wstring set = m_scratch + L"a.DUD";
  AddBackup(L"a.DUD", {L"Photos", kGuidA, m_scratch.c_str(), set.c_str()}, set);
  const std::wstring log = m_scratch + L"started.txt";
  SetEnvironmentVariableW(L"UV_FALDOR_LOG", log.c_str());
  for (int mode : {0, 1}) {
    // The record of an earlier start is removed, so that the wait for res= in restore mode cannot
    // be met by an old file.
    DeleteFileW(log.c_str());
    bool open = false;
    // The recorder exists only in the details pass. In the restore pass the optional stays empty
    // and the program is really started, which is what the record waited for below proves.
    std::optional<StartRecorder> recorder;
    if (mode == 0)
      recorder.emplace();
    RunDialog(mode, [&](HWND window, CBackupHistoryDlg&) {
      SendMessageW(window, WM_APP + 11, 0, 0);
      VepTestPump(50);
      open = IsWindow(window) != 0;
    });
    EXPECT_TRUE(open) << "activation does not end the dialog";
    if (mode) {
      EXPECT_NE(WaitForRestoreRecord(log).find(Narrow(set)), std::string::npos);
      EXPECT_TRUE(restoretest::CloseRestorePrograms(true));
    } else
      EXPECT_EQ(StartRecorder::Count(), 0) << "details mode starts nothing";
  }
  SetEnvironmentVariableW(L"UV_FALDOR_LOG", nullptr);
}

// The restore report case runs in a copy of this program in a folder
// without the restore program; the copy knows itself by this variable.
constexpr wchar_t kNoRestoreProgramChild[] = L"UV_HISTORY_NO_RESTORE_PROGRAM";
// Filled by the report opener, which is a plain function and cannot capture a local variable of
// the case.
std::wstring g_openedReport;

// Copies this program, every library beside it and the skins the dialog
// needs into folder. false when anything could not be copied.
bool CopyProgramWithoutRestoreProgram(const std::wstring& folder, std::wstring* copy)
{
  // folder must exist and end in a backslash. The copy keeps the program's own file name, and its
  // full path is handed back through copy.
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring selfPath = self;
  const std::wstring selfFolder = selfPath.substr(0, selfPath.rfind(L'\\') + 1);
  *copy = folder + selfPath.substr(selfPath.rfind(L'\\') + 1);
  if (!CopyFileW(self, copy->c_str(), FALSE))
    return false;
  // The program needs the libraries beside it to start at all, so finding none counts as a
  // failure. Listing only *.dll also keeps the restore program out of the copy.
  const std::vector<FolderEntry> libraries = ListFolder(selfFolder, L"*.dll");
  if (libraries.empty())
    return false;
  // Once one copy has failed, the && skips the remaining ones, and the false is carried through to
  // the return.
  bool copied = true;
  for (const FolderEntry& entry : libraries)
    copied = copied && CopyFileW((selfFolder + entry.name).c_str(), (folder + entry.name).c_str(), FALSE);
  CreateDirectoryW((folder + L"UI").c_str(), nullptr);
  for (const wchar_t* skin : {kBackupHistorySkin, kGeneralDialogSkin, L"AUIuVelmoraRes.aui", L"rado_sort.UI"}) {
    copied = copied && CopyFileW((selfFolder + L"UI\\" + skin).c_str(), (folder + L"UI\\" + skin).c_str(), FALSE);
  }
  return copied;
}

void RemoveCopy(const std::wstring& folder)
{
  // From the inside out: RemoveDirectoryW takes only an empty folder, so the files in UI go before
  // UI, and UI goes before the folder around it.
  EmptyFolder(folder + L"UI\\");
  RemoveDirectoryW((folder + L"UI").c_str());
  EmptyFolder(folder);
  RemoveDirectoryW(folder.c_str());
}

// The case plays two parts. Started normally, it copies the program into a folder without the
// restore program, runs only this case there and judges it by the exit code. The copy finds the
// variable set and goes on to the part below, where the dialog has no program to start.
TEST_F(BackupHistoryDlgTest, WithoutARestoreProgramTheRestoreReportIsWrittenAndOpened)
{
  wchar_t child[8] = L"";
  // GetEnvironmentVariableW returns 0 for a variable that is not set, which marks the first part.
  // The copy reads the value 1 and gets a length of 1.
  if (GetEnvironmentVariableW(kNoRestoreProgramChild, child, 8) == 0) {
    const std::wstring folder = m_scratch + L"copy\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring copy;
    ASSERT_TRUE(CopyProgramWithoutRestoreProgram(folder, &copy));
    // The program path is quoted because the first word of a command line ends at a blank. The
    // filter names this case alone, so the copy does not run the others.
    std::wstring commandLine = L"\"" + copy + L"\" --gtest_filter=BackupHistoryDlgTest." +
                               L"WithoutARestoreProgramTheRestoreReportIsWrittenAndOpened";
    // Set only around the start: the copy inherits it, and clearing it right afterwards keeps this
    // process in its own part if the case is repeated.
    SetEnvironmentVariableW(kNoRestoreProgramChild, L"1");
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    // The command line is passed as a writable buffer, because CreateProcessW is allowed to change
    // it in place; a string constant would not do.
    const BOOL started =
        StartTestProcess(copy.c_str(), &commandLine[0], TRUE, 0, nullptr, folder.c_str(), &startup, &process);
    SetEnvironmentVariableW(kNoRestoreProgramChild, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 90000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed query counts as a failed run. A copy still running after the 90
    // seconds reports STILL_ACTIVE, 259, which is not 0 either.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u) << "the copy's case failed; its output is above";
    RemoveCopy(folder);
    return;
  }

  // In the copy: neither the program folder nor the target has the program.
  ASSERT_FALSE(Exists(BinFile(L"uFaldor.exe")));
  const std::wstring target = m_scratch + L"Target\\";
  CreateDirectoryW(target.c_str(), nullptr);
  const std::wstring set = target + L"t.DUD";
  // Monday, 14 December 2026, 05:30. The year is looked for in the report further down, as proof
  // that the time of the backup got into it.
  SYSTEMTIME local = {2026, 12, 1, 14, 5, 30, 0, 0};
  FILETIME time = {};
  SystemTimeToFileTime(&local, &time);
  AddBackup(L"t.DUD",
            {L"Tax papers", kGuidA, target.c_str(), set.c_str(), 1,
             (static_cast<LONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime},
            set);
  const std::wstring log = m_scratch + L"started.txt";
  SetEnvironmentVariableW(L"UV_FALDOR_LOG", log.c_str());
  g_openedReport.clear();
  SetReportOpener([](const wchar_t* path) {
    g_openedReport = path;
    return 1;
  });
  const std::wstring report = GetReportFolder() + L"Restore.txt";
  // A report left by an earlier run would pass the checks on its content, so it is deleted first.
  DeleteFileW(report.c_str());
  int result = -1;
  {
    // Records any attempt to start a program while the dialog runs. The inner block ends the
    // recording as soon as its count has been checked.
    const StartRecorder recorder;
    result = RunDialog(1, [](HWND window, CBackupHistoryDlg&) { VepTestClick(window, "butn_ok"); });
    EXPECT_EQ(StartRecorder::Count(), 0) << "nothing was started";
  }
  SetReportOpener(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_openedReport, report);
  const std::string bytes = ReadBytes(report);
  // An ASSERT, because the lines below index the first two bytes and subtract 2 from the size,
  // which would wrap round for a shorter file.
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the byte order mark of UTF-16 in little-endian order, by which an editor tells the
  // encoding.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
  // Skips the 2 bytes of the mark and counts characters of 2 bytes each: a file of 42 bytes gives
  // (42 - 2) / 2 = 20.
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(L"Tax papers"), std::wstring::npos);
  EXPECT_NE(text.find(target), std::wstring::npos);
  EXPECT_NE(text.find(L"2026"), std::wstring::npos);
  SetEnvironmentVariableW(L"UV_FALDOR_LOG", nullptr);
  DeleteFileW(report.c_str());
  DeleteFileW(set.c_str());
  RemoveDirectoryW(target.c_str());
}

// How the deletion question is closed, and whether the entry goes.
struct DeleteCase {
  const char* name;
  std::function<void(HWND)> answer;
  bool deleted;
};

// Only the Yes button may remove the entry. The other three ways of ending the question, one of
// them a window destroyed with no answer at all, have to count as No.
TEST_F(BackupHistoryDlgTest, AnEntryIsDeletedAfterYesOnly)
{
  const DeleteCase cases[] = {
      {"Yes", [](HWND question) { VepTestClick(question, "butn_yes"); }, true},
      {"No", [](HWND question) { VepTestClick(question, "butn_no"); }, false},
      {"closed by the system", [](HWND question) { PostMessageW(question, WM_CLOSE, 0, 0); }, false},
      {"destroyed", [](HWND question) { DestroyWindow(question); }, false},
  };
  const std::wstring target = m_scratch + L"kept.DUD";
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The history is rebuilt for each answer, since Yes removes the file and the others leave it.
    // With a single record, the number of rows left is plainly 0 or 1.
    EmptyFolder(m_history);
    AddBackup(L"only.DUD", {L"Only", kGuidA, m_scratch.c_str(), target.c_str()}, target);
    std::wstring question;
    int rowsAfter = -1;
    RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
      // Registered before the click on Delete: the question runs its own modal loop, so the answer
      // has to come from inside that loop.
      WhenWindowOpens(kGeneralDialogSkin, [&](HWND message) {
        question = ElementText(message, "view_text");
        c.answer(message);
        VepTestPump(50);
      });
      VepTestClick(window, "delbutn");
      // Waits on the captured text, not for a fixed time, so a slow machine does not read the row
      // count before the question has appeared.
      WaitUntil([&] { return !question.empty(); });
      VepTestPump(100);
      rowsAfter = dialog.GetList().GetItemCount();
    });
    EXPECT_EQ(question, L"Do you want to remove the selected backup from the history?");
    EXPECT_EQ(rowsAfter, c.deleted ? 0 : 1);
    EXPECT_EQ(Exists(m_history + L"only.DUD"), !c.deleted);
    // The backup itself is never touched.
    EXPECT_TRUE(Exists(target));
  }
}

TEST_F(BackupHistoryDlgTest, TheDeleteKeyAsksToo)
{
  AddBackup(L"only.DUD", {L"Only", kGuidA, L"X:\\", L"X:\\o.DUD"});
  std::wstring question;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    WhenWindowOpens(kGeneralDialogSkin, [&](HWND message) {
      question = ElementText(message, "view_text");
      VepTestClick(message, "butn_yes");
    });
    // The key goes to the list's window and not to the dialog, so the way from the list to the
    // dialog's delete command is tested as well.
    SendMessageW(dialog.GetList().m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
    // Waits for the question and for the empty list together; the text alone is there before Yes
    // has been pressed and the row taken out.
    WaitUntil([&] { return !question.empty() && dialog.GetList().GetItemCount() == 0; });
  });
  EXPECT_FALSE(question.empty());
  EXPECT_FALSE(Exists(m_history + L"only.DUD"));
}

// A history file that does not read whole, as a cut or broken disk leaves
// it, and how the history shows it.
struct DamagedRecordCase {
  const char* name;
  std::function<std::string(const std::string& whole)> bytes;
  const wchar_t* shownName;
  bool folderShown;  // the record's folder could be read
};

// The rows differ in how much can still be read. Cut at half, the record keeps its name and
// folder; the third is no XML at all; the last is well-formed but lacks fields. Where no name can
// be read the file name stands in for it, and each kind is shown with the damaged mark.
std::vector<DamagedRecordCase> DamagedRecordCases()
{
  return {
      {"cut at half", [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }, L"Cut (damaged)",
       true},
      {"empty", [](const std::string&) { return std::string(); }, L"261214053000.DUD (damaged)", false},
      {"not XML", [](const std::string&) { return std::string("PK\x03\x04 not a backup set"); },
       L"261214053000.DUD (damaged)", false},
      {"without its later fields",
       [](const std::string&) {
         return std::string(
             "<?xml version=\"1.0\"?>\n<BACKUPSET><BACKUP GUID=\"{0B0B0B0B-1111-2222-3333-"
             "444455556666}\"><PASSWORD/><PROJECTNAME>Cut</PROJECTNAME><COMMENT/></BACKUP></BACKUPSET>");
       },
       L"Cut (damaged)", false},
  };
}

// Each kind of damage is opened twice on the same files, first in restore mode to show that
// looking changes nothing, then in details mode, where the record is deleted. The whole record,
// the folder and the backup's own set file must outlast both passes.
TEST_F(BackupHistoryDlgTest, ADamagedRecordIsShownAndDeleteRemovesOnlyIt)
{
  const std::wstring kept = m_scratch + L"kept.DUD";
  const std::wstring cutTarget = m_scratch + L"Cut\\";
  CreateDirectoryW(cutTarget.c_str(), nullptr);
  auto cut = MakeRecord({L"Cut", kGuidB, cutTarget.c_str(), (cutTarget + L"c.DUD").c_str(), 99, 7, L"note"});
  ASSERT_TRUE(WriteSet(*cut, cutTarget + L"c.DUD"));
  // The bytes of a correctly written set file are the raw material for the damaged ones, and at
  // the end also the proof that the backup itself was not changed.
  const std::string whole = ReadBytes(cutTarget + L"c.DUD");
  for (const DamagedRecordCase& c : DamagedRecordCases()) {
    SCOPED_TRACE(c.name);
    EmptyFolder(m_history);
    AddBackup(L"kept.DUD", {L"Kept", kGuidA, m_scratch.c_str(), kept.c_str()}, kept);
    const std::string bytes = c.bytes(whole);
    ASSERT_TRUE(WriteBytes(m_history + L"261214053000.DUD", bytes));
    // A folder named like a record is no record: neither listed nor touched.
    ASSERT_TRUE(CreateDirectoryW((m_history + L"folder.DUD").c_str(), nullptr));
    // Restore mode only looks; details mode then deletes.
    for (int mode : {1, 0}) {
      SCOPED_TRACE(mode ? "restore mode" : "details mode");
      std::vector<std::wstring> names;
      std::wstring name, location, comment, note, question;
      int relink = -1, noteShown = -1, deleteEnabled = -1, ok = -1, damaged = -1, rowsAfter = -1;
      RunDialog(mode, [&](HWND window, CBackupHistoryDlg& dialog) {
        CBackupFileListView& list = dialog.GetList();
        for (int row = 0; row < list.GetItemCount(); ++row)
          names.push_back(CBackupFileListView::RowName(*list.GetRow(row)));
        int row = 0;
        // Looks for the damaged row by its flag, because its name and so its place in the sorted
        // list differ from case to case. When there is none, row ends at the item count and the
        // null check below leaves damaged at -1.
        while (row < list.GetItemCount() && !list.GetRow(row)->damaged)
          ++row;
        list.SelectRow(row);
        VepTestPump(100);
        damaged = list.GetRow(row) != nullptr ? list.GetRow(row)->damaged : -1;
        name = ElementText(window, "view_backupname");
        location = ElementText(window, "view_backuplocation");
        comment = ElementText(window, "edit_comment");
        note = ElementText(window, "cata_link");
        noteShown = Visible(window, "cata_link");
        relink = Visible(window, "butn_relink");
        deleteEnabled = Enabled(window, "delbutn");
        ok = Enabled(window, "butn_ok");
        if (mode == 1)
          return;
        WhenWindowOpens(kGeneralDialogSkin, [&](HWND message) {
          question = ElementText(message, "view_text");
          VepTestClick(message, "butn_yes");
          VepTestPump(50);
        });
        VepTestClick(window, "delbutn");
        // The count must have dropped to 1, the whole record, before the script goes on; waiting
        // for the question alone would read it too early.
        WaitUntil([&] { return !question.empty() && list.GetItemCount() == 1; });
        rowsAfter = list.GetItemCount();
      });
      // An ASSERT, since with another number of rows the expectations that follow would be about
      // the wrong record.
      ASSERT_EQ(names.size(), 2u) << "the whole record and the damaged one, not the folder";
      EXPECT_EQ(damaged, 1);
      EXPECT_EQ(name, c.shownName);
      EXPECT_EQ(location, c.folderShown ? cutTarget : std::wstring());
      EXPECT_EQ(note, L"This record of the backup is damaged and cannot be read in full.");
      EXPECT_EQ(noteShown, 1);
      EXPECT_EQ(relink, 1);
      EXPECT_NE(comment.find(L"Delete removes only the damaged record"), std::wstring::npos) << Narrow(comment);
      EXPECT_EQ(deleteEnabled, 1);
      if (mode == 1) {
        EXPECT_EQ(ok, 0) << "a damaged record restores nothing";
        EXPECT_EQ(ReadBytes(m_history + L"261214053000.DUD"), bytes) << "looking changes nothing";
        continue;
      }
      EXPECT_EQ(question, L"Do you want to remove the selected backup from the history?");
      EXPECT_EQ(rowsAfter, 1);
      EXPECT_FALSE(Exists(m_history + L"261214053000.DUD"));
      // Only the damaged record went.
      EXPECT_TRUE(Exists(m_history + L"kept.DUD"));
      EXPECT_TRUE(Exists(m_history + L"folder.DUD"));
      EXPECT_TRUE(Exists(kept));
      EXPECT_EQ(ReadBytes(cutTarget + L"c.DUD"), whole) << "the backup itself is not touched";
    }
    // Removed before the next kind of damage, because CreateDirectoryW fails for a folder that
    // already exists and its result is asserted above.
    RemoveDirectoryW((m_history + L"folder.DUD").c_str());
  }
  DeleteFileW((cutTarget + L"c.DUD").c_str());
  RemoveDirectoryW(cutTarget.c_str());
}

// Offers a damaged record several wrong set files and then the right one. A refusal has to leave
// the damaged bytes exactly as they were; the right file has to turn the record into a whole one
// that stays whole when the dialog is opened again.
TEST_F(BackupHistoryDlgTest, RelinkMendsADamagedRecordFromTheBackupsOwnSetFile)
{
  const std::wstring place = m_scratch + L"Cut\\";
  CreateDirectoryW(place.c_str(), nullptr);
  auto own = MakeRecord({L"Cut", kGuidB, place.c_str(), (place + L"c.DUD").c_str(), 99, 7, L"note"});
  // Slot 3 is the letter D. A random identity there shows later that the drive table was taken
  // over from the set file too, and not only the texts and numbers.
  CoCreateGuid(&own->driveGuids[3]);
  ASSERT_TRUE(WriteSet(*own, place + L"c.DUD"));
  const std::string whole = ReadBytes(place + L"c.DUD");
  auto other = MakeRecord({L"Other", kGuidC, place.c_str(), (place + L"o.DUD").c_str()});
  ASSERT_TRUE(WriteSet(*other, place + L"o.DUD"));
  // The backup's own GUID, but not all of its fields.
  ASSERT_TRUE(WriteBytes(place + L"part.DUD", whole.substr(0, whole.find("<TOTALSIZE>")) + "</BACKUP></BACKUPSET>"));
  const std::wstring listed = m_scratch + L"listed.DUD";
  AddBackup(L"listed.DUD", {L"Listed", kGuidA, m_scratch.c_str(), listed.c_str()}, listed);

  // With its GUID read, only the backup's own set file mends the record;
  // with nothing read, any set file of a backup the history does not list.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut at half", whole.substr(0, whole.size() / 2)}, {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(m_history + L"261214053000.DUD", c.bytes));
    std::vector<std::wstring> messages;
    int damagedAfter = -1, availableAfter = -1, relinkAfter = -1, rows = -1;
    std::wstring nameAfter;
    RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
      CBackupFileListView& list = dialog.GetList();
      // Two rows are listed, the damaged one and Listed, so when the first is not damaged it must
      // be the second.
      const int row = list.GetRow(0)->damaged ? 0 : 1;
      ASSERT_EQ(list.GetRow(row)->damaged, 1);
      list.SelectRow(row);
      VepTestPump(50);
      for (const wchar_t* refused : {L"part.DUD", L"o.DUD", L"listed.DUD"}) {
        // Only listed.DUD lies directly in the scratch folder; the other two are in the subfolder.
        // It belongs to a backup that has its own row, so it is refused even for a record whose
        // GUID could not be read.
        const std::wstring chosen = std::wstring(refused) == L"listed.DUD" ? listed : place + refused;
        // The other backup is refused only where the record's GUID tells it.
        if (c.bytes.empty() && std::wstring(refused) == L"o.DUD")
          continue;
        std::wstring message;
        ReadNextMessage(&message);
        dialog.RelinkTo(chosen.c_str());
        messages.push_back(message);
        EXPECT_EQ(ReadBytes(m_history + L"261214053000.DUD"), c.bytes) << "a refusal changes nothing";
      }
      dialog.RelinkTo((place + L"c.DUD").c_str());
      VepTestPump(100);
      // The row is looked up by GUID because the mended record gets its proper name back, and with
      // it perhaps another place in the sorted list.
      const int mended = list.FindRow(kGuidB, false);
      ASSERT_GE(mended, 0);
      damagedAfter = list.GetRow(mended)->damaged;
      availableAfter = list.GetRow(mended)->available;
      nameAfter = CBackupFileListView::RowName(*list.GetRow(mended));
      relinkAfter = Visible(window, "butn_relink");
      rows = list.GetItemCount();
    });
    // One message for each refused file, in the order offered: part.DUD cannot be read in full,
    // the others belong to another backup. The empty record expects two messages instead of three,
    // since o.DUD was skipped.
    const std::vector<std::wstring> expected =
        c.bytes.empty() ? std::vector<std::wstring>{L"The backup set file cannot be read.",
                                                    L"This backup set file belongs to another backup."}
                        : std::vector<std::wstring>{L"The backup set file cannot be read.",
                                                    L"This backup set file belongs to another backup.",
                                                    L"This backup set file belongs to another backup."};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(damagedAfter, 0);
    EXPECT_EQ(availableAfter, 1);
    EXPECT_EQ(nameAfter, L"Cut");
    EXPECT_EQ(relinkAfter, 0);
    EXPECT_EQ(rows, 2);
    // The record is written whole again from the backup's own set file.
    auto mended = std::make_unique<BackupSetRecord>();
    // ReadChecked tells a whole record from one read in part, so kWhole also proves that no field
    // was left out when the record was written.
    EXPECT_EQ(CBackupSetFile().ReadChecked((m_history + L"261214053000.DUD").c_str(), *mended),
              BackupSetReading::kWhole);
    EXPECT_STREQ(mended->guidText, kGuidB);
    EXPECT_EQ(mended->totalSize, 99);
    EXPECT_TRUE(IsEqualGUID(mended->driveGuids[3], own->driveGuids[3]));
    EXPECT_EQ(std::wstring(mended->destDudFile), place + L"c.DUD");
    EXPECT_EQ(ReadBytes(place + L"c.DUD"), whole) << "the backup's own set file is only read";
    // Reopened, the history shows it whole.
    int damagedReopened = -1;
    // A second dialog reads the history folder afresh, which shows that the repair is on the disk
    // and not only in the row of the first dialog.
    RunDialog(0, [&](HWND, CBackupHistoryDlg& dialog) {
      const int row = dialog.GetList().FindRow(kGuidB, true);
      damagedReopened = row >= 0 ? dialog.GetList().GetRow(row)->damaged : -1;
    });
    EXPECT_EQ(damagedReopened, 0);
  }
  for (const wchar_t* name : {L"c.DUD", L"o.DUD", L"part.DUD"})
    DeleteFileW((place + name).c_str());
  RemoveDirectoryW(place.c_str());
}

// Here the record is whole but its target is gone. An unreadable file and another backup's file
// are refused first, then the right file is taken and the record is pointed at its folder.
TEST_F(BackupHistoryDlgTest, RelinkRefusesUnreadableFilesAndOtherBackupsAndTakesTheRightOne)
{
  AddBackup(L"moved.DUD", {L"Moved", kGuidA, L"X:\\Old\\", L"X:\\Old\\m.DUD", 77, 5, L"note"});
  const std::wstring newPlace = m_scratch + L"New Place\\";
  CreateDirectoryW(newPlace.c_str(), nullptr);
  // The GUID is kGuidA in lower case, so the right file is accepted only when the texts are
  // compared without regard to case. The paths inside still name X:, hence the new place has to
  // come from the chosen file.
  auto own = MakeRecord({L"Moved", L"{0a0a0a0a-1111-2222-3333-444455556666}", L"X:\\Old\\", L"X:\\Old\\m.DUD", 77, 5});
  ASSERT_TRUE(WriteSet(*own, newPlace + L"m.DUD"));
  auto other = MakeRecord({L"Other", kGuidB, L"X:\\Old\\", L"X:\\Old\\m.DUD"});
  ASSERT_TRUE(WriteSet(*other, newPlace + L"other.DUD"));
  WriteBytes(newPlace + L"broken.DUD", "<BACKUPSET");
  const std::string before = ReadBytes(m_history + L"moved.DUD");

  std::wstring unreadable, foreign;
  int availableBefore = -1, availableAfter = -1, relinkAfter = -1;
  std::wstring location;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    availableBefore = dialog.GetList().GetRow(0)->available;
    ReadNextMessage(&unreadable);
    dialog.RelinkTo((newPlace + L"broken.DUD").c_str());
    ReadNextMessage(&foreign);
    dialog.RelinkTo((newPlace + L"other.DUD").c_str());
    // Checked between the refusals and the accepted file, because after the next call the history
    // file is meant to differ.
    EXPECT_EQ(ReadBytes(m_history + L"moved.DUD"), before) << "refusals change nothing";
    dialog.RelinkTo((newPlace + L"m.DUD").c_str());
    VepTestPump(100);
    availableAfter = dialog.GetList().GetRow(0)->available;
    relinkAfter = Visible(window, "butn_relink");
    location = ElementText(window, "view_backuplocation");
  });
  EXPECT_EQ(availableBefore, 0);
  EXPECT_EQ(unreadable, L"The backup set file cannot be read.");
  EXPECT_EQ(foreign, L"This backup set file belongs to another backup.");
  EXPECT_EQ(availableAfter, 1);
  EXPECT_EQ(relinkAfter, 0);
  EXPECT_NE(location.find(L"New Place"), std::wstring::npos);
  // The history file now points at the new place.
  auto stored = ReadSet(m_history + L"moved.DUD");
  ASSERT_NE(stored, nullptr);
  // Both paths are rewritten from the chosen file: the set file itself and the folder it lies in,
  // with its closing backslash. The size of 77 stays as it was.
  EXPECT_EQ(std::wstring(stored->destDudFile), newPlace + L"m.DUD");
  EXPECT_EQ(std::wstring(stored->saveTo), newPlace);
  EXPECT_EQ(stored->totalSize, 77);
}

// The right set file is chosen, but the history record cannot be written. The message must name
// the record, and neither the row nor the disk may look relinked. Tried with a whole record and
// with a damaged one.
TEST_F(BackupHistoryDlgTest, RelinkWhoseRecordCannotBeWrittenIsToldAndLeavesTheRowAsItWas)
{
  const std::wstring place = m_scratch + L"Found\\";
  CreateDirectoryW(place.c_str(), nullptr);
  auto own = MakeRecord({L"Moved", kGuidA, place.c_str(), (place + L"m.DUD").c_str(), 77, 5, L"note"});
  ASSERT_TRUE(WriteSet(*own, place + L"m.DUD"));
  const std::string whole = ReadBytes(place + L"m.DUD");
  auto moved = MakeRecord({L"Moved", kGuidA, L"X:\\Old\\", L"X:\\Old\\m.DUD", 77, 5, L"note"});
  std::string listedBytes;
  {
    // Written once only to get the bytes of a whole record, then deleted, so that each run below
    // finds a single record in the history.
    ASSERT_TRUE(WriteSet(*moved, m_history + L"probe.DUD"));
    listedBytes = ReadBytes(m_history + L"probe.DUD");
    DeleteFileW((m_history + L"probe.DUD").c_str());
  }
  // A record listed as it is (its backup moved away) and one that is damaged.
  const struct {
    const char* name;
    std::string bytes;
    int damaged;
  } cases[] = {{"moved", listedBytes, 0}, {"damaged", whole.substr(0, whole.size() / 2), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring record = m_history + L"261214053000.DUD";
    ASSERT_TRUE(WriteBytes(record, c.bytes));
    // The read-only attribute is what makes the write fail while reading still works, so the
    // record is listed normally and the failure comes only at relinking.
    ASSERT_TRUE(SetFileAttributesW(record.c_str(), FILE_ATTRIBUTE_READONLY));
    std::wstring message;
    int availableAfter = -1, damagedAfter = -1, relinkAfter = -1;
    std::wstring locationBefore, locationAfter;
    RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
      CBackupFileListView& list = dialog.GetList();
      ASSERT_EQ(list.GetItemCount(), 1);
      ASSERT_EQ(list.GetRow(0)->damaged, c.damaged);
      list.SelectRow(0);
      VepTestPump(50);
      locationBefore = list.GetRow(0)->record.saveTo;
      ReadNextMessage(&message);
      dialog.RelinkTo((place + L"m.DUD").c_str());
      VepTestPump(100);
      availableAfter = list.GetRow(0)->available;
      damagedAfter = list.GetRow(0)->damaged;
      relinkAfter = Visible(window, "butn_relink");
      locationAfter = list.GetRow(0)->record.saveTo;
    });
    // Cleared before anything else, as the next round has to overwrite this file and the clean-up
    // has to delete it.
    SetFileAttributesW(record.c_str(), FILE_ATTRIBUTE_NORMAL);
    const std::wstring told =
        std::wstring(
            L"The record of this backup in the history could not be written, so the backup was not relinked:") +
        L"\r\n" + record + L"\r\n";
    // Only the part up to the path is compared literally. The reason after it comes from the
    // system and depends on its language, so it is enough that something follows; the ASSERT also
    // keeps the substr below meaningful.
    ASSERT_GT(message.size(), told.size()) << "the system's reason follows the record's path";
    EXPECT_EQ(message.substr(0, told.size()), told);
    EXPECT_EQ(availableAfter, 0) << "the row is not shown as mended";
    EXPECT_EQ(damagedAfter, c.damaged);
    EXPECT_EQ(relinkAfter, 1);
    EXPECT_EQ(locationAfter, locationBefore);
    EXPECT_EQ(ReadBytes(record), c.bytes) << "the record on disk is unchanged";
    EXPECT_EQ(ReadBytes(place + L"m.DUD"), whole);
  }
  DeleteFileW((place + L"m.DUD").c_str());
  RemoveDirectoryW(place.c_str());
}

// Two different backups both have a set file called Weekly.DUD. The second joins the history as
// Weekly1.DUD, and the first one's record must stay the same to the byte.
TEST_F(BackupHistoryDlgTest, BrowsingToAnUnknownBackupNeverOverwritesAnotherBackupsHistoryFile)
{
  AddBackup(L"Weekly.DUD", {L"Weekly A", kGuidA, L"X:\\A\\", L"X:\\A\\Weekly.DUD"});
  const std::string historyOfA = ReadBytes(m_history + L"Weekly.DUD");
  const std::wstring elsewhere = m_scratch + L"Weekly.DUD";
  auto b = MakeRecord({L"Weekly B", kGuidB, L"X:\\B\\", L"X:\\B\\Weekly.DUD", 5, 5});
  ASSERT_TRUE(WriteSet(*b, elsewhere));

  std::vector<std::wstring> names;
  std::wstring shown;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    dialog.BrowseTo(elsewhere.c_str());
    VepTestPump(100);
    for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
      names.push_back(dialog.GetList().GetRow(row)->record.projectName);
    shown = ElementText(window, "view_backupname");
  });
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Weekly A", L"Weekly B"}));
  EXPECT_EQ(shown, L"Weekly B") << "the new backup is selected";
  EXPECT_EQ(ReadBytes(m_history + L"Weekly.DUD"), historyOfA);
  auto joined = ReadSet(m_history + L"Weekly1.DUD");
  ASSERT_NE(joined, nullptr);
  EXPECT_STREQ(joined->guidText, kGuidB);
  EXPECT_EQ(std::wstring(joined->destDudFile), elsewhere);
  EXPECT_EQ(std::wstring(joined->saveTo), m_scratch);
}

TEST_F(BackupHistoryDlgTest, BrowsingToAFreeNameJoinsTheHistoryUnderTheChosenName)
{
  const std::wstring chosen = m_scratch + L"Holiday.DUD";
  auto c = MakeRecord({L"Holiday", kGuidC, L"X:\\", L"X:\\Holiday.DUD"});
  ASSERT_TRUE(WriteSet(*c, chosen));
  int rows = -1, available = -1;
  RunDialog(0, [&](HWND, CBackupHistoryDlg& dialog) {
    dialog.BrowseTo(chosen.c_str());
    rows = dialog.GetList().GetItemCount();
    // The row is read only when there is exactly one; otherwise available stays -1 and the
    // expectations report it.
    available = rows == 1 ? dialog.GetList().GetRow(0)->available : -1;
  });
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(available, 1);
  EXPECT_TRUE(Exists(m_history + L"Holiday.DUD"));
}

// The backup chosen is already listed and can be found, so there is nothing to store. The
// selection is put on row 1, Beta, first, so that ending on row 0 can only come from BrowseTo.
TEST_F(BackupHistoryDlgTest, BrowsingToAListedAvailableBackupOnlySelectsIt)
{
  const std::wstring setA = m_scratch + L"a.DUD";
  AddBackup(L"a.DUD", {L"Alpha", kGuidA, m_scratch.c_str(), setA.c_str()}, setA);
  AddBackup(L"b.DUD", {L"Beta", kGuidB, L"X:\\", L"X:\\b.DUD"});
  const std::string a = ReadBytes(m_history + L"a.DUD");
  int selected = -1, rows = -1;
  RunDialog(0, [&](HWND, CBackupHistoryDlg& dialog) {
    dialog.GetList().SelectRow(1);
    dialog.BrowseTo(setA.c_str());
    selected = dialog.GetList().GetSelectedRow();
    rows = dialog.GetList().GetItemCount();
  });
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(ReadBytes(m_history + L"a.DUD"), a);
}

// The chosen file has the GUID of a listed record whose target is gone. Browsing then acts as a
// relink: lost.DUD is rewritten under its own name and no second record l.DUD appears. A failing
// write is tried before the one that succeeds.
TEST_F(BackupHistoryDlgTest, BrowsingToAListedUnavailableBackupReplacesItsHistoryFileInPlace)
{
  AddBackup(L"lost.DUD", {L"Lost", kGuidA, L"X:\\Old\\", L"X:\\Old\\l.DUD", 10, 10});
  const std::string before = ReadBytes(m_history + L"lost.DUD");
  const std::wstring found = m_scratch + L"l.DUD";
  auto record = MakeRecord({L"Lost", kGuidA, L"X:\\Old\\", L"X:\\Old\\l.DUD", 10, 10});
  ASSERT_TRUE(WriteSet(*record, found));

  // First a write that cannot succeed: the disk takes no byte of it.
  SetStoredWriteLimit(0);
  int availableAfterFailure = -1;
  std::wstring told;
  RunDialog(0, [&](HWND, CBackupHistoryDlg& dialog) {
    ReadNextMessage(&told);
    dialog.BrowseTo(found.c_str());
    VepTestPump(100);
    availableAfterFailure = dialog.GetList().GetRow(0)->available;
  });
  // The limit is lifted as soon as the dialog has closed, because it would also stop the second
  // attempt below.
  SetStoredWriteLimit(SIZE_MAX);
  EXPECT_EQ(ReadBytes(m_history + L"lost.DUD"), before) << "a failed write loses nothing";
  EXPECT_EQ(availableAfterFailure, 0) << "a record not written is not shown as mended";
  // The message has to name the record that could not be written, so that the user can tell which
  // file is concerned.
  EXPECT_NE(told.find(m_history + L"lost.DUD"), std::wstring::npos) << told;

  int rows = -1;
  RunDialog(0, [&](HWND, CBackupHistoryDlg& dialog) {
    dialog.BrowseTo(found.c_str());
    rows = dialog.GetList().GetItemCount();
  });
  EXPECT_EQ(rows, 1);
  auto stored = ReadSet(m_history + L"lost.DUD");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::wstring(stored->destDudFile), found);
  EXPECT_EQ(std::wstring(stored->saveTo), m_scratch);
  EXPECT_FALSE(Exists(m_history + L"l.DUD")) << "no second history file";
}

// Answers the next open-file dialog of this process from another thread, as
// a user would: the file name typed into its name field, then OK. What the
// dialog showed is kept for the case to look at.
class CFileDialogAnswer {
 public:
  explicit CFileDialogAnswer(std::wstring fileName) : m_fileName(std::move(fileName))
  {
    // The thread starts in the constructor's body, when the members already have their values, and
    // gets a pointer to this object. The object must therefore not move or be copied, and it is
    // made before the button that opens the dialog is pressed.
    m_thread = CreateThread(nullptr, 0, &CFileDialogAnswer::Run, this, 0, nullptr);
  }
  ~CFileDialogAnswer()
  {
    // Ends the waits of the thread when the dialog never came. The destructor then waits for the
    // thread, which still uses this object, before the handle is closed.
    m_stop = true;
    WaitForSingleObject(m_thread, 30000);
    CloseHandle(m_thread);
  }
  CFileDialogAnswer(const CFileDialogAnswer&) = delete;
  CFileDialogAnswer& operator=(const CFileDialogAnswer&) = delete;

  // Whether the dialog took the answer, once the answering thread is done.
  bool Finished() const { return WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0; }
  bool Answered() const { return m_answered; }
  // Both texts are written by the answering thread. Read them only once Finished is true; before
  // that they may be half written.
  std::wstring title;
  std::wstring firstFilter;

 private:
  // A callback of EnumWindows. #32770 is the class of the system's own dialog boxes; FALSE ends
  // the enumeration at the first visible one, TRUE goes on to the next window.
  static BOOL CALLBACK FindDialog(HWND window, LPARAM found)
  {
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }
  // A visible dialog box of the dialog's thread other than the dialog itself.
  static HWND OtherDialogOfThread(HWND dialog)
  {
    const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
    HWND box = nullptr;
    // FindWindowExW continues after the box found last and gives null at the end. The dialog
    // itself has the same class, so it is left out, as are boxes that belong to other threads.
    while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr)
      if (box != dialog && IsWindowVisible(box) && GetWindowThreadProcessId(box, nullptr) == thread)
        return box;
    return nullptr;
  }
  static DWORD WINAPI Run(void* context)
  {
    auto* self = static_cast<CFileDialogAnswer*>(context);
    // The dialog belongs to the thread running the case, and a loaded machine
    // may take long to show it.
    HWND dialog = nullptr;
    const auto shown = [&] {
      dialog = nullptr;
      EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&dialog));
      return dialog != nullptr && GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId();
    };
    // Leaving here keeps m_answered false, so a dialog that never appeared is reported as not
    // answered.
    if (!WaitUntil([&] { return self->m_stop || shown(); }, 60000) || self->m_stop)
      return 0;
    // The dialog is shown before its lists are filled: the answer waits
    // for the file-type list's entries.
    WaitUntil(
        [&] {
          HWND list = GetDlgItem(dialog, 0x470);
          return self->m_stop || (list != nullptr && SendMessageW(list, CB_GETCOUNT, 0, 0) > 0);
        },
        30000);
    wchar_t text[260] = L"";
    GetWindowTextW(dialog, text, 260);
    self->title = text;
    // The file-type list (cmb1) holds the filters.
    HWND types = GetDlgItem(dialog, 0x470);
    // Entry 0 is fetched only when it fits the buffer of 260 with its closing null. CB_GETLBTEXT
    // takes no buffer size, so the length has to be asked for first.
    if (types != nullptr && SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 260)
      SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    self->firstFilter = types != nullptr ? text : L"";
    // The name field: the combo box cmb13 and the edit edt1 of older layouts.
    SetDlgItemTextW(dialog, 0x47C, self->m_fileName.c_str());
    SetDlgItemTextW(dialog, 0x480, self->m_fileName.c_str());
    // Posted and not sent: handling OK may open a message box that refuses the name, and a sent
    // message would hold this thread until that box was closed, although this thread is the one
    // that has to close it.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // The dialog closes on the name, or refuses it with a message box of
    // its own; a loaded machine may take seconds for either.
    HWND refusal = nullptr;
    WaitUntil([&] { return !IsWindow(dialog) || self->m_stop || (refusal = OtherDialogOfThread(dialog)) != nullptr; },
              30000);
    // The dialog closing on its own is the sign that it took the name. Set before the cancel
    // below, which closes the window too but is no answer.
    self->m_answered = !IsWindow(dialog);
    if (!self->m_answered) {
      // Give up rather than leave the case waiting.
      if (refusal)
        PostMessageW(refusal, WM_COMMAND, IDOK, 0);
      // The message box has to be gone first, because the dialog under it is disabled and busy in
      // the box's loop until then.
      WaitUntil([&] { return !refusal || !IsWindow(refusal); }, 10000);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
  }

  std::wstring m_fileName;
  HANDLE m_thread = nullptr;
  volatile bool m_stop = false;
  volatile bool m_answered = false;
};

// Goes through the real buttons and the system's open-file dialog, where other cases call RelinkTo
// and BrowseTo directly. It thus covers the title, the filter and the handing over of the chosen
// path.
TEST_F(BackupHistoryDlgTest, TheButtonsAskForTheFileWithTheOpenFileDialog)
{
  AddBackup(L"moved.DUD", {L"Moved", kGuidA, L"X:\\Old\\", L"X:\\Old\\m.DUD"});
  const std::wstring moved = m_scratch + L"m.DUD";
  auto own = MakeRecord({L"Moved", kGuidA, L"X:\\Old\\", L"X:\\Old\\m.DUD"});
  ASSERT_TRUE(WriteSet(*own, moved));
  const std::wstring added = m_scratch + L"Added.DUD";
  auto other = MakeRecord({L"Added", kGuidB, L"X:\\", L"X:\\Added.DUD"});
  ASSERT_TRUE(WriteSet(*other, added));

  std::wstring relinkTitle, filter;
  bool relinkAnswered = false, browseAnswered = false;
  int availableAfterRelink = -1, rowsAfterBrowse = -1;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    {
      // The answering thread is started before the click. Its block ends before the next one
      // begins, so two threads never compete for the same dialog.
      CFileDialogAnswer answer(moved);
      VepTestClick(window, "butn_relink");
      // Polling in WaitUntil, and not blocking on the thread, leaves the dialog's own thread able
      // to handle messages while the answer is being given.
      WaitUntil([&] { return answer.Finished(); }, 90000);
      VepTestPump(100);
      relinkAnswered = answer.Answered();
      relinkTitle = answer.title;
      filter = answer.firstFilter;
      availableAfterRelink = dialog.GetList().GetRow(0)->available;
    }
    {
      CFileDialogAnswer answer(added);
      VepTestClick(window, "butn_browsebackup");
      WaitUntil([&] { return answer.Finished(); }, 90000);
      VepTestPump(100);
      browseAnswered = answer.Answered();
      rowsAfterBrowse = dialog.GetList().GetItemCount();
    }
  });
  EXPECT_TRUE(relinkAnswered);
  EXPECT_EQ(relinkTitle, L"Find the backup set file");
  EXPECT_EQ(filter, L"Backup set files (*.dud)");
  EXPECT_EQ(availableAfterRelink, 1);
  EXPECT_TRUE(browseAnswered);
  EXPECT_EQ(rowsAfterBrowse, 2);
  EXPECT_TRUE(Exists(m_history + L"Added.DUD"));
}

// Leaves pictures of both modes in the artefacts folder. Only the success of the rendering is
// checked; how the dialog looks is for a person to judge.
TEST_F(BackupHistoryDlgTest, ScreenshotOfTheHistoryDialog)
{
  struct Shot {
    const wchar_t* name;
    const wchar_t* saveTo;
    LONGLONG size;
    WORD day;
    const wchar_t* comment;
  } shots[] = {
      {L"Family photos", L"E:\\Backups\\Family photos\\", 2462105600LL, 12,
       L"Every picture from the camera, sorted by year."},
      {L"Documents", L"E:\\Backups\\Documents\\", 734003200LL, 13, L"Letters, tax papers and the household budget."},
      {L"Music collection", L"E:\\Backups\\Music\\", 9126805504LL, 14, L"Ripped CDs and purchased albums."},
  };
  for (const Shot& shot : shots) {
    // The day of the month comes from the table, 12 to 14 December 2026 at 20:15. The 1 before it
    // is the day of week, which the conversion ignores.
    SYSTEMTIME local = {2026, 12, 1, shot.day, 20, 15, 0, 0};
    FILETIME time = {};
    SystemTimeToFileTime(&local, &time);
    auto record = MakeRecord({shot.name, kGuidA, shot.saveTo, L"E:\\Backups\\gone.DUD", shot.size,
                              (static_cast<LONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime, shot.comment});
    // Makes a fresh GUID for each backup and uses the first drive slot to hold it. Its text then
    // replaces kGuidA, which would otherwise be shared by all three records.
    CoCreateGuid(&record->driveGuids[0]);
    wchar_t guid[64];
    // The text with its braces has 38 characters and a closing null, so 64 is ample.
    StringFromGUID2(record->driveGuids[0], guid, 64);
    lstrcpynW(record->guidText, guid, 128);
    // The selected backup is found at its target, the others are not.
    if (shot.day == 12) {
      const std::wstring found = m_scratch + L"family.DUD";
      lstrcpynW(record->destDudFile, found.c_str(), MAX_PATH);
      ASSERT_TRUE(WriteSet(*record, found));
    }
    ASSERT_TRUE(WriteSet(*record, m_history + shot.name + L".DUD"));
  }
  bool rendered = false;
  RunDialog(1, [&](HWND window, CBackupHistoryDlg& dialog) {
    // Sorted by name the rows are Documents, Family photos, Music collection, so row 1 is the
    // backup that was given a real set file. Row 0, used for the second picture, has none.
    dialog.GetList().SelectRow(1);
    VepTestPump(300);
    // Fails without harm when the folder is already there; the rendering below shows whether it
    // can be written to.
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\backup-history.bmp") == 1;
  });
  EXPECT_TRUE(rendered);
  // Details mode, on a backup whose target is not connected.
  rendered = false;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    dialog.GetList().SelectRow(0);
    VepTestPump(300);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\backup-history-details.bmp") == 1;
  });
  EXPECT_TRUE(rendered);
}

// Pictures a history with two damaged records beside a whole one: one cut in half, which still has
// its name and GUID, and one that is empty and can only be shown by its file name.
TEST_F(BackupHistoryDlgTest, ScreenshotOfADamagedRecord)
{
  const std::wstring place = m_scratch + L"Holiday\\";
  CreateDirectoryW(place.c_str(), nullptr);
  auto cut = MakeRecord(
      {L"Holiday 2026", kGuidB, place.c_str(), (place + L"h.DUD").c_str(), 1 << 30, 7, L"Pictures of the summer."});
  ASSERT_TRUE(WriteSet(*cut, place + L"h.DUD"));
  const std::string whole = ReadBytes(place + L"h.DUD");
  ASSERT_TRUE(WriteBytes(m_history + L"261214053000.DUD", whole.substr(0, whole.size() / 2)));
  ASSERT_TRUE(WriteBytes(m_history + L"261215090000.DUD", ""));
  const std::wstring kept = m_scratch + L"docs.DUD";
  AddBackup(L"docs.DUD", {L"Documents", kGuidA, m_scratch.c_str(), kept.c_str(), 734003200LL, 130000000000000000LL},
            kept);
  bool rendered = false;
  RunDialog(0, [&](HWND window, CBackupHistoryDlg& dialog) {
    // The cut record is found by the GUID that stands in its readable half, so the picture shows
    // the damaged record with the most to display, wherever the sort put it.
    dialog.GetList().SelectRow(dialog.GetList().FindRow(kGuidB, false));
    VepTestPump(300);
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\backup-history-damaged.bmp") == 1;
  });
  EXPECT_TRUE(rendered);
  DeleteFileW((place + L"h.DUD").c_str());
  RemoveDirectoryW(place.c_str());
}

}  // namespace
