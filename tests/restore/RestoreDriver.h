// Drives the restore program "uFaldor.exe" from a test's own process with
// plain Win32: its windows are found by class and process, its controls by
// their numbers (RestoreIds.h), buttons are pressed with posted WM_COMMAND,
// texts read with WM_GETTEXT, and its tree read and checked through a buffer
// in the program's own memory. Every wait polls a state with a time-out.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "../common/TestWaits.h"

namespace restoretest {

using ::WaitUntil;

// The shown top-level window of the class (and title, when not empty) of the
// process (any process when 0); null when there is none.
HWND FindShownWindow(const wchar_t* className, const wchar_t* title, DWORD processId = 0);
std::wstring WindowText(HWND window);
std::wstring ControlText(HWND window, int id);
bool ControlEnabled(HWND window, int id);
// Posts the button's click notification to its parent, as a press does.
void PressButton(HWND window, int id);

// Ends every restore program that shows its window: WM_CLOSE, then waits for
// each process to end. With waitForOne, first waits for a window of a program
// that was started and may not show yet. True when one or more were there
// (or none was awaited) and all ended by themselves.
bool CloseRestorePrograms(bool waitForOne, DWORD timeoutMs = 20000);

struct TreeNode {
  std::wstring path;  // titles joined by "\" from the top ("W:\photos\a.jpg")
  HTREEITEM item;
  bool checked;
};

class CRestoreProgram {
 public:
  // Waits for the restore window of a new start (any process when 0).
  bool Attach(DWORD processId, DWORD timeoutMs = 20000);
  ~CRestoreProgram();
  HWND Window() const { return m_window; }
  DWORD ProcessId() const { return m_processId; }

  std::wstring Status() const;
  // Waits for the status line to hold the text.
  bool WaitStatusContains(const std::wstring& part, DWORD timeoutMs = 20000) const;
  // Every item of the tree, expanded, in order.
  std::vector<TreeNode> Tree();
  bool SetChecked(const std::wstring& path, bool checked);
  void ChooseFolder(const std::wstring& folder);
  void ChooseOriginalPlaces();

  // A dialog of the program with the title; null after the time-out.
  HWND WaitDialog(const std::wstring& title, DWORD timeoutMs = 30000) const;
  // Answers a dialog with the button and waits for it to go.
  bool Answer(HWND dialog, int id, DWORD timeoutMs = 10000) const;
  // Closes the window and waits for the program to end; its exit code, or -1.
  long Close(DWORD timeoutMs = 10000);
  // Ends the program at once, as a crash or a shutdown would, and waits for it.
  bool Kill();
  // Selects the item and presses the space bar in the tree, as a user checks
  // or unchecks an item by keyboard; true once its box flipped (the program
  // sets what lies below it afterwards, by a message to itself).
  bool ToggleWithSpace(const std::wstring& path);
  // Draws the program's window from the screen into a 24-bit BMP file.
  bool Screenshot(HWND window, const std::wstring& bmpPath) const;

 private:
  std::wstring ItemText(HTREEITEM item);
  void* Remote(size_t bytes);

  HWND m_window = nullptr;
  DWORD m_processId = 0;
  HANDLE m_process = nullptr;
  void* m_remote = nullptr;
};

}  // namespace restoretest
