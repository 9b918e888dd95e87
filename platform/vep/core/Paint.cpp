/*
 * Draws a window's element tree into an off-screen 32-bit bitmap and copies the requested area to
 * the target at the end. PaintSurface makes the bitmap and walks the tree twice: DrawTree paints
 * an element before its children, clipped to its ancestors' rectangles, then DrawDropDowns lays
 * open combo lists over the result. DrawOwn builds one element up from background, state picture,
 * content of its kind and border. GDI calls and direct pixel writes share the bitmap's memory, so
 * GdiFlush must stand between GDI drawing and a direct write that follows it.
 */
#include "Paint.h"

#include "Behaviour.h"
#include "Image.h"
#include "NativeEdit.h"

#include <algorithm>

namespace vepcore {

namespace {

// The back buffer: a top-down 32-bit picture of the window's client area, drawn by
// GDI and, for skin pictures with masks, by hand.
struct Canvas {
  HDC dc = nullptr;
  // Memory of the bitmap selected into dc, in rows of width pixels without padding; it is gone
  // once PaintSurface deletes the bitmap.
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
};

// Mixes each channel with alpha as the share of a out of 255: black over white at 128 gives 255 *
// 127 / 255 = 127.
COLORREF Blend(COLORREF a, COLORREF b, int alpha)
{
  auto mix = [alpha](int x, int y) { return (x * alpha + y * (255 - alpha)) / 255; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void Fill(Canvas& c, const RECT& r, COLORREF colour)
{
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(c.dc, &r, brush);
  DeleteObject(brush);
}

void Frame(Canvas& c, const RECT& r, COLORREF colour)
{
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(c.dc, &r, brush);
  DeleteObject(brush);
}

// Copies one source rectangle of a picture frame onto a target rectangle, nearest
// pixel, through the picture's mask when it has one.
void Blit(Canvas& c, const Image* image, int frameLeft, RECT src, RECT dst, const RECT& clip)
{
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
    return;
  // Only pixels inside both the clip and the canvas are written, which keeps the index into bits
  // within the bitmap. The scaling below still counts from dst, so a clipped draw picks the same
  // source pixels as a full one.
  RECT visible;
  RECT bounds{0, 0, c.width, c.height};
  if (!IntersectRect(&visible, &dst, &clip) || !IntersectRect(&visible, &visible, &bounds))
    return;
  const bool masked = !image->mask.empty();
  for (int y = visible.top; y < visible.bottom; ++y) {
    // Scales by rounding down: with 10 source rows over 25 target rows, target row 7 reads source
    // row 7 * 10 / 25 = 2.
    const int sy = src.top + (y - dst.top) * sh / dh;
    uint32_t* out = c.bits + static_cast<size_t>(y) * c.width;
    for (int x = visible.left; x < visible.right; ++x) {
      const int sx = frameLeft + src.left + (x - dst.left) * sw / dw;
      const size_t at = static_cast<size_t>(sy) * image->width + sx;
      // A pixel takes three bytes, blue first, and the mask one byte at the same index; neither
      // has row padding.
      const unsigned char* px = &image->bgr[at * 3];
      const int alpha = masked ? image->mask[at] : 255;
      if (alpha == 0)
        continue;
      uint32_t& d = out[x];
      if (alpha == 255) {
        d = px[0] | (px[1] << 8) | (px[2] << 16);
      } else {
        const int b = d & 0xFF, g = (d >> 8) & 0xFF, r = (d >> 16) & 0xFF;
        d = ((px[0] * alpha + b * (255 - alpha)) / 255) | (((px[1] * alpha + g * (255 - alpha)) / 255) << 8) |
            (((px[2] * alpha + r * (255 - alpha)) / 255) << 16);
      }
    }
  }
}

// A picture of `frames` states side by side, frame `index` drawn into the target with
// its borders (the slice widths) kept and its middle stretched.
void DrawSliced(Canvas& c, const Image* image, int frames, int index, const RECT& slice, const RECT& dst,
                const RECT& clip)
{
  if (image->Empty())
    return;
  frames = std::max(1, frames);
  // Columns left over by the division are not drawn: a width of 100 in 3 frames gives 33 each.
  const int fw = image->width / frames;
  const int fh = image->height;
  if (fw <= 0)
    return;
  index = std::max(0, std::min(index, frames - 1));
  const int frameLeft = index * fw;
  // The left and top borders are cut to the frame first, the right and bottom ones to what
  // remains, so the middle cannot get a negative size.
  const int l = std::min<int>(slice.left, fw), r = std::min<int>(slice.right, fw - l);
  const int t = std::min<int>(slice.top, fh), b = std::min<int>(slice.bottom, fh - t);
  const int W = dst.right - dst.left, H = dst.bottom - dst.top;
  // A target without room for both borders and a pixel of middle gets the whole frame scaled
  // instead; with l = r = 6 this holds up to a width of 12.
  if (W <= l + r || H <= t + b) {
    Blit(c, image, frameLeft, {0, 0, fw, fh}, dst, clip);
    return;
  }
  // Edges of the three columns and rows in source and target. With fw 30, l 5, r 6 and a target
  // from 100 to 200, the source columns 0-5, 5-24 and 24-30 go to 100-105, 105-194 and 194-200. A
  // border of width 0 makes an empty strip, which Blit skips.
  const int sx[4] = {0, l, fw - r, fw};
  const int sy[4] = {0, t, fh - b, fh};
  const int dx[4] = {dst.left, dst.left + l, dst.right - r, dst.right};
  const int dy[4] = {dst.top, dst.top + t, dst.bottom - b, dst.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Blit(c, image, frameLeft, {sx[col], sy[row], sx[col + 1], sy[row + 1]},
           {dx[col], dy[row], dx[col + 1], dy[row + 1]}, clip);
    }
  }
}

constexpr COLORREF kDisabledButtonFill = RGB(0xE4, 0xE7, 0xEB);

struct State {
  bool disabled, hover, pressed;
};

// Checks and radios order their frames off, on, disabled off, disabled on; other kinds normal,
// hover, pressed, disabled. A picture with fewer frames falls back to a plainer one: a disabled
// checked box takes frame 1 + 2 = 3 of four, but frame 1 of two.
int FrameIndex(const Element* e, const State& st)
{
  const int frames = e->image.states;
  if (e->kind == Kind::Check || e->kind == Kind::Radio) {
    const bool on = e->kind == Kind::Check ? e->check != 0 : e->selected;
    int index = on ? 1 : 0;
    if (frames >= 4 && st.disabled)
      index += 2;
    // With no states set this yields -1, which DrawSliced raises to 0.
    return std::min(index, frames - 1);
  }
  if (st.disabled && frames >= 4)
    return 3;
  // A disabled element whose picture has fewer than four frames comes through here and is treated
  // like an enabled one.
  if (st.pressed && frames >= 3)
    return 2;
  if ((st.hover || st.pressed) && frames >= 2)
    return 1;
  return 0;
}

struct TextStyle {
  HFONT font;
  COLORREF colour;
  int align;
  int valign;
  bool wrap;
};

TextStyle StyleOf(const Element* e, const State& st)
{
  TextStyle t{NativeEdit::FontFor(e), e->colour.set ? e->colour.value : RGB(0, 0, 0), e->align, e->valign, e->wrap};
  if (st.disabled)
    t.colour = e->disabledColour.set ? e->disabledColour.value : RGB(150, 150, 150);
  return t;
}

void DrawText(Canvas& c, const TextStyle& t, const std::wstring& text, RECT r)
{
  if (text.empty())
    return;
  HGDIOBJ old = SelectObject(c.dc, t.font);
  SetTextColor(c.dc, t.colour);
  SetBkMode(c.dc, TRANSPARENT);
  UINT format = DT_NOPREFIX | DT_END_ELLIPSIS;
  format |= t.align == 1 ? DT_CENTER : t.align == 2 ? DT_RIGHT : DT_LEFT;
  // GDI aligns vertically only with DT_SINGLELINE, so text that wraps or holds a line break starts
  // at the top and valign has no effect on it.
  if (t.wrap || text.find(L'\n') != std::wstring::npos) {
    format |= DT_WORDBREAK;
    format &= ~DT_END_ELLIPSIS;
  } else {
    format |= DT_SINGLELINE | (t.valign == 0 ? DT_TOP : t.valign == 2 ? DT_BOTTOM : DT_VCENTER);
  }
  ::DrawTextW(c.dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SelectObject(c.dc, old);
}

void DrawRows(Canvas& c, Element* e, RECT area, const State& st)
{
  for (int i = e->firstRow; i < static_cast<int>(e->rows.size()); ++i) {
    // Rows are placed relative to the first one shown: with firstRow 3 and a row height of 20, row
    // 5 starts 40 pixels down.
    RECT row{area.left, area.top + (i - e->firstRow) * e->rowHeight, area.right, 0};
    row.bottom = row.top + e->rowHeight;
    if (row.top >= area.bottom)
      break;
    if (i == e->selection) {
      Fill(c, row, st.disabled ? RGB(200, 200, 200) : GetSysColor(COLOR_HIGHLIGHT));
    }
    RECT text = row;
    text.left += 4;
    text.right -= 2;
    TextStyle style = StyleOf(e, st);
    // Rows set aside the element's own alignment and wrapping, which apply to its text and not to
    // its list.
    style.align = 0;
    style.valign = 1;
    style.wrap = false;
    if (i == e->selection && !st.disabled)
      style.colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    DrawText(c, style, e->rows[i].text, text);
  }
}

void DrawListBar(Canvas& c, Element* e, const State& st)
{
  ScrollGeometry g = ListBarGeometry(e);
  Fill(c, g.track, RGB(232, 232, 232));
  const UINT inactive = st.disabled ? DFCS_INACTIVE : 0;
  DrawFrameControl(c.dc, &g.arrowBack, DFC_SCROLL, DFCS_SCROLLUP | inactive);
  DrawFrameControl(c.dc, &g.arrowForward, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
  if (!st.disabled)
    DrawFrameControl(c.dc, &g.thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}

void DrawProgressBar(Canvas& c, Element* e)
{
  RECT r = WindowRect(e);
  Fill(c, r, e->background.set ? e->background.value : RGB(232, 232, 232));
  RECT filled = r;
  const bool vertical = e->kind != Kind::HScroll;
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  // Held in 64 bits because length times page may not fit an int. A bar 200 pixels long with a
  // range of 50 and a page of 20 fills 200 * 20 / 50 = 80 pixels; an empty or reversed range fills
  // none.
  const long long range = std::max(0, e->scrollMax - e->scrollMin);
  const long long page = std::max(0, std::min(e->scrollPage, e->scrollMax - e->scrollMin));
  const int part = range > 0 ? static_cast<int>(length * page / range) : 0;
  // A vertical bar grows from the bottom up, a horizontal one from the left.
  if (vertical)
    filled.top = r.bottom - part;
  else
    filled.right = r.left + part;
  if (part > 0)
    Fill(c, filled, e->colour.set ? e->colour.value : GetSysColor(COLOR_HIGHLIGHT));
}

void DrawScrollBar(Canvas& c, Element* e, const State& st)
{
  if (e->progress) {
    DrawProgressBar(c, e);
    return;
  }
  ScrollGeometry g = ScrollBarGeometry(e);
  Fill(c, g.track, e->background.set ? e->background.value : RGB(232, 232, 232));
  const UINT inactive = st.disabled ? DFCS_INACTIVE : 0;
  RECT back = g.arrowBack, forward = g.arrowForward, thumb = g.thumb;
  DrawFrameControl(c.dc, &back, DFC_SCROLL, (g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(c.dc, &forward, DFC_SCROLL, (g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  // A page that holds the whole range leaves nothing to scroll: no thumb, as
  // a system scroll bar shows none then.
  const int range = e->scrollMax - e->scrollMin;
  // A page of 0 or less counts as no page and keeps the thumb.
  if (!st.disabled && range > 0 && (e->scrollPage <= 0 || e->scrollPage < range)) {
    DrawFrameControl(c.dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
}

void DrawOwn(Canvas& c, Surface* s, Element* e, const RECT& r, const RECT& clip)
{
  State st{!e->IsUsable(), s->hover == e, s->pressed == e};
  // The pressed colour wins over the hover one, and a pressed element without a pressed colour
  // borrows the hover colour. The disabled colours are tested last and replace either.
  OptionalColour bg = e->background;
  if (st.pressed && e->pressBackground.set)
    bg = e->pressBackground;
  else if ((st.hover || st.pressed) && e->hoverBackground.set)
    bg = e->hoverBackground;
  // A disabled button with a colour of its own goes flat and pale, edged in
  // its disabled text colour: it must not look like one that can be pressed.
  const bool flatDisabled = st.disabled && e->kind == Kind::Button && bg.set;
  if (flatDisabled)
    bg = e->disabledBackground.set ? e->disabledBackground : OptionalColour{true, kDisabledButtonFill};
  else if (st.disabled && e->disabledBackground.set)
    bg = e->disabledBackground;
  if (bg.set)
    Fill(c, r, bg.value);
  // Only the first layer of the first part is drawn as the state picture.
  const Image* picture = nullptr;
  if (!e->parts.empty() && !e->parts[0]->layers.empty())
    picture = e->parts[0]->layers[0]->content;
  const bool hasPicture = picture && !picture->Empty();
  if (hasPicture) {
    // DrawSliced writes straight into the bitmap while GDI may still hold the fill above in its
    // batch; without the flush that fill could land on top of the picture.
    GdiFlush();
    DrawSliced(c, picture, e->image.states, FrameIndex(e, st), e->image.slice, r, clip);
  }
  const std::wstring text = e->DisplayText();
  switch (e->kind) {
    case Kind::Button:
    case Kind::Menu: {
      if (!hasPicture && !bg.set && e->kind == Kind::Button) {
        RECT face = r;
        DrawFrameControl(c.dc, &face, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (st.pressed ? DFCS_PUSHED : 0) | (st.disabled ? DFCS_INACTIVE : 0));
      }
      TextStyle style = StyleOf(e, st);
      // Alignment 0 means left for other kinds, but a button centres its text then.
      if (e->kind == Kind::Button && e->align == 0)
        style.align = 1;
      RECT inner = r;
      if (st.pressed && !hasPicture)
        OffsetRect(&inner, 1, 1);
      DrawText(c, style, text, inner);
      break;
    }
    case Kind::Check:
    case Kind::Radio: {
      RECT textArea = r;
      if (!hasPicture) {
        const int box = 13;
        // Inside a box of its own the mark keeps clear of the box's edge.
        const int inset = e->border.set ? 4 : 0;
        // The mark is centred in height: in an element 30 high it starts (30 - 13) / 2 = 8 pixels
        // below the top.
        RECT mark{r.left + inset, r.top + (r.bottom - r.top - box) / 2, r.left + inset + box, 0};
        mark.bottom = mark.top + box;
        const bool on = e->kind == Kind::Check ? e->check != 0 : e->selected;
        UINT state = e->kind == Kind::Check ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
        if (on)
          state |= DFCS_CHECKED;
        // A check of 2 is also non-zero, so it carries the checked flag together with the
        // three-state one.
        if (e->kind == Kind::Check && e->check == 2)
          state |= DFCS_BUTTON3STATE;
        if (st.disabled)
          state |= DFCS_INACTIVE;
        DrawFrameControl(c.dc, &mark, DFC_BUTTON, state);
        textArea.left += inset + box + 5;
      } else if (e->image.states > 0 && picture->height > 0) {
        // Text beside a square state picture; a wide picture carries its own label area.
        const int fw = picture->width / e->image.states;
        if (fw <= picture->height)
          textArea.left += fw + 5;
      }
      DrawText(c, StyleOf(e, st), text, textArea);
      break;
    }
    case Kind::List: {
      if (!bg.set)
        Fill(c, r, RGB(255, 255, 255));
      RECT rows = r;
      // The rows give up the bar's width, so that the selection's highlight ends where the bar
      // begins.
      if (ListHasBar(e)) {
        rows.right -= kListBarWidth;
        DrawListBar(c, e, st);
      }
      DrawRows(c, e, rows, st);
      break;
    }
    case Kind::Combo: {
      if (!bg.set && !hasPicture)
        Fill(c, r, RGB(255, 255, 255));
      if (!e->border.set && !hasPicture)
        Frame(c, r, RGB(128, 128, 128));
      const int arrow = std::min<int>(r.bottom - r.top, 18);
      RECT button{r.right - arrow, r.top, r.right, r.bottom};
      if (!hasPicture) {
        DrawFrameControl(c.dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (st.disabled ? DFCS_INACTIVE : 0));
      }
      RECT textArea{r.left + 4, r.top, r.right - arrow - 2, r.bottom};
      // A selection outside the rows, such as a negative one, shows the element's own text.
      std::wstring shown =
          e->selection >= 0 && e->selection < static_cast<int>(e->rows.size()) ? e->rows[e->selection].text : text;
      TextStyle style = StyleOf(e, st);
      style.align = 0;
      DrawText(c, style, shown, textArea);
      break;
    }
    case Kind::VScroll:
    case Kind::HScroll:
      if (!hasPicture)
        DrawScrollBar(c, e, st);
      break;
    case Kind::Splitter:
      if (!bg.set && !hasPicture)
        Fill(c, r, GetSysColor(COLOR_BTNFACE));
      break;
    case Kind::Edit:
    case Kind::String:
      break;
    default:
      DrawText(c, StyleOf(e, st), text, r);
  }
  if (flatDisabled)
    Frame(c, r, StyleOf(e, st).colour);
  else if (e->border.set)
    Frame(c, r, e->border.value);
  if (s->hover == e && !st.disabled && e->kind == Kind::MenuItem && !hasPicture) {
    Frame(c, r, Blend(GetSysColor(COLOR_HIGHLIGHT), RGB(255, 255, 255), 128));
  }
}

// An element that is hidden, not laid out or wholly outside the clip takes its whole subtree with
// it. Children follow in list order, so a later one covers an earlier one.
void DrawTree(Canvas& c, Surface* s, Element* e, RECT clip)
{
  if (!e->visible || !e->laidOut)
    return;
  RECT r = WindowRect(e);
  RECT inside;
  if (!IntersectRect(&inside, &r, &clip))
    return;
  // Each element sets the clip anew, since the one drawn before it left its own. SelectClipRgn
  // works on a copy, so the region can be deleted at once.
  HRGN region = CreateRectRgnIndirect(&inside);
  SelectClipRgn(c.dc, region);
  DeleteObject(region);
  // An element of mode 1 draws nothing itself but still clips and passes on its children.
  if (e->mode != 1)
    DrawOwn(c, s, e, r, inside);
  if (e->kind == Kind::Menu)
    return;  // its items show in the pop-up menu
  for (Element* child : e->children)
    DrawTree(c, s, child, inside);
}

// Runs after the whole tree, so that an open list also covers elements painted later than its
// combo.
void DrawDropDowns(Canvas& c, Surface* s, Element* e)
{
  if (!e->visible)
    return;
  if (e->kind == Kind::Combo && e->dropped) {
    RECT r = DropDownRect(e);
    // The list may reach outside its parents' rectangles, so the clip left by DrawTree has to go.
    SelectClipRgn(c.dc, nullptr);
    Fill(c, r, RGB(255, 255, 255));
    Frame(c, r, RGB(100, 100, 100));
    RECT rows{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (ListHasBar(e)) {
      rows.right -= kListBarWidth;
      DrawListBar(c, e, State{false, false, false});
    }
    DrawRows(c, e, rows, State{false, false, false});
  }
  for (Element* child : e->children)
    DrawDropDowns(c, s, child);
}

}  // namespace

void PaintSurface(Surface* s, HDC target, const RECT& area)
{
  RECT client;
  GetClientRect(s->window, &client);
  Canvas c;
  // An empty client area, as a minimised window has, still gets one pixel, because
  // CreateDIBSection makes no bitmap of size zero.
  c.width = std::max<int>(1, client.right);
  c.height = std::max<int>(1, client.bottom);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = c.width;
  // The negative height puts the top row first in memory, which Blit relies on when it finds row y
  // at y * width.
  info.bmiHeader.biHeight = -c.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP buffer = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!buffer)
    return;
  c.dc = CreateCompatibleDC(target);
  c.bits = static_cast<uint32_t*>(bits);
  HGDIOBJ old = SelectObject(c.dc, buffer);
  Fill(c, client, s->root->background.set ? s->root->background.value : GetSysColor(COLOR_BTNFACE));
  DrawTree(c, s, s->root, client);
  DrawDropDowns(c, s, s->root);
  SelectClipRgn(c.dc, nullptr);
  GdiFlush();
  // The whole client area has been drawn by now; only the requested part reaches the window.
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, c.dc, area.left, area.top,
         SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(c.dc, old);
  DeleteDC(c.dc);
  DeleteObject(buffer);
}

}  // namespace vepcore
