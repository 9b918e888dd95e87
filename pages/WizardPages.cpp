#include "WizardPages.h"

#include "WizardPage.h"

void RegisterWizardPages()
{
  // Each page family adds its pages here (SetWizardPageFactory with its
  // page number and factory).
}
