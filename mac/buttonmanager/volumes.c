/* The drive's volumes: lookup by the drive's location token in the registry
 * path of each volume's whole media, eject before power-down, space gauge. */
#include "device.h"

#include <stdio.h>
#include <string.h>

#define kPathSize 512
#define kNameSize 256

int VireonGaugeSegments(int percentUsed)
{
  if (percentUsed <= 0)
    return 0;
  if (percentUsed >= 100)
    return 6;
  return (percentUsed * 6 + 99) / 100;
}

/* "" for a drive without location or GUID: such a drive owns no volume. */
static void VireonDeviceToken(const ButtonDevice* device, char* token, size_t size)
{
  token[0] = 0;
  if (device->transport == kTransportUSB) {
    if (device->locationID)
      snprintf(token, size, "%lx", (unsigned long)device->locationID);
  } else {
    unsigned long long guid = ((unsigned long long)device->guidHigh << 32) | device->guidLow;
    if (guid)
      snprintf(token, size, "%llx", guid);
  }
}

int hvcFindLocationFromString(const char* registryPath, const char* token)
{
  size_t tokenLength = strlen(token);
  if (tokenLength == 0 || strcmp(token, "0") == 0)
    return 0;
  const char* separators = "@/ \r\n";
  const char* p = registryPath;
  while (*p) {
    size_t length = strcspn(p, separators);
    if (length == tokenLength && strncmp(p, token, length) == 0)
      return 1;
    p += length;
    if (*p)
      p++;
  }
  return 0;
}

Boolean IsWholeMedia(io_service_t service)
{
  if (!IOObjectConformsTo(service, kIOMediaClass))
    return FALSE;
  CFTypeRef whole = IORegistryEntryCreateCFProperty(service, CFSTR(kIOMediaWholeKey), kCFAllocatorDefault, 0);
  Boolean isWhole = whole && CFGetTypeID(whole) == CFBooleanGetTypeID() && CFBooleanGetValue((CFBooleanRef)whole);
  if (whole)
    CFRelease(whole);
  return isWhole;
}

Boolean FindWholeMedia(io_service_t service, char* registryPath)
{
  if (IsWholeMedia(service))
    return IORegistryEntryGetPath(service, kIOServicePlane, registryPath) == KERN_SUCCESS;
  io_iterator_t parents = 0;
  if (IORegistryEntryGetParentIterator(service, kIOServicePlane, &parents) != KERN_SUCCESS)
    return FALSE;
  Boolean found = FALSE;
  io_registry_entry_t parent;
  while (!found && (parent = IOIteratorNext(parents)) != 0) {
    found = FindWholeMedia(parent, registryPath);
    IOObjectRelease(parent);
  }
  IOObjectRelease(parents);
  return found;
}

void GetAdditionalVolumeInfo(mach_port_t master, const char* bsdName, char* registryPath)
{
  registryPath[0] = 0;
  io_iterator_t services = 0;
  if (IOServiceGetMatchingServices(master, IOBSDNameMatching(master, 0, bsdName), &services) != KERN_SUCCESS)
    return;
  io_service_t service = IOIteratorNext(services);
  if (service) {
    if (!FindWholeMedia(service, registryPath))
      registryPath[0] = 0;
    IOObjectRelease(service);
  }
  IOObjectRelease(services);
}

typedef struct {
  FSVolumeRefNum vRefNum;
  char name[kNameSize];
  UInt64 totalBytes, freeBytes;
  char path[kPathSize];
} VolumeEntry;

enum { kVolumeEnd = -1, kVolumeSkip = 0, kVolumeRead = 1 };

static int VireonReadVolume(UInt32 index, FSVolumeInfoBitmap which, VolumeEntry* volume)
{
  FSVolumeInfo info;
  HFSUniStr255 name;
  OSErr err = FSGetVolumeInfo(kFSInvalidVolumeRefNum, index, &volume->vRefNum, which, &info, &name, NULL);
  if (err == nsvErr)
    return kVolumeEnd;
  if (err != noErr)
    return kVolumeSkip;
  GetVolParmsInfoBuffer parms;
  memset(&parms, 0, sizeof parms);
  HParamBlockRec pb;
  memset(&pb, 0, sizeof pb);
  pb.ioParam.ioVRefNum = volume->vRefNum;
  pb.ioParam.ioBuffer = (Ptr)&parms;
  pb.ioParam.ioReqCount = sizeof parms;
  err = PBHGetVolParmsSync(&pb);
  if (err == nsvErr)
    return kVolumeEnd;
  if (err != noErr || !parms.vMDeviceID)
    return kVolumeSkip;
  volume->name[0] = 0;
  CFStringRef text = CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, name.length);
  if (text) {
    if (!CFStringGetCString(text, volume->name, sizeof volume->name, kCFStringEncodingUTF8))
      volume->name[0] = 0;
    CFRelease(text);
  }
  volume->totalBytes = info.totalBytes;
  volume->freeBytes = info.freeBytes;
  GetAdditionalVolumeInfo(masterPort, (const char*)parms.vMDeviceID, volume->path);
  return kVolumeRead;
}

