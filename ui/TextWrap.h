// Lays a text out in lines of a given width the way a multi-line edit in that
// font wraps it. UI thread (it makes a window).
#pragma once

#include <Vep.h>

#include <windows.h>

// The font a skin element's record describes; null when it could not be
// made. The caller deletes it.
HFONT CreateElementFont(const VepFontRecord& font);

// Fills `output` (capacity characters, always terminated, never written past)
// with the text's lines joined by CR LF. 1, or 0 when the edit window or the
// font could not be made (the output is then empty).
int WrapTextToWidth(const VepFontRecord* font, const wchar_t* text, const RECT* rect, HWND parent, wchar_t* output,
                    int capacity, DWORD style);
