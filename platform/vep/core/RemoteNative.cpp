// The native windows of the remote test mode (RemoteNative.h).
#include "RemoteNative.h"

#include "Surface.h"

#include <VepTestHook.h>

#include <commctrl.h>

#include <algorithm>

using namespace vepremote;

namespace vepcore {

namespace {

// ---------------------------------------------------------------------------------
// Native child windows (window thread).

struct NativeSearch {
  int id;
  // Set only for NativeClick, whose target must be a button even if another child with the same id
  // is listed first.
  bool wantButton;  // among children of one id, a button comes first
  // Used only when id is 0; a search by id never looks at positions.
  RECT area;        // in the surface window's client coordinates
  HWND surface;
  HWND best = nullptr;
  long bestArea = 0;
  // In a search by id this flag means something else: that best is already the wanted button.
  bool bestVisible = false;
};

// Returns TRUE for each child, so the enumeration runs to its end and a later, better match can
// still replace an earlier one.
BOOL CALLBACK VisitChild(HWND child, LPARAM parameter)
{
  auto* search = reinterpret_cast<NativeSearch*>(parameter);
  if (search->id != 0) {
    if (GetDlgCtrlID(child) != search->id)
      return TRUE;
    // Dialogs reuse ids across nested children (the Open dialog's list view and
    // its OK button are both 1): a click means the button.
    const bool button = lstrcmpiA(ClassOf(child).c_str(), "Button") == 0;
    // The first child with the id is kept unless a button is wanted and none is held yet. With a
    // list view and then two buttons sharing id 1, the list view is taken first, the first button
    // replaces it, and the second button changes nothing.
    if (!search->best || (search->wantButton && button && !search->bestVisible)) {
      search->best = child;
      search->bestVisible = search->wantButton && button;
    }
    return TRUE;
  }
  RECT r;
  GetWindowRect(child, &r);
  // Passing 2 converts both corners of the rectangle from screen to client coordinates, the space
  // that area is given in.
  MapWindowPoints(nullptr, search->surface, reinterpret_cast<POINT*>(&r), 2);
  RECT overlap;
  if (!IntersectRect(&overlap, &r, &search->area))
    return TRUE;
  // Only the part inside the element counts, so a large child that merely touches the element
  // scores low. An overlap of 60 by 20 gives 1200 and beats one of 40 by 20, which gives 800.
  const long area = (overlap.right - overlap.left) * (overlap.bottom - overlap.top);
  const bool visible = IsWindowVisible(child) != FALSE;
  // The child that covers most of the element, a shown one before a hidden one.
  if ((visible && !search->bestVisible) || (visible == search->bestVisible && area > search->bestArea)) {
    // On equal area the child listed earlier stays. A hidden child with an overlap of 2000 still
    // loses to a shown one with 800, whichever comes first.
    search->best = child;
    search->bestArea = area;
    search->bestVisible = visible;
  }
  return TRUE;
}

// Tests the request in the same order as FindNative (id, then element, then the window itself), so
// that replies name what was really searched for. Keep the two in step.
std::string NativeName(const Request& r)
{
  if (r.number[0] != 0)
    return "control " + std::to_string(r.number[0]);
  if (r.text[0].empty())
    return "the window";
  return "the native window over " + Quoted(r.text[0]);
}

// Sends messages and so waits for the thread that owns the control, unlike WindowTitle. It belongs
// on the window thread, not on the pipe thread.
std::string TextOf(HWND window)
{
  const int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  // WM_GETTEXT counts the terminator in its buffer size but not in its result. A text of 3
  // characters needs a buffer of 4 and returns 3, and the resize below then drops the terminator.
  std::wstring text(length + 1, L'\0');
  const int got = static_cast<int>(SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0])));
  text.resize(got > 0 ? got : 0);
  return ToUtf8(text);
}

