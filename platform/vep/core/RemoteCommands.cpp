// The commands of the remote test mode (Remote.h). Those that read the surface
// registry run on the pipe thread; everything that reaches a window or an element
// runs on the window's thread through RunOnWindowThread, and reuses the in-process
// test hook there.
#include "Remote.h"

#include "Api.h"
#include "RemoteThreads.h"
#include "Surface.h"

#include <VepTestHook.h>

#include <commctrl.h>

#include <vector>

using namespace vepremote;

namespace vepcore {

namespace {

HWND WindowOf(const Request& r) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(r.window)); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The registered surface of the window, or empty when the window is none of them.
bool SkinOf(HWND window, std::wstring* skin) {
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (e.window == window) {
      *skin = e.skinName;
      return true;
    }
  }
  return false;
}

std::string OpenSkins() {
  std::string list;
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (!list.empty()) list += ", ";
    list += ToUtf8(e.skinName) + (IsWindowVisible(e.window) ? "" : " (hidden)");
  }
  return list.empty() ? "none" : list;
}

HWND MostRecent(const std::wstring& skin, bool visibleOnly) {
  HWND found = nullptr;
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (lstrcmpiW(e.skinName.c_str(), skin.c_str()) == 0 && (!visibleOnly || IsWindowVisible(e.window))) {
      found = e.window;
    }
  }
  return found;
}

Reply Fail(int status, const std::string& text) {
  Reply r;
  r.status = status;
  r.text = text;
  return r;
}

// ---------------------------------------------------------------------------------
// Elements (window thread).

enum class Need { Exists, Shown, LaidOut };

// Checks the element before the hook acts, so that the reply says why nothing
// happened. True when it may go on.
bool CheckElement(HWND window, const std::string& skin, const std::string& name, Need need, Reply& reply) {
  ApiScope scope;
  Surface* s = SurfaceOfWindow(window);
  Element* e = nullptr;
  if (s) e = s->root->name == name ? s->root : s->root->Find(name, true);
  if (!e) {
    reply.status = kNoElement;
    reply.text = "no element " + Quoted(name) + " on " + skin;
    return false;
  }
  if (need == Need::Exists) return true;
  if (!e->laidOut) {
    reply.status = kRefused;
    reply.text = "element " + Quoted(name) + " on " + skin + " is not laid out";
    return false;
  }
  if (need == Need::Shown && !e->IsShown()) {
    reply.status = kRefused;
    reply.text = "element " + Quoted(name) + " on " + skin + " is hidden";
    return false;
  }
  return true;
}

void Refused(Reply& reply, const std::string& what) {
  reply.status = kRefused;
  reply.text = what;
}

// ---------------------------------------------------------------------------------
// Native child windows (window thread).

struct NativeSearch {
  int id;
  RECT area;  // in the surface window's client coordinates
  HWND surface;
  HWND best = nullptr;
  long bestArea = 0;
  bool bestVisible = false;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM parameter) {
  auto* search = reinterpret_cast<NativeSearch*>(parameter);
  if (search->id != 0) {
    if (GetDlgCtrlID(child) == search->id && !search->best) search->best = child;
    return TRUE;
  }
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, search->surface, reinterpret_cast<POINT*>(&r), 2);
  RECT overlap;
  if (!IntersectRect(&overlap, &r, &search->area)) return TRUE;
  const long area = (overlap.right - overlap.left) * (overlap.bottom - overlap.top);
  const bool visible = IsWindowVisible(child) != FALSE;
  // The child that covers most of the element, a shown one before a hidden one.
  if ((visible && !search->bestVisible) || (visible == search->bestVisible && area > search->bestArea)) {
    search->best = child;
    search->bestArea = area;
    search->bestVisible = visible;
  }
  return TRUE;
}

std::string NativeName(const Request& r) {
  return r.number[0] != 0 ? "control " + std::to_string(r.number[0]) : "the native window over " + Quoted(r.text[0]);
}

HWND FindNative(HWND window, const std::string& skin, const Request& request, Reply& reply) {
  NativeSearch search{request.number[0], {0, 0, 0, 0}, window};
  if (search.id == 0) {
    VepObj element = VepTestFindElement(window, request.text[0].c_str());
    if (!element) {
      reply.status = kNoElement;
      reply.text = "no element " + Quoted(request.text[0]) + " on " + skin;
      return nullptr;
    }
    if (HWND edit = vep::GetNativeWindow(element)) return edit;
    POINT p{};
    SIZE size{};
    vep::GetElementPosition(element, &p);
    vep::GetElementSize(element, &size);
    search.area = {p.x, p.y, p.x + size.cx, p.y + size.cy};
  }
  EnumChildWindows(window, &VisitChild, reinterpret_cast<LPARAM>(&search));
  if (!search.best) {
    reply.status = kNoElement;
    reply.text = "no " + NativeName(request) + " on " + skin;
  }
  return search.best;
}

bool IsListView(HWND control, const std::string& what, Reply& reply) {
  wchar_t name[64] = L"";
  GetClassNameW(control, name, 64);
  if (lstrcmpiW(name, WC_LISTVIEWW) == 0) return true;
  Refused(reply, what + " is a " + ToUtf8(name) + ", not a list view");
  return false;
}

