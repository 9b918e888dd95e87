/*
 * Puts an object into a window's subclass chain and offers it each message through
 * OnHookedMessage, passing on what it does not handle.
 */
#include "MainWindowHook.h"

#include <commctrl.h>

CMainWindowHook::~CMainWindowHook() { UnhookWindow(); }

int CMainWindowHook::HookWindow(HWND window)
{
  if (m_window)
    return m_window == window ? 1 : 0;
  if (!window || !IsWindow(window))
    return 0;
  // The object's address is the subclass id: objects sharing HookProc on one window each add and
  // remove only their own entry.
  if (!SetWindowSubclass(window, &CMainWindowHook::HookProc, reinterpret_cast<UINT_PTR>(this),
                         reinterpret_cast<DWORD_PTR>(this)))
    return 0;
  m_window = window;
  return 1;
}

void CMainWindowHook::UnhookWindow()
{
  if (!m_window)
    return;
  if (IsWindow(m_window))
    RemoveWindowSubclass(m_window, &CMainWindowHook::HookProc, reinterpret_cast<UINT_PTR>(this));
  m_window = nullptr;
}

LRESULT CALLBACK CMainWindowHook::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data)
{
  auto* self = reinterpret_cast<CMainWindowHook*>(data);
  if (message == WM_NCDESTROY) {
    // The entry must go before the window does. OnHookedMessage is not called for this message.
    self->UnhookWindow();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (self->OnHookedMessage(message, wParam, lParam, result))
    return result;
  return DefSubclassProc(window, message, wParam, lParam);
}
