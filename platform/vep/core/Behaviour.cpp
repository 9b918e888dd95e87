/*
 * Turns pointer input into state changes and events of elements. HitTest picks the element,
 * PressBehaviour notes in the surface which kind of drag began, DragTo applies moves measured from
 * that starting point, and ReleaseBehaviour ends the drag and carries out the click. Bar and
 * drop-down geometry is computed anew from the element's rectangle at each use instead of being
 * stored. State is changed before the matching event is fired, so a callback finds the new value
 * in place.
 */
#include "Behaviour.h"

#include "Api.h"

#include <algorithm>

namespace vepcore {

namespace {

const int kArrow = 16;     // length of a scroll bar's arrow buttons
const int kMinThumb = 12;  // shortest thumb

// Kinds with behaviour of their own take the mouse even without a callback. The kinds left to the
// default need one, so a plain area lets the pointer through to whatever lies behind it.
bool TakesMouse(const Element* e)
{
  if (e->mode == 1)
    return false;
  switch (e->kind) {
    case Kind::Button:
    case Kind::Check:
    case Kind::Radio:
    case Kind::Combo:
    case Kind::List:
    case Kind::VScroll:
    case Kind::HScroll:
    case Kind::Splitter:
    case Kind::Menu:
    case Kind::MenuItem:
      return true;
    case Kind::String:
      return false;
    default:
      return e->callback != nullptr;
  }
}

// Walks the children from last to first, so a later sibling wins where two overlap. The point must
// lie in a child before its own children are tried, so a part that sticks out of its parent is not
// hit.
Element* HitBelow(Element* e, POINT p)
{
  for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) {
    Element* c = *it;
    if (!c->visible || !c->laidOut)
      continue;
    RECT r = WindowRect(c);
    if (!PtInRect(&r, p))
      continue;
    // A menu's children appear in the popup that ShowMenu builds, so the menu itself takes the
    // press.
    if (c->kind != Kind::Menu) {
      if (Element* inner = HitBelow(c, p))
        return inner;
    }
    if (TakesMouse(c))
      return c;
  }
  return nullptr;
}

Element* OpenDropDown(Element* e)
{
  if (e->kind == Kind::Combo && e->dropped && e->IsShown())
    return e;
  for (Element* c : e->children) {
    if (Element* d = OpenDropDown(c))
      return d;
  }
  return nullptr;
}

// The nearest RadioGroup above the radio, however deep it sits; without one, the direct parent,
// which is null for a radio that has no parent.
Element* GroupOf(Element* radio)
{
  for (Element* p = radio->parent; p; p = p->parent) {
    if (p->kind == Kind::RadioGroup)
      return p;
  }
  return radio->parent;
}

void SetScroll(Element* bar, int pos, bool fire)
{
  pos = std::max(bar->scrollMin, std::min(pos, bar->scrollMax));
  // An unchanged position ends here, so a drag that stays within one step, or an arrow pressed at
  // the limit, fires no scroll event.
  if (pos == bar->scrollPos)
    return;
  bar->scrollPos = pos;
  Invalidate(bar);
  if (fire)
    FireValueEvent(bar, VEP_EVENT_SCROLL, pos);
}

// Maps the pointer's travel since the press to a scroll position. With a track of 100, a thumb of
// 20 and a range of 0 to 40, the span is 80; a start at 10 is pixel 20, and moving 9 gives pixel
// 29, which is 14.5 steps and becomes 15.
int ThumbPosition(Element* bar, POINT p, const ScrollGeometry& g, POINT origin, int startPos)
{
  const int track = g.vertical ? g.track.bottom - g.track.top : g.track.right - g.track.left;
  const int thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
  const int span = track - thumb;
  const int range = bar->scrollMax - bar->scrollMin;
  if (span <= 0 || range <= 0)
    return bar->scrollPos;
  const int moved = g.vertical ? p.y - origin.y : p.x - origin.x;
  const int startPixel = (startPos - bar->scrollMin) * span / range;
  const int pixel = std::max(0, std::min(span, startPixel + moved));
  // Adding half the span before dividing rounds to the nearest step instead of always down.
  return bar->scrollMin + (pixel * range + span / 2) / span;
}

void ToggleCheck(Element* e)
{
  // Three states run 0, 1, 2, 0; a state count below 2 still toggles between 0 and 1.
  e->check = (e->check + 1) % std::max(2, e->checkStates);
  Invalidate(e);
}

void ShowMenu(Surface* s, Element* menu, bool right)
{
  std::vector<Element*> items;
  for (Element* c : menu->children) {
    if (c->visible)
      items.push_back(c);
  }
  if (items.empty())
    return;
  RECT r = WindowRect(menu);
  POINT at{r.left, r.bottom};
  ClientToScreen(s->window, &at);
  HWND window = s->window;
  // The popup opens later, once the lock is released, so the items are retained and their texts
  // and states copied now.
  for (Element* i : items)
    i->Retain();
  std::vector<std::wstring> texts;
  std::vector<bool> usable;
  for (Element* i : items) {
    texts.push_back(i->DisplayText());
    usable.push_back(i->IsUsable());
  }
  Defer([items, texts, usable, at, window, right]() {
    HMENU popup = CreatePopupMenu();
    for (size_t i = 0; i < items.size(); ++i) {
      if (texts[i].empty() || texts[i] == L"-") {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      } else {
        // Command ids start at 1 because TrackPopupMenu returns 0 when the user picks nothing.
        AppendMenuW(popup, MF_STRING | (usable[i] ? 0 : MF_GRAYED), i + 1, texts[i].c_str());
      }
    }
    const int chosen =
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y,
                       0, window, nullptr);
    DestroyMenu(popup);
    if (chosen > 0 && static_cast<size_t>(chosen) <= items.size()) {
      // Deferred work runs without the lock, and ChooseMenuItem reads the item's siblings. The
      // event it queues runs when this scope ends, before the items are released below.
      ApiScope scope;
      ChooseMenuItem(items[chosen - 1], right);
    }
    for (Element* i : items)
      i->Release();
  });
}

}  // namespace

