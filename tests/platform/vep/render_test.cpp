// The sample skin drawn into its window, rendered to a BMP file that is kept as a
// test artefact ("artefacts\vep-sample.bmp" beside the programs), and checked at
// points whose colours the skin fixes.
#include <gtest/gtest.h>

#include <string>

#include "../../common/TestFiles.h"
#include "SkinWindow.h"

namespace {

struct Bitmap {
  int width = 0, height = 0;
  std::string bytes;
  COLORREF At(int x, int y) const
  {  // bottom-up 24-bit rows
    const int row = (width * 3 + 3) & ~3;
    const size_t at = 54 + static_cast<size_t>(height - 1 - y) * row + x * 3;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return RGB(p[2], p[1], p[0]);
  }
};

Bitmap ReadBmp(const std::wstring& path)
{
  Bitmap b;
  b.bytes = ReadBytes(path);
  if (b.bytes.size() > 54) {
    b.width = *reinterpret_cast<const int32_t*>(&b.bytes[18]);
    b.height = *reinterpret_cast<const int32_t*>(&b.bytes[22]);
  }
  return b;
}

std::wstring ArtefactPath(const wchar_t* name)
{
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  *wcsrchr(path, L'\\') = L'\0';
  std::wstring folder = std::wstring(path) + L"\\artefacts";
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

TEST(SampleRendering, RenderRefusesNoWindow) { EXPECT_EQ(VepTestRenderWindow(nullptr, L"x.bmp"), 0); }

}  // namespace
