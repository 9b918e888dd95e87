// The popup list of a category's file types: the rows it shows, the ticks it
// writes back by position, Cancel, and editing through the category editor.
#include "AddNewCategoryDlg.h"
#include "AddNewFormatDlg.h"
#include "CategorySet.h"
#include "DialogTestSupport.h"
#include "PopupListDlg.h"
#include "StoredFileWrite.h"
#include "UiTextIds.h"
#include "../PseudoPackage.h"
#include "../../common/ListViewTexts.h"
#include "../../common/TestWaits.h"

using namespace dialogtest;

namespace {

constexpr int kPersonalBackup = 5;

// Each test gets the same two-category personal set and runs the popup modally over one category.
// RunPopup blocks until the dialog closes, so everything a test does to the open window lives in
// the script it passes. What the popup did is then read from the live set through Music() and
// TypeFlags, or from the stored files.
class PopupListTest : public DialogTest {
 protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    Job().SetBackupType(kPersonalBackup);
    // A reference, so the categories go into the live selection. Clearing first fixes the
    // positions: Documents is 0 and Music is 1, the index the tests pass to RunPopup.
    CategorySet& set = Selection().personalSet;
    set.categories.clear();
    set.categories.push_back(MakeCategory(L"Documents", {{L"Letters", {L"DOC"}}}));
    // Types named like their category, and two of one description: only their
    // places tell them apart.
    set.categories.push_back(MakeCategory(
        L"Music", {{L"Music", {L"MP3"}, 1}, {L"Music", {L"WMA"}, 1}, {L"Other", {L"OGG"}, 0}, {L"Loose", {}, 1}}));
  }

  // Looks the category up on each call instead of keeping a reference, since a change to the
  // vector could leave a kept one dangling.
  CategoryTree& Music() { return Selection().personalSet.categories[1]; }

  // Follows only the sibling chain under the top node, so there is one flag per type and
  // extensions are not visited. Entry i belongs to the type shown in row i; the fixture's Music
  // gives 1, 1, 0, 1.
  std::vector<int> TypeFlags(const CategoryTree& tree)
  {
    std::vector<int> flags;
    for (const CategoryNode* type = tree.Top()->firstChild; type != nullptr; type = type->next)
      flags.push_back(type->item.selected);
    return flags;
  }

  // Returns what DoModal returned, or -100 when the dialog could not be created. The script has to
  // close the window itself, because DoModal does not come back before that.
  int RunPopup(CategoryTree* category, int index, std::function<void(HWND, CPopupListDlg&)> script)
  {
    CPopupListDlg dialog(category, index);
    // Registered before the dialog is created: once DoModal runs, this function gets no further
    // chance to act until the dialog has closed.
    WhenWindowOpens(kPopupListSkin, [&](HWND window) {
      VepTestPump(50);
      script(window, dialog);
    });
    if (!dialog.CreateFromSkin(kPopupListSkin, RECT{0, 0, 0, 0}, nullptr))
      return -100;
    return dialog.DoModal();
  }

  static std::vector<std::wstring> Rows(HWND list) { return ListColumnTexts(list); }
  // In a list view with check boxes, state image 2 is the ticked box and image 1 the empty one. A
  // row without a state image therefore counts as unticked too.
  static std::vector<int> Ticks(HWND list)
  {
    std::vector<int> ticks;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      ticks.push_back(SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
    return ticks;
  }
  // Ticks or unticks a row as the space bar does, with that row alone
  // selected (a tick on a multiple selection ticks all of it).
  static void Toggle(HWND list, int row)
  {
    // An item index of -1 applies the change to every row. The mask names both bits while the
    // state stays zero, which clears focus and selection everywhere before the one row is set.
    LVITEMW none = {};
    none.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW state = {};
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    // The key is posted, so it takes effect only when the pump below dispatches it. Without that
    // pump a caller could read the ticks, or press OK, before the row had changed.
    PostMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    VepTestPump(50);
  }
};

TEST_F(PopupListTest, ShowsTheCategorysTypesWithTheirTicks)
{
  std::vector<std::wstring> rows;
  std::vector<int> ticks;
  std::wstring name;
  // The rows, ticks and name are copied out while the window is open; by the time RunPopup
  // returns, both the dialog object and its list are gone.
  RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg& dialog) {
    rows = Rows(dialog.GetListWindow());
    ticks = Ticks(dialog.GetListWindow());
    name = ElementText(window, "view_filetypename");
    VepTestClick(window, "butn_cancel");
  });
  // A row is the description followed by its extension pattern in brackets, so MP3 under "Music"
  // reads "Music(*.MP3)" and a type without extensions keeps empty brackets.
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"Music(*.MP3)", L"Music(*.WMA)", L"Other(*.OGG)", L"Loose()"}));
  EXPECT_EQ(ticks, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(name, L"Music");
}

