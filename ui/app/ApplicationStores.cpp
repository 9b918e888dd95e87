#include "ApplicationStores.h"

#include "BackupApp.h"

CBackupSelection* GetApplicationSelection()
{
  CBackupApp* app = GetBackupApp();
  return app != nullptr ? &app->GetBackupSelection() : nullptr;
}

CategorySet* GetApplicationCurrentCategorySet()
{
  CBackupApp* app = GetBackupApp();
  return app != nullptr ? app->GetCurrentCategorySet() : nullptr;
}

int IsPersonalCategorySet(const CategorySet* set)
{
  const CBackupSelection* selection = GetApplicationSelection();
  return selection != nullptr && set == &selection->personalSet ? 1 : 0;
}

int SaveApplicationCategorySets()
{
  CBackupApp* app = GetBackupApp();
  return app != nullptr ? app->SaveCategorySets() : 0;
}

int SaveApplicationBackupOptions(DWORD* error)
{
  CBackupApp* app = GetBackupApp();
  return app != nullptr ? app->SaveBackupOptions(error) : 0;
}
