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

using namespace vepcore;

namespace {

bool IsEngineMessage(UINT m) {
  switch (m) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_SETCURSOR:
    case WM_TIMER:
    case WM_SIZE:
    case WM_COMMAND:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      return true;
  }
  return m == kVepLayoutMessage || m == kVepTimerMessage || m == kVepKillTimerMessage ||
         m == kVepTooltipMessage || m == kVepTestMessage;
}

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void Relayout(Surface* s) {
  std::vector<Element*> moved;
  Layout(s, &moved);
  for (Element* m : moved) FireEvent(m, VEP_EVENT_RELAYOUT, 0);
  InvalidateRect(s->window, nullptr, FALSE);
}

void OnMouseMove(Surface* s, POINT p) {
  if (!s->tracking) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, s->window, 0};
    s->tracking = TrackMouseEvent(&t) != FALSE;
  }
  Element* target = HitTest(s, p);
  if (target != s->hover) {
    Element* old = s->hover;
    s->hover = target;
    if (old) Invalidate(old);
    if (target) {
      Invalidate(target);
      if (target->IsUsable()) FirePointEvent(target, VEP_EVENT_HOVER, p);
    }
    ShowTooltipFor(s, target);
  }
  Element* receiver = GlobalValue(VEP_GVALUE_CAPTURE);
  if (!receiver) receiver = s->pressed ? s->pressed : target;
  if (receiver && receiver->IsUsable()) {
    DragTo(s, receiver, p);
    FirePointEvent(receiver, VEP_EVENT_MOUSE_MOVE, p);
  }
}

void OnPress(Surface* s, POINT p, bool right) {
  Element* target = HitTest(s, p);
  if (!target || !target->IsUsable()) return;
  s->pressed = target;
  s->pressedRight = right;
  if (GetCapture() != s->window) SetCapture(s->window);
  Invalidate(target);
  PressBehaviour(s, target, p);
  FirePointEvent(target, VEP_EVENT_MOUSE_PRESS, p);
}

void OnRelease(Surface* s, POINT p, bool right) {
  Element* target = s->pressed;
  s->pressed = nullptr;
  if (GetCapture() == s->window && !GlobalValue(VEP_GVALUE_CAPTURE)) ReleaseCapture();
  if (!target) return;
  Invalidate(target);
  FirePointEvent(target, VEP_EVENT_MOUSE_RELEASE, p);
  RECT r = WindowRect(target);
  const bool inside = PtInRect(&r, p) || IsDropDownPoint(target, p);
  ReleaseBehaviour(s, target, p, inside, right);
}

bool OnSetCursor(Surface* s, VepEventRecord* ev) {
  if (LOWORD(ev->message.lParam) != HTCLIENT) return false;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(s->window, &p);
  Element* target = HitTest(s, p);
  if (!target) return false;
  std::wstring name = target->cursorName;
  target->Retain();
  VepCursorQuery query{sizeof(VepCursorQuery), 0, nullptr, nullptr};
  bool asked = target->callback != nullptr;
  HCURSOR chosen = nullptr;
  Defer([target, query, asked, name]() mutable {
    HCURSOR cursor = nullptr;
    if (asked) {
      CallNow(target, VEP_EVENT_CURSOR, reinterpret_cast<intptr_t>(&query));
      if (query.answer == -1) {
        cursor = query.cursor ? query.cursor : NamedCursor(query.name ? query.name : L"");
      }
    }
    if (!cursor && !name.empty()) cursor = NamedCursor(name);
    if (!cursor) cursor = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(cursor);
    target->Release();
  });
  (void)chosen;
  return true;
}

}  // namespace

