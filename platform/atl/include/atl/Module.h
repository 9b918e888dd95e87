// The window library's module state: the program instance whose window
// classes are registered and the thread that runs the main message loop.
#pragma once

#include <windows.h>

namespace atl {

class CAppModule {
 public:
  // Called by the application object at construction, on the UI thread.
  void Init(HINSTANCE instance);
  void Term();

  HINSTANCE GetModuleInstance() const { return m_instance ? m_instance : GetModuleHandleW(nullptr); }
  DWORD GetMainThreadId() const { return m_mainThreadId; }
  bool IsInitialized() const { return m_initialized; }

 private:
  HINSTANCE m_instance = nullptr;
  DWORD m_mainThreadId = 0;
  bool m_initialized = false;
};

extern CAppModule g_appModule;

}  // namespace atl
