// Drawing a surface with GDI: backgrounds, state pictures in nine slices, texts with
// the element's font, check and radio marks, lists, drop-down lists, scroll bars.
#pragma once

#include "Surface.h"

namespace vepcore {

// Paints the area of the surface's window through a back buffer. Window thread only,
// under the lock.
void PaintSurface(Surface* s, HDC target, const RECT& area);

}  // namespace vepcore
