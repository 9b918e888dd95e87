// The category editor driven through its skin: a category made, edited and
// removed from, each refusal's text, the removal question, the OK button, and
// the row texts it reads back.
#include "AddNewCategoryDlg.h"
#include "AddNewFormatDlg.h"
#include "DialogTestSupport.h"
#include "DialogText.h"
#include "FileTypeRow.h"
#include "UiTextIds.h"
#include "../PseudoPackage.h"

using namespace dialogtest;

namespace {

// Starts with two categories that are not customized: Photos at index 0 and Music at index 1. The
// indexes passed to RunEditor refer to this order.
class CategoryEditorTest : public DialogTest {
 protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    categories.push_back(MakeCategory(L"Photos", {{L"Photo", {L"JPG"}}}, 0));
    categories.push_back(MakeCategory(L"Music", {{L"MP3 audio", {L"MP3"}}}, 0));
  }

  // Runs the editor with the script inside its loop; the dialog's result.
  int RunEditor(int editMode, int index, CategoryTree* tree, std::function<void(HWND, CAddNewCategoryDlg&)> script)
  {
    // New mode is 0 with index -1 and no tree. Edit mode is 1 with the category's index and the
    // tree that takes the changes.
    CAddNewCategoryDlg dialog(editMode);
    dialog.SetCategory(&categories, index, tree);
    // Registered before the window exists, because DoModal returns only when the dialog has ended.
    // The script therefore has to end the dialog itself, by a button or a call, or the test hangs
    // in the loop.
    WhenWindowOpens(kAddNewCategorySkin, [&](HWND window) {
      VepTestPump(50);
      script(window, dialog);
    });
    // The result -100 sets a skin that failed to load apart from an answer of the dialog.
    if (!dialog.CreateFromSkin(kAddNewCategorySkin, RECT{100, 100, 100, 100}, nullptr))
      return -100;
    return dialog.DoModal();
  }

  static void TypeName(HWND window, const wchar_t* name) { VepTestSetEditText(window, "edit_category_name", name); }

  // The editor gets a pointer to this list and appends a new category to it, so the tests read the
  // outcome here.
  std::deque<CategoryTree> categories;
};

TEST_F(CategoryEditorTest, NewCategoryIsAppendedWithEveryTypeSelectedAndCustomized)
{
  // Compared as a difference later, so the test does not depend on how many categories the job
  // starts with.
  const size_t countersBefore = Job().CategoryCount();
  std::wstring shownName;
  int step = 0;
  const int result = RunEditor(0, -1, nullptr, [&](HWND window, CAddNewCategoryDlg& dialog) {
    // The blanks on both sides must be gone in step 2 and in the saved category.
    TypeName(window, L"  Holiday  ");
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    step = dialog.CurrentStep();
    shownName = ElementText(window, "view_22111");
    // Typed in small letters; the saved extensions are expected in capitals.
    AddFileType(window, L"jpg", L"Pictures");
    AddFileType(window, L"mp4", L"Clips");
    VepTestClick(window, "butn_save");
  });
  ASSERT_EQ(result, kDialogOk);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(shownName, L"Holiday");
  // An ASSERT, because the checks below read the last category as the new one.
  ASSERT_EQ(categories.size(), 3u);
  const CategoryTree& made = categories.back();
  ASSERT_NE(made.Top(), nullptr);
  EXPECT_STREQ(made.Top()->item.text, L"Holiday");
  EXPECT_EQ(made.Top()->item.customized, 1);
  EXPECT_EQ(made.Top()->item.selected, 1);
  EXPECT_EQ(Describe(made), L"Pictures(JPG)|Clips(MP4)");
  // Starts below the category, whose own flags were checked above, and visits file types and
  // extensions alike. Pictures and Clips must be marked customized, their extensions JPG and MP4
  // must not.
  for (const CategoryNode* node = made.Top()->firstChild; node != nullptr; node = CategoryTree::NextPreOrder(node)) {
    EXPECT_EQ(node->item.selected, 1) << node->item.text;
    EXPECT_EQ(node->item.customized, node->item.tag == kCategoryTagDescription ? 1 : 0) << node->item.text;
  }
  EXPECT_EQ(Job().CategoryCount(), countersBefore + 1) << "one more counter pair for the new category";
}

