/*
 * Checks the packed-DIB routines by building small pictures in global memory, running one routine
 * on them and reading the result back as single pixels or as raw stored bytes. The builders take
 * pixel lists, and all builders and readers share one layout: header, colour table if the depth
 * has one, then rows stored bottom up and padded to DibRowBytes. A change to that layout has to
 * reach both sides, or the tests compare the wrong bytes. Cropping and blending run as tables of
 * cases, where a null handle is the expected answer to refused input.
 */
#include "DibPicture.h"
#include "GlobalLock.h"
#include "Owners.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Dib = CGlobalMemory;

struct Rgb {
  BYTE r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// GoogleTest prints a failed comparison through this operator. The casts to int matter because
// BYTE is a character type and would otherwise print as a raw character.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
  return os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// Returns a copy, so the caller can read the fields after the lock is gone. If the lock fails the
// header stays all zero, and the caller's expectations fail instead of reading through a null
// pointer.
BITMAPINFOHEADER Header(HGLOBAL dib)
{
  CGlobalLock lock(dib);
  BITMAPINFOHEADER h{};
  if (lock)
    std::memcpy(&h, lock.Data(), sizeof h);
  return h;
}

// A biClrUsed of zero means a full table for depths up to 8 bits: 4 bits give 16 entries, 1 bit
// gives 2. A 24-bit header with zero there has no table, so its pixels follow the header directly.
DWORD TableEntries(const BITMAPINFOHEADER& h)
{
  return h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0);
}

