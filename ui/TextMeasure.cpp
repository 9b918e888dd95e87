/*
 * Measures text widths on one device context, kept from construction to destruction with the
 * window's font selected into it once.
 */
#include "TextMeasure.h"

CWindowTextMeasure::CWindowTextMeasure(HWND window)
    : m_window(window), m_dc(window != nullptr ? GetDC(window) : nullptr)
{
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  if (m_dc != nullptr && font != nullptr)
    m_previousFont = SelectObject(m_dc, font);
}

CWindowTextMeasure::~CWindowTextMeasure()
{
  if (m_dc == nullptr)
    return;
  // The old font goes back before the release, so the window's font is not left selected in the
  // context.
  if (m_previousFont != nullptr)
    SelectObject(m_dc, m_previousFont);
  ReleaseDC(m_window, m_dc);
}

bool CWindowTextMeasure::Width(const wchar_t* text, int length, int& width) const
{
  SIZE size = {};
  if (m_dc == nullptr || text == nullptr || !GetTextExtentPoint32W(m_dc, text, length, &size))
    return false;
  width = static_cast<int>(size.cx);
  return true;
}