Element* HitTest(Surface* s, POINT p)
{
  // An open list hangs below its combo's own rectangle and covers other elements, so it is asked
  // before the tree is searched.
  if (Element* combo = OpenDropDown(s->root)) {
    if (IsDropDownPoint(combo, p))
      return combo;
  }
  if (!s->root->visible)
    return nullptr;
  if (Element* e = HitBelow(s->root, p))
    return e;
  return TakesMouse(s->root) ? s->root : nullptr;
}

// An empty list still opens one row high; 3 rows give 3 and 20 give 8.
int DropDownRows(const Element* combo)
{
  return std::max<int>(1, std::min<int>(kDropDownRows, static_cast<int>(combo->rows.size())));
}

void ScrollDropDownTo(Element* combo, int firstRow)
{
  // The last row stops at the bottom of the open list: of 20 rows 8 are shown, so the first row
  // goes no further than 12.
  const int last = std::max(0, static_cast<int>(combo->rows.size()) - DropDownRows(combo));
  combo->firstRow = std::max(0, std::min(last, firstRow));
}

RECT DropDownRect(Element* combo)
{
  RECT r{0, 0, 0, 0};
  if (combo->kind != Kind::Combo || !combo->dropped)
    return r;
  RECT box = WindowRect(combo);
  const int rows = DropDownRows(combo);
  // The extra 2 pixels are the frame's top and bottom lines: 5 rows of 20 pixels make a height of
  // 102.
  r = {box.left, box.bottom, box.right, box.bottom + rows * combo->rowHeight + 2};
  return r;
}

namespace {

bool CloseDropDownsBelow(Element* e, Element* keep)
{
  bool closed = false;
  if (e->kind == Kind::Combo && e->dropped && e != keep) {
    e->dropped = false;
    RequestLayout(e);
    closed = true;
  }
  for (Element* c : e->children)
    closed = CloseDropDownsBelow(c, keep) || closed;
  return closed;
}

}  // namespace

bool CloseDropDowns(Surface* s, Element* keep)
{
  if (!s || !s->root || !CloseDropDownsBelow(s->root, keep))
    return false;
  InvalidateAll();
  return true;
}

bool IsDropDownPoint(Element* e, POINT p)
{
  RECT r = DropDownRect(e);
  return !IsRectEmpty(&r) && PtInRect(&r, p);
}