TEST_F(CategoryEditorTest, TextsFollowTheMode)
{
  std::map<std::string, std::wstring> newTexts, editTexts;
  const char* elements[] = {"view_title", "view_22", "view_enter1", "view_enter11", "view_enter111", "view_enter12"};
  // Makes a script for one run that fills the given map and cancels. Both runs thus read the same
  // elements in the same way.
  auto read = [&](std::map<std::string, std::wstring>& into) {
    return [&](HWND window, CAddNewCategoryDlg&) {
      for (const char* name : elements)
        into[name] = ElementText(window, name);
      into["name"] = ElementText(window, "edit_category_name");
      VepTestClick(window, "butn_cancel");
    };
  };
  EXPECT_EQ(RunEditor(0, -1, nullptr, read(newTexts)), kDialogCancel);
  // The editor works on a copy, apart from the entry in the list.
  CategoryTree copy = categories[1];
  EXPECT_EQ(RunEditor(1, 1, &copy, read(editTexts)), kDialogCancel);
  // Matched with the elements by position: view_enter1 is the third, so it shows text 99 in new
  // mode and 100 in edit mode. The first two elements share one text.
  const UINT newIds[] = {95, 95, 99, 101, 103, 97};
  const UINT editIds[] = {96, 96, 100, 102, 104, 98};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(newTexts[elements[i]], UiText(newIds[i])) << elements[i];
    EXPECT_EQ(editTexts[elements[i]], UiText(editIds[i])) << elements[i];
  }
  // New mode proposes a name, while edit mode starts with the category's own.
  EXPECT_EQ(newTexts["name"], UiText(kNewCategoryNameText));
  EXPECT_EQ(editTexts["name"], L"Music");
  EXPECT_EQ(categories.size(), 2u);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct NameCase {
  const char* name;
  const wchar_t* typed;
  int editIndex;  // -1: new mode
  UINT refusal;   // 0: accepted
};

class CategoryNameCases : public CategoryEditorTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CategoryNameCases, NextChecksTheName)
{
  const NameCase& c = GetParam();
  CategoryTree copy;
  // Index -1 stands for new mode and must not reach the list.
  if (c.editIndex >= 0)
    copy = categories[c.editIndex];
  // Stays null when the name is accepted, as no message is awaited then.
  std::shared_ptr<Shown> shown;
  int step = 0;
  RunEditor(c.editIndex >= 0, c.editIndex, c.editIndex >= 0 ? &copy : nullptr,
            [&](HWND window, CAddNewCategoryDlg& dialog) {
              TypeName(window, c.typed);
              // A refusal opens a modal message that has to be answered before the script can go
              // on. An accepted name opens none, and waiting for one would run into the time
              // limit.
              if (c.refusal != 0)
                shown = ClickExpectingMessage(window, "butn_next", Answer::Ok);
              else
                VepTestClick(window, "butn_next");
              VepTestPump(50);
              // Read before the cancel click, while the dialog is still in the step that the name
              // led to.
              step = dialog.CurrentStep();
              VepTestClick(window, "butn_cancel");
            });
  if (c.refusal == 0) {
    EXPECT_EQ(step, 2);
    return;
  }
  EXPECT_EQ(step, 1) << "a refused name stays in step 1";
  ASSERT_TRUE(shown && shown->opened);
  std::wstring trimmed(c.typed);
  // Removes the leading blanks. For a text of blanks alone the search gives npos, and erase then
  // clears all of it.
  trimmed.erase(0, trimmed.find_first_not_of(L' '));
  // The text for a taken name has a placeholder for that name; the text for a missing one is
  // compared as it is.
  const std::wstring expected =
      c.refusal == kCategoryNameTakenText ? FormatTextWithArgument(UiText(c.refusal), trimmed) : UiText(c.refusal);
  EXPECT_EQ(shown->text, expected);
  if (c.refusal == kCategoryNameTakenText) {
    // The message quotes the name as typed, in small letters, not the stored spelling "Photos".
    EXPECT_NE(shown->text.find(L"\"photos\""), std::wstring::npos) << "the name is in the text";
  }
}