extern "C" {

int VepCoreEventKind(const MSG* message, VepEventRecord* ev) {
  if (!message || !ev) return 0;
  ev->kind = 0;
  ev->message = *message;
  ev->result = 0;
  if (!IsEngineMessage(message->message)) return 0;
  ApiScope scope;
  if (!SurfaceOfWindow(message->hwnd)) return 0;
  ev->kind = message->message == 0 ? 0xFFFF : message->message;
  return 1;
}

int VepCoreDispatchEvent(VepEventRecord* ev) {
  if (!ev || !ev->kind) return 0;
  ApiScope scope;
  Surface* s = SurfaceOfWindow(ev->message.hwnd);
  if (!s) {
    ev->passOn = 1;
    return 0;
  }
  s->Retain();
  const MSG& m = ev->message;
  ev->passOn = 0;
  ev->result = 0;
  switch (m.message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(s->window, &ps);
      PaintSurface(s, dc, ps.rcPaint);
      EndPaint(s->window, &ps);
      break;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(s->window, &client);
      PaintSurface(s, reinterpret_cast<HDC>(m.wParam), client);
      break;
    }
    case WM_ERASEBKGND:
      ev->result = 1;  // the whole client area is painted on WM_PAINT
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(s, PointOf(m.lParam));
      break;
    case WM_MOUSELEAVE:
      s->tracking = false;
      if (s->hover) Invalidate(s->hover);
      s->hover = nullptr;
      ShowTooltipFor(s, nullptr);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnPress(s, PointOf(m.lParam), false);
      break;
    case WM_RBUTTONDOWN:
      OnPress(s, PointOf(m.lParam), true);
      break;
    case WM_LBUTTONUP:
      OnRelease(s, PointOf(m.lParam), false);
      break;
    case WM_RBUTTONUP:
      OnRelease(s, PointOf(m.lParam), true);
      break;
    case WM_MOUSEWHEEL: {
      POINT p = PointOf(m.lParam);
      ScreenToClient(s->window, &p);
      if (!WheelBehaviour(s, HitTest(s, p), GET_WHEEL_DELTA_WPARAM(m.wParam))) ev->passOn = 1;
      break;
    }
    case WM_SETCURSOR:
      if (OnSetCursor(s, ev)) ev->result = 1;
      else ev->passOn = 1;
      break;
    case WM_TIMER: {
      Element* e = TimerElement(s, m.wParam);
      if (e) {
        FireEvent(e, VEP_EVENT_TIMER, e->timerMs);
      } else {
        ev->passOn = 1;
      }
      break;
    }
    case WM_SIZE:
      s->root->current = {0, 0, LOWORD(m.lParam), HIWORD(m.lParam)};
      s->root->laidOut = true;
      Relayout(s);
      ev->passOn = 1;
      break;
    case WM_COMMAND:
      if (HIWORD(m.wParam) == EN_CHANGE) NativeEdit::OnChanged(reinterpret_cast<HWND>(m.lParam));
      ev->passOn = 1;
      break;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      if (s->pressed && reinterpret_cast<HWND>(m.lParam) != s->window) {
        Invalidate(s->pressed);
        CancelBehaviour(s, s->pressed);
        s->pressed = nullptr;
      }
      ev->passOn = 1;
      break;
    default:
      if (m.message == kVepLayoutMessage) {
        Relayout(s);
      } else if (m.message == kVepTimerMessage) {
        Element* e = reinterpret_cast<Element*>(m.lParam);
        if (e->timerMs > 0) StartTimer(e, e->timerMs);
        e->Release();
      } else if (m.message == kVepKillTimerMessage) {
        KillTimer(s->window, m.wParam);
      } else if (m.message == kVepTooltipMessage) {
        ShowTooltipFor(s, s->hover);
      } else if (m.message == kVepTestMessage) {
        auto* work = reinterpret_cast<std::function<void()>*>(m.lParam);
        Defer([work]() {
          (*work)();
          delete work;
        });
      } else {
        ev->passOn = 1;
      }
  }
  Defer([s]() { s->Release(); });
  return 1;
}

void VepCoreEndUseEvent(VepEventRecord* ev) {
  if (!ev) return;
  ev->kind = 0;
}

}  // extern "C"