int ListRowAt(Element* e, POINT p)
{
  if (e->kind == Kind::Combo) {
    RECT r = DropDownRect(e);
    // The bar lies inside the frame, so the frame's right line is cut off along with it.
    if (ListHasBar(e))
      r.right -= kListBarWidth + 1;
    // A closed combo has an all-zero rectangle and so gives no row.
    if (IsRectEmpty(&r) || !PtInRect(&r, p))
      return -1;
    // The 1 skips the frame's top line. With first row 4 and rows of 20 pixels, a point 45 pixels
    // below the top is row 4 + 44 / 20 = 6.
    const int row = e->firstRow + (p.y - r.top - 1) / e->rowHeight;
    return row >= 0 && row < static_cast<int>(e->rows.size()) ? row : -1;
  }
  RECT r = WindowRect(e);
  if (ListHasBar(e))
    r.right -= kListBarWidth;
  if (!PtInRect(&r, p))
    return -1;
  const int row = e->firstRow + (p.y - r.top) / e->rowHeight;
  return row >= 0 && row < static_cast<int>(e->rows.size()) ? row : -1;
}

ScrollGeometry ScrollBarGeometry(Element* bar)
{
  ScrollGeometry g;
  RECT r = WindowRect(bar);
  g.vertical = bar->kind != Kind::HScroll;
  const int length = g.vertical ? r.bottom - r.top : r.right - r.left;
  // On a short bar the arrows shrink to a third each, so a length of 30 leaves 10 for the track.
  const int arrow = std::min(kArrow, length / 3);
  if (g.vertical) {
    g.arrowBack = {r.left, r.top, r.right, r.top + arrow};
    g.arrowForward = {r.left, r.bottom - arrow, r.right, r.bottom};
    g.track = {r.left, r.top + arrow, r.right, r.bottom - arrow};
  } else {
    g.arrowBack = {r.left, r.top, r.left + arrow, r.bottom};
    g.arrowForward = {r.right - arrow, r.top, r.right, r.bottom};
    g.track = {r.left + arrow, r.top, r.right - arrow, r.bottom};
  }
  const int track = g.vertical ? g.track.bottom - g.track.top : g.track.right - g.track.left;
  const int range = std::max(0, bar->scrollMax - bar->scrollMin);
  const int page = std::max(0, bar->scrollPage);
  // The thumb takes the page's share of range plus page. A bar 200 long has a track of 168; with
  // range 90 and page 10 the thumb is 168 * 10 / 100 = 16. With no range it fills the track.
  int thumb = range + page > 0 ? track * std::max(1, page) / (range + std::max(1, page)) : track;
  // The thumb is kept at kMinThumb or more, but never longer than the track.
  thumb = std::min(track, std::max(std::min(kMinThumb, track), thumb));
  const int span = track - thumb;
  // The position is spread over the track less the thumb, so the thumb touches the end at
  // scrollMax. In the example above the span is 152, and 45 steps from the start put the thumb at
  // 76.
  const int at = range > 0 ? (bar->scrollPos - bar->scrollMin) * span / range : 0;
  if (g.vertical) {
    g.thumb = {r.left, g.track.top + at, r.right, g.track.top + at + thumb};
  } else {
    g.thumb = {g.track.left + at, r.top, g.track.left + at + thumb, r.bottom};
  }
  return g;
}

int ListVisibleRows(const Element* list)
{
  RECT r = WindowRect(const_cast<Element*>(list));
  // Counts whole rows, so 105 pixels with rows of 20 show 5. The result is at least 1, which also
  // keeps paging moving.
  return std::max(1, static_cast<int>(r.bottom - r.top) / std::max(1, list->rowHeight));
}

bool ListHasBar(const Element* list)
{
  if (list->kind == Kind::Combo)
    return list->dropped && static_cast<int>(list->rows.size()) > DropDownRows(list);
  return list->kind == Kind::List && static_cast<int>(list->rows.size()) > ListVisibleRows(list);
}

