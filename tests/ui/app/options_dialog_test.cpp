// The options dialog driven through its skin: the folder options, size
// limits, disks and file-type lists it edits, every store that OK writes
// (the extension list files byte for byte), Cancel, the removal question and
// the main window's notice.
#include <fstream>

#include "AddNewFormatDlg.h"
#include "CategorySet.h"
#include "DialogTestSupport.h"
#include "DriveSettings.h"
#include "FilterStore.h"
#include "OptionsDlg.h"
#include "StoredFileWrite.h"
#include "UiTextIds.h"
#include "../../common/HostLinks.h"
#include "../../common/RenderedWindow.h"
#include "../../common/ScratchFolder.h"
#include "../../common/TestWaits.h"

using namespace dialogtest;

namespace {

// A main window that records the notices it receives.
class CRecordingFrame : public CSkinWnd {
 public:
  // The handler leaves the handled flag as ATL sets it, so a WM_NOTIFY ends in OnNotify and is not
  // passed on to CSkinWnd; other messages go down the chain, so the frame still behaves as a
  // normal skin window.
  BEGIN_MSG_MAP(CRecordingFrame)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  CHAIN_MSG_MAP(CSkinWnd)
  END_MSG_MAP()

  LRESULT OnNotify(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
  {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The sender owns the header and it may be gone once the send returns, so its fields are
    // copied out here instead of keeping the pointer.
    notices.push_back({wParam, header->hwndFrom, header->idFrom, header->code});
    return 0;
  }

  // Holds wParam beside the three header fields, because the main window's notice is recognised by
  // the combination of the four values.
  struct Notice {
    WPARAM wParam;
    HWND from;
    UINT_PTR id;
    UINT code;
  };
  // In order of arrival. Tests read it after the dialog has closed, both for the number of notices
  // and for their content.
  std::vector<Notice> notices;
};

// The tests share one piece of state, Selection(), which the dialog edits and OK commits. SetUp
// gives it known values before a test body runs, and a test that needs another start changes
// Selection() before it calls RunDialog.
class OptionsDialogTest : public DialogTest {
 protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    // The two sets get different values (program folder 1 against 0, small-file box 0 against 1,
    // size 64 against 12), so a dialog that mixed up its quick and personal controls would show
    // the wrong numbers.
    CategorySet& quick = Selection().quickSet;
    quick.programFolderSelected = 1;
    quick.windowsFolderSelected = 1;
    quick.libraryFolderSelected = 0;
    quick.excludeSmallSelected = 0;
    quick.excludeSmallKB = 64;
    CategorySet& personal = Selection().personalSet;
    personal.programFolderSelected = 0;
    personal.windowsFolderSelected = 1;
    personal.excludeSmallSelected = 1;
    personal.excludeSmallKB = 12;
  }

  // Runs the dialog with the script inside its loop; the dialog's result.
  int RunDialog(std::function<void(HWND, COptionsDlg&)> script)
  {
    COptionsDlg dialog(Selection());
    // Registered before the window is created, because DoModal does not return until the dialog
    // ends. The lambda holds script and dialog by reference; both live in this frame until then.
    // The script has to click OK or Cancel itself, or the modal loop goes on running.
    WhenWindowOpens(kOptionsSkin, [&](HWND window) {
      VepTestPump(50);
      script(window, dialog);
    });
    // Creation failing gives -100 before a modal loop has started. Tests that ignore the result
    // notice a script that did not run by their starting values, such as -2 for a check state.
    if (!dialog.CreateFromSkin(kOptionsSkin, RECT{0, 0, 0, 0}, nullptr))
      return -100;
    return dialog.DoModal();
  }

  // A dialog that chooses the exclude list, adds the types (extension and
  // description) to it and is confirmed; the dialog's result.
  int OkWithExcludedTypes(std::vector<std::pair<const wchar_t*, const wchar_t*>> types)
  {
    // The order matters: AddFileType adds to whichever list is chosen, so the file-types tab and
    // then the exclude radio are clicked before the first type. OK then also stores the exclude
    // mode, which later reads back as includeMode 0.
    return RunDialog([&types](HWND window, COptionsDlg&) {
      VepTestClick(window, "rado_2");
      VepTestPump(50);
      VepTestClick(window, "rado_exclude");
      VepTestPump(50);
      for (const auto& type : types)
        AddFileType(window, type.first, type.second);
      VepTestClick(window, "butn_ok");
    });
  }

  // Adds a type to the exclude list and clicks OK while every stored write
  // is refused (a full disk), answering the message; the message, and in
  // stillOpen whether the dialog stayed open after it.
  static std::shared_ptr<Shown> OkAddingATypeWithWritesRefused(HWND window, bool& stillOpen)
  {
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    VepTestClick(window, "rado_exclude");
    VepTestPump(50);
    AddFileType(window, L"bak", L"Copies");
    // The limit is set after the type is in the list and directly before the click, so it meets
    // just the writes of this OK. It is lifted once the message has been answered, because the
    // tests write files and confirm dialogs again later in the same process.
    SetStoredWriteLimit(0);
    std::shared_ptr<Shown> shown = ClickExpectingMessage(window, "butn_ok", Answer::Ok);
    SetStoredWriteLimit(SIZE_MAX);
    // Read after the message is gone and before the caller's script clicks Cancel. A dialog that
    // was merely hidden counts as closed, hence the second test.
    stillOpen = IsWindow(window) && IsWindowVisible(window);
    return shown;
  }

