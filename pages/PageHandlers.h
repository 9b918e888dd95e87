// The element handlers of a page: entries of element name, event code and
// action, registered on the page root. An action runs only for its own event
// code; every handler answers 0 to the framework.
//
// Threads: UI thread only (the framework calls the handlers there).
#pragma once

#include <Vep.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CPageHandlers {
 public:
  using Action = std::function<void(VepObj element, intptr_t argument)>;

  void Add(const char* name, int code, Action action);
  // Registers every entry added so far, in order; the number bound.
  int Register(VepObj root);

 private:
  struct Entry {
    std::string name;
    int code;
    Action action;
  };
  static int Dispatch(VepObj element, int code, intptr_t argument, void* context);
  std::vector<std::unique_ptr<Entry>> m_entries;
};

// Places a native window over a skin element of its parent window, moving it
// only when its rectangle differs. 1 when it was moved.
int PlaceOverElement(HWND window, VepObj element);

// An element's enabled state and text, each only when the element exists.
void EnableIfPresent(VepObj element, int enable);
void ShowIfPresent(VepObj element, int show);
void SetTextIfPresent(VepObj element, const wchar_t* text);
// Shows or hides the element of that name below the root, when both exist.
void ShowNamed(VepObj root, const char* name, int show);

// A format text from the string package or the settings with each "%s" (or
// "%ls") in turn replaced by the next argument and "%%" by a percent sign.
// Arguments are put in as text, never read as formats.
std::wstring FillTextFormat(const std::wstring& format, std::initializer_list<std::wstring> arguments);
