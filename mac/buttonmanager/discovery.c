/* Start-up, discovery of the drives, their records and their removal. */
#include "device.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef TESSALINE_USB_VENDOR_ID
#error "TESSALINE_USB_VENDOR_ID, the maker's registered USB vendor identifier, is a build setting"
#endif

mach_port_t masterPort;
IONotificationPortRef notificationObject;
CFRunLoopSourceRef notificationRunLoopSource;
io_iterator_t USBPublishIteratorVireon, USBPublishIteratorPexar2, USBPublishIteratorPexar2Lite,
    USBPublishIteratorPexar2Mr2, USBPublishIteratorTallowin, USBPublishIteratorNembra1t, USBPublishIteratorNembra2t,
    USBPublishIteratorNembra4t, USBPublishIteratorNembra1c, USBPublishIteratorNembra1mv, FWPublishIteratorVireon,
    FWPublishIteratorNembra;
SInt32 runningMacOSVersion;
_Atomic SInt32 threadCount;
_Atomic SInt32 duvirorezaWait;
_Atomic UInt32 _ScheduledEventChange;
_Atomic UInt8 dialogPosted;
UInt8 gDone;

/* The texts go out in Mac Roman: 0xD5 is its typographic apostrophe. */
#define APOSTROPHE "\xD5"

/* One row per USB model. Start-up walks the table three times: to build the dictionaries, to
   register the notifications and to drain the iterators. The family decides later which LED and
   button behaviour a drive gets. */
static const struct {
  UInt32 productID;
  UInt8 family;
  io_iterator_t* iterator;
  const char* name; /* in the message when its dictionary cannot be made */
} kUSBDrives[] = {
    {0x400, kFamilyThreeButton, &USBPublishIteratorVireon, "vireon"},
    {0x401, kFamilyThreeButton, &USBPublishIteratorPexar2, "pexar2"},
    {0x406, kFamilyThreeButton, &USBPublishIteratorPexar2Lite, "pexar2lite"},
    {0x404, kFamilyThreeButton, &USBPublishIteratorPexar2Mr2, "pexar2mr2"},
    {0x405, kFamilyThreeButton, &USBPublishIteratorTallowin, "tallowin"},
    {0x902, kFamilyOneButton, &USBPublishIteratorNembra1t, "nembra 1t"},
    {0x903, kFamilyOneButton, &USBPublishIteratorNembra2t, "nembra 2t"},
    {0x904, kFamilyOneButton, &USBPublishIteratorNembra4t, "nembra 4t"},
    {0x905, kFamilyOneButton, &USBPublishIteratorNembra1c, "nembra 1c"},
    {0x906, kFamilyOneButton, &USBPublishIteratorNembra1mv, "nembra 1mv"},
};
#define kUSBDriveCount (sizeof kUSBDrives / sizeof kUSBDrives[0])

/* The empty bodies discard every message, so calls to these three leave no trace. */
void qmt_printf(const char* format, ...) {}
void qmt_printf_err(const char* format, ...) {}
void qmt_printf_info(const char* format, ...) {}

/* The length byte 0x10 stands for the 16 characters. The literal is split because the E that
   follows is a hex digit and would otherwise be read as part of the escape. */
static const unsigned char kExecutionHalted[] =
    "\x10"
    "Execution Halted";

/* Flushes first so that the text is out before DebugStr can stop in a debugger. It returns to the
   caller, which still has to handle the failure. */
void PrintErrMsg(const char* message)
{
  fprintf(stderr, "%s\n", message);
  fflush(stderr);
  DebugStr(kExecutionHalted);
}

void PrintErrMsgIfIOErr(kern_return_t result, const char* message)
{
  if (result == 0)
    return;
  /* Prints the whole code in hex and its low 24 bits in decimal: 0xE00002C2 appears as
     e00002c2,706. */
  fprintf(stderr, "%s - %s(%x,%d)\n", message, mach_error_string(result), (unsigned)result, result & 0xFFFFFF);
  fflush(stderr);
  DebugStr(kExecutionHalted);
}

ButtonDevice* VireonNewDevice(UInt8 family, UInt8 transport)
{
  /* Zero filling matters: thread ids of 0 mean "not running", and VireonReleaseDevice takes a NULL
     timer or a zero registration as nothing to give back. */
  ButtonDevice* device = calloc(1, sizeof *device);
  if (!device)
    return NULL;
  device->family = family;
  device->transport = transport;
  pthread_mutex_init(&device->threadLock, NULL);
  return device;
}

