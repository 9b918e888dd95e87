#include "EngineApp.h"

#include <atomic>

#include "BackupJob.h"

namespace {
std::atomic<const EngineAppContext*> g_context{nullptr};
}

void SetEngineAppContext(const EngineAppContext* context) { g_context.store(context); }

const EngineAppContext* GetEngineAppContext() { return g_context.load(); }

int GetCurrentBackupType() {
  const EngineAppContext* app = GetEngineAppContext();
  return app && app->job ? app->job->GetBackupType() : 0;
}

std::wstring GetCurrentCategoriesFilePath(bool personal) {
  const EngineAppContext* app = GetEngineAppContext();
  return app && app->categoriesFilePath ? app->categoriesFilePath(personal) : std::wstring();
}
