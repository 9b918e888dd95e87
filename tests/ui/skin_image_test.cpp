/*
 * Checks how a layered picture is cut into nine slices and put together again at another size.
 * DesignLayers describes a small picture in memory, a test support class turns it into image data,
 * SetImageData cuts it along the centre layer, and Render returns a bitmap for one state. Every
 * cell of the normal picture has its own colour, so comparing pixels with CellColour shows where
 * each one came from. The last test takes the same layers through a file on disk.
 */
#include "SkinImage.h"
#include "SkinPictureSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// Names of the test pictures' layers.
class CTestSkinImage : public CSkinImage {
 public:
  const wchar_t* GetNormalLayerName() const override { return L"Normal"; }
  const wchar_t* GetPushedLayerName() const override { return L"Pushed"; }
  const wchar_t* GetCenterLayerName() const override { return L"margin"; }
};

// The same layer names as above on the class that loads files, so one set of layers serves both.
class CTestPsdSkinImage : public CPsdSkinImage {
 public:
  const wchar_t* GetNormalLayerName() const override { return L"Normal"; }
  const wchar_t* GetPushedLayerName() const override { return L"Pushed"; }
  const wchar_t* GetCenterLayerName() const override { return L"margin"; }
};

using Dib = CGlobalMemory;

// A state picture of 100 x 30 whose nine cells (centre 80 x 10 at 10, 10)
// each have their own colour, so that every rendered pixel tells which cell
// it came from.
int CellOf(int v, int first, int last) { return v < first ? 0 : v < last ? 1 : 2; }
// Red tells the column and green the row: the top right cell, column 2 and row 0, is RGB(200, 40,
// 100).
COLORREF CellColour(int column, int row) { return RGB(40 + 80 * column, 40 + 80 * row, 100); }
// For example, x 95 and y 5 lie right of 90 and above 10, which gives column 2, row 0.
COLORREF DesignPixel(int x, int y) { return CellColour(CellOf(x, 10, 90), CellOf(y, 10, 20)); }

const COLORREF kPushed = RGB(10, 20, 30);

// The order matters to the test that expects the pushed layer at index 2. Of the margin layer only
// the rectangle counts; its colour is not expected in any result.
std::vector<TestLayer> DesignLayers(MaskFunction normalMask = Opaque())
{
  return {
      {L"Normal", 0, 0, 100, 30, DesignPixel, normalMask},
      {L"margin", 10, 10, 80, 10, Solid(RGB(1, 2, 3)), Opaque()},
      {L"Pushed", 0, 0, 100, 30, Solid(kPushed), Opaque()},
  };
}

// Makes failed comparisons readable. A COLORREF holds red in its lowest byte, so RGB(200, 40, 100)
// prints as 6428C8, blue first.
std::wstring Hex(COLORREF c)
{
  wchar_t text[16];
  swprintf(text, 16, L"%06lX", static_cast<unsigned long>(c));
  return text;
}

TEST(SkinImageSlices, TheCentreLayerCutsTheStatePictureIntoNineCells)
{
  CTestLayeredImage layered(DesignLayers());
  CTestSkinImage image;
  ASSERT_EQ(image.SetImageData(layered.Data()), 1);
  // Slices run down each column before the next one: slice 5 is column 5 / 3 = 1 and row 5 % 3 =
  // 2, the rectangle 10, 20, 90, 30.
  const RECT expected[9] = {
      {0, 0, 10, 10},   {0, 10, 10, 20},   {0, 20, 10, 30},   // left column
      {10, 0, 90, 10},  {10, 10, 90, 20},  {10, 20, 90, 30},  // centre column
      {90, 0, 100, 10}, {90, 10, 100, 20}, {90, 20, 100, 30}  // right column
  };
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(EqualRect(&image.GetSourceSlice(i), &expected[i])) << "slice " << i;
    int w = 0, h = 0;
    ASSERT_TRUE(GetDibSize(image.GetColourSlice(0, i), &w, &h)) << i;
    EXPECT_EQ(w, expected[i].right - expected[i].left) << i;
    EXPECT_EQ(h, expected[i].bottom - expected[i].top) << i;
    EXPECT_EQ(DibPixel(image.GetColourSlice(0, i), 0, 0), CellColour(i / 3, i % 3)) << i;
    EXPECT_NE(image.GetColourSlice(2, i), nullptr) << "the pushed state is cut too";
    EXPECT_EQ(image.GetColourSlice(1, i), nullptr) << "state 1 has no layer";
  }
}

