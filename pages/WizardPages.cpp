#include "WizardPages.h"

#include "BackupRunPage.h"
#include "BackupSelectPage.h"
#include "BackupSettingsPage.h"
#include "ReschedulePage.h"
#include "ScheduleBackupPage.h"
#include "WizardPage.h"

void RegisterWizardPages()
{
  // Each page family adds its pages here (SetWizardPageFactory with its
  // page number and factory).

  // The schedule list and the pages it opens for one schedule.
  SetWizardPageFactory(kPageScheduleBackup, &CreateScheduleBackupPage);
  SetWizardPageFactory(kPageReschedule, &CreateReschedulePage);
  SetWizardPageFactory(kPageScheduleAdBackupSettings, &CreateScheduleAdBackupSettingsPage);
  // The advanced backup and the advanced schedule.
  SetWizardPageFactory(kPageBackupSelect, &CreateBackupSelectPage);
  SetWizardPageFactory(kPageBackupSettings, &CreateBackupSettingsPage);
  SetWizardPageFactory(kPageScheduleBackupSelect, &CreateScheduleBackupSelectPage);
  SetWizardPageFactory(kPageAdvancedScheduleSettings, &CreateAdvancedScheduleSettingsPage);
}