ScrollGeometry ListBarGeometry(Element* list)
{
  ScrollGeometry g;
  g.vertical = true;
  const bool dropDown = list->kind == Kind::Combo;
  RECT r = WindowRect(list);
  if (dropDown) {
    // Inside the open list's frame.
    r = DropDownRect(list);
    InflateRect(&r, -1, -1);
  }
  const int left = r.right - kListBarWidth;
  const int arrow = std::min(kArrow, static_cast<int>(r.bottom - r.top) / 3);
  g.arrowBack = {left, r.top, r.right, r.top + arrow};
  g.arrowForward = {left, r.bottom - arrow, r.right, r.bottom};
  g.track = {left, r.top + arrow, r.right, r.bottom - arrow};
  const int track = g.track.bottom - g.track.top;
  const int rows = std::max(1, static_cast<int>(list->rows.size()));
  const int visible = std::min(rows, dropDown ? DropDownRows(list) : ListVisibleRows(list));
  int thumb = track * visible / rows;
  thumb = std::min(track, std::max(std::min(kMinThumb, track), thumb));
  const int hidden = rows - visible;
  // A plain list can scroll until its last row is on top, past the count of hidden rows. The min
  // then holds the thumb at the track's end: with 20 rows and 5 in view, first rows 15 to 19 all
  // put it there.
  const int at = hidden > 0 ? std::min(list->firstRow, hidden) * (track - thumb) / hidden : 0;
  g.thumb = {left, g.track.top + at, r.right, g.track.top + at + thumb};
  return g;
}

void ScrollListTo(Element* list, int firstRow)
{
  // As far as the last row, as the wheel has always scrolled.
  const int last = std::max(0, static_cast<int>(list->rows.size()) - 1);
  list->firstRow = std::max(0, std::min(last, firstRow));
  Invalidate(list);
}

namespace {

// A press on a list's own bar scrolls it: a row for an arrow, the rows in
// view for the track beside the thumb. false when the point is not on a bar.
bool ScrollListByBar(Element* list, POINT p)
{
  if (!ListHasBar(list))
    return false;
  const ScrollGeometry g = ListBarGeometry(list);
  if (p.x < g.track.left || p.y < g.arrowBack.top || p.y >= g.arrowForward.bottom)
    return false;
  const bool dropDown = list->kind == Kind::Combo;
  const int page = dropDown ? DropDownRows(list) : ListVisibleRows(list);
  auto scrollTo = [&](int firstRow) {
    // The two kinds stop at different places: a drop-down when its last row reaches the bottom, a
    // plain list when it reaches the top.
    if (dropDown) {
      ScrollDropDownTo(list, firstRow);
      InvalidateAll();
    } else {
      ScrollListTo(list, firstRow);
    }
  };
  if (PtInRect(&g.arrowBack, p))
    scrollTo(list->firstRow - 1);
  else if (PtInRect(&g.arrowForward, p))
    scrollTo(list->firstRow + 1);
  else if (p.y < g.thumb.top)
    scrollTo(list->firstRow - page);
  else if (p.y >= g.thumb.bottom)
    scrollTo(list->firstRow + page);
  // The thumb itself scrolls nothing but still counts as the bar, so the caller does not take the
  // point for a row.
  return true;
}

}  // namespace

// Starts what the element does while the button is down. Arrows and track step at once, here;
// thumb and splitter only record where they began, and DragTo does the moving.
void PressBehaviour(Surface* s, Element* e, POINT p)
{
  s->drag = Surface::Drag::None;
  if ((e->kind == Kind::VScroll || e->kind == Kind::HScroll) && !e->progress) {
    ScrollGeometry g = ScrollBarGeometry(e);
    const int page = std::max(1, e->scrollPage);
    // The thumb lies within the track, so it is tested first and the track last.
    if (PtInRect(&g.thumb, p)) {
      s->drag = Surface::Drag::Thumb;
      // DragTo works from this point and position instead of from the last move, so rounding does
      // not add up during a long drag.
      s->dragOrigin = p;
      s->dragStart = e->scrollPos;
    } else if (PtInRect(&g.arrowBack, p)) {
      s->drag = Surface::Drag::Arrow;
      SetScroll(e, e->scrollPos - 1, true);
    } else if (PtInRect(&g.arrowForward, p)) {
      s->drag = Surface::Drag::Arrow;
      SetScroll(e, e->scrollPos + 1, true);
    } else if (PtInRect(&g.track, p)) {
      s->drag = Surface::Drag::Track;
      const bool before = g.vertical ? p.y < g.thumb.top : p.x < g.thumb.left;
      SetScroll(e, e->scrollPos + (before ? -page : page), true);
    }
  } else if (e->kind == Kind::Splitter) {
    s->drag = Surface::Drag::Splitter;
    s->dragOrigin = p;
    s->dragStart = e->splitOffset;
  }
}

