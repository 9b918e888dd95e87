// Reading of uncompressed BMP files into top-down BGR pixels, shared by our
// framework and image-library layers so that both accept the same files.
#pragma once

#include <string>
#include <vector>

struct BmpPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgr;    // top row first, three bytes a pixel
  std::vector<unsigned char> alpha;  // the fourth bytes of a 32-bit file, else empty
};

// Reads a BMP of 1, 4, 8, 24 or 32 bits (BI_RGB, or BI_BITFIELDS at 32 bits), at
// most 16384 pixels a side. On failure returns false with a readable reason.
bool ReadBmpFile(const std::wstring& path, BmpPixels* out, std::wstring* error);
