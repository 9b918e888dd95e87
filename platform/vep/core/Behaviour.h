// What the pointer does to each kind of element: hit testing, presses, drags,
// releases (clicks, check toggles, radio changes, list and drop-down choices, scroll
// bar steps, menus) and the wheel. Called under the framework lock on the window's
// thread; events are fired after the lock is released.
#pragma once

#include "Surface.h"

namespace vepcore {

// The topmost element at the point that takes the mouse, or null.
Element* HitTest(Surface* s, POINT p);
// The rectangle of a drop-down list's open rows (window coordinates), empty when closed.
// An open drop-down list shows at most this many rows; a longer one scrolls
// (its first shown row is the element's first row).
constexpr int kDropDownRows = 8;
int DropDownRows(const Element* combo);
// Scrolls an open drop-down so that the row is its first shown one, as far as
// its rows go.
void ScrollDropDownTo(Element* combo, int firstRow);
RECT DropDownRect(Element* combo);
bool IsDropDownPoint(Element* e, POINT p);
// Closes every open drop-down list of the surface but `keep` (which may be
// null), as a system drop-down list closes when the user turns elsewhere:
// a press anywhere else in the window or in a window of its own, Escape,
// the window's deactivation. True when one was open.
bool CloseDropDowns(Surface* s, Element* keep);
int ListRowAt(Element* list, POINT p);

// Scroll bar geometry in window coordinates.
struct ScrollGeometry {
  bool vertical;
  RECT arrowBack, arrowForward, track, thumb;
};
ScrollGeometry ScrollBarGeometry(Element* bar);

// A list with more rows than it shows carries a bar of its own at its right
// edge (arrows and a thumb over the rows in view), so that every row can be
// reached; its rows then end left of the bar. So does an open drop-down list
// with more rows than it opens to, inside its frame.
constexpr int kListBarWidth = 16;
int ListVisibleRows(const Element* list);
bool ListHasBar(const Element* list);
ScrollGeometry ListBarGeometry(Element* list);
// Scrolls the list so that the row is its first shown one, up to its last row.
void ScrollListTo(Element* list, int firstRow);

void PressBehaviour(Surface* s, Element* e, POINT p);
void DragTo(Surface* s, Element* e, POINT p);
void ReleaseBehaviour(Surface* s, Element* e, POINT p, bool inside, bool right);
void CancelBehaviour(Surface* s, Element* e);
bool WheelBehaviour(Surface* s, Element* e, int delta);

// The element's click as the pointer would make it: events in the order press,
// release, then the kind's own events. Used by the test hook's clicks too.
void ClickBehaviour(Surface* s, Element* e, POINT p, bool right);
// A menu item chosen: 0x4000 (0x4001 when the menu was opened with the right button)
// with the item's index among its menu's items.
void ChooseMenuItem(Element* item, bool right);
// Chooses a row of a list (2001) or drop-down list (2031) as a click on it would.
bool ChooseRow(Element* e, int row);

HCURSOR NamedCursor(const std::wstring& name);

}  // namespace vepcore