TEST_F(PopupListTest, OkWritesEachTickIntoItsOwnTypeAndSavesBothStores)
{
  // The flags start as 1, 1, 0, 1. Row 1 goes off and row 2 on, which must give 1, 0, 1, 1; a
  // write-back that searched by description would hit the first "Music" and give 0 in the wrong
  // place.
  const int result = RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg& dialog) {
    Toggle(dialog.GetListWindow(), 1);  // the second "Music" off
    Toggle(dialog.GetListWindow(), 2);  // "Other" on
    VepTestClick(window, "butn_ok");
  });
  ASSERT_EQ(result, kDialogOk);
  EXPECT_EQ(TypeFlags(Music()), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(Music().Top()->item.selected, 1) << "the category's own flag is not a row's";

  // Store 0 holds the quick set and store 1 the personal set. The quick file only has to load,
  // while the personal one must carry the new flags.
  CategorySet quickFile, personalFile;
  EXPECT_EQ(LoadCategoriesXml(quickFile, 0, nullptr), 1);
  ASSERT_EQ(LoadCategoriesXml(personalFile, 1, nullptr), 1);
  ASSERT_EQ(personalFile.categories.size(), 2u);
  EXPECT_EQ(TypeFlags(personalFile.categories[1]), (std::vector<int>{1, 0, 1, 1}));
}

TEST_F(PopupListTest, OkWithoutChangesWritesTheSameFlags)
{
  // No row is touched, so this shows that the write-back itself does not turn a flag over, neither
  // in memory nor in the file.
  ASSERT_EQ(RunPopup(&Music(), 1, [](HWND window, CPopupListDlg&) { VepTestClick(window, "butn_ok"); }), kDialogOk);
  EXPECT_EQ(TypeFlags(Music()), (std::vector<int>{1, 1, 0, 1}));
  CategorySet personalFile;
  ASSERT_EQ(LoadCategoriesXml(personalFile, 1, nullptr), 1);
  ASSERT_EQ(personalFile.categories.size(), 2u);
  EXPECT_EQ(TypeFlags(personalFile.categories[1]), (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(PopupListTest, CancelLeavesTheFlagsAndTheStores)
{
  // An absent file reads as a marker text, so the comparison at the end also notices a store that
  // Cancel would have created.
  const std::string quickBefore = ReadBytesOrMissing(UserFile(L"MyCategories.xml"));
  const std::string personalBefore = ReadBytesOrMissing(UserFile(L"MyPersonalCategories.xml"));
  // Both ways out run on the same category. The second pass relies on the first having left the
  // flags alone; had the two toggles been taken, they would read 0, 0, 0, 1.
  for (const char* button : {"butn_cancel", "butn_close"}) {
    const int result = RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg& dialog) {
      Toggle(dialog.GetListWindow(), 0);
      Toggle(dialog.GetListWindow(), 1);
      VepTestClick(window, button);
    });
    EXPECT_EQ(result, kDialogCancel) << button;
    EXPECT_EQ(TypeFlags(Music()), (std::vector<int>{1, 1, 0, 1})) << button;
  }
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"MyCategories.xml")), quickBefore);
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"MyPersonalCategories.xml")), personalBefore);
}

