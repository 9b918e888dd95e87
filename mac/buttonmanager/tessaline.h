/* Tessaline, the button manager of the drives' front-panel buttons: the
 * functions its parts call on each other. The device record itself is in
 * device.h. Unless said otherwise a function runs on the main thread, the
 * one that runs the event loop and every callback of it. */
#ifndef TESSALINE_H
#define TESSALINE_H

#include <mac/Carbon.h>
#include <mac/IOKit.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ButtonDevice ButtonDevice;

/* Families and transports */
enum { kFamilyThreeButton = 1, kFamilyOneButton = 2 };
enum { kTransportFireWire = 1, kTransportUSB = 2 };

/* Output-report commands */
enum { kCmdLEDClear = 2, kCmdLEDSolid = 3, kCmdPowerOff = 4, kCmdFuelGauge = 31, kCmdLEDBlink = 0x40 };

#define kPowerDownRefusedKey \
  "The drive is unable to power down due to open files.  Please close all files on the drive and try again."

/* Start-up, discovery and removal */
void TessalineStartUp(void); /* main's steps before the event loop */
CFMutableDictionaryRef VireonSetUpHIDMatchingDictionary(UInt32 productID);
void VireonStartDeviceInterface(void);
void VireonDeviceInterestCallback(void* device, io_service_t service, natural_t messageType, void* messageArgument);
void PrintErrMsg(const char* message);
void PrintErrMsgIfIOErr(kern_return_t result, const char* message);
void qmt_printf(const char* format, ...);
void qmt_printf_err(const char* format, ...);
void qmt_printf_info(const char* format, ...);

/* USB */
void USBDeviceMatchCallback(void* family, io_iterator_t iterator);
void USBGetHIDProperties(io_service_t service, ButtonDevice* device);
IOHIDDeviceInterface122** USBCreateHIDInterface(io_service_t service);
void USBStartEventInterface(ButtonDevice* device);
void USBReceiveEventAsync(void* target, IOReturn result, void* device, void* sender);
void USBProcessNodeEventQueue(ButtonDevice* device);
IOReturn USBVireonHIDEventSend(ButtonDevice* device, int command);
void USBPowerDown(ButtonDevice* device);
void USBRemoveDevice(ButtonDevice* device);
void VireonCFArrayShow(CFArrayRef elements, ButtonDevice* device);
void VireonStoreImportantCookies(CFDictionaryRef element, ButtonDevice* device);

/* FireWire */
void FWDeviceMatchCallback(void* family, io_iterator_t iterator);
UInt64 FWGetNembraGUID(io_service_t service);
int FWRegisterButtonNotification(IONotificationPortRef port, IOAsyncCallback callback, CFRunLoopRef runLoop,
                                 ButtonDevice* device);
void FWReceiveEventAsync(void* device, IOReturn result, void** args, UInt32 numArgs);
IOReturn FWSetLEDStatus(ButtonDevice* device, UInt32 value);
IOReturn FWClearLEDStatus(ButtonDevice* device, UInt32 value);
IOReturn FWStartAutoLEDBlinking(ButtonDevice* device);
IOReturn FWStopAutoLEDBlinking(ButtonDevice* device);
IOReturn FWFuelGuageChange(ButtonDevice* device);
IOReturn FWPowerOff(ButtonDevice* device);
void FWRemoveDevice(ButtonDevice* device);

/* Buttons, LEDs and threads; the thread bodies run on their own threads. */
void VireonManualBackupButtonPressed(ButtonDevice* device);
void VireonAutoBackupButtonPressed(ButtonDevice* device);
void VireonPowerButtonPressed(ButtonDevice* device);
int VireonWaitForScheduleEventChange(ButtonDevice* device);
int VireonPollForScheduled(ButtonDevice* device);
Boolean VireonStartPollThread(ButtonDevice* device);

/* Volumes, power-down, space gauge and alert. The lookups run on the main
 * thread and on the poll thread. */
SInt16 hvcHandleButtonPress(ButtonDevice* device, Boolean unmount, Boolean* scheduled, Boolean* inUse);
SInt16 hvcHandleManualButtonPress(ButtonDevice* device, Boolean* scheduled);
SInt16 hvcHandleAutoButtonPress(ButtonDevice* device, Boolean* scheduled);
SInt16 hvcHandlePowerButtonPress(ButtonDevice* device, Boolean* scheduled, Boolean* inUse);
int hvcDriveUnmountAndEject(FSVolumeRefNum vRefNum, Boolean* scheduled, Boolean* inUse);
int hvcFindLocationFromString(const char* registryPath, const char* token);
void GetAdditionalVolumeInfo(mach_port_t master, const char* bsdName, char* registryPath);
Boolean FindWholeMedia(io_service_t service, char* registryPath);
Boolean IsWholeMedia(io_service_t service);
void hvcCalculateSpaceUsed(CFRunLoopTimerRef timer, void* device);
void hvcAllowButtons(CFRunLoopTimerRef timer, void* device);
void VireonStartButtonTimers(ButtonDevice* device, Boolean gaugeAtOnce);
int VireonGaugeSegments(int percentUsed);
SInt16 CreateAlert(CFStringRef textKey, SInt16 kind);

/* Apple Events. SendEvent may run on any thread. */
OSErr SendEvent(AEEventID eventID, SInt16 vRefNum, Boolean* scheduled);
OSErr GetReturnParam(const AppleEvent* reply, Boolean* scheduled);
void installAEHandlers(void);
OSErr installAnAEHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler);
void doEvents(const EventRecord* event);
void EnableScriptingAdditions(void);

#ifdef __cplusplus
}
#endif
#endif
