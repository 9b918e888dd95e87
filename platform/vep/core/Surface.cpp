/*
 * Maps windows to their surfaces, lays element trees out, and runs element timers, capture and
 * focus. Layout walks down from the root, turns design rectangles into current ones relative to
 * the parent, and collects the elements whose window rectangle changed; RequestLayout then fires
 * their relayout events. Layouts and timer starts asked for on another thread are posted to the
 * window's own thread. The registry and the capture and focus pointers are guarded by the
 * framework lock, which functions here take again while already holding it, so it must be
 * re-entrant.
 */
#include "Surface.h"

#include "Api.h"
#include "NativeEdit.h"
#include "SurfaceMessages.h"

#include <algorithm>
#include <map>

namespace vepcore {

namespace {

// Each entry owns one reference on its surface, taken in RegisterSurface and dropped in
// UnregisterSurface or when the window is registered again.
std::map<HWND, Surface*>& Surfaces()
{
  static std::map<HWND, Surface*> surfaces;
  return surfaces;
}

// Registration order of the windows in Surfaces(), so that "the most recent window of
// a skin" has a meaning across threads.
std::map<HWND, unsigned long>& SurfaceSerials()
{
  static std::map<HWND, unsigned long> serials;
  return serials;
}
// Raised before use, so the first window gets 1; registering a window again makes it the newest.
unsigned long g_nextSerial = 0;

// Both are lent, with no reference taken, so ForgetElement and UnregisterSurface must clear them
// when the element goes.
Element* g_capture = nullptr;
Element* g_focus = nullptr;
// One counter serves all windows. It is raised before use, and a timerId of 0 means that no timer
// runs.
UINT_PTR g_nextTimerId = 0x7E00;

bool OnOwnerThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

// Returns the new start and stores the new end. In a parent designed 100 wide and now 150, an
// element at 10 to 40 stays there with the near anchor or none, moves to 60 to 90 with the far
// anchor alone, and stretches to 10 to 90 with both. When stretched, its end never falls below its
// start.
int Axis(int designStart, int designEnd, int parentDesign, int parentNow, bool nearAnchor, bool farAnchor, int* end)
{
  const int size = designEnd - designStart;
  const int farMargin = parentDesign - designEnd;
  if (nearAnchor && farAnchor) {
    *end = std::max(designStart, parentNow - farMargin);
    return designStart;
  }
  if (farAnchor) {
    *end = parentNow - farMargin;
    return *end - size;
  }
  *end = designStart + size;
  return designStart;
}

SIZE DesignSize(const Element* e)
{
  if (e->hasDesign)
    return {e->design.right - e->design.left, e->design.bottom - e->design.top};
  return e->defaultSize;
}

// Needs parent->current to be set already, hence parents before children. The origin is the
// parent's corner in window coordinates, while each child's current stays relative to the parent.
void LayoutChildren(Surface* s, Element* parent, POINT origin, std::vector<Element*>* moved)
{
  const SIZE parentDesign = DesignSize(parent);
  const int parentWidth = parent->current.right - parent->current.left;
  const int parentHeight = parent->current.bottom - parent->current.top;
  int stackTop = 0;
  for (Element* c : parent->children) {
    RECT r;
    // A stack uses only the design size, not the position: children 20 and 30 high land at 0 to 20
    // and 20 to 50. Hidden children take up room too.
    if (parent->stack) {
      const SIZE size = DesignSize(c);
      r = {0, stackTop, (c->anchors & ANCHOR_RIGHT) ? parentWidth : size.cx, stackTop + size.cy};
      stackTop += size.cy;
    } else if (!c->hasDesign) {
      // An element without a rectangle fills its parent (pages, panels, strings).
      r = {0, 0, parentWidth, parentHeight};
    } else {
      int right, bottom;
      r.left = Axis(c->design.left, c->design.right, parentDesign.cx, parentWidth, c->anchors & ANCHOR_LEFT,
                    c->anchors & ANCHOR_RIGHT, &right);
      r.top = Axis(c->design.top, c->design.bottom, parentDesign.cy, parentHeight, c->anchors & ANCHOR_TOP,
                   c->anchors & ANCHOR_BOTTOM, &bottom);
      r.right = right;
      r.bottom = bottom;
    }
    c->current = r;
    RECT window = {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
    // Compared in window coordinates, so a child that kept its place in the parent still counts as
    // moved when an ancestor shifted.
    if (!c->laidOut || !EqualRect(&window, &c->lastWindowRect)) {
      c->lastWindowRect = window;
      if (moved)
        moved->push_back(c);
    }
    c->laidOut = true;
    if (c->native)
      NativeEdit::Place(c, s->window, window, c->IsShown());
    // Starts a timer that was asked for before the element had a surface. The test for id 0 keeps
    // a running timer from being restarted by each layout.
    if (c->timerMs > 0 && c->timerId == 0)
      StartTimer(c, c->timerMs);
    LayoutChildren(s, c, {window.left, window.top}, moved);
  }
}

}  // namespace

Surface::Surface(HWND w, Element* r) : Object(VEP_TYPE_ENVIRONMENT), window(w), root(r) { root->Retain(); }

Surface::~Surface()
{
  if (tooltip && IsWindow(tooltip))
    DestroyWindow(tooltip);
  root->Release();
}

Surface* AsSurface(VepObj handle) { return As<Surface>(handle, VEP_TYPE_ENVIRONMENT); }

// Compares the topmost ancestor with each registered root, so an element in a detached tree gets
// null. The result is lent.
Surface* SurfaceOf(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  Element* root = e->Root();
  for (auto& s : Surfaces()) {
    if (s.second->root == root)
      return s.second;
  }
  return nullptr;
}

Surface* SurfaceOfWindow(HWND window)
{
  FrameworkGuard guard(FrameworkLock());
  auto it = Surfaces().find(window);
  return it == Surfaces().end() ? nullptr : it->second;
}

void RegisterSurface(Surface* s)
{
  FrameworkGuard guard(FrameworkLock());
  auto it = Surfaces().find(s->window);
  if (it != Surfaces().end())
    it->second->Release();
  s->Retain();
  Surfaces()[s->window] = s;
  SurfaceSerials()[s->window] = ++g_nextSerial;
}

std::vector<SurfaceEntry> SurfaceEntries()
{
  FrameworkGuard guard(FrameworkLock());
  std::vector<std::pair<unsigned long, SurfaceEntry>> ordered;
  for (auto& s : Surfaces())
    ordered.push_back({SurfaceSerials()[s.first], {s.first, s.second->skinName}});
  // The map is ordered by window handle, so the serials are needed to bring the oldest first.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SurfaceEntry> entries;
  for (auto& o : ordered)
    entries.push_back(o.second);
  return entries;
}

void UnregisterSurface(HWND window)
{
  FrameworkGuard guard(FrameworkLock());
  auto it = Surfaces().find(window);
  if (it == Surfaces().end())
    return;
  Surface* s = it->second;
  Surfaces().erase(it);
  SurfaceSerials().erase(window);
  // The surface holds the tree's root, so its reference is released only after this walk.
  std::vector<Element*> stack{s->root};
  while (!stack.empty()) {
    Element* e = stack.back();
    stack.pop_back();
    if (e->timerId && IsWindow(window) && OnOwnerThread(window))
      KillTimer(window, e->timerId);
    e->timerId = 0;
    if (g_capture == e)
      g_capture = nullptr;
    if (g_focus == e)
      g_focus = nullptr;
    for (Element* c : e->children)
      stack.push_back(c);
  }
  s->Release();
}

RECT WindowRect(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  // Rectangles are relative to the parent, so the ancestors' offsets are added, leaving out the
  // root's: a child at 5,5 in a panel at 10,20 starts at 15,25. Design rectangles stand in where
  // nothing was laid out yet, and the root itself is moved to 0,0.
  RECT r = e->laidOut || !e->parent ? e->current : e->design;
  for (Element* p = e->parent; p && p->parent; p = p->parent) {
    const RECT& pr = p->laidOut ? p->current : p->design;
    OffsetRect(&r, pr.left, pr.top);
  }
  if (!e->parent)
    OffsetRect(&r, -r.left, -r.top);
  return r;
}

void Invalidate(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  Surface* s = SurfaceOf(e);
  if (!s)
    return;
  RECT r = WindowRect(e);
  InvalidateRect(s->window, &r, FALSE);
}

void InvalidateAll()
{
  FrameworkGuard guard(FrameworkLock());
  for (auto& s : Surfaces())
    InvalidateRect(s.first, nullptr, FALSE);
}

void Layout(Surface* s, std::vector<Element*>* moved)
{
  FrameworkGuard guard(FrameworkLock());
  s->layoutPending = false;
  Element* root = s->root;
  RECT client;
  GetClientRect(s->window, &client);
  // The client area counts only for a root not laid out yet. Later the size in root->current
  // decides, so a caller must store a new window size there before calling.
  if (!root->laidOut) {
    root->current = {0, 0, client.right, client.bottom};
    root->laidOut = true;
  }
  OffsetRect(&root->current, -root->current.left, -root->current.top);
  root->lastWindowRect = root->current;
  LayoutChildren(s, root, {0, 0}, moved);
}

void RequestLayout(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  Surface* s = SurfaceOf(e);
  if (!s)
    return;
  if (!OnOwnerThread(s->window)) {
    // One posted message serves all requests until Layout clears the flag.
    if (!s->layoutPending) {
      s->layoutPending = true;
      PostMessageW(s->window, kVepLayoutMessage, 0, 0);
    }
    InvalidateRect(s->window, nullptr, FALSE);
    return;
  }
  // Events are fired only after the whole tree has its new rectangles, so no handler sees a
  // half-done layout.
  std::vector<Element*> moved;
  Layout(s, &moved);
  for (Element* m : moved)
    FireEvent(m, VEP_EVENT_RELAYOUT, 0);
  InvalidateRect(s->window, nullptr, FALSE);
}

int RowLimit(Element* container)
{
  FrameworkGuard guard(FrameworkLock());
  const RECT& c = container->laidOut ? container->current : container->design;
  const int width = c.right - c.left;
  const int height = c.bottom - c.top;
  int fit = 0;
  // Counts children lying wholly inside. A stack stops at the first that does not: rows 30 high in
  // a container 100 high give 3.
  for (Element* child : container->children) {
    const RECT& r = child->laidOut ? child->current : child->design;
    if (r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height)
      ++fit;
    else if (container->stack)
      break;
  }
  return fit;
}

bool StartTimer(Element* e, int ms)
{
  FrameworkGuard guard(FrameworkLock());
  e->timerMs = ms;
  Surface* s = SurfaceOf(e);
  if (!s)
    return true;  // starts when the element is laid out on a surface
  if (!OnOwnerThread(s->window)) {
    // The reference keeps the element alive while its pointer travels in the message. If the post
    // fails nobody receives it, so it is given back here.
    e->Retain();
    if (!PostMessageW(s->window, kVepTimerMessage, 0, reinterpret_cast<LPARAM>(e)))
      e->Release();
    return true;
  }
  // With the same id, SetTimer replaces the running timer instead of adding a second one.
  if (!e->timerId)
    e->timerId = ++g_nextTimerId;
  return SetTimer(s->window, e->timerId, ms, nullptr) != 0;
}

bool StopTimer(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  // Judged by the interval, not the id, so a timer still waiting for a surface also counts as
  // running.
  const bool running = e->timerMs > 0;
  e->timerMs = 0;
  Surface* s = SurfaceOf(e);
  if (e->timerId && s) {
    if (OnOwnerThread(s->window)) {
      KillTimer(s->window, e->timerId);
    } else {
      // The id itself is sent because timerId is zeroed below and may be gone when the message is
      // handled.
      PostMessageW(s->window, kVepKillTimerMessage, e->timerId, 0);
    }
  }
  e->timerId = 0;
  return running;
}

// Null is the normal answer for a timer stopped meanwhile. Do not pass 0: it matches the first
// element found without a timer.
Element* TimerElement(Surface* s, UINT_PTR id)
{
  FrameworkGuard guard(FrameworkLock());
  std::vector<Element*> stack{s->root};
  while (!stack.empty()) {
    Element* e = stack.back();
    stack.pop_back();
    if (e->timerId == id)
      return e;
    for (Element* c : e->children)
      stack.push_back(c);
  }
  return nullptr;
}

void SetFocusElement(Element* e) { SetGlobalValue(VEP_GVALUE_FOCUS, e); }

Element* GlobalValue(int id)
{
  FrameworkGuard guard(FrameworkLock());
  if (id == VEP_GVALUE_CAPTURE)
    return g_capture;
  if (id == VEP_GVALUE_FOCUS)
    return g_focus;
  return nullptr;
}

void SetGlobalValue(int id, Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  if (id == VEP_GVALUE_CAPTURE)
    g_capture = e;
  if (id == VEP_GVALUE_FOCUS)
    g_focus = e;
}

// Covers the whole subtree, since the children leave with the element. Call it while the element
// is still in its tree: SurfaceOf finds the window whose timer must be killed through the root.
void ForgetElement(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  std::vector<Element*> stack{e};
  while (!stack.empty()) {
    Element* x = stack.back();
    stack.pop_back();
    if (g_capture == x)
      g_capture = nullptr;
    if (g_focus == x)
      g_focus = nullptr;
    for (auto& s : Surfaces()) {
      if (s.second->hover == x)
        s.second->hover = nullptr;
      if (s.second->pressed == x)
        s.second->pressed = nullptr;
    }
    if (x->timerId) {
      Surface* s = SurfaceOf(x);
      if (s && OnOwnerThread(s->window))
        KillTimer(s->window, x->timerId);
      x->timerId = 0;  // restarted (timerMs kept) when laid out on a surface again
    }
    for (Element* c : x->children)
      stack.push_back(c);
  }
}

// Posted even on the window's own thread, so the tooltip changes after this call has returned.
void UpdateTooltip(Element* e)
{
  FrameworkGuard guard(FrameworkLock());
  Surface* s = SurfaceOf(e);
  if (s)
    PostMessageW(s->window, kVepTooltipMessage, 0, 0);
}

}  // namespace vepcore
