// Skin elements: the tree a skin file describes, with every kind's state.
#pragma once

#include "Object.h"

#include <string>
#include <vector>

namespace vepcore {

class Surface;
class Image;

// What an element is; taken from its name's prefix unless the skin names a kind.
enum class Kind {
  Area,        // cata_, and every name without a known prefix
  Button,      // butn_
  Check,       // chck_
  Radio,       // rado_
  RadioGroup,  // radg_
  Edit,        // edit_
  Text,        // view_
  Combo,       // comb_
  VScroll,     // vscrl_
  HScroll,     // hscrl_
  List,        // listbox_
  Menu,        // a pop-up menu (kind=menu in the skin)
  MenuItem,    // mece_, menu_
  Splitter,    // splt_
  String,      // str: one UI text of a string package
};

Kind KindFromName(const std::string& name);
const char* KindName(Kind kind);
bool KindFromWord(const std::string& word, Kind* kind);

// Anchor bits: which edges of the parent an element keeps its distance to.
enum : unsigned { ANCHOR_LEFT = 1, ANCHOR_TOP = 2, ANCHOR_RIGHT = 4, ANCHOR_BOTTOM = 8 };

struct OptionalColour {
  bool set = false;
  COLORREF value = 0;
};

struct FontSpec {
  std::wstring face = L"Tahoma";
  int size = 13;
  bool bold = false, italic = false, underline = false, strikeOut = false;
  int charSet = DEFAULT_CHARSET;
};

struct ListRow {
  std::wstring text;
  std::wstring tip;
};

// A picture of an element drawn in up to four states side by side (normal, hover,
// pressed, disabled) and stretched by nine slices.
struct StateImage {
  std::wstring file;
  int states = 1;
  RECT slice{0, 0, 0, 0};  // left, top, right, bottom border widths that keep their size
};

class Layer;

// One drawable part of an element: a stack of layers (pictures).
class Part : public Object {
 public:
  Part();
  ~Part() override;
  Part* Clone() const;
  std::vector<Layer*> layers;  // owned references
};

class Layer : public Object {
 public:
  explicit Layer(Image* content);  // takes the reference
  ~Layer() override;
  Layer* Clone() const;
  Image* content;  // owned reference, never null
};

// The state a copy of an element takes over, copied whole. Outside it: the element's
// place in the tree, its name and kind (the copy's constructor takes them), its
// parts (cloned one by one), its native window, its callback, the timer running on
// a window, and where the last layout put it in a window.
struct ElementState {
  // Identity.
  std::string tag;  // set by SetElementTag; GetElementName answers it once set
  bool hasTag = false;
  int stringId = 0;  // String elements

  // Geometry: the design rectangle relative to the parent and the parent size it was
  // designed in; the current rectangle is computed by layout.
  RECT design{0, 0, 0, 0};
  bool hasDesign = false;
  unsigned anchors = ANCHOR_LEFT | ANCHOR_TOP;
  SIZE defaultSize{0, 0};
  RECT current{0, 0, 0, 0};  // relative to the parent

  // State.
  bool visible = true;
  bool enabled = true;
  int mode = 0;        // 1: mouse events go to the element below
  bool stack = false;  // children are placed one below the other, in order
  std::wstring text;
  int textId = 0;
  std::wstring tooltip;
  int tooltipId = 0;  // a UI text by number, when tooltip is empty
  FontSpec font;
  OptionalColour colour, background, border, hoverBackground, pressBackground, disabledColour;
  OptionalColour disabledBackground;
  int align = 0;   // 0 left, 1 centre, 2 right
  int valign = 1;  // 0 top, 1 centre, 2 bottom
  bool wrap = false;
  int check = 0;
  int checkStates = 2;    // a click steps through 0 .. checkStates - 1
  bool selected = false;  // radio buttons
  std::wstring cursorName;
  StateImage image;

  // Lists and drop-down lists.
  std::vector<ListRow> rows;
  int selection = -1;
  int rowHeight = 18;
  int firstRow = 0;
  bool dropped = false;  // a drop-down list that shows its rows
  int listOption = 0;

  // Scroll bars.
  int scrollMin = 0, scrollMax = 100, scrollPos = 0, scrollPage = 10;
  // A bar that shows how far something has come: its page is the filled
  // part of the range; no arrows, no thumb, no scrolling by the mouse.
  bool progress = false;

  // Splitters: the offset the user dragged to.
  int splitOffset = 0;

  // Edits.
  std::wstring editText;  // the last text known from any thread
  int editLimit = 0;
  bool multiline = false, password = false, readOnly = false, numbersOnly = false;

  // Timers: the period, kept while the element is off a window and started again
  // when it is laid out on one.
  int timerMs = 0;
};

class Element : public Object, public ElementState {
 public:
  Element(const std::string& name, Kind kind);
  ~Element() override;

  Object* Copy() const override;  // the element and its subtree, detached, without callbacks

  // Tree. A parent holds one reference on each child.
  Element* parent = nullptr;
  std::vector<Element*> children;
  void AppendChild(Element* child);            // takes the caller's reference
  bool Attach(Element* newParent, int index);  // retains; detaches from the old parent first
  void Detach();                               // the old parent's reference is released
  Element* Root();
  // Pre-order search of the subtree below this element (this element not included).
  Element* Find(const std::string& elementName, bool recursive);
  // Tests only: this element when it has the name, else Find; a path
  // "name/2/other" takes the element of the first name, then its child at
  // index 2, then "other" anywhere below that, so that copies of one template
  // (rows that share a name) are reached by their container and place.
  Element* FindPath(const std::string& path);
  bool IsShown() const;   // this element and all ancestors visible
  bool IsUsable() const;  // this element and all ancestors enabled

  std::string name;
  Kind kind;

  // Layout in the window the element is on.
  RECT lastWindowRect{0, 0, 0, 0};  // in window coordinates at the last layout
  bool laidOut = false;

  std::vector<Part*> parts;  // owned references

  // Edits: the native window exists from loading until the element goes.
  HWND native = nullptr;

  // Events.
  VepEventCallback callback = nullptr;
  void* context = nullptr;
  UINT_PTR timerId = 0;

  // The text shown or read: literal text, else the UI text of its number.
  std::wstring DisplayText() const;
  std::wstring DisplayTooltip() const;
};

Element* AsElement(VepObj handle);

}  // namespace vepcore
