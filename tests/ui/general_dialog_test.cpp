/*
 * Opens the message dialog and the skinned progress bar for real and checks what they show and
 * return. A modal call blocks its caller, so the dialog tests first hand WhenWindowOpens a script
 * and then open the dialog. The script works on the open window, stores what it reads in the
 * test's locals and clicks a button that ends the loop; the assertions on those locals follow once
 * the modal call has returned. The progress bar tests need no loop: they create a window from a
 * skin, set the position and read back the scroll record or the pixels of a rendered picture.
 */
#include "GeneralDialog.h"
#include "PseudoPackage.h"
#include "UiTestSupport.h"
#include "TextWrap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The style tests look at these elements and no others. A name in a StyleCase's shown set that is
// missing here would go unchecked, so a new element has to be added in both places.
const char* const kStyleElements[] = {
    "butn_ok",       "butn_yes",     "butn_no",          "butn_cancel",     "view_title", "cata_drag",
    "butn_close",    "cata_x",       "cata_?",           "cata_!",          "cata_i",     "cata_error",
    "cata_question", "cata_warning", "cata_information", "butn_viewreport", "showmechck",
};

// gtest builds a new fixture object for each test, so no test sees an app that another one has
// used.
class GeneralDialogTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body but still run TearDown, so ExitInstance
  // also follows a failed InitInstance.
  void SetUp() override { ASSERT_EQ(app.InitInstance(), 1); }
  void TearDown() override { app.ExitInstance(); }
  CTestSkinApp app;
};

// One row of the style table. The first entry of results also closes the dialog after an inert
// button was tried, so results must not be empty where inert has entries.
struct StyleCase {
  const char* name;
  DWORD style;
  // A row speaks for both directions: names in this set must be visible, and every other name of
  // kStyleElements must be hidden.
  std::set<std::string> shown;
  // Buttons that end the dialog, with the result each gives.
  std::vector<std::pair<const char*, int>> results;
  // Buttons that show but end nothing.
  std::vector<const char*> inert;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GeneralDialogStyles : public GeneralDialogTest, public ::testing::WithParamInterface<StyleCase> {};

// Opens a dialog of the style and clicks `button` inside its loop.
int ClickInDialog(DWORD style, const char* button, std::vector<std::string>* hiddenButShown = nullptr,
                  std::vector<std::string>* shownButHidden = nullptr, const std::set<std::string>* shown = nullptr)
{
  // The pointers are captured by value. They stay good because the vectors belong to the test
  // body, which waits for this function to return.
  WhenWindowOpens(kGeneralDialogSkin, [=](HWND window) {
    // Without a set of shown names the script only clicks. With one, both output vectors must be
    // given too, as they are used without a null check.
    if (shown) {
      for (const char* name : kStyleElements) {
        // Visible is exactly 1 and hidden exactly 0. Any other value puts the name into one of the
        // two lists, whichever state was expected, so it fails the test instead of passing as
        // hidden.
        const int visible = VepTestIsVisible(window, name);
        if (shown->count(name) && visible != 1)
          shownButHidden->push_back(name);
        if (!shown->count(name) && visible != 0)
          hiddenButShown->push_back(name);
      }
    }
    // The click comes last because it may end the dialog, and the visibility can be read only
    // while the window exists.
    VepTestClick(window, button);
  });
  CGeneralDialog dialog;
  // No row of the table expects -100, so a dialog that could not be created fails the comparison
  // and is not mistaken for a button's result.
  if (!dialog.Create(style))
    return -100;
  dialog.SetText(L"Text");
  return dialog.DoModal();
}

TEST_P(GeneralDialogStyles, ShowsItsElementsAndEndsWithEachButtonsResult)
{
  const StyleCase& c = GetParam();
  // A dialog gives one result and is gone, so each button gets a dialog and a pair of lists of its
  // own. The Question row, for example, opens two: one ended by Yes with 0, one by No with 1.
  for (const auto& [button, result] : c.results) {
    std::vector<std::string> hiddenButShown, shownButHidden;
    EXPECT_EQ(ClickInDialog(c.style, button, &hiddenButShown, &shownButHidden, &c.shown), result) << button;
    EXPECT_TRUE(hiddenButShown.empty()) << "shown without their bit: " << ::testing::PrintToString(hiddenButShown);
    EXPECT_TRUE(shownButHidden.empty()) << "hidden despite their bit: " << ::testing::PrintToString(shownButHidden);
  }
  for (const char* button : c.inert) {
    // Stays false unless the script reaches its IsWindow check, so a script that never ran also
    // fails the test.
    bool stayedOpen = false;
    WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
      VepTestClick(window, button);
      // Gives the dialog 200 ms to act on the click. Checking at once could find a window that is
      // still there but already about to close.
      VepTestPump(200);
      stayedOpen = IsWindow(window) != 0;
      // The dialog has to be ended by a button that works, or DoModal would not return. Its result
      // must be that button's own, which shows that the inert click left no result behind.
      VepTestClick(window, c.results.front().first);
    });
    CGeneralDialog dialog;
    ASSERT_TRUE(dialog.Create(c.style));
    EXPECT_EQ(dialog.DoModal(), c.results.front().second) << "after " << button;
    EXPECT_TRUE(stayedOpen) << button << " must not end the dialog";
  }
}