bool RowInRange(HWND list, int row, const std::string& what, Reply& reply, bool noneAllowed = false) {
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if ((row >= 0 && row < count) || (noneAllowed && row == -1)) return true;
  Refused(reply, what + " has " + std::to_string(count) + " rows, no row " + std::to_string(row));
  return false;
}

bool HasCheckBoxes(HWND list) {
  const LRESULT extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  return (extended & LVS_EX_CHECKBOXES) || SendMessageW(list, LVM_GETIMAGELIST, LVSIL_STATE, 0) != 0;
}

void NativeCommand(HWND window, const std::string& skin, const Request& request, Reply& reply) {
  HWND control = FindNative(window, skin, request, reply);
  if (!control) return;
  const std::string what = NativeName(request) + " on " + skin;
  const int row = request.number[1];
  switch (request.command) {
    case Command::NativeText: {
      const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
      std::wstring text(length + 1, L'\0');
      const int got = static_cast<int>(SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0])));
      text.resize(got);
      reply.text = ToUtf8(text);
      return;
    }
    default:
      break;
  }
  if (!IsListView(control, what, reply)) return;
  switch (request.command) {
    case Command::ListCount:
      reply.value = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
      return;
    case Command::ListItemText: {
      if (!RowInRange(control, row, what, reply)) return;
      const int column = request.number[2];
      HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
      const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
      if (column < 0 || column >= (columns > 0 ? columns : 1)) {
        Refused(reply, what + " has " + std::to_string(columns) + " columns, no column " + std::to_string(column));
        return;
      }
      std::wstring text(1024, L'\0');
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = &text[0];
      item.cchTextMax = static_cast<int>(text.size());
      const int got = static_cast<int>(SendMessageW(control, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
      text.resize(got);
      reply.text = ToUtf8(text);
      return;
    }
    case Command::ListSelectRow: {
      if (!RowInRange(control, row, what, reply, true)) return;
      // As a click on the row does: only that row selected, and focused.
      LVITEMW clear{};
      clear.stateMask = LVIS_SELECTED;
      SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
      if (row >= 0) {
        LVITEMW select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(control, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&select));
        SendMessageW(control, LVM_ENSUREVISIBLE, row, FALSE);
      }
      return;
    }
    case Command::ListSetCheck:
    case Command::ListGetCheck: {
      if (!RowInRange(control, row, what, reply)) return;
      if (!HasCheckBoxes(control)) {
        Refused(reply, what + " has no check boxes");
        return;
      }
      if (request.command == Command::ListSetCheck) {
        LVITEMW item{};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(request.number[2] ? 2 : 1);
        SendMessageW(control, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
      } else {
        const UINT state = static_cast<UINT>(SendMessageW(control, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
        const int image = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
        reply.value = image == 0 ? -1 : image - 1;
      }
      return;
    }
    case Command::ListSelection: {
      std::string rows;
      int at = -1;
      while ((at = static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, at, LVNI_SELECTED))) >= 0) {
        if (!rows.empty()) rows += ",";
        rows += std::to_string(at);
      }
      reply.text = rows;
      return;
    }
    default:
      reply.status = kBadRequest;
      reply.text = "not a list command";
  }
}

// ---------------------------------------------------------------------------------

bool IsNativeCommand(Command c) {
  switch (c) {
    case Command::NativeText:
    case Command::ListCount:
    case Command::ListItemText:
    case Command::ListSelectRow:
    case Command::ListSetCheck:
    case Command::ListGetCheck:
    case Command::ListSelection:
      return true;
    default:
      return false;
  }
}

// Whether the command posts work the window handles later, which the reply waits for.
bool Settles(Command c) {
  switch (c) {
    case Command::Click:
    case Command::RightClick:
    case Command::Hover:
    case Command::SetEditText:
    case Command::ChooseRow:
    case Command::ChooseMenuItem:
    case Command::DragScroll:
    case Command::CloseWindow:
    case Command::ListSelectRow:
    case Command::ListSetCheck:
      return true;
    default:
      return false;
  }
}

void ElementCommand(HWND window, const std::string& skin, const Request& request, Reply& reply) {
  const std::string& name = request.text[0];
  const char* n = name.c_str();
  const std::string what = "element " + Quoted(name) + " on " + skin;
  switch (request.command) {
    case Command::Click:
    case Command::RightClick:
      if (!CheckElement(window, skin, name, Need::Shown, reply)) return;
      if (!(request.command == Command::Click ? VepTestClick(window, n) : VepTestRightClick(window, n))) {
        Refused(reply, what + " cannot be clicked");
      }
      return;
    case Command::Hover:
      if (!CheckElement(window, skin, name, Need::LaidOut, reply)) return;
      VepTestHover(window, n);
      return;
    case Command::SetEditText:
      if (!CheckElement(window, skin, name, Need::Exists, reply)) return;
      if (!VepTestSetEditText(window, n, FromUtf8(request.text[1]).c_str())) Refused(reply, what + " is not an edit");
      return;
    case Command::ChooseRow:
      if (!CheckElement(window, skin, name, Need::Shown, reply)) return;
      if (!VepTestChooseRow(window, n, request.number[0])) {
        Refused(reply, what + " is no list or drop-down list with a row " + std::to_string(request.number[0]));
      }
      return;
    case Command::ChooseMenuItem:
      if (!CheckElement(window, skin, name, Need::Exists, reply)) return;
      if (!VepTestChooseMenuItem(window, n, request.text[1].c_str())) {
        reply.status = kNoElement;
        reply.text = "no item " + Quoted(request.text[1]) + " in menu " + Quoted(name) + " on " + skin;
      }
      return;
    case Command::DragScroll:
      if (!CheckElement(window, skin, name, Need::Shown, reply)) return;
      if (!VepTestDragScroll(window, n, request.number[0])) Refused(reply, what + " is no scroll bar that can move");
      return;
    case Command::GetText: {
      if (!CheckElement(window, skin, name, Need::Exists, reply)) return;
      const int length = VepTestGetText(window, n, nullptr, 0);
      std::wstring text(length > 0 ? length + 1 : 1, L'\0');
      const int got = VepTestGetText(window, n, &text[0], static_cast<int>(text.size()));
      text.resize(got > 0 ? got : 0);
      reply.text = ToUtf8(text);
      return;
    }
    case Command::IsVisible:
    case Command::IsEnabled:
    case Command::GetCheck: {
      if (!CheckElement(window, skin, name, Need::Exists, reply)) return;
      reply.value = request.command == Command::IsVisible   ? VepTestIsVisible(window, n)
                    : request.command == Command::IsEnabled ? VepTestIsEnabled(window, n)
                                                            : VepTestGetCheck(window, n);
      return;
    }
    case Command::RenderWindow:
      if (!VepTestRenderWindow(window, FromUtf8(request.text[0]).c_str())) {
        reply.status = kFailed;
        reply.text = "could not draw " + skin + " into " + request.text[0];
      }
      return;
    case Command::CloseWindow:
      PostMessageW(window, WM_CLOSE, 0, 0);
      return;
    case Command::WaitSkinWindow:
      return;  // only settles
    default:
      if (IsNativeCommand(request.command)) {
        NativeCommand(window, skin, request, reply);
        return;
      }
      reply.status = kBadRequest;
      reply.text = "unknown command " + std::to_string(static_cast<uint32_t>(request.command));
  }
}

Reply WaitSkinWindow(const Request& request) {
  const std::wstring skin = FromUtf8(request.text[0]);
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND window = MostRecent(skin, request.number[0] != 0)) {
      const DWORD spent = GetTickCount() - start;
      const DWORD left = spent < request.timeoutMs ? request.timeoutMs - spent : 0;
      // Settled on its thread: the layout it posted when it was made is done.
      Reply r = RunOnWindowThread(window, [](Reply&) {}, true, left > 100 ? left : 100);
      if (r.status == kOk) r.value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(window));
      return r;
    }
    if (GetTickCount() - start >= request.timeoutMs) break;
    Sleep(20);
  }
  return Fail(kNoWindow, "no " + std::string(request.number[0] ? "visible " : "") + "window of " +
                             request.text[0] + " within " + std::to_string(request.timeoutMs) +
                             " ms; open: " + OpenSkins());
}

}  // namespace

