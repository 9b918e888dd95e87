// Making the list-view controls whose messages an object of ours handles.
// UI thread.
#pragma once

#include <windows.h>

#include "atl/MessageMap.h"

// Creates a list-view control as a child of parent and has owner handle its
// messages (SubclassWindow). The control is in report view whatever the
// style said. Null, with no control left behind, when either step fails.
HWND CreateSubclassedListView(atl::CWindowImplRoot& owner, HWND parent, DWORD style, const RECT& rect, UINT controlId,
                              HINSTANCE instance);
