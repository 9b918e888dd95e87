// The test hook (VepTestHook.h).
#include "TestHook.h"

#include "Api.h"
#include "Behaviour.h"
#include "Engine.h"
#include "Inter.h"
#include "NativeEdit.h"
#include "SurfaceMessages.h"

#include <VepTestHook.h>

#include <fstream>
#include <functional>
#include <vector>

using namespace vepcore;

namespace {

struct QueuedScript {
  std::wstring skinName;
  VepTestScript script;
  void* context;
};

// Use it only with the framework lock held, as StartQueuedScripts and VepTestQueueScript do.
std::vector<QueuedScript>& Queue()
{
  static std::vector<QueuedScript> queue;
  return queue;
}

// Covers only the calling thread's non-child windows, which is what EnumThreadWindows lists. The
// pointers are lent, not retained.
std::vector<Surface*> AllSurfaces()
{
  std::vector<Surface*> all;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        if (Surface* s = SurfaceOfWindow(w))
          reinterpret_cast<std::vector<Surface*>*>(p)->push_back(s);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

Element* Find(HWND window, const char* name)
{
  if (!name)
    return nullptr;
  Surface* s = SurfaceOfWindow(window);
  if (!s)
    return nullptr;
  return s->root->FindPath(name);
}

// The heap copy passes to the window with the message. The work runs later, so whatever it
// captures must still be valid then.
void PostWork(HWND window, std::function<void()> work)
{
  PostMessageW(window, kVepTestMessage, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(work))));
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void PostMouse(HWND window, UINT message, WPARAM keys, POINT p)
{
  PostMessageW(window, message, keys, MAKELPARAM(p.x, p.y));
}

// Posted, so nothing is clicked until the window's thread pumps messages. As with a real mouse, a
// move comes before the press, and the release no longer carries the button's flag.
void PostClick(HWND window, POINT p, bool right)
{
  PostMouse(window, WM_MOUSEMOVE, 0, p);
  PostMouse(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, p);
  PostMouse(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, p);
}

int ClickElement(HWND window, const char* name, bool right)
{
  POINT p;
  {
    // Only the point leaves this scope, so no element pointer is used after it closes.
    ApiScope scope;
    Element* e = Find(window, name);
    // A hidden element is refused, but a disabled one is clicked all the same.
    if (!e || !e->laidOut || !e->IsShown())
      return 0;
    p = Centre(WindowRect(e));
  }
  PostClick(window, p, right);
  return 1;
}

// Expects 24-bit rows, bottom row first, each padded to 4 bytes, as VepTestRenderWindow delivers
// them.
bool WriteBmp(const std::wstring& path, int width, int height, const std::vector<unsigned char>& rows)
{
  // Rows are rounded up to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + rowBytes * height;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = rowBytes * height;
  std::ofstream out(path.c_str(), std::ios::binary);
  if (!out)
    return false;
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(rows.data()), rows.size());
  return static_cast<bool>(out);
}

}  // namespace