BOOL CALLBACK ListChild(HWND child, LPARAM parameter)
{
  std::string* lines = reinterpret_cast<std::string*>(parameter);
  std::string text = TextOf(child);
  // Tabs separate the four fields and a line feed ends the record, so neither may appear inside
  // the text.
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t')
      c = ' ';
  }
  *lines += std::to_string(GetDlgCtrlID(child)) + "\t" + ClassOf(child) + "\t" + (IsWindowVisible(child) ? "1" : "0") +
            "\t" + text + "\n";
  return TRUE;
}

// Posts the mouse input of a click at a point of a native child, as the pointer would.
void PostChildClick(HWND control, POINT p, bool twice)
{
  const LPARAM at = MAKELPARAM(p.x, p.y);
  // Posted rather than sent, so the release is already queued when the control handles the press,
  // and this call returns before the control reacts. The point is in the control's client
  // coordinates.
  PostMessageW(control, WM_MOUSEMOVE, 0, at);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(control, WM_LBUTTONUP, 0, at);
  if (twice) {
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of another
    // WM_LBUTTONDOWN, and a release follows it as usual.
    PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
  }
}

RECT ItemRect(HWND list, int row, int part)
{
  RECT r{};
  // LVM_GETITEMRECT reads the wanted part (an LVIR_ code) from left before it overwrites the
  // rectangle.
  r.left = part;
  SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  return r;
}

// Finds the control by id if one is given, otherwise by the element it lies over, otherwise takes
// the window itself. When nothing matches, the reply is already filled with kNoElement and the
// caller only has to return.
HWND FindNative(HWND window, const std::string& skin, const Request& request, Reply& reply)
{
  NativeSearch search{request.number[0], request.command == Command::NativeClick, {0, 0, 0, 0}, window};
  if (search.id == 0 && request.text[0].empty())
    return window;
  if (search.id == 0) {
    VepObj element = VepTestFindElement(window, request.text[0].c_str());
    if (!element) {
      reply.status = kNoElement;
      reply.text = "no element " + Quoted(request.text[0]) + " on " + skin;
      return nullptr;
    }
    // An element that has its own native window answers at once; the search by area is for
    // children that merely lie over an element.
    if (HWND edit = vep::GetNativeWindow(element))
      return edit;
    POINT p{};
    SIZE size{};
    vep::GetElementPosition(element, &p);
    vep::GetElementSize(element, &size);
    // Turns position and size into edges: (10, 20) with 100 by 30 becomes {10, 20, 110, 50}.
    search.area = {p.x, p.y, p.x + size.cx, p.y + size.cy};
  }
  // EnumChildWindows also visits children of children, so controls nested in a dialog's panes are
  // found, and ids can repeat.
  EnumChildWindows(window, &VisitChild, reinterpret_cast<LPARAM>(&search));
  if (!search.best) {
    reply.status = kNoElement;
    reply.text = "no " + NativeName(request) + " on " + skin;
  }
  return search.best;
}

// Decides by the window class name, so a control registered under a class name of its own is
// refused even if it is built on a list view.
bool IsListView(HWND control, const std::string& what, Reply& reply)
{
  wchar_t name[64] = L"";
  GetClassNameW(control, name, 64);
  if (lstrcmpiW(name, WC_LISTVIEWW) == 0)
    return true;
  Refused(reply, what + " is a " + ToUtf8(name) + ", not a list view");
  return false;
}

// Row numbers start at 0, so an empty list refuses all of them. With noneAllowed, -1 passes as the
// way to say no row.
bool RowInRange(HWND list, int row, const std::string& what, Reply& reply, bool noneAllowed = false)
{
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if ((row >= 0 && row < count) || (noneAllowed && row == -1))
    return true;
  Refused(reply, what + " has " + std::to_string(count) + " rows, no row " + std::to_string(row));
  return false;
}

