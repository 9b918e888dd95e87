// A native edit inside a skinned window, subclassed so that derived classes
// can filter typing, pasting and focus loss, optionally driven by skin scroll
// bars in place of its own. UI thread.
#pragma once

#include <UiText.h>
#include <Vep.h>
#include <atl/Window.h>

#include <windows.h>

class CScrollEdit : public atl::CWindowImplRoot {
 public:
  CScrollEdit() = default;
  // Gives the edit and its parent their previous procedures back while they
  // still have ours.
  ~CScrollEdit() override;

  BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // Takes over the edit window; the skin edit element holds its text.
  BOOL SetHwnd(HWND edit);
  void SetElement(VepObj element) { m_element = element; }
  // The element's text, at most 260 characters.
  const wchar_t* GetText();
  void SetText(const wchar_t* text);

  // Binds skin scroll bars (either may be null) to the scrolled window and
  // resets them; the edit's parent is subclassed so that its WM_COMMAND
  // messages go to the command target (when there is one) instead of its own
  // procedure.
  void AttachScrollBars(VepObj horizontal, VepObj vertical, HWND scrolled, HWND commandTarget);
  // Mirrors the edit's lines into the vertical bar. With a line height:
  // maximum = lines, page = lines that fit, position = the first visible line
  // while not all fit; without: maximum = lines - 1, position = first line.
  // The cell width is not used.
  void SyncScrollBar(int cellWidth, int lineHeight);

  // The bars' event callback; context is the edit.
  static int OnBarEvent(VepObj element, int code, intptr_t argument, void* context);

  // Handlers: each is called with the handled flag set; clearing it lets the
  // message go on to the edit, leaving it set swallows the message.
  virtual LRESULT OnChar(WPARAM character, LPARAM lParam);
  virtual LRESULT OnPaste();
  virtual LRESULT OnKillFocus(WPARAM wParam);

  HWND GetParentWindow() const { return m_parent.m_window; }
  HWND GetCommandTarget() const { return m_parent.m_commandTarget; }

 protected:
  // The subclass of the edit's parent; the parent is usually a skinned
  // window bound to its own object, so this rides on the common controls'
  // subclass chain instead of replacing the window's procedure.
  struct CParentSubclass {
    HWND m_window = nullptr;
    BOOL m_handled = FALSE;
    HWND m_commandTarget = nullptr;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
  };

  VepObj m_element = nullptr;
  BOOL m_handled = FALSE;
  VepObj m_horizontal = nullptr;
  VepObj m_vertical = nullptr;
  HWND m_scrolled = nullptr;
  wchar_t m_text[kUiTextChars] = {};
  CParentSubclass m_parent;
};

// The extent of length characters of text in the element's font on the
// device context; false, with 0 by 0, when the element has no font or the
// text cannot be measured.
bool MeasureInElementFont(VepObj element, HDC dc, const wchar_t* text, int length, SIZE& extent);

// The size of "A" in the element's font, measured on the window's device
// context: the character cell a scroll edit's bar is synchronised with.
// 0 by 0 when the element has no font or cannot be measured.
SIZE MeasureElementCharacter(VepObj element, HWND window);

// A file name: no \ / : * ? " < > |, at most 15 characters from a paste.
class CNameEdit : public CScrollEdit {
 public:
  static constexpr int kPasteLimit = 15;
  static bool IsForbidden(wchar_t c);
  LRESULT OnChar(WPARAM character, LPARAM lParam) override;
  LRESULT OnPaste() override;
};

// The schedule panel's numeric field: digits and backspace only, no pasting,
// and an empty or too small value becomes "1" when the field loses focus.
class CTimeFieldEdit : public CScrollEdit {
 public:
  BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnChar(WPARAM character, LPARAM lParam) override;
  LRESULT OnPaste() override;
  LRESULT OnKillFocus(WPARAM wParam) override;
  // The element's text as a number; text that is not a number gives 0.
  int GetNumber();

  BOOL m_zeroAllowed = FALSE;
  // The text stays against the right edge, next to the separator after the
  // field, at whatever width the field is given: the framework makes an
  // edit small and gives it its size only when it lays the page out.
  BOOL m_keepTextRight = FALSE;
};

// Moves a single-line edit's text against its right edge with the left
// margin: an edit control may keep the alignment it was made with (Wine's
// does), so ES_RIGHT set later is not enough.
void AlignEditTextRight(HWND edit);
