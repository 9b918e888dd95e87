// Packed device-independent bitmaps in movable global memory: a 40-byte
// BITMAPINFOHEADER, the colour table, then the pixel rows bottom-up, each
// padded to 4 bytes. Every function that returns a picture returns a new
// handle for the caller to free (a CGlobalMemory holds it). Any thread.
#pragma once

#include <windows.h>

// Blocks are allocated GHND with this much more than asked.
constexpr SIZE_T kDibSlackBytes = 10;

HGLOBAL DuplicateGlobalMemory(HGLOBAL memory);
HGLOBAL AllocDibMemory(SIZE_T size);
// The low 16 bits of the header's width and height; 0 for a null or
// unlockable handle.
int GetDibSize(HGLOBAL dib, int* width, int* height);
// Stretches the whole picture onto the rectangle.
int PaintDib(HDC dc, HGLOBAL dib, const RECT* rect);
// grey = 0: 24 bits per pixel of the COLORREF colour; otherwise 8 bits per
// pixel with a grey colour table, every pixel the colour's low byte.
HGLOBAL CreateSolidDib(int width, int height, COLORREF colour, int grey);
// The rectangle in stored rows (counted from the bottom) of a 1-, 4-, 8- or
// 24-bit picture; none when it is empty or reaches beyond the picture.
HGLOBAL CropDib(HGLOBAL dib, const RECT* rect);
// The rectangle given top-down, clamped to the picture.
HGLOBAL CropDibClamped(HGLOBAL dib, const RECT* rect);
// A 24-bit picture of the background's size: the foreground stretched over
// its rectangle, blended through the 8-bit mask stretched over its own
// rectangle (both top-down in the background's pixel space).
HGLOBAL BlendDibsThroughMask(HGLOBAL background, HGLOBAL foreground, HGLOBAL mask, const RECT* foregroundRect,
                             const RECT* maskRect);

// Bytes of one stored row.
inline LONG DibRowBytes(LONG width, WORD bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }
