/*
 * Paints a native header control from skin layers while the control keeps its own items, order,
 * font and mouse tracking. Paint and erase messages both go through PaintClipped, which has
 * DrawHeader compose the picture in a memory bitmap; DrawHeader asks the control for each item and
 * passes it to DrawItem. The button handlers let the control act first, then update the state that
 * the next painting reads.
 */
#include "SkinCtrl.h"

#include "DibPicture.h"
#include "Owners.h"

#include <Paths.h>

#include <algorithm>
#include <cwchar>
#include <vector>

// The image just keeps the reference here; it asks for layer names later, when the derived class
// that supplies them is complete.
CSkinCtrl::CSkinCtrl() : m_image(*this) {}

const wchar_t* CSkinCtrl::GetSortLayerName(int) const { return nullptr; }

int CSkinCtrl::CHeaderImage::GetSortImage(int state, HGLOBAL* colour, HGLOBAL* mask, int borrow)
{
  const QyLayer* layer = FindLayer(m_owner.GetSortLayerName(state));
  if (!layer)
    return 0;
  // Borrowed handles still belong to the layer and must not be freed by the caller; otherwise the
  // caller receives duplicates and owns them.
  if (colour)
    *colour = borrow ? layer->colour : DuplicateGlobalMemory(layer->colour);
  if (mask)
    *mask = borrow ? layer->mask : DuplicateGlobalMemory(layer->mask);
  return 1;
}

const wchar_t* CSortHeaderCtrl::GetSortLayerName(int state) const
{
  switch (state) {
    case 0:
      return GetAscendingLayerName();
    case 1:
      return GetDescendingLayerName();
    case 2:
      return GetAscendingPressedLayerName();
    case 3:
      return GetDescendingPressedLayerName();
    default:
      return nullptr;
  }
}

int CSkinCtrl::LoadSkin()
{
  const std::wstring path = MakeProgramFilePath(GetSkinFileName());
  return m_image.Load(path.c_str());
}

void CSkinCtrl::SetSortIndicator(int column, BOOL ascending, BOOL indicatorAfterText)
{
  m_sortColumn = column;
  m_ascending = ascending;
  m_indicatorAfterText = indicatorAfterText;
  if (m_hWnd)
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CSkinCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
  if (mapId != 0)
    return FALSE;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      if (dc) {
        RECT clip{};
        GetClipBox(dc, &clip);
        PaintClipped(dc, clip);
      }
      EndPaint(hwnd, &paint);
      result = 0;
      return TRUE;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT client{}, clip{}, part{};
      GetClientRect(hwnd, &client);
      // The context may be clipped to more than the client area, so the part to paint is cut down
      // to it.
      if (dc && GetClipBox(dc, &clip) != ERROR && IntersectRect(&part, &client, &clip))
        PaintClipped(dc, part);
      result = 0;
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      CallSuperWindowProc(message, wParam, lParam);
      HDHITTESTINFO hit{};
      // The casts keep the sign, as a coordinate can be negative.
      hit.pt.x = static_cast<short>(LOWORD(lParam));
      hit.pt.y = static_cast<short>(HIWORD(lParam));
      // Gives -1 when no item is hit. The value is not reset on release; DrawHeader heeds it while
      // the header holds the mouse capture.
      m_pressedItem = static_cast<int>(SendMessageW(hwnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      result = 0;
      return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      CallSuperWindowProc(message, wParam, lParam);
      // Repaints the whole header, since the item that looked pressed must return to its normal
      // look.
      InvalidateRect(hwnd, nullptr, FALSE);
      result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}

void CSkinCtrl::PaintClipped(HDC target, const RECT& clip)
{
  const int width = clip.right - clip.left;
  const int height = clip.bottom - clip.top;
  if (width <= 0 || height <= 0)
    return;
  CMemoryDeviceContext memory(CreateCompatibleDC(target));
  CGdiObject bitmap(CreateCompatibleBitmap(target, width, height));
  if (!memory || !bitmap)
    return;
  // Declared last so that it ends first: GDI does not delete a bitmap that is still selected into
  // a context.
  CObjectSelection selected(memory.Get(), bitmap.Get());
  // Lets DrawHeader use client coordinates on a bitmap of the clip's size: for a clip from 100 to
  // 160, x = 100 lands on pixel 0 of 60. BitBlt below uses the same coordinates for its source.
  SetViewportOrgEx(memory.Get(), -clip.left, -clip.top, nullptr);
  DrawHeader(memory.Get(), clip);
  BitBlt(target, clip.left, clip.top, width, height, memory.Get(), clip.left, clip.top, SRCCOPY);
}

void CSkinCtrl::DrawHeader(HDC dc, const RECT& clip)
{
  RECT client{};
  GetClientRect(m_hWnd, &client);
  SetStretchBltMode(dc, COLORONCOLOR);
  {
    // Fills the full client area first, because the items may not reach its right end.
    CGlobalMemory background(m_image.Render(client.right, client.bottom, 0));
    if (background.Get())
      PaintDib(dc, background.Get(), &client);
  }
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  const int count = static_cast<int>(SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
  if (count > 0) {
    std::vector<int> order(count);
    // The array gives item indexes from left to right, which differ from 0, 1, 2 once columns have
    // been dragged; if it cannot be had, index order serves.
    if (!SendMessageW(m_hWnd, HDM_GETORDERARRAY, count, reinterpret_cast<LPARAM>(order.data()))) {
      for (int i = 0; i < count; ++i)
        order[i] = i;
    }
    const bool captured = GetCapture() == m_hWnd;
    for (int index : order) {
      RECT item{}, visible{};
      if (!SendMessageW(m_hWnd, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)))
        continue;
      if (!IntersectRect(&visible, &item, &clip))
        continue;
      wchar_t text[kItemTextChars] = {};
      HDITEMW info{};
      info.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
      info.pszText = text;
      info.cchTextMax = kItemTextChars;
      if (!SendMessageW(m_hWnd, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&info)))
        continue;
      text[kItemTextChars - 1] = L'\0';
      // A column of zero width gets empty text, and a sort column of -1 matches no index.
      DrawItem(dc, item, info.cxy >= 1 ? text : L"", info.fmt, captured && index == m_pressedItem,
               index == m_sortColumn);
    }
  }
  // The control's font must not stay selected in a context that is about to go.
  SelectObject(dc, oldFont);
}

void CSkinCtrl::DrawItem(HDC dc, const RECT& item, const wchar_t* text, int format, BOOL pressed, BOOL sort)
{
  const int itemWidth = item.right - item.left;
  const int itemHeight = item.bottom - item.top;
  {
    CGlobalMemory background(m_image.Render(itemWidth, itemHeight, pressed ? 2 : 0));
    if (background.Get())
      PaintDib(dc, background.Get(), &item);
  }
  RECT area{item.left + m_textMargin, item.top, item.right - m_textMargin, item.bottom};
  HGLOBAL indicator = nullptr;
  int indicatorWidth = 0, indicatorHeight = 0;
  if (sort) {
    HGLOBAL mask = nullptr;
    // Direction gives 0 or 1 and pressing adds 2, so descending and pressed is 3.
    const int state = (m_ascending ? 0 : 1) + (pressed ? 2 : 0);
    // The image is borrowed, which is why the indicator is never freed here.
    if (m_image.GetSortImage(state, &indicator, &mask, 1) && indicator)
      GetDibSize(indicator, &indicatorWidth, &indicatorHeight);
    else
      indicator = nullptr;
    if (indicator) {
      // Reserves the indicator's place before the text is laid out. In an item from 0 to 100 with
      // margin 6 and an indicator 10 wide, the text area becomes 6 to 78 with the indicator after,
      // or 22 to 94 with it before.
      if (m_indicatorAfterText)
        area.right -= indicatorWidth + m_textMargin;
      else
        area.left += indicatorWidth + m_textMargin;
    }
  }
  const int alignment = format & HDF_JUSTIFYMASK;
  const UINT textAlign = alignment == HDF_RIGHT ? DT_RIGHT : alignment == HDF_CENTER ? DT_CENTER : DT_LEFT;
  const int areaWidth = std::max<int>(0, area.right - area.left);
  int textWidth = 0;
  if (text && *text && itemWidth >= 1) {
    const int length = static_cast<int>(wcslen(text));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, length, &extent);
    // Text wider than the area is drawn with an ellipsis, so its width counts as the area's at
    // most.
    textWidth = std::min<int>(extent.cx, areaWidth);
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = area;
    DrawTextW(dc, text, length, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | textAlign);
  }
  if (!indicator)
    return;
  // Works out where DrawTextW put the text, as the indicator stands next to the text and not at
  // the item's edge. In the area 6 to 78, centred text 30 wide starts at 6 + 42 / 2 = 27.
  int textLeft = area.left;
  if (textAlign == DT_RIGHT)
    textLeft = area.right - textWidth;
  else if (textAlign == DT_CENTER)
    textLeft = area.left + (areaWidth - textWidth) / 2;
  RECT place{};
  // For that text the indicator starts at 27 + 30 + 6 = 63. Text filling the area puts it at 6 +
  // 72 + 6 = 84, so it ends at 94, just on the right margin. Without text no gap is added.
  if (m_indicatorAfterText)
    place.left = textLeft + textWidth + (textWidth > 0 ? m_textMargin : 0);
  else
    place.left = textLeft - (textWidth > 0 ? m_textMargin : 0) - indicatorWidth;
  place.right = place.left + indicatorWidth;
  place.top = item.top + (itemHeight - indicatorHeight) / 2;
  place.bottom = place.top + indicatorHeight;
  // In a column too narrow for the indicator its rectangle is cut to the margins, and nothing is
  // drawn when no part is left.
  const RECT bounds{item.left + m_textMargin, item.top, item.right - m_textMargin, item.bottom};
  RECT clipped{};
  if (IntersectRect(&clipped, &place, &bounds))
    PaintDib(dc, indicator, &clipped);
}
