// The image library: layered image files, BMP thumbnails, DIB sizes.
#include <uQY.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The process id in the name keeps test programs running at the same time apart. GetTempPathW ends
// its path with a backslash, so none is added.
std::wstring TempFile(const wchar_t* name)
{
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"uqy-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

// Binary mode keeps a 0x0A byte in the picture data from becoming two bytes. An existing file is
// replaced, and the stream closes on return, so a test can write and load the same path again and
// again.
void WriteFile(const std::wstring& path, const std::string& bytes)
{
  std::ofstream out(path.c_str(), std::ios::binary);
  out << bytes;
}

// Appends the value as it lies in memory, low byte first on Windows. Callers name T explicitly,
// because it decides how many bytes the field takes.
template <class T>
void Put(std::string* s, T v)
{
  s->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// One layer in a single colour; mask is the value given to every byte of its mask plane.
struct LayerSpec {
  std::wstring name;
  int x, y, width, height;
  unsigned char blue, green, red, mask;
};

// Builds the file in memory: magic, version 1 and layer count, then for each layer the name, the
// rectangle, the pixels as blue, green, red from the top row down, and one mask byte for each
// pixel. Rows have no padding, unlike those of a DIB.
std::string LayeredFile(const std::vector<LayerSpec>& layers)
{
  std::string s = "QYLI";
  Put<uint32_t>(&s, 1);
  Put<uint32_t>(&s, static_cast<uint32_t>(layers.size()));
  for (const LayerSpec& l : layers) {
    // The length counts UTF-16 units and no terminator follows the name; the append below takes
    // two bytes for each unit.
    Put<uint16_t>(&s, static_cast<uint16_t>(l.name.size()));
    s.append(reinterpret_cast<const char*>(l.name.data()), l.name.size() * 2);
    Put<int32_t>(&s, l.x);
    Put<int32_t>(&s, l.y);
    Put<int32_t>(&s, l.width);
    Put<int32_t>(&s, l.height);
    // A layer of zero width never enters the loop, so the remainder by l.width is not taken with
    // 0.
    for (int i = 0; i < l.width * l.height; ++i) {
      // The first pixel of each row differs, so row order shows.
      s += static_cast<char>(i % l.width == 0 ? (i / l.width) : l.blue);
      s += static_cast<char>(l.green);
      s += static_cast<char>(l.red);
    }
    s.append(static_cast<size_t>(l.width) * l.height, static_cast<char>(l.mask));
  }
  return s;
}

// A BMP of the given bits per pixel whose pixel (x, y) has the colour index, or the
// colour 0xRRGGBB, f(x, y); bottom-up rows.
std::string Bmp(int width, int height, int bits, unsigned (*f)(int, int))
{
  // Rows are padded to whole groups of four bytes: 9 pixels of 8 bits are 72 bits, rounded up to 3
  // groups, so 12 bytes.
  const int row = ((width * bits + 31) / 32) * 4;
  const int colours = bits <= 8 ? (1 << bits) : 0;
  std::string s = "BM";
  // 54 is the 14-byte file header plus the 40-byte info header; the palette of four bytes a colour
  // lies between them and the pixels.
  Put<uint32_t>(&s, 54 + colours * 4 + row * height);
  Put<uint32_t>(&s, 0);
  Put<uint32_t>(&s, 54 + colours * 4);
  Put<uint32_t>(&s, 40);
  Put<int32_t>(&s, width);
  Put<int32_t>(&s, height);
  Put<uint16_t>(&s, 1);
  Put<uint16_t>(&s, static_cast<uint16_t>(bits));
  // The rest of the info header, from the compression to the important colours. Zero means
  // uncompressed, and a full palette where there is one.
  for (int i = 0; i < 6; ++i)
    Put<uint32_t>(&s, 0);
  // Spreads the greys from black to white: with 256 colours entry i is the grey i, with two
  // colours the entries are 0 and 0xFFFFFF.
  for (int i = 0; i < colours; ++i)
    Put<uint32_t>(&s, static_cast<uint32_t>(i * 0x010101 * (255 / (colours - 1))));
  for (int y = height - 1; y >= 0; --y) {
    std::string r(row, '\0');
    for (int x = 0; x < width; ++x) {
      const unsigned v = f(x, y);
      if (bits == 24) {
        r[x * 3] = static_cast<char>(v & 0xFF);
        r[x * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
        r[x * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
      } else if (bits == 8) {
        r[x] = static_cast<char>(v);
      } else if (bits == 1) {
        // The leftmost pixel is the highest bit: x = 9 sets bit 0x40 of byte 1.
        if (v)
          r[x / 8] = static_cast<char>(r[x / 8] | (0x80 >> (x % 8)));
      }
    }
    s += r;
  }
  return s;
}

// Finds the first pixel byte behind the header and the colour table. It counts on biClrUsed
// holding the real number of entries: 256 puts the pixels at 40 + 1024.
const unsigned char* Pixels(const void* dib)
{
  const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(dib);
  return static_cast<const unsigned char*>(dib) + h->biSize + h->biClrUsed * 4;
}

// Writes three layers of different sizes and compares what the loader returns, including the
// change from the file's top-down rows to the bottom-up rows of a DIB.
TEST(LayeredImage, LayersWithNamesPositionsPicturesAndMasks)
{
  const std::wstring path = TempFile(L"layers.UI");
  WriteFile(path, LayeredFile({{L"rado~normal", 0, 0, 100, 30, 10, 20, 30, 255},
                               {L"margin", 10, 10, 80, 10, 1, 2, 3, 128},
                               {L"ListView_SortAn", 5, 6, 7, 5, 40, 50, 60, 0}}));
  HGLOBAL image = QyLoadPsdFileAsImage(path.c_str());
  ASSERT_NE(image, nullptr);
  const QyImageData* data = static_cast<const QyImageData*>(GlobalLock(image));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->size, sizeof(QyImageData));
  ASSERT_EQ(data->layerCount, 3u);
  const struct {
    const wchar_t* name;
    int x, y, width, height;
    unsigned char green, mask;
  } cases[] = {{L"rado~normal", 0, 0, 100, 30, 20, 255},
               {L"margin", 10, 10, 80, 10, 2, 128},
               {L"ListView_SortAn", 5, 6, 7, 5, 50, 0}};
  for (int i = 0; i < 3; ++i) {
    const QyLayer& l = data->layers[i];
    EXPECT_STREQ(l.name, cases[i].name);
    EXPECT_EQ(l.x, cases[i].x);
    EXPECT_EQ(l.y, cases[i].y);
    int w = 0, h = 0;
    ASSERT_EQ(QyDibGetSize(l.colour, &w, &h), 1);
    EXPECT_EQ(w, cases[i].width);
    EXPECT_EQ(h, cases[i].height);
    const void* colour = GlobalLock(l.colour);
    const BITMAPINFOHEADER* ch = static_cast<const BITMAPINFOHEADER*>(colour);
    EXPECT_EQ(ch->biBitCount, 24);
    EXPECT_EQ(ch->biClrUsed, 0u);
    // The stored row is rounded up to four bytes: a width of 7 takes 21 bytes and is stored in 24.
    const int row = (w * 3 + 3) & ~3;
    // Bottom-up: the last stored row is the top row (its first blue byte is 0).
    EXPECT_EQ(Pixels(colour)[row * (h - 1)], 0);
    EXPECT_EQ(Pixels(colour)[0], h - 1) << "the bottom row comes first";
    // Byte 4 is the green of the second pixel, which has the layer's plain colour.
    EXPECT_EQ(Pixels(colour)[4], cases[i].green);
    GlobalUnlock(l.colour);
    const void* mask = GlobalLock(l.mask);
    const BITMAPINFOHEADER* mh = static_cast<const BITMAPINFOHEADER*>(mask);
    EXPECT_EQ(mh->biBitCount, 8);
    EXPECT_EQ(mh->biClrUsed, 256u);
    // Entry 200 lies 800 bytes into the table behind the 40-byte header, and its first byte must
    // be the grey 200.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(mask)[40 + 200 * 4], 200) << "grey table";
    EXPECT_EQ(Pixels(mask)[0], cases[i].mask);
    GlobalUnlock(l.mask);
  }
  GlobalUnlock(image);
  QyImageDelete(image);
  // Deleting null must do nothing.
  QyImageDelete(nullptr);
  DeleteFileW(path.c_str());
}

TEST(LayeredImage, DamagedFilesAreRefused)
{
  const std::string good = LayeredFile({{L"a", 0, 0, 4, 4, 1, 1, 1, 255}});
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badVersion = good;
  // Byte 4 is the low byte of the version, just behind the four letters.
  badVersion[4] = 2;
  std::string zeroWidth = LayeredFile({{L"a", 0, 0, 0, 4, 1, 1, 1, 255}});
  std::string huge = LayeredFile({{L"a", 0, 0, 1, 1, 1, 1, 1, 255}});
  // The width lies behind the three leading fields, the name's length, its one letter, and x and
  // y: 12 + 2 + 2 + 8 = offset 24.
  std::memcpy(&huge[4 + 4 + 4 + 2 + 2 + 8], "\x00\x00\x01\x00", 4);  // width 65536
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"magic", badMagic},
      {"version", badVersion},
      {"cut in the pixels", good.substr(0, good.size() - 1)},
      {"cut in the header", good.substr(0, 10)},
      {"zero width", zeroWidth},
      {"too large", huge},
  };
  const std::wstring path = TempFile(L"bad.UI");
  for (const auto& c : cases) {
    WriteFile(path, c.bytes);
    HGLOBAL image = QyLoadPsdFileAsImage(path.c_str());
    EXPECT_EQ(image, nullptr) << c.what;
    // Keeps a wrongly accepted file from leaking its image while the other cases run.
    if (image)
      QyImageDelete(image);
  }
  DeleteFileW(path.c_str());
  EXPECT_EQ(QyLoadPsdFileAsImage(TempFile(L"missing.UI").c_str()), nullptr);
  EXPECT_EQ(QyLoadPsdFileAsImage(nullptr), nullptr);
}

// The asked size is a box the picture must fit with its proportions kept. For 40 by 20, a box of
// 40 by 5 allows a quarter, so 10 by 5; a box of 100 by 100 does not enlarge it, and 0 by 0 asks
// for full size.
TEST(BmpThumbnail, FullSizeAndScaledDown)
{
  const std::wstring path = TempFile(L"splash.bmp");
  WriteFile(path, Bmp(40, 20, 24, [](int x, int y) -> unsigned { return x < 20 ? 0xFF0000 : 0x0000FF; }));
  const struct {
    int askWidth, askHeight, width, height;
  } cases[] = {{0, 0, 40, 20}, {20, 20, 20, 10}, {40, 5, 10, 5}, {100, 100, 40, 20}};
  for (const auto& c : cases) {
    HGLOBAL dib = QyLoadBmpFileThumbnail(path.c_str(), c.askWidth, c.askHeight);
    ASSERT_NE(dib, nullptr);
    int w = 0, h = 0;
    ASSERT_EQ(QyDibGetSize(dib, &w, &h), 1);
    EXPECT_EQ(w, c.width) << c.askWidth << "x" << c.askHeight;
    EXPECT_EQ(h, c.height) << c.askWidth << "x" << c.askHeight;
    const void* p = GlobalLock(dib);
    EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(p)->biBitCount, 24);
    // At least, not exactly: GlobalSize may report more than was asked for when the block was
    // allocated.
    EXPECT_GE(GlobalSize(dib), 40u + ((w * 3 + 3) & ~3) * h);
    // Left half red (blue 0, red 255), right half blue.
    EXPECT_EQ(Pixels(p)[2], 255);
    EXPECT_EQ(Pixels(p)[(w - 1) * 3], 255);
    GlobalUnlock(dib);
    GlobalFree(dib);
  }
  DeleteFileW(path.c_str());
}

