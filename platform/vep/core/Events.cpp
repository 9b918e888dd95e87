// Window messages of skinned windows: which the engine claims, and what they do to
// the elements (pointer, clicks, kind behaviour, timers, painting, layout).
#include "Api.h"
#include "Behaviour.h"
#include "CoreInternal.h"
#include "NativeEdit.h"
#include "Paint.h"
#include "Surface.h"
#include "SurfaceMessages.h"
#include "Tooltip.h"

#include <windowsx.h>

#include <functional>
#include <map>

using namespace vepcore;

namespace {

// The macros keep the sign, which matters while the mouse is captured: points left of or above the
// client area are negative.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Layout gathers the elements that moved, and their events are raised only after it has returned.
void Relayout(Surface* s)
{
  std::vector<Element*> moved;
  Layout(s, &moved);
  for (Element* m : moved)
    FireEvent(m, VEP_EVENT_RELAYOUT, 0);
  InvalidateRect(s->window, nullptr, FALSE);
}

void OnMouseMove(Surface* s, POINT p)
{
  // Windows sends WM_MOUSELEAVE once per request, so tracking is asked for again after
  // OnMouseLeave has cleared the flag.
  if (!s->tracking) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, s->window, 0};
    s->tracking = TrackMouseEvent(&t) != FALSE;
  }
  Element* target = HitTest(s, p);
  if (target != s->hover) {
    Element* old = s->hover;
    s->hover = target;
    if (old)
      Invalidate(old);
    if (target) {
      Invalidate(target);
      // A disabled element gets no hover event, yet it still becomes the hover element and is
      // handed to the tooltip.
      if (target->IsUsable())
        FirePointEvent(target, VEP_EVENT_HOVER, p);
    }
    ShowTooltipFor(s, target);
  }
  // The global capture element comes first, then the pressed one, then the one under the pointer.
  // A drag therefore keeps reaching its element after the pointer has left it.
  Element* receiver = GlobalValue(VEP_GVALUE_CAPTURE);
  if (!receiver)
    receiver = s->pressed ? s->pressed : target;
  if (receiver && receiver->IsUsable()) {
    DragTo(s, receiver, p);
    FirePointEvent(receiver, VEP_EVENT_MOUSE_MOVE, p);
  }
}

void OnPress(Surface* s, POINT p, bool right)
{
  Element* target = HitTest(s, p);
  // A press anywhere but on an open list closes it; a press on another
  // list's box opens that one alone.
  CloseDropDowns(s, target);
  if (!target || !target->IsUsable())
    return;
  s->pressed = target;
  s->pressedRight = right;
  // With the mouse captured, the release arrives here even when the button goes up outside the
  // window.
  if (GetCapture() != s->window)
    SetCapture(s->window);
  Invalidate(target);
  PressBehaviour(s, target, p);
  FirePointEvent(target, VEP_EVENT_MOUSE_PRESS, p);
}

void OnRelease(Surface* s, POINT p, bool right)
{
  Element* target = s->pressed;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureLost would
  // otherwise treat this ordinary release as a cancelled press.
  s->pressed = nullptr;
  // Capture stays with the window while an element is set as the global capture.
  if (GetCapture() == s->window && !GlobalValue(VEP_GVALUE_CAPTURE))
    ReleaseCapture();
  if (!target)
    return;
  Invalidate(target);
  FirePointEvent(target, VEP_EVENT_MOUSE_RELEASE, p);
  RECT r = WindowRect(target);
  // The rows of an open drop-down list lie outside the element's own rectangle but still count as
  // inside.
  const bool inside = PtInRect(&r, p) || IsDropDownPoint(target, p);
  ReleaseBehaviour(s, target, p, inside, right);
}

// False leaves the cursor to the window, as over the frame or where no element is hit. True means
// the choice has been handed to Defer, not that the cursor is already set.
bool OnSetCursor(Surface* s, VepEventRecord* ev)
{
  if (LOWORD(ev->message.lParam) != HTCLIENT)
    return false;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(s->window, &p);
  Element* target = HitTest(s, p);
  if (!target)
    return false;
  std::wstring name = target->cursorName;
  // The deferred work uses the element later, so it holds a reference until its last line; the
  // cursor name is copied for the same reason.
  target->Retain();
  VepCursorQuery query{sizeof(VepCursorQuery), 0, nullptr, nullptr};
  bool asked = target->callback != nullptr;
  HCURSOR chosen = nullptr;
  // The lambda must be mutable: the callback writes its answer into the lambda's own copy of the
  // query.
  Defer([target, query, asked, name]() mutable {
    HCURSOR cursor = nullptr;
    if (asked) {
      CallNow(target, VEP_EVENT_CURSOR, reinterpret_cast<intptr_t>(&query));
      // An answer of -1 means the callback chose: its cursor handle goes before its cursor name.
      // Without a result the element's own cursor name is tried, then the arrow.
      if (query.answer == -1) {
        cursor = query.cursor ? query.cursor : NamedCursor(query.name ? query.name : L"");
      }
    }
    if (!cursor && !name.empty())
      cursor = NamedCursor(name);
    if (!cursor)
      cursor = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(cursor);
    target->Release();
  });
  (void)chosen;
  return true;
}

