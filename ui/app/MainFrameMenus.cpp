// The menu items and home panel choices that open the program's dialogs:
// the options dialog and the backup history. UI thread.
#include "MainFrame.h"

void CMainFrame::BindDialogMenus()
{
  // Each dialog binds its item here once it is part of the program:
  // "menu_options" (options), "chck_restorefromhd" and "butn_details"
  // (backup history).
}
