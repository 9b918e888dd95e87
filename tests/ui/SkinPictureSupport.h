// Pictures for the skin image and owner-drawn control tests: packed DIBs
// drawn pixel by pixel, layered images in memory and as files of the image
// library's format, and reading pixels back.
#pragma once

#include "DibPicture.h"
#include "GlobalLock.h"

#include <uQY.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using PixelFunction = std::function<COLORREF(int x, int y)>;  // top-down
using MaskFunction = std::function<BYTE(int x, int y)>;

// The pixels of a packed DIB follow the header and its colour table. A zero biClrUsed means the
// full table up to 8 bits per pixel, so an 8-bit mask skips 256 entries, or 1024 bytes, and a
// 24-bit picture skips none.
inline BYTE* DibBits(void* header)
{
  auto* h = static_cast<BITMAPINFOHEADER*>(header);
  const DWORD entries = h->biClrUsed ? h->biClrUsed : (h->biBitCount <= 8 ? 1u << h->biBitCount : 0);
  return reinterpret_cast<BYTE*>(h) + h->biSize + entries * sizeof(RGBQUAD);
}

// The caller owns the returned handle and releases it with GlobalFree. The lock ends when the
// function returns, so the handle comes back unlocked.
inline HGLOBAL DrawDib(int width, int height, const PixelFunction& pixel)
{
  HGLOBAL dib = CreateSolidDib(width, height, 0, 0);
  CGlobalLock lock(dib);
  BYTE* bits = DibBits(lock.Data());
  const LONG row = DibRowBytes(width, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixel(x, y);
      // DIB rows are stored bottom-up: with height 4, the top row y = 0 goes to stored row 3. The
      // row step includes the padding, so it can be more than 3 * width.
      BYTE* p = bits + (height - 1 - y) * row + 3 * x;
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  return dib;
}

// As DrawDib, but with one byte per pixel. The byte is stored as the function gives it, without a
// look at the colour table.
inline HGLOBAL DrawMask(int width, int height, const MaskFunction& value)
{
  HGLOBAL dib = CreateSolidDib(width, height, 0, 1);
  CGlobalLock lock(dib);
  BYTE* bits = DibBits(lock.Data());
  const LONG row = DibRowBytes(width, 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bits[(height - 1 - y) * row + x] = value(x, y);
  return dib;
}

// The pixel at (x, y) counted from the top of a 24-bit picture.
inline COLORREF DibPixel(HGLOBAL dib, int x, int y)
{
  CGlobalLock lock(dib);
  auto* h = static_cast<BITMAPINFOHEADER*>(lock.Data());
  const LONG row = DibRowBytes(h->biWidth, 24);
  // Expects a positive biHeight, which means bottom-up rows, and a point inside the picture. The
  // bytes are stored blue, green, red, hence the reversed indexes below.
  const BYTE* p = DibBits(h) + (h->biHeight - 1 - y) * row + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

// Both functions get coordinates relative to the layer's own top left corner, not to the image.
// Both must be set, as calling an empty std::function throws.
struct TestLayer {
  std::wstring name;
  int x, y, width, height;
  PixelFunction colour;
  MaskFunction mask;
};

inline MaskFunction Opaque()
{
  return [](int, int) -> BYTE { return 255; };
}

inline PixelFunction Solid(COLORREF c)
{
  // Captured by value, so the function can outlive the call that made it.
  return [c](int, int) { return c; };
}

// A layered image in memory, as the image library's loader builds one; frees
// itself and its pictures.
class CTestLayeredImage {
 public:
  explicit CTestLayeredImage(const std::vector<TestLayer>& layers)
  {
    // QyImageData already holds the first layer, so three layers add room for two. The empty case
    // is kept apart because 0 - 1 would wrap to a huge size.
    const size_t size = sizeof(QyImageData) + sizeof(QyLayer) * (layers.empty() ? 0 : layers.size() - 1);
    // GHND zeroes the block. The name copy below relies on this: wcsncpy adds no terminator to a
    // name that fills its limit, and the zero behind it ends the text.
    m_block = GlobalAlloc(GHND, size);
    // The block stays locked for the object's whole life, which keeps m_data valid.
    m_data = static_cast<QyImageData*>(GlobalLock(m_block));
    m_data->size = sizeof(QyImageData);
    m_data->layerCount = static_cast<uint32_t>(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
      QyLayer& out = m_data->layers[i];
      wcsncpy(out.name, layers[i].name.c_str(), QY_LAYER_NAME_CHARS - 1);
      out.x = layers[i].x;
      out.y = layers[i].y;
      out.colour = DrawDib(layers[i].width, layers[i].height, layers[i].colour);
      out.mask = DrawMask(layers[i].width, layers[i].height, layers[i].mask);
    }
  }
  ~CTestLayeredImage()
  {
    // The pictures go first, since their handles are read from the block that is freed last.
    for (uint32_t i = 0; i < m_data->layerCount; ++i) {
      GlobalFree(m_data->layers[i].colour);
      GlobalFree(m_data->layers[i].mask);
    }
    GlobalUnlock(m_block);
    GlobalFree(m_block);
  }
  // A copy would free the same handles a second time.
  CTestLayeredImage(const CTestLayeredImage&) = delete;
  CTestLayeredImage& operator=(const CTestLayeredImage&) = delete;
  QyImageData* Data() const { return m_data; }

 private:
  HGLOBAL m_block = nullptr;
  QyImageData* m_data = nullptr;
};

// Writes the layers as a layered image file; true on success.
inline bool WriteLayeredImageFile(const std::wstring& path, const std::vector<TestLayer>& layers)
{
  // The whole file is put together in memory, so a single write and its byte count decide about
  // success.
  std::string out = "QYLI";
  auto put32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  put32(1);
  put32(static_cast<uint32_t>(layers.size()));
  for (const TestLayer& l : layers) {
    // The length counts characters, not bytes, and no terminator follows: a name of 3 characters
    // gives the length 3 and then 6 bytes. It must fit in 16 bits.
    const uint16_t length = static_cast<uint16_t>(l.name.size());
    out.append(reinterpret_cast<const char*>(&length), 2);
    out.append(reinterpret_cast<const char*>(l.name.data()), l.name.size() * 2);
    put32(l.x);
    put32(l.y);
    put32(l.width);
    put32(l.height);
    // Unlike in a DIB, the rows run top-down and have no padding. A 2 x 2 layer gives 12 colour
    // bytes, followed by 4 mask bytes.
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) {
        const COLORREF c = l.colour(x, y);
        out.push_back(static_cast<char>(GetBValue(c)));
        out.push_back(static_cast<char>(GetGValue(c)));
        out.push_back(static_cast<char>(GetRValue(c)));
      }
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x)
        out.push_back(static_cast<char>(l.mask(x, y)));
  }
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file)
    return false;
  const bool written = fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts too, because buffered bytes may reach the disk only then.
  return fclose(file) == 0 && written;
}
