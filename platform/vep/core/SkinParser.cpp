/*
 * Turns the text of a skin into a tree of elements, one line per element, with the indentation
 * giving the nesting. ParseSkin hands the source to a Builder, which first cuts the whole text
 * into tokenized lines and then walks them with a stack of open ancestors. Small strict readers
 * convert the attribute values, and bad input throws a ParseError that ParseSkin turns into a null
 * result and a message. Each element copies font and colour from its parent before its own
 * attributes are applied in written order, so a parent must be complete before its children are
 * made.
 */
#include "SkinParser.h"

#include "Image.h"
#include "NativeEdit.h"
#include "Strings.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vepcore {

namespace {

struct Attribute {
  std::string key;
  // Already without quotes and with its escapes resolved.
  std::string value;
};

struct Line {
  // Counted from 1 as an editor shows it; errors about the whole file use 0 instead.
  int number = 0;
  // The number of leading spaces. Only comparisons between lines matter, so any consistent step
  // works.
  int indent = 0;
  std::string name;
  std::vector<Attribute> attributes;
};

// Does not derive from std::exception, so a handler for that type would miss it; ParseSkin catches
// it by its own type.
class ParseError {
 public:
  ParseError(int line, const std::string& message) : line_(line), message_(message) {}
  std::wstring Text() const { return L"line " + std::to_wstring(line_) + L": " + Widen(message_); }

 private:
  int line_;
  std::string message_;
};

// Line feeds need no mention because the text has been split at them; the carriage return covers
// files with CRLF ends.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line after its indentation: a name, then key=value pairs; a value is a bare word
// or a double-quoted text with \" \\ \n \t escapes.
Line Tokenize(const std::string& raw, int number)
{
  Line line;
  line.number = number;
  size_t i = 0;
  while (i < raw.size() && raw[i] == ' ')
    ++i;
  // A tab has no fixed width, so it could not be compared with the space counts that decide the
  // nesting.
  if (i < raw.size() && raw[i] == '\t')
    throw ParseError(number, "tab in indentation (use spaces)");
  line.indent = static_cast<int>(i);
  // Moves the shared position i forward and may return an empty string, which both callers treat
  // as an error.
  auto word = [&]() {
    size_t start = i;
    while (i < raw.size() && !IsSpace(raw[i]) && raw[i] != '=')
      ++i;
    return raw.substr(start, i - start);
  };
  line.name = word();
  if (line.name.empty())
    throw ParseError(number, "element name expected");
  while (true) {
    while (i < raw.size() && IsSpace(raw[i]))
      ++i;
    if (i >= raw.size())
      break;
    Attribute a;
    a.key = word();
    // The equals sign must follow the key directly, so "text = x" fails with an error naming
    // 'text'. If the key itself is empty, the message falls back on the element name.
    if (a.key.empty() || i >= raw.size() || raw[i] != '=') {
      throw ParseError(number, "key=value expected after '" + (a.key.empty() ? line.name : a.key) + "'");
    }
    ++i;
    if (i < raw.size() && raw[i] == '"') {
      ++i;
      bool closed = false;
      while (i < raw.size()) {
        char c = raw[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash at the very end of the line has nothing to escape; it is taken as it is, and
        // the missing quote is then reported.
        if (c == '\\' && i < raw.size()) {
          char e = raw[i++];
          switch (e) {
            case 'n':
              a.value += '\n';
              break;
            case 't':
              a.value += '\t';
              break;
            case 'r':
              a.value += '\r';
              break;
            case '"':
              a.value += '"';
              break;
            case '\\':
              a.value += '\\';
              break;
            default:
              throw ParseError(number, std::string("unknown escape \\") + e);
          }
          continue;
        }
        a.value += c;
      }
      if (!closed)
        throw ParseError(number, "unterminated text in '" + a.key + "'");
    } else {
      // A bare value runs to the next blank and knows no escapes. It may hold commas, '#' and
      // further equals signs, and it may be empty.
      size_t start = i;
      while (i < raw.size() && !IsSpace(raw[i]))
        ++i;
      a.value = raw.substr(start, i - start);
    }
    // Repeated keys are all kept in order, and what a repeat means is left to the code that
    // applies them.
    line.attributes.push_back(a);
  }
  return line;
}

// Returns at least one part, even for an empty text, and Font relies on that when it reads
// parts[0]. Empty parts are kept: "a,,b" gives three.
std::vector<std::string> Split(const std::string& s, char separator)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
      break;
    start = at + 1;
  }
  return parts;
}

