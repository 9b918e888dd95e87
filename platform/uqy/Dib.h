// Packed DIBs in movable global memory, and plain pictures read from files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uqy {

// A picture with top-down rows of blue, green, red bytes.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgr;
};

// A zeroed packed DIB of 24 or 8 bits (8: with the grey colour table), allocated
// movable with 10 bytes to spare; null when memory runs out.
HGLOBAL NewDib(int width, int height, int bits);
// Writes a top-down picture (bytes per pixel: 3 for 24 bits, 1 for 8) into the DIB.
void FillDib(HGLOBAL dib, const unsigned char* topDown, int bytesPerPixel);

bool ReadBmp(const std::wstring& path, Picture* picture);
Picture ScaleToFit(const Picture& source, int width, int height);

}  // namespace uqy
