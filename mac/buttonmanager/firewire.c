/* FireWire drives: the user client of the maker's driver. Selectors:
 * 0 open, 1 close, 2 LED solid / gauge / power off (one-button), 3 LED clear /
 * power off (three-button), 4 abort a pending power-off, 6 read the GUID,
 * 7 and 8 start and stop the LED's blinking; asynchronous method 0 arms the
 * button completions. */
#include "device.h"

static IOReturn FWCall(ButtonDevice* device, UInt32 selector, const UInt64* input, UInt32 inputCount)
{
  return IOConnectCallScalarMethod(device->fwConnection, selector, input, inputCount, NULL, NULL);
}

/* The driver takes an array of scalars; the parameter's own address serves as an array of one,
   valid for the length of this synchronous call. */
static IOReturn FWCallOne(ButtonDevice* device, UInt32 selector, UInt64 value)
{
  return FWCall(device, selector, &value, 1);
}

/* The family test is essential: on a one-button drive selector 2 drives the gauge and the power,
   so an LED value must not reach it. Such drives get 0, which equals success. */
IOReturn FWSetLEDStatus(ButtonDevice* device, UInt32 value)
{
  return device->family == kFamilyThreeButton ? FWCallOne(device, 2, value) : 0;
}

IOReturn FWClearLEDStatus(ButtonDevice* device, UInt32 value)
{
  /* The value matters as much as the selector: LED callers pass 2, while FWPowerOff sends 1
     through the same selector 3 to switch the drive off. */
  return device->family == kFamilyThreeButton ? FWCallOne(device, 3, value) : 0;
}

IOReturn FWStartAutoLEDBlinking(ButtonDevice* device)
{
  return device->family == kFamilyThreeButton ? FWCall(device, 7, NULL, 0) : 0;
}

IOReturn FWStopAutoLEDBlinking(ButtonDevice* device)
{
  return device->family == kFamilyThreeButton ? FWCall(device, 8, NULL, 0) : 0;
}

IOReturn FWFuelGuageChange(ButtonDevice* device)
{
  if (device->family != kFamilyOneButton)
    return 0;
  /* Turns a count into that many low bits, then moves them to bit 16. Three segments give binary
     111, or 7, and the word sent is 0x00870000. Up to seven segments stay below the 0x00800000
     bit. */
  UInt32 segments = (1u << VireonGaugeSegments(device->percentUsed)) - 1;
  return FWCallOne(device, 2, 0x00800000u | (segments << 16));
}

IOReturn FWPowerOff(ButtonDevice* device)
{
  /* The two families use different selectors: the one-button drive takes a word through the
     gauge's selector, the three-button drive a 1 through the LED-clearing one. */
  if (device->family == kFamilyOneButton)
    return FWCallOne(device, 2, 0x01800000u);
  return FWCallOne(device, 3, 1);
}

/* The GUID is a property of the parent registry entry, not of the service itself. 0 stands for any
   failure, and the match callback then skips the drive. */
UInt64 FWGetNembraGUID(io_service_t service)
{
  io_registry_entry_t parent = 0;
  if (IORegistryEntryGetParentEntry(service, kIOServicePlane, &parent) != KERN_SUCCESS || !parent)
    return 0;
  SInt64 guid = 0;
  CFMutableDictionaryRef properties = NULL;
  if (IORegistryEntryCreateCFProperties(parent, &properties, kCFAllocatorDefault, 0) == KERN_SUCCESS && properties) {
    CFTypeRef number = CFDictionaryGetValue(properties, CFSTR("GUID"));
    /* The value is borrowed from the dictionary, so it is checked and converted before properties
       is released. A wrong type or a failed conversion puts guid back to 0. */
    if (!number || CFGetTypeID(number) != CFNumberGetTypeID() ||
        !CFNumberGetValue((CFNumberRef)number, kCFNumberSInt64Type, &guid))
      guid = 0;
    CFRelease(properties);
  }
  IOObjectRelease(parent);
  return (UInt64)guid;
}

int FWRegisterButtonNotification(IONotificationPortRef port, IOAsyncCallback callback, CFRunLoopRef runLoop,
                                 ButtonDevice* device)
{
  CFRunLoopSourceRef source = IONotificationPortGetRunLoopSource(port);
  if (!source) {
    qmt_printf_err("Can't get runloop source");
    return -1;
  }
  /* Start-up has already added this source when the shared port is passed; adding it again to the
     same run loop and mode has no effect. */
  CFRunLoopAddSource(runLoop, source, kCFRunLoopDefaultMode);
  device->asyncPort = IONotificationPortGetMachPort(port);
  UInt64 reference[1] = {0};
  /* Callback and record travel to the driver as plain 64-bit integers, so the record must stay at
     its address while the connection is open. */
  UInt64 input[2] = {(UInt64)(uintptr_t)callback, (UInt64)(uintptr_t)device};
  IOReturn result =
      IOConnectCallAsyncScalarMethod(device->fwConnection, 0, device->asyncPort, reference, 1, input, 2, NULL, NULL);
  /* The result is 1 or -1, not an IOReturn, and the caller compares it with 1. */
  return result == kIOReturnSuccess ? 1 : -1;
}

