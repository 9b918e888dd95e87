#pragma once
// Modal dialogs from dialog templates of the program's resources, with their
// controls bound to member objects by data exchange.
//
// The template is taken in the thread's language (see Resources.h). The
// dialog window is subclassed when it receives WM_INITDIALOG, so from then on
// every message passes the class's message map before the dialog manager's
// own processing, which Default() reaches.

#include "mfc/Window.h"

#include <vector>

class CDialog;

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds `control` to the dialog's control `id` the first time it is called;
// a missing control leaves the object unbound.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog until EndDialog; its result, or -1 when the template is
  // missing or the window could not be made.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  UINT GetTemplateId() const { return m_nIDTemplate; }

 protected:
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void PostNcDestroy() override;

  void OnOKCommand() { OnOK(); }
  void OnCancelCommand() { OnCancel(); }
  void OnHelpKey();

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

  UV_DECLARE_MESSAGE_MAP()

 private:
  friend void DDX_Control(CDataExchange* dx, int id, CWnd& control);
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  std::vector<CWnd*> m_boundControls;
};
