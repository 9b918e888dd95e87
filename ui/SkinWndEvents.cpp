// The skinned window procedure, the base message map and element events.
#include "SkinWnd.h"

namespace {

// Offers a message to the engine: true when the previous window procedure
// must see it too.
bool EngineLetsPass(const MSG& message)
{
  // The engine gets the first chance at each message. A message that Vep0EventKind does not
  // recognise is marked to pass on; for a recognised one, the flag starts at 0 and the dispatch
  // may raise it.
  VepEventRecord event{};
  event.passOn = 0;
  if (Vep0EventKind(&message, &event))
    Vep0DispatchEvent(&event);
  else
    event.passOn = 1;
  // Read before the record is handed to Vep0EndUseEvent, so the answer does not depend on what
  // that call leaves in it.
  const bool pass = event.passOn != 0;
  Vep0EndUseEvent(&event);
  return pass;
}

}  // namespace

atl::ObjectWindowProc CSkinWnd::GetWindowProc() { return &CSkinWnd::SkinWindowProc; }

// Offers a message to the message map first, then to the engine, and last to the previous window
// procedure. The first one that keeps the message ends the chain.
LRESULT CSkinWnd::SkinWindowProc(atl::CWindowImplRoot* root, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  auto* self = static_cast<CSkinWnd*>(root);
  MSG current{hwnd, message, wParam, lParam, 0, {0, 0}};
  if (message != WM_NCDESTROY) {
    // Handlers can cause nested messages, such as a WM_SIZE sent from within SetWindowPos. Saving
    // and restoring the outer pointer keeps PassToEngine on the right message once the nested one
    // returns.
    const MSG* outer = self->m_pCurrentMsg;
    self->m_pCurrentMsg = &current;
    LRESULT result = 0;
    const BOOL handled = self->ProcessWindowMessage(hwnd, message, wParam, lParam, result, 0);
    self->m_pCurrentMsg = outer;
    if (handled)
      return result;
    if (!EngineLetsPass(current))
      return 0;
    return self->CallSuperWindowProc(message, wParam, lParam);
  }
  // WM_NCDESTROY is the last message of the window, so the cleanup follows its normal handling.
  // OnFinalMessage must stay the last use of self; the result is returned from a local for that
  // reason.
  LRESULT result = 0;
  const MSG* outer = self->m_pCurrentMsg;
  self->m_pCurrentMsg = &current;
  if (!self->ProcessWindowMessage(hwnd, message, wParam, lParam, result, 0))
    result = EngineLetsPass(current) ? self->CallSuperWindowProc(message, wParam, lParam) : 0;
  self->m_pCurrentMsg = outer;
  self->ReleaseFinalWindow(hwnd);
  self->m_hWindow = nullptr;
  self->OnFinalMessage(hwnd);  // may delete the object
  return result;
}

// Lets a handler run the rest of the chain early and then work on the outcome. It returns 0
// outside a message and also when the engine keeps the message.
LRESULT CSkinWnd::PassToEngine()
{
  if (!m_pCurrentMsg)
    return 0;
  const MSG message = *m_pCurrentMsg;
  if (!EngineLetsPass(message))
    return 0;
  return CallSuperWindowProc(message.message, message.wParam, message.lParam);
}

LRESULT CSkinWnd::OnClose(UINT, WPARAM, LPARAM, BOOL& handled)
{
  OnClosing();
  // Reporting the message as unhandled sends it on to the engine and the previous procedure after
  // OnClosing has run.
  handled = FALSE;
  return 0;
}

LRESULT CSkinWnd::OnSize(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
  if (VepObj root = GetRootElement()) {
    // The new client size is packed into lParam: 0x01E00280 gives width 640 and height 480.
    vep::SetElementSize(root, LOWORD(lParam), HIWORD(lParam));
    vep::RedrawElement(root);
  }
  handled = FALSE;
  return 0;
}