  // Toggles a drive row's check box as the space bar does.
  static void ToggleDrive(CDriveListView& view, int row)
  {
    LVITEMW state = {};
    // The list view changes just the bits named in stateMask, and the space bar acts on the
    // focused row, so the row gets focus as well as selection before the key is sent.
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(view.m_hWnd, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    // The key is posted, not sent, so it takes the normal route through the message queue. The
    // pump after it delivers the key; without it the caller could read or confirm the dialog with
    // the box still in its old state.
    PostMessageW(view.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    VepTestPump(50);
  }
};

TEST_F(OptionsDialogTest, ShowsEachSetsOptionsOnItsTab)
{
  std::map<std::string, int> checks;
  std::wstring quickSize, personalSize;
  // -2 marks a value the script did not fill in, so it cannot be taken for the 0 or 1 expected
  // below.
  int quickSizeEnabled = -2, personalSizeEnabled = -2;
  std::vector<std::string> visibleAreas;
  RunDialog([&](HWND window, COptionsDlg&) {
    for (const char* name : {"chck_exclude_program", "chck_exclude_windows", "chck_exclude_filter",
                             "chck_exclude_program1", "chck_exclude_windows1", "chck_exclude_filter1"})
      checks[name] = VepTestGetCheck(window, name);
    quickSize = ElementText(window, "sizeedt");
    personalSize = ElementText(window, "sizeedt1");
    quickSizeEnabled = VepTestIsEnabled(window, "sizeedt");
    personalSizeEnabled = VepTestIsEnabled(window, "sizeedt1");
    // The areas of the three tabs are listed together with elements that should stay hidden.
    // Collecting the visible names lets one comparison at the end cover the eight of them.
    for (const char* area : {"cata_quickbackup", "cata_simplebackup", "cata_advancebackup", "chck_exclude_library",
                             "chck_exclude_library1", "chck_quick_compress", "cata_116", "cata_117"})
      if (VepTestIsVisible(window, area) == 1)
        visibleAreas.push_back(area);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(checks["chck_exclude_program"], 1);
  EXPECT_EQ(checks["chck_exclude_windows"], 1);
  EXPECT_EQ(checks["chck_exclude_filter"], 0);
  EXPECT_EQ(checks["chck_exclude_program1"], 0);
  EXPECT_EQ(checks["chck_exclude_windows1"], 1);
  EXPECT_EQ(checks["chck_exclude_filter1"], 1);
  // The quick set's box is off, yet its stored 64 is still shown: switching the limit off disables
  // the edit and does not blank the number.
  EXPECT_EQ(quickSize, L"64");
  EXPECT_EQ(personalSize, L"12");
  EXPECT_EQ(quickSizeEnabled, 0) << "the size follows its check box";
  EXPECT_EQ(personalSizeEnabled, 1);
  // An exact match, so it also proves that the other seven names are hidden, among them the
  // library box and the compress box.
  EXPECT_EQ(visibleAreas, std::vector<std::string>{"cata_quickbackup"});
}

TEST_F(OptionsDialogTest, TabsShowTheirAreaAndTheirDriveListOnly)
{
  struct Seen {
    int tab;
    std::vector<int> areas;  // quick, personal, file types
    bool quickList, personalList;
  };
  std::vector<Seen> seen;
  RunDialog([&](HWND window, COptionsDlg& dialog) {
    // The dialog opens on the quick tab, so the walk starts with another one and ends with rado_1;
    // showing the quick area again is then a real change. The radio numbers do not follow the
    // tabs' constants: rado_3 is the personal tab and rado_2 the file types.
    for (const char* radio : {"rado_3", "rado_2", "rado_1"}) {
      VepTestClick(window, radio);
      VepTestPump(50);
      // The drive lists are windows of their own, not skin elements, so hiding an area does not
      // prove its list is hidden. They are asked through IsWindowVisible, separately from the
      // areas.
      seen.push_back({dialog.CurrentTab(),
                      {VepTestIsVisible(window, "cata_quickbackup"), VepTestIsVisible(window, "cata_simplebackup"),
                       VepTestIsVisible(window, "cata_advancebackup")},
                      IsWindowVisible(dialog.QuickDrives().m_hWnd) != 0,
                      IsWindowVisible(dialog.PersonalDrives().m_hWnd) != 0});
    }
    VepTestClick(window, "butn_cancel");
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].tab, kTabPersonal);
  EXPECT_EQ(seen[0].areas, (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(seen[0].quickList);
  EXPECT_TRUE(seen[0].personalList);
  EXPECT_EQ(seen[1].tab, kTabFileTypes);
  EXPECT_EQ(seen[1].areas, (std::vector<int>{0, 0, 1}));
  EXPECT_FALSE(seen[1].quickList);
  EXPECT_FALSE(seen[1].personalList);
  EXPECT_EQ(seen[2].tab, kTabQuick);
  EXPECT_EQ(seen[2].areas, (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(seen[2].quickList);
  EXPECT_FALSE(seen[2].personalList);
}

TEST_F(OptionsDialogTest, OkWritesTheSetsTheDriveSettingsTheFilterFileAndTheExtensionLists)
{
  std::vector<std::wstring> includeRows, excludeRows;
  int personalDrives = 0;
  std::wstring firstPersonalDrive;
  const int result = RunDialog([&](HWND window, COptionsDlg& dialog) {
    // The clicks toggle, so their effect rests on SetUp: the program box goes from 1 to 0 and the
    // small-file box from 0 to 1. A changed start value there would turn these steps round.
    VepTestClick(window, "chck_exclude_program");  // off
    VepTestClick(window, "chck_exclude_filter");   // on
    VepTestPump(50);
    VepTestSetEditText(window, "sizeedt", L"250");
    VepTestClick(window, "rado_3");
    VepTestPump(50);
    personalDrives = dialog.PersonalDrives().ItemCount();
    // A plain condition and not an ASSERT, which would return from the script before OK is clicked
    // and leave the modal loop running. The row count is asserted after the dialog has closed,
    // before the drive letter is used.
    if (personalDrives > 0) {
      firstPersonalDrive = dialog.PersonalDrives().ItemRoot(0);
      ToggleDrive(dialog.PersonalDrives(), 0);
    }
    VepTestClick(window, "chck_exclude_filter1");  // off
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    AddFileType(window, L"jpg", L"Photos");
    AddFileType(window, L"bmp", L"Bitmaps");
    VepTestClick(window, "rado_exclude");
    VepTestPump(50);
    AddFileType(window, L"tmp", L"Temporary");
    // Back to the include list before OK, because the mode stored is the choice in force at that
    // moment; the exclude list, though not chosen, still has to be written.
    VepTestClick(window, "rado_include");
    VepTestPump(50);
    includeRows = ListRows(window, "comb_popup_include");
    excludeRows = ListRows(window, "comb_popup_exclude");
    VepTestClick(window, "butn_ok");
  });
  ASSERT_EQ(result, kDialogOk);
  // A row is the description followed by the pattern in brackets: extension jpg with the
  // description Photos becomes Photos(*.jpg). Rows keep the order in which they were added.
  EXPECT_EQ(includeRows, (std::vector<std::wstring>{L"Photos(*.jpg)", L"Bitmaps(*.bmp)"}));
  EXPECT_EQ(excludeRows, (std::vector<std::wstring>{L"Temporary(*.tmp)"}));

  // The sets in memory.
  const CategorySet& quick = Selection().quickSet;
  EXPECT_EQ(quick.programFolderSelected, 0);
  EXPECT_EQ(quick.windowsFolderSelected, 1);
  EXPECT_EQ(quick.excludeSmallSelected, 1);
  EXPECT_EQ(quick.excludeSmallKB, 250);
  const CategorySet& personal = Selection().personalSet;
  EXPECT_EQ(personal.excludeSmallSelected, 0);
  ASSERT_GT(personalDrives, 0);
  // OK rebuilds the disks from the list, one entry for a row and in row order, which is why entry
  // 0 can be compared with row 0, the one that was unticked.
  ASSERT_EQ(personal.disks.size(), static_cast<size_t>(personalDrives));
  EXPECT_EQ(personal.disks[0].root, firstPersonalDrive);
  EXPECT_EQ(personal.disks[0].selected, 0);
  EXPECT_EQ(Selection().filters.includeMode, 1);
  // The flag speaks of the chosen list. The include list is chosen and holds two types, so it is
  // 0.
  EXPECT_EQ(Selection().filters.chosenListEmpty, 0);

  // The extension list files, byte for byte.
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupInclude.dat")), Utf16Bytes(L".JPG.BMP."));
  // The extensions are stored in capitals with a dot before, between and after them, so jpg and
  // bmp give .JPG.BMP. and a single tmp gives .TMP. with its closing dot.
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupExclude.dat")), Utf16Bytes(L".TMP."));

  // The filter file reads back into the same rows and mode.
  struct Rows : FilterRowList {
    // A list without a window: it keeps in memory what the loader would otherwise put into a list
    // control, so the filter file can be read back independently of the dialog.
    int RowCount() const override { return static_cast<int>(rows.size()); }
    bool RowText(int i, wchar_t* buffer, int capacity) const override
    {
      // Copies at most capacity - 1 characters and ends the text with a null, so a long row is cut
      // instead of running past the caller's buffer.
      lstrcpynW(buffer, rows[i].c_str(), capacity);
      return true;
    }
    void AddRow(const wchar_t* text) override { rows.push_back(text); }
    void SelectRow(int) override {}
    std::vector<std::wstring> rows;
  } include, exclude;
  // Starts at -1, which is neither mode, so a loader that returned 1 without setting the mode
  // would still fail the check for 1.
  int mode = -1;
  ASSERT_EQ(LoadFiltersIntoLists(include, exclude, &mode), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(include.rows, includeRows);
  EXPECT_EQ(exclude.rows, excludeRows);

  // The category files keep the options.
  CategorySet quickFile, personalFile;
  // The second argument picks the set, 0 for quick and 1 for personal, as it also does for the
  // drive settings and size limits below. Fresh objects are filled, so the values come from the
  // files and not from memory.
  ASSERT_EQ(LoadCategoriesXml(quickFile, 0, nullptr), 1);
  ASSERT_EQ(LoadCategoriesXml(personalFile, 1, nullptr), 1);
  EXPECT_EQ(quickFile.programFolderSelected, 0);
  EXPECT_EQ(quickFile.excludeSmallSelected, 1);
  EXPECT_EQ(quickFile.excludeSmallKB, 250);
  EXPECT_EQ(personalFile.excludeSmallSelected, 0);

  // The drive settings and size limits.
  BackupDriveSetting quickSetting = {}, personalSetting = {};
  ASSERT_NE(LoadBackupDriveSetting(0, quickSetting), 0);
  ASSERT_NE(LoadBackupDriveSetting(1, personalSetting), 0);
  EXPECT_EQ(quickSetting.programFolderSelected, 0u);
  EXPECT_EQ(quickSetting.windowsFolderSelected, 1u);
  EXPECT_EQ(quickSetting.excludeSmallSelected, 1u);
  EXPECT_EQ(quickSetting.mode, static_cast<DWORD>(kDriveMaskAsStored));
  // The mask has one bit for a drive letter, A being bit 0. A root that starts with C gives 1 << 2
  // = 4, and towupper makes a small c give the same bit.
  const DWORD firstBit = 1u << (towupper(firstPersonalDrive[0]) - L'A');
  EXPECT_EQ(personalSetting.driveMask & firstBit, 0u) << "the unticked drive";
  EXPECT_NE(quickSetting.driveMask & firstBit, 0u) << "the quick set keeps it";
  LONGLONG minimum = 0, maximum = 0;
  ASSERT_NE(LoadBackupSizeLimits(0, &minimum, &maximum), 0);
  // The dialog takes kilobytes and the limits are in bytes: 250 becomes 256000. With no upper
  // limit set the maximum is -1.
  EXPECT_EQ(minimum, 250 * 1024);
  EXPECT_EQ(maximum, -1);
  ASSERT_NE(LoadBackupSizeLimits(1, &minimum, &maximum), 0);
  EXPECT_EQ(minimum, -1) << "no small-file limit in the personal set";
  wchar_t settings[MAX_PATH] = L"";
  ASSERT_NE(GetBackupSettingFilePath(settings), 0);
  // The mode is kept in the settings file as well as in the filter file. The default of -1 makes a
  // missing key differ from both modes.
  EXPECT_EQ(GetPrivateProfileIntW(L"BURNDISCOPTION", L"IncludeMode", -1, settings), 1);
}

TEST_F(OptionsDialogTest, OkWithEmptyListsWritesEmptyExtensionListFiles)
{
  // Nothing is edited, so this covers the first OK of a user with no file types: both list files
  // come out with no bytes and the include list, chosen by default, is reported as empty.
  EXPECT_EQ(RunDialog([](HWND window, COptionsDlg&) { VepTestClick(window, "butn_ok"); }), kDialogOk);
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupInclude.dat")), "");
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupExclude.dat")), "");
  EXPECT_EQ(Selection().filters.chosenListEmpty, 1);
}

// A file-type list that cannot be written (a full disk) is told, and the
// dialog stays open with the lists as the user left them; the earlier lists
// stay whole. An empty list takes no byte, so only the other one fails.
TEST_F(OptionsDialogTest, ListsThatCannotBeSavedAreToldAndTheDialogStaysOpen)
{
  // A first, successful OK puts real bytes into the exclude file. Without them, the later check
  // that the earlier list stayed whole would compare nothing with nothing.
  ASSERT_EQ(OkWithExcludedTypes({{L"tmp", L"Temporary"}}), kDialogOk);
  const std::string include = ReadBytesOrMissing(UserFile(L"BackupInclude.dat"));
  const std::string exclude = ReadBytesOrMissing(UserFile(L"BackupExclude.dat"));
  ASSERT_EQ(exclude, Utf16Bytes(L".TMP."));
  std::shared_ptr<Shown> shown;
  bool stillOpen = false;
  std::vector<std::wstring> rows;
  const int result = RunDialog([&](HWND window, COptionsDlg&) {
    shown = OkAddingATypeWithWritesRefused(window, stillOpen);
    // Read between the refused OK and Cancel, while the dialog still holds the edited lists;
    // Cancel then closes it without storing them.
    rows = ListRows(window, "comb_popup_exclude");
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(result, kDialogCancel);
  ASSERT_TRUE(shown && shown->opened) << "no message";
  // Position 0 means the message starts with the standard text; the paths of the files that failed
  // come after it.
  EXPECT_EQ(shown->text.find(UiText(kOptionsNotSavedText)), 0u);
  EXPECT_NE(shown->text.find(UserFile(L"BackupExclude.dat")), std::wstring::npos);
  EXPECT_EQ(shown->text.find(UserFile(L"BackupInclude.dat")), std::wstring::npos);
  EXPECT_TRUE(stillOpen);
  // The type added before the refused OK is still in the dialog's list, after the stored one,
  // although the file checked below has just the first.
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"Temporary(*.tmp)", L"Copies(*.bak)"}));
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupExclude.dat")), exclude);
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupInclude.dat")), include);
}

// One OK saves every store or none. With the settings folder full (every
// new file refused), an OK that unticks a disk and adds a type changes no
// store, names each one it could not save and keeps the program's options
// as stored: after Cancel the dialog shows the disk ticked and the old list.
TEST_F(OptionsDialogTest, AnOkThatCannotSaveEveryStoreSavesNoneAndNamesEach)
{
  ASSERT_EQ(OkWithExcludedTypes({{L"tmp", L"Temporary"}}), kDialogOk);
  // A key of another writer at the end of the settings file, as a user's
  // file that is padded and ends in it.
  const std::wstring settings = UserFile(L"MyBackupSetting.ini");
  // In UTF-16 the 3000 padding letters alone take 6000 bytes, which is what the size check below
  // relies on to prove that the addition is in the file. A rewrite that cut the file short would
  // lose the last key.
  const std::wstring other = L"[Other]\r\nPad=" + std::wstring(3000, L'p') + L"\r\nLast=THE-END\r\n";
  {
    // Binary mode keeps the runtime from adding a byte before the 0x0A bytes of the UTF-16 text,
    // which would shift the characters after them. The inner block closes the stream, so the bytes
    // are on file before the stores are read for comparison.
    std::ofstream file(std::filesystem::path(settings), std::ios::binary | std::ios::app);
    file << Utf16Bytes(other);
  }
  std::map<std::wstring, std::string> before;
  for (const wchar_t* name : kUserStoreFiles)
    before[name] = ReadBytesOrMissing(UserFile(name));
  ASSERT_GT(before[L"MyBackupSetting.ini"].size(), size_t{6000});
  // The values are copied, since comparing Selection() with itself after the failed OK would prove
  // nothing.
  const std::vector<int> quickSelected = [this] {
    std::vector<int> selected;
    for (const CategoryDiskEntry& disk : Selection().quickSet.disks)
      selected.push_back(disk.selected);
    return selected;
  }();
  ASSERT_FALSE(quickSelected.empty());
  // ToggleDrive just reverses the box, so the test holds only if the first disk starts ticked;
  // otherwise the refused OK would be ticking it.
  ASSERT_NE(quickSelected[0], 0) << "the first disk is ticked before";

  std::shared_ptr<Shown> shown;
  bool stillOpen = false;
  const int result = RunDialog([&](HWND window, COptionsDlg& dialog) {
    // The disk change touches the settings and category stores and the new type touches the filter
    // stores, so the one refused OK has something to save in both groups.
    ToggleDrive(dialog.QuickDrives(), 0);
    shown = OkAddingATypeWithWritesRefused(window, stillOpen);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(result, kDialogCancel);
  ASSERT_TRUE(shown && shown->opened) << "no message";
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(shown->text.find(UiText(kOptionsNotSavedText)), 0u);
  for (const wchar_t* name : {L"MyBackupSetting.ini", L"BackupFilters.xml", L"MyCategories.xml",
                              L"MyPersonalCategories.xml", L"BackupExclude.dat"})
    EXPECT_NE(shown->text.find(UserFile(name)), std::wstring::npos) << "not named: " << Narrow(name);
  EXPECT_EQ(shown->text.find(UserFile(L"BackupInclude.dat")), std::wstring::npos) << "an empty list takes no byte";
  for (const wchar_t* name : kUserStoreFiles) {
    EXPECT_EQ(ReadBytesOrMissing(UserFile(name)), before[name]) << Narrow(name);
    // A refused save must also leave no half-made file beside the store under its name with .new
    // added.
    EXPECT_FALSE(Exists(UserFile(name) + L".new")) << Narrow(name);
  }
  // The program's options are the stored ones still.
  ASSERT_EQ(Selection().quickSet.disks.size(), quickSelected.size());
  EXPECT_EQ(Selection().quickSet.disks[0].selected, quickSelected[0]);

  bool firstTicked = false;
  std::vector<std::wstring> rows;
  RunDialog([&](HWND window, COptionsDlg& dialog) {
    // Read as soon as the dialog has opened, before a click, so it shows what the dialog took from
    // the program's options.
    firstTicked = dialog.QuickDrives().ItemChecked(0);
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    rows = ListRows(window, "comb_popup_exclude");
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_TRUE(firstTicked) << "the disk unticked by the failed OK";
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"Temporary(*.tmp)"}));
}

// A link planted at each store's name (a Linux link in the folder Wine maps):
// OK replaces the link with the store and leaves the user's file it led to
// as it was.
TEST_F(OptionsDialogTest, OkReplacesALinkAtEachStoreAndLeavesWhatItLedTo)
{
  CScratchFolder scratch;
  if (host_links::HostPath(scratch.Path()).empty())
    GTEST_SKIP() << "links are made from the host side";
  // A first OK creates the stores, so the second one below is an ordinary save over existing
  // names, apart from the links.
  ASSERT_EQ(OkWithExcludedTypes({{L"tmp", L"Temporary"}}), kDialogOk);
  const std::string users = "the user's notes\n";
  std::map<std::wstring, std::wstring> targets;
  for (const wchar_t* name : kUserStoreFiles) {
    targets[name] = scratch.Write(name, users);
    // The store's own file has to go first, so that the name is free for the link.
    DeleteFileW(UserFile(name).c_str());
    ASSERT_TRUE(host_links::MakeLink(UserFile(name), targets[name])) << Narrow(name);
  }
  ASSERT_EQ(OkWithExcludedTypes({{L"bak", L"Copies"}}), kDialogOk);
  for (const wchar_t* name : kUserStoreFiles)
    EXPECT_EQ(ReadBytesOrMissing(targets[name]), users) << Narrow(name);
  // The filter file the dialog opened with was the user's file, no list.
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"BackupExclude.dat")), Utf16Bytes(L".BAK."));
  wchar_t path[MAX_PATH] = L"";
  ASSERT_NE(GetBackupSettingFilePath(path), 0);
  // 0 is the exclude mode, chosen by OkWithExcludedTypes. This and the drive setting below show
  // that the settings file is a usable store again and not the user's notes.
  EXPECT_EQ(GetPrivateProfileIntW(L"BURNDISCOPTION", L"IncludeMode", -1, path), 0);
  BackupDriveSetting quick = {};
  EXPECT_NE(LoadBackupDriveSetting(0, quick), 0);
  // Removing the stores by name takes nothing of the user's along: they are
  // files of their own now.
  RemoveUserStoreFiles();
  for (const wchar_t* name : kUserStoreFiles)
    EXPECT_EQ(ReadBytesOrMissing(targets[name]), users) << Narrow(name) << ": the name was still a link";
}

TEST_F(OptionsDialogTest, CancelChangesNothing)
{
  // Stores as an earlier confirmed dialog left them.
  ASSERT_EQ(RunDialog([](HWND window, COptionsDlg&) {
              // Gives the stores real content to protect: the include list with one type and mode
              // 1. The second dialog then changes something on both tabs it visits before it is
              // cancelled.
              VepTestClick(window, "rado_2");
              VepTestPump(50);
              AddFileType(window, L"doc", L"Letters");
              VepTestClick(window, "butn_ok");
            }),
            kDialogOk);
  std::map<std::wstring, std::string> before;
  for (const wchar_t* name : kUserStoreFiles)
    before[name] = ReadBytesOrMissing(UserFile(name));
  // Copies, not references, because the dialog works on Selection() itself and a reference would
  // follow an unwanted change.
  const CategorySet quickBefore = Selection().quickSet;
  const CategorySet personalBefore = Selection().personalSet;

  EXPECT_EQ(RunDialog([](HWND window, COptionsDlg& dialog) {
              VepTestClick(window, "chck_exclude_windows");
              VepTestClick(window, "chck_exclude_filter");
              VepTestSetEditText(window, "sizeedt", L"999");
              if (dialog.QuickDrives().ItemCount() > 0)
                ToggleDrive(dialog.QuickDrives(), 0);
              VepTestClick(window, "rado_2");
              VepTestPump(50);
              AddFileType(window, L"xls", L"Sheets");
              // Leaves the dialog with the exclude list chosen, so the includeMode of 1 expected
              // at the end shows that Cancel dropped the choice too.
              VepTestClick(window, "rado_exclude");
              VepTestPump(50);
              VepTestClick(window, "butn_cancel");
            }),
            kDialogCancel);
  for (const wchar_t* name : kUserStoreFiles)
    EXPECT_EQ(ReadBytesOrMissing(UserFile(name)), before[name]) << name;
  const CategorySet& quick = Selection().quickSet;
  EXPECT_EQ(quick.windowsFolderSelected, quickBefore.windowsFolderSelected);
  EXPECT_EQ(quick.excludeSmallSelected, quickBefore.excludeSmallSelected);
  EXPECT_EQ(quick.excludeSmallKB, quickBefore.excludeSmallKB);
  ASSERT_EQ(quick.disks.size(), quickBefore.disks.size());
  for (size_t i = 0; i < quick.disks.size(); ++i)
    EXPECT_EQ(quick.disks[i].selected, quickBefore.disks[i].selected);
  EXPECT_EQ(Selection().filters.includeMode, 1);
}

TEST_F(OptionsDialogTest, TheDialogShowsTheFilterFileWithItsMode)
{
  ASSERT_EQ(OkWithExcludedTypes({{L"tmp", L"Temporary"}, {L"bak", L"Copies"}}), kDialogOk);
  std::vector<std::wstring> excludeRows;
  int excludeShown = -2, includeShown = -2, excludeSelected = -2, removeEnabled = -2;
  RunDialog([&](HWND window, COptionsDlg&) {
    // The rows are already filled when the dialog opens, before its file-types tab has been shown.
    excludeRows = ListRows(window, "comb_popup_exclude");
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    excludeShown = VepTestIsVisible(window, "comb_popup_exclude");
    includeShown = VepTestIsVisible(window, "comb_popup_include");
    excludeSelected = VepTestGetCheck(window, "rado_exclude");
    removeEnabled = VepTestIsEnabled(window, "butn_remove");
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(excludeRows, (std::vector<std::wstring>{L"Temporary(*.tmp)", L"Copies(*.bak)"}));
  EXPECT_EQ(excludeSelected, 1);
  EXPECT_EQ(excludeShown, 1);
  EXPECT_EQ(includeShown, 0);
  // The script selects no row, yet the button is enabled because the chosen list has types; with
  // an empty list it is disabled, as RemoveWithoutASelectedRowAsksNothing checks.
  EXPECT_EQ(removeEnabled, 1);
}

// "Back up only files of the types in the list" shows as chosen only while its
// list holds a type: with none every file is backed up. Adding a type chooses
// it, removing the last one or clearing the lists takes the choice back, and
// OK with nothing chosen keeps the include mode.
TEST_F(OptionsDialogTest, TheIncludeChoiceShowsOnlyWithTypesInItsList)
{
  struct Seen {
    int include = -2, exclude = -2, includeListShown = -2;
  };
  // Takes the three values at one moment, so the same look can be repeated after a step and the
  // results compared in one table.
  auto look = [](HWND window) {
    Seen seen;
    seen.include = VepTestGetCheck(window, "rado_include");
    seen.exclude = VepTestGetCheck(window, "rado_exclude");
    seen.includeListShown = VepTestIsVisible(window, "comb_popup_include");
    return seen;
  };
  Seen opened, added, removed, cleared, reopened;
  std::shared_ptr<Shown> question;
  ASSERT_EQ(RunDialog([&](HWND window, COptionsDlg&) {
              VepTestClick(window, "rado_2");
              VepTestPump(50);
              opened = look(window);
              AddFileType(window, L"txt", L"Texts");
              added = look(window);
              // Remove works on the selected row, so row 0, the one type in the list, is selected
              // first; without a selection no question would come.
              vep::SetListSelection(VepTestFindElement(window, "comb_popup_include"), 0);
              question = ClickExpectingMessage(window, "butn_remove", Answer::Yes);
              removed = look(window);
              AddFileType(window, L"doc", L"Letters");
              // Clears the file-type lists. The doc type is added just before, so the choice has
              // been made again and there is something to take back.
              VepTestClick(window, "butn_restore_select1");
              VepTestPump(50);
              cleared = look(window);
              VepTestClick(window, "butn_ok");
            }),
            kDialogOk);
  ASSERT_TRUE(question && question->opened);
  const struct {
    const char* when;
    Seen seen;
    int include;
  } cases[] = {{"first opened, no filter file", opened, 0},
               {"a type added", added, 1},
               {"the last type removed", removed, 0},
               {"the lists cleared", cleared, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    EXPECT_EQ(c.seen.include, c.include);
    // With no type in the include list neither radio is marked: losing the include choice must not
    // turn into choosing exclude, and the include list stays in view for adding types.
    EXPECT_EQ(c.seen.exclude, 0);
    EXPECT_EQ(c.seen.includeListShown, 1);
  }
  EXPECT_EQ(Selection().filters.includeMode, 1);
  EXPECT_EQ(Selection().filters.chosenListEmpty, 1);

  // A stored include list with a type shows its choice made.
  RunDialog([&](HWND window, COptionsDlg&) {
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    AddFileType(window, L"txt", L"Texts");
    VepTestClick(window, "butn_ok");
  });
  RunDialog([&](HWND window, COptionsDlg&) {
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    reopened = look(window);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(reopened.include, 1);
  EXPECT_EQ(reopened.exclude, 0);
  // Holds the result of the second OK, made with one type in the list; the dialog after it was
  // cancelled and so changed nothing.
  EXPECT_EQ(Selection().filters.chosenListEmpty, 0);
}

// A filter file another program holds while the dialog opens: the lists the
// dialog shows are not the file's, and OK, given after the other program let
// go, leaves the file and the filters in use as the file has them.
TEST_F(OptionsDialogTest, OkLeavesAFilterFileThatCouldNotBeReadWhenTheDialogOpened)
{
  ASSERT_EQ(OkWithExcludedTypes({{L"tmp", L"Temporary"}}), kDialogOk);
  const std::wstring filters = UserFile(L"BackupFilters.xml");
  const std::string stored = ReadBytesOrMissing(filters);
  // The same steps run for each way of holding the file. The file must come out unchanged, so the
  // next round starts from the same stored list.
  for (const FileHolder& holder : kFileHolders) {
    HANDLE held = HoldFile(filters, holder);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << holder.how;
    std::vector<std::wstring> shown;
    EXPECT_EQ(RunDialog([&](HWND window, COptionsDlg&) {
                shown = ListRows(window, "comb_popup_exclude");
                // Released after the dialog has tried to read the file and before OK, so OK could
                // write it. That the file stays the same is then the dialog's doing and not the
                // lock's.
                CloseHandle(held);
                VepTestClick(window, "rado_2");
                VepTestPump(50);
                AddFileType(window, L"doc", L"Letters");
                VepTestClick(window, "butn_ok");
              }),
              kDialogOk)
        << holder.how;
    EXPECT_TRUE(shown.empty()) << holder.how;
    EXPECT_EQ(ReadBytesOrMissing(filters), stored) << holder.how;
    // Mode 0 and a list that is not empty are what the file says. Had the dialog's own lists been
    // taken over, the tmp type would be lost.
    EXPECT_EQ(Selection().filters.includeMode, 0) << holder.how;
    EXPECT_EQ(Selection().filters.chosenListEmpty, 0) << holder.how;
  }
}

struct RemoveCase {
  const char* name;
  Answer answer;
  std::vector<std::wstring> rowsAfter;
};

class OptionsRemoveCases : public OptionsDialogTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(OptionsRemoveCases, OnlyYesRemovesTheSelectedType)
{
  const RemoveCase& c = GetParam();
  std::shared_ptr<Shown> shown;
  std::vector<std::wstring> rows;
  int selection = -2;
  RunDialog([&](HWND window, COptionsDlg&) {
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    AddFileType(window, L"jpg", L"Photos");
    AddFileType(window, L"mp3", L"Music");
    AddFileType(window, L"avi", L"Video");
    // The middle of three rows, so removing the first or last by mistake would leave different
    // rows. It also makes the selection afterwards telling: it goes to row 0 and does not stay at
    // 1.
    vep::SetListSelection(VepTestFindElement(window, "comb_popup_include"), 1);
    shown = ClickExpectingMessage(window, "butn_remove", c.answer);
    rows = ListRows(window, "comb_popup_include");
    selection = vep::GetListSelection(VepTestFindElement(window, "comb_popup_include"));
    VepTestClick(window, "butn_cancel");
  });
  ASSERT_TRUE(shown && shown->opened);
  EXPECT_EQ(shown->text, UiText(kRemoveFilterTypeQuestionText));
  EXPECT_EQ(shown->buttons, static_cast<DWORD>(kMsgYes | kMsgNo));
  EXPECT_EQ(rows, c.rowsAfter);
  if (c.answer == Answer::Yes) {
    EXPECT_EQ(selection, 0) << "the first remaining row is selected";
  }
}

// Closing the question from its system menu has to count as No, so that row expects the same three
// types as No does.
INSTANTIATE_TEST_SUITE_P(Table, OptionsRemoveCases,
                         ::testing::Values(RemoveCase{"Yes", Answer::Yes, {L"Photos(*.jpg)", L"Video(*.avi)"}},
                                           RemoveCase{
                                               "No", Answer::No, {L"Photos(*.jpg)", L"Music(*.mp3)", L"Video(*.avi)"}},
                                           RemoveCase{"ClosedBySystemMenu",
                                                      Answer::SystemClose,
                                                      {L"Photos(*.jpg)", L"Music(*.mp3)", L"Video(*.avi)"}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(OptionsDialogTest, RemoveWithoutASelectedRowAsksNothing)
{
  std::vector<std::wstring> rows;
  int removeEnabledEmpty = -2;
  // Starts as true so that a script that did not run fails the test instead of passing it.
  bool asked = true;
  RunDialog([&](HWND window, COptionsDlg&) {
    VepTestClick(window, "rado_2");
    VepTestPump(50);
    removeEnabledEmpty = VepTestIsEnabled(window, "butn_remove");
    AddFileType(window, L"jpg", L"Photos");
    // Sets the list to no selection explicitly, so the test does not depend on whether adding a
    // type selects its row.
    vep::SetListSelection(VepTestFindElement(window, "comb_popup_include"), -1);
    // A question would wait for an answer; this one says No to it.
    auto shown = ClickExpectingMessage(window, "butn_remove", Answer::No);
    // Copied before the extra message below, which uses up the answer this click left waiting; if
    // it stayed, it could answer the next message that opens.
    asked = shown->opened;
    rows = ListRows(window, "comb_popup_include");
    if (!asked)
      MessageBoxEx(L"consumes the unused answer", kMsgStyleQuestion);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(removeEnabledEmpty, 0) << "nothing to remove in an empty list";
  EXPECT_FALSE(asked);
  EXPECT_EQ(rows, std::vector<std::wstring>{L"Photos(*.jpg)"});
}

TEST_F(OptionsDialogTest, RestoreDefaultsChecksTheFolderOptionsAndEveryDrive)
{
  // The start is the opposite of the defaults: these boxes are set here, the library box is 0 from
  // SetUp and the size is 64. A restore that missed one of them would leave its old value to be
  // seen.
  Selection().quickSet.programFolderSelected = 0;
  Selection().quickSet.windowsFolderSelected = 0;
  Selection().quickSet.excludeSmallSelected = 1;
  int program = -2, windows = -2, library = -2, small = -2, sizeEnabled = -2;
  std::wstring size;
  std::vector<bool> drives;
  RunDialog([&](HWND window, COptionsDlg& dialog) {
    // Reverses the rows once, so drives that began ticked are unticked when the defaults are
    // restored.
    for (int i = 0; i < dialog.QuickDrives().ItemCount(); ++i)
      ToggleDrive(dialog.QuickDrives(), i);
    VepTestClick(window, "butn_restore_select");
    VepTestPump(50);
    program = VepTestGetCheck(window, "chck_exclude_program");
    windows = VepTestGetCheck(window, "chck_exclude_windows");
    library = VepTestGetCheck(window, "chck_exclude_library");
    small = VepTestGetCheck(window, "chck_exclude_filter");
    size = ElementText(window, "sizeedt");
    sizeEnabled = VepTestIsEnabled(window, "sizeedt");
    for (int i = 0; i < dialog.QuickDrives().ItemCount(); ++i)
      drives.push_back(dialog.QuickDrives().ItemChecked(i));
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(program, 1);
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(library, 1);
  EXPECT_EQ(small, 0);
  EXPECT_EQ(size, L"0");
  EXPECT_EQ(sizeEnabled, 0);
  // Without this, a dialog with no drives would pass the next line, where two empty lists are
  // equal.
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives, std::vector<bool>(drives.size(), true));
}

TEST_F(OptionsDialogTest, ASizeThatIsNotANumberStoresZero)
{
  RunDialog([](HWND window, COptionsDlg&) {
    VepTestClick(window, "chck_exclude_filter");
    // Text without a number is taken as 0 and OK still goes through; the box keeps its tick, so
    // the set ends with the option on and a limit of 0 KB.
    VepTestSetEditText(window, "sizeedt", L"abc");
    VepTestClick(window, "butn_ok");
  });
  EXPECT_EQ(Selection().quickSet.excludeSmallSelected, 1);
  EXPECT_EQ(Selection().quickSet.excludeSmallKB, 0);
}

TEST_F(OptionsDialogTest, ShowOptionsDialogTellsTheMainWindowOnlyAfterOk)
{
  auto recording = std::make_unique<CRecordingFrame>();
  // A window of 320 by 200 placed far outside the usual screen area, so it exists to receive
  // notices without getting in the way.
  ASSERT_TRUE(recording->CreateFromSkin(L"frame.aui", RECT{-4000, -4000, -3680, -3800}, nullptr));
  // The application is given a pointer to a frame this test owns, so the former one is kept and
  // must be put back before recording is destroyed.
  CSkinWnd* mainFrame = app.SwapMainWindow(recording.get());

  WhenWindowOpens(kOptionsSkin, [](HWND window) { VepTestClick(window, "butn_cancel"); });
  ShowOptionsDialog();
  // An EXPECT, so a failure here does not leave the test early with the application still pointing
  // at the recording frame; the ASSERT comes after the swap back.
  EXPECT_TRUE(recording->notices.empty());

  WhenWindowOpens(kOptionsSkin, [](HWND window) { VepTestClick(window, "butn_ok"); });
  ShowOptionsDialog();
  app.SwapMainWindow(mainFrame);
  ASSERT_EQ(recording->notices.size(), 1u);
  // The notice has no sending window, so the receiver can know it just by these fixed values. The
  // casts matter because the fields are unsigned: -16 as a UINT is 4294967280.
  EXPECT_EQ(recording->notices[0].wParam, static_cast<WPARAM>(-1));
  EXPECT_EQ(recording->notices[0].from, nullptr);
  EXPECT_EQ(recording->notices[0].id, static_cast<UINT_PTR>(-1));
  EXPECT_EQ(recording->notices[0].code, static_cast<UINT>(-16));
}

TEST_F(OptionsDialogTest, EachTabsRadioMarkIsDrawnWholeInsideItsBox)
{
  constexpr COLORREF kTabFace = RGB(0xE8, 0xED, 0xF4);
  constexpr COLORREF kTabHover = RGB(0xD5, 0xDF, 0xEC);
  constexpr COLORREF kTabEdge = RGB(0x7A, 0x8C, 0xA5);
  CRenderedWindow picture;
  std::vector<RECT> tabs;
  RunDialog([&](HWND window, COptionsDlg&) {
    VepTestPump(150);
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    const std::wstring path = L"P:\\artefacts\\options-dialog-tabs.bmp";
    if (VepTestRenderWindow(window, path.c_str()) == 1)
      picture.Load(path);
    for (const char* name : {"rado_1", "rado_3", "rado_2"}) {
      VepObj tab = VepTestFindElement(window, name);
      POINT at{};
      SIZE size{};
      vep::GetElementPosition(tab, &at);
      vep::GetElementSize(tab, &size);
      // Position plus size gives the box with right and bottom one past its last pixel, in the
      // same coordinates as the rendered picture.
      tabs.push_back(RECT{at.x, at.y, at.x + size.cx, at.y + size.cy});
    }
    VepTestClick(window, "butn_cancel");
  });
  ASSERT_EQ(tabs.size(), 3u);
  for (const RECT& tab : tabs) {
    SCOPED_TRACE(testing::Message() << "tab at " << tab.left << "," << tab.top);
    const int middle = (tab.top + tab.bottom) / 2;
    EXPECT_EQ(picture.At(tab.left, middle), kTabEdge) << "the box's edge";
    // Right of the edge the tab's own face, then the circle, whole.
    const COLORREF inside = picture.At(tab.left + 1, middle);
    // Two colours are accepted because the tab under the mouse pointer is drawn in its hover
    // colour, and the test does not control where the pointer is.
    EXPECT_TRUE(inside == kTabFace || inside == kTabHover) << std::hex << inside;
    int markColumns = 0;
    // Walks 23 pixel columns along the middle line, from just inside the edge. That line crosses a
    // ring twice, so one column on its left side and one on its right make 2; a mark cut off after
    // its first side, one column wide, would give 1.
    for (int x = tab.left + 1; x < tab.left + 24; ++x) {
      const COLORREF c = picture.At(x, middle);
      markColumns += c != kTabFace && c != kTabHover ? 1 : 0;
    }
    EXPECT_GE(markColumns, 2) << "the circle's two sides";
  }
}

TEST_F(OptionsDialogTest, ScreenshotOfTheOptionsDialog)
{
  bool rendered = false;
  RunDialog([&](HWND window, COptionsDlg&) {
    VepTestPump(150);
    // The result is not checked, since the folder may be there from an earlier test; a folder that
    // is really missing shows as a failed render.
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\options-dialog.bmp") == 1;
    VepTestClick(window, "rado_2");
    VepTestPump(150);
    // Once a picture has failed, the && keeps the result false and skips the later renders, while
    // the script still goes on to click Cancel and end the dialog.
    rendered = rendered && VepTestRenderWindow(window, L"P:\\artefacts\\options-dialog-no-file-types.bmp") == 1;
    AddFileType(window, L"jpg", L"Photos");
    AddFileType(window, L"doc", L"Letters");
    AddFileType(window, L"mp3", L"Music");
    VepTestPump(150);
    rendered = rendered && VepTestRenderWindow(window, L"P:\\artefacts\\options-dialog-file-types.bmp") == 1;
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_TRUE(rendered);
}

}  // namespace

namespace {

TEST_F(OptionsDialogTest, TheMainWindowsOptionsMenuItemOpensTheDialog)
{
  bool opened = false;
  // Set up before the menu item is chosen, as the dialog's modal loop may already be running when
  // the choice returns.
  WhenWindowOpens(kOptionsSkin, [&](HWND window) {
    opened = true;
    VepTestClick(window, "butn_cancel");
  });
  ASSERT_NE(app.GetMainWindow(), nullptr);
  ASSERT_EQ(VepTestChooseMenuItem(app.GetMainWindow()->GetHwnd(), "Menu1", "menu_options"), 1);
  // Waits for both the opening and the closing. The script writes to opened by reference, so the
  // test must not end while the dialog could still run it, and an open dialog would disturb the
  // next test.
  EXPECT_TRUE(WaitUntil([&] { return opened && !VepTestFindWindow(kOptionsSkin); }));
}

}  // namespace