// A save the disk refuses is told, naming the file and why; the stored files
// stay as they were and the ticks stay in memory, so the next save writes them.
TEST_F(PopupListTest, OkWhoseSaveIsRefusedIsToldAndTheNextSaveWritesTheTicks)
{
  // Both stores are written before the limit is set, so the refused save has real content that it
  // must leave unchanged.
  ASSERT_EQ(WriteCategoriesXml(Selection().quickSet, 0), 1);
  ASSERT_EQ(WriteCategoriesXml(Selection().personalSet, 1), 1);
  const std::string quickBefore = ReadBytesOrMissing(UserFile(L"MyCategories.xml"));
  const std::string personalBefore = ReadBytesOrMissing(UserFile(L"MyPersonalCategories.xml"));
  std::shared_ptr<Shown> shown;
  const int result = RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg& dialog) {
    Toggle(dialog.GetListWindow(), 2);  // "Other" on
    // Set only after the toggle and lifted as soon as the message has been answered, so the
    // refusal covers just the save that OK makes.
    SetStoredWriteLimit(0);
    shown = ClickExpectingMessage(window, "butn_ok", Answer::Ok);
    SetStoredWriteLimit(SIZE_MAX);
  });
  // Repeated outside the script, so the successful save further down does not depend on how far
  // the script got.
  SetStoredWriteLimit(SIZE_MAX);
  EXPECT_EQ(result, kDialogOk);
  ASSERT_TRUE(shown && shown->opened) << "a refused save looked like success";
  // Position 0 means the message begins with the general text; the two file names may stand
  // anywhere after it.
  EXPECT_EQ(shown->text.find(UiText(kSettingNotSavedText)), 0u);
  EXPECT_NE(shown->text.find(UserFile(L"MyPersonalCategories.xml")), std::wstring::npos);
  EXPECT_NE(shown->text.find(UserFile(L"MyCategories.xml")), std::wstring::npos);
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"MyCategories.xml")), quickBefore);
  EXPECT_EQ(ReadBytesOrMissing(UserFile(L"MyPersonalCategories.xml")), personalBefore);
  EXPECT_EQ(TypeFlags(Music()), (std::vector<int>{1, 1, 1, 1}));

  // This second popup toggles nothing, so the fourth row's neighbour "Other" can be stored as
  // ticked only if the refused save left its flag in memory.
  ASSERT_EQ(RunPopup(&Music(), 1, [](HWND window, CPopupListDlg&) { VepTestClick(window, "butn_ok"); }), kDialogOk);
  CategorySet personalFile;
  ASSERT_EQ(LoadCategoriesXml(personalFile, 1, nullptr), 1);
  ASSERT_EQ(personalFile.categories.size(), 2u);
  EXPECT_EQ(TypeFlags(personalFile.categories[1]), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(PopupListTest, EditingRebuildsTheListFromTheEditedCopyAndOkTakesIt)
{
  std::vector<std::wstring> rowsAfterEdit;
  std::vector<int> ticksAfterEdit;
  std::wstring nameAfterEdit;
  bool editorOpened = false;
  const int result = RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg& dialog) {
    // Toggled before the editor opens, so that the rebuilt list proves it carries unsaved ticks
    // over: 1, 1, 0, 1 becomes 0, 1, 0, 1.
    Toggle(dialog.GetListWindow(), 0);  // off before the edit
    // Each nested window's script is registered before the click that opens it, the editor's here
    // and the format dialog's inside it.
    WhenWindowOpens(kAddNewCategorySkin, [&](HWND editor) {
      editorOpened = true;
      VepTestPump(50);
      VepTestSetEditText(editor, "edit_category_name", L"Songs");
      VepTestClick(editor, "butn_next");
      VepTestPump(50);
      WhenWindowOpens(kAddNewFormatSkin, [](HWND format) {
        VepTestSetEditText(format, "edit_extension", L"flac");
        VepTestSetEditText(format, "edit_extension_desc", L"Lossless");
        VepTestClick(format, "butn_ok");
      });
      VepTestClick(editor, "butn_newformat");
      // The format dialog must be gone before the editor saves, or the new type might not be part
      // of what is saved.
      WaitUntil([] { return !VepTestFindWindow(kAddNewFormatSkin); });
      VepTestPump(50);
      VepTestClick(editor, "butn_save");
    });
    VepTestClick(window, "butn_editlist");
    // Both conditions are needed: before the editor has opened its window cannot be found either,
    // and the wait would end at once.
    WaitUntil([&] { return editorOpened && !VepTestFindWindow(kAddNewCategorySkin); });
    VepTestPump(50);
    rowsAfterEdit = Rows(dialog.GetListWindow());
    ticksAfterEdit = Ticks(dialog.GetListWindow());
    nameAfterEdit = ElementText(window, "view_filetypename");
    VepTestClick(window, "butn_ok");
  });
  ASSERT_TRUE(editorOpened);
  // The added type comes last, and the typed "flac" is shown in capitals.
  EXPECT_EQ(rowsAfterEdit, (std::vector<std::wstring>{L"Music(*.MP3)", L"Music(*.WMA)", L"Other(*.OGG)", L"Loose()",
                                                      L"Lossless(*.FLAC)"}));
  EXPECT_EQ(ticksAfterEdit, (std::vector<int>{0, 1, 0, 1, 1})) << "ticks before the edit stay; the new type is ticked";
  EXPECT_EQ(nameAfterEdit, L"Songs");
  ASSERT_EQ(result, kDialogOk);
  EXPECT_STREQ(Music().Top()->item.text, L"Songs");
  EXPECT_EQ(TypeFlags(Music()), (std::vector<int>{0, 1, 0, 1, 1}));
}

