// The add-file-type dialog driven through its skin: every refusal with its
// text, the rows it adds, and the edits' limits.
#include "AddNewFormatDlg.h"
#include "DialogTestSupport.h"
#include "TextUtil.h"
#include "UiTextIds.h"

using namespace dialogtest;

namespace {

// The text with its one "%s" replaced.
std::wstring WithPlaceholder(std::wstring text, const std::wstring& argument)
{
  // Only the first "%s" is replaced, and a text without one comes back unchanged. With the
  // argument "*.jpg", "a %s b" becomes "a *.jpg b".
  const size_t at = text.find(L"%s");
  if (at != std::wstring::npos)
    text.replace(at, 2, argument);
  return text;
}

// Gives each case an empty list in a live skin window, because the dialog under test writes its
// row straight into a list element handed to its constructor.
class AddNewFormatDialogTest : public DialogTest {
 protected:
  void SetUp() override
  {
    // The base set-up comes first: it starts the application object under which the skin window
    // below is created.
    DialogTest::SetUp();
    // A 320 by 200 window wholly at negative coordinates, which keeps it off the usual display
    // area.
    ASSERT_TRUE(owner.CreateFromSkin(L"frame.aui", RECT{-4000, -4000, -3680, -3800}, nullptr));
    target = owner.FindElement("listbox_target");
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override
  {
    // The owner closes while the application still runs, since the base tear-down calls
    // ExitInstance.
    owner.Close();
    DialogTest::TearDown();
  }

  // The window of the list that receives the rows.
  CSkinWnd owner;
  // Found inside owner's window and not released here; use it only while owner is open.
  VepObj target = nullptr;
};

// One table row. A non-null addedRow selects the accepted path, and the two refusal fields are
// then not read.
struct FormatCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters and
  // digits.
  const char* name;
  std::vector<const wchar_t*> rowsBefore;
  const wchar_t* extension;
  const wchar_t* description;
  // The added row, or null when the input is refused with refusalText.
  const wchar_t* addedRow;
  // A UI text number for UiText; accepted rows put 0 here.
  UINT refusalText;
  const wchar_t* refusalArgument;  // the pattern of UI text 88
};

class AddNewFormatCases : public AddNewFormatDialogTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AddNewFormatCases, AddsTheRowOrRefusesWithItsMessage)
{
  const FormatCase& c = GetParam();
  // Filled before the dialog runs, so that its duplicate check has rows to meet.
  for (const wchar_t* row : c.rowsBefore)
    vep::AddListItem(target, row);
  std::shared_ptr<Shown> shown;
  bool stayedOpen = false;
  std::wstring extensionAfter, descriptionAfter;
  // Registered before DoModal, which blocks until the dialog ends. The lambda runs inside that
  // loop, so capturing the locals by reference holds, and both of its paths must end the dialog or
  // DoModal would not return.
  WhenWindowOpens(kAddNewFormatSkin, [&](HWND window) {
    VepTestSetEditText(window, "edit_extension", c.extension);
    VepTestSetEditText(window, "edit_extension_desc", c.description);
    if (c.addedRow != nullptr) {
      VepTestClick(window, "butn_ok");
      return;
    }
    // Returns after the refusal message was answered, so the reads below see the dialog as the
    // refusal left it.
    shown = ClickExpectingMessage(window, "butn_ok", Answer::Ok);
    stayedOpen = IsWindow(window) != 0;
    extensionAfter = ElementText(window, "edit_extension");
    descriptionAfter = ElementText(window, "edit_extension_desc");
    // A refused dialog is still running; Cancel ends its loop and gives the kDialogCancel expected
    // below.
    VepTestClick(window, "butn_cancel");
  });
  CAddNewFormatDlg dialog(target);
  ASSERT_TRUE(dialog.CreateFromSkin(kAddNewFormatSkin, RECT{200, 200, 200, 200}, nullptr));
  const int result = dialog.DoModal();

