// The launcher's rules: the user-guide language, the hover and press order
// of the links, the drag arithmetic, the medium paths, and the background
// picture painted in its three modes.

#include "BackgroundLayout.h"
#include "BitmapBkDialog.h"
#include "LauncherRules.h"
#include "MediumLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// ---- Language of the user guide ------------------------------------------

TEST(LanguageFolder, FollowsThePrimaryLanguageOfTheLocale)
{
  // The primary language is the low ten bits of an LCID: 0x0407, 0x0C07 and 0x0807 all reduce to
  // 0x07 and share the german folder. Languages without a folder of their own, such as 0x0816 and
  // 0x0411, fall back to english. 0x10407 carries a sort id above the language id, which must not
  // disturb the match.
  const struct {
    LCID locale;
    const wchar_t* folder;
  } cases[] = {
      {0x0407, L"german"},  {0x0C07, L"german"},  {0x0807, L"german"},  {0x040A, L"spanish"},
      {0x080A, L"spanish"}, {0x0C0A, L"spanish"}, {0x040C, L"french"},  {0x100C, L"french"},
      {0x0410, L"italian"}, {0x0810, L"italian"}, {0x0409, L"english"}, {0x0809, L"english"},
      {0x0816, L"english"}, {0x0413, L"english"}, {0x0411, L"english"}, {0x10407, L"german"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(LanguageFolderForLocale(c.locale), c.folder) << std::hex << c.locale;
}

// ---- Hover and press order -----------------------------------------------

TEST(PointInControl, IncludesEveryEdge)
{
  // Right and bottom count as inside, unlike in Win32's PtInRect: {30, 40} is a hit, and {31, 30}
  // is the first column outside.
  const RECT rect{10, 20, 30, 40};
  const struct {
    POINT point;
    bool inside;
  } cases[] = {
      {{10, 20}, true}, {{30, 40}, true},  {{30, 20}, true},  {{20, 30}, true},
      {{9, 30}, false}, {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointInControl(rect, c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(ApplyHover, SwitchesTheHighlightOnlyOnChange)
{
  // Staying inside and staying outside both keep the colour but return different codes, so a
  // caller can tell a resting pointer on a lit label from one that is elsewhere.
  const struct {
    bool inside;
    COLORREF before;
    int result;
    COLORREF after;
  } cases[] = {
      {true, kLabelNormalColour, kHoverChanged, kLabelHighlightColour},
      {true, kLabelHighlightColour, kHoverAlready, kLabelHighlightColour},
      {false, kLabelHighlightColour, kHoverChanged, kLabelNormalColour},
      {false, kLabelNormalColour, kHoverNoChange, kLabelNormalColour},
  };
  for (const auto& c : cases) {
    // ApplyHover changes the colour through its argument, so it works on a copy of the table's
    // value.
    COLORREF colour = c.before;
    EXPECT_EQ(ApplyHover(c.inside, colour), c.result);
    EXPECT_EQ(colour, c.after);
  }
  // A COLORREF is laid out as 0x00BBGGRR, so this value is pure blue, not red.
  EXPECT_EQ(kLabelHighlightColour, 0x00FF0000u);
}

// The English layout in pixels (dialog units at 6 x 13 base units), with
// the label colours the rules change.
class LinkBoard {
 public:
  LinkBoard()
  {
    // Both corners are converted, not the size, and the divisions round down. For 1001, du(34, 60,
    // 220, 11) gives left 204 / 4 = 51, top 780 / 8 = 97, right 1524 / 4 = 381 and bottom 923 / 8
    // = 115.
    auto du = [](int x, int y, int w, int h) { return RECT{x * 6 / 4, y * 13 / 8, (x + w) * 6 / 4, (y + h) * 13 / 8}; };
    // The entries without du are already in pixels. Label 1003 overlaps 1006 and 1005, yet its
    // centre (350, 202) falls in the gap between them, since 1006 ends at y 188 and 1005 starts at
    // 203. Changing these numbers can make a press on 1003 land on a neighbour.
    rects = {
        {1001, du(34, 60, 220, 11)},  {1002, du(34, 81, 220, 13)},  {1006, du(34, 103, 220, 13)},
        {1005, du(34, 125, 220, 15)}, {1003, du(211, 110, 45, 30)}, {1004, du(16, 169, 9, 13)},
        {1007, du(174, 167, 58, 19)}, {1016, {51, 271, 139, 302}},  {1012, {9, 149, 21, 161}},
        {1010, {31, 164, 43, 176}},   {1013, {33, 193, 45, 205}},   {1014, {31, 229, 43, 241}},
        {1015, {7, 230, 19, 242}},    {1017, {7, 250, 19, 262}},
    };
  }

  // Tests one label and records the call, so that hovered shows the order in which the rules
  // asked. A label seen for the first time gets colour 0 from the map, which counts as not
  // highlighted.
  int Hover(POINT point, int label)
  {
    const int result = ApplyHover(PointInControl(rects.at(label), point), colours[label]);
    hovered.push_back(label);
    return result;
  }
  // Pictures have no colour to change, so only the rectangle decides, and the call leaves no trace
  // in hovered.
  bool Hit(POINT point, int picture) { return PointInControl(rects.at(picture), point); }

  // Clears the records first, so that hovered and badgeTested describe this move alone. The
  // colours stay as the previous move left them.
  bool Move(POINT point)
  {
    hovered.clear();
    badgeTested = false;
    // The rules choose which labels to ask about and when to stop; the board only answers for its
    // rectangles.
    return MouseMoveRepaints([&](int label) { return Hover(point, label); },
                             [&] {
                               // Set before the answer is known, so the flag shows that the badge
                               // was reached even when the pointer is elsewhere.
                               badgeTested = true;
                               return Hit(point, kReaderBadge);
                             });
  }
  // Labels go through Hover, so a press can change highlights just as a move does. Unlike Move, it
  // does not clear hovered: the record grows if the board was used before.
  const LinkRow* Press(POINT point)
  {
    return FindPressedLink([&](int label) { return Hover(point, label); },
                           [&](int picture) { return Hit(point, picture); });
  }
  POINT Centre(int id) const
  {
    const RECT& r = rects.at(id);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  bool Highlighted(int label) { return colours[label] == kLabelHighlightColour; }

  // Looked up with at(), which throws for an unknown id, so a mistyped id stops the test instead
  // of checking an empty rectangle.
  std::map<int, RECT> rects;
  std::map<int, COLORREF> colours;
  std::vector<int> hovered;
  bool badgeTested = false;
};

// The labels in hover order up to and with the given one.
std::vector<int> HoverOrderUpTo(int label)
{
  // A label that is not in kHoverOrder gives the complete order, because the loop then finds no
  // place to stop.
  std::vector<int> order;
  for (int id : kHoverOrder) {
    order.push_back(id);
    if (id == label)
      break;
  }
  return order;
}

TEST(MouseMove, TheFirstLabelWhoseHighlightChangesEndsTheMove)
{
  // One board serves the whole test, and every step starts from the highlights the step before it
  // left behind, so the steps cannot be reordered.
  LinkBoard board;
  EXPECT_TRUE(board.Move(board.Centre(1001)));
  EXPECT_TRUE(board.Highlighted(1001));
  EXPECT_EQ(board.hovered, std::vector<int>{1001});
  EXPECT_FALSE(board.badgeTested);

  // Straight from 1001 onto 1002: the move clears 1001 (one repaint), the
  // next move highlights 1002.
  EXPECT_TRUE(board.Move(board.Centre(1002)));
  EXPECT_FALSE(board.Highlighted(1001));
  EXPECT_FALSE(board.Highlighted(1002));
  EXPECT_EQ(board.hovered, std::vector<int>{1001});
  EXPECT_TRUE(board.Move(board.Centre(1002)));
  EXPECT_TRUE(board.Highlighted(1002));
  // This time 1001 has nothing to change, so the search goes on to 1002.
  EXPECT_EQ(board.hovered, (std::vector<int>{1001, 1002}));
  EXPECT_FALSE(board.Move(board.Centre(1002))) << "nothing changes any more";

  // Back onto a label earlier in the order: it lights first, and the one
  // left clears at the next move.
  EXPECT_TRUE(board.Move(board.Centre(1001)));
  EXPECT_TRUE(board.Highlighted(1001));
  // Between these two moves both labels are lit, because a single move changes at most one
  // highlight.
  EXPECT_TRUE(board.Highlighted(1002));
  EXPECT_TRUE(board.Move(board.Centre(1001)));
  EXPECT_FALSE(board.Highlighted(1002));
  // Label 1001 is now lit and under the pointer. That is no change, so the search passes it and
  // reaches 1002, which it clears.
  EXPECT_EQ(board.hovered, HoverOrderUpTo(1002));
  EXPECT_FALSE(board.Move(board.Centre(1001)));

  // Onto Quit, last in the order: the move clears 1001, the next lights 1007.
  EXPECT_TRUE(board.Move(board.Centre(1007)));
  EXPECT_FALSE(board.Highlighted(1007));
  EXPECT_TRUE(board.Move(board.Centre(1007)));
  EXPECT_TRUE(board.Highlighted(1007));
  EXPECT_EQ(board.hovered, HoverOrderUpTo(1007));

  // From Quit onto the badge: clearing Quit ends the move before the badge.
  EXPECT_TRUE(board.Move(board.Centre(1016)));
  EXPECT_FALSE(board.Highlighted(1007));
  EXPECT_FALSE(board.badgeTested);
  // Over the badge every move repaints, after every label was tested.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(board.Move(board.Centre(1016)));
    EXPECT_TRUE(board.badgeTested);
    EXPECT_EQ(board.hovered, std::vector<int>(std::begin(kHoverOrder), std::end(kHoverOrder)));
  }

  // A move that changes nothing tests every label and the badge: no repaint.
  EXPECT_FALSE(board.Move({300, 20}));
  // The point {300, 20} lies above every rectangle; the topmost one, that of 1001, starts at y 97.
  EXPECT_TRUE(board.badgeTested);
  EXPECT_EQ(board.hovered, std::vector<int>(std::begin(kHoverOrder), std::end(kHoverOrder)));
  for (int label : kHoverOrder)
    EXPECT_FALSE(board.Highlighted(label)) << label;
}

TEST(MousePress, HitsTheFirstLinkInPressOrder)
{
  // A label counts as hit only if it was highlighted before the press. Otherwise the press lights
  // it and finds no link there. Pictures need no highlight, so their rows use 0 for hoveredFirst.
  const struct {
    const char* name;
    int hoveredFirst;  // label moved onto before the press, 0 for none
    int pressed;       // control under the press
    // Kept apart from the action, because a link can be hit and still do nothing: 1003 and 1015
    // return a row with LinkAction::Nothing, while a label not yet highlighted returns no row.
    bool hits;
    LinkAction action;
  } cases[] = {
      {"highlighted backup label", 1001, 1001, true, LinkAction::BackupSetup},
      {"highlighted bonus label", 1002, 1002, true, LinkAction::BonusInstaller},
      {"highlighted registration label", 1006, 1006, true, LinkAction::Registration},
      {"highlighted guide label", 1005, 1005, true, LinkAction::UserGuide},
      {"highlighted reader label", 1004, 1004, true, LinkAction::ReaderSetup},
      {"highlighted quit label", 1007, 1007, true, LinkAction::Quit},
      {"hidden label 1003 does nothing", 1003, 1003, true, LinkAction::Nothing},
      {"label not yet highlighted", 0, 1001, false, LinkAction::Nothing},
      {"hidden bonus picture", 0, 1010, true, LinkAction::BonusInstaller},
      {"hidden backup picture", 0, 1012, true, LinkAction::BackupSetup},
      {"hidden registration picture", 0, 1013, true, LinkAction::Registration},
      {"hidden guide picture", 0, 1014, true, LinkAction::UserGuide},
      {"hidden picture without action", 0, 1015, true, LinkAction::Nothing},
      {"reader badge", 0, 1016, true, LinkAction::ReaderSetup},
      {"hidden quit picture", 0, 1017, true, LinkAction::Quit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LinkBoard board;
    // One move is enough to light the label: on a fresh board no other highlight has to be cleared
    // first.
    if (c.hoveredFirst)
      board.Move(board.Centre(c.hoveredFirst));
    const LinkRow* link = board.Press(board.Centre(c.pressed));
    ASSERT_EQ(link != nullptr, c.hits);
    if (link)
      EXPECT_EQ(link->action, c.action);
    else
      EXPECT_TRUE(board.Highlighted(c.pressed));  // highlighted by the press itself
  }
}

TEST(MousePress, ClearsTheLabelsTestedBeforeTheHit)
{
  LinkBoard board;
  // Left highlighted: the backup label (tested before the guide in press
  // order) and Quit (tested after it).
  board.colours[1001] = kLabelHighlightColour;
  board.colours[1005] = kLabelHighlightColour;
  board.colours[1007] = kLabelHighlightColour;
  const LinkRow* link = board.Press(board.Centre(1005));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->action, LinkAction::UserGuide);
  // Unlike a move, a press does not stop at a label it clears: it goes on until it finds a hit.
  EXPECT_FALSE(board.Highlighted(1001));
  EXPECT_TRUE(board.Highlighted(1005));
  // The search ended at 1005, so Quit was not asked and keeps its stale highlight.
  EXPECT_TRUE(board.Highlighted(1007));
  // The press order starts with 1002, where the hover order starts with 1001. Pictures tested on
  // the way do not show up, since Hit records nothing.
  EXPECT_EQ(board.hovered, (std::vector<int>{1002, 1001, 1006, 1005}));
}

TEST(MousePress, OnTheBackgroundHitsNothing)
{
  LinkBoard board;
  // Both points miss every rectangle: the first lies above and left of them, the second beyond the
  // largest right edge, 384, and the largest bottom edge, 302.
  EXPECT_EQ(board.Press({5, 5}), nullptr);
  EXPECT_EQ(board.Press({390, 340}), nullptr);
}

TEST(Drag, MovesTheWindowByThePointersOffset)
{
  // The new origin is window + point - start, for each axis: 100 + 80 - 50 = 130 and 200 + 70 - 60
  // = 210. The last row checks that negative coordinates, as on a monitor left of the primary one,
  // are not clipped.
  const struct {
    POINT window, point, start, expected;
  } cases[] = {
      {{100, 200}, {50, 60}, {50, 60}, {100, 200}},
      {{100, 200}, {80, 70}, {50, 60}, {130, 210}},
      {{100, 200}, {10, 5}, {50, 60}, {60, 145}},
      {{-30, 0}, {-5, -8}, {20, 10}, {-55, -18}},
  };
  for (const auto& c : cases) {
    const POINT origin = DragWindowOrigin(c.window, c.point, c.start);
    EXPECT_EQ(origin.x, c.expected.x);
    EXPECT_EQ(origin.y, c.expected.y);
  }
}

// ---- Medium paths ----------------------------------------------------------

TEST(MediumLayout, ProgramFolderIsThePathBeforeTheLastBackslash)
{
  // The backslash itself is dropped, so a program in a drive root yields "M:" and not "M:\". The
  // path functions tested below have to put it back.
  const struct {
    const wchar_t* module;
    bool ok;
    const wchar_t* folder;
  } cases[] = {
      {L"D:\\Medium\\Disc\\Caldrome.exe", true, L"D:\\Medium\\Disc"},
      {L"M:\\Caldrome.exe", true, L"M:"},
      {L"\\\\server\\share\\Caldrome.exe", true, L"\\\\server\\share"},
      {L"Caldrome.exe", false, L""},
      {L"", false, L""},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that a failing call empties the result instead of leaving the old
    // text in it.
    std::wstring folder = L"left over";
    EXPECT_EQ(ProgramFolderFromModulePath(c.module, folder), c.ok) << c.module;
    EXPECT_EQ(folder, c.folder) << c.module;
  }
}

TEST(MediumLayout, PathsAreBuiltFromTheProgramFolder)
{
  // Directories end in a backslash, files do not. The autorun paths hang on the drive, not on the
  // program folder: D:\Medium still gives D:\autorun.inf.
  const struct {
    const wchar_t* folder;
    const wchar_t *setup, *driverFolder, *programFolder, *autorunSource, *autorunTarget;
  } cases[] = {
      {L"D:\\Medium", L"D:\\Medium\\HVBackup\\setup.exe", L"D:\\Medium\\1394HidDriver\\", L"D:\\Medium\\",
       L"D:\\autorun\\autorun.inf", L"D:\\autorun.inf"},
      // A drive root: "M:" alone would name the drive's current folder.
      {L"M:", L"M:\\HVBackup\\setup.exe", L"M:\\1394HidDriver\\", L"M:\\", L"M:\\autorun\\autorun.inf",
       L"M:\\autorun.inf"},
      // No program folder: nothing to start and nothing to copy.
      {L"", L"", L"", L"", L"", L""},
      // A share has no drive to restore an autorun file on.
      {L"\\\\server\\share", L"\\\\server\\share\\HVBackup\\setup.exe", L"\\\\server\\share\\1394HidDriver\\",
       L"\\\\server\\share\\", L"", L""},
  };
  for (const auto& c : cases) {
    // Copying wide characters one by one into a narrow string works here because the folders in
    // the table are plain ASCII.
    SCOPED_TRACE(testing::Message() << "folder \"" << std::string(c.folder, c.folder + wcslen(c.folder)) << "\"");
    EXPECT_EQ(MediumPath(c.folder, L"HVBackup\\setup.exe"), c.setup);
    EXPECT_EQ(MediumDirectory(c.folder, L"1394HidDriver"), c.driverFolder);
    EXPECT_EQ(MediumDirectory(c.folder), c.programFolder);
    EXPECT_EQ(AutorunSourcePath(c.folder), c.autorunSource);
    EXPECT_EQ(AutorunTargetPath(c.folder), c.autorunTarget);
  }
}

TEST(MediumLayout, SilentInstallCommandAndUserGuide)
{
  // The text is /s /v" /qn" without a leading blank. The length pins the inner quotes and blanks,
  // which are easy to lose among the escapes.
  EXPECT_EQ(std::wstring(kSilentInstallSwitches).size(), 11u);
  // The program path gets its own quotes, so that blanks in it do not split the command line.
  EXPECT_EQ(SilentInstallCommandLine(L"M:\\HV\\setup.exe"), L"\"M:\\HV\\setup.exe\" /s /v\" /qn\"");
  EXPECT_EQ(UserGuideRelativePath(L"french"), L"Brevguide\\french\\Brevguide.pdf");
}

TEST(MediumLayout, RegistrationAddressTakesOnlyAPlainHost)
{
  const std::wstring path = L"/en/products/registration/index.asp";
  // A host may carry a port made of digits. A path, a user part, an empty or non-numeric port or a
  // leading hyphen makes the default host replace the whole value; nothing is trimmed and kept.
  const struct {
    const wchar_t* host;
    const wchar_t* used;
  } cases[] = {
      {L"registration.test", L"registration.test"},
      {L"www.example.com:8443", L"www.example.com:8443"},
      {L"", kDefaultRegistrationHost},
      {L"evil.test/steal?x=", kDefaultRegistrationHost},
      {L"user@evil.test", kDefaultRegistrationHost},
      {L"host:", kDefaultRegistrationHost},
      {L"host:99999x", kDefaultRegistrationHost},
      {L"-leading.test", kDefaultRegistrationHost},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RegistrationAddress(c.host), L"https://" + std::wstring(c.used) + path);
}

// ---- Background picture ----------------------------------------------------

TEST(BackgroundCopies, CoverTheClientAreaInEachMode)
{
  // Columns start at 0, 403 and 806 and rows at 0, 361 and 722, which makes nine copies. The last
  // one sticks out over the right and bottom edges.
  const auto tiles = BackgroundCopies(kBitmapTile, {1000, 800}, {403, 361});
  ASSERT_EQ(tiles.size(), 9u);
  EXPECT_EQ(tiles.back().target.left, 806);
  EXPECT_EQ(tiles.back().target.top, 722);
  // An exact multiple of the picture size must not add an empty third row or column.
  EXPECT_EQ(BackgroundCopies(kBitmapTile, {806, 722}, {403, 361}).size(), 4u);

  // Stretching makes a single copy of the client area's size and does not keep the picture's
  // proportions.
  const auto stretched = BackgroundCopies(kBitmapStretch, {250, 600}, {403, 361});
  ASSERT_EQ(stretched.size(), 1u);
  const RECT client{0, 0, 250, 600};
  EXPECT_TRUE(EqualRect(&stretched[0].target, &client));

  // A picture of width 0 could not advance from tile to tile, so it gives no copies. An unknown
  // mode, 7 below, gives none either.
  EXPECT_TRUE(BackgroundCopies(kBitmapTile, {100, 100}, {0, 10}).empty());
  EXPECT_TRUE(BackgroundCopies(7, {100, 100}, {10, 10}).empty());
}

// A dialog of the test's own resources that paints its background into a
// memory picture of a chosen size. Its own background brush is grey.
class ProbeDialog : public CBitmapBkDialog {
 public:
  ProbeDialog() : CBitmapBkDialog(900) {}

  // Runs inside OnInitDialog, when the window exists. Set it before DoModal: calling an empty
  // std::function throws.
  std::function<void(ProbeDialog&)> probe;

  // The background of a client area of width x height.
  std::vector<COLORREF> Erase(int width, int height, LRESULT* result)
  {
    // This sets the size of the whole window, which equals the client area only for a dialog
    // without a frame.
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    BITMAPINFO info{};
    // The negative height stores the rows from the top down, so pixel x, y is at index y * width +
    // x. At 32 bits a pixel the rows need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP picture = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The old bitmap is put back before the cleanup below, because a bitmap cannot be deleted
    // while it is selected into a DC.
    HGDIOBJ old = ::SelectObject(dc, picture);
    ::PatBlt(dc, 0, 0, width, height, BLACKNESS);
    *result = SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::GdiFlush();
    std::vector<COLORREF> pixels;
    // GDI may hold back drawing calls, so these bits are valid to read only after the GdiFlush
    // above.
    const auto* p = static_cast<const DWORD*>(bits);
    // A 32-bit DIB pixel is 0x00RRGGBB and a COLORREF is 0x00BBGGRR, so red and blue trade places:
    // 0x00FF0000 becomes RGB(255, 0, 0), that is 0x000000FF.
    for (int i = 0; i < width * height; ++i)
      pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(picture);
    return pixels;
  }

 protected:
  // Ending the dialog during its initialisation makes DoModal return without user input, after the
  // probe has done its work.
  BOOL OnInitDialog() override
  {
    CBitmapBkDialog::OnInitDialog();
    probe(*this);
    EndDialog(IDOK);
    return TRUE;
  }
  HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return m_grey; }

  UV_DECLARE_MESSAGE_MAP()

 private:
  // A member, because OnCtlColor hands out its handle and the brush has to outlive the painting.
  CBrush m_grey{RGB(128, 128, 128)};
};

UV_BEGIN_MESSAGE_MAP(ProbeDialog, CBitmapBkDialog)
MapCtlColor<&ThisClass::OnCtlColor>(), UV_END_MESSAGE_MAP()

                                           constexpr COLORREF kGrey = RGB(128, 128, 128);
// The test picture, 3 x 2.
const COLORREF kPicture[2][3] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
    {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0)},
};

struct PaintCase {
  const char* name;
  int mode;        // set before the picture; -1 leaves the default
  // Here -1 means no second call, so the table writes -1000 where SetBitmapMode is to be called
  // with -1.
  int laterMode;   // set after; ignored values must keep the mode
  UINT pictureId;  // 0 for none
  int width, height;
  // Gives the colour wanted at a client pixel, counted from the top left.
  std::function<COLORREF(int x, int y)> expected;
};

TEST(BitmapBkDialog, PaintsThePictureInItsMode)
{
  // Centring the 3 x 2 picture in 9 x 6 leaves margins of (9 - 3) / 2 = 3 and (6 - 2) / 2 = 2; in
  // 8 x 5 they round down to 2 and 1. A client area 2 wide shows the two left columns. Stretched
  // to 6 x 4, each picture pixel covers 2 x 2.
  const PaintCase cases[] = {
      {"default mode tiles", -1, -1, 901, 7, 5, [](int x, int y) { return kPicture[y % 2][x % 3]; }},
      {"centre", 1, -1, 901, 9, 6,
       [](int x, int y) { return x >= 3 && x < 6 && y >= 2 && y < 4 ? kPicture[y - 2][x - 3] : kGrey; }},
      {"centre, odd margins round down", 1, -1, 901, 8, 5,
       [](int x, int y) { return x >= 2 && x < 5 && y >= 1 && y < 3 ? kPicture[y - 1][x - 2] : kGrey; }},
      {"centre of a wider picture starts at the edge", 1, -1, 901, 2, 6,
       [](int x, int y) { return y >= 2 && y < 4 ? kPicture[y - 2][x] : kGrey; }},
      {"stretch", 2, -1, 901, 6, 4, [](int x, int y) { return kPicture[y / 2][x / 2]; }},
      {"3 keeps centre", 1, 3, 901, 9, 6,
       [](int x, int y) { return x >= 3 && x < 6 && y >= 2 && y < 4 ? kPicture[y - 2][x - 3] : kGrey; }},
      {"-1 keeps stretch", 2, -1000, 901, 6, 4, [](int x, int y) { return kPicture[y / 2][x / 2]; }},
      {"no picture: default background only", 2, -1, 0, 5, 4, [](int, int) { return kGrey; }},
      {"missing picture: default background only", 0, -1, 999, 5, 4, [](int, int) { return kGrey; }},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeDialog dialog;
    std::vector<COLORREF> pixels;
    LRESULT erased = 0;
    // The captured locals stay valid because DoModal returns only after the probe has run.
    dialog.probe = [&](ProbeDialog& d) {
      if (c.mode >= 0)
        d.SetBitmapMode(c.mode);
      if (c.pictureId)
        d.SetBitmap(c.pictureId);
      if (c.laterMode != -1)
        d.SetBitmapMode(c.laterMode == -1000 ? -1 : c.laterMode);
      pixels = d.Erase(c.width, c.height, &erased);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The message is reported as handled even when there is no picture to paint.
    EXPECT_EQ(erased, TRUE);
    // Stops the test before the loop below could index past the end.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(c.width * c.height));
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const COLORREF want = c.expected(x, y);
        // wrong++ runs only for a mismatch, so every wrong pixel is counted but only the first
        // three are printed.
        if (pixels[y * c.width + x] != want && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixels[y * c.width + x] << ", expected "
                        << want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(BitmapBkDialog, SetBitmapModeKeepsTheModeOnOtherValues)
{
  // No window is created here: the mode can be set and read before DoModal.
  ProbeDialog dialog;
  EXPECT_EQ(dialog.GetBitmapMode(), 0);
  // The steps build on each other: 3 and -1 keep the 1 set before them, and 100 keeps the 0.
  const struct {
    int set, mode;
  } steps[] = {{1, 1}, {3, 1}, {-1, 1}, {2, 2}, {0, 0}, {100, 0}};
  for (const auto& step : steps) {
    dialog.SetBitmapMode(step.set);
    EXPECT_EQ(dialog.GetBitmapMode(), step.mode) << step.set;
  }
}

}  // namespace
