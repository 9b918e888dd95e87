// Window objects bound to native windows.
//
// A CWindowImplRoot is a view of one native window: either a window created
// through CreateBoundWindow (its class procedure is BoundWindowProc) or an
// existing window taken over with SubclassWindow. Messages reach the object
// through a table of bound windows and one virtual dispatch. Everything here runs on
// the thread that owns the window.
#pragma once

#include <windows.h>

namespace atl {

class CWindowImplRoot;

// The per-object window procedure that the static procedure calls.
using ObjectWindowProc = LRESULT (*)(CWindowImplRoot* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWindowImplRoot {
 public:
  CWindowImplRoot() = default;
  CWindowImplRoot(const CWindowImplRoot&) = delete;
  CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;
  // A window that still exists when its object goes away is unhooked, so that
  // no message can reach freed memory. Owners that created the window destroy
  // it in their own destructor, where their message handling still works.
  virtual ~CWindowImplRoot();

  // The message map. Answers TRUE and sets result when it handled the message.
  virtual BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId);
  virtual ObjectWindowProc GetWindowProc();
  // Called after WM_NCDESTROY, once the object no longer has a window.
  virtual void OnFinalMessage(HWND hwnd);

  // Takes over an existing window; fails when it already has an object.
  BOOL SubclassWindow(HWND hwnd);
  // Gives the window its previous procedure back; fails when someone else
  // has subclassed it since, in which case the object stays bound.
  BOOL UnsubclassWindow();

  // The previous procedure of the window (DefWindowProcW for own windows).
  LRESULT CallSuperWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallSuperWindowProc();  // the current message

  HWND m_hWnd = nullptr;
  const MSG* m_pCurrentMsg = nullptr;
  WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

  // The procedure of windows bound to objects: class procedure of own window
  // classes and the subclass procedure of taken-over windows.
  static LRESULT CALLBACK BoundWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The object bound to a window of this thread, or null.
  static CWindowImplRoot* FromHandle(HWND hwnd);

  // CreateWindowExW with this object bound from the window's first message on.
  HWND CreateBoundWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

  // The default per-object procedure: the message map, then the previous
  // procedure; after WM_NCDESTROY the window is released and OnFinalMessage runs.
  static LRESULT WindowProc(CWindowImplRoot* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // Unbinds the object after WM_NCDESTROY: restores the previous procedure when
  // it is still ours, drops the binding and the handle.
  void ReleaseFinalWindow(HWND hwnd);

 private:
  void Bind(HWND hwnd);
};

}  // namespace atl
