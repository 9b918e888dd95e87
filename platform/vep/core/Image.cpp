/*
 * Fills pictures from pixel memory or a BMP file and copies them with their own pixels. Rows are
 * stored top first without padding.
 */
#include "Image.h"

#include <cstring>
#include <utility>

#include "BmpFile.h"

namespace vepcore {

Image::Image() : Object(VEP_TYPE_IMAGE) {}

Object* Image::Copy() const
{
  Image* copy = new Image();
  copy->width = width;
  copy->height = height;
  copy->bgr = bgr;
  copy->mask = mask;
  return copy;
}

// Bad arguments leave the picture as it was. rowStep is the byte distance to the next row down: a
// 5-pixel row takes 15 bytes but may step by 16, and a bottom-up source has a negative step.
bool Image::Assign(int w, int h, const unsigned char* topRow, int rowStep)
{
  if (w <= 0 || h <= 0 || !topRow)
    return false;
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

bool LoadBmpFile(const std::wstring& path, Image* image, std::wstring* error)
{
  BmpPixels pixels;
  // On failure the image is untouched.
  if (!ReadBmpFile(path, &pixels, error))
    return false;
  image->width = pixels.width;
  image->height = pixels.height;
  image->bgr = std::move(pixels.bgr);
  image->mask = std::move(pixels.alpha);
  // A 32-bit picture whose fourth bytes are all zero carries no mask.
  bool anyOpaque = false;
  for (unsigned char m : image->mask)
    anyOpaque = anyOpaque || m != 0;
  if (!anyOpaque)
    image->mask.clear();
  return true;
}

}  // namespace vepcore
