/*
 * Loads a layered image file into one global block whose layers each hold a colour DIB and a mask
 * DIB, and frees such a block again. The whole file is parsed and checked before any global memory
 * is allocated, so a malformed file leaves nothing to undo. DeleteLayeredImage is the counterpart
 * of loading: freeing the block alone would leave the DIBs of its layers allocated.
 */
#include "Dib.h"

#include <uQY.h>

#include <owners/HandleOwners.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace uqy {

namespace {

const int kMaxSide = 16384;
const uint32_t kMaxLayers = 4096;

// A cursor over the file's bytes that refuses to read past the end and then stays where it was. It
// refers to the string without copying it, so the string must outlive the reader and the pointers
// from Span.
class Reader {
 public:
  explicit Reader(const std::string& data) : d_(data) {}
  bool Take(void* out, size_t n)
  {
    // Comparing with what remains avoids the overflow that at_ + n could have; at_ never exceeds
    // the size.
    if (d_.size() - at_ < n)
      return false;
    std::memcpy(out, d_.data() + at_, n);
    at_ += n;
    return true;
  }
  const unsigned char* Span(size_t n)
  {
    if (d_.size() - at_ < n)
      return nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(d_.data()) + at_;
    at_ += n;
    return p;
  }

 private:
  const std::string& d_;
  size_t at_ = 0;
};

// The colour and mask pointers lead into the file's bytes, not to copies.
struct ParsedLayer {
  std::wstring name;
  int32_t x = 0, y = 0, width = 0, height = 0;
  const unsigned char* colour = nullptr;
  const unsigned char* mask = nullptr;
};

// The record owns the pictures of its layers.
void FreeLayers(QyImageData* data, uint32_t count)
{
  for (uint32_t i = 0; i < count; ++i) {
    // Each owner frees its DIB as the iteration ends and skips a null handle, which a half-built
    // layer may have.
    CGlobalMemory colour(data->layers[i].colour);
    CGlobalMemory mask(data->layers[i].mask);
  }
}

}  // namespace

HGLOBAL LoadLayeredImage(const std::wstring& path)
{
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in)
    return nullptr;
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r(d);
  char magic[4];
  uint32_t version = 0, count = 0;
  if (!r.Take(magic, 4) || std::memcmp(magic, "QYLI", 4) != 0)
    return nullptr;
  // The count is limited before it sizes the vector.
  if (!r.Take(&version, 4) || version != 1 || !r.Take(&count, 4) || count > kMaxLayers)
    return nullptr;
  std::vector<ParsedLayer> layers(count);
  for (ParsedLayer& l : layers) {
    uint16_t length = 0;
    if (!r.Take(&length, 2))
      return nullptr;
    l.name.resize(length);
    if (length && !r.Take(&l.name[0], length * 2u))
      return nullptr;
    if (!r.Take(&l.x, 4) || !r.Take(&l.y, 4) || !r.Take(&l.width, 4) || !r.Take(&l.height, 4))
      return nullptr;
    // These limits also keep the sizes below in range: 16384 x 16384 x 3 is 805,306,368 bytes.
    if (l.width <= 0 || l.height <= 0 || l.width > kMaxSide || l.height > kMaxSide)
      return nullptr;
    const size_t pixels = static_cast<size_t>(l.width) * l.height;
    if (!(l.colour = r.Span(pixels * 3)) || !(l.mask = r.Span(pixels)))
      return nullptr;
  }
  // QyImageData is counted as holding the first layer itself, so 3 layers add 2 and an empty image
  // adds none.
  const size_t size = sizeof(QyImageData) + sizeof(QyLayer) * (count > 0 ? count - 1 : 0);
  CGlobalMemory image(GlobalAlloc(GHND, size));
  if (!image)
    return nullptr;
  QyImageData* data = static_cast<QyImageData*>(GlobalLock(image.Get()));
  if (!data)
    return nullptr;
  data->size = sizeof(QyImageData);
  data->layerCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    const ParsedLayer& l = layers[i];
    QyLayer& out = data->layers[i];
    // Copies at most all but the last character; the zeroed block supplies the terminating null of
    // a name cut short.
    wcsncpy(out.name, l.name.c_str(), QY_LAYER_NAME_CHARS - 1);
    out.x = l.x;
    out.y = l.y;
    out.colour = NewDib(l.width, l.height, 24);
    out.mask = NewDib(l.width, l.height, 8);
    if (!out.colour || !out.mask) {
      // i + 1 includes the current layer, where one of the two DIBs may have been made.
      FreeLayers(data, i + 1);
      GlobalUnlock(image.Get());
      return nullptr;
    }
    FillDib(out.colour, l.colour, 3);
    FillDib(out.mask, l.mask, 1);
  }
  GlobalUnlock(image.Get());
  // Ownership passes to the caller; until here an early return frees the block.
  return image.Detach();
}

void DeleteLayeredImage(HGLOBAL image)
{
  QyImageData* data = static_cast<QyImageData*>(GlobalLock(image));
  if (!data)
    return;
  // The layers go first, since their handles are read from the locked block.
  FreeLayers(data, data->layerCount);
  GlobalUnlock(image);
  CGlobalMemory whole(image);  // freed as the function ends, after its layers
}

}  // namespace uqy
