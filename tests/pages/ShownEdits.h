// The shown edit windows of a program's window as the user sees them, read
// from the test process: each with its text (asked of the edit, which keeps
// it itself, not read from a caption), whether it takes input, and its
// rectangle in the window's own coordinates.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ShownEdit {
  HWND window;
  std::wstring text;
  bool enabled;
  RECT rect;
};

inline std::vector<ShownEdit> ShownEditsOf(HWND top)
{
  struct Search {
    HWND top;
    std::vector<ShownEdit> edits;
  } search{top, {}};
  EnumChildWindows(
      top,
      [](HWND child, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        wchar_t name[16] = L"", held[64] = L"";
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Edit") != 0 || !IsWindowVisible(child))
          return TRUE;
        DWORD_PTR length = 0;
        SendMessageTimeoutW(child, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(held), SMTO_ABORTIFHUNG, 10000, &length);
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, s->top, reinterpret_cast<POINT*>(&rect), 2);
        s->edits.push_back(ShownEdit{child, held, IsWindowEnabled(child) != FALSE, rect});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.edits;
}
