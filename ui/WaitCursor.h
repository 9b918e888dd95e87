// The wait cursor for the life of the object; the previous cursor comes back
// on every way out of the scope. UI thread.
#pragma once

#include <windows.h>

class CWaitCursor {
 public:
  CWaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { SetCursor(m_previous); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};
