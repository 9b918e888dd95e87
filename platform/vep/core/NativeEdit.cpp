/*
 * Backs each edit element with a real EDIT control and carries text, placement and focus between
 * the two. Create makes the control under a parking window of the calling thread, and Place and
 * Park later move it to a surface window and back. The element's native handle and the window map
 * change together under the framework lock. The element's editText keeps the last known text,
 * which other threads read in place of the control. Window work belongs to the control's own
 * thread: calls from elsewhere post a message, use the stored text or do nothing.
 */
#include "NativeEdit.h"

#include "Api.h"
#include "Element.h"
#include "Strings.h"

#include <map>
#include <vector>
#include <tuple>

namespace vepcore {
namespace NativeEdit {

namespace {

// Posted to the parking window to carry out, on the edit's own thread, what another
// thread asked: a new text (lParam the element, retained by the poster).
const UINT kApplyText = WM_APP + 0x3A1;

std::map<HWND, Element*>& Windows()
{
  static std::map<HWND, Element*> windows;
  return windows;
}

LRESULT CALLBACK ParkingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_COMMAND && lParam) {
    // An edit keeps notifying the window it was made under; once placed in a
    // skinned window, its notifications belong to that window, as they would
    // had it been made there.
    const HWND edit = reinterpret_cast<HWND>(lParam);
    // Stored before the notification is passed on, so the parent's handler already finds the new
    // text in the element.
    if (HIWORD(wParam) == EN_CHANGE)
      OnChanged(edit);
    const HWND parent = GetParent(edit);
    if (parent && parent != window)
      return SendMessageW(parent, WM_COMMAND, wParam, lParam);
    return 0;
  }
  if (message == kApplyText) {
    Element* e = reinterpret_cast<Element*>(lParam);
    std::wstring text;
    HWND native = nullptr;
    {
      // Text and handle are copied under the lock, but the window is set outside it, because
      // SetWindowTextW sends messages that come back into this code. The handle is null if the
      // control was destroyed in the meantime.
      FrameworkGuard guard(FrameworkLock());
      text = e->editText;
      native = e->native;
    }
    if (native)
      SetWindowTextW(native, text.c_str());
    // Gives back the reference SetText took when it posted the message.
    e->Release();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The edit elements of a window's element tree, in the order they appear in its
// skin (pre-order), that can take the focus now.
void CollectFocusableEdits(Element* e, std::vector<Element*>& edits)
{
  if (e->kind == Kind::Edit && e->native && e->IsShown() && e->IsUsable() && IsWindowVisible(e->native))
    edits.push_back(e);
  for (Element* c : e->children)
    CollectFocusableEdits(c, edits);
}

// Tab and Shift+Tab move the focus to the next or previous field of the
// window, as in a dialog: the fields are its edits in their skin's order.
bool MoveFocus(HWND edit, bool backwards)
{
  HWND next = nullptr;
  {
    FrameworkGuard guard(FrameworkLock());
    auto it = Windows().find(edit);
    if (it == Windows().end())
      return false;
    Element* root = it->second;
    while (root->parent)
      root = root->parent;
    std::vector<Element*> edits;
    CollectFocusableEdits(root, edits);
    for (size_t i = 0; i < edits.size(); ++i) {
      if (edits[i] != it->second)
        continue;
      // Going back adds size - 1 instead of subtracting, which keeps the unsigned index from
      // wrapping. With three fields, back from 0 is (0 + 2) % 3 = 2, and forward from 2 is (2 + 1)
      // % 3 = 0.
      const size_t step = backwards ? edits.size() - 1 : 1;
      next = edits[(i + step) % edits.size()]->native;
      break;
    }
  }
  // A lone field steps onto itself, which counts as no move, and the key goes on to the control.
  if (!next || next == edit)
    return false;
  // Called after the lock is released, since a focus change sends messages to both windows.
  SetFocus(next);
  SendMessageW(next, EM_SETSEL, 0, -1);
  return true;
}

const wchar_t kTabPreviousProc[] = L"VepNativeEditTabProc";

LRESULT CALLBACK TabProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
  const WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kTabPreviousProc));
  if (message == WM_KEYDOWN && wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
    if (MoveFocus(edit, (GetKeyState(VK_SHIFT) & 0x8000) != 0))
      return 0;
  } else if (message == WM_CHAR && wParam == L'\t') {
    return 0;  // a field takes no tab character; Tab moves on
  }
  const LRESULT result = previous ? CallWindowProcW(previous, edit, message, wParam, lParam)
                                  : DefWindowProcW(edit, message, wParam, lParam);
  // The last message a window receives. The property goes only after the previous procedure has
  // handled it.
  if (message == WM_NCDESTROY)
    RemovePropW(edit, kTabPreviousProc);
  return result;
}