// Rows that differ in one bit show what the bit does: 0x3011 and 0x7011 differ by 0x4000, and the
// second adds butn_close with result 1. The function at the end makes each row's name part of the
// test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneralDialogStyles,
    ::testing::Values(
        StyleCase{"ErrorDefault", 0x3011, {"butn_ok", "cata_error", "view_title", "cata_drag"}, {{"butn_ok", 0}}, {}},
        StyleCase{"Warning", 0x3041, {"butn_ok", "cata_warning", "view_title", "cata_drag"}, {{"butn_ok", 0}}, {}},
        StyleCase{"Question",
                  0x3026,
                  {"butn_yes", "butn_no", "cata_question", "view_title", "cata_drag"},
                  {{"butn_yes", 0}, {"butn_no", 1}},
                  {}},
        StyleCase{"ErrorWithClose",
                  0x7011,
                  {"butn_ok", "cata_error", "view_title", "cata_drag", "butn_close"},
                  {{"butn_ok", 0}, {"butn_close", 1}},
                  {}},
        StyleCase{"Information",
                  0x7081,
                  {"butn_ok", "cata_information", "view_title", "cata_drag", "butn_close"},
                  {{"butn_ok", 0}, {"butn_close", 1}},
                  {}},
        StyleCase{"BackupDone",
                  0xB081,
                  {"butn_ok", "cata_information", "view_title", "cata_drag", "butn_viewreport"},
                  {{"butn_ok", 0}},
                  {"butn_viewreport"}},
        StyleCase{"PlainInformation", 0x81, {"butn_ok", "cata_information"}, {{"butn_ok", 0}}, {}},
        // With a Cancel button the close button keeps the frame's own binding.
        StyleCase{"CancelAndClose",
                  0x400A,
                  {"butn_yes", "butn_cancel", "butn_close"},
                  {{"butn_cancel", 1}, {"butn_close", -1}, {"butn_yes", 0}},
                  {}},
        // With a close button, No is shown but ends nothing.
        StyleCase{"NoAndClose",
                  0x4006,
                  {"butn_yes", "butn_no", "butn_close"},
                  {{"butn_close", 1}, {"butn_yes", 0}},
                  {"butn_no"}},
        // OK and Yes: Yes shows but OK alone ends the dialog.
        StyleCase{"OkAndYes", 0x3, {"butn_ok", "butn_yes"}, {{"butn_ok", 0}}, {"butn_yes"}},
        StyleCase{"Marks", 0xF01, {"butn_ok", "cata_x", "cata_?", "cata_!", "cata_i"}, {{"butn_ok", 0}}, {}},
        StyleCase{"ReportCheck", 0x10001, {"butn_ok", "showmechck"}, {{"butn_ok", 0}}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The title is not compared with fixed words: it must not be empty, and the title element and the
// window's caption must agree.
TEST_F(GeneralDialogTest, TextAndTitleGoIntoTheirElementsAndTheWindowTitle)
{
  std::wstring text, title, caption;
  WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
    text = ElementText(window, "view_text");
    title = ElementText(window, "view_title");
    wchar_t buffer[260] = {};
    GetWindowTextW(window, buffer, 260);
    caption = buffer;
    VepTestClick(window, "butn_ok");
  });
  EXPECT_EQ(ShowMessageText(L"The destination is full.", nullptr, 0), 0);
  EXPECT_EQ(text, L"The destination is full.");
  EXPECT_FALSE(title.empty());
  EXPECT_EQ(title, caption);
}

