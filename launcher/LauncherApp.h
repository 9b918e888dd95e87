#pragma once
// The launcher's application object: one instance per session, the user's
// language, and the launcher dialog as its main window.

#include "mfc/App.h"
#include "mfc/String.h"

class CLauncherApp : public CWinApp {
 public:
  BOOL InitInstance() override;

  UV_DECLARE_MESSAGE_MAP()
};

extern CLauncherApp theLauncherApp;

// The user guide's language folder: "english" until the start sets it.
extern CString g_strLanguageFolder;

// The name of the single-instance mutex.
extern const wchar_t kLauncherMutexName[];