Reply ExecuteRemote(const Request& request) {
  switch (request.command) {
    case Command::Ping: {
      Reply r;
      r.value = GetCurrentProcessId();
      return r;
    }
    case Command::ListWindows: {
      Reply r;
      for (const SurfaceEntry& e : SurfaceEntries()) {
        r.text += std::to_string(reinterpret_cast<uintptr_t>(e.window)) + "\t" +
                  (IsWindowVisible(e.window) ? "1" : "0") + "\t" + ToUtf8(e.skinName) + "\n";
      }
      return r;
    }
    case Command::FindSkinWindow: {
      Reply r;
      r.value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(MostRecent(FromUtf8(request.text[0]), false)));
      return r;
    }
    case Command::WaitSkinWindow:
      return WaitSkinWindow(request);
    case Command::WindowState: {
      HWND w = WindowOf(request);
      DWORD process = 0;
      Reply r;
      if (IsWindow(w) && GetWindowThreadProcessId(w, &process) && process == GetCurrentProcessId()) {
        r.value = 1 | (IsWindowVisible(w) ? 2 : 0) | (IsWindowEnabled(w) ? 4 : 0);
      }
      return r;
    }
    default:
      break;
  }
  HWND window = WindowOf(request);
  std::wstring skin;
  if (!window || !SkinOf(window, &skin)) {
    return Fail(kNoWindow, "window " + std::to_string(request.window) + " is no open skinned window; open: " +
                               OpenSkins());
  }
  const std::string skinName = ToUtf8(skin);
  Request copy = request;
  return RunOnWindowThread(
      window, [window, skinName, copy](Reply& reply) { ElementCommand(window, skinName, copy, reply); },
      Settles(request.command), request.timeoutMs);
}

}  // namespace vepcore
