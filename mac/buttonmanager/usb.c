/* USB drives: the HID device and its queue, the button cookies, output reports. */
#include "device.h"

/* Leaves *value untouched when the key is missing or holds something other than a number, so a
   caller must test the result or set a default first. */
static Boolean VireonGetNumber(CFDictionaryRef dict, CFStringRef key, SInt32* value)
{
  CFTypeRef number = CFDictionaryGetValue(dict, key);
  if (!number || CFGetTypeID(number) != CFNumberGetTypeID())
    return FALSE;
  CFNumberGetValue((CFNumberRef)number, kCFNumberSInt32Type, value);
  return TRUE;
}

/* Keeps the cookie by which the queue later names a button element. An element lacking any of the
   three numbers is skipped, and a second element with the same usage overwrites the first one's
   cookie. */
void VireonStoreImportantCookies(CFDictionaryRef element, ButtonDevice* device)
{
  SInt32 cookie, usage, usagePage;
  if (!VireonGetNumber(element, CFSTR(kIOHIDElementCookieKey), &cookie) ||
      !VireonGetNumber(element, CFSTR(kIOHIDElementUsageKey), &usage) ||
      !VireonGetNumber(element, CFSTR(kIOHIDElementUsagePageKey), &usagePage))
    return;
  /* Usages 0xA6, 0xA7 and 0xA9 fill slots 0, 1 and 2; 0xA8 matches nothing here. A slot whose
     usage never turns up is not written. */
  if (usagePage == 0xFFA0) {
    if (usage == 0xA6)
      device->buttonCookie[0] = (IOHIDElementCookie)cookie;
    else if (usage == 0xA7)
      device->buttonCookie[1] = (IOHIDElementCookie)cookie;
    else if (usage == 0xA9)
      device->buttonCookie[2] = (IOHIDElementCookie)cookie;
  } else if (usagePage == 9 && usage == 3) {
    device->singleButtonCookie = (IOHIDElementCookie)cookie;
  }
}

/* An element's nested elements are walked before the element itself. */
static void VireonShowDictionaryElement(CFDictionaryRef element, ButtonDevice* device)
{
  CFTypeRef nested = CFDictionaryGetValue(element, CFSTR(kIOHIDElementKey));
  /* VireonCFArrayShow calls back into this function for each dictionary it finds, so the two
     recurse through nested collections of any depth. */
  if (nested && CFGetTypeID(nested) == CFArrayGetTypeID())
    VireonCFArrayShow((CFArrayRef)nested, device);
  VireonStoreImportantCookies(element, device);
}

void VireonCFArrayShow(CFArrayRef elements, ButtonDevice* device)
{
  for (CFIndex i = 0; i < CFArrayGetCount(elements); i++) {
    CFTypeRef element = CFArrayGetValueAtIndex(elements, i);
    if (CFGetTypeID(element) == CFDictionaryGetTypeID())
      VireonShowDictionaryElement((CFDictionaryRef)element, device);
  }
}

/* Has to run before USBStartEventInterface, which adds to the queue only the elements whose
   cookies this walk has stored. */
void USBGetHIDProperties(io_service_t service, ButtonDevice* device)
{
  CFMutableDictionaryRef properties = NULL;
  if (IORegistryEntryCreateCFProperties(service, &properties, kCFAllocatorDefault, 0) != KERN_SUCCESS || !properties) {
    PrintErrMsg("Failed to create properties via IORegistryEntryCreateCFProperties.");
    return;
  }
  SInt32 location = 0;
  /* Two keys are tried for the location. With neither, the location is 0, for which the volume
     lookup builds an empty token, so the drive matches no volume. */
  if (!VireonGetNumber(properties, CFSTR(kIOHIDLocationIDKey), &location) &&
      !VireonGetNumber(properties, CFSTR("locationID"), &location))
    location = 0;
  device->locationID = (UInt32)location;
  CFTypeRef elements = CFDictionaryGetValue(properties, CFSTR(kIOHIDElementKey));
  if (elements && CFGetTypeID(elements) == CFArrayGetTypeID())
    VireonCFArrayShow((CFArrayRef)elements, device);
  /* The dictionary is owned here, while the values taken from it are only borrowed. It can go only
     after the element walk. */
  CFRelease(properties);
}

/* Goes through a temporary plug-in object to get the HID interface. The caller owns the returned
   reference; NULL means that either step failed and that nothing is left to release. */
