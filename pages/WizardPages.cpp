#include "WizardPages.h"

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