// Index 1 is Music, so "MUSIC" is the category's own name and passes in edit mode. There "photos"
// still collides with index 0.
INSTANTIATE_TEST_SUITE_P(Table, CategoryNameCases,
                         ::testing::Values(NameCase{"Empty", L"   ", -1, kCategoryNameMissingText},
                                           NameCase{"TakenInAnyCase", L"photos", -1, kCategoryNameTakenText},
                                           NameCase{"Free", L"Holiday", -1, 0},
                                           NameCase{"OwnNameInEditMode", L"MUSIC", 1, 0},
                                           NameCase{"OtherNameInEditMode", L"photos", 1, kCategoryNameTakenText}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CategoryEditorTest, SaveWithoutFileTypesIsRefusedAndStaysInStepTwo)
{
  std::shared_ptr<Shown> shown;
  // The start value -2 differs from the expected 0, so the check cannot pass when the script did
  // not run.
  int step = 0, saveEnabled = -2;
  const int result = RunEditor(0, -1, nullptr, [&](HWND window, CAddNewCategoryDlg& dialog) {
    TypeName(window, L"Empty");
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    saveEnabled = VepTestIsEnabled(window, "butn_save");
    // The save step itself refuses, whatever the button's state.
    shown = AnswerNextMessage(Answer::Ok);
    // Called directly, since the disabled button would not bring the script here. The answer is
    // registered first because the message runs its own loop inside this call.
    dialog.OnSave(nullptr, VEP_EVENT_CLICK, 0);
    step = dialog.CurrentStep();
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(result, kDialogCancel);
  EXPECT_EQ(saveEnabled, 0);
  ASSERT_TRUE(shown->opened);
  EXPECT_EQ(shown->text, UiText(kCategoryWithoutTypesText));
  EXPECT_EQ(step, 2);
  // The two categories of SetUp are still the only ones: neither the refused save nor the cancel
  // added any.
  EXPECT_EQ(categories.size(), 2u);
}

TEST_F(CategoryEditorTest, EditingKeepsOneItemPerExtensionAndDropsRemovedTypes)
{
  CategoryTree copy =
      MakeCategory(L"Pictures", {{L"Photo", {L"JPG", L"JPEG"}}, {L"Raw", {L"CR2"}}, {L"Scans", {L"TIF"}}});
  // Lands at index 2, behind the two of SetUp; the editor is opened with that index and changes
  // the copy.
  categories.push_back(copy);
  std::vector<std::wstring> shownRows;
  std::shared_ptr<Shown> question;
  const int result = RunEditor(1, 2, &copy, [&](HWND window, CAddNewCategoryDlg&) {
    // The list is already filled in step 1, so the rows can be read before the name is changed.
    shownRows = ListRows(window, "FileTypeList");
    TypeName(window, L"My Pictures");
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    // Row 1 is Raw, counted from 0. Choosing it gives the remove button a row to work on.
    VepTestChooseRow(window, "FileTypeList", 1);
    VepTestPump(50);
    question = ClickExpectingMessage(window, "butn_remove", Answer::Yes);
    AddFileType(window, L"png", L"Graphics");
    VepTestClick(window, "butn_save");
  });
  ASSERT_EQ(result, kDialogOk);
  EXPECT_EQ(shownRows, (std::vector<std::wstring>{L"Photo(*.JPG,*.JPEG)", L"Raw(*.CR2)", L"Scans(*.TIF)"}));
  ASSERT_TRUE(question->opened);
  EXPECT_EQ(question->text, UiText(kRemoveFileTypeQuestionText));
  EXPECT_STREQ(copy.Top()->item.text, L"My Pictures");
  // Raw is gone, Scans moved up and Graphics was added at the end. JPG and JPEG must still be two
  // items, although their row shows them as one text.
  EXPECT_EQ(Describe(copy), L"Photo(JPG,JPEG)|Scans(TIF)|Graphics(PNG)");
  EXPECT_EQ(categories.size(), 3u) << "edit mode adds no category";
}

struct RemoveCase {
  const char* name;
  Answer answer;
  bool removed;
};

class CategoryRemoveCases : public CategoryEditorTest, public ::testing::WithParamInterface<RemoveCase> {};

// Each case starts with the same two rows and removes the first, so only the answer to the
// question makes the difference.
TEST_P(CategoryRemoveCases, OnlyYesRemovesTheType)
{
  const RemoveCase& c = GetParam();
  CategoryTree copy = MakeCategory(L"Music", {{L"MP3 audio", {L"MP3"}}, {L"Windows audio", {L"WMA"}}});
  std::vector<std::wstring> rows;
  std::shared_ptr<Shown> question;
  RunEditor(1, 1, &copy, [&](HWND window, CAddNewCategoryDlg&) {
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    VepTestChooseRow(window, "FileTypeList", 0);
    VepTestPump(50);
    question = ClickExpectingMessage(window, "butn_remove", c.answer);
    // Read before the cancel click, as the list goes away with the dialog.
    rows = ListRows(window, "FileTypeList");
    VepTestClick(window, "butn_cancel");
  });
  ASSERT_TRUE(question->opened);
  // The question shows Yes and No but no OK button.
  EXPECT_EQ(question->buttons, static_cast<DWORD>(kMsgYes | kMsgNo));
  const std::vector<std::wstring> all = {L"MP3 audio(*.MP3)", L"Windows audio(*.WMA)"};
  // Row 0 was chosen, so a removal leaves just the second row.
  EXPECT_EQ(rows, c.removed ? std::vector<std::wstring>{all[1]} : all);
}

// Closing the question through the system menu must count as No.
INSTANTIATE_TEST_SUITE_P(Table, CategoryRemoveCases,
                         ::testing::Values(RemoveCase{"Yes", Answer::Yes, true}, RemoveCase{"No", Answer::No, false},
                                           RemoveCase{"ClosedBySystemMenu", Answer::SystemClose, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CategoryEditorTest, DeleteKeyWithoutASelectedRowAsksNothing)
{
  CategoryTree copy = MakeCategory(L"Music", {{L"MP3 audio", {L"MP3"}}});
  // Starts as true, so a script that never ran fails the check below.
  bool asked = true;
  int removeEnabled = -2;
  std::vector<std::wstring> rows;
  RunEditor(1, 1, &copy, [&](HWND window, CAddNewCategoryDlg&) {
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    removeEnabled = VepTestIsEnabled(window, "butn_remove");
    auto shown = AnswerNextMessage(Answer::No);
    // Posted rather than sent, so the key goes through the dialog's message loop as a real one
    // does. The pump after it leaves time for a question to open.
    PostMessageW(window, WM_KEYDOWN, VK_DELETE, 0);
    VepTestPump(200);
    // Saved before the message below opens, because that one sets the same record to opened.
    asked = shown->opened;
    rows = ListRows(window, "FileTypeList");
    // The registered answer is still waiting when no question came. A message opened here uses it
    // up; otherwise it could answer one in a later test.
    if (!asked)
      MessageBoxEx(L"consumes the unused answer", kMsgStyleQuestion);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_FALSE(asked);
  EXPECT_EQ(removeEnabled, 0);
  EXPECT_EQ(rows, std::vector<std::wstring>{L"MP3 audio(*.MP3)"});
}

TEST_F(CategoryEditorTest, TheOkButtonSavesLikeSave)
{
  CategoryTree copy = MakeCategory(L"Music", {{L"MP3 audio", {L"MP3"}}});
  const int result = RunEditor(1, 1, &copy, [&](HWND window, CAddNewCategoryDlg& dialog) {
    TypeName(window, L"Songs");
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    AddFileType(window, L"ogg", L"Vorbis");
    // Ends the dialog through its OK handling without a click on the save button; name and file
    // types must be stored all the same.
    dialog.EndDialogOk();
  });
  EXPECT_EQ(result, kDialogOk);
  EXPECT_STREQ(copy.Top()->item.text, L"Songs");
  EXPECT_EQ(Describe(copy), L"MP3 audio(MP3)|Vorbis(OGG)");
}

TEST_F(CategoryEditorTest, CancelAndCloseChangeNothing)
{
  // Shared by both rounds, so a change that slipped through in the first would also show in the
  // second.
  CategoryTree copy = MakeCategory(L"Music", {{L"MP3 audio", {L"MP3"}}});
  for (const char* button : {"butn_cancel", "butn_close"}) {
    const int result = RunEditor(1, 1, &copy, [&](HWND window, CAddNewCategoryDlg&) {
      TypeName(window, L"Songs");
      VepTestClick(window, "butn_next");
      VepTestPump(50);
      // A type is added before leaving, so the checks cover the list as well as the name. The new
      // row must not have reached the tree.
      AddFileType(window, L"ogg", L"Vorbis");
      VepTestClick(window, button);
    });
    EXPECT_EQ(result, kDialogCancel) << button;
    EXPECT_STREQ(copy.Top()->item.text, L"Music") << button;
    EXPECT_EQ(Describe(copy), L"MP3 audio(MP3)") << button;
  }
}

TEST_F(CategoryEditorTest, TheNameTakesAtMostThirtyOneCharacters)
{
  LRESULT limit = 0;
  RunEditor(0, -1, nullptr, [&](HWND window, CAddNewCategoryDlg&) {
    // Asks the native edit control itself, so the limit checked is the one that stops a user's
    // typing.
    limit = SendMessageW(vep::GetNativeWindow(VepTestFindElement(window, "edit_category_name")), EM_GETLIMITTEXT, 0, 0);
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_EQ(limit, kCategoryNameLimit);
}

// A translated string package translates the editor's buttons of both steps.
TEST_F(CategoryEditorTest, ItsButtonsShowTheWordsOfTheStringPackage)
{
  // Made before the editor opens, so that the translated words are in place when its buttons get
  // their texts.
  CPseudoTranslatedPackage package(app.GetEngine());
  ASSERT_TRUE(package.Loaded());
  // Collects the failing buttons with their texts, so one run names all of them instead of
  // stopping at the first.
  std::vector<std::string> untranslated;
  RunEditor(0, -1, nullptr, [&](HWND window, CAddNewCategoryDlg&) {
    // The buttons of step 2 are read while step 1 is showing, which needs no step change because
    // the elements can be found by name at once.
    for (const char* name : {"butn_next", "butn_newformat", "butn_remove", "butn_back", "butn_save", "butn_cancel"}) {
      const std::wstring text = CPseudoTranslatedPackage::TextOf(VepTestFindElement(window, name));
      if (!CPseudoTranslatedPackage::IsWrapped(text))
        untranslated.push_back(std::string(name) + " \"" + std::string(text.begin(), text.end()) + "\"");
    }
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
}

TEST_F(CategoryEditorTest, ScreenshotOfTheCategoryEditor)
{
  CategoryTree copy =
      MakeCategory(L"Holiday", {{L"Photo", {L"JPG", L"JPEG"}}, {L"Video", {L"MP4", L"MOV"}}, {L"Raw", {L"CR2"}}});
  bool rendered = false;
  RunEditor(1, 1, &copy, [&](HWND window, CAddNewCategoryDlg&) {
    VepTestPump(100);
    // The result is ignored because the folder may exist already. A folder that could not be made
    // shows up as a failed rendering.
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\category-editor-step1.bmp") == 1;
    VepTestClick(window, "butn_next");
    VepTestPump(50);
    VepTestChooseRow(window, "FileTypeList", 1);
    VepTestPump(100);
    // The && keeps a failure of the first picture. The test checks that both pictures were
    // written, not what they show.
    rendered = rendered && VepTestRenderWindow(window, L"P:\\artefacts\\category-editor-step2.bmp") == 1;
    VepTestClick(window, "butn_cancel");
  });
  EXPECT_TRUE(rendered);
}

TEST(FileTypeRowText, RowsAndTheirParts)
{
  // The rows show what parsing accepts: the star and the point are both optional, blanks around a
  // piece are dropped, and so are pieces without an extension. Thus "*.a, *.b,.c,,*." gives a, b
  // and c. Letter case is kept.
  struct Case {
    const wchar_t* row;
    bool parsed;
    const wchar_t* description;
    std::vector<std::wstring> extensions;
  } cases[] = {
      {L"Photo(*.JPG,*.JPEG)", true, L"Photo", {L"JPG", L"JPEG"}},
      {L"Photos(*.jpg)", true, L"Photos", {L"jpg"}},
      {L"Archives(*tar.gz)", true, L"Archives", {L"tar.gz"}},
      {L"Mixed(*.a, *.b,.c,,*.)", true, L"Mixed", {L"a", L"b", L"c"}},
      {L"Photo()", true, L"Photo", {}},
      {L"No brackets", false, L"", {}},
  };
  for (const Case& c : cases) {
    std::wstring description;
    // Filled beforehand to prove that parsing replaces the old content instead of adding to it.
    std::vector<std::wstring> extensions = {L"stale"};
    EXPECT_EQ(ParseFileTypeRow(c.row, description, extensions), c.parsed) << c.row;
    // For a row without brackets just the result is checked, not what is left in the two outputs.
    if (!c.parsed)
      continue;
    EXPECT_EQ(description, c.description) << c.row;
    EXPECT_EQ(extensions, c.extensions) << c.row;
  }
  // The two types share a description and differ in their extensions. The one without any still
  // gets its brackets, a form that the "Photo()" case above parses back.
  CategoryTree tree = MakeCategory(L"Pictures", {{L"Photo", {L"JPG", L"JPEG"}}, {L"Photo", {}}});
  EXPECT_EQ(BuildFileTypeRowText(tree.Top()->firstChild), L"Photo(*.JPG,*.JPEG)");
  EXPECT_EQ(BuildFileTypeRowText(tree.Top()->lastChild), L"Photo()");
}

// Unlike the row parser, this split keeps the stars and the empty pieces. In " *.a ,,*.b, " the
// double comma gives one empty piece and the last comma another, four in all; an empty text gives
// a single empty piece.
TEST(FileTypeRowText, ListPiecesAreTrimmedAndEmptyOnesKept)
{
  const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
      {L"*.JPG, *.JPEG", {L"*.JPG", L"*.JPEG"}},
      {L" *.a ,,*.b, ", {L"*.a", L"", L"*.b", L""}},
      {L"*.one", {L"*.one"}},
      {L"", {L""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitRowList(c.first), c.second) << c.first.c_str();
}

TEST(DialogTextFormat, TheArgumentIsPutInAsText)
{
  // The argument contains a placeholder of its own, which must stay as it is: the inserted text is
  // not formatted again.
  EXPECT_EQ(FormatTextWithArgument(L"A category named \"%s\" exists.", L"50%s off"),
            L"A category named \"50%s off\" exists.");
  // %ls works like %s, and a doubled percent sign becomes a single one.
  EXPECT_EQ(FormatTextWithArgument(L"%ls is 100%% taken", L"x"), L"x is 100% taken");
  EXPECT_EQ(FormatTextWithArgument(L"no placeholder", L"x"), L"no placeholder");
  // A placeholder for a number is left standing, and the argument goes to the first one for text.
  EXPECT_EQ(FormatTextWithArgument(L"%d %s", L"x"), L"%d x");
}

}  // namespace