IOHIDDeviceInterface122** USBCreateHIDInterface(io_service_t service)
{
  io_name_t className;
  PrintErrMsgIfIOErr(IOObjectGetClass(service, className), "Failed to get class name.");
  IOCFPlugInInterface** plugIn = NULL;
  SInt32 score = 0;
  IOReturn result =
      IOCreatePlugInInterfaceForService(service, kIOHIDDeviceUserClientTypeID, kIOCFPlugInInterfaceID, &plugIn, &score);
  if (result != kIOReturnSuccess || !plugIn) {
    PrintErrMsg("Failed to create **plugInInterface via IOCreatePlugInInterfaceForService.");
    return NULL;
  }
  IOHIDDeviceInterface122** hid = NULL;
  HRESULT answer = (*plugIn)->QueryInterface(plugIn, CFUUIDGetUUIDBytes(kIOHIDDeviceInterfaceID122), (LPVOID*)&hid);
  if (answer != S_OK || !hid) {
    PrintErrMsg("Couldn\xD5t query HID class device interface from plugInInterface");
    hid = NULL;
  }
  (*plugIn)->Release(plugIn);
  return hid;
}

/* Order matters: the queue is created before elements are added, and the callout is set before the
   start so that no early press is missed. Without a queue the function returns early, and output
   reports still work because they go through the device interface. */
void USBStartEventInterface(ButtonDevice* device)
{
  IOHIDDeviceInterface122** hid = device->hidDeviceInterface;
  IOHIDQueueInterface** queue = (*hid)->allocQueue(hid);
  device->hidQueue = queue;
  if (!queue)
    return;
  (*queue)->create(queue, 0, 8);
  if (device->family == kFamilyThreeButton) {
    /* A cookie of 0 counts as not found and is left out of the queue. */
    for (int i = 0; i < 3; i++)
      if (device->buttonCookie[i])
        (*queue)->addElement(queue, device->buttonCookie[i], 0);
  } else if (device->singleButtonCookie) {
    (*queue)->addElement(queue, device->singleButtonCookie, 0);
  }
  if ((*queue)->createAsyncPort(queue, &device->asyncPort) != kIOReturnSuccess)
    qmt_printf_err("no asynchronous port for the queue\n");
  CFRunLoopSourceRef source = NULL;
  if ((*queue)->createAsyncEventSource(queue, &source) == kIOReturnSuccess && source) {
    /* The source goes on the main run loop, so button events are handled on the same thread as the
       timers and the other callbacks. */
    CFRunLoopRef mainLoop = GetCFRunLoopFromEventLoop(GetMainEventLoop());
    if (!CFRunLoopContainsSource(mainLoop, source, kCFRunLoopDefaultMode))
      CFRunLoopAddSource(mainLoop, source, kCFRunLoopDefaultMode);
  } else {
    qmt_printf_err("no asynchronous event source for the queue\n");
  }
  (*queue)->setEventCallout(queue, USBReceiveEventAsync, queue, device);
  (*queue)->start(queue);
}

/* The queue was registered as target and the device as the extra pointer, so the record arrives in
   the third argument. */
void USBReceiveEventAsync(void* target, IOReturn result, void* device, void* sender)
{
  USBProcessNodeEventQueue(device);
}

/* Drains the queue, because one callout may stand for several events. With a zero time limit and a
   zero timeout getNextEvent does not wait, and the loop ends at the first call that yields no
   event. */
void USBProcessNodeEventQueue(ButtonDevice* device)
{
  IOHIDQueueInterface** queue = device->hidQueue;
  IOHIDEventStruct event;
  AbsoluteTime noLimit = {0, 0};
  while ((*queue)->getNextEvent(queue, &event, noLimit, 0) == kIOReturnSuccess) {
    if (device->family == kFamilyThreeButton) {
      /* The buttons are the bits of the value of the element with cookie 2. */
      if (event.elementCookie != 2 || event.value == 0)
        continue;
      /* Several bits may be set at once: a value of 5 handles power first and then auto backup. */
      if (event.value & 4)
        VireonPowerButtonPressed(device);
      if (event.value & 1)
        VireonAutoBackupButtonPressed(device);
      if (event.value & 2)
        VireonManualBackupButtonPressed(device);
    } else {
      /* Events arriving while buttonsAllowed is 0 are taken off the queue and dropped, not kept
         for later. The flag is cleared before the press is handled, so further presses have no
         effect until hvcAllowButtons sets it again. */
      if (!device->buttonsAllowed)
        continue;
      if (event.elementCookie == device->singleButtonCookie) {
        device->buttonsAllowed = 0;
        VireonPowerButtonPressed(device);
      }
    }
  }
}

/* Returns 0, which is also the success code, for a command the family has no report for; nothing
   is sent then. The three-button family has no gauge, and the one-button family takes only
   power-off and gauge. */
