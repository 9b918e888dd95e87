/*
 * Creates, copies, measures, paints, crops and blends pictures held as packed bitmaps in global
 * memory. Functions that touch pixels first pass the locked block through ViewDib, which checks
 * the header and size and works out where the rows start; row arithmetic then relies on those
 * checks. New pictures are built in a CGlobalMemory, so an early return frees them, and Detach
 * hands the finished handle to the caller. Rectangles come in two conventions, stored rows from
 * the bottom or rows from the top, and CropDibClamped converts the second to the first.
 */
#include "DibPicture.h"

#include "GlobalLock.h"
#include "Owners.h"

#include <cstring>

namespace {

constexpr LONG kPixelsPerMetre = 7874;  // 200 dots per inch

// A locked packed DIB with its parts, valid while the lock lives.
struct DibView {
  BITMAPINFOHEADER* header = nullptr;
  BYTE* bits = nullptr;
  DWORD tableBytes = 0;
  LONG width = 0;
  LONG height = 0;
  LONG rowBytes = 0;
  WORD bitCount = 0;

  // Row 0 is the bottom line of the picture. In a picture 10 rows high, TopDownRow(0) is Row(9).
  BYTE* Row(LONG storedRow) const { return bits + static_cast<size_t>(storedRow) * rowBytes; }
  // Row y counted from the top.
  BYTE* TopDownRow(LONG y) const { return Row(height - 1 - y); }
};

// An explicit biClrUsed wins. When it is 0, up to 8 bits per pixel means a full table, such as 16
// entries for 4 bits, and deeper pictures have none.
DWORD ColourTableEntries(const BITMAPINFOHEADER& h)
{
  if (h.biClrUsed)
    return h.biClrUsed;
  return h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
}

// Reads the parts of a locked picture; false when the block cannot hold them.
bool ViewDib(const CGlobalLock& lock, DibView* view)
{
  if (!lock || lock.Size() < sizeof(BITMAPINFOHEADER))
    return false;
  auto* h = static_cast<BITMAPINFOHEADER*>(lock.Data());
  // A negative height would mean rows stored top-down. It is refused because the row arithmetic
  // here assumes bottom-up storage.
  if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biHeight <= 0 || h->biBitCount == 0)
    return false;
  view->header = h;
  view->tableBytes = ColourTableEntries(*h) * sizeof(RGBQUAD);
  view->width = h->biWidth;
  view->height = h->biHeight;
  view->bitCount = h->biBitCount;
  view->rowBytes = DibRowBytes(h->biWidth, h->biBitCount);
  // For a 10 x 2 picture of 8 bits with a full table and a 40-byte header this is 40 + 1024 + 2 *
  // 12 = 1088 bytes. The block may be larger, since allocation adds slack.
  const SIZE_T needed = h->biSize + view->tableBytes + static_cast<SIZE_T>(view->rowBytes) * view->height;
  if (lock.Size() < needed)
    return false;
  view->bits = reinterpret_cast<BYTE*>(h) + h->biSize + view->tableBytes;
  return true;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Copies `count` pixels of a 1- or 4-bit row starting at pixel `first`,
// packed from the high bits of the first target byte.
void RepackPixels(const BYTE* source, BYTE* target, LONG first, LONG count, WORD bitCount)
{
  // Pixels are ORed into the target, so it must start zeroed, as CropDib's GHND block does.
  // Example with 4 bits and first = 3: pixel 3 is the low half of source byte 1 (shift 0) and
  // lands in the high half of target byte 0 (shift 4).
  const int perByte = 8 / bitCount;
  const BYTE mask = static_cast<BYTE>((1 << bitCount) - 1);
  for (LONG i = 0; i < count; ++i) {
    const LONG s = first + i;
    const int sourceShift = 8 - bitCount * (1 + s % perByte);
    const BYTE value = (source[s / perByte] >> sourceShift) & mask;
    const int targetShift = 8 - bitCount * (1 + i % perByte);
    target[i / perByte] |= static_cast<BYTE>(value << targetShift);
  }
}

}  // namespace

// GHND gives movable memory filled with zeros, so row padding and header fields that are not
// written stay 0.
HGLOBAL AllocDibMemory(SIZE_T size) { return GlobalAlloc(GHND, size + kDibSlackBytes); }

HGLOBAL DuplicateGlobalMemory(HGLOBAL memory)
{
  if (!memory)
    return nullptr;
  CGlobalLock source(memory);
  if (!source)
    return nullptr;
  // The whole locked size is copied, not just what the header describes, so this works for a block
  // of any content. The inner scope unlocks the copy before it is handed over.
  const SIZE_T size = source.Size();
  CGlobalMemory copy(GlobalAlloc(GHND, size + kDibSlackBytes));
  if (!copy)
    return nullptr;
  {
    CGlobalLock target(copy.Get());
    if (!target)
      return nullptr;
    std::memcpy(target.Data(), source.Data(), size);
  }
  return copy.Detach();
}