// Pixel rows top-down, as a picture is looked at.
Dib MakeRgbDib(int width, int height, const std::vector<Rgb>& topDown)
{
  // The last argument picks the depth: 0 gives 24 bits, 1 gives 8 bits with a grey table. topDown
  // must hold width * height entries, as the loop indexes it without a check.
  Dib dib(CreateSolidDib(width, height, 0, 0));
  CGlobalLock lock(dib.Get());
  BYTE* bits = static_cast<BYTE*>(lock.Data()) + sizeof(BITMAPINFOHEADER);
  const LONG row = DibRowBytes(width, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Turns the row order over: in a picture 5 rows high, y = 0 lands in stored row 4 and y = 4
      // in stored row 0.
      BYTE* p = bits + (height - 1 - y) * row + 3 * x;
      const Rgb& c = topDown[y * width + x];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  return dib;
}

Dib MakeMaskDib(int width, int height, const std::vector<BYTE>& topDown)
{
  Dib dib(CreateSolidDib(width, height, 0, 1));
  CGlobalLock lock(dib.Get());
  // An 8-bit picture carries 256 table entries of 4 bytes, so its pixels start 1024 bytes after
  // the header.
  BYTE* bits = static_cast<BYTE*>(lock.Data()) + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
  const LONG row = DibRowBytes(width, 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bits[(height - 1 - y) * row + x] = topDown[y * width + x];
  return dib;
}

// A packed DIB of a 1- or 4-bit picture from its stored bytes, bottom row first.
Dib MakeIndexedDib(int width, int height, WORD bits, const std::vector<BYTE>& storedRows)
{
  const DWORD entries = 1u << bits;
  const LONG row = DibRowBytes(width, bits);
  // For 7 x 1 pixels at 4 bits this asks for 40 + 16 * 4 + 4 = 108 bytes. Header fields not
  // assigned below keep what AllocDibMemory leaves in them.
  Dib dib(AllocDibMemory(sizeof(BITMAPINFOHEADER) + entries * 4 + row * height));
  CGlobalLock lock(dib.Get());
  auto* h = static_cast<BITMAPINFOHEADER*>(lock.Data());
  h->biSize = sizeof *h;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = bits;
  auto* table = reinterpret_cast<RGBQUAD*>(h + 1);
  // Every entry gets a colour of its own (entry 15 is 45, 75, 105, still within a byte), so a
  // table that is shifted or cut short shows up when compared.
  for (DWORD i = 0; i < entries; ++i)
    table[i] = RGBQUAD{BYTE(i * 3), BYTE(i * 5), BYTE(i * 7), 0};
  // storedRows must include the row padding and be no longer than row * height, because its own
  // size decides how much is copied.
  std::memcpy(reinterpret_cast<BYTE*>(table + entries), storedRows.data(), storedRows.size());
  return dib;
}

// Works for 24-bit pictures only, since the row length and the step of 3 bytes are fixed, and
// expects a positive height. The bytes are swapped back from blue, green, red.
Rgb PixelTopDown(HGLOBAL dib, int x, int y)
{
  CGlobalLock lock(dib);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(lock.Data());
  const BYTE* bits = reinterpret_cast<const BYTE*>(h) + h->biSize + TableEntries(*h) * 4;
  const BYTE* p = bits + (h->biHeight - 1 - y) * DibRowBytes(h->biWidth, 24) + 3 * x;
  return Rgb{p[2], p[1], p[0]};
}

// The padding at the end of each row is part of the result, so expected values must list it too.
std::vector<BYTE> StoredBytes(HGLOBAL dib)
{
  CGlobalLock lock(dib);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(lock.Data());
  const BYTE* bits = reinterpret_cast<const BYTE*>(h) + h->biSize + TableEntries(*h) * 4;
  return std::vector<BYTE>(bits, bits + DibRowBytes(h->biWidth, h->biBitCount) * h->biHeight);
}

// 5 x 5 picture whose pixel (x, y) top-down is (x, y, 7).
Dib NumberedPicture()
{
  // Each colour names its own position, so a cropped pixel tells which source pixel it was taken
  // from.
  std::vector<Rgb> pixels;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      pixels.push_back({BYTE(x), BYTE(y), 7});
  return MakeRgbDib(5, 5, pixels);
}

TEST(CreateSolidDib, RgbPictureHasPaddedRowsAndTheColourInBlueGreenRedOrder)
{
  // A COLORREF keeps red in its low byte, so 0x0000FF is pure red and is stored as 0, 0, 255.
  Dib dib(CreateSolidDib(3, 2, 0x0000FF, 0));
  ASSERT_TRUE(dib);
  const BITMAPINFOHEADER h = Header(dib.Get());
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 3);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
  EXPECT_EQ(h.biSizeImage, 24u);  // rows of 9 bytes padded to 12
  EXPECT_EQ(h.biXPelsPerMeter, 7874);
  EXPECT_EQ(h.biYPelsPerMeter, 7874);
  EXPECT_EQ(h.biClrUsed, 0u);
  const std::vector<BYTE> row{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  std::vector<BYTE> expected = row;
  expected.insert(expected.end(), row.begin(), row.end());
  EXPECT_EQ(StoredBytes(dib.Get()), expected);
  // GlobalSize may report more than was asked for, hence a lower bound rather than an exact size.
  EXPECT_GE(GlobalSize(dib.Get()), SIZE_T(40 + 24 + kDibSlackBytes));
}

TEST(CreateSolidDib, GreyPictureHasTheGreyTableAndTheColoursLowByte)
{
  // The low byte of this colour is the red part, 0x80. The three parts differ, so taking another
  // one or a mean would fail the pixel check below.
  Dib dib(CreateSolidDib(5, 1, RGB(0x80, 0x11, 0x22), 1));
  ASSERT_TRUE(dib);
  const BITMAPINFOHEADER h = Header(dib.Get());
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(h.biSizeImage, 8u);
  CGlobalLock lock(dib.Get());
  const auto* table = reinterpret_cast<const RGBQUAD*>(static_cast<BYTE*>(lock.Data()) + 40);
  for (int i : {0, 7, 255}) {
    EXPECT_EQ(table[i].rgbBlue, i);
    EXPECT_EQ(table[i].rgbGreen, i);
    EXPECT_EQ(table[i].rgbRed, i);
  }
  EXPECT_EQ(StoredBytes(dib.Get()), (std::vector<BYTE>{0x80, 0x80, 0x80, 0x80, 0x80, 0, 0, 0}));
}

TEST(CreateSolidDib, RefusesAnEmptySize)
{
  EXPECT_EQ(CreateSolidDib(0, 3, 0, 0), nullptr);
  EXPECT_EQ(CreateSolidDib(3, -1, 0, 1), nullptr);
}

TEST(GetDibSize, GivesTheLow16BitsOfWidthAndHeight)
{
  Dib dib(CreateSolidDib(4, 3, 0, 1));
  int w = 0, h = 0;
  ASSERT_EQ(GetDibSize(dib.Get(), &w, &h), 1);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  {
    CGlobalLock lock(dib.Get());
    // Only the header changes; the block is still as large as a 4 x 3 picture, so its pixels must
    // not be read after this. The low 16 bits of 0x10005 are 5.
    static_cast<BITMAPINFOHEADER*>(lock.Data())->biWidth = 0x10005;
  }
  ASSERT_EQ(GetDibSize(dib.Get(), &w, &h), 1);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(GetDibSize(nullptr, &w, &h), 0);
}

TEST(DuplicateGlobalMemory, CopiesTheWholeBlock)
{
  Dib dib = NumberedPicture();
  Dib copy(DuplicateGlobalMemory(dib.Get()));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), dib.Get());
  // The copy may be rounded up to a larger block, so the comparison below runs over the source's
  // size.
  EXPECT_GE(GlobalSize(copy.Get()), GlobalSize(dib.Get()));
  CGlobalLock a(dib.Get()), b(copy.Get());
  EXPECT_EQ(std::memcmp(a.Data(), b.Data(), GlobalSize(dib.Get())), 0);
  EXPECT_EQ(DuplicateGlobalMemory(nullptr), nullptr);
}

