// The application's one backup job (its search thread and statistics come
// with the searcher).
#pragma once

#include "FoundFiles.h"

class CBackupJob;
int BackupTypeOfJob(const CBackupJob* job);
