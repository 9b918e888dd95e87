/* The simulation side of the framework layer, for tests: a virtual clock, a
 * registry of simulated drives and volumes, a scripted system (version,
 * console user, front process, alerts, translations) and a fake scripting
 * addition that answers the backup events. Everything the layer's calls touch
 * is written to one log, a line per action, that tests read back.
 *
 * The virtual clock moves only when every thread the program started is
 * waiting in sleep or usleep: then a sleep of the driving (test) thread, a
 * run-loop wait of it, or MacSimAdvance moves time to the next wake-up. */
#ifndef MAC_MACSIM_H
#define MAC_MACSIM_H

#include "Carbon.h"
#include "IOKit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets every simulated object and log line, switches the virtual clock on
 * and sets its time to 0 s elapsed. Call with no thread of the program alive. */
void MacSimReset(void);
double MacSimElapsed(void);
/* Moves the virtual clock on by seconds as a sleep of the calling thread
 * would: run-loop timers do not fire meanwhile. */
void MacSimAdvance(double seconds);
/* When a sleep would carry the clock past the elapsed time limit, hook runs
 * on the sleeping thread first (it may leave the thread, for example by
 * longjmp); 0 clears the limit. */
void MacSimSetTimeLimit(double elapsedLimit, void (*hook)(void));

/* Log. The program's system-log messages (syslog) join it as
 * "syslog <priority>: <text>" while a simulation runs. */
const char* MacSimLog(void); /* every line since the last clear, each ending in "\n" */
void MacSimLogClear(void);
void MacSimLogLine(const char* format, ...);

/* Drives. Ids number the drives from 1 in the order they are added and name
 * them in the log ("hid 1: ...", "fw 2: ..."). */
typedef struct MacSimDevice MacSimDevice;
typedef struct {
  UInt32 cookie;
  UInt32 usagePage;
  UInt32 usage;
  int parent; /* index of the element this one is nested in, -1 at the top */
} MacSimHIDElement;
MacSimDevice* MacSimAddHIDDevice(UInt32 vendorID, UInt32 productID, UInt32 locationID, const MacSimHIDElement* elements,
                                 int elementCount);
/* className "IOFireWireHVBtn" answers selector 6 with guid; any other class
 * carries guid as the "GUID" property of its parent entry (none when 0). */
MacSimDevice* MacSimAddFireWireDevice(const char* className, UInt64 guid);
int MacSimDeviceId(const MacSimDevice* device);
void MacSimRemoveDevice(MacSimDevice* device);
/* Set-up failures, set before the device is added or used. */
typedef enum {
  kMacSimFailProperties,     /* IORegistryEntryCreateCFProperties */
  kMacSimFailPlugIn,         /* IOCreatePlugInInterfaceForService */
  kMacSimFailQueryInterface, /* QueryInterface of the HID device interface */
  kMacSimFailQueue,          /* allocQueue gives none */
  kMacSimFailServiceOpen     /* IOServiceOpen */
} MacSimFailure;
void MacSimFail(MacSimDevice* device, MacSimFailure what);
/* Result of every output report whose first byte is firstByte. */
void MacSimFailReport(MacSimDevice* device, UInt8 firstByte, IOReturn result);
/* Result of every call of a user-client selector. */
void MacSimFailSelector(MacSimDevice* device, UInt32 selector, IOReturn result);
/* Makes IOServiceMatching fail for the class name. */
void MacSimFailServiceMatching(const char* className);

void MacSimHIDPress(MacSimDevice* device, UInt32 cookie, SInt32 value);
void MacSimFireWireButtons(MacSimDevice* device, UInt32 bits);
void MacSimDeviceMessage(MacSimDevice* device, natural_t messageType, UInt32 argument);
Boolean MacSimDeviceIsOpen(const MacSimDevice* device);

/* Volumes, listed by the File Manager in the order they are added. The
 * whole-media path is a registry path ("IOService:/A@1/B/Media"): its pieces
 * become registry entries, the last one the whole IOMedia, under which lies
 * the volume's partition with the BSD name. */
typedef struct MacSimVolume MacSimVolume;
MacSimVolume* MacSimAddVolume(const char* name, FSVolumeRefNum vRefNum, const char* bsdName, const char* wholeMediaPath,
                              UInt64 totalBytes, UInt64 freeBytes);
void MacSimSetVolumeBusy(MacSimVolume* volume, Boolean busy);
void MacSimSetVolumeEjectResult(MacSimVolume* volume, OSStatus result);
void MacSimSetVolumeInfoResult(MacSimVolume* volume, OSErr result);
void MacSimSetVolumeParmsResult(MacSimVolume* volume, OSErr result);
Boolean MacSimVolumeIsMounted(const MacSimVolume* volume);
/* Unmounts the volume as the user would in the Finder (logged as "volume
 * <n>: unmounted by the user"). */
void MacSimUnmountVolume(MacSimVolume* volume);

/* System */
void MacSimSetSystemVersion(SInt32 version, OSErr result);
void MacSimSetConsoleUser(const char* name);                   /* NULL: nobody */
void MacSimSetConsoleUserAt(double elapsed, const char* name); /* from that time on */
void MacSimSetLocalizedString(const char* key, const char* value);
void MacSimSetOpenScriptingPresent(Boolean present);
void MacSimSetFrontProcessResult(OSErr result);
/* Runs while an alert is up, on the thread that shows it; gives the item hit.
 * Without one the default button is hit. */
void MacSimSetAlertResponder(SInt16 (*responder)(void* context), void* context);
/* Launch paths of tasks are looked up under this folder (NULL: as given). */
void MacSimSetFileRoot(const char* folder);

/* The backup scripting addition: loaded into the process by the 'ascr'
 * 'gdut' event when installed, it answers the 'HVPy' events: 'IsSc' with the
 * volume's schedule, 'TgSc' by toggling it, 'BkNw' by logging it. */
void MacSimInstallScriptingAddition(Boolean installed);
void MacSimSetScheduled(FSVolumeRefNum vRefNum, Boolean scheduled);
Boolean MacSimIsScheduled(FSVolumeRefNum vRefNum);
/* Non-zero: 'IsSc' fails with this error number in its reply. */
void MacSimSetIsScheduledError(OSErr error);
/* As MacSimSetIsScheduledError, but the next answers 'IsSc' events are still
 * answered with the schedule before the failures begin. */
void MacSimSetIsScheduledErrorAfter(int answers, OSErr error);

/* Queues a high-level event for WaitNextEvent; MacSimLastEventResult gives
 * what its handler answered once it has been processed. */
void MacSimPostAppleEvent(AEEventClass eventClass, AEEventID eventID);
OSErr MacSimLastEventResult(void);

/* Handles of the IOKit layer that are not released yet. */
int MacSimLiveIOObjects(void);

#ifdef __cplusplus
}
#endif
#endif
