/*
 * Makes the application object reachable through a global pointer that its constructor sets, so
 * the helpers here can find the instance, main window and title by themselves. InitApplication has
 * to run before the names it fills are used. Given a main window, Run then pumps messages until
 * WM_QUIT and returns the exit code that message carries.
 */
#include "mfc/App.h"

#include "mfc/Window.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp()
{
  if (g_app == this)
    g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : ::GetModuleHandleW(nullptr); }

void CWinApp::InitApplication(HINSTANCE instance)
{
  m_hInstance = instance;
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(instance, path, MAX_PATH);
  CString modulePath(path);
  const int dot = modulePath.ReverseFind(L'.');
  const int slash = modulePath.ReverseFind(L'\\');
  // A dot counts only after the last backslash: C:\apps\tool.exe gives C:\apps\tool, while
  // C:\my.apps\tool has no extension and stays whole.
  const CString stem = dot > slash ? modulePath.Left(dot) : modulePath;
  m_strHelpFilePath = stem + L".hlp";
  if (!m_strAppName.LoadString(IDS_APP_TITLE))
    m_strAppName = CString(stem.Str().substr(static_cast<size_t>(slash + 1)));
}

int CWinApp::Run()
{
  if (!m_pMainWnd)
    return ExitInstance();
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  ExitInstance();
  return static_cast<int>(msg.wParam);
}

void CWinApp::OnHelp()
{
  if (::GetFileAttributesW(m_strHelpFilePath) == INVALID_FILE_ATTRIBUTES)
    return;
  ::WinHelpW(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_strHelpFilePath, HELP_FINDER, 0);
}

int AfxMessageBox(const wchar_t* text, UINT type)
{
  CWinApp* app = AfxGetApp();
  HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
  const wchar_t* title = app ? static_cast<const wchar_t*>(app->m_strAppName) : nullptr;
  return ::MessageBoxW(owner, text, title, type);
}

CWaitCursor::CWaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { ::SetCursor(m_previous); }
