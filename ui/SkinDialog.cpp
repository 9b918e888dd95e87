/*
 * Runs skinned windows modally. When such a window is created it records and disables the other
 * windows in the application's list, and closing it puts their states back. DoModal then pumps
 * messages on top of the caller's own loop. EndDialog stores the result and posts WM_QUIT, which
 * is how a handler called from inside DispatchMessageW stops that pump. m_endRequested tells
 * DoModal whether the quit was its own or meant for the whole program.
 */
#include "SkinDialog.h"

#include "HelpLinks.h"

#include <algorithm>

bool RunNestedLoop(const bool& destroyed, HWND window, HACCEL accelerators, int* quitCode)
{
  MSG msg;
  // The flag is a reference and is read again after every dispatch, so a handler that destroys the
  // window ends the loop without waiting for one more message.
  while (!destroyed) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      if (quitCode)
        *quitCode = static_cast<int>(msg.wParam);
      return true;
    }
    if (got < 0)
      return false;
    if (!msg.hwnd)
      continue;
    if (accelerators && window && TranslateAcceleratorW(window, accelerators, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return false;
}

CSkinModalWnd::~CSkinModalWnd()
{
  // Closing has to happen in this destructor: in the base destructor the virtual OnClosing would
  // no longer reach this class and the saved states would be gone.
  if (m_hWindow && IsWindow(m_hWindow))
    Close();
}

void CSkinModalWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
  // A parent given by the caller wins. For a popup this field names the owner, which keeps the
  // dialog above the main window.
  if (cs.hwndParent || !g_pSkinApp)
    return;
  if (CSkinWnd* main = g_pSkinApp->GetMainWindow())
    cs.hwndParent = main->GetHwnd();
}

void CSkinModalWnd::OnCreated()
{
  CSkinWnd::OnCreated();
  if (!g_pSkinApp)
    return;
  for (CSkinWnd* window : g_pSkinApp->Windows()) {
    // CreateFromSkin lists the window before it calls OnCreated, so this one is in the list too
    // and must not disable itself.
    if (window == this)
      continue;
    // The state is read before disabling. A window that an outer dialog already disabled is saved
    // as 0 and stays disabled when this one closes.
    m_savedStates.emplace_back(window, window->IsEnabled());
    window->Enable(0);
  }
}

void CSkinModalWnd::OnClosing()
{
  if (!g_pSkinApp)
    return;
  // Windows are matched by identity: one that closed meanwhile shifts no
  // other window's state, and one that opened meanwhile is left alone.
  for (CSkinWnd* window : g_pSkinApp->Windows()) {
    const auto saved = std::find_if(m_savedStates.begin(), m_savedStates.end(),
                                    [window](const auto& entry) { return entry.first == window; });
    if (saved != m_savedStates.end())
      window->Enable(saved->second);
  }
  m_savedStates.clear();
}

void CSkinDialog::InitControls()
{
  CSkinWnd::InitControls();
  Bind("butn_Ok", VEP_EVENT_CLICK, &CSkinDialog::OnOKButton);
  Bind("butn_Cancel", VEP_EVENT_CLICK, &CSkinDialog::OnCancelButton);
}

int CSkinDialog::BindStandardButton(const char* name, int kind)
{
  if (kind == kStandardOk)
    return Bind(name, VEP_EVENT_CLICK, &CSkinDialog::OnOKButton);
  if (kind == kStandardCancel)
    return Bind(name, VEP_EVENT_CLICK, &CSkinDialog::OnCancelButton);
  return CSkinWnd::BindStandardButton(name, kind);
}

void CSkinDialog::OnCreated()
{
  CSkinModalWnd::OnCreated();
  m_flags &= ~static_cast<DWORD>(kFlagDoubleClickMaximizes);
}

int CSkinDialog::OnOKButton(VepObj, intptr_t)
{
  EndDialogOk();
  return 0;
}

int CSkinDialog::OnCancelButton(VepObj, intptr_t)
{
  OnCancel();
  return 0;
}

void CSkinDialog::EndDialogOk() { EndDialog(kDialogOk); }

void CSkinDialog::OnCancel() { EndDialog(kDialogCancel); }

void CSkinDialog::EndDialog(int result)
{
  // The quit code stays 0 for every result; the answer travels in m_result.
  m_result = result;
  m_endRequested = true;
  PostQuitMessage(0);
}

int CSkinDialog::DoModal()
{
  if (!m_hWindow || m_destroyed)
    return m_result;
  ShowWindow(m_hWindow, SW_SHOW);
  const HACCEL accelerators = g_pSkinApp ? g_pSkinApp->GetAccelerators() : nullptr;
  int quitCode = 0;
  const bool quit = RunNestedLoop(m_destroyed, m_hWindow, accelerators, &quitCode);
  // EndDialog leaves the window standing, so it is closed here, after the loop.
  if (quit && m_hWindow && IsWindow(m_hWindow))
    Close();
  // For example, a quit with code 3 posted elsewhere while the dialog is open is posted again with
  // 3.
  if (quit && !m_endRequested)
    PostQuitMessage(quitCode);
  m_endRequested = false;
  return m_result;
}

void CSkinDialogBase::InitControls()
{
  CSkinDialog::InitControls();
  Bind("butn_close", VEP_EVENT_CLICK, &CSkinDialog::OnCancelButton);
}

void CSkinDialogBase::OnCreated()
{
  CSkinDialog::OnCreated();
  BindStandardButton("butn_ok", kStandardOk);
  BindStandardButton("butn_cancel", kStandardCancel);
  BindStandardButton("cata_drag", kStandardDrag);
  if (VepObj link = FindElement("cata_link"))
    vep::ShowElement(link, 0);
  CenterWindow(1);
}

LRESULT CSkinDialogBase::OnHelpCommand(WORD, WORD, HWND, BOOL& handled)
{
  ShowHelp();
  // The command goes on to the engine.
  handled = FALSE;
  return 0;
}
