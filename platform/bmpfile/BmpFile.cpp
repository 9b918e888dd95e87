/*
 * Loads a whole BMP file into memory, checks its header and expands the picture to three bytes a
 * pixel, top row first. Every size, format and length check comes before the first write to the
 * result, so a failed read leaves the caller's pixels as they were. The checks also set the bounds
 * that the copying loop relies on, since the loop tests only palette indices.
 */
#include "BmpFile.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
const int kMaxSide = 16384;

template <class T>
T Read(const std::string& data, size_t at)
{
  T v;
  // Copied bytewise because header fields lie at unaligned offsets such as 10 and 14; the caller
  // makes sure that the bytes exist.
  std::memcpy(&v, data.data() + at, sizeof v);
  return v;
}

// Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 = 3 words, or
// 12 bytes.
size_t RowBytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

bool Fail(std::wstring* error, const std::wstring& text)
{
  if (error)
    *error = text;
  return false;
}
}  // namespace

bool ReadBmpFile(const std::wstring& path, BmpPixels* out, std::wstring* error)
{
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in)
    return Fail(error, L"cannot open " + path);
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
    return Fail(error, path + L" is not a BMP file");

  const uint32_t offset = Read<uint32_t>(d, 10);
  const uint32_t header = Read<uint32_t>(d, 14);
  const int32_t width = Read<int32_t>(d, 18);
  int32_t height = Read<int32_t>(d, 22);
  const uint16_t bits = Read<uint16_t>(d, 28);
  const uint32_t compression = Read<uint32_t>(d, 30);
  const bool topDown = height < 0;
  if (topDown)
    height = -height;
  if (header < 40 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return Fail(error, path + L": picture size out of range");
  if ((bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
      (compression != BI_RGB && !(compression == BI_BITFIELDS && bits == 32)))
    return Fail(error, path + L": only uncompressed 1, 4, 8, 24 and 32-bit pictures are read");
  const size_t row = RowBytes(width, bits);
  // The offset is tested first, as the unsigned subtraction would otherwise wrap.
  if (offset > d.size() || d.size() - offset < row * height)
    return Fail(error, path + L" is cut short");
  uint32_t colours = bits <= 8 ? Read<uint32_t>(d, 46) : 0;
  // A count of zero or one too large for the depth means a full palette, 256 entries at 8 bits.
  if (bits <= 8 && (colours == 0 || colours > (1u << bits)))
    colours = 1u << bits;
  const size_t table = 14 + header;
  if (bits <= 8 && table + colours * 4 > offset)
    return Fail(error, path + L": colour table missing");

  out->width = width;
  out->height = height;
  out->bgr.assign(static_cast<size_t>(width) * height * 3, 0);
  out->alpha.clear();
  if (bits == 32)
    out->alpha.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const unsigned char* src =
        reinterpret_cast<const unsigned char*>(d.data()) + offset + row * (topDown ? y : height - 1 - y);
    unsigned char* dst = &out->bgr[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      if (bits == 24) {
        std::memcpy(dst + x * 3, src + x * 3, 3);
      } else if (bits == 32) {
        std::memcpy(dst + x * 3, src + x * 4, 3);
        out->alpha[static_cast<size_t>(y) * width + x] = src[x * 4 + 3];
      } else {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int shift = (perByte - 1 - x % perByte) * bits;
        const unsigned index = (src[x / perByte] >> shift) & ((1u << bits) - 1);
        // An index past the palette leaves the pixel black from the initial fill.
        if (index < colours)
          std::memcpy(dst + x * 3, d.data() + table + index * 4, 3);
      }
    }
  }
  return true;
}
