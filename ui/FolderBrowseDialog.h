// The folder picker: the shell's folder browser with an initial selection, an
// OK button that can start disabled, and an acceptance test that derived
// pickers replace (for instance to refuse folders that cannot be written).
// UI thread; DoModal runs the browser's own modal loop.
#pragma once

#include <windows.h>

#include <string>

class CFolderBrowseDialog {
 public:
  enum Result { kChosen = 1, kCancelled = 2 };

  CFolderBrowseDialog(const wchar_t* title, const wchar_t* initialFolder, HWND owner, BOOL okEnabledAtStart);
  virtual ~CFolderBrowseDialog() = default;
  CFolderBrowseDialog(const CFolderBrowseDialog&) = delete;
  CFolderBrowseDialog& operator=(const CFolderBrowseDialog&) = delete;

  // Whether OK may be pressed for this file-system folder; every folder here.
  virtual int IsFolderAcceptable(const wchar_t* path);

  // Shows the browser with the BIF_* flags. kChosen with the chosen folder
  // (a file-system path ending in a backslash); kCancelled when the user
  // cancelled, the chosen item has no file-system path or the shell failed.
  int DoModal(UINT browseFlags);
  const std::wstring& GetFolder() const { return m_chosen; }

  // The browser's callback; data is the picker.
  static int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);

 private:
  HWND m_owner;
  std::wstring m_title;
  std::wstring m_initial;
  std::wstring m_chosen;
  BOOL m_okEnabledAtStart;
  // Until the browser has selected the initial folder; the shell may
  // overrule that selection once, which is then made again.
  bool m_initialPending = false;
  bool m_initialRetried = false;
};
