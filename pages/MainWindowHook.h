// A page's window part: the page sees the main window's messages before the
// main window's own handling. Several pages hook the same window, each through
// its own entry in the window's subclass chain, so that one page's hook never
// displaces another's.
//
// Threads: UI thread only (the thread that owns the main window).
#pragma once

#include <windows.h>

class CMainWindowHook {
 public:
  CMainWindowHook() = default;
  // Takes the hook off while the object can still answer.
  virtual ~CMainWindowHook();
  CMainWindowHook(const CMainWindowHook&) = delete;
  CMainWindowHook& operator=(const CMainWindowHook&) = delete;

  // 1 when the hook is on the window (also when it already was).
  int HookWindow(HWND window);
  void UnhookWindow();
  HWND HookedWindow() const { return m_window; }

 protected:
  // true when the message was handled (with its result); false passes it on.
  virtual bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

 private:
  static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);
  HWND m_window = nullptr;
};
