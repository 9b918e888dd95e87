/* The drive's volumes: lookup by the drive's location token in the registry
 * path of each volume's whole media, eject before power-down, space gauge. */
#include "device.h"

#include <stdio.h>
#include <string.h>
#include <syslog.h>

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

/* kVolumeUnreadable: the volume is there but could not be looked at, so
 * nobody can tell which drive it lies on; err tells why. kVolumeNoDevice: a
 * volume on no local device (a server's), which lies on no drive. */
enum { kVolumeEnd = -1, kVolumeUnreadable = 0, kVolumeRead = 1, kVolumeNoDevice = 2 };

static int VireonReadVolume(UInt32 index, FSVolumeInfoBitmap which, VolumeEntry* volume, OSErr* why)
{
  FSVolumeInfo info;
  HFSUniStr255 name;
  volume->vRefNum = 0;
  volume->name[0] = 0;
  volume->path[0] = 0;
  *why = noErr;
  OSErr err = FSGetVolumeInfo(kFSInvalidVolumeRefNum, index, &volume->vRefNum, which, &info, &name, NULL);
  if (err == nsvErr)
    return kVolumeEnd;
  if (err != noErr) {
    volume->vRefNum = 0;
    *why = err;
    return kVolumeUnreadable;
  }
  /* The name first: it tells which volume held a drive whose parameters
   * could not be read. */
  CFStringRef text = CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, name.length);
  if (text) {
    if (!CFStringGetCString(text, volume->name, sizeof volume->name, kCFStringEncodingUTF8))
      volume->name[0] = 0;
    CFRelease(text);
  }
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
  if (err != noErr) {
    *why = err;
    return kVolumeUnreadable;
  }
  if (!parms.vMDeviceID)
    return kVolumeNoDevice;
  volume->totalBytes = info.totalBytes;
  volume->freeBytes = info.freeBytes;
  GetAdditionalVolumeInfo(masterPort, (const char*)parms.vMDeviceID, volume->path);
  /* A device whose disk is not in the registry could be any drive's. */
  if (!volume->path[0])
    return kVolumeUnreadable;
  return kVolumeRead;
}

/* What keeps a drive on, in the system log; why is the system's error, or
 * noErr for a volume whose disk is not in the registry. */
static void VireonLogVolumeHeld(const VolumeEntry* volume, UInt32 index, OSErr why, const char* what)
{
  char error[32] = " (no disk in the registry)";
  if (why != noErr)
    snprintf(error, sizeof error, " (error %d)", why);
  if (volume->vRefNum)
    syslog(LOG_WARNING, "the drive stays on: volume %d \"%s\" %s%s", volume->vRefNum, volume->name, what, error);
  else
    syslog(LOG_WARNING, "the drive stays on: volume number %u of the list %s%s", (unsigned)index, what, error);
}

/* why: the unmount's error when it failed. */
static int VireonUnmountAndEject(FSVolumeRefNum vRefNum, Boolean* scheduled, Boolean* inUse, OSStatus* why)
{
  Boolean volumeScheduled = FALSE;
  if (SendEvent('IsSc', vRefNum, &volumeScheduled) == noErr && volumeScheduled)
    *scheduled = TRUE;
  OSStatus err;
  if (runningMacOSVersion <= 0x101F) {
    err = UnmountVol(NULL, vRefNum);
    if (err == noErr)
      return 1;
  } else {
    pid_t dissenter = 0;
    err = FSUnmountVolumeSync(vRefNum, 0, &dissenter);
    if (err == noErr) {
      FSEjectVolumeSync(vRefNum, 0, &dissenter);
      return 1;
    }
  }
  *why = err;
  *inUse = TRUE;
  return 0;
}

int hvcDriveUnmountAndEject(FSVolumeRefNum vRefNum, Boolean* scheduled, Boolean* inUse)
{
  OSStatus why = noErr;
  return VireonUnmountAndEject(vRefNum, scheduled, inUse, &why);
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

SInt16 hvcHandleButtonPress(ButtonDevice* device, Boolean unmount, Boolean* scheduled, Boolean* inUse)
{
  char token[32];
  VireonDeviceToken(device, token, sizeof token);
  SInt16 first = 0;
  VolumeEntry volume;
  for (UInt32 index = 1;;) {
    OSErr why = noErr;
    int read = VireonReadVolume(index, kFSVolInfoFSInfo, &volume, &why);
    if (read == kVolumeEnd)
      break;
    /* The drive goes off only once every volume that may lie on it is
     * unmounted: one that cannot be looked at holds it as a busy one does. */
    if (read == kVolumeUnreadable && unmount) {
      VireonLogVolumeHeld(&volume, index, why, "could not be read");
      *inUse = TRUE;
      break;
    }
    if (read != kVolumeRead || !hvcFindLocationFromString(volume.path, token)) {
      index++;
      continue;
    }
    if (first == 0)
      first = volume.vRefNum;
    if (unmount) {
      OSStatus refused = noErr;
      if (VireonUnmountAndEject(volume.vRefNum, scheduled, inUse, &refused))
        continue; /* the list has moved up: the same index names the next volume */
      VireonLogVolumeHeld(&volume, index, (OSErr)refused, "could not be unmounted");
      *inUse = TRUE;
      break;
    }
    Boolean volumeScheduled = FALSE;
    /* A schedule nobody can confirm is shown as none: a solid LED would
     * promise a backup. */
    if (SendEvent('IsSc', volume.vRefNum, &volumeScheduled) != noErr)
      volumeScheduled = FALSE;
    if (volumeScheduled)
      *scheduled = TRUE;
    VireonFollowSchedule(device, volumeScheduled);
    index++;
  }
  return first;
}

SInt16 hvcHandleManualButtonPress(ButtonDevice* device, Boolean* scheduled)
{
  Boolean inUse = FALSE;
  return hvcHandleButtonPress(device, FALSE, scheduled, &inUse);
}

SInt16 hvcHandleAutoButtonPress(ButtonDevice* device, Boolean* scheduled)
{
  Boolean inUse = FALSE;
  return hvcHandleButtonPress(device, FALSE, scheduled, &inUse);
}

SInt16 hvcHandlePowerButtonPress(ButtonDevice* device, Boolean* scheduled, Boolean* inUse)
{
  return hvcHandleButtonPress(device, TRUE, scheduled, inUse);
}

void hvcCalculateSpaceUsed(CFRunLoopTimerRef timer, void* info)
{
  ButtonDevice* device = info;
  char token[32];
  VireonDeviceToken(device, token, sizeof token);
  UInt64 total = 0, freeBytes = 0;
  VolumeEntry volume;
  for (UInt32 index = 1;; index++) {
    OSErr why = noErr;
    int read = VireonReadVolume(index, kFSVolInfoFSInfo | kFSVolInfoSizes, &volume, &why);
    if (read == kVolumeEnd)
      break;
    if (read == kVolumeRead && hvcFindLocationFromString(volume.path, token)) {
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
