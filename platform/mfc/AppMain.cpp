// The program's entry point, linked from this library into every program
// that defines a CWinApp object.

#include "mfc/App.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
  CWinApp* app = AfxGetApp();
  if (!app)
    return 1;
  app->InitApplication(instance);
  if (!app->InitInstance())
    return app->ExitInstance();
  return app->Run();
}