// One parking window per thread that makes edits: a window holds only children of
// its own thread, so that no two threads' input queues are joined.
std::map<DWORD, HWND>& ParkingWindows()
{
  static std::map<DWORD, HWND> windows;
  return windows;
}

HWND ParkingWindowOf(HWND edit)
{
  FrameworkGuard guard(FrameworkLock());
  auto it = ParkingWindows().find(GetWindowThreadProcessId(edit, nullptr));
  return it == ParkingWindows().end() ? nullptr : it->second;
}

HWND ParkingWindow()
{
  static thread_local HWND parking = nullptr;
  // The window is checked again because it may have been destroyed since. In that case a new one
  // is made and replaces the old map entry.
  if (parking && IsWindow(parking))
    return parking;
  static ATOM atom = 0;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!atom) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParkingProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VepricParkingWindow";
    atom = RegisterClassW(&wc);
  }
  parking = CreateWindowExW(WS_EX_TOOLWINDOW, L"VepricParkingWindow", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            instance, nullptr);
  FrameworkGuard guard(FrameworkLock());
  // Other threads cannot see the thread_local handle, so ParkingWindowOf finds it through this
  // map.
  ParkingWindows()[GetCurrentThreadId()] = parking;
  return parking;
}

DWORD StyleFor(const Element* e)
{
  // WS_VISIBLE is left out, so the control starts hidden until Place shows it.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (e->multiline) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (e->password)
    style |= ES_PASSWORD;
  if (e->readOnly)
    style |= ES_READONLY;
  if (e->numbersOnly)
    style |= ES_NUMBER;
  return style;
}

bool OnOwnerThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

}  // namespace

HFONT FontFor(const Element* e)
{
  // Elements with equal fonts share one handle. Callers must not delete it, as the cache hands it
  // out again. A new font property has to join the comparison too, or fonts differing only in it
  // would be mixed up.
  struct Key {
    std::wstring face;
    int size, bold, italic, underline, strike, charSet;
    bool operator<(const Key& o) const
    {
      return std::tie(face, size, bold, italic, underline, strike, charSet) <
             std::tie(o.face, o.size, o.bold, o.italic, o.underline, o.strike, o.charSet);
    }
  };
  static std::map<Key, HFONT> fonts;
  const FontSpec& f = e->font;
  Key key{f.face, f.size, f.bold, f.italic, f.underline, f.strikeOut, f.charSet};
  FrameworkGuard guard(FrameworkLock());
  auto it = fonts.find(key);
  if (it != fonts.end())
    return it->second;
  // The negative height asks for character height without internal leading, so size 12 is passed
  // as -12.
  HFONT font =
      CreateFontW(-f.size, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, f.strikeOut, f.charSet,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, f.face.c_str());
  fonts[key] = font;
  return font;
}

void Create(Element* e)
{
  HWND parking = ParkingWindow();
  HWND edit = CreateWindowExW(0, L"EDIT", e->editText.c_str(), StyleFor(e), 0, 0, 10, 10, parking, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!edit)
    return;
  // The old procedure is stored before TabProc takes over, because TabProc looks it up for each
  // message.
  SetPropW(edit, kTabPreviousProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(edit, GWLP_WNDPROC)));
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TabProc));
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(e)), 0);
  FrameworkGuard guard(FrameworkLock());
  e->native = edit;
  Windows()[edit] = e;
  // A limit of zero or less leaves the control's own default in force.
  if (e->editLimit > 0)
    SendMessageW(edit, EM_LIMITTEXT, e->editLimit, 0);
}

void Destroy(Element* e)
{
  HWND edit;
  {
    FrameworkGuard guard(FrameworkLock());
    edit = e->native;
    if (!edit)
      return;
    // The link is cut first, so messages sent during destruction no longer find the element.
    Windows().erase(edit);
    e->native = nullptr;
  }
  // Windows lets only the creating thread destroy a window. From another thread, WM_CLOSE makes
  // the control destroy itself.
  if (OnOwnerThread(edit)) {
    DestroyWindow(edit);
  } else {
    PostMessageW(edit, WM_CLOSE, 0, 0);
  }
}

