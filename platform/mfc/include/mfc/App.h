#pragma once
// The application object, message boxes and the wait cursor.
//
// The program defines one global object of a class derived from CWinApp; the
// framework's entry point runs its InitInstance and, when that returns TRUE,
// its message loop (which ends at once when there is no main window).

#include "mfc/MessageMap.h"
#include "mfc/String.h"

#include <windows.h>

class CWnd;

// The string that names the application (title of its message boxes).
constexpr UINT IDS_APP_TITLE = 57344;
// The help command (F1).
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Called once by the entry point, before InitInstance.
  void InitApplication(HINSTANCE instance);
  virtual BOOL InitInstance() { return TRUE; }
  virtual int Run();
  virtual int ExitInstance() { return 0; }

  // Controls have drawn in three dimensions by themselves since the NT 4
  // shell; the call stays for programs that ask for the look.
  void Enable3dControlsStatic() {}

  // Opens the program's help file (its own name with ".hlp") when there is one.
  void OnHelp();

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  CString m_strAppName;  // string IDS_APP_TITLE, else the program's file name
  CString m_strHelpFilePath;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();

// A message box owned by the main window, titled with the application name.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);

// Shows the wait cursor from construction to destruction.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};
