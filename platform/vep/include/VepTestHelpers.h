// C++ conveniences over the in-process test hook (VepTestHook.h) that the UI
// tests share: running code inside a window's own loop, pumping until a
// condition holds, reading an element's text.
#pragma once

#include "VepTestHook.h"

#include <functional>
#include <memory>
#include <string>

// Runs `action` inside the loop that dispatches the first window made from
// the skin with this bare name after the call.
inline void WhenWindowOpens(const wchar_t* bareSkinName, std::function<void(HWND)> action)
{
  auto* held = new std::function<void(HWND)>(std::move(action));
  VepTestQueueScript(
      bareSkinName,
      [](HWND window, void* context) {
        std::unique_ptr<std::function<void(HWND)>> run(static_cast<std::function<void(HWND)>*>(context));
        (*run)(window);
      },
      held);
}

// The element's text as the window shows it; "<missing>" when there is no such element.
inline std::wstring ElementText(HWND window, const char* name)
{
  wchar_t buffer[1024] = {};
  if (VepTestGetText(window, name, buffer, 1024) < 0)
    return L"<missing>";
  return buffer;
}
