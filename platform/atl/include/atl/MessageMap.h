// Message maps: a class lists the messages it handles between BEGIN_MSG_MAP
// and END_MSG_MAP; the macros expand to its ProcessWindowMessage override.
// Message handlers have the form
//   LRESULT OnX(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled);
// command handlers
//   LRESULT OnX(WORD notifyCode, WORD id, HWND control, BOOL &handled);
// handled is TRUE on entry; a handler that clears it lets the message go on.
// Only map 0 is used: every other map number handles nothing.
#pragma once

#include "atl/Window.h"

#define BEGIN_MSG_MAP(theClass)                                                                                     \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD dwMsgMapID) \
      override                                                                                                      \
  {                                                                                                                 \
    BOOL bHandled = TRUE;                                                                                           \
    (void)hWnd;                                                                                                     \
    (void)bHandled;                                                                                                 \
    if (dwMsgMapID != 0)                                                                                            \
      return FALSE;

#define MESSAGE_HANDLER(msg, func)                  \
  if (uMsg == (msg)) {                              \
    bHandled = TRUE;                                \
    lResult = func(uMsg, wParam, lParam, bHandled); \
    if (bHandled)                                   \
      return TRUE;                                  \
  }

#define COMMAND_ID_HANDLER(id, func)                                                          \
  if (uMsg == WM_COMMAND && LOWORD(wParam) == (id)) {                                         \
    bHandled = TRUE;                                                                          \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled)                                                                             \
      return TRUE;                                                                            \
  }

#define CHAIN_MSG_MAP(theBase)                                                        \
  if (theBase::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID)) \
    return TRUE;

#define END_MSG_MAP() \
  return FALSE;       \
  }
