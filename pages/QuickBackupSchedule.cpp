// Schedule it on pages 9 and 11.
#include "QuickBackupPage.h"

void CQuickBackupPage::OnScheduleIt()
{
}