void Park(Element* e)
{
  HWND edit = e->native;
  if (edit && OnOwnerThread(edit)) {
    HWND parking = ParkingWindow();
    // The deferred work captures only window handles, so it does not depend on the element still
    // being there.
    Defer([edit, parking]() {
      ShowWindow(edit, SW_HIDE);
      if (GetParent(edit) != parking)
        SetParent(edit, parking);
    });
  }
  for (Element* c : e->children)
    Park(c);
}

void Place(Element* e, HWND surfaceWindow, const RECT& r, bool shown)
{
  HWND edit = e->native;
  if (!edit || !OnOwnerThread(edit))
    return;
  const bool enabled = e->IsUsable();
  Defer([edit, surfaceWindow, r, shown, enabled]() {
    if (!IsWindow(edit))
      return;
    // The new parent comes first, because the position below is measured and set in its
    // coordinates.
    if (GetParent(edit) != surfaceWindow)
      SetParent(edit, surfaceWindow);
    RECT now;
    GetWindowRect(edit, &now);
    // Two points are mapped as a rectangle from screen to client coordinates. With the client area
    // at (100, 200), a control at (110, 220) comes out at (10, 20).
    MapWindowPoints(nullptr, surfaceWindow, reinterpret_cast<POINT*>(&now), 2);
    if (!EqualRect(&now, &r)) {
      SetWindowPos(edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Reads the control's own style bit, since IsWindowVisible would also answer false under a
    // hidden parent.
    const bool visibleNow = (GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visibleNow != shown)
      ShowWindow(edit, shown ? SW_SHOWNA : SW_HIDE);
    if ((IsWindowEnabled(edit) != FALSE) != enabled)
      EnableWindow(edit, enabled);
  });
}

std::wstring GetText(Element* e)
{
  HWND edit;
  {
    FrameworkGuard guard(FrameworkLock());
    edit = e->native;
    if (!edit || !OnOwnerThread(edit))
      return e->editText;
  }
  int n = GetWindowTextLengthW(edit);
  // One extra character makes room for the terminating null: "abc" needs four, and the resize cuts
  // the string back to the three copied.
  std::wstring text(n + 1, L'\0');
  n = GetWindowTextW(edit, &text[0], n + 1);
  text.resize(n);
  FrameworkGuard guard(FrameworkLock());
  e->editText = text;
  return text;
}

void SetText(Element* e, const std::wstring& text)
{
  HWND edit;
  {
    FrameworkGuard guard(FrameworkLock());
    // Stored at once, so other threads read the new text before the control shows it.
    e->editText = text;
    edit = e->native;
    if (!edit)
      return;
    if (!OnOwnerThread(edit)) {
      // Keeps the element alive while the message is under way. The message carries no text, so
      // when several are queued each applies the latest. If posting fails, the reference is given
      // back here.
      e->Retain();
      HWND parking = ParkingWindowOf(edit);
      if (!parking || !PostMessageW(parking, kApplyText, 0, reinterpret_cast<LPARAM>(e))) {
        e->Release();
      }
      return;
    }
  }
  Defer([edit, text]() { SetWindowTextW(edit, text.c_str()); });
}

void ApplyLimit(Element* e)
{
  if (e->native)
    PostMessageW(e->native, EM_LIMITTEXT, e->editLimit, 0);
}

void ApplyOptions(Element* e)
{
  if (!e->native)
    return;
  PostMessageW(e->native, EM_SETREADONLY, e->readOnly, 0);
  // A zero character turns masking off.
  PostMessageW(e->native, EM_SETPASSWORDCHAR, e->password ? L'*' : 0, 0);
}

Element* FromWindow(HWND window)
{
  FrameworkGuard guard(FrameworkLock());
  auto it = Windows().find(window);
  return it == Windows().end() ? nullptr : it->second;
}

void OnChanged(HWND editWindow)
{
  FrameworkGuard guard(FrameworkLock());
  // FromWindow takes the same lock again, so the framework lock has to be recursive.
  Element* e = FromWindow(editWindow);
  if (!e)
    return;
  int n = GetWindowTextLengthW(editWindow);
  std::wstring text(n + 1, L'\0');
  n = GetWindowTextW(editWindow, &text[0], n + 1);
  text.resize(n);
  e->editText = text;
}

}  // namespace NativeEdit
}  // namespace vepcore
