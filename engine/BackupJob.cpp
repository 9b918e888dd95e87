#include "BackupJob.h"

#include "EngineApp.h"

int BackupTypeOfJob(const CBackupJob*) { return 0; }

std::wstring GetCurrentCategoriesFilePath(bool) { return std::wstring(); }