TEST_F(GeneralDialogTest, PlainStyleHasNoTitleElementButTheWindowTitleStillNamesTheProduct)
{
  std::wstring caption;
  // -2 is neither hidden nor shown. If the script never ran, the comparison with 0 fails instead
  // of passing by chance.
  int titleVisible = -2;
  WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
    wchar_t buffer[260] = {};
    GetWindowTextW(window, buffer, 260);
    caption = buffer;
    titleVisible = VepTestIsVisible(window, "view_title");
    VepTestClick(window, "butn_ok");
  });
  EXPECT_EQ(MessageBoxEx(L"Plain", kMsgStylePlainInfo), 0);
  EXPECT_EQ(titleVisible, 0);
  EXPECT_FALSE(caption.empty());
}

// The visible error mark is the evidence here, together with the butn_ok click that ends the
// dialog with 0.
TEST_F(GeneralDialogTest, StyleZeroMeansTheErrorStyle)
{
  int errorVisible = -2;
  WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
    errorVisible = VepTestIsVisible(window, "cata_error");
    VepTestClick(window, "butn_ok");
  });
  EXPECT_EQ(ShowGeneralMessage(1, 0, 0), 0);
  EXPECT_EQ(errorVisible, 1);
}

TEST_F(GeneralDialogTest, OkDialogEndsWithOkFromItsLowerCaseButton)
{
  WhenWindowOpens(kGeneralDialogSkin, [](HWND window) { VepTestClick(window, "butn_ok"); });
  // Declared before the dialog that receives its address, so it is destroyed after it.
  int page = 0;
  COkDialog dialog(&page);
  ASSERT_TRUE(dialog.Create(kMsgStyleBackupDone));
  dialog.SetTitle(L"HV Backup");
  dialog.SetText(L"Backup finished.");
  EXPECT_EQ(dialog.DoModal(), 0);
}

// A translated string package translates every word that the dialog shows
// of its own: its buttons and its check box, shown or not.
TEST_F(GeneralDialogTest, ItsOwnWordsComeFromTheStringPackage)
{
  // Has to be loaded before the dialog is created below. As a local it is destroyed before
  // TearDown runs, so while the app whose engine it was given is still up.
  CPseudoTranslatedPackage package(app.GetEngine());
  ASSERT_TRUE(package.Loaded());
  std::vector<std::string> untranslated;
  WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
    for (const char* name : {"butn_ok", "butn_yes", "butn_no", "butn_cancel", "butn_viewreport", "showmechck"}) {
      const std::wstring text = CPseudoTranslatedPackage::TextOf(VepTestFindElement(window, name));
      // Failures are collected with the element's name and its text, so one run lists every
      // untranslated word. The narrowing of the text drops the high part of each character, which
      // affects only this message.
      if (!CPseudoTranslatedPackage::IsWrapped(text))
        untranslated.push_back(std::string(name) + " \"" + std::string(text.begin(), text.end()) + "\"");
    }
    VepTestClick(window, "butn_yes");
  });
  CGeneralDialog dialog;
  ASSERT_TRUE(dialog.Create(kMsgStyleQuestion | kMsgViewReport | kMsgShowMeCheck));
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
}

