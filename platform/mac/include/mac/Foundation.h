/* Foundation's task object in C: a child process started from a launch path
 * with no arguments, inheriting the environment and the standard streams. */
#ifndef MAC_FOUNDATION_H
#define MAC_FOUNDATION_H

#include "CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NSTask* NSTaskRef;

NSTaskRef NSTaskCreate(void);
void NSTaskSetLaunchPath(NSTaskRef task, const char* path);
/* Starts the child. The Foundation class raises an exception when the launch
 * path cannot be run; here the call returns FALSE instead. */
Boolean NSTaskLaunch(NSTaskRef task);
/* Returns at once when the task was never launched. */
void NSTaskWaitUntilExit(NSTaskRef task);
int NSTaskTerminationStatus(NSTaskRef task);
void NSTaskRelease(NSTaskRef task);

#ifdef __cplusplus
}
#endif
#endif
