// The exports of uQYDLL.dll.
#include "Dib.h"

#include <uQY.h>

namespace uqy {
HGLOBAL LoadLayeredImage(const std::wstring& path);
void DeleteLayeredImage(HGLOBAL image);
}  // namespace uqy

extern "C" {

HGLOBAL QyLoadPsdFileAsImage(const wchar_t* path) { return path && *path ? uqy::LoadLayeredImage(path) : nullptr; }

void QyImageDelete(HGLOBAL image)
{
  if (image)
    uqy::DeleteLayeredImage(image);
}

HGLOBAL QyLoadBmpFileThumbnail(const wchar_t* path, int width, int height)
{
  if (!path || !*path)
    return nullptr;
  uqy::Picture picture;
  if (!uqy::ReadBmp(path, &picture))
    return nullptr;
  // ScaleToFit gets the caller's limits unchanged, so a width and height of 0 reach it as they
  // are.
  picture = uqy::ScaleToFit(picture, width, height);
  HGLOBAL dib = uqy::NewDib(picture.width, picture.height, 24);
  // FillDib reads 3 bytes a pixel from the picture, matching the 24 bits asked for above; a failed
  // allocation skips it and null is returned.
  if (dib)
    uqy::FillDib(dib, picture.bgr.data(), 3);
  return dib;
}

int QyDibGetSize(HGLOBAL dib, int* width, int* height)
{
  if (!dib)
    return 0;
  const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  if (!h)
    return 0;
  if (width)
    *width = h->biWidth;
  // A negative biHeight marks rows stored top first; callers get the row count, so -480 gives 480.
  if (height)
    *height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
  GlobalUnlock(dib);
  return 1;
}

}  // extern "C"
