// Vep0Inter interfaces of every element: size (1), element (3), container (4),
// layout (18).
#include "Inter.h"

#include "Image.h"
#include "NativeEdit.h"
#include "OpTable.h"
#include "Strings.h"
#include "Surface.h"

namespace vepcore {

namespace {

template <class T>
T* Out(intptr_t a)
{
  return reinterpret_cast<T*>(a);
}

// Until the first layout only the design rectangle holds a size, so that one is measured. A
// rectangle of {10, 20, 110, 50} answers 100 by 30.
intptr_t GetElementSize(Element* e, intptr_t a, intptr_t)
{
  SIZE* s = Out<SIZE>(a);
  if (!s)
    return 0;
  const RECT& r = e->laidOut ? e->current : e->design;
  *s = {r.right - r.left, r.bottom - r.top};
  return 1;
}

intptr_t SetElementSize(Element* e, intptr_t a, intptr_t b)
{
  if (a < 0 || b < 0)
    return 0;
  if (!e->parent) {
    // A root follows its window; its design stays the skin's, so that the
    // children's anchors stretch and move them against it.
    if (!e->hasDesign) {
      // Taken from the default size once. With a default of 300 by 200 and a request for 400 by
      // 250, design stays {0, 0, 300, 200} while current becomes {0, 0, 400, 250}. If both
      // defaults are zero, hasDesign stays false and the next call tries again.
      e->design = {0, 0, e->defaultSize.cx, e->defaultSize.cy};
      e->hasDesign = e->defaultSize.cx > 0 || e->defaultSize.cy > 0;
    }
    e->current = {0, 0, static_cast<int>(a), static_cast<int>(b)};
    e->laidOut = true;
    RequestLayout(e);
    return 1;
  }
  // A child keeps its left and top corner and moves only right and bottom. Both rectangles get the
  // new extent, so GetElementSize answers the same before and after the element is laid out.
  e->design.right = e->design.left + static_cast<int>(a);
  e->design.bottom = e->design.top + static_cast<int>(b);
  e->current.right = e->current.left + static_cast<int>(a);
  e->current.bottom = e->current.top + static_cast<int>(b);
  e->hasDesign = true;
  RequestLayout(e);
  return 1;
}

intptr_t RedrawElement(Element* e, intptr_t, intptr_t)
{
  Invalidate(e);
  return 1;
}

intptr_t FocusElement(Element* e, intptr_t, intptr_t)
{
  // SetFocus reaches only windows of the calling thread's own input queue. From another thread
  // just the framework's focus element changes.
  if (e->native && GetWindowThreadProcessId(e->native, nullptr) == GetCurrentThreadId()) {
    SetFocus(e->native);
  }
  SetFocusElement(e);
  return 1;
}

intptr_t GetElementPosition(Element* e, intptr_t a, intptr_t)
{
  POINT* p = Out<POINT>(a);
  if (!p)
    return 0;
  RECT r = WindowRect(e);
  *p = {r.left, r.top};
  return 1;
}

intptr_t ShowElement(Element* e, intptr_t a, intptr_t)
{
  // Asking for the state the element already has costs neither a repaint nor a layout.
  if (e->visible != (a != 0)) {
    e->visible = a != 0;
    // The parent is repainted because hiding the element uncovers what lies beneath it. A root has
    // no parent and repaints itself.
    Invalidate(e->parent ? e->parent : e);
    RequestLayout(e);
  }
  return 1;
}

intptr_t IsElementEnabled(Element* e, intptr_t, intptr_t) { return e->enabled ? 1 : 0; }

intptr_t EnableElement(Element* e, intptr_t a, intptr_t)
{
  if (e->enabled != (a != 0)) {
    e->enabled = a != 0;
    Invalidate(e);
    RequestLayout(e);
  }
  return 1;
}

// A parent of 0 with index -1 detaches the element.
intptr_t AttachElement(Element* e, intptr_t a, intptr_t b)
{
  Element* oldParent = e->parent;
  if (!a) {
    if (b != -1)
      return 0;
    if (!oldParent)
      return 0;
    // These steps run while the element still hangs in the old tree. The layout request goes to
    // the old parent, which stays in that tree after Detach.
    Invalidate(e);
    ForgetElement(e);
    RequestLayout(oldParent);
    e->Detach();
    return 1;
  }
  // A handle that is no element is refused before the old parent has been touched.
  Element* newParent = AsElement(reinterpret_cast<VepObj>(a));
  if (!newParent)
    return 0;
  if (oldParent) {
    Invalidate(e);
    ForgetElement(e);
    RequestLayout(oldParent);
  }
  if (!e->Attach(newParent, static_cast<int>(b)))
    return 0;
  RequestLayout(e);
  Invalidate(e);
  return 1;
}

// Callback and context are replaced as a pair, so a handler is not left with the context of its
// predecessor.
intptr_t SetEventCallback(Element* e, intptr_t a, intptr_t b)
{
  e->callback = reinterpret_cast<VepEventCallback>(a);
  e->context = reinterpret_cast<void*>(b);
  return 1;
}

// The answer points into the element's own string, so it holds only until that string changes or
// the element goes. A tag takes precedence over the name, even when it is empty.
intptr_t GetElementName(Element* e, intptr_t, intptr_t)
{
  return reinterpret_cast<intptr_t>(e->hasTag ? e->tag.c_str() : e->name.c_str());
}

intptr_t SetElementTag(Element* e, intptr_t a, intptr_t)
{
  const char* tag = reinterpret_cast<const char*>(a);
  // A null tag brings the name back in GetElementName, while an empty string remains a tag.
  e->hasTag = tag != nullptr;
  e->tag = tag ? tag : "";
  return 1;
}

intptr_t GetPartCount(Element* e, intptr_t, intptr_t) { return static_cast<intptr_t>(e->parts.size()); }

intptr_t GetPart(Element* e, intptr_t a, intptr_t)
{
  // The signed comparison catches negative indexes before they reach the vector. With three parts,
  // 0 to 2 are accepted.
  if (a < 0 || a >= static_cast<intptr_t>(e->parts.size()))
    return 0;
  return reinterpret_cast<intptr_t>(e->parts[a]->Handle());
}

intptr_t GetDefaultSize(Element* e, intptr_t a, intptr_t)
{
  SIZE* s = Out<SIZE>(a);
  if (!s)
    return 0;
  *s = e->defaultSize;
  return 1;
}

intptr_t SetDefaultSize(Element* e, intptr_t a, intptr_t b)
{
  if (a < 0 || b < 0)
    return 0;
  e->defaultSize = {static_cast<LONG>(a), static_cast<LONG>(b)};
  return 1;
}

intptr_t SyncNativeWindow(Element* e, intptr_t, intptr_t)
{
  if (!e->native)
    return 0;
  RequestLayout(e);
  return 1;
}

intptr_t SetElementMode(Element* e, intptr_t a, intptr_t)
{
  e->mode = static_cast<int>(a);
  return 1;
}

intptr_t SetElementCursor(Element* e, intptr_t a, intptr_t b)
{
  std::wstring cursor = TextArgument(reinterpret_cast<const wchar_t*>(b));
  // A named cursor that comes without a name falls back to the diagonal resize cursor. Other
  // values of a leave the name empty.
  if (cursor.empty() && a == VEP_CURSOR_NAMED)
    cursor = L"SizeNWSE";
  e->cursorName = cursor;
  return 1;
}

intptr_t SetTooltip(Element* e, intptr_t a, intptr_t)
{
  e->tooltip = TextArgument(reinterpret_cast<const wchar_t*>(a));
  UpdateTooltip(e);
  return 1;
}

intptr_t GetItemCount(Element* e, intptr_t, intptr_t) { return static_cast<intptr_t>(e->children.size()); }

intptr_t GetItem(Element* e, intptr_t a, intptr_t)
{
  if (a < 0 || a >= static_cast<intptr_t>(e->children.size()))
    return 0;
  return reinterpret_cast<intptr_t>(e->children[a]->Handle());
}

intptr_t RegisterHandlers(Element* e, intptr_t a, intptr_t b)
{
  const VepHandlerEntry* entries = reinterpret_cast<const VepHandlerEntry*>(a);
  if (!entries || b < 0)
    return 0;
  // Counts the entries that found a target: three entries of which one names no element answer 2.
  // An entry with a null handler still counts and clears the target's callback.
  int bound = 0;
  for (intptr_t i = 0; i < b; ++i) {
    if (!entries[i].elementName)
      continue;
    // The container itself is tried before Find, so it can be bound by its own name. If two
    // entries reach the same target, the later one wins.
    Element* target = e->name == entries[i].elementName ? e : e->Find(entries[i].elementName, true);
    if (!target)
      continue;
    target->callback = entries[i].handler;
    target->context = entries[i].context;
    ++bound;
  }
  return bound;
}

intptr_t FindElement(Element* e, intptr_t a, intptr_t b)
{
  const char* wanted = reinterpret_cast<const char*>(a);
  if (!wanted)
    return 0;
  Element* found = e->Find(wanted, b != 0);
  return found ? reinterpret_cast<intptr_t>(found->Handle()) : 0;
}

intptr_t GetLayoutRect(Element* e, intptr_t a, intptr_t)
{
  RECT* r = Out<RECT>(a);
  if (!r)
    return 0;
  *r = e->laidOut ? e->current : e->design;
  return 1;
}

intptr_t SetLayoutRect(Element* e, intptr_t a, intptr_t)
{
  const RECT* r = Out<RECT>(a);
  if (!r)
    return 0;
  // Empty rectangles pass and inverted ones do not, so the width and height worked out from them
  // are never negative.
  if (r->right < r->left || r->bottom < r->top)
    return 0;
  // Both rectangles are set, so GetLayoutRect returns this one at once, whatever laidOut says.
  e->design = *r;
  e->current = *r;
  e->hasDesign = true;
  Invalidate(e->parent ? e->parent : e);
  RequestLayout(e);
  return 1;
}

// Each row ties an interface and operation number to its handler. The meaning of a and b is fixed
// by the handler alone, and a handler without a row here cannot be reached through the table.
const OpEntry kElementOps[] = {
    {VEP_IF_SIZE, VEP_OP_GET_ELEMENT_SIZE, GetElementSize},
    {VEP_IF_SIZE, VEP_OP_SET_ELEMENT_SIZE, SetElementSize},
    {VEP_IF_ELEMENT, VEP_OP_REDRAW_ELEMENT, RedrawElement},
    {VEP_IF_ELEMENT, VEP_OP_FOCUS_ELEMENT, FocusElement},
    {VEP_IF_ELEMENT, VEP_OP_GET_ELEMENT_POSITION, GetElementPosition},
    {VEP_IF_ELEMENT, VEP_OP_SHOW_ELEMENT, ShowElement},
    {VEP_IF_ELEMENT, VEP_OP_IS_ELEMENT_ENABLED, IsElementEnabled},
    {VEP_IF_ELEMENT, VEP_OP_ENABLE_ELEMENT, EnableElement},
    {VEP_IF_ELEMENT, VEP_OP_ATTACH_ELEMENT, AttachElement},
    {VEP_IF_ELEMENT, VEP_OP_SET_EVENT_CALLBACK, SetEventCallback},
    {VEP_IF_ELEMENT, VEP_OP_GET_ELEMENT_NAME, GetElementName},
    {VEP_IF_ELEMENT, VEP_OP_SET_ELEMENT_TAG, SetElementTag},
    {VEP_IF_ELEMENT, VEP_OP_GET_PART_COUNT, GetPartCount},
    {VEP_IF_ELEMENT, VEP_OP_GET_PART, GetPart},
    {VEP_IF_ELEMENT, VEP_OP_GET_DEFAULT_SIZE, GetDefaultSize},
    {VEP_IF_ELEMENT, VEP_OP_SET_DEFAULT_SIZE, SetDefaultSize},
    {VEP_IF_ELEMENT, VEP_OP_SYNC_NATIVE_WINDOW, SyncNativeWindow},
    {VEP_IF_ELEMENT, VEP_OP_SET_ELEMENT_MODE, SetElementMode},
    {VEP_IF_ELEMENT, VEP_OP_SET_ELEMENT_CURSOR, SetElementCursor},
    {VEP_IF_ELEMENT, VEP_OP_SET_TOOLTIP, SetTooltip},
    {VEP_IF_CONTAINER, VEP_OP_GET_ITEM_COUNT, GetItemCount},
    {VEP_IF_CONTAINER, VEP_OP_GET_ITEM, GetItem},
    {VEP_IF_CONTAINER, VEP_OP_REGISTER_HANDLERS, RegisterHandlers},
    {VEP_IF_CONTAINER, VEP_OP_FIND_ELEMENT, FindElement},
    {VEP_IF_LAYOUT, VEP_OP_GET_LAYOUT_RECT, GetLayoutRect},
    {VEP_IF_LAYOUT, VEP_OP_SET_LAYOUT_RECT, SetLayoutRect},
};

}  // namespace

bool DispatchElementInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b, intptr_t* result)
{
  // This check is what makes the cast to Element below valid.
  if (o->Type() != VEP_TYPE_ELEMENT)
    return false;
  // Built on the first call and shared by all later ones.
  static const OpTable table(kElementOps);
  return table.Run(static_cast<Element*>(o), iface, op, a, b, result);
}

}  // namespace vepcore