TEST_F(PopupListTest, CancelAfterAnEditLeavesTheCallersCategory)
{
  // A copy taken beforehand, because Music() refers to the live tree and would be compared with
  // itself.
  const CategoryTree before = Music();
  const int result = RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg& dialog) {
    WhenWindowOpens(kAddNewCategorySkin, [&](HWND editor) {
      VepTestPump(50);
      VepTestSetEditText(editor, "edit_category_name", L"Songs");
      VepTestClick(editor, "butn_next");
      VepTestPump(50);
      VepTestClick(editor, "butn_save");
    });
    VepTestClick(window, "butn_editlist");
    // Waits until the popup has taken the edit. If Cancel came sooner there would be no edit to
    // discard and the test would prove nothing.
    WaitUntil([&] { return dialog.IsEdited() != 0; });
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(result, kDialogCancel);
  EXPECT_STREQ(Music().Top()->item.text, L"Music");
  EXPECT_EQ(Describe(Music()), Describe(before));
}

TEST_F(PopupListTest, TheEditButtonIsDrawnDisabledWhereItDoesNothing)
{
  CategoryTree own = MakeCategory(L"Loose", {{L"Text", {L"TXT"}}});
  // The index decides, not the category's content. The set holds two categories, so 0 and 1 are
  // valid, 2 is just past the end and -1 means no place in the set.
  const struct {
    const char* name;
    CategoryTree* category;
    int index;
    int enabled;
  } cases[] = {
      {"a predefined category, without an index", &own, -1, 0},
      {"an index past the set", &own, 2, 0},
      {"the set's last category", &Music(), 1, 1},
      {"the set's first category", &Selection().personalSet.categories[0], 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at a value no case expects, so a script that never ran fails the comparison.
    int enabled = -1;
    RunPopup(c.category, c.index, [&](HWND window, CPopupListDlg&) {
      enabled = VepTestIsEnabled(window, "butn_editlist");
      if (c.index < 0) {
        VepTestPump(100);
        CreateDirectoryW(L"P:\\artefacts", nullptr);
        VepTestRenderWindow(window, L"P:\\artefacts\\popup-list-predefined.bmp");
      }
      VepTestClick(window, "butn_cancel");
    });
    EXPECT_EQ(enabled, c.enabled);
  }
}

TEST_F(PopupListTest, WithoutAnIndexTheEditButtonDoesNothing)
{
  CategoryTree own = MakeCategory(L"Loose", {{L"Text", {L"TXT"}}});
  bool editorSeen = false;
  // Closes an editor that should not come, so that the test ends either way.
  WhenWindowOpens(kAddNewCategorySkin, [&](HWND editor) {
    editorSeen = true;
    VepTestClick(editor, "butn_cancel");
  });
  RunPopup(&own, -1, [&](HWND window, CPopupListDlg&) {
    VepTestClick(window, "butn_editlist");
    // Gives an editor time to appear; cancelling straight after the click could close the popup
    // before a wrongly opened editor was seen.
    VepTestPump(200);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_FALSE(editorSeen);
}

}  // namespace

namespace {

// A translated string package translates the list's title, hint and buttons.
TEST_F(PopupListTest, ItsOwnWordsComeFromTheStringPackage)
{
  // Loaded before the popup is created and kept until the test ends, so the dialog takes its texts
  // while the package is in force.
  CPseudoTranslatedPackage package(app.GetEngine());
  ASSERT_TRUE(package.Loaded());
  std::vector<std::string> untranslated;
  RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg&) {
    for (const char* name : {"view_title", "view_hint", "butn_editlist", "butn_ok", "butn_cancel"}) {
      const std::wstring text = CPseudoTranslatedPackage::TextOf(VepTestFindElement(window, name));
      // Collects the offenders with their texts instead of stopping at the first, so one failure
      // lists every element still to be translated.
      if (!CPseudoTranslatedPackage::IsWrapped(text))
        untranslated.push_back(std::string(name) + " \"" + std::string(text.begin(), text.end()) + "\"");
    }
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
}

TEST_F(PopupListTest, ScreenshotOfThePopupList)
{
  bool rendered = false;
  RunPopup(&Music(), 1, [&](HWND window, CPopupListDlg&) {
    VepTestPump(100);
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    // Stays false if the script never runs, so a popup that failed to open also fails the test.
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\popup-list.bmp") == 1;
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_TRUE(rendered);
}

}  // namespace
