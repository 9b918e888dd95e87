#pragma once
// Window wrappers. A CWnd is a view of a window, not its owner: destroying the
// window is explicit. A subclassed window sends its messages through the
// object's message map first, then to the window's previous procedure.
// Every call is made on the thread that owns the window.

#include "mfc/Gdi.h"
#include "mfc/Geometry.h"
#include "mfc/MessageMap.h"

#include <windows.h>

class CFont;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object bound to `hwnd`; otherwise a view kept for the life of the
  // process (one per window handle).
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Binds this object to an existing window without taking its messages.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Binds and routes the window's messages through this object's map.
  BOOL SubclassWindow(HWND hwnd);

  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void ScreenToClient(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
  void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
  void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
  void SetFont(CFont* font, BOOL redraw = TRUE);
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
  {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  // Centres the window over its owner, or over the work area without one.
  void CenterWindow();

  // The message the object is handling now (0 outside a handler).
  UINT GetCurrentMessage() const { return m_current.message; }

  // The window procedure of subclassed windows.
  static LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A WM_COMMAND: this object's tables, then the application's.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, when the object no longer has a window.
  virtual void PostNcDestroy() {}
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Default processing of the message being handled.
  LRESULT Default();

  // Default handlers, for derived classes to call as their base.
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint() { Default(); }
  void OnDestroy() { Default(); }
  void OnMouseMove(UINT, CPoint) { Default(); }
  void OnLButtonDown(UINT, CPoint) { Default(); }
  void OnLButtonUp(UINT, CPoint) { Default(); }

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CurrentMessage m_current{};
  WNDPROC m_previousProc = nullptr;
};

// Controls: thin views; the dialog binds them by id.
class CStatic : public CWnd {
 public:
  // Sets the picture of an SS_BITMAP static and returns the previous one.
  HBITMAP SetBitmap(HBITMAP bitmap)
  {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
};

class CEdit : public CWnd {};

class CButton : public CWnd {};
