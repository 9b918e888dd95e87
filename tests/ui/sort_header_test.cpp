/*
 * Draws a skinned list-view header into a memory bitmap and checks single pixels and whole columns
 * for exact colours. The fixture writes a skin of flat-coloured pictures, creates an off-screen
 * list view with three columns, loads the skin into a header object and subclasses the list's own
 * header window with it. A test then sets the sort indicator, may press an item, and calls Render,
 * whose Picture is searched for the colour of the expected layer. Later tests drop the fixture's
 * object first, to try a missing skin, no object at all, or the program's own skin on the same
 * window.
 */
#include "SkinCtrl.h"
#include "SkinPictureSupport.h"
#include "../common/OffScreenWindow.h"

#include <Paths.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const COLORREF kNormal = RGB(230, 230, 230);
const COLORREF kPushed = RGB(180, 190, 200);
// The four indicator colours differ from each other, from both backgrounds and from the magenta
// that Render fills with by default, so one exact match tells which layer was drawn.
const COLORREF kAscending = RGB(255, 0, 0);
const COLORREF kDescending = RGB(0, 255, 0);
const COLORREF kAscendingPressed = RGB(0, 0, 255);
const COLORREF kDescendingPressed = RGB(255, 255, 0);
const COLORREF kIndicators[] = {kAscending, kDescending, kAscendingPressed, kDescendingPressed};
constexpr int kIndicatorWidth = 8;
constexpr int kIndicatorHeight = 6;

// A sort header skinned from a file of solid pictures that the test writes
// into the program's folder.
class CTestSortHeader : public CSortHeaderCtrl {
 public:
  explicit CTestSortHeader(std::wstring file) : m_file(std::move(file)) {}
  // The pointer is into m_file, so it is valid only as long as this object lives.
  const wchar_t* GetSkinFileName() const override { return m_file.c_str(); }

 private:
  std::wstring m_file;
};

// Each picture is a single flat colour, so drawing it at another size gives no mixed shades and
// exact comparison keeps working. The two backgrounds must differ as well, since that is how a
// pressed item is recognised.
std::vector<TestLayer> SortSkin()
{
  return {
      {L"rado~normal", 0, 0, 40, 20, Solid(kNormal), Opaque()},
      {L"rado~push", 0, 0, 40, 20, Solid(kPushed), Opaque()},
      {L"margin", 2, 2, 36, 16, Solid(kNormal), Opaque()},
      {L"ListView_SortAn", 0, 0, kIndicatorWidth, kIndicatorHeight, Solid(kAscending), Opaque()},
      {L"ListView_SortDn", 0, 0, kIndicatorWidth, kIndicatorHeight, Solid(kDescending), Opaque()},
      {L"ListView_SortAf", 0, 0, kIndicatorWidth, kIndicatorHeight, Solid(kAscendingPressed), Opaque()},
      {L"ListView_SortDf", 0, 0, kIndicatorWidth, kIndicatorHeight, Solid(kDescendingPressed), Opaque()},
  };
}

// What the header drew into a memory bitmap through its erase path.
struct Picture {
  int width = 0, height = 0;
  // Stored row by row from the top: with a width of 10, the pixel at x 3, y 2 is element 23.
  std::vector<COLORREF> pixels;
  // There is no range check, so x and y must lie inside the picture.
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Columns (x) where the colour occurs.
  std::vector<int> ColumnsOf(COLORREF colour, int left = 0, int right = -1) const
  {
    // A column is added once, at its first matching pixel, and the columns come out in rising
    // order. An indicator of 8 by 6 therefore gives 8 entries, not 48, and front() and back() are
    // its left and right edges.
    std::vector<int> found;
    // The range is half open, and a negative right edge stands for the full width.
    if (right < 0)
      right = width;
    for (int x = left; x < right; ++x)
      for (int y = 0; y < height; ++y)
        if (At(x, y) == colour) {
          found.push_back(x);
          break;
        }
    return found;
  }
};

// Only text should pass: the darkest colours of the test skin, such as pure red or blue, add up to
// 255, and the pushed background to 570, while black gives 0.
bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }

class SortHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The process id keeps two test runs at the same time from writing and deleting each other's
    // file.
    skinFile = L"sort-header-test-" + std::to_wstring(GetCurrentProcessId()) + L".UI";
    // The file has to exist before LoadSkin is called below.
    ASSERT_TRUE(WriteLayeredImageFile(MakeProgramFilePath(skinFile.c_str()), SortSkin()));
    header = std::make_unique<CTestSortHeader>(skinFile);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    parent = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, kOffScreen, kOffScreen, 420, 200,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 420, 200, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    const wchar_t* titles[] = {L"Name", L"Size", L"Modified"};
    // The three columns of 130 take 390 of the list's 420 pixels, so every item is fully in view.
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT};
      column.fmt = LVCFMT_LEFT;
      column.cx = 130;
      column.pszText = const_cast<wchar_t*>(titles[i]);
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    // The list view creates and owns this window; the fixture only borrows the handle.
    headerWindow = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(headerWindow, nullptr);
    ASSERT_EQ(header->LoadSkin(), 1);
    ASSERT_TRUE(header->SubclassWindow(headerWindow));
  }
  void TearDown() override
  {
    // The object goes while its window still exists. In tests that have already reset it, this
    // does nothing.
    header.reset();
    // Destroys the list and its header too, as they are descendants of the parent.
    DestroyWindow(parent);
    DeleteFileW(MakeProgramFilePath(skinFile.c_str()).c_str());
  }
  // The rectangle is in the header's client coordinates. Render draws with the same origin, so its
  // edges serve directly as x and y in a Picture.
  RECT Item(int index) const
  {
    RECT r{};
    SendMessageW(headerWindow, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void SetItem(int index, const wchar_t* text, int width, int format)
  {
    HDITEMW item{HDI_TEXT | HDI_WIDTH | HDI_FORMAT};
    item.pszText = const_cast<wchar_t*>(text);
    item.cxy = width;
    // Without HDF_STRING the header would not show the text, so it is added to whatever alignment
    // the caller passes.
    item.fmt = format | HDF_STRING;
    SendMessageW(headerWindow, HDM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
  }
  // The header drawn through WM_ERASEBKGND into a bitmap first filled with
  // the colour; a clip rectangle limits what the context lets it draw.
  Picture Render(COLORREF fill = RGB(255, 0, 255), const RECT* clip = nullptr) const
  {
    RECT client{};
    GetClientRect(headerWindow, &client);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top row, as
    // Picture::At expects.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The previous bitmap is kept because it must be selected back before this one can be deleted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(memory, &client, brush);
    DeleteObject(brush);
    if (clip)
      IntersectClipRect(memory, clip->left, clip->top, clip->right, clip->bottom);
    // The header is expected to answer 0 after drawing. This is an EXPECT because the fatal ASSERT
    // macros work only in functions that return void.
    EXPECT_EQ(SendMessageW(headerWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 0);
    // GDI may batch its drawing calls; the flush makes sure they have reached the bitmap before
    // its memory is read directly.
    GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    // A pixel in the bitmap holds red in the high byte and blue in the low one, the reverse of a
    // COLORREF: 0x00FF0000 here becomes RGB(255, 0, 0), which is 0x000000FF. Rows of 32-bit pixels
    // need no padding, so one running index covers the picture.
    for (int i = 0; i < picture.width * picture.height; ++i)
      picture.pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
  }
  // Presses the left button on an item as the mouse would; the header
  // captures the mouse until the release.
  void Press(int index)
  {
    // The middle of the item is used to stay clear of the dividers, where a press would start a
    // column resize. An item from 130 to 260 is pressed at 195.
    const RECT r = Item(index);
    SendMessageW(headerWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, r.bottom / 2));
  }
  // Ends what Press began, at the same point, so the button goes up over the item it went down on.
  void Release(int index)
  {
    const RECT r = Item(index);
    SendMessageW(headerWindow, WM_LBUTTONUP, 0, MAKELPARAM((r.left + r.right) / 2, r.bottom / 2));
  }

  std::wstring skinFile;
  std::unique_ptr<CTestSortHeader> header;
  HWND parent = nullptr;
  HWND list = nullptr;
  HWND headerWindow = nullptr;
};

struct IndicatorCase {
  const char* name;
  // The value -1 means that no column is sorted.
  int sortColumn;
  BOOL ascending;
  int pressed;  // item pressed during the drawing, or -1
  // Not looked at when sortColumn is -1, because no item index then matches.
  COLORREF indicator;
};

class SortIndicator : public SortHeaderTest, public ::testing::WithParamInterface<IndicatorCase> {};

// Checks all four colours in all three items, so a wrong layer, or the right one in a wrong
// column, fails as surely as a missing one.
TEST_P(SortIndicator, ShowsTheLayerOfTheStateInTheSortColumnOnly)
{
  const IndicatorCase& c = GetParam();
  header->SetSortIndicator(c.sortColumn, c.ascending, TRUE);
  if (c.pressed >= 0) {
    Press(c.pressed);
    ASSERT_EQ(GetCapture(), headerWindow);
    EXPECT_EQ(header->GetPressedItem(), c.pressed);
  }
  const Picture picture = Render();
  // The pressed look lasts only while the button is down, so the release has to come after Render;
  // the checks below need just the picture.
  if (c.pressed >= 0)
    Release(c.pressed);
  for (int item = 0; item < 3; ++item) {
    const RECT r = Item(item);
    // Sampled one pixel in from the item's corner, away from the title and the indicator.
    EXPECT_EQ(picture.At(r.left + 1, 1), item == c.pressed ? kPushed : kNormal) << "background of item " << item;
    for (COLORREF colour : kIndicators) {
      const bool expected = item == c.sortColumn && colour == c.indicator;
      const std::vector<int> columns = picture.ColumnsOf(colour, r.left, r.right);
      EXPECT_EQ(columns.size(), expected ? static_cast<size_t>(kIndicatorWidth) : 0u)
          << "item " << item << " indicator " << std::hex << colour;
    }
  }
}

// AnotherItemPressed sorts column 2 and presses item 0: the indicator must keep its unpressed
// colour, because only a press on the sort column itself selects the pressed layers.
INSTANTIATE_TEST_SUITE_P(Table, SortIndicator,
                         ::testing::Values(IndicatorCase{"Ascending", 1, TRUE, -1, kAscending},
                                           IndicatorCase{"Descending", 1, FALSE, -1, kDescending},
                                           IndicatorCase{"AscendingPressed", 1, TRUE, 1, kAscendingPressed},
                                           IndicatorCase{"DescendingPressed", 1, FALSE, 1, kDescendingPressed},
                                           IndicatorCase{"AnotherItemPressed", 2, FALSE, 0, kDescending},
                                           IndicatorCase{"NoSortColumn", -1, TRUE, 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Runs the whole cycle on one window, so a pressed state left over after the release would show in
// the last picture.
TEST_F(SortHeaderTest, PressAndReleaseTurnThePressedLookOnAndOff)
{
  header->SetSortIndicator(0, FALSE, TRUE);
  EXPECT_EQ(Render().ColumnsOf(kDescending).size(), static_cast<size_t>(kIndicatorWidth));
  Press(0);
  EXPECT_EQ(Render().ColumnsOf(kDescendingPressed).size(), static_cast<size_t>(kIndicatorWidth));
  Release(0);
  EXPECT_NE(GetCapture(), headerWindow);
  const Picture after = Render();
  EXPECT_EQ(after.ColumnsOf(kDescendingPressed).size(), 0u);
  EXPECT_EQ(after.ColumnsOf(kDescending).size(), static_cast<size_t>(kIndicatorWidth));
  EXPECT_EQ(after.At(Item(0).left + 1, 1), kNormal);
}

struct SideCase {
  const char* name;
  int format;
  // Passed on as the third argument of SetSortIndicator: TRUE puts the indicator after the title,
  // FALSE before it.
  BOOL after;
};

class IndicatorSide : public SortHeaderTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(IndicatorSide, TheIndicatorSitsBesideTheTextInsideTheMargins)
{
  const SideCase& c = GetParam();
  SetItem(1, L"Size", 130, c.format);
  header->SetSortIndicator(1, TRUE, c.after);
  const Picture picture = Render();
  const RECT r = Item(1);
  const std::vector<int> indicator = picture.ColumnsOf(kAscending, r.left, r.right);
  ASSERT_EQ(indicator.size(), static_cast<size_t>(kIndicatorWidth));
  // Text is found by darkness, not by an exact colour, because smoothed glyph edges come in many
  // shades.
  std::vector<int> text;
  for (int x = r.left; x < r.right; ++x)
    for (int y = 0; y < picture.height; ++y)
      if (IsDark(picture.At(x, y))) {
        text.push_back(x);
        break;
      }
  ASSERT_FALSE(text.empty()) << "the title is drawn";
  // Both checks allow two pixels less than the full margin. With a margin of 4 and the last dark
  // column at 100, the exact start would be 105, and 103 still passes.
  if (c.after)
    EXPECT_GE(indicator.front(), text.back() + 1 + CSkinCtrl::kTextMargin - 2) << "after the text, a margin apart";
  else
    EXPECT_LE(indicator.back(), text.front() - CSkinCtrl::kTextMargin + 1) << "before the text, a margin apart";
  EXPECT_GE(indicator.front(), r.left + CSkinCtrl::kTextMargin);
  // The right edge of a RECT is exclusive, so the last column allowed is one less than right minus
  // the margin.
  EXPECT_LT(indicator.back(), r.right - CSkinCtrl::kTextMargin);
  // Vertically centred in the item.
  int top = -1;
  for (int y = 0; y < picture.height && top < 0; ++y)
    if (picture.At(indicator.front(), y) == kAscending)
      top = y;
  // An item 24 high puts the top at (24 - 6) / 2 = 9. If the colour were never found, top would
  // stay -1 and the check would fail.
  EXPECT_EQ(top, (r.bottom - r.top - kIndicatorHeight) / 2);
}

INSTANTIATE_TEST_SUITE_P(Table, IndicatorSide,
                         ::testing::Values(SideCase{"LeftTextIndicatorAfter", HDF_LEFT, TRUE},
                                           SideCase{"LeftTextIndicatorBefore", HDF_LEFT, FALSE},
                                           SideCase{"RightTextIndicatorAfter", HDF_RIGHT, TRUE},
                                           SideCase{"RightTextIndicatorBefore", HDF_RIGHT, FALSE},
                                           SideCase{"CentredTextIndicatorAfter", HDF_CENTER, TRUE},
                                           SideCase{"CentredTextIndicatorBefore", HDF_CENTER, FALSE}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SortHeaderTest, ALongTitleIsCutAndTheIndicatorStaysInsideTheItem)
{
  SetItem(0, L"A title far wider than its narrow column can ever show", 70, HDF_LEFT);
  header->SetSortIndicator(0, FALSE, TRUE);
  const Picture picture = Render();
  const RECT r = Item(0);
  ASSERT_EQ(r.right - r.left, 70);
  const std::vector<int> indicator = picture.ColumnsOf(kDescending, r.left, r.right);
  ASSERT_EQ(indicator.size(), static_cast<size_t>(kIndicatorWidth));
  EXPECT_LT(indicator.back(), r.right - CSkinCtrl::kTextMargin);
  // From the right, the item holds a margin, the indicator and another margin. For an item from 0
  // to 70 and a margin of 4, that is 70 - 8 - 8 = 54, so columns 54 to 69 must be free of text.
  const int textRight = r.right - 2 * CSkinCtrl::kTextMargin - kIndicatorWidth;
  for (int x = textRight; x < r.right; ++x)
    for (int y = 0; y < picture.height; ++y)
      ASSERT_FALSE(IsDark(picture.At(x, y))) << "text drawn at " << x << "," << y << " beyond its area";
  EXPECT_EQ(picture.ColumnsOf(kDescending, r.right, picture.width).size(), 0u) << "nothing leaks into the next item";
}

// The clip covers item 0 while the indicator belongs to item 2, so neither the background of item
// 1 nor the indicator may appear.
TEST_F(SortHeaderTest, OnlyTheClipBoxIsDrawn)
{
  header->SetSortIndicator(2, TRUE, TRUE);
  const RECT first = Item(0);
  const Picture picture = Render(RGB(255, 0, 255), &first);
  EXPECT_EQ(picture.At(first.left + 1, 1), kNormal);
  EXPECT_EQ(picture.At(Item(1).left + 1, 1), RGB(255, 0, 255)) << "outside the clip box nothing is drawn";
  EXPECT_EQ(picture.ColumnsOf(kAscending).size(), 0u);
}

TEST_F(SortHeaderTest, WithoutASkinTheTitlesStillShow)
{
  CTestSortHeader missing(L"no-such-sort-skin.UI");
  EXPECT_EQ(missing.LoadSkin(), 0);
  // Frees the header window so that the second object can subclass it.
  header.reset();
  ASSERT_TRUE(missing.SubclassWindow(headerWindow));
  missing.SetSortIndicator(0, TRUE, TRUE);
  const Picture picture = Render(RGB(255, 255, 255));
  bool dark = false;
  for (COLORREF c : picture.pixels)
    dark = dark || IsDark(c);
  EXPECT_TRUE(dark) << "the titles are drawn";
  for (COLORREF colour : kIndicators)
    EXPECT_EQ(picture.ColumnsOf(colour).size(), 0u);
  // Must happen before the local object goes out of scope, because the window lives on until
  // TearDown.
  EXPECT_TRUE(missing.UnsubclassWindow());
}

TEST_F(SortHeaderTest, ADestroyedHeaderObjectLeavesTheHeaderWorking)
{
  header.reset();
  EXPECT_EQ(atl::CWindowImplRoot::FromHandle(headerWindow), nullptr);
  InvalidateRect(headerWindow, nullptr, TRUE);
  UpdateWindow(headerWindow);
  // With no object attached, these messages go to the standard header's own procedure.
  Press(0);
  Release(0);
  EXPECT_EQ(SendMessageW(headerWindow, HDM_GETITEMCOUNT, 0, 0), 3);
}

// Writes the picture as a 24-bit BMP file for looking at.
bool WriteBmp(const std::wstring& path, const Picture& picture)
{
  // BMP rows are padded to a multiple of four bytes: 390 pixels need 1170 bytes and take 1172.
  const int row = (picture.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{0x4D42};
  BITMAPINFOHEADER info{sizeof info, picture.width, picture.height, 1, 24, BI_RGB};
  info.biSizeImage = row * picture.height;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::vector<BYTE> bits(info.biSizeImage);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // The positive height in the info header means that the rows are stored bottom-up, so of 20
      // rows the top one goes to row 19. Within a pixel the order is blue, green, red.
      BYTE* p = &bits[(picture.height - 1 - y) * row + 3 * x];
      const COLORREF c = picture.At(x, y);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out)
    return false;
  bool written = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
                 fwrite(bits.data(), 1, bits.size(), out) == bits.size();
  // fclose comes first so that the file is closed even after a failed write, and an error in
  // flushing the last data also counts as failure.
  return fclose(out) == 0 && written;
}

TEST_F(SortHeaderTest, ScreenshotOfTheProgramsSortHeader)
{
  header.reset();
  CSortHeaderCtrl programs;
  ASSERT_EQ(programs.LoadSkin(), 1);
  ASSERT_TRUE(programs.SubclassWindow(headerWindow));
  programs.SetSortIndicator(1, FALSE, TRUE);
  const Picture picture = Render();
  // The program's arrow colour shows in the sort column only.
  const COLORREF arrow = RGB(84, 96, 120);
  for (int item = 0; item < 3; ++item) {
    const RECT r = Item(item);
    EXPECT_EQ(picture.ColumnsOf(arrow, r.left, r.right).empty(), item != 1) << item;
  }
  // The result is ignored because the folder may already be there; if it could not be created,
  // WriteBmp fails on the next line.
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  EXPECT_TRUE(WriteBmp(L"P:\\artefacts\\sort-header.bmp", picture));
}

TEST(SortHeaderSkin, TheProgramsSkinHasEveryLayer)
{
  CSortHeaderCtrl header;
  ASSERT_EQ(header.LoadSkin(), 1) << "UI\\rado_sort.UI beside the program";
  CSkinImage& image = header.GetImage();
  for (int state = 0; state < 4; ++state) {
    HGLOBAL colour = nullptr, mask = nullptr;
    // With 1 as the last argument the handles are only borrowed from the image, so nothing here
    // frees them.
    ASSERT_EQ(image.GetSortImage(state, &colour, &mask, 1), 1) << state;
    int w = 0, h = 0;
    EXPECT_TRUE(GetDibSize(colour, &w, &h));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    CGlobalMemory copiedColour;
    CGlobalMemory copiedMask;
    EXPECT_EQ(image.GetSortImage(state, copiedColour.Put(), copiedMask.Put(), 0), 1);
    EXPECT_NE(copiedColour.Get(), image.FindLayer(header.GetSortLayerName(state))->colour)
        << "a copy when not borrowed";
  }
  // The states run from 0 to 3, so 4 must be refused, here even with no place given for the
  // results.
  EXPECT_EQ(image.GetSortImage(4, nullptr, nullptr, 1), 0);
  for (int state : {0, 2}) {
    const CGlobalMemory picture(image.Render(300, 24, state));
    EXPECT_TRUE(picture) << state;
  }
}

}  // namespace
