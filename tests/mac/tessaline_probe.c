/* Reads and sets the button manager's process-wide state for the tests. */
#include "device.h"

int ProbeThreadCount(void) { return atomic_load(&threadCount); }
int ProbeScheduledEventChange(void) { return atomic_load(&_ScheduledEventChange); }
int ProbeDialogPosted(void) { return atomic_load(&dialogPosted); }
void ProbeSetRunningVersion(SInt32 version) { runningMacOSVersion = version; }
