// The native EDIT window of every edit element. It is made when the element is made
// (so a caller may subclass it before any window shows the skin), waits hidden in the
// framework's parking window while the element is on no surface, and moves into the
// surface's window when the element is laid out there.
#pragma once

#include <windows.h>

#include <string>

namespace vepcore {

class Element;

namespace NativeEdit {

void Create(Element* edit);
void Destroy(Element* edit);
// Back into the parking window, hidden.
void Park(Element* edit);
// Into the surface window at the element's rectangle (window coordinates); shown
// when the element is shown. Owner thread of the window only.
void Place(Element* edit, HWND surfaceWindow, const RECT& rect, bool shown);
// Text: from the window on its own thread, else the last known text.
std::wstring GetText(Element* edit);
void SetText(Element* edit, const std::wstring& text);
void ApplyLimit(Element* edit);
void ApplyOptions(Element* edit);
// The element whose edit sent a notification, or null.
Element* FromWindow(HWND window);
// Called for every EN_CHANGE the parent window receives.
void OnChanged(HWND editWindow);
HFONT FontFor(const Element* element);

}  // namespace NativeEdit
}  // namespace vepcore