LRESULT CSkinWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
  if (g_pSkinApp)
    g_pSkinApp->RemoveWindow(this);
  // The surface is detached here because m_hWindow is still set; WM_NCDESTROY clears it later.
  if (m_hWindow)
    CSurfaceManage::DetachSurface(m_hWindow);
  if (IsMainWindow()) {
    OutputDebugStringW(L"Exit application now!\n");
    PostQuitMessage(0);
  }
  m_destroyed = true;
  handled = FALSE;
  return 0;
}

LRESULT CSkinWnd::OnWindowPosChanging(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
  // The engine and the previous procedure go first, so the limits below have the last word on the
  // same WINDOWPOS. With a work area 1040 high, a requested height of 1080 becomes 1040.
  PassToEngine();
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  if (pos->cx > workWidth)
    pos->cx = workWidth;
  if (pos->cy > workHeight)
    pos->cy = workHeight;
  if (m_hWindow && IsZoomed(m_hWindow)) {
    pos->x = work.left;
    pos->y = work.top;
    pos->cx = workWidth;
    pos->cy = workHeight;
  }
  // The message has already been passed on above; leaving it unhandled would deliver it a second
  // time.
  handled = TRUE;
  return 0;
}

int CSkinWnd::Bind(const char* name, int code, SkinEventHandler handler)
{
  // Every-event handlers have their own form (BindMouseHandler).
  if (code == kAnySkinEvent)
    return 0;
  VepObj element = FindElement(name);
  if (!element)
    return 0;
  SkinHandler h;
  h.one = handler;
  return BindHandler(element, code, h);
}

int CSkinWnd::BindMouseHandler(const char* name, SkinAnyEventHandler handler)
{
  VepObj element = FindElement(name);
  if (!element)
    return 0;
  SkinHandler h;
  h.any = handler;
  return BindHandler(element, kAnySkinEvent, h);
}

// The item is looked up inside the named element but bound under its own handle, so its events do
// not mix with those of the parent.
int CSkinWnd::BindChildEvent(const char* name, const char* itemName, SkinAnyEventHandler handler)
{
  VepObj element = FindElement(name);
  if (!element || !itemName)
    return 0;
  VepObj item = vep::FindMenuItem(element, itemName);
  if (!item)
    return 0;
  SkinHandler h;
  h.any = handler;
  return BindHandler(item, kAnySkinEvent, h);
}

int CSkinWnd::BindHandler(VepObj element, int code, SkinHandler handler)
{
  if (!element)
    return 0;
  // The callback is registered once, with the first handler of an element. Later codes only add to
  // the same inner map.
  auto& codes = m_eventMap[element];
  if (!codes) {
    codes = std::make_unique<std::map<int, SkinHandler>>();
    vep::SetEventCallback(element, &CSkinWnd::OnElementEvent, this);
  }
  // emplace keeps an existing entry, so the old one is erased first and a second binding of the
  // same code replaces the first.
  codes->erase(code);
  codes->emplace(code, handler);
  return 1;
}

int CSkinWnd::OnElementEvent(VepObj element, int code, intptr_t argument, void* context)
{
  auto* window = static_cast<CSkinWnd*>(context);
  return window ? window->DispatchElementEvent(element, code, argument) : 0;
}

int CSkinWnd::DispatchElementEvent(VepObj element, int code, intptr_t argument)
{
  const auto found = m_eventMap.find(element);
  if (found == m_eventMap.end() || !found->second)
    return 0;
  const std::map<int, SkinHandler>& codes = *found->second;
  // An exact code wins over the every-event handler, and only one of them runs. With both bound, a
  // click bound through Bind goes there, while a mouse move goes to the BindMouseHandler one. The
  // code also tells which member of SkinHandler was set.
  const auto exact = codes.find(code);
  if (exact != codes.end()) {
    if (code == kAnySkinEvent)
      return exact->second.any ? (this->*exact->second.any)(element, code, argument) : 0;
    return exact->second.one ? (this->*exact->second.one)(element, argument) : 0;
  }
  const auto any = codes.find(kAnySkinEvent);
  if (any != codes.end() && any->second.any)
    return (this->*any->second.any)(element, code, argument);
  return 0;
}
