// The menu items and home panel choices that open the program's dialogs:
// the options dialog and the backup history. UI thread.
#include "MainFrame.h"

#include "OptionsDlg.h"

namespace {

int OnOptionsMenuItem(VepObj, int code, intptr_t, void*)
{
  if (code == VEP_EVENT_MENU_ITEM || code == VEP_EVENT_MENU_ITEM_ALT)
    ShowOptionsDialog();
  return 0;
}

}  // namespace

void CMainFrame::BindDialogMenus()
{
  // Each dialog binds its item here once it is part of the program:
  // "chck_restorefromhd" and "butn_details" (backup history).
  if (VepObj menu = FindElement("Menu1")) {
    if (VepObj options = vep::FindMenuItem(menu, "menu_options"))
      vep::SetEventCallback(options, &OnOptionsMenuItem, this);
  }
}
