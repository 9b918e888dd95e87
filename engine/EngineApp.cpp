#include "EngineApp.h"

#include <atomic>

#include "BackupJob.h"
#include "CategorySet.h"

namespace {
std::atomic<const EngineAppContext*> g_context{nullptr};
}

void SetEngineAppContext(const EngineAppContext* context) { g_context.store(context); }

const EngineAppContext* GetEngineAppContext() { return g_context.load(); }

int GetCurrentBackupType()
{
  const EngineAppContext* app = GetEngineAppContext();
  return app && app->job ? app->job->GetBackupType() : 0;
}

std::wstring GetCurrentCategoriesFilePath(bool personal)
{
  const EngineAppContext* app = GetEngineAppContext();
  if (!app)
    return std::wstring();
  if (app->categoriesFilePath)
    return app->categoriesFilePath(personal);
  std::wstring path;
  return GetCategoriesXmlPath(path, personal ? 1 : 0) ? path : std::wstring();
}
