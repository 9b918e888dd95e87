// Vep0Inter interfaces of the element kinds: check (19), radio (20), text (21), radio
// group (22), scroll bar (23), edit (24), list (27), drop-down list (29, 31), timer
// (39), menu (43), rows (56).
#include "Inter.h"

#include "NativeEdit.h"
#include "OpTable.h"
#include "Strings.h"
#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace vepcore {

// A null buffer asks for the length. Otherwise the result is the number of characters copied,
// without the terminator: "Hello" with capacity 4 stores "Hel" and gives 3.
int CopyText(const std::wstring& text, intptr_t capacity, wchar_t* buffer)
{
  if (!buffer)
    return static_cast<int>(text.size());
  if (capacity <= 0)
    return 0;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), n * sizeof(wchar_t));
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

namespace {

bool IsRowKind(const Element* e) { return e->kind == Kind::List || e->kind == Kind::Combo; }

// An edit's text is asked from NativeEdit, not read from the element's text field. Lists and
// drop-down lists answer the selected row, or their own text when nothing valid is selected.
std::wstring ElementText(Element* e)
{
  if (e->kind == Kind::Edit)
    return NativeEdit::GetText(e);
  if (IsRowKind(e)) {
    if (e->selection >= 0 && e->selection < static_cast<int>(e->rows.size())) {
      return e->rows[e->selection].text;
    }
    return e->DisplayText();
  }
  return e->DisplayText();
}

// Clears only radios with the same direct parent; those inside other containers keep their state.
// Just the siblings that change are redrawn.
void SelectRadio(Element* radio)
{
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

Element* SelectedRadioBelow(Element* group)
{
  for (Element* c : group->children) {
    if (c->kind == Kind::Radio && c->selected)
      return c;
    // A nested radio group answers for its own radios, so the search does not enter it.
    if (c->kind != Kind::RadioGroup) {
      if (Element* found = SelectedRadioBelow(c))
        return found;
    }
  }
  return nullptr;
}

// The range is put right first because the position is clamped to it. With a range of 0 to 100,
// position 130 becomes 100; a maximum of -5 over a minimum of 0 becomes 0, and so does the
// position.
void ClampScroll(Element* bar)
{
  if (bar->scrollMax < bar->scrollMin)
    bar->scrollMax = bar->scrollMin;
  bar->scrollPos = std::max(bar->scrollMin, std::min(bar->scrollPos, bar->scrollMax));
  if (bar->scrollPage < 0)
    bar->scrollPage = 0;
}

// Depth first: an entry of a submenu is found before a later sibling of that submenu.
Element* FindMenuItemBelow(Element* menu, const char* name)
{
  for (Element* c : menu->children) {
    if (c->name == name)
      return c;
    if (Element* found = FindMenuItemBelow(c, name))
      return found;
  }
  return nullptr;
}

// Compared at full width, before any narrowing to int, so an oversized value is refused and not
// cut down to a valid row.
bool ValidRow(const Element* e, intptr_t row) { return row >= 0 && row < static_cast<intptr_t>(e->rows.size()); }

// For use after rows have gone. With 3 rows left, firstRow 5 becomes 2; with none left, a
// selection becomes -1 and firstRow 0.
void KeepRowsInView(Element* list)
{
  const int rows = static_cast<int>(list->rows.size());
  if (list->selection >= rows)
    list->selection = rows - 1;
  if (list->firstRow > std::max(0, rows - 1))
    list->firstRow = std::max(0, rows - 1);
}

// Row changes that show: the list is drawn again and the call answers 1.
intptr_t Redrawn(Element* e)
{
  Invalidate(e);
  return 1;
}

intptr_t RemoveListItem(Element* e, intptr_t a, intptr_t)
{
  if (!ValidRow(e, a))
    return 0;
  e->rows.erase(e->rows.begin() + a);
  // The selection follows its row. With row 3 selected, removing row 1 makes it 2, removing row 3
  // makes it -1 and removing row 4 leaves it.
  if (e->selection == a)
    e->selection = -1;
  else if (e->selection > a)
    --e->selection;
  KeepRowsInView(e);
  return Redrawn(e);
}

intptr_t ClearList(Element* e, intptr_t, intptr_t)
{
  e->rows.clear();
  e->selection = -1;
  e->firstRow = 0;
  return Redrawn(e);
}

intptr_t GetListSelection(Element* e, intptr_t, intptr_t) { return e->selection; }

intptr_t SetListSelection(Element* e, intptr_t a, intptr_t)
{
  // -1 clears the selection; any other row must exist, or the old selection stays and the answer
  // is 0.
  if (a != -1 && !ValidRow(e, a))
    return 0;
  e->selection = static_cast<int>(a);
  return Redrawn(e);
}

intptr_t GetListCount(Element* e, intptr_t, intptr_t) { return static_cast<intptr_t>(e->rows.size()); }

intptr_t SetListOption(Element* e, intptr_t a, intptr_t b)
{
  // b chooses between setting and clearing the bits of a: options 5 with a = 4 and b = 0 become 1.
  e->listOption = static_cast<int>(b ? (e->listOption | a) : (e->listOption & ~a));
  return 1;
}

// Answers the index of the new row, so the first row gives 0. The selection does not change.
intptr_t AddListItem(Element* e, intptr_t a, intptr_t)
{
  ListRow row;
  row.text = TextArgument(reinterpret_cast<const wchar_t*>(a));
  e->rows.push_back(row);
  Invalidate(e);
  return static_cast<intptr_t>(e->rows.size() - 1);
}

// A null text pointer in the record asks for the length, as in CopyText. An empty row gives 0 just
// as a failure does.
intptr_t GetListItemText(Element* e, intptr_t a, intptr_t b)
{
  VepTextBuffer* out = reinterpret_cast<VepTextBuffer*>(b);
  if (!out || !ValidRow(e, a)) {
    // On failure the caller's buffer is emptied, so old contents are not taken for a row's text.
    if (out && out->text && out->capacity > 0)
      out->text[0] = L'\0';
    return 0;
  }
  return CopyText(e->rows[a].text, out->capacity, out->text);
}

intptr_t SetListItemText(Element* e, intptr_t a, intptr_t b)
{
  if (!ValidRow(e, a))
    return 0;
  e->rows[a].text = TextArgument(reinterpret_cast<const wchar_t*>(b));
  return Redrawn(e);
}

intptr_t SetListItemTip(Element* e, intptr_t a, intptr_t b)
{
  if (!ValidRow(e, a))
    return 0;
  e->rows[a].tip = TextArgument(reinterpret_cast<const wchar_t*>(b));
  // No redraw is asked for here, unlike after a change of the row's text.
  return 1;
}

// A drop-down list's own operations take only the row (or the text) argument.
intptr_t ComboClear(Element* e, intptr_t, intptr_t) { return ClearList(e, 0, 0); }
intptr_t ComboGetSelection(Element* e, intptr_t, intptr_t) { return GetListSelection(e, 0, 0); }
intptr_t ComboSetSelection(Element* e, intptr_t a, intptr_t) { return SetListSelection(e, a, 0); }
intptr_t ComboAddItem(Element* e, intptr_t a, intptr_t) { return AddListItem(e, a, 0); }

intptr_t SetComboOption(Element* e, intptr_t a, intptr_t)
{
  // Only adds bits; unlike SetListOption it has no way to clear them.
  e->listOption |= static_cast<int>(a);
  return 1;
}

void FillFont(const Element* e, VepFontRecord* f)
{
  // Zeroing the record first also ends the face name: strncpy writes at most one byte less than
  // the field holds, so a long name is cut and still terminated.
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

intptr_t GetCheck(Element* e, intptr_t, intptr_t) { return e->check; }

intptr_t SetCheck(Element* e, intptr_t a, intptr_t)
{
  // Stored as given, without comparing it with checkStates.
  e->check = static_cast<int>(a);
  return Redrawn(e);
}

intptr_t GetRadio(Element* e, intptr_t, intptr_t) { return e->selected ? 1 : 0; }

intptr_t SetRadio(Element* e, intptr_t a, intptr_t)
{
  if (a) {
    SelectRadio(e);
  } else {
    // Siblings are left alone, so a set of radios can end up with none selected.
    e->selected = false;
    Invalidate(e);
  }
  return 1;
}

intptr_t GetElementFont(Element* e, intptr_t a, intptr_t)
{
  VepFontRecord* f = reinterpret_cast<VepFontRecord*>(a);
  if (!f)
    return 0;
  FillFont(e, f);
  return 1;
}

intptr_t GetElementText(Element* e, intptr_t a, intptr_t b)
{
  return CopyText(ElementText(e), a, reinterpret_cast<wchar_t*>(b));
}

intptr_t SetElementText(Element* e, intptr_t a, intptr_t)
{
  std::wstring text = TextArgument(reinterpret_cast<const wchar_t*>(a));
  if (e->kind == Kind::Edit) {
    NativeEdit::SetText(e, text);
  } else {
    e->text = text;
    // The number must go too: with an empty text, DisplayText would otherwise look up the old UI
    // text and show it again.
    e->textId = 0;
    Invalidate(e);
  }
  return 1;
}

// Answers the handle of the first selected radio below the group, or 0 when there is none.
intptr_t GetSelectedRadio(Element* e, intptr_t, intptr_t)
{
  Element* s = SelectedRadioBelow(e);
  return s ? reinterpret_cast<intptr_t>(s->Handle()) : 0;
}

// Every change of a scroll bar is clamped to its range and drawn.
void ScrollChanged(Element* bar)
{
  ClampScroll(bar);
  Invalidate(bar);
}

intptr_t SetScrollPos(Element* e, intptr_t a, intptr_t)
{
  e->scrollPos = static_cast<int>(a);
  ScrollChanged(e);
  // Answers the position after clamping: asking for 150 in a range of 0 to 100 gives 100.
  return e->scrollPos;
}

intptr_t GetScrollInfo(Element* e, intptr_t a, intptr_t)
{
  VepScrollRecord* s = reinterpret_cast<VepScrollRecord*>(a);
  // The caller must fill in size and mask beforehand. A record that is too small is refused, and
  // groups not named in the mask are left as they were.
  if (!s || s->size < sizeof(VepScrollRecord))
    return 0;
  if (s->mask & VEP_SCROLL_RANGE) {
    s->minimum = e->scrollMin;
    s->maximum = e->scrollMax;
  }
  if (s->mask & VEP_SCROLL_POS)
    s->position = e->scrollPos;
  if (s->mask & VEP_SCROLL_PAGE) {
    s->page = e->scrollPage;
    s->page2 = e->scrollPage;
  }
  s->step = 1;
  return 1;
}

// All the new values are stored before one clamp, so they are judged together. Going from 0 to 100
// up to 0 to 500 with position 300 keeps 300; clamping before the new range is stored would cut it
// to 100.
intptr_t SetScrollInfo(Element* e, intptr_t a, intptr_t)
{
  const VepScrollRecord* s = reinterpret_cast<const VepScrollRecord*>(a);
  if (!s || s->size < sizeof(VepScrollRecord))
    return 0;
  if (s->mask & VEP_SCROLL_RANGE) {
    e->scrollMin = s->minimum;
    e->scrollMax = s->maximum;
  }
  if (s->mask & VEP_SCROLL_PAGE)
    e->scrollPage = s->page;
  if (s->mask & VEP_SCROLL_POS)
    e->scrollPos = s->position;
  ScrollChanged(e);
  return 1;
}

// Lowering the maximum can pull the position along: position 80 with a new maximum of 50 becomes
// 50.
intptr_t SetScrollMax(Element* e, intptr_t a, intptr_t)
{
  e->scrollMax = static_cast<int>(a);
  ScrollChanged(e);
  return 1;
}

intptr_t SetScrollPage(Element* e, intptr_t a, intptr_t)
{
  e->scrollPage = static_cast<int>(a);
  ScrollChanged(e);
  return 1;
}

// An unknown option answers 0 before anything changes. A known one is recorded in the element
// first, because ApplyOptions is given nothing but the element.
intptr_t SetEditOption(Element* e, intptr_t a, intptr_t b)
{
  if (a == VEP_EDIT_READONLY)
    e->readOnly = b != 0;
  else if (a == VEP_EDIT_PASSWORD)
    e->password = b != 0;
  else if (a == VEP_EDIT_NUMBER)
    e->numbersOnly = b != 0;
  else
    return 0;
  NativeEdit::ApplyOptions(e);
  return 1;
}

intptr_t SetEditLimit(Element* e, intptr_t a, intptr_t)
{
  // A negative limit is refused and the old one stays.
  if (a < 0)
    return 0;
  e->editLimit = static_cast<int>(a);
  NativeEdit::ApplyLimit(e);
  return 1;
}

// Answers 0 while the element has no native window.
intptr_t GetNativeWindow(Element* e, intptr_t, intptr_t) { return reinterpret_cast<intptr_t>(e->native); }

// Zero and negative periods answer 0 without reaching StartTimer, so they neither start nor stop a
// timer.
intptr_t StartElementTimer(Element* e, intptr_t a, intptr_t) { return a > 0 && StartTimer(e, static_cast<int>(a)); }

intptr_t StopElementTimer(Element* e, intptr_t, intptr_t) { return StopTimer(e); }

// The name is a narrow string, as element names are, unlike the wide texts of the other
// operations.
intptr_t FindMenuItem(Element* e, intptr_t a, intptr_t)
{
  if (!a)
    return 0;
  Element* item = FindMenuItemBelow(e, reinterpret_cast<const char*>(a));
  return item ? reinterpret_cast<intptr_t>(item->Handle()) : 0;
}

intptr_t GetRowLimit(Element* e, intptr_t, intptr_t) { return RowLimit(e); }

// Each entry ties an interface and an operation to its handler. The handlers share one signature,
// so those that need fewer arguments leave the rest unnamed. A new operation has to be entered
// here to be reachable.
const OpEntry kControlOps[] = {
    {VEP_IF_CHECK, VEP_OP_GET_CHECK, GetCheck},
    {VEP_IF_CHECK, VEP_OP_SET_CHECK, SetCheck},
    {VEP_IF_RADIO, VEP_OP_GET_RADIO, GetRadio},
    {VEP_IF_RADIO, VEP_OP_SET_RADIO, SetRadio},
    {VEP_IF_TEXT, VEP_OP_GET_ELEMENT_FONT, GetElementFont},
    {VEP_IF_TEXT, VEP_OP_GET_ELEMENT_TEXT, GetElementText},
    {VEP_IF_TEXT, VEP_OP_SET_ELEMENT_TEXT, SetElementText},
    {VEP_IF_RADIO_GROUP, VEP_OP_GET_SELECTED_RADIO, GetSelectedRadio},
    {VEP_IF_SCROLL, VEP_OP_SET_SCROLL_POS, SetScrollPos},
    {VEP_IF_SCROLL, VEP_OP_GET_SCROLL_INFO, GetScrollInfo},
    {VEP_IF_SCROLL, VEP_OP_SET_SCROLL_INFO, SetScrollInfo},
    {VEP_IF_SCROLL, VEP_OP_SET_SCROLL_MAX, SetScrollMax},
    {VEP_IF_SCROLL, VEP_OP_SET_SCROLL_PAGE, SetScrollPage},
    {VEP_IF_EDIT, VEP_OP_SET_EDIT_OPTION, SetEditOption},
    {VEP_IF_EDIT, VEP_OP_SET_EDIT_LIMIT, SetEditLimit},
    {VEP_IF_EDIT, VEP_OP_GET_NATIVE_WINDOW, GetNativeWindow},
    {VEP_IF_LIST, VEP_OP_REMOVE_LIST_ITEM, RemoveListItem},
    {VEP_IF_LIST, VEP_OP_CLEAR_LIST, ClearList},
    {VEP_IF_LIST, VEP_OP_GET_LIST_SELECTION, GetListSelection},
    {VEP_IF_LIST, VEP_OP_SET_LIST_SELECTION, SetListSelection},
    {VEP_IF_LIST, VEP_OP_GET_LIST_COUNT, GetListCount},
    {VEP_IF_LIST, VEP_OP_SET_LIST_OPTION, SetListOption},
    {VEP_IF_LIST, VEP_OP_ADD_LIST_ITEM, AddListItem},
    {VEP_IF_LIST, VEP_OP_GET_LIST_ITEM_TEXT, GetListItemText},
    {VEP_IF_LIST, VEP_OP_SET_LIST_ITEM_TEXT, SetListItemText},
    {VEP_IF_LIST, VEP_OP_SET_LIST_ITEM_TIP, SetListItemTip},
    {VEP_IF_COMBO, VEP_OP_COMBO_CLEAR, ComboClear},
    {VEP_IF_COMBO, VEP_OP_COMBO_GET_SELECTION, ComboGetSelection},
    {VEP_IF_COMBO, VEP_OP_COMBO_SET_SELECTION, ComboSetSelection},
    {VEP_IF_COMBO, VEP_OP_COMBO_ADD_ITEM, ComboAddItem},
    {VEP_IF_COMBO_OPTIONS, VEP_OP_SET_COMBO_OPTION, SetComboOption},
    {VEP_IF_TIMER, VEP_OP_START_ELEMENT_TIMER, StartElementTimer},
    {VEP_IF_TIMER, VEP_OP_STOP_ELEMENT_TIMER, StopElementTimer},
    {VEP_IF_MENU, VEP_OP_FIND_MENU_ITEM, FindMenuItem},
    {VEP_IF_ROWS, VEP_OP_GET_ROW_LIMIT, GetRowLimit},
};

}  // namespace

bool DispatchControlInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b, intptr_t* result)
{
  // This check must precede the cast below, since other kinds of object arrive through the same
  // call.
  if (o->Type() != VEP_TYPE_ELEMENT)
    return false;
  // Built on the first call and used again by later ones.
  static const OpTable table(kControlOps);
  return table.Run(static_cast<Element*>(o), iface, op, a, b, result);
}

}  // namespace vepcore
