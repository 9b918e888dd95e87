/*
 * Builds and maintains the tree of skin elements: derives kinds from names, and attaches,
 * detaches, searches, copies and destroys subtrees. Ownership runs downwards by reference count: a
 * parent holds one reference on each child, an element one on each part and a part one on each
 * layer, and the destructors give them back. Copy, Attach and Detach hold the framework lock and
 * nest inside each other, so that lock has to allow re-entry by the same thread. The searches and
 * ancestor walks take no lock themselves.
 */
#include "Element.h"

#include "Image.h"
#include "NativeEdit.h"
#include "Strings.h"
#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace vepcore {

namespace {
struct Prefix {
  const char* text;
  Kind kind;
};
// Longer prefixes first where one begins another.
const Prefix kPrefixes[] = {
    {"butn", Kind::Button},    {"chck", Kind::Check},     {"rado", Kind::Radio},    {"radg", Kind::RadioGroup},
    {"edit_", Kind::Edit},     {"view", Kind::Text},      {"cata_", Kind::Area},    {"comb_", Kind::Combo},
    {"vscrl_", Kind::VScroll}, {"hscrl_", Kind::HScroll}, {"listbox_", Kind::List}, {"mece_", Kind::MenuItem},
    {"menu_", Kind::MenuItem}, {"splt_", Kind::Splitter},
};
// Read in both directions, by KindName and KindFromWord, so a kind needs a single entry here.
const struct {
  const char* word;
  Kind kind;
} kKindWords[] = {
    {"area", Kind::Area},
    {"button", Kind::Button},
    {"check", Kind::Check},
    {"radio", Kind::Radio},
    {"radiogroup", Kind::RadioGroup},
    {"edit", Kind::Edit},
    {"text", Kind::Text},
    {"combo", Kind::Combo},
    {"vscroll", Kind::VScroll},
    {"hscroll", Kind::HScroll},
    {"list", Kind::List},
    {"menu", Kind::Menu},
    {"menuitem", Kind::MenuItem},
    {"splitter", Kind::Splitter},
    {"string", Kind::String},
};
}  // namespace

// The first matching entry wins and case counts. "edit_name" gives Edit, but "edit" gives Area
// because that prefix includes the underscore.
Kind KindFromName(const std::string& name)
{
  for (const Prefix& p : kPrefixes) {
    if (name.compare(0, std::strlen(p.text), p.text) == 0)
      return p.kind;
  }
  return Kind::Area;
}

const char* KindName(Kind kind)
{
  for (const auto& k : kKindWords) {
    if (k.kind == kind)
      return k.word;
  }
  return "area";
}

// An unknown word leaves *kind untouched, so a value the caller put there beforehand survives.
bool KindFromWord(const std::string& word, Kind* kind)
{
  for (const auto& k : kKindWords) {
    if (word == k.word) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

Part::Part() : Object(VEP_TYPE_PART) {}
Part::~Part()
{
  for (Layer* l : layers)
    l->Release();
}
// Each layer's picture is copied too, so a clone shares no pixels with its source.
Part* Part::Clone() const
{
  Part* p = new Part();
  for (Layer* l : layers)
    p->layers.push_back(l->Clone());
  return p;
}

Layer::Layer(Image* c) : Object(VEP_TYPE_LAYER), content(c) {}
Layer::~Layer() { content->Release(); }
Layer* Layer::Clone() const { return new Layer(static_cast<Image*>(content->Copy())); }

Element::Element(const std::string& n, Kind k) : Object(VEP_TYPE_ELEMENT), name(n), kind(k) {}

Element::~Element()
{
  ForgetElement(this);
  NativeEdit::Destroy(this);
  for (Element* c : children) {
    // A child may outlive this element through another reference; its parent pointer must not
    // dangle then.
    c->parent = nullptr;
    c->Release();
  }
  for (Part* p : parts)
    p->Release();
}

Object* Element::Copy() const
{
  FrameworkGuard guard(FrameworkLock());
  Element* e = new Element(name, kind);
  // Assigns only the ElementState base. Parent, callback, timer id, native window and layout flag
  // keep the defaults of a fresh element.
  static_cast<ElementState&>(*e) = *this;
  for (Part* p : parts)
    e->parts.push_back(p->Clone());
  for (Element* c : children)
    e->AppendChild(static_cast<Element*>(c->Copy()));
  // Comes after the state copy, so the element handed over already carries its edit text, limit
  // and options.
  if (kind == Kind::Edit)
    NativeEdit::Create(e);
  return e;
}

// Neither retains nor looks for an old parent: the child must be detached and the caller gives up
// its reference.
void Element::AppendChild(Element* child)
{
  child->parent = this;
  children.push_back(child);
}

bool Element::Attach(Element* newParent, int index)
{
  FrameworkGuard guard(FrameworkLock());
  // The walk starts at newParent itself, so attaching an element to itself is refused as well.
  // newParent must not be null.
  for (Element* p = newParent; p; p = p->parent) {
    if (p == this)
      return false;  // into its own subtree
  }
  // Detach may drop the last reference, so the new parent's reference is taken first.
  Retain();
  Detach();
  // Counted after Detach: moving A to index 2 among A, B, C finds two children left and gives B,
  // C, A.
  const int count = static_cast<int>(newParent->children.size());
  if (index < 0 || index > count)
    index = count;
  newParent->children.insert(newParent->children.begin() + index, this);
  parent = newParent;
  laidOut = false;
  return true;
}

void Element::Detach()
{
  FrameworkGuard guard(FrameworkLock());
  if (!parent)
    return;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent = nullptr;
  laidOut = false;
  NativeEdit::Park(this);
  // May destroy this element, so it has to stay the last step.
  Release();
}

Element* Element::Root()
{
  Element* e = this;
  while (e->parent)
    e = e->parent;
  return e;
}

Element* Element::Find(const std::string& wanted, bool recursive)
{
  for (Element* c : children) {
    if (c->name == wanted)
      return c;
    if (recursive) {
      if (Element* found = c->Find(wanted, true))
        return found;
    }
  }
  return nullptr;
}

Element* Element::FindPath(const std::string& path)
{
  Element* e = this;
  size_t start = 0;
  bool first = true;
  while (e && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Digits count as an index only after the first segment; a leading "2" is looked up as a name.
    const bool number = !first && !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    if (number) {
      const size_t index = static_cast<size_t>(std::stoul(part));
      e = index < e->children.size() ? e->children[index] : nullptr;
    } else if (!(first && e->name == part)) {
      e = e->Find(part, true);
    }
    first = false;
    if (slash == std::string::npos)
      break;
    start = slash + 1;
  }
  return e;
}

bool Element::IsShown() const
{
  for (const Element* e = this; e; e = e->parent) {
    if (!e->visible)
      return false;
  }
  return true;
}

bool Element::IsUsable() const
{
  for (const Element* e = this; e; e = e->parent) {
    if (!e->enabled)
      return false;
  }
  return true;
}

std::wstring Element::DisplayText() const
{
  // Literal text wins over the number. When the lookup fails, the empty text is returned.
  if (textId > 0 && text.empty()) {
    std::wstring s;
    if (LookupUiString(textId, &s))
      return s;
  }
  return text;
}

std::wstring Element::DisplayTooltip() const
{
  if (tooltipId > 0 && tooltip.empty()) {
    std::wstring s;
    if (LookupUiString(tooltipId, &s))
      return s;
  }
  return tooltip;
}

Element* AsElement(VepObj handle) { return As<Element>(handle, VEP_TYPE_ELEMENT); }

}  // namespace vepcore
