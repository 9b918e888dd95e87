// One tooltip window per surface, showing the text of the element under the pointer
// (an element's own tooltip, or the tip of the list row under the pointer).
#pragma once

#include "Surface.h"

namespace vepcore {

// Window thread only, under the lock.
void ShowTooltipFor(Surface* s, Element* e);

}  // namespace vepcore
