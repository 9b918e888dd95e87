// Vep0Inter interfaces of every element: size (1), element (3), container (4),
// layout (18).
#include "Inter.h"

#include "Image.h"
#include "NativeEdit.h"
#include "Strings.h"
#include "Surface.h"

namespace vepcore {

namespace {

template <class T>
T* Out(intptr_t a) {
  return reinterpret_cast<T*>(a);
}

intptr_t SizeOps(Element* e, int op, intptr_t a, intptr_t b) {
  switch (op) {
    case VEP_OP_GET_ELEMENT_SIZE: {
      SIZE* s = Out<SIZE>(a);
      if (!s) return 0;
      const RECT& r = e->laidOut ? e->current : e->design;
      *s = {r.right - r.left, r.bottom - r.top};
      return 1;
    }
    case VEP_OP_SET_ELEMENT_SIZE: {
      if (a < 0 || b < 0) return 0;
      if (!e->parent) {
        // A root follows its window; its design stays the skin's, so that the
        // children's anchors stretch and move them against it.
        if (!e->hasDesign) {
          e->design = {0, 0, e->defaultSize.cx, e->defaultSize.cy};
          e->hasDesign = e->defaultSize.cx > 0 || e->defaultSize.cy > 0;
        }
        e->current = {0, 0, static_cast<int>(a), static_cast<int>(b)};
        e->laidOut = true;
        RequestLayout(e);
        return 1;
      }
      e->design.right = e->design.left + static_cast<int>(a);
      e->design.bottom = e->design.top + static_cast<int>(b);
      e->current.right = e->current.left + static_cast<int>(a);
      e->current.bottom = e->current.top + static_cast<int>(b);
      e->hasDesign = true;
      if (!e->parent) e->laidOut = true;
      RequestLayout(e);
      return 1;
    }
  }
  return 0;
}

intptr_t ElementOps(Element* e, int op, intptr_t a, intptr_t b) {
  switch (op) {
    case VEP_OP_REDRAW_ELEMENT:
      Invalidate(e);
      return 1;
    case VEP_OP_FOCUS_ELEMENT:
      if (e->native && GetWindowThreadProcessId(e->native, nullptr) == GetCurrentThreadId()) {
        SetFocus(e->native);
      }
      SetFocusElement(e);
      return 1;
    case VEP_OP_GET_ELEMENT_POSITION: {
      POINT* p = Out<POINT>(a);
      if (!p) return 0;
      RECT r = WindowRect(e);
      *p = {r.left, r.top};
      return 1;
    }
    case VEP_OP_SHOW_ELEMENT:
      if (e->visible != (a != 0)) {
        e->visible = a != 0;
        Invalidate(e->parent ? e->parent : e);
        RequestLayout(e);
      }
      return 1;
    case VEP_OP_IS_ELEMENT_ENABLED:
      return e->enabled ? 1 : 0;
    case VEP_OP_ENABLE_ELEMENT:
      if (e->enabled != (a != 0)) {
        e->enabled = a != 0;
        Invalidate(e);
        RequestLayout(e);
      }
      return 1;
    case VEP_OP_ATTACH_ELEMENT: {
      Element* oldParent = e->parent;
      if (!a) {
        if (b != -1) return 0;
        if (!oldParent) return 0;
        Invalidate(e);
        ForgetElement(e);
        RequestLayout(oldParent);
        e->Detach();
        return 1;
      }
      Element* parent = AsElement(reinterpret_cast<VepObj>(a));
      if (!parent) return 0;
      if (oldParent) {
        Invalidate(e);
        ForgetElement(e);
        RequestLayout(oldParent);
      }
      if (!e->Attach(parent, static_cast<int>(b))) return 0;
      RequestLayout(e);
      Invalidate(e);
      return 1;
    }
    case VEP_OP_SET_EVENT_CALLBACK:
      e->callback = reinterpret_cast<VepEventCallback>(a);
      e->context = reinterpret_cast<void*>(b);
      return 1;
    case VEP_OP_GET_ELEMENT_NAME:
      return reinterpret_cast<intptr_t>(e->hasTag ? e->tag.c_str() : e->name.c_str());
    case VEP_OP_SET_ELEMENT_TAG: {
      const char* tag = reinterpret_cast<const char*>(a);
      e->hasTag = tag != nullptr;
      e->tag = tag ? tag : "";
      return 1;
    }
    case VEP_OP_GET_PART_COUNT:
      return static_cast<intptr_t>(e->parts.size());
    case VEP_OP_GET_PART:
      if (a < 0 || a >= static_cast<intptr_t>(e->parts.size())) return 0;
      return reinterpret_cast<intptr_t>(e->parts[a]->Handle());
    case VEP_OP_GET_DEFAULT_SIZE: {
      SIZE* s = Out<SIZE>(a);
      if (!s) return 0;
      *s = e->defaultSize;
      return 1;
    }
    case VEP_OP_SET_DEFAULT_SIZE:
      if (a < 0 || b < 0) return 0;
      e->defaultSize = {static_cast<LONG>(a), static_cast<LONG>(b)};
      return 1;
    case VEP_OP_SYNC_NATIVE_WINDOW:
      if (!e->native) return 0;
      RequestLayout(e);
      return 1;
    case VEP_OP_SET_ELEMENT_MODE:
      e->mode = static_cast<int>(a);
      return 1;
    case VEP_OP_SET_ELEMENT_CURSOR: {
      std::wstring name = TextArgument(reinterpret_cast<const wchar_t*>(b));
      if (name.empty() && a == VEP_CURSOR_NAMED) name = L"SizeNWSE";
      e->cursorName = name;
      return 1;
    }
    case VEP_OP_SET_TOOLTIP:
      e->tooltip = TextArgument(reinterpret_cast<const wchar_t*>(a));
      UpdateTooltip(e);
      return 1;
  }
  return 0;
}

intptr_t ContainerOps(Element* e, int op, intptr_t a, intptr_t b) {
  switch (op) {
    case VEP_OP_GET_ITEM_COUNT:
      return static_cast<intptr_t>(e->children.size());
    case VEP_OP_GET_ITEM:
      if (a < 0 || a >= static_cast<intptr_t>(e->children.size())) return 0;
      return reinterpret_cast<intptr_t>(e->children[a]->Handle());
    case VEP_OP_REGISTER_HANDLERS: {
      const VepHandlerEntry* entries = reinterpret_cast<const VepHandlerEntry*>(a);
      if (!entries || b < 0) return 0;
      int bound = 0;
      for (intptr_t i = 0; i < b; ++i) {
        if (!entries[i].elementName) continue;
        Element* target = e->name == entries[i].elementName ? e : e->Find(entries[i].elementName, true);
        if (!target) continue;
        target->callback = entries[i].handler;
        target->context = entries[i].context;
        ++bound;
      }
      return bound;
    }
    case VEP_OP_FIND_ELEMENT: {
      const char* name = reinterpret_cast<const char*>(a);
      if (!name) return 0;
      Element* found = e->Find(name, b != 0);
      return found ? reinterpret_cast<intptr_t>(found->Handle()) : 0;
    }
  }
  return 0;
}

intptr_t LayoutOps(Element* e, int op, intptr_t a, intptr_t b) {
  RECT* r = Out<RECT>(a);
  if (!r) return 0;
  switch (op) {
    case VEP_OP_GET_LAYOUT_RECT:
      *r = e->laidOut ? e->current : e->design;
      return 1;
    case VEP_OP_SET_LAYOUT_RECT:
      if (r->right < r->left || r->bottom < r->top) return 0;
      e->design = *r;
      e->current = *r;
      e->hasDesign = true;
      Invalidate(e->parent ? e->parent : e);
      RequestLayout(e);
      return 1;
  }
  return 0;
}

}  // namespace

bool DispatchElementInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b,
                               intptr_t* result) {
  Element* e = o->Type() == VEP_TYPE_ELEMENT ? static_cast<Element*>(o) : nullptr;
  if (!e) return false;
  switch (iface) {
    case VEP_IF_SIZE: *result = SizeOps(e, op, a, b); return true;
    case VEP_IF_ELEMENT: *result = ElementOps(e, op, a, b); return true;
    case VEP_IF_CONTAINER: *result = ContainerOps(e, op, a, b); return true;
    case VEP_IF_LAYOUT: *result = LayoutOps(e, op, a, b); return true;
  }
  return false;
}

}  // namespace vepcore
