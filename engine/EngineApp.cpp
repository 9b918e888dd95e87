/*
 * Answers questions about the running job and its category files through the application links,
 * with 0 or an empty string when a link is absent.
 */
#include "EngineApp.h"

#include "BackupJob.h"
#include "CategorySet.h"

int GetCurrentBackupType()
{
  const ApplicationLinks* app = GetApplicationLinks();
  return app && app->job ? app->job->GetBackupType() : 0;
}

std::wstring GetCurrentCategoriesFilePath(bool personal)
{
  const ApplicationLinks* app = GetApplicationLinks();
  if (!app)
    return std::wstring();
  // A published function takes precedence, even when its answer is empty.
  if (app->categoriesFilePath)
    return app->categoriesFilePath(personal);
  std::wstring path;
  return GetCategoriesXmlPath(path, personal ? 1 : 0) ? path : std::wstring();
}