  // Starts as the earlier rows: a refusal must leave exactly these, an accepted input adds one at
  // the end.
  std::vector<std::wstring> expected(c.rowsBefore.begin(), c.rowsBefore.end());
  if (c.addedRow != nullptr) {
    EXPECT_EQ(result, kDialogOk);
    expected.push_back(c.addedRow);
  } else {
    EXPECT_EQ(result, kDialogCancel);
    ASSERT_TRUE(shown && shown->opened) << "no refusal shown";
    const std::wstring text =
        c.refusalArgument ? WithPlaceholder(UiText(c.refusalText), c.refusalArgument) : UiText(c.refusalText);
    // Without this check, a string missing from the package could match an equally empty message.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(shown->text, text);
    EXPECT_TRUE(stayedOpen) << "a refusal keeps the dialog open";
    // The refused dialog shows the trimmed input in its edits: the description "  " of
    // EmptyDescription reads back as an empty text.
    std::wstring trimmedExtension, trimmedDescription;
    TrimString(c.extension, trimmedExtension);
    TrimString(c.description, trimmedDescription);
    EXPECT_EQ(extensionAfter, trimmedExtension);
    EXPECT_EQ(descriptionAfter, trimmedDescription);
  }
  EXPECT_EQ(ListRows(owner.GetHwnd(), "listbox_target"), expected);
}