void DragTo(Surface* s, Element* e, POINT p)
{
  if (s->pressed != e)
    return;
  if (s->drag == Surface::Drag::Thumb) {
    ScrollGeometry g = ScrollBarGeometry(e);
    SetScroll(e, ThumbPosition(e, p, g, s->dragOrigin, s->dragStart), true);
  } else if (s->drag == Surface::Drag::Splitter) {
    RECT r = WindowRect(e);
    const bool across = (r.bottom - r.top) >= (r.right - r.left);  // a vertical bar moves sideways
    const int offset = s->dragStart + (across ? p.x - s->dragOrigin.x : p.y - s->dragOrigin.y);
    // Pointer moves along the bar leave the offset as it was and fire nothing.
    if (offset != e->splitOffset) {
      e->splitOffset = offset;
      FireEvent(e, VEP_EVENT_CHANGED, offset);
    }
  }
}

void CancelBehaviour(Surface* s, Element* e) { s->drag = Surface::Drag::None; }

void ReleaseBehaviour(Surface* s, Element* e, POINT p, bool inside, bool right)
{
  // The drag is read and cleared before the branches, so that each way out leaves the surface
  // without one.
  const Surface::Drag drag = s->drag;
  s->drag = Surface::Drag::None;
  // This comes before the test of inside, so a scroll that ends with the pointer off the bar still
  // reports its end. It does so too when the position did not change.
  if (drag == Surface::Drag::Thumb || drag == Surface::Drag::Arrow || drag == Surface::Drag::Track) {
    FireValueEvent(e, VEP_EVENT_SCROLL_END, e->scrollPos);
    return;
  }
  if (drag == Surface::Drag::Splitter || !inside)
    return;
  switch (e->kind) {
    case Kind::Check:
      ToggleCheck(e);
      FirePointEvent(e, VEP_EVENT_CLICK, p);
      FireEvent(e, VEP_EVENT_CHANGED, e->check);
      break;
    case Kind::Radio: {
      // A click on a radio that is already selected sends the click event but no change event.
      const bool changed = !e->selected;
      e->selected = true;
      // GroupOf may be null only for a radio without a parent, hence this test and the one of
      // group below.
      if (e->parent) {
        for (Element* sibling : GroupOf(e)->children) {
          if (sibling != e && sibling->kind == Kind::Radio && sibling->selected) {
            sibling->selected = false;
            Invalidate(sibling);
          }
        }
      }
      Invalidate(e);
      FirePointEvent(e, VEP_EVENT_CLICK, p);
      Element* group = GroupOf(e);
      if (changed && group) {
        // The argument points into the radio's own name, so the radio is passed as the element to
        // keep alive until the callback returns.
        FireEvent(group, VEP_EVENT_RADIO_CHANGED, reinterpret_cast<intptr_t>(e->name.c_str()), e);
      }
      break;
    }
    case Kind::List: {
      // A release on the bar neither sends a click nor chooses a row.
      if (ScrollListByBar(e, p))
        break;
      FirePointEvent(e, VEP_EVENT_CLICK, p);
      const int row = ListRowAt(e, p);
      if (row >= 0)
        ChooseRow(e, row);
      break;
    }
    case Kind::Combo: {
      // The open list's own bar scrolls it and leaves it open.
      if (e->dropped && ScrollListByBar(e, p))
        break;
      // A closed combo gives -1 here, so the release goes on to the branch that opens or closes
      // the list.
      const int row = ListRowAt(e, p);
      if (e->dropped && row >= 0) {
        ChooseRow(e, row);
      } else {
        e->dropped = !e->dropped;
        // A list longer than the drop-down opens scrolled to its selection.
        if (e->dropped) {
          // A selection already in view leaves the scroll position alone. Otherwise it becomes the
          // first row as far as the limit allows: with 20 rows, selection 15 opens at row 12, and
          // a selection of -1 opens at row 0.
          ScrollDropDownTo(e, e->selection >= e->firstRow && e->selection < e->firstRow + DropDownRows(e)
                                  ? e->firstRow
                                  : e->selection);
          // An open list takes the keyboard from the window's own fields,
          // so that Escape reaches it.
          const HWND window = s->window;
          Defer([window]() {
            // The focus is looked up when the work runs, and it moves only if a child of this
            // window holds it then.
            const HWND focus = GetFocus();
            if (focus && focus != window && IsChild(window, focus))
              SetFocus(window);
          });
        }
        RequestLayout(e);
        FirePointEvent(e, VEP_EVENT_CLICK, p);
      }
      break;
    }
    case Kind::Menu:
      FirePointEvent(e, VEP_EVENT_CLICK, p);
      ShowMenu(s, e, right);
      break;
    case Kind::MenuItem:
      ChooseMenuItem(e, right);
      break;
    default:
      FirePointEvent(e, VEP_EVENT_CLICK, p);
  }
}

