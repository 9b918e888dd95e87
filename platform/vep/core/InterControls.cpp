// Vep0Inter interfaces of the element kinds: check (19), radio (20), text (21), radio
// group (22), scroll bar (23), edit (24), list (27), drop-down list (29, 31), timer
// (39), menu (43), rows (56).
#include "Inter.h"

#include "NativeEdit.h"
#include "Strings.h"
#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace vepcore {

int CopyText(const std::wstring& text, intptr_t capacity, wchar_t* buffer) {
  if (!buffer) return static_cast<int>(text.size());
  if (capacity <= 0) return 0;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), n * sizeof(wchar_t));
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

namespace {

bool IsRowKind(const Element* e) { return e->kind == Kind::List || e->kind == Kind::Combo; }

std::wstring ElementText(Element* e) {
  if (e->kind == Kind::Edit) return NativeEdit::GetText(e);
  if (IsRowKind(e)) {
    if (e->selection >= 0 && e->selection < static_cast<int>(e->rows.size())) {
      return e->rows[e->selection].text;
    }
    return e->DisplayText();
  }
  return e->DisplayText();
}

void SelectRadio(Element* radio) {
  radio->selected = true;
  if (radio->parent) {
    for (Element* sibling : radio->parent->children) {
      if (sibling != radio && sibling->kind == Kind::Radio && sibling->selected) {
        sibling->selected = false;
        Invalidate(sibling);
      }
    }
  }
  Invalidate(radio);
}

Element* SelectedRadioBelow(Element* group) {
  for (Element* c : group->children) {
    if (c->kind == Kind::Radio && c->selected) return c;
    if (c->kind != Kind::RadioGroup) {
      if (Element* found = SelectedRadioBelow(c)) return found;
    }
  }
  return nullptr;
}

void ClampScroll(Element* bar) {
  if (bar->scrollMax < bar->scrollMin) bar->scrollMax = bar->scrollMin;
  bar->scrollPos = std::max(bar->scrollMin, std::min(bar->scrollPos, bar->scrollMax));
  if (bar->scrollPage < 0) bar->scrollPage = 0;
}

Element* FindMenuItemBelow(Element* menu, const char* name) {
  for (Element* c : menu->children) {
    if (c->name == name) return c;
    if (Element* found = FindMenuItemBelow(c, name)) return found;
  }
  return nullptr;
}

bool ValidRow(const Element* e, intptr_t row) {
  return row >= 0 && row < static_cast<intptr_t>(e->rows.size());
}

void KeepRowsInView(Element* list) {
  const int rows = static_cast<int>(list->rows.size());
  if (list->selection >= rows) list->selection = rows - 1;
  if (list->firstRow > std::max(0, rows - 1)) list->firstRow = std::max(0, rows - 1);
}

intptr_t RowOps(Element* e, int op, intptr_t a, intptr_t b) {
  switch (op) {
    case VEP_OP_REMOVE_LIST_ITEM:
      if (!ValidRow(e, a)) return 0;
      e->rows.erase(e->rows.begin() + a);
      if (e->selection == a) e->selection = -1;
      else if (e->selection > a) --e->selection;
      KeepRowsInView(e);
      break;
    case VEP_OP_CLEAR_LIST:
      e->rows.clear();
      e->selection = -1;
      e->firstRow = 0;
      break;
    case VEP_OP_GET_LIST_SELECTION:
      return e->selection;
    case VEP_OP_SET_LIST_SELECTION:
      if (a != -1 && !ValidRow(e, a)) return 0;
      e->selection = static_cast<int>(a);
      break;
    case VEP_OP_GET_LIST_COUNT:
      return static_cast<intptr_t>(e->rows.size());
    case VEP_OP_SET_LIST_OPTION:
      e->listOption = static_cast<int>(b ? (e->listOption | a) : (e->listOption & ~a));
      return 1;
    case VEP_OP_ADD_LIST_ITEM: {
      ListRow row;
      row.text = TextArgument(reinterpret_cast<const wchar_t*>(a));
      e->rows.push_back(row);
      Invalidate(e);
      return static_cast<intptr_t>(e->rows.size() - 1);
    }
    case VEP_OP_GET_LIST_ITEM_TEXT: {
      VepTextBuffer* out = reinterpret_cast<VepTextBuffer*>(b);
      if (!out || !ValidRow(e, a)) {
        if (out && out->text && out->capacity > 0) out->text[0] = L'\0';
        return 0;
      }
      return CopyText(e->rows[a].text, out->capacity, out->text);
    }
    case VEP_OP_SET_LIST_ITEM_TEXT:
      if (!ValidRow(e, a)) return 0;
      e->rows[a].text = TextArgument(reinterpret_cast<const wchar_t*>(b));
      break;
    case VEP_OP_SET_LIST_ITEM_TIP:
      if (!ValidRow(e, a)) return 0;
      e->rows[a].tip = TextArgument(reinterpret_cast<const wchar_t*>(b));
      return 1;
    default:
      return 0;
  }
  Invalidate(e);
  return 1;
}

intptr_t ComboOps(Element* e, int op, intptr_t a, intptr_t b) {
  switch (op) {
    case VEP_OP_COMBO_CLEAR: return RowOps(e, VEP_OP_CLEAR_LIST, 0, 0);
    case VEP_OP_COMBO_GET_SELECTION: return RowOps(e, VEP_OP_GET_LIST_SELECTION, 0, 0);
    case VEP_OP_COMBO_SET_SELECTION: return RowOps(e, VEP_OP_SET_LIST_SELECTION, a, 0);
    case VEP_OP_COMBO_ADD_ITEM: return RowOps(e, VEP_OP_ADD_LIST_ITEM, a, 0);
  }
  return 0;
}

void FillFont(const Element* e, VepFontRecord* f) {
  std::memset(f, 0, sizeof *f);
  f->size = e->font.size;
  f->weight = e->font.bold ? FW_BOLD : FW_NORMAL;
  f->bold = e->font.bold;
  f->italic = e->font.italic;
  f->underline = e->font.underline;
  f->strikeOut = e->font.strikeOut;
  f->charSet = static_cast<uint8_t>(e->font.charSet);
  std::string face = Narrow(e->font.face);
  std::strncpy(f->faceName, face.c_str(), sizeof f->faceName - 1);
}

}  // namespace