TEST_F(GeneralDialogTest, ScreenshotOfTheMessageDialog)
{
  // The words of the buttons are the shipped package's, as in the program.
  VepObj strings = app.LoadSkinTemplate(L"AUIuVelmoraRes.aui");
  // This reference is held across both dialogs and released after the loop, since their button
  // words come from the package.
  ASSERT_NE(strings, nullptr);
  const struct {
    DWORD style;
    const wchar_t* file;
    const char* button;
    const wchar_t* text;
  } shots[] = {
      {kMsgStyleQuestion, L"P:\\artefacts\\message-dialog.bmp", "butn_yes",
       L"The backup \"Photos 2026\" is still running. Do you want to stop it and delete what it has copied so far?"},
      {kMsgStyleBackupDone | kMsgShowMeCheck, L"P:\\artefacts\\message-dialog-report.bmp", "butn_ok",
       L"The backup is complete."},
  };
  // Both shots are closed by a button whose result is 0, so one check of DoModal serves the two
  // styles.
  for (const auto& shot : shots) {
    bool rendered = false;
    WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
      // Lets the dialog handle its pending layout and paint messages before the picture is taken.
      VepTestPump(100);
      // Fails without harm when the directory exists already, so the result is ignored; the return
      // value of the rendering is what counts.
      CreateDirectoryW(L"P:\\artefacts", nullptr);
      rendered = VepTestRenderWindow(window, shot.file) == 1;
      VepTestClick(window, shot.button);
    });
    CGeneralDialog dialog;
    ASSERT_TRUE(dialog.Create(shot.style));
    dialog.SetTitle(L"HV Backup");
    dialog.SetText(shot.text);
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(rendered);
  }
  Vep0Release(strings);
}

// Where the dialog's parts lie once its text is set, in its own client
// coordinates, and the height its text takes there as the framework draws it.
struct DialogLayout {
  // textNeeds is measured apart from the dialog, so comparing it with the height of the text
  // rectangle tells whether lines are cut off.
  RECT window{}, text{}, rule{}, button{};
  int textNeeds = 0;
};

// An element that is not found gives a rectangle of zeros. The position checks then fail, for a
// button at 0 cannot lie below the rule.
RECT ElementRect(HWND window, const char* name)
{
  RECT r{};
  if (VepObj element = VepTestFindElement(window, name))
    vep::GetLayoutRect(element, &r);
  return r;
}

// Shows the text in a dialog of the warning style and measures it while the dialog is open, as the
// rectangles and the font can be read only then. A null shot means that no picture is saved.
DialogLayout LayoutWithText(const std::wstring& text, const wchar_t* shot)
{
  DialogLayout layout;
  WhenWindowOpens(kGeneralDialogSkin, [&](HWND window) {
    VepTestPump(100);
    GetClientRect(window, &layout.window);
    layout.text = ElementRect(window, "view_text");
    layout.rule = ElementRect(window, "cata_rule");
    layout.button = ElementRect(window, "butn_ok");
    VepFontRecord record{};
    vep::GetElementFont(VepTestFindElement(window, "view_text"), &record);
    // Made from the element's own font record, so that the height measured below is for the font
    // the element uses.
    HFONT font = CreateElementFont(record);
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    // Starts with the element's width and no height. DrawTextW wraps the text at that width and
    // sets the bottom to the height needed, drawing nothing. It widens the box only for a word
    // that does not fit: in an element 300 wide, a word of 340 gives a right edge of 340, and
    // textNeeds becomes 100000, which no element can satisfy. DT_NOPREFIX measures an ampersand as
    // a character.
    RECT box{0, 0, layout.text.right - layout.text.left, 0};
    DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    layout.textNeeds = box.bottom;
    // A word longer than the line sticks out to the right: cut as well.
    if (box.right > layout.text.right - layout.text.left)
      layout.textNeeds = 100000;
    // The font must be out of the device context before it is deleted, as GDI does not delete a
    // selected object properly.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    DeleteObject(font);
    if (shot) {
      CreateDirectoryW(L"P:\\artefacts", nullptr);
      VepTestRenderWindow(window, (std::wstring(L"P:\\artefacts\\") + shot + L".bmp").c_str());
    }
    VepTestClick(window, "butn_ok");
  });
  EXPECT_EQ(MessageBoxEx(text.c_str(), kMsgStyleWarning), 0);
  return layout;
}

