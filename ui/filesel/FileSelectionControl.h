// What the file-selection tree and the file list share as native controls
// inside the skinned selection pages: the window part that routes a control's
// messages to its object, the panel colour, the check pictures, the wait
// cursor and the shell's names and icons of an item. UI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

// Native trees and lists inside skinned windows are drawn on the panel colour.
constexpr COLORREF kSelectionPanelColour = 0xFFE1D6;

// The wait cursor for the life of the object; the previous one comes back.
class CWaitCursor {
public:
  CWaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { SetCursor(m_previous); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
  HCURSOR m_previous;
};

// A state image list from a strip of 16 x 16 check pictures of the program,
// white being transparent; null when the resource is missing.
HIMAGELIST LoadCheckImages(UINT bitmapId);

// The shell's display name of an absolute id list; empty when it has none.
std::wstring ShellDisplayName(LPCITEMIDLIST absolute);
// The system image list index of the item's icon (flags: SHGFI_* besides
// SHGFI_PIDL | SHGFI_SYSICONINDEX); false leaves index unchanged.
bool ShellIconIndex(LPCITEMIDLIST absolute, UINT flags, int* index);
bool ShellIconIndexA(LPCITEMIDLIST absolute, UINT flags, int* index);

// The window part of a native control: every message of the window reaches
// ProcessWindowMessage first and goes on to the control's own procedure
// unless handled. A superclass binds the object at WM_NCCREATE (the object is
// the creation parameter); an existing window is bound by Subclass.
// Destroying the window stays explicit: the part is a view of it.
class CNativeControlPart {
public:
  CNativeControlPart() = default;
  virtual ~CNativeControlPart();
  CNativeControlPart(const CNativeControlPart&) = delete;
  CNativeControlPart& operator=(const CNativeControlPart&) = delete;

  HWND GetHwnd() const { return m_hwnd; }

  // The message map; set *handled to keep a message from the control.
  virtual LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) = 0;
  // The procedure that routes the window's messages here.
  virtual WNDPROC GetWindowProc() const { return &CNativeControlPart::RouteMessage; }
  // After the window's last message (WM_NCDESTROY); the part is unbound then.
  virtual void OnFinalMessage() {}

protected:
  // Registers, once per process, a class named name whose windows behave as
  // those of the system class baseClass and route their messages here.
  // Returns baseClass's procedure, or null when the class cannot be made.
  static WNDPROC RegisterSuperclass(const wchar_t* baseClass, const wchar_t* name);
  // Call before creating a window of a superclass: the base procedure that
  // the window's unhandled messages go to.
  void PrepareSuperclassWindow(WNDPROC baseProc) { m_baseProc = baseProc; }
  // Routes the messages of an existing window here.
  bool Subclass(HWND hwnd);

  HWND m_hwnd = nullptr;  // null until bound and after the window's last message

private:
  static LRESULT CALLBACK RouteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Bind(HWND hwnd);

  WNDPROC m_baseProc = nullptr;
  bool m_subclassed = false;
};