int hvcDriveUnmountAndEject(FSVolumeRefNum vRefNum, Boolean* scheduled, Boolean* inUse)
{
  Boolean volumeScheduled = FALSE;
  if (SendEvent('IsSc', vRefNum, &volumeScheduled) == noErr && volumeScheduled)
    *scheduled = TRUE;
  if (runningMacOSVersion <= 0x101F) {
    if (UnmountVol(NULL, vRefNum) == noErr)
      return 1;
  } else {
    pid_t dissenter = 0;
    if (FSUnmountVolumeSync(vRefNum, 0, &dissenter) == noErr) {
      FSEjectVolumeSync(vRefNum, 0, &dissenter);
      return 1;
    }
  }
  *inUse = TRUE;
  return 0;
}

/* Brings the LED in line with one volume's schedule (query mode). */
static void VireonFollowSchedule(ButtonDevice* device, Boolean volumeScheduled)
{
  Boolean fireWire = device->transport == kTransportFireWire;
  if (volumeScheduled) {
    if (atomic_load(&device->ledState) == kLedOff) {
      if (fireWire && atomic_load(&device->autoPending))
        FWStopAutoLEDBlinking(device);
      VireonLEDSolid(device);
      atomic_store(&device->ledState, kLedScheduled);
      atomic_store(&device->autoPending, 0);
    }
  } else if (atomic_load(&device->ledState) != kLedOff) {
    if (fireWire && atomic_load(&device->autoPending))
      FWStopAutoLEDBlinking(device);
    VireonLEDClear(device);
    atomic_store(&device->autoPending, 0);
    atomic_store(&device->ledState, kLedOff);
  }
}

SInt16 hvcHandleButtonPress(ButtonDevice* device, Boolean unmount, Boolean* scheduled, Boolean* inUse,
                            Boolean* answered)
{
  char token[32];
  VireonDeviceToken(device, token, sizeof token);
  SInt16 first = 0;
  VolumeEntry volume;
  for (UInt32 index = 1;;) {
    int read = VireonReadVolume(index, kFSVolInfoFSInfo, &volume);
    if (read == kVolumeEnd)
      break;
    if (read == kVolumeSkip || !volume.path[0] || !hvcFindLocationFromString(volume.path, token)) {
      index++;
      continue;
    }
    if (first == 0)
      first = volume.vRefNum;
    if (unmount) {
      if (hvcDriveUnmountAndEject(volume.vRefNum, scheduled, inUse))
        continue; /* the list has moved up: the same index names the next volume */
      *inUse = TRUE;
      break;
    }
    Boolean volumeScheduled = FALSE;
    /* An unanswered question leaves the LED as it is. */
    if (SendEvent('IsSc', volume.vRefNum, &volumeScheduled) == noErr) {
      if (answered)
        *answered = TRUE;
      if (volumeScheduled)
        *scheduled = TRUE;
      VireonFollowSchedule(device, volumeScheduled);
    }
    index++;
  }
  return first;
}

SInt16 hvcHandleManualButtonPress(ButtonDevice* device, Boolean* scheduled)
{
  Boolean inUse = FALSE;
  return hvcHandleButtonPress(device, FALSE, scheduled, &inUse, NULL);
}

SInt16 hvcHandleAutoButtonPress(ButtonDevice* device, Boolean* scheduled)
{
  Boolean inUse = FALSE;
  return hvcHandleButtonPress(device, FALSE, scheduled, &inUse, NULL);
}

SInt16 hvcHandlePowerButtonPress(ButtonDevice* device, Boolean* scheduled, Boolean* inUse)
{
  return hvcHandleButtonPress(device, TRUE, scheduled, inUse, NULL);
}

void hvcCalculateSpaceUsed(CFRunLoopTimerRef timer, void* info)
{
  ButtonDevice* device = info;
  char token[32];
  VireonDeviceToken(device, token, sizeof token);
  UInt64 total = 0, freeBytes = 0;
  VolumeEntry volume;
  for (UInt32 index = 1;; index++) {
    int read = VireonReadVolume(index, kFSVolInfoFSInfo | kFSVolInfoSizes, &volume);
    if (read == kVolumeEnd)
      break;
    if (read == kVolumeRead && volume.path[0] && hvcFindLocationFromString(volume.path, token)) {
      total += volume.totalBytes;
      freeBytes += volume.freeBytes;
    }
  }
  device->percentUsed = total ? (SInt8)(100 - freeBytes * 100 / total) : 0;
  if (device->transport == kTransportUSB)
    USBVireonHIDEventSend(device, kCmdFuelGauge);
  else
    FWFuelGuageChange(device);
}

void hvcAllowButtons(CFRunLoopTimerRef timer, void* info) { ((ButtonDevice*)info)->buttonsAllowed = 1; }

void VireonStartButtonTimers(ButtonDevice* device, Boolean gaugeAtOnce)
{
  CFRunLoopRef mainLoop = GetCFRunLoopFromEventLoop(GetMainEventLoop());
  CFRunLoopTimerContext context = {0, device, NULL, NULL, NULL};
  CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  device->spaceTimer = CFRunLoopTimerCreate(kCFAllocatorDefault, now, 30.0, 0, 0, hvcCalculateSpaceUsed, &context);
  CFRunLoopAddTimer(mainLoop, device->spaceTimer, kCFRunLoopDefaultMode);
  if (gaugeAtOnce)
    FWFuelGuageChange(device); /* every segment off until the timer has measured */
  device->allowButtonsTimer = CFRunLoopTimerCreate(kCFAllocatorDefault, now + 3.0, 0, 0, 0, hvcAllowButtons, &context);
  CFRunLoopAddTimer(mainLoop, device->allowButtonsTimer, kCFRunLoopDefaultMode);
}
