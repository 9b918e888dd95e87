#pragma once
// Where a background picture is copied in each drawing mode.

#include <windows.h>

#include <vector>

enum BitmapMode {
  kBitmapTile = 0,
  kBitmapCentre = 1,
  kBitmapStretch = 2,
};

bool IsBitmapMode(int mode);

// One copy of the whole picture: onto `target`, scaled when the target's
// size differs from the picture's (stretch mode only).
struct BackgroundCopy {
  RECT target;
};

// The copies that cover a client area of `client` with a picture of
// `picture` in `mode`. A picture without area gives none.
std::vector<BackgroundCopy> BackgroundCopies(int mode, SIZE client, SIZE picture);