// Some rows differ in one detail to pin a rule: ".jpg" loses its leading dot while "a.b" keeps its
// inner one, and two empty edits must report the extension, not the description. The duplicates
// show that case is ignored and that each pattern of a row counts: "jpeg" is refused against
// "Photo(*.JPG,*.JPEG)".
INSTANTIATE_TEST_SUITE_P(
    Table, AddNewFormatCases,
    ::testing::Values(
        FormatCase{"Plain", {}, L"jpg", L"Photos", L"Photos(*.jpg)", 0, nullptr},
        FormatCase{"LeadingDot", {}, L".jpg", L"Photos", L"Photos(*.jpg)", 0, nullptr},
        FormatCase{"DotInside", {}, L"a.b", L"Photos", L"Photos(*a.b)", 0, nullptr},
        FormatCase{"BlanksAroundDroppedInsideKept",
                   {L"Photos(*.jpg)"},
                   L"  tar gz ",
                   L" Archives  ",
                   L"Archives(*.tar gz)",
                   0,
                   nullptr},
        FormatCase{"EmptyExtension", {}, L"   ", L"Photos", nullptr, kExtensionMissingText, nullptr},
        FormatCase{"Asterisk", {}, L"*", L"Photos", nullptr, kExtensionBadCharacterText, nullptr},
        FormatCase{"Colon", {}, L"c:x", L"Photos", nullptr, kExtensionBadCharacterText, nullptr},
        FormatCase{"ExtensionCheckedBeforeDescription", {}, L"", L"", nullptr, kExtensionMissingText, nullptr},
        FormatCase{
            "DuplicateAnyCase", {L"Photos(*.JPG)"}, L"jpg", L"Pictures", nullptr, kExtensionInListText, L"*.jpg"},
        FormatCase{"DuplicateInsideARowOfSeveral",
                   {L"Photo(*.JPG,*.JPEG)"},
                   L"jpeg",
                   L"Pictures",
                   nullptr,
                   kExtensionInListText,
                   L"*.jpeg"},
        FormatCase{"EmptyDescription", {}, L"png", L"  ", nullptr, kDescriptionMissingText, nullptr},
        FormatCase{"BracketInExtension", {}, L"jp(g", L"Photos", nullptr, kExtensionRowSyntaxText, nullptr},
        FormatCase{"CommaInExtension", {}, L"jpg,png", L"Photos", nullptr, kExtensionRowSyntaxText, nullptr},
        FormatCase{"BracketsInDescription", {}, L"png", L"Pictures (new)", nullptr, kDescriptionRowSyntaxText, nullptr},
        FormatCase{"CommaInDescription", {}, L"png", L"Pictures, scans", nullptr, kDescriptionRowSyntaxText, nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AddNewFormatDialogTest, EditsTakeAtMostTwentyAndOneHundredTwentyEightCharacters)
{
  LRESULT extensionLimit = 0, descriptionLimit = 0;
  WhenWindowOpens(kAddNewFormatSkin, [&](HWND window) {
    // The limit is asked of the native edit window behind the skin element, and while the dialog
    // is open, as that window goes with it.
    extensionLimit =
        SendMessageW(vep::GetNativeWindow(VepTestFindElement(window, "edit_extension")), EM_GETLIMITTEXT, 0, 0);
    descriptionLimit =
        SendMessageW(vep::GetNativeWindow(VepTestFindElement(window, "edit_extension_desc")), EM_GETLIMITTEXT, 0, 0);
    VepTestClick(window, "butn_cancel");
  });
  CAddNewFormatDlg dialog(target);
  ASSERT_TRUE(dialog.CreateFromSkin(kAddNewFormatSkin, RECT{200, 200, 200, 200}, nullptr));
  EXPECT_EQ(dialog.DoModal(), kDialogCancel);
  EXPECT_EQ(extensionLimit, 20);
  EXPECT_EQ(descriptionLimit, 128);
  EXPECT_EQ(vep::GetListCount(target), 0);
}

// The input is one that OK would accept, so an empty list shows that closing discards it.
TEST_F(AddNewFormatDialogTest, CloseButtonAddsNothing)
{
  WhenWindowOpens(kAddNewFormatSkin, [&](HWND window) {
    VepTestSetEditText(window, "edit_extension", L"png");
    VepTestSetEditText(window, "edit_extension_desc", L"Graphics");
    VepTestClick(window, "butn_close");
  });
  CAddNewFormatDlg dialog(target);
  ASSERT_TRUE(dialog.CreateFromSkin(kAddNewFormatSkin, RECT{200, 200, 200, 200}, nullptr));
  EXPECT_EQ(dialog.DoModal(), kDialogCancel);
  EXPECT_EQ(vep::GetListCount(target), 0);
}

// ParseRow is called without a dialog object, so this needs neither the fixture nor a running
// application.
TEST(AddNewFormatRow, ParseRowGivesThePatternAndTheDescription)
{
  struct Case {
    const wchar_t* row;
    // 1 for a row with text, even one without brackets, whose whole text is then the description;
    // 0 for the empty row.
    int result;
    const wchar_t* pattern;
    const wchar_t* description;
  } cases[] = {
      {L"Photos(*.jpg)", 1, L"*.jpg", L"Photos"},
      {L" Photo ( *.JPG,*.JPEG ) ", 1, L"*.JPG,*.JPEG", L"Photo"},
      {L"No brackets", 1, L"", L"No brackets"},
      {L"", 0, L"", L""},
  };
  // For " Photo ( *.JPG,*.JPEG ) " the part in brackets becomes the pattern and the part before it
  // the description. Blanks around both are dropped, while the comma list stays one string.
  for (const Case& c : cases) {
    std::wstring pattern, description;
    EXPECT_EQ(CAddNewFormatDlg::ParseRow(c.row, pattern, description), c.result) << c.row;
    EXPECT_EQ(pattern, c.pattern) << c.row;
    EXPECT_EQ(description, c.description) << c.row;
  }
}

}  // namespace

namespace {

// Checks only that the window could be rendered; the picture's content is not compared.
TEST_F(AddNewFormatDialogTest, ScreenshotOfTheAddFileTypeDialog)
{
  bool rendered = false;
  WhenWindowOpens(kAddNewFormatSkin, [&](HWND window) {
    VepTestSetEditText(window, "edit_extension", L"jpg");
    VepTestSetEditText(window, "edit_extension_desc", L"Photos");
    // Lets pending messages, painting among them, run before the picture is taken.
    VepTestPump(100);
    // The result is ignored because the call also fails when the folder already exists.
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    rendered = VepTestRenderWindow(window, L"P:\\artefacts\\add-file-type.bmp") == 1;
    VepTestClick(window, "butn_cancel");
  });
  CAddNewFormatDlg dialog(target);
  ASSERT_TRUE(dialog.CreateFromSkin(kAddNewFormatSkin, RECT{200, 200, 200, 200}, nullptr));
  EXPECT_EQ(dialog.DoModal(), kDialogCancel);
  EXPECT_TRUE(rendered);
}

}  // namespace
