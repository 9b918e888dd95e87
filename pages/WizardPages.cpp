#include "WizardPages.h"

#include "BackupRunPage.h"
#include "BackupSelectPage.h"
#include "BackupSettingsPage.h"
#include "ReschedulePage.h"
#include "ScheduleBackupPage.h"
#include "QuickBackupPage.h"
#include "QuickSelectFileTypePage.h"
#include "SimpleBackupSelectPage.h"
#include "WizardPage.h"

namespace {

template <class Page>
CWizardPage* MakePage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
{
  return new Page(frame, pageHost, pageRoot, homePanel);
}

}  // namespace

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
  // Quick and personal-documents backups and their schedules.
  SetWizardPageFactory(kPageQuickSelectFileType, &MakePage<CQuickSelectFileTypePage>);
  SetWizardPageFactory(kPageQuickBackup, &MakePage<CQuickBackupPage>);
  SetWizardPageFactory(kPageSimpleBackupSelect, &MakePage<CSimpleBackupSelectPage>);
  SetWizardPageFactory(kPagePersonalBackup, &MakePage<CPersonalBackupPage>);
  SetWizardPageFactory(kPageQuickSelectFileType1, &MakePage<CQuickSelectFileType1Page>);
  SetWizardPageFactory(kPageQuickScheduleSettings, &MakePage<CQuickScheduleSettingsPage>);
  SetWizardPageFactory(kPageSchedulePersonalDoc, &MakePage<CSchedulePersonalDocPage>);
  SetWizardPageFactory(kPagePersonalScheduleSettings, &MakePage<CPersonalScheduleSettingsPage>);
}
