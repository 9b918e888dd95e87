// Measuring texts as a window draws them: in its own font (WM_GETFONT, the
// system font when it has none), on one device context of the window for
// every text measured, which for the cells of a long list costs far less
// than a context for each. UI thread of the window.
#pragma once

#include <windows.h>

class CWindowTextMeasure {
 public:
  explicit CWindowTextMeasure(HWND window);
  ~CWindowTextMeasure();
  CWindowTextMeasure(const CWindowTextMeasure&) = delete;
  CWindowTextMeasure& operator=(const CWindowTextMeasure&) = delete;

  // The width in pixels of the first length characters of text; false when
  // the window gave no device context or the text could not be measured.
  bool Width(const wchar_t* text, int length, int& width) const;

 private:
  HWND m_window;
  HDC m_dc;
  HGDIOBJ m_previousFont = nullptr;
};