namespace vepcore {

// Runs when a surface has just been created. Matching scripts are posted, not called, so they
// start from the message loop and not inside the creation, and each queued entry is used once.
void StartQueuedScripts(Surface* surface)
{
  FrameworkGuard guard(FrameworkLock());
  auto& queue = Queue();
  for (auto it = queue.begin(); it != queue.end();) {
    if (lstrcmpiW(it->skinName.c_str(), surface->skinName.c_str()) == 0) {
      // Copied out because the entry is erased before the posted work runs.
      HWND window = surface->window;
      VepTestScript script = it->script;
      void* context = it->context;
      PostWork(window, [window, script, context]() { script(window, context); });
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vepcore

extern "C" {

int VepTestLiveObjects(void) { return static_cast<int>(LiveObjectCount()); }

int VepTestLastLoadError(wchar_t* buffer, int capacity) { return CopyText(LastLoadError(), capacity, buffer); }

HWND VepTestFindWindow(const wchar_t* skinName)
{
  if (!skinName)
    return nullptr;
  ApiScope scope;
  HWND found = nullptr;
  // There is no early exit, so among several windows of one skin the last one enumerated is
  // returned.
  for (Surface* s : AllSurfaces()) {
    if (lstrcmpiW(s->skinName.c_str(), skinName) == 0)
      found = s->window;
  }
  return found;
}

VepObj VepTestFindElement(HWND window, const char* name)
{
  ApiScope scope;
  Element* e = Find(window, name);
  return e ? e->Handle() : nullptr;
}

int VepTestClick(HWND window, const char* name) { return ClickElement(window, name, false); }
int VepTestRightClick(HWND window, const char* name) { return ClickElement(window, name, true); }

int VepTestHover(HWND window, const char* name)
{
  POINT p;
  {
    ApiScope scope;
    Element* e = Find(window, name);
    // Unlike a click, a hover accepts a hidden element as long as it was laid out.
    if (!e || !e->laidOut)
      return 0;
    p = Centre(WindowRect(e));
  }
  PostMouse(window, WM_MOUSEMOVE, 0, p);
  return 1;
}

int VepTestSetEditText(HWND window, const char* name, const wchar_t* text)
{
  HWND edit;
  {
    ApiScope scope;
    Element* e = Find(window, name);
    if (!e || !e->native)
      return 0;
    edit = e->native;
  }
  // Sent outside the scope, since the edit's handlers run before SendMessageW returns. A null text
  // clears the edit.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
  // A multi-line edit sends no EN_CHANGE for WM_SETTEXT; typing would have.
  if (GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE) {
    SendMessageW(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE),
                 reinterpret_cast<LPARAM>(edit));
  }
  return 1;
}

int VepTestChooseRow(HWND window, const char* name, int row)
{
  RECT box;
  int rowHeight, first;
  int shown = 0, opened = 0;
  bool combo;
  {
    ApiScope scope;
    Element* e = Find(window, name);
    if (!e || !e->laidOut || row < 0 || row >= static_cast<int>(e->rows.size()))
      return 0;
    if (e->kind != Kind::List && e->kind != Kind::Combo)
      return 0;
    box = WindowRect(e);
    rowHeight = e->rowHeight;
    combo = e->kind == Kind::Combo;
    // A list scrolls only when the row is not wholly visible: with rows 20 high, a box of 100 and
    // firstRow 0, row 4 ends at 100 and stays put, while row 5 would end at 120 and becomes the
    // first row.
    if (!combo && (row < e->firstRow || (row - e->firstRow + 1) * rowHeight > box.bottom - box.top)) {
      e->firstRow = row;  // scrolled into view first, as the user would
      Invalidate(e);
    }
    // Closed first, so that the click posted below meets a closed combo.
    if (combo && e->dropped) {
      e->dropped = false;
      InvalidateAll();
    }
    first = e->firstRow;
    if (combo) {
      // Where the drop-down opens: scrolled to its selection unless that shows.
      shown = DropDownRows(e);
      // The highest first row that still fills the drop-down: 20 rows with 8 shown give 12. If it
      // opens at 0 and row 15 is wanted, first becomes 12 and opened stays 0.
      const int last = std::max(0, static_cast<int>(e->rows.size()) - shown);
      const int sel = e->selection;
      if (!(sel >= first && sel < first + shown))
        first = std::max(0, std::min(sel, last));
      // A row it does not show is reached with the wheel, as the user would.
      opened = first;
      if (row < first || row >= first + shown)
        first = std::max(0, std::min(row, last));
    }
  }
  if (combo) {
    // The order of posting matters: the click that opens the list, then the wheel, then the click
    // on the row.
    PostClick(window, Centre(box), false);
    // The rows start one pixel below the box, and half a row is added to hit the middle: row 15
    // with first 12 and rows 20 high lies 1 + 60 + 10 = 71 below the box.
    POINT p{(box.left + box.right) / 2, box.bottom + 1 + (row - first) * rowHeight + rowHeight / 2};
    if (first != opened) {
      POINT screen = p;
      ClientToScreen(window, &screen);
      // One notch per row, negative to scroll down: from 0 to 12 makes -12 notches. Wheel messages
      // carry screen coordinates, unlike the other mouse messages, hence the conversion above.
      PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>((opened - first) * WHEEL_DELTA)),
                   MAKELPARAM(screen.x, screen.y));
    }
    PostClick(window, p, false);
  } else {
    POINT p{(box.left + box.right) / 2, box.top + (row - first) * rowHeight + rowHeight / 2};
    PostClick(window, p, false);
  }
  return 1;
}

int VepTestChooseMenuItem(HWND window, const char* menuName, const char* itemName)
{
  ApiScope scope;
  Element* menu = Find(window, menuName);
  if (!menu || !itemName)
    return 0;
  Element* item = AsElement(reinterpret_cast<VepObj>(
      Vep0Inter(menu->Handle(), VEP_IF_MENU, VEP_OP_FIND_MENU_ITEM, reinterpret_cast<intptr_t>(itemName), 0)));
  if (!item)
    return 0;
  // Held until the posted work has run, as the menu may be gone by then. The return value 1 means
  // posted, not yet chosen.
  item->Retain();
  PostWork(window, [item]() {
    {
      ApiScope inner;
      ChooseMenuItem(item, false);
    }
    item->Release();
  });
  return 1;
}

int VepTestDragScroll(HWND window, const char* name, int position)
{
  POINT from, to;
  {
    ApiScope scope;
    Element* e = Find(window, name);
    if (!e || !e->laidOut || (e->kind != Kind::VScroll && e->kind != Kind::HScroll))
      return 0;
    ScrollGeometry g = ScrollBarGeometry(e);
    from = Centre(g.thumb);
    const int range = e->scrollMax - e->scrollMin;
    const int track = g.vertical ? g.track.bottom - g.track.top : g.track.right - g.track.left;
    const int thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
    const int span = track - thumb;
    // Nothing to scroll, or a thumb as long as its track; this also keeps the division below from
    // having a zero divisor.
    if (range <= 0 || span <= 0)
      return 0;
    // Scales the change of position to the pixels the thumb can travel: a track of 100, a thumb of
    // 20 and a range of 160 turn a change of 80 into 80 * 80 / 160 = 40 pixels. The position is
    // not clamped, and the division drops fractions, so the drag may land slightly beside it.
    const int delta = (position - e->scrollPos) * span / range;
    to = from;
    (g.vertical ? to.y : to.x) += delta;
  }
  PostMouse(window, WM_MOUSEMOVE, 0, from);
  PostMouse(window, WM_LBUTTONDOWN, MK_LBUTTON, from);
  PostMouse(window, WM_MOUSEMOVE, MK_LBUTTON, to);
  PostMouse(window, WM_LBUTTONUP, 0, to);
  return 1;
}

int VepTestGetText(HWND window, const char* name, wchar_t* buffer, int capacity)
{
  VepObj e = VepTestFindElement(window, name);
  if (!e)
    return -1;
  return static_cast<int>(
      Vep0Inter(e, VEP_IF_TEXT, VEP_OP_GET_ELEMENT_TEXT, capacity, reinterpret_cast<intptr_t>(buffer)));
}

// Returns -1 when there is no such element, so compare with 1 and do not test for non-zero.
// VepTestIsEnabled and VepTestGetCheck answer the same way.
int VepTestIsVisible(HWND window, const char* name)
{
  ApiScope scope;
  Element* e = Find(window, name);
  return e ? e->IsShown() : -1;
}

int VepTestIsEnabled(HWND window, const char* name)
{
  ApiScope scope;
  Element* e = Find(window, name);
  return e ? e->IsUsable() : -1;
}

int VepTestGetElementRect(HWND window, const char* name, RECT* rect)
{
  ApiScope scope;
  Element* e = Find(window, name);
  if (!e || !e->laidOut || !rect)
    return 0;
  *rect = WindowRect(e);
  return 1;
}

int VepTestGetDropDownRect(HWND window, const char* name, RECT* rect)
{
  ApiScope scope;
  Element* e = Find(window, name);
  // Only an open combo has a list; otherwise rect is left untouched.
  if (!e || !rect || e->kind != Kind::Combo || !e->dropped)
    return 0;
  *rect = DropDownRect(e);
  return 1;
}

// Takes client coordinates and looks up no element, so it can also hit places without a name, such
// as a row of an open drop-down.
int VepTestClickAt(HWND window, int x, int y)
{
  if (!IsWindow(window))
    return 0;
  PostClick(window, POINT{x, y}, false);
  return 1;
}

int VepTestGetCheck(HWND window, const char* name)
{
  ApiScope scope;
  Element* e = Find(window, name);
  if (!e)
    return -1;
  // A radio button keeps its state in selected; any other kind reports its check field, even if it
  // has no check mark.
  return e->kind == Kind::Radio ? (e->selected ? 1 : 0) : e->check;
}

int VepTestRenderWindow(HWND window, const wchar_t* bmpPath)
{
  if (!IsWindow(window) || !bmpPath)
    return 0;
  // Paints at once, before the call returns, so that the picture shows the current state.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0)
    return 0;
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  // The positive height makes the rows run from the bottom up, the order WriteBmp needs.
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The window as it stands on the screen, native children included; a window that
  // is not shown is drawn by the framework alone.
  if (IsWindowVisible(window)) {
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  } else {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  }
  // GDI may batch its drawing, so the batch must be finished before the bits are read directly.
  GdiFlush();
  const int rowBytes = (width * 3 + 3) & ~3;
  // Copied because the bits are freed together with the bitmap.
  std::vector<unsigned char> rows(static_cast<const unsigned char*>(bits),
                                  static_cast<const unsigned char*>(bits) + rowBytes * height);
  // A bitmap cannot be deleted while it is selected into a device context.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return WriteBmp(bmpPath, width, height, rows) ? 1 : 0;
}

// Serves only surfaces created later; windows already open are not searched. The context is kept
// as a bare pointer and must stay valid until the script has run.
int VepTestQueueScript(const wchar_t* skinName, VepTestScript script, void* context)
{
  if (!skinName || !script)
    return 0;
  FrameworkGuard guard(FrameworkLock());
  Queue().push_back({skinName, script, context});
  return 1;
}

void VepTestPump(int milliseconds)
{
  // Zero or less still empties the message queue once, because the time is checked after the first
  // pass.
  const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0);
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // Put back for the outer message loop, which would otherwise never learn that it should
        // end.
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    // The signed difference stays right when the tick count wraps: with end at 5 and the count at
    // 0xFFFFFFFB, 10 ms remain.
    if (static_cast<int>(end - GetTickCount()) <= 0)
      break;
    // Wakes on input or after 10 ms, so the deadline is checked even when no message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (true);
}

}  // extern "C"