int Integer(const Line& line, const std::string& key, const std::string& text)
{
  // Without this test an empty text would pass as 0, since strtol would stop at the terminator
  // straight away.
  if (text.empty())
    throw ParseError(line.number, "number expected in '" + key + "'");
  char* end = nullptr;
  // Base 0 accepts C notation: "0x1F" is 31, and a leading zero means octal, so "010" is 8.
  // Numbers too large for long are clamped to its limits without an error.
  long v = std::strtol(text.c_str(), &end, 0);
  if (*end != '\0')
    throw ParseError(line.number, "'" + text + "' is not a number in '" + key + "'");
  return static_cast<int>(v);
}

// The count must match exactly, and a blank part such as the middle of "1,,3" is refused by
// Integer.
std::vector<int> Integers(const Line& line, const std::string& key, const std::string& text, size_t count)
{
  std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != count) {
    throw ParseError(line.number, "'" + key + "' needs " + std::to_string(count) + " numbers");
  }
  std::vector<int> values;
  for (const std::string& p : parts)
    values.push_back(Integer(line, key, p));
  return values;
}

// Only these lower-case words count; anything else is an error rather than a silent false.
bool Flag(const Line& line, const std::string& key, const std::string& text)
{
  if (text == "1" || text == "yes" || text == "true")
    return true;
  if (text == "0" || text == "no" || text == "false")
    return false;
  throw ParseError(line.number, "'" + key + "' takes 0 or 1");
}

OptionalColour Colour(const Line& line, const std::string& key, const std::string& text)
{
  // The length is checked first, so short forms such as #FFF are refused and six characters are
  // left for the conversion.
  if (text.size() != 7 || text[0] != '#') {
    throw ParseError(line.number, "'" + key + "' takes a colour #RRGGBB");
  }
  char* end = nullptr;
  unsigned long rgb = std::strtoul(text.c_str() + 1, &end, 16);
  if (*end != '\0')
    throw ParseError(line.number, "'" + key + "' takes a colour #RRGGBB");
  OptionalColour c;
  // Tells a colour that was given, black included, from one that was never set.
  c.set = true;
  // COLORREF keeps red in the lowest byte, so the parsed number cannot be stored directly: #FF8000
  // is read as 0xFF8000 and becomes 0x0080FF.
  c.value = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  return c;
}

// The order of the letters and repeats do not matter: "lr" and "rl" set the same two bits. An
// empty text gives no anchors.
unsigned Anchors(const Line& line, const std::string& text)
{
  unsigned a = 0;
  for (char c : text) {
    switch (c) {
      case 'l':
        a |= ANCHOR_LEFT;
        break;
      case 't':
        a |= ANCHOR_TOP;
        break;
      case 'r':
        a |= ANCHOR_RIGHT;
        break;
      case 'b':
        a |= ANCHOR_BOTTOM;
        break;
      default:
        throw ParseError(line.number, "'anchor' takes letters of l, t, r, b");
    }
  }
  return a;
}

// Changes only what the text names: "Tahoma" replaces the face, ",14" only the size. Styles start
// at the third part, so they need a size before them, and they can only be switched on; an
// inherited bold stays.
FontSpec Font(const Line& line, const std::string& text, const FontSpec& inherited)
{
  FontSpec f = inherited;
  std::vector<std::string> parts = Split(text, ',');
  if (!parts[0].empty())
    f.face = Widen(parts[0]);
  if (parts.size() > 1)
    f.size = Integer(line, "font", parts[1]);
  for (size_t i = 2; i < parts.size(); ++i) {
    const std::string& s = parts[i];
    if (s == "bold")
      f.bold = true;
    else if (s == "italic")
      f.italic = true;
    else if (s == "underline")
      f.underline = true;
    else if (s == "strikeout")
      f.strikeOut = true;
    else
      throw ParseError(line.number, "unknown font style '" + s + "'");
  }
  return f;
}