/* Frees the bare record only. Once timers or an interest registration may exist,
   VireonReleaseDevice has to be used, which ends by calling this. */
void VireonFreeDevice(ButtonDevice* device)
{
  pthread_mutex_destroy(&device->threadLock);
  free(device);
}

void VireonReleaseDevice(ButtonDevice* device)
{
  if (device->spaceTimer) {
    /* Releasing alone is not enough: the run loop holds its own reference and could still fire the
       timer with a freed record. */
    CFRunLoopTimerInvalidate(device->spaceTimer);
    CFRelease(device->spaceTimer);
    device->spaceTimer = NULL;
  }
  if (device->allowButtonsTimer) {
    /* This timer may be invalid already, as a one-shot timer is after firing, but the record's
       reference must be released either way. */
    if (CFRunLoopTimerIsValid(device->allowButtonsTimer))
      CFRunLoopTimerInvalidate(device->allowButtonsTimer);
    CFRelease(device->allowButtonsTimer);
    device->allowButtonsTimer = NULL;
  }
  if (device->interestNotification)
    IOObjectRelease(device->interestNotification);
  VireonFreeDevice(device);
}

void VireonEndThread(ButtonDevice* device, _Atomic pthread_t* field)
{
  /* Waits until the starter has stored the id, then clears it; nothing of
   * the record is touched after the store. */
  pthread_mutex_lock(&device->threadLock);
  pthread_mutex_unlock(&device->threadLock);
  atomic_store(field, (pthread_t)0);
}

/* Matches on vendor and product together. The caller owns the dictionary returned and must release
   it or hand it to a notification. */
CFMutableDictionaryRef VireonSetUpHIDMatchingDictionary(UInt32 productID)
{
  CFMutableDictionaryRef matching = IOServiceMatching(kIOHIDDeviceKey);
  if (!matching) {
    PrintErrMsg("Failed to get HID CFMutableDictionaryRef via IOServiceMatching.");
    return NULL;
  }
  SInt32 vendor = TESSALINE_USB_VENDOR_ID, product = (SInt32)productID;
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &vendor);
  CFDictionarySetValue(matching, CFSTR(kIOHIDVendorIDKey), number);
  /* The dictionary has retained the number, so the local reference is given back. */
  CFRelease(number);
  number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &product);
  CFDictionarySetValue(matching, CFSTR(kIOHIDProductIDKey), number);
  CFRelease(number);
  return matching;
}

/* Builds every dictionary before registering anything, so a failure there leaves no half-made set
   of notifications. Then it registers them all, and finally drains the iterators. */
