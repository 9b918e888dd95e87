#include "Dib.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace uqy {

namespace {
const int kMaxSide = 16384;

template <class T>
T Read(const std::string& d, size_t at) {
  T v;
  std::memcpy(&v, d.data() + at, sizeof v);
  return v;
}

size_t RowBytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }
}  // namespace

HGLOBAL NewDib(int width, int height, int bits) {
  const size_t colours = bits == 8 ? 256 : 0;
  const size_t size = sizeof(BITMAPINFOHEADER) + colours * 4 + RowBytes(width, bits) * height;
  HGLOBAL dib = GlobalAlloc(GHND, size + 10);
  if (!dib) return nullptr;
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

void FillDib(HGLOBAL dib, const unsigned char* topDown, int bytesPerPixel) {
  unsigned char* p = static_cast<unsigned char*>(GlobalLock(dib));
  const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(p);
  const size_t row = RowBytes(h->biWidth, h->biBitCount);
  unsigned char* pixels = p + h->biSize + h->biClrUsed * 4;
  const size_t line = static_cast<size_t>(h->biWidth) * bytesPerPixel;
  for (int y = 0; y < h->biHeight; ++y) {
    std::memcpy(pixels + row * (h->biHeight - 1 - y), topDown + line * y, line);
  }
  GlobalUnlock(dib);
}

bool ReadBmp(const std::wstring& path, Picture* out) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t offset = Read<uint32_t>(d, 10);
  const uint32_t header = Read<uint32_t>(d, 14);
  const int32_t width = Read<int32_t>(d, 18);
  int32_t height = Read<int32_t>(d, 22);
  const uint16_t bits = Read<uint16_t>(d, 28);
  const uint32_t compression = Read<uint32_t>(d, 30);
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (header < 40 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && bits == 32)) return false;
  const size_t row = RowBytes(width, bits);
  if (offset > d.size() || d.size() - offset < row * height) return false;
  uint32_t colours = bits <= 8 ? Read<uint32_t>(d, 46) : 0;
  if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
  const size_t table = 14 + header;
  if (bits <= 8 && table + colours * 4 > offset) return false;

  out->width = width;
  out->height = height;
  out->bgr.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    const unsigned char* src =
        reinterpret_cast<const unsigned char*>(d.data()) + offset + row * (topDown ? y : height - 1 - y);
    unsigned char* dst = &out->bgr[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      if (bits == 24) {
        std::memcpy(dst + x * 3, src + x * 3, 3);
      } else if (bits == 32) {
        std::memcpy(dst + x * 3, src + x * 4, 3);
      } else {
        const int perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        const unsigned index = (src[x / perByte] >> shift) & ((1u << bits) - 1);
        if (index < colours) std::memcpy(dst + x * 3, d.data() + table + index * 4, 3);
      }
    }
  }
  return true;
}

Picture ScaleToFit(const Picture& s, int width, int height) {
  if (width <= 0 || height <= 0 || (s.width <= width && s.height <= height)) return s;
  // The larger reduction of the two sides wins, so the whole picture fits.
  int w = width;
  int h = static_cast<int>(static_cast<long long>(s.height) * width / s.width);
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<long long>(s.width) * height / s.height);
  }
  w = std::max(1, w);
  h = std::max(1, h);
  Picture t;
  t.width = w;
  t.height = h;
  t.bgr.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * s.height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * s.width / w);
      std::memcpy(&t.bgr[(static_cast<size_t>(y) * w + x) * 3],
                  &s.bgr[(static_cast<size_t>(sy) * s.width + sx) * 3], 3);
    }
  }
  return t;
}

}  // namespace uqy