int GetDibSize(HGLOBAL dib, int* width, int* height)
{
  if (!dib)
    return 0;
  CGlobalLock lock(dib);
  if (!lock || lock.Size() < sizeof(BITMAPINFOHEADER))
    return 0;
  const auto* h = static_cast<const BITMAPINFOHEADER*>(lock.Data());
  // Either output pointer may be null. Only the header has to fit in the block here; the pixel
  // rows are not checked.
  if (width)
    *width = LOWORD(h->biWidth);
  if (height)
    *height = LOWORD(h->biHeight);
  return 1;
}

int PaintDib(HDC dc, HGLOBAL dib, const RECT* rect)
{
  if (!dib || !rect)
    return 0;
  CGlobalLock lock(dib);
  DibView view;
  if (!ViewDib(lock, &view))
    return 0;
  // The return value tells that the picture was valid, not that the drawing succeeded, since the
  // result of StretchDIBits is not looked at.
  StretchDIBits(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0, view.width,
                view.height, view.bits, reinterpret_cast<const BITMAPINFO*>(view.header), DIB_RGB_COLORS, SRCCOPY);
  return 1;
}

HGLOBAL CreateSolidDib(int width, int height, COLORREF colour, int grey)
{
  if (width <= 0 || height <= 0)
    return nullptr;
  const WORD bitCount = grey ? 8 : 24;
  const DWORD entries = grey ? 256 : 0;
  const LONG rowBytes = DibRowBytes(width, bitCount);
  const SIZE_T imageBytes = static_cast<SIZE_T>(rowBytes) * height;
  CGlobalMemory dib(AllocDibMemory(sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD) + imageBytes));
  if (!dib)
    return nullptr;
  CGlobalLock lock(dib.Get());
  if (!lock)
    return nullptr;
  auto* h = static_cast<BITMAPINFOHEADER*>(lock.Data());
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = bitCount;
  h->biCompression = BI_RGB;
  h->biSizeImage = static_cast<DWORD>(imageBytes);
  h->biXPelsPerMeter = kPixelsPerMetre;
  h->biYPelsPerMeter = kPixelsPerMetre;
  h->biClrUsed = entries;
  auto* table = reinterpret_cast<RGBQUAD*>(h + 1);
  // Entry i is the grey of brightness i, so a pixel's byte is its brightness. This also lets such
  // a picture serve as a mask for BlendDibsThroughMask.
  for (DWORD i = 0; i < entries; ++i)
    table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  BYTE* bits = reinterpret_cast<BYTE*>(table + entries);
  for (int y = 0; y < height; ++y) {
    BYTE* row = bits + static_cast<size_t>(y) * rowBytes;
    if (grey) {
      std::memset(row, GetRValue(colour), width);
    } else {
      for (int x = 0; x < width; ++x) {
        // 24-bit pixels are stored blue, green, red, the reverse of the COLORREF byte order.
        row[3 * x] = GetBValue(colour);
        row[3 * x + 1] = GetGValue(colour);
        row[3 * x + 2] = GetRValue(colour);
      }
    }
  }
  return dib.Detach();
}

HGLOBAL CropDib(HGLOBAL dib, const RECT* rect)
{
  if (!dib || !rect || IsEmpty(*rect))
    return nullptr;
  CGlobalLock lock(dib);
  DibView view;
  if (!ViewDib(lock, &view))
    return nullptr;
  const WORD bits = view.bitCount;
  // Other depths, such as 16 and 32 bits, are refused: the copy below handles packed pixels of 1
  // or 4 bits and whole pixels of 1 or 3 bytes.
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
    return nullptr;
  if (rect->left < 0 || rect->top < 0 || rect->right > view.width || rect->bottom > view.height)
    return nullptr;
  const LONG width = rect->right - rect->left;
  const LONG height = rect->bottom - rect->top;
  const LONG rowBytes = DibRowBytes(width, bits);
  const SIZE_T imageBytes = static_cast<SIZE_T>(rowBytes) * height;
  const DWORD headerBytes = view.header->biSize + view.tableBytes;
  CGlobalMemory crop(AllocDibMemory(headerBytes + imageBytes));
  if (!crop)
    return nullptr;
  CGlobalLock target(crop.Get());
  if (!target)
    return nullptr;
  // The header and colour table are taken over unchanged, then the fields that depend on the size
  // are replaced. Pixel values therefore keep their meaning in the crop.
  std::memcpy(target.Data(), view.header, headerBytes);
  auto* h = static_cast<BITMAPINFOHEADER*>(target.Data());
  h->biWidth = width;
  h->biHeight = height;
  h->biSizeImage = static_cast<DWORD>(imageBytes);
  BYTE* out = static_cast<BYTE*>(target.Data()) + headerBytes;
  for (LONG row = 0; row < height; ++row) {
    const BYTE* source = view.Row(rect->top + row);
    BYTE* dest = out + static_cast<size_t>(row) * rowBytes;
    if (bits >= 8)
      std::memcpy(dest, source + rect->left * (bits / 8), static_cast<size_t>(width) * (bits / 8));
    else
      RepackPixels(source, dest, rect->left, width, bits);
  }
  return crop.Detach();
}