// Gives 0 for the first edge, 1 for center and 2 for the last edge, with the edge words supplied
// by the caller so that both directions share the code.
int Alignment(const Line& line, const std::string& key, const std::string& text, const char* first, const char* last)
{
  if (text == first)
    return 0;
  if (text == "center")
    return 1;
  if (text == last)
    return 2;
  throw ParseError(line.number, "'" + key + "' takes " + first + ", center or " + last);
}

class Builder {
 public:
  Builder(const SkinSource& source) : source_(source) {}

  // Builds the tree in one pass over the lines. On success the caller takes over the returned
  // root; on an error all elements made so far are released and the exception goes on.
  Element* Build()
  {
    // Tokenizes everything before the first element exists, so an error in the syntax leaves
    // nothing to release.
    std::vector<Line> lines = ReadLines();
    struct Open {
      int indent;
      Element* element;
    };
    std::vector<Element*> tops;
    std::vector<Open> stack;
    try {
      for (const Line& line : lines) {
        // Closes siblings and deeper elements until a less indented one is on top. With indents 0,
        // 2, 4, 2, the last line closes the 4 and the first 2 and becomes a child of the 0.
        while (!stack.empty() && stack.back().indent >= line.indent)
          stack.pop_back();
        Element* parent = stack.empty() ? nullptr : stack.back().element;
        if (line.name == "item") {
          // The stack holds no rows, so a line indented below an item still has the list as its
          // parent.
          if (!parent || (parent->kind != Kind::List && parent->kind != Kind::Combo)) {
            throw ParseError(line.number, "an item belongs under a list or drop-down list");
          }
          AddRow(line, parent);
          continue;
        }
        Element* e = MakeElement(line, parent);
        if (parent) {
          parent->AppendChild(e);
        } else {
          tops.push_back(e);
        }
        stack.push_back({line.indent, e});
      }
    } catch (...) {
      // Only the top elements are released, which relies on children going with the parent they
      // were appended to. The element that failed is already released by MakeElement.
      for (Element* e : tops)
        e->Release();
      throw;
    }
    if (tops.empty())
      throw ParseError(0, "the file holds no element");
    if (tops.size() == 1)
      return tops[0];
    // Several top elements need a common root, so an area with the source's default name is put
    // above them. A single one is returned as it is, without a wrapper.
    Element* root = new Element(source_.defaultName, Kind::Area);
    for (Element* e : tops)
      root->AppendChild(e);
    return root;
  }

