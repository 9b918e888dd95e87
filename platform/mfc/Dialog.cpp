/*
 * Runs a modal dialog from a resource template and ties its controls to member objects. DoModal
 * passes the object through the dialog manager to DialogProc, which subclasses the window at
 * WM_INITDIALOG. OnInitDialog then calls UpdateData, whose DoDataExchange is where a derived class
 * binds controls with DDX_Control.
 */
#include "mfc/Dialog.h"

#include "mfc/App.h"
#include "mfc/Resources.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
  // UpdateData may run many times, so an object that is already bound is skipped and not listed
  // twice.
  if (control.m_hWnd)
    return;
  HWND hwnd = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  if (control.Attach(hwnd))
    dx->m_pDlgWnd->m_boundControls.push_back(&control);
}

UV_BEGIN_MESSAGE_MAP(CDialog, CWnd)
MapCommand<IDOK, &ThisClass::OnOKCommand>(),
    MapCommand<IDCANCEL, &ThisClass::OnCancelCommand>(), MapPlain<WM_HELP, &ThisClass::OnHelpKey>(),
    UV_END_MESSAGE_MAP()

        CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent)
{
}

CDialog::~CDialog()
{
  for (CWnd* control : m_boundControls)
    control->Detach();
}

INT_PTR CDialog::DoModal()
{
  HRSRC found = AfxFindResource(MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG);
  if (!found)
    return -1;
  HGLOBAL loaded = ::LoadResource(AfxGetResourceHandle(), found);
  auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(::LockResource(loaded));
  if (!dialogTemplate)
    return -1;
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  return ::DialogBoxIndirectParamW(AfxGetResourceHandle(), dialogTemplate, parent, &CDialog::DialogProc,
                                   reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
  if (message != WM_INITDIALOG)
    return FALSE;  // the dialog manager's default processing
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  // Must come before OnInitDialog, because DDX_Control looks controls up through the dialog's
  // m_hWnd.
  if (!dialog->SubclassWindow(hwnd))
    return TRUE;
  return dialog->OnInitDialog();
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog()
{
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::PostNcDestroy()
{
  // These controls were attached without being subclassed, so their own WM_NCDESTROY does not
  // unbind them. Dropping the handles here lets a second DoModal bind them afresh.
  for (CWnd* control : m_boundControls)
    control->Detach();
  m_boundControls.clear();
}

// Going through OnCommand lets F1 try the dialog's own ID_HELP entry first and the application's
// next.
void CDialog::OnHelpKey() { OnCommand(ID_HELP, 0); }
