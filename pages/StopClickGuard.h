// Stop appears where Back Up was as soon as a run starts, so clicks meant for
// Back Up can land on it: a click that was still waiting in the queue while
// the run started, or the second click of a double click on Back Up. Neither
// is a click on Stop. The guard watches the presses of the window that holds
// the button (before the skin sees them) and tells, for the click being
// handled, whether its press was made on the Stop that the user could see.
//
// Threads: UI thread only (the thread that owns the window).
#pragma once

#include <windows.h>

#include "MainWindowHook.h"

class CStopClickGuard : public CMainWindowHook {
 public:
  // Watches the presses of the window from now on.
  int Attach(HWND window) { return HookWindow(window); }
  // Stop has just been shown.
  void OnStopShown();
  // The click being handled counts as one on Stop: its press came after Stop
  // was shown, and it is not the second press of a double click whose first
  // press came before (a user who means Stop clicks it after the system's
  // double-click time, or elsewhere on it).
  bool IsClickOnStop() const;

 protected:
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // Message times and tick counts wrap after 49 days: compared as a difference.
  static bool IsBefore(DWORD time, DWORD reference) { return static_cast<LONG>(time - reference) < 0; }

  bool m_shown = false;
  DWORD m_shownAt = 0;
  DWORD m_pressAt = 0;
  DWORD m_previousPressAt = 0;
  POINT m_pressPoint{};
  POINT m_previousPressPoint{};
  bool m_pressIsDoubleClick = false;
};
