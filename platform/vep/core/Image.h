// Pictures held by layers: 24-bit colour, top-down rows, and an optional 8-bit mask.
#pragma once

#include "Object.h"

#include <string>
#include <vector>

namespace vepcore {

class Image : public Object {
 public:
  Image();
  Object* Copy() const override;

  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgr;   // width * 3 bytes a row, top row first
  std::vector<unsigned char> mask;  // empty, or width bytes a row (0 transparent, 255 opaque)

  bool Empty() const { return width <= 0 || height <= 0; }
  // Takes a copy of the pixels of a 24-bit picture described by its top row and step.
  bool Assign(int w, int h, const unsigned char* topRow, int rowStep);
};

// Reads a BMP file of 24 or 32 bits per pixel (uncompressed) or 8 bits with a colour
// table. A 32-bit file's fourth byte becomes the mask. False for anything else.
bool LoadBmpFile(const std::wstring& path, Image* image, std::wstring* error);

}  // namespace vepcore
