/*
 * Creates the surface's tooltip window when there is first text to show, then passes Defer the
 * update of its text and active state.
 */
#include "Tooltip.h"

#include "Api.h"

#include <commctrl.h>

namespace vepcore {

void ShowTooltipFor(Surface* s, Element* e)
{
  std::wstring text = e ? e->DisplayTooltip() : std::wstring();
  HWND window = s->window;
  if (!s->tooltip) {
    // Empty text creates no window, but once one exists it goes on to deactivate the tip below.
    if (text.empty())
      return;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    s->tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!s->tooltip)
      return;
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = window;
    ti.uId = reinterpret_cast<UINT_PTR>(window);
    ti.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(s->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    // A maximum width also turns on multi-line tips; without it line breaks are not honoured.
    SendMessageW(s->tooltip, TTM_SETMAXTIPWIDTH, 0, 500);
  }
  HWND tip = s->tooltip;
  // Captured by value, so the text outlives this call and c_str() stays valid inside the lambda.
  Defer([tip, window, text]() {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = window;
    // Together with hwnd this must match the tool added above, or the update finds no tool.
    ti.uId = reinterpret_cast<UINT_PTR>(window);
    ti.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(tip, TTM_ACTIVATE, !text.empty(), 0);
  });
}

}  // namespace vepcore