bool HasCheckBoxes(HWND list)
{
  const LRESULT extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  // A program can show check boxes through the extended style or by giving the list a state image
  // list of its own; either one counts.
  return (extended & LVS_EX_CHECKBOXES) || SendMessageW(list, LVM_GETIMAGELIST, LVSIL_STATE, 0) != 0;
}

// One native command on the control it names; what describes the control in replies.
struct NativeCall {
  HWND window;
  HWND control;
  // This and the two references below point at objects that live only for the call, so a handler
  // must not keep them.
  const std::string& what;
  const Request& request;
  Reply& reply;
};

void ReadText(const NativeCall& c) { c.reply.text = TextOf(c.control); }

void ListChildren(const NativeCall& c)
{
  // Starts from c.window, not from c.control, so naming a control in the request does not narrow
  // the listing.
  EnumChildWindows(c.window, &ListChild, reinterpret_cast<LPARAM>(&c.reply.text));
}

void SetText(const NativeCall& c)
{
  // The new text is text[1], because text[0] names the element. The temporary string lives until
  // SendMessageW returns, which is why this message cannot simply be posted.
  SendMessageW(c.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FromUtf8(c.request.text[1]).c_str()));
}

void ClickButton(const NativeCall& c)
{
  if (lstrcmpiA(ClassOf(c.control).c_str(), "Button") != 0) {
    Refused(c.reply, c.what + " is a " + ClassOf(c.control) + ", not a button");
  } else if (!IsWindowVisible(c.control) || !IsWindowEnabled(c.control)) {
    Refused(c.reply, c.what + " is hidden or disabled");
  } else {
    // Sent, so the click has been handled by the time the reply is made.
    SendMessageW(c.control, BM_CLICK, 0, 0);
  }
}

void CountRows(const NativeCall& c) { c.reply.value = SendMessageW(c.control, LVM_GETITEMCOUNT, 0, 0); }

