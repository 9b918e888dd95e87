// The menu items and home panel choices that open the program's dialogs:
// the options dialog and the backup history. UI thread.
#include "MainFrame.h"

#include "BackupHistoryDlg.h"
#include "OptionsDlg.h"

void CMainFrame::BindDialogMenus()
{
  BindChildEvent("Menu1", "menu_options", &CMainFrame::OnMenuOptions);
  Bind("chck_restorefromhd", VEP_EVENT_CLICK, &CMainFrame::OnRestoreFromDrive);
  Bind("butn_details", VEP_EVENT_CLICK, &CMainFrame::OnDetails);
}

int CMainFrame::OnMenuOptions(VepObj, int code, intptr_t)
{
  if (code == VEP_EVENT_MENU_ITEM || code == VEP_EVENT_MENU_ITEM_ALT)
    ShowOptionsDialog();
  return 0;
}

int CMainFrame::OnRestoreFromDrive(VepObj element, intptr_t)
{
  // A choice on the home panel, not a state: it does not stay ticked.
  vep::SetCheck(element, 0);
  ShowBackupHistory(1);
  return 0;
}

int CMainFrame::OnDetails(VepObj, intptr_t)
{
  ShowBackupHistory(0);
  return 0;
}

void CMainFrame::ShowBackupHistory(int restoreMode)
{
  {
    CBackupHistoryDlg dialog(restoreMode);
    const RECT skinSize = {0, 0, 0, 0};
    if (dialog.CreateFromSkin(kBackupHistorySkin, skinSize, nullptr))
      dialog.DoModal();
  }
  // A deleted, relinked or added backup may change the latest one.
  UpdateLastBackupInfo();
}
