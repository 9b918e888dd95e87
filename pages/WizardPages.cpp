/*
 * Connects each page number with a function that builds its page class. Only function addresses
 * are handed over here; a page comes into being when its function is called. A new page needs a
 * number, a class with the constructor that MakePage uses, and one call here.
 */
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

// Gives each page class a plain function of one common signature, since the address of a
// constructor cannot be taken. A class that does not derive from CWizardPage or does not accept
// these four arguments fails to compile. The caller receives a page made with new.
template <class Page>
CWizardPage* MakePage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
{
  return new Page(frame, pageHost, pageRoot, homePanel);
}

}  // namespace

void RegisterWizardPages()
{
  // The schedule list and the pages it opens for one schedule.
  SetWizardPageFactory(kPageScheduleBackup, &MakePage<CScheduleBackupPage>);
  SetWizardPageFactory(kPageReschedule, &MakePage<CReschedulePage>);
  SetWizardPageFactory(kPageScheduleAdBackupSettings, &MakePage<CScheduleAdBackupSettingsPage>);
  // The advanced backup and the advanced schedule.
  SetWizardPageFactory(kPageBackupSelect, &MakePage<CBackupSelectPage>);
  SetWizardPageFactory(kPageBackupSettings, &MakePage<CBackupSettingsPage>);
  SetWizardPageFactory(kPageScheduleBackupSelect, &MakePage<CScheduleBackupSelectPage>);
  SetWizardPageFactory(kPageAdvancedScheduleSettings, &MakePage<CAdvancedScheduleSettingsPage>);
  // Quick and personal-documents backups and their schedules.
  SetWizardPageFactory(kPageQuickSelectFileType, &MakePage<CQuickSelectFileTypePage>);
  SetWizardPageFactory(kPageQuickBackup, &MakePage<CQuickBackupPage>);
  SetWizardPageFactory(kPageSimpleBackupSelect, &MakePage<CSimpleBackupSelectPage>);
  SetWizardPageFactory(kPagePersonalBackup, &MakePage<CPersonalBackupPage>);
  SetWizardPageFactory(kPageQuickSelectFileType1, &MakePage<CQuickSelectFileType1Page>);
  SetWizardPageFactory(kPageQuickScheduleSettings, &MakePage<CQuickScheduleSettingsPage>);
  // The same category list as kPageSimpleBackupSelect, in a derived class that sets the schedule
  // mode, so its Back and Next lead to the schedule pages.
  SetWizardPageFactory(kPageSchedulePersonalDoc, &MakePage<CSchedulePersonalDocPage>);
  SetWizardPageFactory(kPagePersonalScheduleSettings, &MakePage<CPersonalScheduleSettingsPage>);
}
