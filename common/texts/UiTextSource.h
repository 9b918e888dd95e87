// Where the UI texts read by number (UiText.h) come from. The foundation only
// declares the source; the UI side implements it over its string package and
// registers it with the application object (AppBinding.h). A source is read
// from any thread and kept alive by counted references while it is read.
#pragma once

#include <windows.h>

class IUiTextSource {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  // Copies text `number` into the buffer (at most capacity - 1 characters and
  // a terminating zero; buffer is not null, capacity above 0) and returns the
  // count copied; 0, with the buffer untouched, when there is no such text.
  virtual int CopyText(UINT number, wchar_t* buffer, int capacity) = 0;

 protected:
  ~IUiTextSource() = default;
};