 private:
  std::vector<Line> ReadLines()
  {
    std::string text = source_.text;
    // A UTF-8 byte order mark would otherwise become part of the first element's name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
      text.erase(0, 3);
    // With no output buffer the call only measures, and the flag makes it return 0 on invalid
    // bytes. It also returns 0 for empty input, hence the test before it.
    if (!text.empty() && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0) == 0) {
      throw ParseError(0, "the file is not UTF-8 text");
    }
    std::vector<Line> lines;
    int number = 0;
    for (const std::string& raw : Split(text, '\n')) {
      // Counted before blank lines and comments are skipped, so that errors point at the right
      // line of the file.
      ++number;
      size_t first = raw.find_first_not_of(" \t\r");
      // '#' starts a comment only as the first visible character; later in a line it belongs to a
      // value, as in color=#102030.
      if (first == std::string::npos || raw[first] == '#')
        continue;
      std::string trimmed = raw;
      while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
        trimmed.pop_back();
      lines.push_back(Tokenize(trimmed, number));
    }
    return lines;
  }

  void AddRow(const Line& line, Element* list)
  {
    ListRow row;
    for (const Attribute& a : line.attributes) {
      if (a.key == "text") {
        row.text = Widen(a.value);
      } else if (a.key == "textid") {
        // A row keeps only the resulting text, so the id is looked up here and now, whereas an
        // element stores its textId.
        LookupUiString(Integer(line, a.key, a.value), &row.text);
      } else if (a.key == "tip") {
        row.tip = Widen(a.value);
      } else if (a.key == "selected") {
        // The row has not been added yet, so the current size is the index it will get. If several
        // items are selected, the last one wins.
        if (Flag(line, a.key, a.value))
          list->selection = static_cast<int>(list->rows.size());
      } else {
        throw ParseError(line.number, "unknown key '" + a.key + "' of an item");
      }
    }
    list->rows.push_back(row);
  }

  Element* MakeElement(const Line& line, Element* parent)
  {
    Kind kind = line.name == "str" ? Kind::String : KindFromName(line.name);
    // Inside a menu, a name that gives a plain area means a menu entry. An explicit kind= is read
    // afterwards and overrides this.
    if (parent && parent->kind == Kind::Menu && kind == Kind::Area)
      kind = Kind::MenuItem;
    // The kind is needed by the constructor, so it is picked out in a pass of its own, wherever it
    // stands in the line.
    for (const Attribute& a : line.attributes) {
      if (a.key == "kind" && !KindFromWord(a.value, &kind)) {
        throw ParseError(line.number, "unknown kind '" + a.value + "'");
      }
    }
    // Elements are given up through Release, not delete, so the pointer carries that as its
    // deleter. It covers the errors that Apply can throw below.
    std::unique_ptr<Element, void (*)(Element*)> e(new Element(line.name, kind), [](Element* x) { x->Release(); });
    if (parent) {
      // Must come before the attributes, so that a font= can build on the parent's font and a
      // color= can replace the parent's colour. The background and the other colours are not
      // inherited.
      e->font = parent->font;
      e->colour = parent->colour;
    }
    bool hasId = false;
    for (const Attribute& a : line.attributes)
      Apply(line, a, e.get(), &hasId);
    if (kind == Kind::String && !hasId)
      throw ParseError(line.number, "a str needs id=");
    // An element with size= but no rect= is placed at 0, 0 with that size.
    if (!e->hasDesign && e->defaultSize.cx > 0) {
      e->design = {0, 0, e->defaultSize.cx, e->defaultSize.cy};
      e->hasDesign = true;
    }
    // The other way round, the size follows from the rectangle: rect=10,20,100,30 gives a default
    // size of 100 by 30. A size= that was given is kept.
    if (e->hasDesign && e->defaultSize.cx == 0 && e->defaultSize.cy == 0) {
      e->defaultSize = {e->design.right - e->design.left, e->design.bottom - e->design.top};
    }
    e->current = e->design;
    // Comes last, when text, limit, font and rectangle have been set. The edit text starts as what
    // the element would display.
    if (kind == Kind::Edit) {
      e->editText = e->DisplayText();
      NativeEdit::Create(e.get());
    }
    return e.release();
  }

  void Apply(const Line& line, const Attribute& a, Element* e, bool* hasId)
  {
    const std::string& k = a.key;
    const std::string& v = a.value;
    if (k == "kind") {
      // taken before the element was made
    } else if (k == "id") {
      e->stringId = Integer(line, k, v);
      *hasId = true;
    } else if (k == "rect") {
      std::vector<int> r = Integers(line, k, v, 4);
      // Checked before the edges are worked out, so right is not left of left and bottom not above
      // top.
      if (r[2] < 0 || r[3] < 0)
        throw ParseError(line.number, "'rect' needs a width and height of at least 0");
      // The file gives position and size, the element stores edges: 10,20,100,30 becomes {10, 20,
      // 110, 50}.
      e->design = {r[0], r[1], r[0] + r[2], r[1] + r[3]};
      e->hasDesign = true;
    } else if (k == "size") {
      std::vector<int> s = Integers(line, k, v, 2);
      e->defaultSize = {s[0], s[1]};
    } else if (k == "anchor") {
      e->anchors = Anchors(line, v);
    } else if (k == "visible") {
      e->visible = Flag(line, k, v);
    } else if (k == "enabled") {
      e->enabled = Flag(line, k, v);
    } else if (k == "text") {
      e->text = Widen(v);
    } else if (k == "textid") {
      e->textId = Integer(line, k, v);
    } else if (k == "tip") {
      e->tooltip = Widen(v);
    } else if (k == "tipid") {
      e->tooltipId = Integer(line, k, v);
    } else if (k == "font") {
      // Starts from the element's present font, which is the parent's at first, so a second font=
      // on the line adds to the first.
      e->font = Font(line, v, e->font);
    } else if (k == "color") {
      e->colour = Colour(line, k, v);
    } else if (k == "bg") {
      e->background = Colour(line, k, v);
    } else if (k == "border") {
      e->border = Colour(line, k, v);
    } else if (k == "hoverbg") {
      e->hoverBackground = Colour(line, k, v);
    } else if (k == "pressbg") {
      e->pressBackground = Colour(line, k, v);
    } else if (k == "disabledcolor") {
      e->disabledColour = Colour(line, k, v);
    } else if (k == "disabledbg") {
      e->disabledBackground = Colour(line, k, v);
    } else if (k == "align") {
      e->align = Alignment(line, k, v, "left", "right");
    } else if (k == "valign") {
      e->valign = Alignment(line, k, v, "top", "bottom");
    } else if (k == "wrap") {
      e->wrap = Flag(line, k, v);
    } else if (k == "check") {
      e->check = Integer(line, k, v);
    } else if (k == "selected") {
      e->selected = Flag(line, k, v);
    } else if (k == "cursor") {
      e->cursorName = Widen(v);
    } else if (k == "image") {
      e->image.file = Widen(v);
      // Loads at once and appends a part, so each image= on a line adds another one.
      AddImagePart(line, e);
    } else if (k == "states") {
      e->image.states = Integer(line, k, v);
      if (e->image.states < 1 || e->image.states > 4)
        throw ParseError(line.number, "'states' takes 1 to 4");
    } else if (k == "slice") {
      std::vector<int> s = Integers(line, k, v, 4);
      e->image.slice = {s[0], s[1], s[2], s[3]};
    } else if (k == "limit") {
      e->editLimit = Integer(line, k, v);
    } else if (k == "multiline") {
      e->multiline = Flag(line, k, v);
    } else if (k == "password") {
      e->password = Flag(line, k, v);
    } else if (k == "readonly") {
      e->readOnly = Flag(line, k, v);
    } else if (k == "number") {
      e->numbersOnly = Flag(line, k, v);
    } else if (k == "rowheight") {
      e->rowHeight = Integer(line, k, v);
      if (e->rowHeight < 1)
        throw ParseError(line.number, "'rowheight' must be at least 1");
    } else if (k == "range") {
      std::vector<int> r = Integers(line, k, v, 2);
      e->scrollMin = r[0];
      e->scrollMax = r[1];
    } else if (k == "pos") {
      e->scrollPos = Integer(line, k, v);
    } else if (k == "page") {
      e->scrollPage = Integer(line, k, v);
    } else if (k == "progress") {
      e->progress = Flag(line, k, v);
    } else if (k == "stack") {
      e->stack = Flag(line, k, v);
    } else if (k == "checkstates") {
      e->checkStates = Integer(line, k, v);
      if (e->checkStates < 2 || e->checkStates > 3)
        throw ParseError(line.number, "'checkstates' takes 2 or 3");
    } else if (k == "mode") {
      e->mode = Integer(line, k, v);
    } else {
      throw ParseError(line.number, "unknown key '" + k + "'");
    }
  }

  void AddImagePart(const Line& line, Element* e)
  {
    Image* image = new Image();
    std::wstring error;
    // The path is the file name under the skin's folder. A failure is only written to the debug
    // output with its line number, and parsing goes on.
    if (!LoadBmpFile(source_.folder + L"\\" + e->image.file, image, &error)) {
      // A missing picture leaves an empty layer that a caller may fill (SetLayerBitmap).
      OutputDebugStringW((L"Vepric: line " + std::to_wstring(line.number) + L": " + error).c_str());
    }
    Part* part = new Part();
    part->layers.push_back(new Layer(image));
    e->parts.push_back(part);
  }

  // Held by reference, so the source must outlive the Builder.
  const SkinSource& source_;
};

}  // namespace

Element* ParseSkin(const SkinSource& source, std::wstring* error)
{
  try {
    Builder builder(source);
    return builder.Build();
  } catch (const ParseError& e) {
    // The caller may pass null if it does not want the message. On success the string is left
    // untouched, so the result and not the message tells whether parsing worked.
    if (error)
      *error = e.Text();
    return nullptr;
  }
}

}  // namespace vepcore