struct CropCase {
  const char* name;
  bool clamped;
  // For CropDib, top and bottom count stored rows from the bottom; for CropDibClamped they count
  // from the top. {4, 4, 5, 5} unclamped is therefore the top-right pixel, (4, 0) top-down.
  RECT rect;
  // False means a null handle is expected, and the fields after it are not looked at.
  bool made;
  int width, height;
  int firstX, firstY;  // top-left pixel of the crop, in the source's top-down pixel space
};

class CropCases : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropCases, CutsTheExpectedPixels)
{
  const CropCase& c = GetParam();
  Dib source = NumberedPicture();
  Dib crop(c.clamped ? CropDibClamped(source.Get(), &c.rect) : CropDib(source.Get(), &c.rect));
  ASSERT_EQ(crop.Get() != nullptr, c.made);
  if (!c.made)
    return;
  const BITMAPINFOHEADER h = Header(crop.Get());
  ASSERT_EQ(h.biWidth, c.width);
  ASSERT_EQ(h.biHeight, c.height);
  EXPECT_EQ(h.biSizeImage, DWORD(DibRowBytes(c.width, 24) * c.height));
  EXPECT_EQ(h.biXPelsPerMeter, 7874);
  // In the first case, with origin (1, 2), crop pixel (1, 2) must be the source's (2, 4, 7).
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      EXPECT_EQ(PixelTopDown(crop.Get(), x, y), (Rgb{BYTE(c.firstX + x), BYTE(c.firstY + y), 7})) << x << "," << y;
}

