// What code outside the application object reaches of it: the source of its
// UI texts and the backup job. The application object registers them
// on the UI thread once they exist and withdraws them before it releases them;
// the readers (LoadUiString, GetCurrentBackupTask) may run on any thread.
#pragma once

#include "UiTextSource.h"

class CBackupJob;

struct ApplicationLinks {
  IUiTextSource* texts;  // may be null: the object exists without texts
  CBackupJob* backupJob;
};

// links null: there is no application object. The text source is referenced
// while registered.
void RegisterApplicationObject(const ApplicationLinks* links);
bool HasApplicationObject();

// The application's backup job, or null when there is no application object.
CBackupJob* GetCurrentBackupTask();
