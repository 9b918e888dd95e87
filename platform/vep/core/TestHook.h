#pragma once

#include "Surface.h"

namespace vepcore {

// Posts the test scripts queued for the surface's skin into its window's queue.
void StartQueuedScripts(Surface* surface);

}  // namespace vepcore
