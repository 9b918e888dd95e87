/*
 * Builds packed DIBs in global memory, fills them from top-down pixels, and reads and shrinks
 * plain pictures. NewDib and FillDib share one row-size calculation, so the space allocated and
 * the rows written agree. FillDib finds the pixels from the header NewDib wrote: header, colour
 * table, then padded rows.
 */
#include "Dib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "BmpFile.h"

namespace uqy {

namespace {
// DIB rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which gives 4 units
// or 16 bytes.
size_t RowBytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }
}  // namespace

HGLOBAL NewDib(int width, int height, int bits)
{
  const size_t colours = bits == 8 ? 256 : 0;
  const size_t size = sizeof(BITMAPINFOHEADER) + colours * 4 + RowBytes(width, bits) * height;
  // GHND zeroes the block, so row padding and the fourth byte of each colour entry stay 0.
  HGLOBAL dib = GlobalAlloc(GHND, size + 10);
  if (!dib)
    return nullptr;
  unsigned char* p = static_cast<unsigned char*>(GlobalLock(dib));
  BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<WORD>(bits);
  h->biCompression = BI_RGB;
  h->biSizeImage = static_cast<DWORD>(RowBytes(width, bits) * height);
  h->biXPelsPerMeter = h->biYPelsPerMeter = 7874;
  h->biClrUsed = static_cast<DWORD>(colours);
  for (size_t i = 0; i < colours; ++i) {
    unsigned char* entry = p + sizeof(BITMAPINFOHEADER) + i * 4;
    entry[0] = entry[1] = entry[2] = static_cast<unsigned char>(i);
  }
  GlobalUnlock(dib);
  return dib;
}

void FillDib(HGLOBAL dib, const unsigned char* topDown, int bytesPerPixel)
{
  unsigned char* p = static_cast<unsigned char*>(GlobalLock(dib));
  const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(p);
  const size_t row = RowBytes(h->biWidth, h->biBitCount);
  unsigned char* pixels = p + h->biSize + h->biClrUsed * 4;
  const size_t line = static_cast<size_t>(h->biWidth) * bytesPerPixel;
  for (int y = 0; y < h->biHeight; ++y) {
    // A positive height means bottom-up rows, so source row 0 goes to the last place. Only the
    // pixel bytes are copied, not the padding.
    std::memcpy(pixels + row * (h->biHeight - 1 - y), topDown + line * y, line);
  }
  GlobalUnlock(dib);
}

bool ReadBmp(const std::wstring& path, Picture* out)
{
  BmpPixels pixels;
  // On failure the caller's picture is left as it was.
  if (!ReadBmpFile(path, &pixels, nullptr))
    return false;
  out->width = pixels.width;
  out->height = pixels.height;
  out->bgr = std::move(pixels.bgr);
  return true;
}

Picture ScaleToFit(const Picture& s, int width, int height)
{
  // Pictures are never enlarged: one that already fits comes back as a copy, as it does for an
  // empty box.
  if (width <= 0 || height <= 0 || (s.width <= width && s.height <= height))
    return s;
  // The larger reduction of the two sides wins, so the whole picture fits.
  int w = width;
  // For 800x600 into 400x200, the width gives a height of 300, which is too tall, so the height
  // becomes 200 and the width 266.
  int h = static_cast<int>(static_cast<long long>(s.height) * width / s.width);
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<long long>(s.width) * height / s.height);
  }
  // A very flat picture can round to 0: 1000x1 into 100x100 gives height 0, raised to 1.
  w = std::max(1, w);
  h = std::max(1, h);
  Picture t;
  t.width = w;
  t.height = h;
  t.bgr.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    // Takes the nearest source row without blending; y < h keeps sy below the source height.
    const int sy = static_cast<int>(static_cast<long long>(y) * s.height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * s.width / w);
      std::memcpy(&t.bgr[(static_cast<size_t>(y) * w + x) * 3], &s.bgr[(static_cast<size_t>(sy) * s.width + sx) * 3],
                  3);
    }
  }
  return t;
}

}  // namespace uqy