TEST_F(GeneralDialogTest, EveryLineOfALongMessageShowsAboveTheRuleAndTheButtons)
{
  // The text's place in the skin, and the height of one of its lines.
  const DialogLayout one = LayoutWithText(L"The backup is complete.", nullptr);
  // Taken from a one-line message, so this is the text's height before any growth.
  const int place = one.text.bottom - one.text.top;
  // Also keeps the division below from dividing by zero.
  ASSERT_GT(one.textNeeds, 0);
  // Rounds down to whole lines: a place 70 high with lines of 16 fits 4, which take 64, while a
  // fifth would need 80.
  const int fitting = place / one.textNeeds;
  ASSERT_GE(fitting, 3);
  auto lines = [](int count) {
    std::wstring text = L"Line 1";
    for (int i = 2; i <= count; ++i)
      text += L"\r\nLine " + std::to_wstring(i);
    return text;
  };
  // A run that could copy all but one file, and then not all of the restore
  // program, onto a full destination.
  const std::wstring target = L"E:\\Backups\\Photos 2026\\";
  const std::wstring fullDisk =
      L"The backup is finished, but 1 of its files could not be copied. The report lists them.\r\n"
      L"The restore program could not be copied to the backup (the destination may be full). These of its files "
      L"are missing:\r\n" +
      target + L"Autorun.inf\r\n" + target + L"uFaldor.exe\r\n" + target + L"unicows.dll\r\n" + target +
      L"FaldorRes.dll";
  // The first two cases sit on either side of the limit: the last count that fits, and one line
  // more. The last has a long piece without blanks, which word wrapping cannot break, so extra
  // height alone does not help it.
  const struct {
    std::string name;
    std::wstring text;
    bool grows;
    const wchar_t* shot;
  } cases[] = {
      {"as many lines as fit", lines(fitting), false, nullptr},
      {"a line more", lines(fitting + 1), true, nullptr},
      {"full disk", fullDisk, true, L"message-full-disk"},
      {"a path without blanks",
       L"Nothing on this computer can open the report:\r\nC:\\users\\somebody\\Documents\\Tovelin\\uVelmora\\"
       L"AVeryLongFolderNameThatCannotBeBrokenAnywhereAtAll\\BackupReport.txt",
       true, L"message-long-path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DialogLayout shown = LayoutWithText(c.text, c.shot);
    EXPECT_LE(shown.textNeeds, shown.text.bottom - shown.text.top) << "no line is cut";
    EXPECT_LE(shown.text.bottom, shown.rule.top) << "the text ends above the rule";
    EXPECT_LT(shown.rule.bottom, shown.button.top);
    EXPECT_LE(shown.button.bottom, shown.window.bottom) << "the button is inside the dialog";
    EXPECT_LE(shown.button.right, shown.window.right);
    // Growth means a client area higher than 210 or wider than 440. Comparing with c.grows works
    // both ways: a text that fits must leave the dialog at its size.
    EXPECT_EQ(shown.window.bottom > 210 || shown.window.right > 440, c.grows)
        << shown.window.right << " x " << shown.window.bottom;
  }
}

// Each case is applied to a bar that already shows page 2 of 4, and the last two fields are the
// state expected afterwards.
struct ScrollPosCase {
  const char* name;
  int value, maximum;
  int visibleAfter;  // of the container
  int pageAfter;
};

class SkinScrollPos : public GeneralDialogTest, public ::testing::WithParamInterface<ScrollPosCase> {};

TEST_P(SkinScrollPos, DrivesTheBarAsAProgressBar)
{
  const ScrollPosCase& c = GetParam();
  CSkinWnd window;
  ASSERT_TRUE(window.CreateFromSkin(TestSkin(L"progress.aui").c_str(), RECT{0, 0, 300, 100}, nullptr));
  VepObj bar = window.FindElement("hscrl_progress");
  VepObj box = window.FindElement("cata_progress");
  ASSERT_TRUE(bar && box);
  // This known state makes the cases tell something: ZeroHides has a visible container to hide,
  // and 5 of 4 can be seen to leave both the visibility and page 2 as they were. The call returns
  // 1 even then.
  ASSERT_EQ(SetSkinScrollPos(bar, box, 2, 4), 1);  // shown, page 2 of 4
  EXPECT_EQ(SetSkinScrollPos(bar, box, c.value, c.maximum), 1);
  // The record states its own size and which parts are wanted before it is passed in.
  VepScrollRecord record{sizeof record, VEP_SCROLL_ALL};
  ASSERT_TRUE(vep::GetScrollInfo(bar, &record));
  EXPECT_EQ(VepTestIsVisible(window.GetHwnd(), "cata_progress"), c.visibleAfter);
  EXPECT_EQ(record.page, c.pageAfter);
  // A missing bar or container is the case that gives 0, unlike a value out of range, which still
  // gives 1.
  EXPECT_EQ(SetSkinScrollPos(nullptr, box, 1, 4), 0);
  EXPECT_EQ(SetSkinScrollPos(bar, nullptr, 1, 4), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SkinScrollPos,
                         ::testing::Values(ScrollPosCase{"ZeroHides", 0, 4, 0, 0},
                                           ScrollPosCase{"AboveMaximumChangesNothing", 5, 4, 1, 2},
                                           ScrollPosCase{"FullShowsThePage", 4, 4, 1, 4},
                                           ScrollPosCase{"NegativeHides", -3, 4, 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The width is 280 * value / maximum, cut to whole pixels: 1 of 4 gives 70, and 1 of 100 gives 2
// from 2.8.
struct ProgressDrawingCase {
  const char* name;
  int value, maximum;
  int filledWidth;  // of the 280 pixels of the bar
};

class ProgressBarDrawing : public GeneralDialogTest, public ::testing::WithParamInterface<ProgressDrawingCase> {};

// The bar's filled part is its page out of its range, from its left edge,
// with no arrow buttons beside it: a full bar is filled end to end.
TEST_P(ProgressBarDrawing, FillsThePageOfTheRangeFromTheLeftEdge)
{
  const ProgressDrawingCase& c = GetParam();
  CSkinWnd window;
  ASSERT_TRUE(window.CreateFromSkin(TestSkin(L"progressbar.aui").c_str(), RECT{0, 0, 300, 100}, nullptr));
  VepObj bar = window.FindElement("hscrl_progress");
  VepObj box = window.FindElement("cata_progress");
  ASSERT_TRUE(bar && box);
  ASSERT_EQ(SetSkinScrollPos(bar, box, c.value, c.maximum), 1);
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  // The case name is part of the file name, so the cases do not overwrite each other's picture.
  const std::wstring path =
      std::wstring(L"P:\\artefacts\\progress-") + std::wstring(c.name, c.name + strlen(c.name)) + L".bmp";
  ASSERT_EQ(VepTestRenderWindow(window.GetHwnd(), path.c_str()), 1);
  // Loaded as a DIB section, the picture keeps its colours without being mapped to the display's,
  // so the exact colour comparisons below hold.
  HBITMAP picture = static_cast<HBITMAP>(
      LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_TRUE(picture);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, picture);
  int filled = 0, firstFilled = -1;
  // Walks the bar's 280 pixels, x from 10 to 289, along one row and counts the blue ones, noting
  // the first.
  for (int x = 10; x < 290; ++x)
    if (GetPixel(dc, x, 50) == RGB(0, 0, 255)) {
      ++filled;
      firstFilled = firstFilled < 0 ? x : firstFilled;
    }
  // A pixel left of the bar. It must be white, so a fill that spills over the edge, or a picture
  // that is blue all over, fails.
  const COLORREF outside = GetPixel(dc, 5, 50);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(picture);
  EXPECT_EQ(filled, c.filledWidth);
  // With nothing filled, firstFilled stays -1, so the start is checked only where some filling is
  // expected.
  if (c.filledWidth > 0) {
    EXPECT_EQ(firstFilled, 10) << "no arrow button before the filled part";
  }
  EXPECT_EQ(outside, RGB(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressBarDrawing,
                         ::testing::Values(ProgressDrawingCase{"Quarter", 1, 4, 70},
                                           ProgressDrawingCase{"Half", 2, 4, 140},
                                           ProgressDrawingCase{"Full", 4, 4, 280},
                                           ProgressDrawingCase{"OnePercent", 1, 100, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
