/*
 * Gives the dialogs plain functions over the application object, so that they need not handle its
 * absence themselves. The object is looked up afresh at each call. The save functions write the
 * stores and, when a file fails, gather its path and the system's reason into one message shown
 * over the owner window.
 */
#include "ApplicationStores.h"

#include "BackupApp.h"
#include "CategorySet.h"
#include "GeneralDialog.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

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

// Compares addresses: a copy of the personal set, such as one being edited, answers 0.
int IsPersonalCategorySet(const CategorySet* set)
{
  const CBackupSelection* selection = GetApplicationSelection();
  return selection != nullptr && set == &selection->personalSet ? 1 : 0;
}

int SaveApplicationCategorySets(HWND owner)
{
  CBackupApp* app = GetBackupApp();
  if (app == nullptr)
    return 0;
  std::wstring notSaved;
  if (app->SaveCategorySets(&notSaved))
    return 1;
  ShowFilesNotSaved(notSaved, owner);
  return 0;
}

int SaveCategorySetTold(const CategorySet& set, int personal, HWND owner)
{
  DWORD error = ERROR_SUCCESS;
  if (WriteCategoriesXml(set, personal, &error))
    return 1;
  // The path is needed for the message alone, so it is asked for after a failure.
  std::wstring path;
  GetCategoriesXmlPath(path, personal);
  ShowFileNotSaved(path, error, owner);
  return 0;
}

void AddNotSavedFile(std::wstring& lines, const std::wstring& path, DWORD error)
{
  // The leading line break lets the entry follow the headline or an earlier file's entry directly.
  lines += L"\r\n" + path + L"\r\n" + SystemErrorText(error);
}

void ShowFilesNotSaved(const std::wstring& lines, HWND owner, UINT text)
{
  ShowMessageText((LoadUiText(text) + lines).c_str(), owner, kMsgStyleErrorClose);
}

void ShowFileNotSaved(const std::wstring& path, DWORD error, HWND owner, UINT text)
{
  std::wstring lines;
  AddNotSavedFile(lines, path, error);
  ShowFilesNotSaved(lines, owner, text);
}

int SaveApplicationBackupOptions(DWORD* error)
{
  CBackupApp* app = GetBackupApp();
  return app != nullptr ? app->SaveBackupOptions(error) : 0;
}
