// The program's application object and main window in the test process, over
// the program's own skins, with the program's pages, on the user state these
// tests set up (the categories seeded afresh, the sets searching only the
// tests' own drive).
#pragma once

#include "../ui/app/MainFrameTestSupport.h"
#include "BackupProgramTestSupport.h"
#include "WizardPages.h"

class WizardPagesFrameTest : public MainFrameTest {
 protected:
  void RegisterPages() override { RegisterWizardPages(); }
  const wchar_t* SkinFolder() const override { return L"UI"; }
  void SetUp() override
  {
    backup_program_test::ResetUserState();
    MainFrameTest::SetUp();
  }
};