IOReturn USBVireonHIDEventSend(ButtonDevice* device, int command)
{
  UInt8 report[2];
  if (device->family == kFamilyThreeButton) {
    if (command == kCmdFuelGauge)
      return 0;
    report[0] = (UInt8)command;
    report[1] = 0;
  } else if (command == kCmdPowerOff) {
    report[0] = 1;
    report[1] = 0x80;
  } else if (command == kCmdFuelGauge) {
    report[0] = 0;
    /* The low bits light one segment each, above a fixed 0x80. At 50 percent used
       VireonGaugeSegments gives 3, (1 << 3) - 1 is 7, and the byte is 0x87; an empty drive gives
       0x80 and a full one 0xBF. */
    report[1] = (UInt8)(0x80 | ((1u << VireonGaugeSegments(device->percentUsed)) - 1));
  } else {
    return 0;
  }
  IOHIDDeviceInterface122** hid = device->hidDeviceInterface;
  /* Without a callback the call is synchronous, so the report buffer may live on the stack. */
  return (*hid)->setReport(hid, kIOHIDReportTypeOutput, 0, report, sizeof report, 0xFFFFFFFF, NULL, NULL, NULL);
}

void USBPowerDown(ButtonDevice* device) { USBVireonHIDEventSend(device, kCmdPowerOff); }

/* The iterator must be read until it returns 0, since IOKit reports later arrivals only after it
   has been emptied. That is why each failure continues with the next service instead of returning.
   The family travels as the value of the pointer argument. */
void USBDeviceMatchCallback(void* family, io_iterator_t iterator)
{
  io_service_t service;
  while ((service = IOIteratorNext(iterator)) != 0) {
    ButtonDevice* device = VireonNewDevice((UInt8)(uintptr_t)family, kTransportUSB);
    if (!device) {
      IOObjectRelease(service);
      continue;
    }
    USBGetHIDProperties(service, device);
    device->hidDeviceInterface = USBCreateHIDInterface(service);
    /* No timer or notification refers to the record yet, so it can simply be freed. */
    if (!device->hidDeviceInterface) {
      IOObjectRelease(service);
      VireonFreeDevice(device);
      continue;
    }
    /* Started only once the HID interface is set, because the gauge timer sends its report through
       it. */
    if (device->family == kFamilyOneButton)
      VireonStartButtonTimers(device, FALSE);

    if (IOServiceAddInterestNotification(notificationObject, service, kIOGeneralInterest, VireonDeviceInterestCallback,
                                         device, &device->interestNotification) != KERN_SUCCESS)
      qmt_printf_err("no interest notification for the HID device\n");
    kern_return_t released = IOObjectRelease(service);
    if (released != KERN_SUCCESS) {
      PrintErrMsgIfIOErr(released, "Error releasing HID device");
      (*device->hidDeviceInterface)->Release(device->hidDeviceInterface);
      VireonReleaseDevice(device);
      continue;
    }
    IOHIDDeviceInterface122** hid = device->hidDeviceInterface;
    if ((*hid)->open(hid, 0) != kIOReturnSuccess)
      qmt_printf_err("cannot open the HID device\n");
    USBStartEventInterface(device);
    USBVireonHIDEventSend(device, kCmdLEDClear);
    atomic_store(&device->stopThreads, 0);
    if (device->family == kFamilyThreeButton)
      VireonStartPollThread(device);
  }
}

/* Takes things down from the event side inwards: the queue stops, its source leaves the run loop,
   the port goes, and then the queue and the device interface. The source is asked from the queue,
   so this must happen before the queue is disposed of. The record needs its HID interface set;
   matching keeps no record without one. */
void USBRemoveDevice(ButtonDevice* device)
{
  IOHIDQueueInterface** queue = device->hidQueue;
  if (queue) {
    (*queue)->stop(queue);
    CFRunLoopSourceRef source = (*queue)->getAsyncEventSource(queue);
    if (source) {
      CFRunLoopRef mainLoop = GetCFRunLoopFromEventLoop(GetMainEventLoop());
      if (CFRunLoopContainsSource(mainLoop, source, kCFRunLoopDefaultMode))
        CFRunLoopRemoveSource(mainLoop, source, kCFRunLoopDefaultMode);
      CFRelease(source);
    }
  }
  if (device->asyncPort)
    mach_port_deallocate(mach_task_self(), device->asyncPort);
  if (queue) {
    (*queue)->dispose(queue);
    (*queue)->Release(queue);
  }
  IOHIDDeviceInterface122** hid = device->hidDeviceInterface;
  (*hid)->close(hid);
  (*hid)->Release(hid);
  /* The three-button family has no timers: only timers that exist are invalidated. */
  VireonReleaseDevice(device);
}