// Handlers of the messages the engine claims. Each sets ev->result and ev->passOn
// (cleared before the call) as the window procedure must answer.
using MessageHandler = void (*)(Surface* s, VepEventRecord* ev);

void OnPaint(Surface* s, VepEventRecord*)
{
  PAINTSTRUCT ps;
  // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(s->window, &ps);
  PaintSurface(s, dc, ps.rcPaint);
  EndPaint(s->window, &ps);
}

// Draws the whole client area into the device context the sender supplies in wParam, so there is
// no BeginPaint here.
void OnPrintClient(Surface* s, VepEventRecord* ev)
{
  RECT client;
  GetClientRect(s->window, &client);
  PaintSurface(s, reinterpret_cast<HDC>(ev->message.wParam), client);
}

void OnEraseBackground(Surface*, VepEventRecord* ev)
{
  ev->result = 1;  // the whole client area is painted on WM_PAINT
}

void OnMouseMoveMessage(Surface* s, VepEventRecord* ev) { OnMouseMove(s, PointOf(ev->message.lParam)); }

// The pressed element is left alone, so a drag goes on outside the window.
void OnMouseLeave(Surface* s, VepEventRecord*)
{
  s->tracking = false;
  if (s->hover)
    Invalidate(s->hover);
  s->hover = nullptr;
  ShowTooltipFor(s, nullptr);
}

void OnLeftDown(Surface* s, VepEventRecord* ev) { OnPress(s, PointOf(ev->message.lParam), false); }
void OnRightDown(Surface* s, VepEventRecord* ev) { OnPress(s, PointOf(ev->message.lParam), true); }
void OnLeftUp(Surface* s, VepEventRecord* ev) { OnRelease(s, PointOf(ev->message.lParam), false); }
void OnRightUp(Surface* s, VepEventRecord* ev) { OnRelease(s, PointOf(ev->message.lParam), true); }

void OnMouseWheel(Surface* s, VepEventRecord* ev)
{
  POINT p = PointOf(ev->message.lParam);
  // Wheel messages carry screen coordinates, unlike the other mouse messages handled here.
  ScreenToClient(s->window, &p);
  if (!WheelBehaviour(s, HitTest(s, p), GET_WHEEL_DELTA_WPARAM(ev->message.wParam)))
    ev->passOn = 1;
}

void OnSetCursorMessage(Surface* s, VepEventRecord* ev)
{
  if (OnSetCursor(s, ev))
    ev->result = 1;
  else
    ev->passOn = 1;
}

void OnTimer(Surface* s, VepEventRecord* ev)
{
  Element* e = TimerElement(s, ev->message.wParam);
  if (e) {
    FireEvent(e, VEP_EVENT_TIMER, e->timerMs);
  } else {
    // An id that matches no element is taken for one of the window's own timers and passed on.
    ev->passOn = 1;
  }
}

void OnSize(Surface* s, VepEventRecord* ev)
{
  // The new client size comes in the two words of lParam, so 800 by 600 gives the root {0, 0, 800,
  // 600}. It must be stored before Relayout, which places the children within it.
  s->root->current = {0, 0, LOWORD(ev->message.lParam), HIWORD(ev->message.lParam)};
  s->root->laidOut = true;
  Relayout(s);
  ev->passOn = 1;
}

void OnCommand(Surface*, VepEventRecord* ev)
{
  const MSG& m = ev->message;
  if (HIWORD(m.wParam) == EN_CHANGE)
    NativeEdit::OnChanged(reinterpret_cast<HWND>(m.lParam));
  ev->passOn = 1;
}

void OnCaptureLost(Surface* s, VepEventRecord* ev)
{
  // lParam names the window gaining the capture. Taking it again for this same window cancels
  // nothing, and after a normal release pressed is already null.
  if (s->pressed && reinterpret_cast<HWND>(ev->message.lParam) != s->window) {
    Invalidate(s->pressed);
    CancelBehaviour(s, s->pressed);
    s->pressed = nullptr;
  }
  ev->passOn = 1;
}

void OnCancelMode(Surface* s, VepEventRecord* ev)
{
  CloseDropDowns(s, nullptr);
  // WM_CANCELMODE has a zero lParam, so OnCaptureLost sees no gaining window and cancels a pending
  // press.
  OnCaptureLost(s, ev);
}

// A press in a window of its own inside this one (an edit, a native list or
// picker) reaches the window as this notice.
void OnParentNotify(Surface* s, VepEventRecord* ev)
{
  switch (LOWORD(ev->message.wParam)) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      CloseDropDowns(s, nullptr);
      break;
    default:
      break;
  }
  ev->passOn = 1;
}

void OnActivate(Surface* s, VepEventRecord* ev)
{
  // Only losing activation closes the lists; becoming active leaves them as they are.
  if (LOWORD(ev->message.wParam) == WA_INACTIVE)
    CloseDropDowns(s, nullptr);
  ev->passOn = 1;
}

