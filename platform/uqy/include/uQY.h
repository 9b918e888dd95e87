// uQYDLL.dll: the image library of the skinned-UI framework.
//
// Pictures are packed device-independent bitmaps in movable global memory: a 40-byte
// BITMAPINFOHEADER, the colour table (none for 24 bits), then the rows bottom-up, each
// filled up to a multiple of 4 bytes. The caller frees a returned picture with
// GlobalFree.
//
// A layered image is a movable global block that, locked, holds a QyImageData: its
// layers in file order, each with a name, a position and two packed DIBs (a 24-bit
// colour picture and an 8-bit mask, 0 transparent to 255 opaque, with a grey colour
// table). QyImageDelete frees the block and every layer's pictures.
//
// Layered image files are our own format, little-endian:
//   "QYLI", version (uint32, 1), layer count (uint32), then per layer:
//   name length in UTF-16 units (uint16), the name (UTF-16LE, no terminator),
//   x, y, width, height (int32 each), width * height * 3 bytes of colour (blue,
//   green, red; top row first), width * height bytes of mask (top row first).
// platform/uqy/make-layered-image.py builds such a file from BMP pictures.
#pragma once

#include <windows.h>
#include <stdint.h>

#if defined(UQY_BUILD)
#define UQY_API __declspec(dllexport)
#else
#define UQY_API __declspec(dllimport)
#endif

enum { QY_LAYER_NAME_CHARS = 64 };

struct QyLayer {
  wchar_t name[QY_LAYER_NAME_CHARS];  // terminated; longer names are cut
  int32_t x;
  int32_t y;
  HGLOBAL colour;  // packed DIB, 24 bits per pixel
  HGLOBAL mask;    // packed DIB, 8 bits per pixel, grey colour table
};

struct QyImageData {
  uint32_t size;  // sizeof(QyImageData)
  uint32_t layerCount;
  QyLayer layers[1];  // layerCount entries
};

extern "C" {

// The layered image of the file, or 0 when it cannot be read (missing, not of the
// format, cut short, or a layer larger than 16384 pixels a side).
UQY_API HGLOBAL QyLoadPsdFileAsImage(const wchar_t* path);
UQY_API void QyImageDelete(HGLOBAL image);

// The BMP file (1, 4, 8, 24 or 32 bits, uncompressed) as a 24-bit packed DIB. With a
// width and height above 0 the picture is scaled down (never up) to fit inside them,
// keeping its proportions; with 0, 0 it keeps its size. 0 on failure.
UQY_API HGLOBAL QyLoadBmpFileThumbnail(const wchar_t* path, int width, int height);

// Width and height from a packed DIB's header; 1, or 0 for a null or unlockable block.
UQY_API int QyDibGetSize(HGLOBAL dib, int* width, int* height);

}  // extern "C"
