// Modal skinned windows and dialogs. A modal window disables every other
// registered top-level window while it exists and gives each its earlier
// state back when it closes; a dialog adds a result, OK and Cancel buttons
// and a nested message loop. UI thread only.
#pragma once

#include "SkinWnd.h"

#include <utility>
#include <vector>

// Dialog results used throughout the program.
enum SkinDialogResult {
  kDialogOk = 0,       // OK or Yes
  kDialogCancel = 1,   // Cancel, No or the close button
  kDialogClosed = -1,  // closed in any other way
  // The same results as a question's answers.
  kDialogYes = kDialogOk,
  kDialogNo = kDialogCancel,
};

// The help command of the accelerator table (F1).
constexpr WORD kHelpCommand = 40001;

class CSkinModalWnd : public CSkinWnd {
 public:
  // Closes a window that still exists, so the others get their state back.
  ~CSkinModalWnd() override;
  void PreCreateWindow(CREATESTRUCTW& cs) override;
  void OnCreated() override;
  void OnClosing() override;

 protected:
  // The other windows' enable states when this one opened, in list order.
  std::vector<std::pair<CSkinWnd*, int>> m_savedStates;
};

class CSkinDialog : public CSkinModalWnd {
 public:
  void InitControls() override;
  int BindStandardButton(const char* name, int kind) override;
  void OnCreated() override;

  virtual int OnOKButton(VepObj element, intptr_t argument);
  virtual int OnCancelButton(VepObj element, intptr_t argument);
  // Shows the window and runs the nested loop until the dialog ends or its
  // window is gone; returns the result. A WM_QUIT that did not come from
  // EndDialog closes the dialog and is posted again, so that the loop
  // outside ends as well.
  virtual int DoModal();
  virtual void EndDialog(int result);
  virtual void EndDialogOk();
  virtual void OnCancel();

  int GetResult() const { return m_result; }

 protected:
  int m_result = kDialogClosed;
  bool m_endRequested = false;
};

class CSkinDialogBase : public CSkinDialog {
 public:
  BEGIN_MSG_MAP(CSkinDialogBase)
  COMMAND_ID_HANDLER(kHelpCommand, OnHelpCommand)
  CHAIN_MSG_MAP(CSkinDialog)
  END_MSG_MAP()

  void InitControls() override;
  void OnCreated() override;

 protected:
  LRESULT OnHelpCommand(WORD notifyCode, WORD id, HWND control, BOOL& handled);
};

// The nested loop of modal windows: until WM_QUIT or until `destroyed` is set.
// Messages without a window are dropped; with an accelerator table they are
// offered to it for `window` first. Returns true when WM_QUIT ended it, with
// its exit code.
bool RunNestedLoop(const bool& destroyed, HWND window, HACCEL accelerators, int* quitCode);