void VireonStartDeviceInterface(void)
{
  CFMutableDictionaryRef usb[kUSBDriveCount] = {0};
  CFMutableDictionaryRef fwVireon = NULL, fwNembra = NULL;
  /* Counts the finished dictionaries for the clean-up: if the fourth fails, built is 3 and entries
     0 to 2 are released. */
  size_t built = 0;
  for (; built < kUSBDriveCount; built++) {
    usb[built] = VireonSetUpHIDMatchingDictionary(kUSBDrives[built].productID);
    if (!usb[built]) {
      char message[80];
      snprintf(message, sizeof message, "Couldn" APOSTROPHE "t create a %s matching dictionary.",
               kUSBDrives[built].name);
      PrintErrMsg(message);
      goto failed;
    }
  }
  fwVireon = IOServiceMatching("IOFireWireHVBtn");
  if (!fwVireon) {
    PrintErrMsg("Can't find the matching fw vireon class\n");
    goto failed;
  }
  fwNembra = IOServiceMatching("IOFireWireHVHID");
  if (!fwNembra) {
    PrintErrMsg("Can't find the matching fw nembra class\n");
    goto failed;
  }

  PrintErrMsgIfIOErr(IOMasterPort(bootstrap_port, &masterPort), "Couldn" APOSTROPHE "t create a master I/O Kit Port.");
  notificationObject = IONotificationPortCreate(masterPort);
  notificationRunLoopSource = IONotificationPortGetRunLoopSource(notificationObject);
  /* Notifications arrive on the run loop of the calling thread, so that thread must run it in the
     default mode. */
  CFRunLoopAddSource(CFRunLoopGetCurrent(), notificationRunLoopSource, kCFRunLoopDefaultMode);

  /* Each notification consumes its dictionary. */
  for (size_t i = 0; i < kUSBDriveCount; i++)
    IOServiceAddMatchingNotification(notificationObject, kIOPublishNotification, usb[i], USBDeviceMatchCallback,
                                     (void*)(uintptr_t)kUSBDrives[i].family, kUSBDrives[i].iterator);
  /* The refcon is the family number itself cast to a pointer, not an address; the match callback
     casts it back. */
  IOServiceAddMatchingNotification(notificationObject, kIOFirstPublishNotification, fwVireon, FWDeviceMatchCallback,
                                   (void*)(uintptr_t)kFamilyThreeButton, &FWPublishIteratorVireon);
  IOServiceAddMatchingNotification(notificationObject, kIOFirstPublishNotification, fwNembra, FWDeviceMatchCallback,
                                   (void*)(uintptr_t)kFamilyOneButton, &FWPublishIteratorNembra);

  /* Draining each iterator arms its notification and sets up the drives
   * that are present already. */
  for (size_t i = 0; i < kUSBDriveCount; i++)
    if (*kUSBDrives[i].iterator)
      USBDeviceMatchCallback((void*)(uintptr_t)kUSBDrives[i].family, *kUSBDrives[i].iterator);
  /* A zero iterator means that the registration gave nothing to drain. */
  if (FWPublishIteratorVireon)
    FWDeviceMatchCallback((void*)(uintptr_t)kFamilyThreeButton, FWPublishIteratorVireon);
  if (FWPublishIteratorNembra)
    FWDeviceMatchCallback((void*)(uintptr_t)kFamilyOneButton, FWPublishIteratorNembra);
  return;

failed:
  for (size_t i = 0; i < built; i++)
    CFRelease(usb[i]);
  /* fwNembra is not listed because no jump to this label follows its creation. */
  if (fwVireon)
    CFRelease(fwVireon);
}

static void VireonRemoveDevice(ButtonDevice* device)
{
  /* The order is fixed: raise the flag, wait until both threads have cleared their ids, then let
     the transport free the record. A thread still running would otherwise use freed memory. The
     caller is blocked meanwhile, in steps of half a second. */
  atomic_store(&device->stopThreads, 1);
  while (atomic_load(&device->waitThread) != 0)
    usleep(500000);
  while (atomic_load(&device->pollThread) != 0)
    usleep(500000);
  if (device->transport == kTransportUSB)
    USBRemoveDevice(device);
  else
    FWRemoveDevice(device);
}

void VireonDeviceInterestCallback(void* refcon, io_service_t service, natural_t messageType, void* messageArgument)
{
  ButtonDevice* device = refcon;
  Boolean fireWireOneButton = device->transport == kTransportFireWire && device->family == kFamilyOneButton;
  switch (messageType) {
    case kIOMessageServiceIsTerminated:
      /* The record is freed in here, so nothing after this may use device. */
      VireonRemoveDevice(device);
      break;
    case kIOMessageServicePropertyChange:
      /* One-button FireWire drives report their button as a property change. The permission is
         used up before the press is handled, so further changes are ignored until buttonsAllowed
         is set again. */
      if (fireWireOneButton && device->buttonsAllowed) {
        uintptr_t argument = (uintptr_t)messageArgument;
        if (argument == 0 || argument == 4) {
          device->buttonsAllowed = 0;
          VireonPowerButtonPressed(device);
        }
      }
      break;
    case kIOFWMessageTopologyChanged:
      /* Selector 4 calls off a pending power-off when the bus changes. */
      if (fireWireOneButton)
        IOConnectCallScalarMethod(device->fwConnection, 4, NULL, 0, NULL, NULL);
      break;
    default:
      break;
  }
}

void TessalineStartUp(void)
{
  /* The version stays 0 if Gestalt fails, so a later call tries again. */
  if (runningMacOSVersion == 0) {
    SInt32 version = 0;
    if (Gestalt(gestaltSystemVersion, &version) == noErr)
      runningMacOSVersion = version;
  }
  /* Scripting additions and handlers come before discovery, because discovery sets up drives
     already present and can start their poll threads. */
  EnableScriptingAdditions();
  installAEHandlers();
  gDone = 0;
  VireonStartDeviceInterface();
}
