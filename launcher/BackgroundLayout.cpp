/*
 * Works out, from a drawing mode and two sizes, the rectangles that BitmapBkDialog then draws
 * into; no window or device context is touched here.
 */
#include "BackgroundLayout.h"

bool IsBitmapMode(int mode) { return mode == kBitmapTile || mode == kBitmapCentre || mode == kBitmapStretch; }

std::vector<BackgroundCopy> BackgroundCopies(int mode, SIZE client, SIZE picture)
{
  std::vector<BackgroundCopy> copies;
  if (picture.cx <= 0 || picture.cy <= 0)
    return copies;
  switch (mode) {
    case kBitmapTile:
      // The last column and row may reach past the client area: a client 250 wide and a picture
      // 100 wide give copies at x = 0, 100 and 200.
      for (LONG y = 0; y < client.cy; y += picture.cy) {
        for (LONG x = 0; x < client.cx; x += picture.cx)
          copies.push_back({{x, y, x + picture.cx, y + picture.cy}});
      }
      break;
    case kBitmapCentre: {
      // A picture larger than the client area starts at its edge and is cut.
      const LONG x = picture.cx < client.cx ? (client.cx - picture.cx) / 2 : 0;
      const LONG y = picture.cy < client.cy ? (client.cy - picture.cy) / 2 : 0;
      copies.push_back({{x, y, x + picture.cx, y + picture.cy}});
      break;
    }
    case kBitmapStretch:
      copies.push_back({{0, 0, client.cx, client.cy}});
      break;
    default:
      break;
  }
  return copies;
}
