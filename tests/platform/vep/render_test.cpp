// The sample skin drawn into its window, rendered to a BMP file that is kept as a
// test artefact ("artefacts\vep-sample.bmp" beside the programs), and checked at
// points whose colours the skin fixes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "../../common/TestFiles.h"
#include "SkinWindow.h"

namespace {

// A bottom-up 24-bit BMP file as the render hook writes it.
struct Bitmap {
  int width = 0, height = 0;
  size_t pixels = 0, row = 0;  // where the rows start, and the length of one
  std::string bytes;
  // The colour of the point; CLR_INVALID outside the picture.
  COLORREF At(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= width || y >= height)
      return CLR_INVALID;
    const size_t at = pixels + static_cast<size_t>(height - 1 - y) * row + static_cast<size_t>(x) * 3;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return RGB(p[2], p[1], p[0]);
  }
};

uint32_t Field(const std::string& bytes, size_t at, size_t size)
{
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// The picture of a file's bytes; a file of another kind, or one shorter than
// the rows its header names, is no picture (0 by 0).
Bitmap ParseBmp(std::string bytes)
{
  constexpr size_t kHeaders = 14 + 40;  // file header, information header
  constexpr int kLargest = 1 << 14;
  Bitmap b;
  if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M')
    return b;
  const size_t pixels = Field(bytes, 10, 4);
  const int width = static_cast<int32_t>(Field(bytes, 18, 4));
  const int height = static_cast<int32_t>(Field(bytes, 22, 4));
  if (Field(bytes, 14, 4) < 40 || Field(bytes, 28, 2) != 24 || Field(bytes, 30, 4) != BI_RGB || pixels < kHeaders ||
      width <= 0 || height <= 0 || width > kLargest || height > kLargest)
    return b;
  const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  if (pixels > bytes.size() || (bytes.size() - pixels) / row < static_cast<size_t>(height))
    return b;
  b.width = width;
  b.height = height;
  b.pixels = pixels;
  b.row = row;
  b.bytes = std::move(bytes);
  return b;
}

Bitmap ReadBmp(const std::wstring& path) { return ParseBmp(ReadBytes(path)); }

std::wstring ArtefactPath(const wchar_t* name)
{
  const std::wstring folder = BinFile(L"artefacts");
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\" + name;
}

TEST(SampleRendering, WindowDrawsTheSkin)
{
  FrameworkSession session;
  SkinWindow window(session.Engine(), L"sample.aui");
  ASSERT_NE(window.Root(), nullptr);
  HWND hwnd = window.Window();
  vep::SetCheck(window.Find("chck_schedule"), 1);
  vep::SetListSelection(window.Find("listbox_files"), 1);
  vep::SetScrollPos(window.Find("vscrl_files"), 4);
  VepTestPump(50);

  const std::wstring path = ArtefactPath(L"vep-sample.bmp");
  ASSERT_EQ(VepTestRenderWindow(hwnd, path.c_str()), 1);
  Bitmap shot = ReadBmp(path);
  ASSERT_EQ(shot.width, 560);
  ASSERT_EQ(shot.height, 420);

  auto centreOf = [&](const char* name, int dx = 0, int dy = 0) {
    POINT p{};
    SIZE s{};
    vep::GetElementPosition(window.Find(name), &p);
    vep::GetElementSize(window.Find(name), &s);
    return POINT{p.x + s.cx / 2 + dx, p.y + s.cy / 2 + dy};
  };
  const struct {
    const char* where;
    POINT point;
    COLORREF colour;
  } cases[] = {
      {"window background", {200, 400}, RGB(0xF4, 0xF1, 0xEC)},
      {"drag bar", {480, 3}, RGB(0x3A, 0x5A, 0x80)},
      // An area that hosts a native window is left to it (the background shows).
      {"native-host area", centreOf("cata_native"), RGB(0xF4, 0xF1, 0xEC)},
      {"close button", centreOf("butn_close", -8, -6), RGB(0x3A, 0x5A, 0x80)},
      // The button picture's first state: its top row is light, its frame dark.
      {"button picture frame", {362, 40}, RGB(0x20, 0x40, 0x60)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shot.At(c.point.x, c.point.y), c.colour) << c.where;
  }
  // The selected list row is drawn in the highlight colour.
  POINT list{};
  vep::GetElementPosition(window.Find("listbox_files"), &list);
  EXPECT_EQ(shot.At(list.x + 280, list.y + 18 + 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(shot.At(list.x + 280, list.y + 2), GetSysColor(COLOR_HIGHLIGHT));
  // The native edit's text is in the picture: dark pixels inside the edit.
  POINT edit = centreOf("edit_name");
  int dark = 0;
  for (int x = edit.x - 95; x < edit.x + 95; ++x) {
    for (int y = edit.y - 8; y < edit.y + 8; ++y) {
      if (GetRValue(shot.At(x, y)) < 100)
        ++dark;
    }
  }
  EXPECT_GT(dark, 20) << "the edit's text was not drawn";
}

TEST(SampleRendering, ADisabledColouredButtonIsFlatAndPale)
{
  FrameworkSession session;
  SkinWindow window(session.Engine(), L"sample.aui");
  ASSERT_NE(window.Root(), nullptr);
  VepObj close = window.Find("butn_close");
  POINT p{};
  vep::GetElementPosition(close, &p);
  const std::wstring path = ArtefactPath(L"vep-disabled-button.bmp");
  COLORREF face[2] = {}, edge[2] = {};
  for (int enabled : {1, 0}) {
    vep::EnableElement(close, enabled);
    VepTestPump(50);
    ASSERT_EQ(VepTestRenderWindow(window.Window(), path.c_str()), 1);
    Bitmap shot = ReadBmp(path);
    face[enabled] = shot.At(p.x + 2, p.y + 3);
    edge[enabled] = shot.At(p.x, p.y + 10);
  }
  EXPECT_EQ(face[1], RGB(0x3A, 0x5A, 0x80));
  EXPECT_EQ(face[0], RGB(0xE4, 0xE7, 0xEB)) << "not the dark blue of a button that can be pressed";
  EXPECT_NE(edge[0], face[0]) << "its outline stays visible";
}

// A bar whose page holds its whole range has nothing to scroll and shows no
// thumb; with more than a page, or without a page, the thumb is drawn.
TEST(SampleRendering, ABarWithNothingToScrollShowsNoThumb)
{
  FrameworkSession session;
  SkinWindow window(session.Engine(), L"sample.aui");
  ASSERT_NE(window.Root(), nullptr);
  VepObj bar = window.Find("vscrl_files");
  POINT p{};
  SIZE s{};
  vep::GetElementPosition(bar, &p);
  vep::GetElementSize(bar, &s);
  const std::wstring path = ArtefactPath(L"vep-bar-thumb.bmp");
  const struct {
    const char* name;
    int maximum, page, position;
    bool thumb;
  } cases[] = {
      {"one line in a page of five", 1, 5, 0, false},
      {"a page as long as the range", 4, 4, 2, false},
      {"more than a page", 40, 5, 20, true},
      {"no page", 40, 0, 20, true},
      {"nothing at all", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VepScrollRecord record{sizeof record, VEP_SCROLL_ALL, 0, c.maximum, c.position, c.page, 1, c.page};
    ASSERT_TRUE(vep::SetScrollInfo(bar, &record));
    VepTestPump(50);
    ASSERT_EQ(VepTestRenderWindow(window.Window(), path.c_str()), 1);
    const Bitmap shot = ReadBmp(path);
    // The middle of the bar: the thumb's face where one is drawn, else the track.
    const COLORREF middle = shot.At(p.x + s.cx / 2, p.y + s.cy / 2);
    EXPECT_EQ(middle == GetSysColor(COLOR_BTNFACE), c.thumb) << std::hex << middle;
    EXPECT_EQ(middle == RGB(232, 232, 232), !c.thumb) << std::hex << middle;
  }
}

// The bytes of a BMP file of that size whose pixel (x, y) is RGB(x, y, 7),
// its header as the render hook writes it.
std::string BmpBytes(int width, int height)
{
  const int row = (width * 3 + 3) & ~3;
  std::string bytes(54 + row * height, '\0');
  auto put = [&](size_t at, uint32_t value, size_t size) {
    for (size_t i = 0; i < size; ++i)
      bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(height - 1 - y) * row + x * 3;
      bytes[at] = 7;
      bytes[at + 1] = static_cast<char>(y);
      bytes[at + 2] = static_cast<char>(x);
    }
  }
  return bytes;
}

TEST(RenderedPictureFile, IsReadWithinItsBytesOnly)
{
  const Bitmap whole = ParseBmp(BmpBytes(3, 2));
  ASSERT_EQ(whole.width, 3);
  ASSERT_EQ(whole.height, 2);
  EXPECT_EQ(whole.At(0, 0), RGB(0, 0, 7));
  EXPECT_EQ(whole.At(2, 1), RGB(2, 1, 7));
  for (POINT outside : {POINT{-1, 0}, POINT{3, 0}, POINT{0, 2}, POINT{0, -1}})
    EXPECT_EQ(whole.At(outside.x, outside.y), CLR_INVALID) << outside.x << "," << outside.y;

  const std::string large = BmpBytes(560, 420);
  std::string foreign = BmpBytes(3, 2);
  foreign[0] = 'X';
  std::string deeper = BmpBytes(3, 2);
  deeper[28] = 32;
  std::string upsideDown = BmpBytes(3, 2);
  upsideDown[25] = upsideDown[24] = upsideDown[23] = '\xFF';
  upsideDown[22] = static_cast<char>(-2);
  std::string pastTheEnd = BmpBytes(3, 2);
  pastTheEnd[10] = 60;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a header alone", large.substr(0, 54)},
      {"the last row cut short", large.substr(0, large.size() - 1)},
      {"too short for a header", large.substr(0, 40)},
      {"no file", ""},
      {"another signature", foreign},
      {"32 bits a pixel", deeper},
      {"rows top-down", upsideDown},
      {"rows that start too late", pastTheEnd},
  };
  for (const auto& c : cases) {
    const Bitmap b = ParseBmp(c.bytes);
    EXPECT_EQ(b.width, 0) << c.what;
    EXPECT_EQ(b.height, 0) << c.what;
    EXPECT_EQ(b.At(0, 0), CLR_INVALID) << c.what;
  }
}

TEST(SampleRendering, RenderRefusesNoWindow) { EXPECT_EQ(VepTestRenderWindow(nullptr, L"x.bmp"), 0); }

}  // namespace
