#include "Image.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace vepcore {

Image::Image() : Object(VEP_TYPE_IMAGE) {}

Object* Image::Copy() const {
  Image* copy = new Image();
  copy->width = width;
  copy->height = height;
  copy->bgr = bgr;
  copy->mask = mask;
  return copy;
}

bool Image::Assign(int w, int h, const unsigned char* topRow, int rowStep) {
  if (w <= 0 || h <= 0 || !topRow) return false;
  width = w;
  height = h;
  bgr.assign(static_cast<size_t>(w) * h * 3, 0);
  mask.clear();
  for (int y = 0; y < h; ++y) {
    std::memcpy(&bgr[static_cast<size_t>(y) * w * 3], topRow + static_cast<ptrdiff_t>(y) * rowStep,
                static_cast<size_t>(w) * 3);
  }
  return true;
}

namespace {
template <class T>
T Read(const std::string& data, size_t at) {
  T v;
  std::memcpy(&v, data.data() + at, sizeof v);
  return v;
}
}  // namespace

bool LoadBmpFile(const std::wstring& path, Image* image, std::wstring* error) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) {
    *error = L"cannot open " + path;
    return false;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') {
    *error = path + L" is not a BMP file";
    return false;
  }
  const uint32_t offset = Read<uint32_t>(data, 10);
  const uint32_t headerSize = Read<uint32_t>(data, 14);
  const int32_t w = Read<int32_t>(data, 18);
  int32_t h = Read<int32_t>(data, 22);
  const uint16_t bits = Read<uint16_t>(data, 28);
  const uint32_t compression = Read<uint32_t>(data, 30);
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (headerSize < 40 || w <= 0 || h <= 0 || w > 16384 || h > 16384 ||
      (compression != 0 && !(compression == 3 && bits == 32)) ||
      (bits != 8 && bits != 24 && bits != 32)) {
    *error = path + L": only uncompressed 8, 24 and 32-bit pictures are read";
    return false;
  }
  const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  if (offset > data.size() || data.size() - offset < rowBytes * h) {
    *error = path + L" is cut short";
    return false;
  }
  uint32_t colours = bits == 8 ? Read<uint32_t>(data, 46) : 0;
  if (bits == 8 && colours == 0) colours = 256;
  const size_t table = 14 + headerSize;
  if (bits == 8 && table + colours * 4 > offset) {
    *error = path + L": colour table missing";
    return false;
  }
  image->width = w;
  image->height = h;
  image->bgr.assign(static_cast<size_t>(w) * h * 3, 0);
  image->mask.clear();
  if (bits == 32) image->mask.assign(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < h; ++y) {
    const int stored = topDown ? y : h - 1 - y;
    const unsigned char* row =
        reinterpret_cast<const unsigned char*>(data.data()) + offset + rowBytes * stored;
    unsigned char* out = &image->bgr[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      if (bits == 24) {
        std::memcpy(out + x * 3, row + x * 3, 3);
      } else if (bits == 32) {
        std::memcpy(out + x * 3, row + x * 4, 3);
        image->mask[static_cast<size_t>(y) * w + x] = row[x * 4 + 3];
      } else {
        const unsigned index = row[x];
        if (index < colours) std::memcpy(out + x * 3, data.data() + table + index * 4, 3);
      }
    }
  }
  // A 32-bit picture whose fourth bytes are all zero carries no mask.
  bool anyOpaque = false;
  for (unsigned char m : image->mask) anyOpaque = anyOpaque || m != 0;
  if (!anyOpaque) image->mask.clear();
  return true;
}

}  // namespace vepcore