// Stored rows count from the bottom: stored rows 1..3 of a 5-row picture are
// top-down rows 1..3 as well (5 - 4 = 1); stored rows 0..2 are top-down rows 2..4.
INSTANTIATE_TEST_SUITE_P(Table, CropCases,
                         ::testing::Values(CropCase{"StoredRowsFromTheBottom", false, {1, 0, 3, 3}, true, 2, 3, 1, 2},
                                           CropCase{"WholePicture", false, {0, 0, 5, 5}, true, 5, 5, 0, 0},
                                           CropCase{"OnePixel", false, {4, 4, 5, 5}, true, 1, 1, 4, 0},
                                           CropCase{"BeyondTheRight", false, {0, 0, 10, 10}, false, 0, 0, 0, 0},
                                           CropCase{"NegativeLeft", false, {-1, 0, 2, 2}, false, 0, 0, 0, 0},
                                           CropCase{"Empty", false, {2, 2, 2, 4}, false, 0, 0, 0, 0},
                                           CropCase{"ClampedWholeFromOversize", true, {0, 0, 10, 10}, true, 5, 5, 0, 0},
                                           CropCase{"ClampedTopDownRows", true, {1, 0, 3, 2}, true, 2, 2, 1, 0},
                                           CropCase{"ClampedNegativeCorner", true, {-3, -3, 2, 2}, true, 2, 2, 0, 0},
                                           CropCase{"ClampedOutsideIsEmpty", true, {6, 0, 9, 2}, false, 0, 0, 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CropDib, RepacksFourBitPixelsFromTheLeftEdge)
{
  // One row of 7 pixels 1..7: bytes 0x12 0x34 0x56 0x70.
  Dib source = MakeIndexedDib(7, 1, 4, {0x12, 0x34, 0x56, 0x70});
  const RECT rect{1, 0, 6, 1};  // pixels 2..6
  Dib crop(CropDib(source.Get(), &rect));
  ASSERT_TRUE(crop);
  EXPECT_EQ(Header(crop.Get()).biWidth, 5);
  // Five pixels fill 20 bits. The low half of the third byte must be zero and not the neighbouring
  // pixel 7, and one padding byte completes the row.
  EXPECT_EQ(StoredBytes(crop.Get()), (std::vector<BYTE>{0x23, 0x45, 0x60, 0x00}));
  // The colour table travels with the picture.
  CGlobalLock a(source.Get()), b(crop.Get());
  EXPECT_EQ(std::memcmp(static_cast<BYTE*>(a.Data()) + 40, static_cast<BYTE*>(b.Data()) + 40, 16 * 4), 0);
}

TEST(CropDib, RepacksOneBitPixelsFromTheLeftEdge)
{
  // Two rows of 12 pixels; bottom row 1011 0011 1000, top row 0100 1100 0111.
  Dib source = MakeIndexedDib(12, 2, 1, {0xB3, 0x80, 0, 0, 0x4C, 0x70, 0, 0});
  const RECT rect{3, 1, 12, 2};  // the top row's pixels 3..11: 0 1100 0111
  Dib crop(CropDib(source.Get(), &rect));
  ASSERT_TRUE(crop);
  EXPECT_EQ(Header(crop.Get()).biWidth, 9);
  EXPECT_EQ(Header(crop.Get()).biHeight, 1);
  // The nine bits regroup from the left as 0110 0011 and 1, giving 0x63 and 0x80, then two padding
  // bytes.
  EXPECT_EQ(StoredBytes(crop.Get()), (std::vector<BYTE>{0x63, 0x80, 0, 0}));
}

TEST(CropDib, RefusesOtherDepths)
{
  // One row of four 2-bit pixels is well formed and the rectangle lies inside it, so the depth
  // alone can cause the refusal.
  Dib source = MakeIndexedDib(4, 1, 2, {0, 0, 0, 0});
  const RECT rect{0, 0, 2, 1};
  EXPECT_EQ(CropDib(source.Get(), &rect), nullptr);
}

struct BlendCase {
  const char* name;
  BYTE maskValue;
  Rgb foreground;
  Rgb background;
  Rgb expected;
};

class BlendCases : public ::testing::TestWithParam<BlendCase> {};

// Foreground is weighted by mask / 255 and background by (255 - mask) / 255, with each product
// truncated before the sum. The half case tells this apart from truncating once: 100 + 49 is 149,
// while (25600 + 12700) / 255 would give 150.
TEST_P(BlendCases, MixesEachChannelByTheMask)
{
  const BlendCase& c = GetParam();
  Dib back = MakeRgbDib(1, 1, {c.background});
  Dib fore = MakeRgbDib(1, 1, {c.foreground});
  Dib mask = MakeMaskDib(1, 1, {c.maskValue});
  const RECT all{0, 0, 1, 1};
  Dib out(BlendDibsThroughMask(back.Get(), fore.Get(), mask.Get(), &all, &all));
  ASSERT_TRUE(out);
  EXPECT_EQ(PixelTopDown(out.Get(), 0, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlendCases,
    ::testing::Values(BlendCase{"OpaqueCopiesForeground", 255, {10, 20, 30}, {200, 200, 200}, {10, 20, 30}},
                      BlendCase{"TransparentKeepsBackground", 0, {10, 20, 30}, {200, 150, 100}, {200, 150, 100}},
                      // 200 * 128 / 255 = 100, 100 * 127 / 255 = 49, each rounded toward zero.
                      BlendCase{"HalfRoundsEachTermDown", 128, {200, 200, 200}, {100, 100, 100}, {149, 149, 149}},
                      BlendCase{"OneStepAboveTransparent", 1, {255, 0, 255}, {0, 255, 0}, {1, 254, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(BlendDibsThroughMask, StretchesForegroundAndMaskOverTheirRectanglesByNearestPixel)
{
  const Rgb k{9, 9, 9};
  Dib back = MakeRgbDib(6, 2, std::vector<Rgb>(12, k));
  const Rgb a{100, 0, 0}, b{0, 100, 0};
  Dib fore = MakeRgbDib(2, 1, {a, b});
  // Mask 3 wide over columns 0..5: columns 0-1 opaque, 2-3 transparent, 4-5 opaque.
  Dib mask = MakeMaskDib(3, 1, {255, 0, 255});
  // Both rectangles are in background pixels, with row 0 at the top. The foreground's two pixels
  // cover two columns each: a takes columns 1-2 and b takes 3-4.
  const RECT foreRect{1, 0, 5, 1};  // 4 columns, the top row only
  const RECT maskRect{0, 0, 6, 2};
  Dib out(BlendDibsThroughMask(back.Get(), fore.Get(), mask.Get(), &foreRect, &maskRect));
  ASSERT_TRUE(out);
  // Columns 2 and 3 have foreground but a transparent mask, so only 1 and 4 change. Smoothing
  // between pixels would give mixed colours here.
  const Rgb expectedTop[6] = {k, a, k, k, b, k};  // 0 and 5 lie outside the foreground
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(PixelTopDown(out.Get(), x, 0), expectedTop[x]) << "column " << x;
    EXPECT_EQ(PixelTopDown(out.Get(), x, 1), k) << "bottom row, column " << x;
  }
  EXPECT_EQ(Header(out.Get()).biWidth, 6);
  EXPECT_EQ(Header(out.Get()).biHeight, 2);
}

TEST(BlendDibsThroughMask, RefusesMissingOrWrongInputs)
{
  Dib rgb = MakeRgbDib(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
  Dib grey = MakeMaskDib(2, 2, {1, 2, 3, 4});
  const RECT all{0, 0, 2, 2};
  const RECT empty{1, 1, 1, 2};
  // Each case spoils one input of an otherwise valid call, so a null result points to that input.
  // The handles are borrowed from rgb and grey, which outlive the table.
  struct Case {
    const char* name;
    HGLOBAL back, fore, mask;
    const RECT *foreRect, *maskRect;
  } cases[] = {
      {"no background", nullptr, rgb.Get(), grey.Get(), &all, &all},
      {"no mask", rgb.Get(), rgb.Get(), nullptr, &all, &all},
      {"empty foreground rectangle", rgb.Get(), rgb.Get(), grey.Get(), &empty, &all},
      {"empty mask rectangle", rgb.Get(), rgb.Get(), grey.Get(), &all, &empty},
      {"grey background", grey.Get(), rgb.Get(), grey.Get(), &all, &all},
      {"grey foreground", rgb.Get(), grey.Get(), grey.Get(), &all, &all},
      {"colour mask", rgb.Get(), rgb.Get(), rgb.Get(), &all, &all},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendDibsThroughMask(c.back, c.fore, c.mask, c.foreRect, c.maskRect), nullptr) << c.name;
}

TEST(PaintDib, StretchesThePictureOntoTheRectangle)
{
  Dib dib = MakeRgbDib(2, 1, {{255, 0, 0}, {0, 0, 255}});
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 4);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT target{0, 0, 8, 4};
  EXPECT_EQ(PaintDib(dc, dib.Get(), &target), 1);
  // Each source pixel covers four columns, 0-3 and 4-7; both probes stay clear of the border
  // between them.
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 6, 3), RGB(0, 0, 255));
  EXPECT_EQ(PaintDib(dc, nullptr, &target), 0);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