void ReadRowText(const NativeCall& c)
{
  const int row = c.request.number[1];
  if (!RowInRange(c.control, row, c.what, c.reply))
    return;
  const int column = c.request.number[2];
  HWND header = reinterpret_cast<HWND>(SendMessageW(c.control, LVM_GETHEADER, 0, 0));
  // A list without a header control is treated as having a single column.
  const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  // Column 0 is accepted even when the header holds no columns, since the limit never falls below
  // 1.
  if (column < 0 || column >= (columns > 0 ? columns : 1)) {
    Refused(c.reply, c.what + " has " + std::to_string(columns) + " columns, no column " + std::to_string(column));
    return;
  }
  std::wstring text(1024, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = &text[0];
  // The size includes the terminator, so at most 1023 characters of a cell are returned.
  item.cchTextMax = static_cast<int>(text.size());
  const int got = static_cast<int>(SendMessageW(c.control, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
  text.resize(got);
  c.reply.text = ToUtf8(text);
}

// As a click on the row does: only that row selected, and focused; -1 selects none.
void SelectRow(const NativeCall& c)
{
  const int row = c.request.number[1];
  if (!RowInRange(c.control, row, c.what, c.reply, true))
    return;
  LVITEMW clear{};
  clear.stateMask = LVIS_SELECTED;
  // Index -1 addresses all rows at once. The state is 0 under a mask of LVIS_SELECTED, so the
  // selection is cleared while the focus stays where it was.
  SendMessageW(c.control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
  if (row >= 0) {
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(c.control, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&select));
    // FALSE means that a partly visible row is not good enough and is scrolled fully into view.
    SendMessageW(c.control, LVM_ENSUREVISIBLE, row, FALSE);
  }
}

// The shared precondition of setting and reading a check. The row is tested first, so a bad row
// number is reported as such even on a list without check boxes.
bool CheckableRow(const NativeCall& c)
{
  if (!RowInRange(c.control, c.request.number[1], c.what, c.reply))
    return false;
  if (HasCheckBoxes(c.control))
    return true;
  Refused(c.reply, c.what + " has no check boxes");
  return false;
}

void SetRowCheck(const NativeCall& c)
{
  if (!CheckableRow(c))
    return;
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  // State images count from 1: 1 is unchecked, 2 is checked, and 0 means no image. The macro
  // shifts the index into bits 12 to 15, so checked is 0x2000 and unchecked 0x1000.
  item.state = INDEXTOSTATEIMAGEMASK(c.request.number[2] ? 2 : 1);
  SendMessageW(c.control, LVM_SETITEMSTATE, c.request.number[1], reinterpret_cast<LPARAM>(&item));
}

void ReadRowCheck(const NativeCall& c)
{
  if (!CheckableRow(c))
    return;
  const UINT state =
      static_cast<UINT>(SendMessageW(c.control, LVM_GETITEMSTATE, c.request.number[1], LVIS_STATEIMAGEMASK));
  const int image = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
  // Undoes the encoding of SetRowCheck: 0x2000 gives image 2 and value 1, 0x1000 gives 0, and a
  // row without a state image gives -1.
  c.reply.value = image == 0 ? -1 : image - 1;
}

// Part 0 clicks the label, 1 the check box, 2 double-clicks the label.
void ClickRow(const NativeCall& c)
{
  const int row = c.request.number[1];
  if (!RowInRange(c.control, row, c.what, c.reply))
    return;
  // Must come before the rectangles are read, because scrolling moves them.
  SendMessageW(c.control, LVM_ENSUREVISIBLE, row, FALSE);
  const int part = c.request.number[2];
  const RECT bounds = ItemRect(c.control, row, LVIR_BOUNDS);
  const RECT label = ItemRect(c.control, row, LVIR_LABEL);
  const int y = (bounds.top + bounds.bottom) / 2;
  // Stays inside short labels: one from 100 to 200 is hit at 108, but one from 100 to 110 at 105,
  // its middle.
  POINT p{label.left + std::min<int>(8, (label.right - label.left) / 2), y};
  if (part == 1) {
    const RECT icon = ItemRect(c.control, row, LVIR_ICON);
    // The check box is drawn between the row's left edge and its icon. With those at 0 and 20, the
    // click lands at 10.
    p = {(bounds.left + icon.left) / 2, y};
  }
  LVHITTESTINFO hit{};
  hit.pt = p;
  // The list itself is asked what lies at the point. A label scrolled out sideways or a missing
  // check box is then refused instead of the click landing on something else.
  SendMessageW(c.control, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  const UINT wanted = part == 1 ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
  if (hit.iItem != row || !(hit.flags & wanted)) {
    Refused(c.reply, c.what + " shows no " + (part == 1 ? "check box" : "label") + " of row " + std::to_string(row));
    return;
  }
  PostChildClick(c.control, p, part == 2);
}

void ReadSelection(const NativeCall& c)
{
  std::string rows;
  int at = -1;
  // The search starts after the given index, so -1 begins at the first row and each hit continues
  // from itself. Rows 2 and 5 give "2,5"; no selection gives an empty text.
  while ((at = static_cast<int>(SendMessageW(c.control, LVM_GETNEXTITEM, at, LVNI_SELECTED))) >= 0) {
    if (!rows.empty())
      rows += ",";
    rows += std::to_string(at);
  }
  c.reply.text = rows;
}

struct NativeEntry {
  Command command;
  bool listView;  // the control must be a list view
  void (*handler)(const NativeCall& call);
};

// The one list of native commands: IsNativeCommand and NativeCommand both read it, so a new
// command needs its entry here. An entry marked true lets its handler send LVM_ messages without
// testing the class itself.
const NativeEntry kNativeCommands[] = {
    {Command::NativeText, false, ReadText},        {Command::NativeChildren, false, ListChildren},
    {Command::NativeSetText, false, SetText},      {Command::NativeClick, false, ClickButton},
    {Command::ListCount, true, CountRows},         {Command::ListItemText, true, ReadRowText},
    {Command::ListSelectRow, true, SelectRow},     {Command::ListSetCheck, true, SetRowCheck},
    {Command::ListGetCheck, true, ReadRowCheck},   {Command::ListClickRow, true, ClickRow},
    {Command::ListSelection, true, ReadSelection},
};

const NativeEntry* NativeEntryOf(Command command)
{
  for (const NativeEntry& entry : kNativeCommands) {
    if (entry.command == command)
      return &entry;
  }
  return nullptr;
}

}  // namespace

bool IsNativeCommand(Command command) { return NativeEntryOf(command) != nullptr; }

void NativeCommand(HWND window, const std::string& skin, const Request& request, Reply& reply)
{
  const NativeEntry* entry = NativeEntryOf(request.command);
  if (!entry) {
    reply.status = kBadRequest;
    reply.text = "not a native command";
    return;
  }
  HWND control = FindNative(window, skin, request, reply);
  if (!control)
    return;
  // Kept in a named variable because NativeCall holds only a reference to it.
  const std::string what = NativeName(request) + " on " + skin;
  if (entry->listView && !IsListView(control, what, reply))
    return;
  entry->handler({window, control, what, request, reply});
}

std::string ClassOf(HWND window)
{
  wchar_t name[64] = L"";
  // If the call fails, name keeps its initial terminator and the result is empty.
  GetClassNameW(window, name, 64);
  return ToUtf8(name);
}

// Null and destroyed handles give false; the checks run left to right, so process is compared only
// after it has been filled.
bool OwnWindow(HWND window)
{
  DWORD process = 0;
  return window && IsWindow(window) && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

namespace {

struct NativeTopLevels {
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM parameter)
{
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window))
    return TRUE;
  // Windows with a surface are left out here; only the native ones, such as message boxes, are
  // collected.
  for (const SurfaceEntry& e : SurfaceEntries()) {
    if (e.window == window)
      return TRUE;
  }
  reinterpret_cast<NativeTopLevels*>(parameter)->windows.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> NativeTopLevelWindows()
{
  NativeTopLevels found;
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// Without a message to the window: the pipe thread must not wait for a busy thread.
std::string WindowTitle(HWND window)
{
  wchar_t title[256] = L"";
  InternalGetWindowText(window, title, 256);
  return ToUtf8(title);
}

std::string NativeDescription(HWND window) { return ClassOf(window) + " " + Quoted(WindowTitle(window)); }

// Polls until a window matches or the time is up. An empty class or title matches anything; the
// class is compared without regard to case, the title exactly.
Reply WaitNativeWindow(const Request& request)
{
  const DWORD start = GetTickCount();
  for (;;) {
    for (HWND w : NativeTopLevelWindows()) {
      if (!request.text[0].empty() && lstrcmpiA(ClassOf(w).c_str(), request.text[0].c_str()) != 0)
        continue;
      if (!request.text[1].empty() && WindowTitle(w) != request.text[1])
        continue;
      Reply r;
      // The handle travels to the client as a number; going through uintptr_t keeps the widening
      // to 64 bits unsigned.
      r.value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(w));
      return r;
    }
    // Checked after a full pass, so a time-out of 0 still looks once. The unsigned difference also
    // holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - start >= request.timeoutMs)
      break;
    Sleep(20);
  }
  std::string open;
  // Lists the windows afresh for the message, so a failed wait tells what was on screen instead.
  for (HWND w : NativeTopLevelWindows())
    open += (open.empty() ? "" : ", ") + ClassOf(w) + " " + Quoted(WindowTitle(w));
  return Fail(kNoWindow, "no native window" + (request.text[0].empty() ? "" : " of class " + request.text[0]) +
                             (request.text[1].empty() ? "" : " titled " + Quoted(request.text[1])) + " within " +
                             std::to_string(request.timeoutMs) + " ms; shown: " + (open.empty() ? "none" : open));
}

}  // namespace vepcore