bool DispatchControlInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b,
                               intptr_t* result) {
  if (o->Type() != VEP_TYPE_ELEMENT) return false;
  Element* e = static_cast<Element*>(o);
  intptr_t& r = *result;
  r = 0;
  switch (iface) {
    case VEP_IF_CHECK:
      if (op == VEP_OP_GET_CHECK) r = e->check;
      if (op == VEP_OP_SET_CHECK) {
        e->check = static_cast<int>(a);
        Invalidate(e);
        r = 1;
      }
      return true;
    case VEP_IF_RADIO:
      if (op == VEP_OP_GET_RADIO) r = e->selected ? 1 : 0;
      if (op == VEP_OP_SET_RADIO) {
        if (a) {
          SelectRadio(e);
        } else {
          e->selected = false;
          Invalidate(e);
        }
        r = 1;
      }
      return true;
    case VEP_IF_TEXT:
      if (op == VEP_OP_GET_ELEMENT_FONT) {
        VepFontRecord* f = reinterpret_cast<VepFontRecord*>(a);
        if (f) {
          FillFont(e, f);
          r = 1;
        }
      } else if (op == VEP_OP_GET_ELEMENT_TEXT) {
        r = CopyText(ElementText(e), a, reinterpret_cast<wchar_t*>(b));
      } else if (op == VEP_OP_SET_ELEMENT_TEXT) {
        std::wstring text = TextArgument(reinterpret_cast<const wchar_t*>(a));
        if (e->kind == Kind::Edit) {
          NativeEdit::SetText(e, text);
        } else {
          e->text = text;
          e->textId = 0;
          Invalidate(e);
        }
        r = 1;
      }
      return true;
    case VEP_IF_RADIO_GROUP:
      if (op == VEP_OP_GET_SELECTED_RADIO) {
        Element* s = SelectedRadioBelow(e);
        r = s ? reinterpret_cast<intptr_t>(s->Handle()) : 0;
      }
      return true;
    case VEP_IF_SCROLL:
      switch (op) {
        case VEP_OP_SET_SCROLL_POS:
          e->scrollPos = static_cast<int>(a);
          ClampScroll(e);
          Invalidate(e);
          r = e->scrollPos;
          break;
        case VEP_OP_GET_SCROLL_INFO: {
          VepScrollRecord* s = reinterpret_cast<VepScrollRecord*>(a);
          if (!s || s->size < sizeof(VepScrollRecord)) break;
          if (s->mask & VEP_SCROLL_RANGE) {
            s->minimum = e->scrollMin;
            s->maximum = e->scrollMax;
          }
          if (s->mask & VEP_SCROLL_POS) s->position = e->scrollPos;
          if (s->mask & VEP_SCROLL_PAGE) {
            s->page = e->scrollPage;
            s->page2 = e->scrollPage;
          }
          s->step = 1;
          r = 1;
          break;
        }
        case VEP_OP_SET_SCROLL_INFO: {
          const VepScrollRecord* s = reinterpret_cast<const VepScrollRecord*>(a);
          if (!s || s->size < sizeof(VepScrollRecord)) break;
          if (s->mask & VEP_SCROLL_RANGE) {
            e->scrollMin = s->minimum;
            e->scrollMax = s->maximum;
          }
          if (s->mask & VEP_SCROLL_PAGE) e->scrollPage = s->page;
          if (s->mask & VEP_SCROLL_POS) e->scrollPos = s->position;
          ClampScroll(e);
          Invalidate(e);
          r = 1;
          break;
        }
        case VEP_OP_SET_SCROLL_MAX:
          e->scrollMax = static_cast<int>(a);
          ClampScroll(e);
          Invalidate(e);
          r = 1;
          break;
        case VEP_OP_SET_SCROLL_PAGE:
          e->scrollPage = static_cast<int>(a);
          ClampScroll(e);
          Invalidate(e);
          r = 1;
          break;
      }
      return true;
    case VEP_IF_EDIT:
      switch (op) {
        case VEP_OP_SET_EDIT_OPTION:
          if (a == VEP_EDIT_READONLY) e->readOnly = b != 0;
          else if (a == VEP_EDIT_PASSWORD) e->password = b != 0;
          else if (a == VEP_EDIT_NUMBER) e->numbersOnly = b != 0;
          else break;
          NativeEdit::ApplyOptions(e);
          r = 1;
          break;
        case VEP_OP_SET_EDIT_LIMIT:
          if (a < 0) break;
          e->editLimit = static_cast<int>(a);
          NativeEdit::ApplyLimit(e);
          r = 1;
          break;
        case VEP_OP_GET_NATIVE_WINDOW:
          r = reinterpret_cast<intptr_t>(e->native);
          break;
      }
      return true;
    case VEP_IF_LIST:
      r = RowOps(e, op, a, b);
      return true;
    case VEP_IF_COMBO:
      r = ComboOps(e, op, a, b);
      return true;
    case VEP_IF_COMBO_OPTIONS:
      if (op == VEP_OP_SET_COMBO_OPTION) {
        e->listOption |= static_cast<int>(a);
        r = 1;
      }
      return true;
    case VEP_IF_TIMER:
      if (op == VEP_OP_START_ELEMENT_TIMER) r = a > 0 && StartTimer(e, static_cast<int>(a));
      if (op == VEP_OP_STOP_ELEMENT_TIMER) r = StopTimer(e);
      return true;
    case VEP_IF_MENU:
      if (op == VEP_OP_FIND_MENU_ITEM && a) {
        Element* item = FindMenuItemBelow(e, reinterpret_cast<const char*>(a));
        r = item ? reinterpret_cast<intptr_t>(item->Handle()) : 0;
      }
      return true;
    case VEP_IF_ROWS:
      if (op == VEP_OP_GET_ROW_LIMIT) r = RowLimit(e);
      return true;
  }
  return false;
}

}  // namespace vepcore
