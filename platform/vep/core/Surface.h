// A surface: one skinned window's element tree and its pointer, focus and timer state.
#pragma once

#include "Element.h"

#include <map>
#include <string>

namespace vepcore {

class Engine;

class Surface : public Object {
 public:
  Surface(HWND window, Element* root);  // retains the root
  ~Surface() override;

  HWND window;
  Element* root;
  std::wstring skinName;       // the bare file name it was made from
  Element* hover = nullptr;    // lent; cleared when the element leaves the tree
  Element* pressed = nullptr;  // lent
  bool pressedRight = false;   // the press was made with the right button
  bool tracking = false;       // WM_MOUSELEAVE requested
  bool layoutPending = false;
  HWND tooltip = nullptr;  // created on the first tooltip text shown

  // The drag that the press on a scroll bar's thumb or a splitter started.
  enum class Drag { None, Thumb, Arrow, Track, Splitter } drag = Drag::None;
  POINT dragOrigin{0, 0};
  int dragStart = 0;
};

Surface* AsSurface(VepObj handle);

// The surface whose tree holds the element, or null.
Surface* SurfaceOf(Element* element);
Surface* SurfaceOfWindow(HWND window);
void RegisterSurface(Surface* surface);  // the manager's reference
void UnregisterSurface(HWND window);

struct SurfaceEntry {
  HWND window;
  std::wstring skinName;
};
// Every registered surface, the oldest first (the remote test mode lists them).
std::vector<SurfaceEntry> SurfaceEntries();

// The element's rectangle in its window's client coordinates.
RECT WindowRect(Element* element);

// Repaint the element's rectangle on its surface (any thread).
void Invalidate(Element* element);
void InvalidateAll();
// Lay the surface out again: at once on the window's thread, else posted to it.
void RequestLayout(Element* element);
// Lays the tree out for the root's current size; fills events with the elements
// whose window rectangle changed (relayout, code 17).
void Layout(Surface* surface, std::vector<Element*>* moved);

// How many children of a container fit inside it as it is laid out now.
int RowLimit(Element* container);

// Element timers (event 16), run by the window of the element's surface.
bool StartTimer(Element* element, int ms);
bool StopTimer(Element* element);
Element* TimerElement(Surface* surface, UINT_PTR id);
// The framework's global values (Vep0SetGValue): capture and keyboard-focus elements.
void SetFocusElement(Element* element);
Element* GlobalValue(int id);
void SetGlobalValue(int id, Element* element);
// The tooltip of a surface shows the element's tooltip text.
void UpdateTooltip(Element* element);
// Forget an element that is leaving its tree (hover, press, capture, focus, timer).
void ForgetElement(Element* element);

}  // namespace vepcore
