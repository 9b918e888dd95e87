#include "LauncherApp.h"

#include "LauncherDlg.h"
#include "LauncherRules.h"

CLauncherApp theLauncherApp;
CString g_strLanguageFolder(L"english");
const wchar_t kLauncherMutexName[] = L"Caldrome";

UV_BEGIN_MESSAGE_MAP(CLauncherApp, CWinApp)
MapCommand<ID_HELP, &ThisClass::OnHelp>(), UV_END_MESSAGE_MAP()

                                               BOOL CLauncherApp::InitInstance()
{
  // Held, never closed, until the process ends. A second instance ends
  // without a window; when the mutex cannot be made at all, this one runs.
  HANDLE instance = ::CreateMutexW(nullptr, TRUE, kLauncherMutexName);
  if (instance && ::GetLastError() == ERROR_ALREADY_EXISTS)
    return TRUE;

  const LCID locale = ::GetUserDefaultLCID();
  // The thread locale chooses the language of the dialog and strings; the
  // 9x family (high bit of the version) keeps its own.
  if ((::GetVersion() & 0x80000000u) == 0)
    ::SetThreadLocale(locale);
  g_strLanguageFolder = LanguageFolderForLocale(locale);

  Enable3dControlsStatic();

  CLauncherDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  return FALSE;
}