// Escape closes an open list and goes no further; every other key, and
// Escape without one, goes on to the window.
void OnKeyDown(Surface* s, VepEventRecord* ev)
{
  if (ev->message.wParam == VK_ESCAPE && CloseDropDowns(s, nullptr))
    return;
  ev->passOn = 1;
}

void OnLayoutMessage(Surface* s, VepEventRecord*) { Relayout(s); }

// lParam carries a reference to the element, given back here. The period is read from the element
// now, so a timer whose period has gone back to zero in the meantime is not started.
void OnTimerMessage(Surface*, VepEventRecord* ev)
{
  Element* e = reinterpret_cast<Element*>(ev->message.lParam);
  if (e->timerMs > 0)
    StartTimer(e, e->timerMs);
  e->Release();
}

void OnKillTimerMessage(Surface* s, VepEventRecord* ev) { KillTimer(s->window, ev->message.wParam); }

// Shows the tooltip of the current hover element anew, without waiting for a mouse move.
void OnTooltipMessage(Surface* s, VepEventRecord*) { ShowTooltipFor(s, s->hover); }

void OnTestMessage(Surface*, VepEventRecord* ev)
{
  // The sender allocates the function with new and gives it up; it is deleted once it has run.
  auto* work = reinterpret_cast<std::function<void()>*>(ev->message.lParam);
  Defer([work]() {
    (*work)();
    delete work;
  });
}

// The messages the engine claims, with the framework's registered ones, whose
// numbers are known only at run time; built on first use.
MessageHandler HandlerOf(UINT message)
{
  // A double click replaces the second button-down message, so it is handled as another left
  // press.
  static const std::map<UINT, MessageHandler> handlers = {
      {WM_PAINT, OnPaint},
      {WM_PRINTCLIENT, OnPrintClient},
      {WM_ERASEBKGND, OnEraseBackground},
      {WM_MOUSEMOVE, OnMouseMoveMessage},
      {WM_MOUSELEAVE, OnMouseLeave},
      {WM_LBUTTONDOWN, OnLeftDown},
      {WM_LBUTTONDBLCLK, OnLeftDown},
      {WM_RBUTTONDOWN, OnRightDown},
      {WM_LBUTTONUP, OnLeftUp},
      {WM_RBUTTONUP, OnRightUp},
      {WM_MOUSEWHEEL, OnMouseWheel},
      {WM_SETCURSOR, OnSetCursorMessage},
      {WM_TIMER, OnTimer},
      {WM_SIZE, OnSize},
      {WM_COMMAND, OnCommand},
      {WM_CAPTURECHANGED, OnCaptureLost},
      {WM_CANCELMODE, OnCancelMode},
      {WM_PARENTNOTIFY, OnParentNotify},
      {WM_ACTIVATE, OnActivate},
      {WM_KEYDOWN, OnKeyDown},
      {kVepLayoutMessage, OnLayoutMessage},
      {kVepTimerMessage, OnTimerMessage},
      {kVepKillTimerMessage, OnKillTimerMessage},
      {kVepTooltipMessage, OnTooltipMessage},
      {kVepTestMessage, OnTestMessage},
  };
  auto found = handlers.find(message);
  return found == handlers.end() ? nullptr : found->second;
}

}  // namespace

extern "C" {

// First of three steps: this claims the message and fills the record, VepCoreDispatchEvent handles
// it and VepCoreEndUseEvent closes the record. The handler lookup comes first, so unclaimed
// messages return without entering the API scope or looking for a surface.
int VepCoreEventKind(const MSG* message, VepEventRecord* ev)
{
  if (!message || !ev)
    return 0;
  ev->kind = 0;
  ev->message = *message;
  ev->result = 0;
  if (!HandlerOf(message->message))
    return 0;
  ApiScope scope;
  if (!SurfaceOfWindow(message->hwnd))
    return 0;
  // Kind 0 means unclaimed, so a message numbered 0 is reported as 0xFFFF.
  ev->kind = message->message == 0 ? 0xFFFF : message->message;
  return 1;
}

int VepCoreDispatchEvent(VepEventRecord* ev)
{
  if (!ev || !ev->kind)
    return 0;
  ApiScope scope;
  Surface* s = SurfaceOfWindow(ev->message.hwnd);
  // The surface may have gone since the message was claimed; the window then handles the message
  // itself.
  if (!s) {
    ev->passOn = 1;
    return 0;
  }
  // Handlers can run code that drops the surface. The extra reference is given back through Defer,
  // after the handler has deferred its own work.
  s->Retain();
  ev->passOn = 0;
  ev->result = 0;
  // The message is looked up again by its number; the kind only tells that it was claimed.
  if (MessageHandler handler = HandlerOf(ev->message.message)) {
    handler(s, ev);
  } else {
    ev->passOn = 1;
  }
  Defer([s]() { s->Release(); });
  return 1;
}

void VepCoreEndUseEvent(VepEventRecord* ev)
{
  if (!ev)
    return;
  // A record with kind 0 is refused by VepCoreDispatchEvent, so it cannot be handled again.
  ev->kind = 0;
}

}  // extern "C"