// Climbs from the element under the pointer to the first ancestor that scrolls, so the wheel works
// over a child of a list too. That one takes the wheel even at its limit, and nothing further up
// moves.
bool WheelBehaviour(Surface* s, Element* e, int delta)
{
  for (; e; e = e->parent) {
    if (e->kind == Kind::VScroll && !e->progress) {
      // A positive delta turns the wheel away from the user, towards lower positions: 240 is two
      // notches and takes 2 off.
      SetScroll(e, e->scrollPos - delta / WHEEL_DELTA, true);
      FireValueEvent(e, VEP_EVENT_SCROLL_END, e->scrollPos);
      return true;
    }
    if (e->kind == Kind::Combo && e->dropped) {
      ScrollDropDownTo(e, e->firstRow - delta / WHEEL_DELTA);
      InvalidateAll();
      return true;
    }
    if (e->kind == Kind::List) {
      ScrollListTo(e, e->firstRow - delta / WHEEL_DELTA);
      return true;
    }
  }
  return false;
}

// Runs press and release in one go at the same point. On a scroll bar the drag set by the press
// makes ReleaseBehaviour send the scroll end event in place of a click.
void ClickBehaviour(Surface* s, Element* e, POINT p, bool right)
{
  s->pressed = e;
  PressBehaviour(s, e, p);
  FirePointEvent(e, VEP_EVENT_MOUSE_PRESS, p);
  s->pressed = nullptr;
  FirePointEvent(e, VEP_EVENT_MOUSE_RELEASE, p);
  ReleaseBehaviour(s, e, p, true, right);
}

void ChooseMenuItem(Element* item, bool right)
{
  int index = 0;
  if (item->parent) {
    const auto& siblings = item->parent->children;
    // The index counts hidden siblings too, unlike the popup's ids: with A, a hidden B and C, the
    // popup gives C the id 2 as its second entry, and the event reports index 2, its place among
    // all three.
    index = static_cast<int>(std::find(siblings.begin(), siblings.end(), item) - siblings.begin());
  }
  FireEvent(item, right ? VEP_EVENT_MENU_ITEM_ALT : VEP_EVENT_MENU_ITEM, index);
}

// A row out of range changes nothing and fires nothing. Choosing the row that is already selected
// fires the event again.
bool ChooseRow(Element* e, int row)
{
  if (row < 0 || row >= static_cast<int>(e->rows.size()))
    return false;
  e->selection = row;
  Invalidate(e);
  if (e->kind == Kind::Combo) {
    e->dropped = false;
    RequestLayout(e);
    InvalidateAll();
    FireEvent(e, VEP_EVENT_COMBO_CHANGED, row);
  } else {
    FireEvent(e, VEP_EVENT_LIST_CHANGED, row);
  }
  return true;
}

// Names are compared without regard to case, and an unknown one gives null. The cursors are the
// system's shared ones, so the caller must not destroy them.
HCURSOR NamedCursor(const std::wstring& name)
{
  static const struct {
    const wchar_t* name;
    LPCWSTR id;
  } kCursors[] = {
      {L"Arrow", IDC_ARROW},
      {L"Hand", IDC_HAND},
      {L"IBeam", IDC_IBEAM},
      {L"Wait", IDC_WAIT},
      {L"Cross", IDC_CROSS},
      {L"SizeNWSE", IDC_SIZENWSE},
      {L"SizeNESW", IDC_SIZENESW},
      {L"SizeWE", IDC_SIZEWE},
      {L"SizeNS", IDC_SIZENS},
      {L"SizeAll", IDC_SIZEALL},
      {L"No", IDC_NO},
      {L"Help", IDC_HELP},
      {L"AppStarting", IDC_APPSTARTING},
  };
  for (const auto& c : kCursors) {
    if (lstrcmpiW(c.name, name.c_str()) == 0)
      return LoadCursorW(nullptr, c.id);
  }
  return nullptr;
}

}  // namespace vepcore
