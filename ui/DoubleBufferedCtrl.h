// Native controls inside skinned windows that must not draw their own frame:
// the double-buffered base erases through a memory bitmap, paints no
// non-client area and lets the control paint into the paint context; the
// date-time field is a date and time picker on that base, hosted by a skin
// element. UI thread.
#pragma once

#include <Vep.h>
#include <atl/Window.h>

#include <windows.h>

class CDoubleBufferedCtrl : public atl::CWindowImplRoot {
 public:
  CDoubleBufferedCtrl() = default;
  ~CDoubleBufferedCtrl() override = default;

  BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
};

class CDateTimeField : public CDoubleBufferedCtrl {
 public:
  // The window class of the field: the system date and time picker's, under
  // our own name, with our procedure in front of it.
  static constexpr const wchar_t kClassName[] = L"uVelmoraDateTimeField";

  CDateTimeField() = default;
  // A picker that still exists stays with its parent, unhooked from this object.
  ~CDateTimeField() override = default;

  // Creates the picker as a child of the parent, at an empty rectangle until
  // the skin's layout places it (the rectangle argument is not used), with no
  // client edge and a white drop-down calendar. Style 0 means
  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN. 1 when the
  // window exists.
  int Create(HWND parent, VepObj element, const wchar_t* text, const RECT* rect, DWORD style, DWORD exStyle, UINT id,
             void* param);
  // Shows or hides the hosting element and, unless kept, the picker itself.
  void Show(BOOL show);
  // Opens the picker's calendar as a click on its drop-down button would.
  void DropDown();

  VepObj GetElement() const { return m_element; }
  // Set: Show leaves the native window as it is.
  void KeepNativeWindow(BOOL keep) { m_keepNativeWindow = keep; }

 private:
  static bool RegisterFieldClass(WNDPROC* pickerProc);

  VepObj m_element = nullptr;
  BOOL m_keepNativeWindow = FALSE;
};
