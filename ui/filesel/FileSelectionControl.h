// What the file-selection tree and the file list share as native controls
// inside the skinned selection pages: the window part that routes a control's
// messages to its object, the panel colour, the check pictures, the wait
// cursor and the shell's names and icons of an item. UI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "WaitCursor.h"
#include <atl/Window.h>

#include <string>

// Native trees and lists inside skinned windows are drawn on the panel colour.
constexpr COLORREF kSelectionPanelColour = 0xFFE1D6;

// A state image list from a strip of 16 x 16 check pictures of the program,
// white being transparent; null when the resource is missing.
HIMAGELIST LoadCheckImages(UINT bitmapId);

// The shell's display name of an absolute id list; empty when it has none.
std::wstring ShellDisplayName(LPCITEMIDLIST absolute);
// The system image list index of the item's icon (flags: SHGFI_* besides
// SHGFI_PIDL | SHGFI_SYSICONINDEX); false leaves index unchanged.
bool ShellIconIndex(LPCITEMIDLIST absolute, UINT flags, int* index);
bool ShellIconIndexA(LPCITEMIDLIST absolute, UINT flags, int* index);

// The window part of a native control, on the program's window
// implementation: every message of the window reaches ProcessControlMessage
// first and goes on to the control's own procedure unless handled. A
// superclass window is bound from its first message (CreateSuperclassWindow);
// an existing window is taken over with SubclassWindow. Destroying the window
// stays explicit: the part is a view of it.
class CNativeControlPart : public atl::CWindowImplRoot {
 public:
  HWND GetHwnd() const { return m_hWnd; }

  // The control's message map; set *handled to keep a message from the control.
  virtual LRESULT ProcessControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) = 0;
  BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 protected:
  // Registers, once per process, a class named name whose windows behave as
  // those of the system class baseClass and are bound to their objects.
  // Returns baseClass's procedure, or null when the class cannot be made.
  static WNDPROC RegisterSuperclass(const wchar_t* baseClass, const wchar_t* name);
  // Creates a child window of a class made by RegisterSuperclass; its
  // unhandled messages go to baseProc.
  HWND CreateSuperclassWindow(const wchar_t* className, WNDPROC baseProc, DWORD style, const RECT& rect, HWND parent,
                              UINT_PTR id);
};