HGLOBAL CropDibClamped(HGLOBAL dib, const RECT* rect)
{
  if (!dib || !rect)
    return nullptr;
  int width = 0;
  int height = 0;
  {
    CGlobalLock lock(dib);
    DibView view;
    if (!ViewDib(lock, &view))
      return nullptr;
    width = view.width;
    height = view.height;
  }
  // Turns top-down rows into stored rows, which swaps the roles of top and bottom. At height 100,
  // rows 10 to 30 from the top become stored rows 70 to 90. A rectangle wholly outside the picture
  // is empty after clamping, and CropDib then returns null.
  RECT stored{rect->left, height - rect->bottom, rect->right, height - rect->top};
  if (stored.left < 0)
    stored.left = 0;
  if (stored.top < 0)
    stored.top = 0;
  if (stored.right > width)
    stored.right = width;
  if (stored.bottom > height)
    stored.bottom = height;
  return CropDib(dib, &stored);
}

HGLOBAL BlendDibsThroughMask(HGLOBAL background, HGLOBAL foreground, HGLOBAL mask, const RECT* foregroundRect,
                             const RECT* maskRect)
{
  if (!background || !foreground || !mask || !foregroundRect || !maskRect)
    return nullptr;
  if (IsEmpty(*foregroundRect) || IsEmpty(*maskRect))
    return nullptr;
  CGlobalLock backLock(background);
  CGlobalLock foreLock(foreground);
  CGlobalLock maskLock(mask);
  DibView back;
  DibView fore;
  DibView alpha;
  if (!ViewDib(backLock, &back) || !ViewDib(foreLock, &fore) || !ViewDib(maskLock, &alpha))
    return nullptr;
  if (back.bitCount != 24 || fore.bitCount != 24 || alpha.bitCount != 8)
    return nullptr;
  // The black fill does not show in the result: each pixel is written below, either blended or
  // copied from the background.
  CGlobalMemory result(CreateSolidDib(back.width, back.height, RGB(0, 0, 0), 0));
  if (!result)
    return nullptr;
  CGlobalLock outLock(result.Get());
  DibView out;
  if (!ViewDib(outLock, &out))
    return nullptr;
  const RECT& fr = *foregroundRect;
  const RECT& mr = *maskRect;
  // The scaling products are formed in 64 bits so that a large offset times a large picture size
  // does not overflow.
  const LONG64 frWidth = fr.right - fr.left;
  const LONG64 frHeight = fr.bottom - fr.top;
  const LONG64 mrWidth = mr.right - mr.left;
  const LONG64 mrHeight = mr.bottom - mr.top;
  for (LONG y = 0; y < back.height; ++y) {
    const BYTE* b = back.TopDownRow(y);
    BYTE* o = out.TopDownRow(y);
    const bool inMaskRows = y >= mr.top && y < mr.bottom;
    const bool inForeRows = y >= fr.top && y < fr.bottom;
    // Maps a row of the background to a row of the mask by proportion. With mr.top = 10, mrHeight
    // = 50 and a mask 100 rows high, y = 20 gives row 10 * 100 / 50 = 20. The row tests before it
    // keep the offset below mrHeight, so the index stays inside the mask.
    const BYTE* maskRow =
        inMaskRows ? alpha.TopDownRow(static_cast<LONG>((y - mr.top) * alpha.height / mrHeight)) : nullptr;
    const BYTE* foreRow =
        inForeRows ? fore.TopDownRow(static_cast<LONG>((y - fr.top) * fore.height / frHeight)) : nullptr;
    for (LONG x = 0; x < back.width; ++x) {
      const BYTE* bp = b + 3 * x;
      BYTE* op = o + 3 * x;
      // Outside the mask's rectangle the opacity is 0, so the background shows there even where
      // the foreground's rectangle reaches. The mask's bytes are used directly, without its colour
      // table.
      BYTE m = 0;
      if (maskRow && x >= mr.left && x < mr.right)
        m = maskRow[(x - mr.left) * alpha.width / mrWidth];
      if (m != 0 && foreRow && x >= fr.left && x < fr.right) {
        const BYTE* fp = foreRow + 3 * ((x - fr.left) * fore.width / frWidth);
        // 255 gives the foreground exactly. For m = 128, foreground 200 and background 100 the
        // result is 100 + 49 = 149, each term rounded down.
        for (int c = 0; c < 3; ++c)
          op[c] = static_cast<BYTE>(fp[c] * m / 255 + bp[c] * (255 - m) / 255);
      } else {
        op[0] = bp[0];
        op[1] = bp[1];
        op[2] = bp[2];
      }
    }
  }
  return result.Detach();
}
