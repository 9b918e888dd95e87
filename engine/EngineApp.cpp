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
  return app && app->job ? BackupTypeOfJob(app->job) : 0;
}