// The right and bottom values say where the last column and row begin in the result: a width of
// 300 with a fixed side of 10 gives 290.
struct RenderCase {
  const char* name;
  int width, height;
  // Cell edges of the result, or -1 when the unscaled picture comes back.
  int right, bottom;
};

class SkinImageRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(SkinImageRender, KeepsTheBordersAndStretchesTheMiddle)
{
  const RenderCase& c = GetParam();
  CTestLayeredImage layered(DesignLayers());
  CTestSkinImage image;
  ASSERT_EQ(image.SetImageData(layered.Data()), 1);
  Dib picture(image.Render(c.width, c.height, 0));
  ASSERT_TRUE(picture);
  int w = 0, h = 0;
  ASSERT_TRUE(GetDibSize(picture.Get(), &w, &h));
  // When the size leaves no room for the middle, the picture comes back in its own 100 x 30 and
  // must match the design pixel by pixel.
  if (c.right < 0) {
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_EQ(DibPixel(picture.Get(), x, y), DesignPixel(x, y)) << x << "," << y;
    return;
  }
  ASSERT_EQ(w, c.width);
  ASSERT_EQ(h, c.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(Hex(DibPixel(picture.Get(), x, y)), Hex(CellColour(CellOf(x, 10, c.right), CellOf(y, 10, c.bottom))))
          << x << "," << y;
}

// The sides take 10 + 10 pixels, so 21 leaves one for the middle and is still scaled, while 20
// leaves none. One side being too short is enough to get the unscaled picture.
INSTANTIATE_TEST_SUITE_P(Table, SkinImageRender,
                         ::testing::Values(RenderCase{"WiderKeepsTenPixelSides", 300, 30, 290, 20},
                                           RenderCase{"TallerKeepsTenPixelRows", 300, 60, 290, 50},
                                           RenderCase{"SmallestScaled", 21, 21, 11, 11},
                                           RenderCase{"NarrowerThanTheSidesIsUnscaled", 20, 30, -1, -1},
                                           RenderCase{"LowerThanTheRowsIsUnscaled", 300, 20, -1, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SkinImageRender, StatesWithoutALayerRenderNothing)
{
  CTestLayeredImage layered(DesignLayers());
  CTestSkinImage image;
  ASSERT_EQ(image.SetImageData(layered.Data()), 1);
  // State 0 is the normal layer and state 2 the pushed one. State 1 has no layer, and numbers
  // outside the known states must give null, not a read past the slices.
  const struct {
    int state;
    bool rendered;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}, {-1, false}};
  for (const auto& c : cases) {
    Dib picture(image.Render(40, 40, c.state));
    EXPECT_EQ(picture.Get() != nullptr, c.rendered) << "state " << c.state;
  }
  Dib pushed(image.Render(40, 40, 2));
  EXPECT_EQ(DibPixel(pushed.Get(), 20, 20), kPushed);
  EXPECT_EQ(DibPixel(pushed.Get(), 0, 39), kPushed);
}

TEST(SkinImageRender, TheMaskBlendsOverBlack)
{
  // Left column transparent, right column half covered, the rest opaque.
  CTestLayeredImage layered(DesignLayers([](int x, int) -> BYTE { return x < 10 ? 0 : x >= 90 ? 128 : 255; }));
  CTestSkinImage image;
  ASSERT_EQ(image.SetImageData(layered.Data()), 1);
  // At 200 x 40 the right column covers x 190 to 199 and the top row y 0 to 9, so the three points
  // below fall into the transparent, the opaque and the half covered part.
  Dib picture(image.Render(200, 40, 0));
  ASSERT_TRUE(picture);
  EXPECT_EQ(Hex(DibPixel(picture.Get(), 5, 5)), Hex(RGB(0, 0, 0)));
  EXPECT_EQ(Hex(DibPixel(picture.Get(), 100, 20)), Hex(CellColour(1, 1)));
  const COLORREF right = CellColour(2, 0);
  // Over black only the picture's share remains, with the fraction dropped: 200 * 128 / 255 = 100,
  // 40 gives 20 and 100 gives 50.
  EXPECT_EQ(Hex(DibPixel(picture.Get(), 195, 5)),
            Hex(RGB(GetRValue(right) * 128 / 255, GetGValue(right) * 128 / 255, GetBValue(right) * 128 / 255)));
}

TEST(SkinImageLayers, NamesAreFoundWithoutRegardToCaseAndBothCuttingLayersAreNeeded)
{
  CTestLayeredImage layered(DesignLayers());
  CTestSkinImage image;
  ASSERT_EQ(image.SetImageData(layered.Data()), 1);
  ASSERT_NE(image.FindLayer(L"MARGIN"), nullptr);
  EXPECT_EQ(image.FindLayer(L"MARGIN")->x, 10);
  // Comparing addresses shows that the result points into the caller's image data, so that data
  // has to outlive the pointer.
  EXPECT_EQ(image.FindLayer(L"pushed"), &layered.Data()->layers[2]);
  EXPECT_EQ(image.FindLayer(L"margin2"), nullptr);
  EXPECT_EQ(image.FindLayer(nullptr), nullptr);

  // Each round leaves out one of the two layers the cutting depends on.
  for (const wchar_t* left : {L"Normal", L"margin"}) {
    std::vector<TestLayer> layers = DesignLayers();
    layers.erase(std::find_if(layers.begin(), layers.end(), [&](const TestLayer& l) { return l.name == left; }));
    CTestLayeredImage missing(layers);
    CTestSkinImage cut;
    EXPECT_EQ(cut.SetImageData(missing.Data()), 0) << "without " << std::string(left, left + wcslen(left));
    // The pushed state is asked for because its own layer is still there, so an empty result can
    // only come from the failed cut.
    Dib picture(cut.Render(300, 30, 2));
    EXPECT_EQ(picture.Get(), nullptr) << "nothing renders from an image that could not be cut";
  }
  CTestSkinImage empty;
  EXPECT_EQ(empty.SetImageData(nullptr), 0);
  EXPECT_EQ(Dib(empty.Render(10, 10, 0)).Get(), nullptr);
}

TEST(PsdSkinImage, LoadsALayeredFileAndFailsOnAMissingOne)
{
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps parallel runs from writing the same temporary file.
  const std::wstring path = std::wstring(temp) + L"skin-image-" + std::to_wstring(GetCurrentProcessId()) + L".UI";
  ASSERT_TRUE(WriteLayeredImageFile(path, DesignLayers()));
  {
    CTestPsdSkinImage image;
    ASSERT_EQ(image.Load(path.c_str()), 1);
    Dib picture(image.Render(300, 30, 0));
    ASSERT_TRUE(picture);
    // In a 300 x 30 result x 295 lies past 290 and y 25 past 20, so this is the bottom right cell.
    EXPECT_EQ(DibPixel(picture.Get(), 295, 25), CellColour(2, 2));
    // A second load replaces the first picture; a failed one leaves none.
    EXPECT_EQ(image.Load((path + L".missing").c_str()), 0);
    EXPECT_EQ(Dib(image.Render(300, 30, 0)).Get(), nullptr);
    // Loading after a failure must work again, so the failed load may not leave the object
    // unusable.
    EXPECT_EQ(image.Load(path.c_str()), 1);
    EXPECT_NE(Dib(image.Render(300, 30, 0)).Get(), nullptr);
  }
  DeleteFileW(path.c_str());
}

}  // namespace