void FWReceiveEventAsync(void* refcon, IOReturn result, void** args, UInt32 numArgs)
{
  ButtonDevice* device = refcon;
  /* The first argument is a bit mask, and one event triggers at most one action, power before
     manual before automatic. A mask of 6 therefore only powers down. Without arguments the mask is
     0 and nothing happens. */
  UInt32 buttons = numArgs > 0 ? (UInt32)(uintptr_t)args[0] : 0;
  if (buttons & 4)
    VireonPowerButtonPressed(device);
  else if (buttons & 2)
    VireonManualBackupButtonPressed(device);
  else if (buttons & 1)
    VireonAutoBackupButtonPressed(device);
}

/* A drive dropped during its set-up. Nothing refers to the record after this. */
static void FWDropDevice(ButtonDevice* device)
{
  /* The connection is 0 when opening it failed, and then there is nothing to close. */
  if (device->fwConnection)
    IOServiceClose(device->fwConnection);
  VireonReleaseDevice(device);
}

void FWDeviceMatchCallback(void* family, io_iterator_t iterator)
{
  io_service_t service;
  while ((service = IOIteratorNext(iterator)) != 0) {
    ButtonDevice* device = VireonNewDevice((UInt8)(uintptr_t)family, kTransportFireWire);
    if (!device) {
      IOObjectRelease(service);
      /* Failures skip to the next service instead of leaving the loop, because the notification is
         armed again only when the iterator has been emptied. */
      continue;
    }
    if (device->family == kFamilyOneButton) {
      UInt64 guid = FWGetNembraGUID(service);
      if (guid == 0) {
        IOObjectRelease(service);
        /* Nothing is registered or opened yet, so freeing the bare record is enough. */
        VireonFreeDevice(device);
        continue;
      }
      /* Splits the 64 bits: 0x0011223344556677 gives guidLow 0x44556677 and guidHigh 0x00112233. */
      device->guidLow = (UInt32)guid;
      device->guidHigh = (UInt32)(guid >> 32);
    }
    if (IOServiceAddInterestNotification(notificationObject, service, kIOGeneralInterest, VireonDeviceInterestCallback,
                                         device, &device->interestNotification) != KERN_SUCCESS)
      qmt_printf_err("no interest notification for the FireWire drive\n");
    kern_return_t opened = IOServiceOpen(service, mach_task_self(), 0, &device->fwConnection);
    /* The service reference is no longer needed, whether or not the connection was opened, so one
       release covers both outcomes. */
    IOObjectRelease(service);
    if (opened != KERN_SUCCESS) {
      device->fwConnection = 0;
      FWDropDevice(device);
      continue;
    }
    if (FWCall(device, 0, NULL, 0) != kIOReturnSuccess) {
      FWDropDevice(device);
      continue;
    }
    /* Only three-button drives use the asynchronous completions; a one-button drive's presses come
       in through VireonDeviceInterestCallback. */
    if (device->family == kFamilyThreeButton &&
        FWRegisterButtonNotification(notificationObject, FWReceiveEventAsync, CFRunLoopGetCurrent(), device) != 1) {
      FWDropDevice(device);
      continue;
    }
    device->hidDeviceInterface = NULL;
    device->hidQueue = NULL;
    atomic_store(&device->ledState, kLedOff);
    atomic_store(&device->autoPending, 0);
    device->percentUsed = 0;
    device->buttonsAllowed = 0;

    if (device->family == kFamilyOneButton) {
      /* A one-button drive gets its timers and has any pending power-off called off. It has no
         poll thread, as it has no schedule LED to keep up to date. */
      VireonStartButtonTimers(device, TRUE);
      FWCall(device, 4, NULL, 0);
      continue;
    }
    UInt32 words[2] = {0, 0};
    size_t size = sizeof words;
    if (IOConnectCallStructMethod(device->fwConnection, 6, NULL, 0, words, &size) != kIOReturnSuccess)
      continue; /* keeps its button events, without GUID and poll thread */
    /* The driver returns the high word first. */
    device->guidHigh = words[0];
    device->guidLow = words[1];
    /* Brings the LED in line with the kLedOff stored above. The poll thread sends commands only on
       a difference, so an LED left on would otherwise stay on. */
    FWClearLEDStatus(device, 2);
    atomic_store(&device->stopThreads, 0);
    VireonStartPollThread(device);
  }
}

void FWRemoveDevice(ButtonDevice* device)
{
  /* The driver's own close goes through the connection, so it has to precede IOServiceClose. Both
     threads must have ended before this runs, as VireonRemoveDevice sees to. */
  FWCall(device, 1, NULL, 0);
  IOServiceClose(device->fwConnection);
  /* asyncPort is the Mach port of the shared notification port: it stays,
   * for the notifications of every other drive. */
  device->asyncPort = 0;
  VireonReleaseDevice(device);
}