TEST(BmpThumbnail, PalettePicturesBecome24Bit)
{
  const std::wstring path = TempFile(L"grey.bmp");
  WriteFile(path, Bmp(9, 3, 8, [](int x, int) -> unsigned { return x * 20; }));
  HGLOBAL dib = QyLoadBmpFileThumbnail(path.c_str(), 0, 0);
  ASSERT_NE(dib, nullptr);
  const void* p = GlobalLock(dib);
  EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(p)->biBitCount, 24);
  // Pixel 4 of the row has index 80, and entry 80 of the palette is the grey 80.
  EXPECT_EQ(Pixels(p)[3 * 4], 80) << "entry 80 of the grey table";
  GlobalUnlock(dib);
  GlobalFree(dib);

  // Ten one-bit pixels need a second byte: just the last pixel is set, so it alone becomes white.
  WriteFile(path, Bmp(10, 2, 1, [](int x, int) -> unsigned { return x == 9; }));
  dib = QyLoadBmpFileThumbnail(path.c_str(), 0, 0);
  ASSERT_NE(dib, nullptr);
  p = GlobalLock(dib);
  EXPECT_EQ(Pixels(p)[0], 0);
  EXPECT_EQ(Pixels(p)[9 * 3], 255);
  GlobalUnlock(dib);
  GlobalFree(dib);
  DeleteFileW(path.c_str());
}

TEST(BmpThumbnail, UnreadableFilesGiveNothing)
{
  const std::wstring path = TempFile(L"bad.bmp");
  std::string good = Bmp(4, 4, 24, [](int, int) -> unsigned { return 0; });
  std::string rle = good;
  // Offset 30 is the compression field, 16 bytes into the info header; 1 stands for run-length
  // coding.
  rle[30] = 1;  // compressed
  // An empty file, one with the right letters but no full header, one that lacks its last 5 pixel
  // bytes, and the compressed one.
  const std::string cases[] = {"", "BMnot a picture", good.substr(0, good.size() - 5), rle};
  for (const std::string& bytes : cases) {
    WriteFile(path, bytes);
    EXPECT_EQ(QyLoadBmpFileThumbnail(path.c_str(), 0, 0), nullptr);
  }
  DeleteFileW(path.c_str());
  EXPECT_EQ(QyLoadBmpFileThumbnail(nullptr, 0, 0), nullptr);
  EXPECT_EQ(QyDibGetSize(nullptr, nullptr, nullptr), 0);
}

}  // namespace
