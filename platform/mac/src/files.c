/* The File Manager's volumes, each with its media in the IOKit registry. */
#include "io_internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct MacSimVolume {
  char name[256];
  FSVolumeRefNum vRefNum;
  char bsdName[64];
  UInt64 totalBytes, freeBytes;
  Boolean mounted, busy;
  /* These results start as zero, which is noErr, so a new volume works until a test sets an error. */
  OSStatus ejectResult;
  OSErr infoResult, parmsResult;
  struct MacSimVolume* next; /* in the order added */
};

static MacSimVolume* g_volumes;

MacSimVolume* MacSimAddVolume(const char* name, FSVolumeRefNum vRefNum, const char* bsdName, const char* wholeMediaPath,
                              UInt64 totalBytes, UInt64 freeBytes)
{
  MacSimVolume* v = calloc(1, sizeof *v);
  if (!v)
    mac_fatal("out of memory");
  snprintf(v->name, sizeof v->name, "%s", name);
  snprintf(v->bsdName, sizeof v->bsdName, "%s", bsdName);
  v->vRefNum = vRefNum;
  v->totalBytes = totalBytes;
  v->freeBytes = freeBytes;
  v->mounted = TRUE;

  mac_lock();
  /* The pieces of the path after the plane's name become the chain of entries. */
  const char* p = strchr(wholeMediaPath, ':');
  /* Skips the plane's name and the colon; a path without a colon is used whole. */
  p = p ? p + 1 : wholeMediaPath;
  Entry* parent = NULL;
  char piece[128];
  while (*p) {
    while (*p == '/')
      p++;
    size_t n = strcspn(p, "/");
    if (n == 0)
      break;
    snprintf(piece, sizeof piece, "%.*s", (int)n, p);
    p += n;
    /* Trailing slashes do not count as a further piece, so "a/b/" still ends at b. */
    Boolean last = *p == 0 || strspn(p, "/") == strlen(p);
    /* Each new entry becomes the parent of the next. For "X:/a/b", a is created first, then b
       under it as the whole media. */
    parent = io_entry_create_locked(parent, piece, last ? kIOMediaClass : "IOService", NULL);
    /* The value is passed with a reference of its own, like the newly created string below;
       neither is released here. */
    if (last)
      io_entry_set_locked(parent, kIOMediaWholeKey, CFRetain(kCFBooleanTrue));
    io_publish_locked(parent);
  }
  char partition[128];
  snprintf(partition, sizeof partition, "%s", bsdName);
  /* The volume's own partition hangs under the whole media and carries the BSD name. */
  Entry* media = io_entry_create_locked(parent, partition, kIOMediaClass, NULL);
  io_entry_set_locked(media, kIOMediaWholeKey, CFRetain(kCFBooleanFalse));
  io_entry_set_locked(media, kIOBSDNameKey, CFStringCreateWithCString(NULL, bsdName, kCFStringEncodingUTF8));
  io_publish_locked(media);

  MacSimVolume** link = &g_volumes;
  /* Added at the tail, because FSGetVolumeInfo numbers the volumes in this order. */
  while (*link)
    link = &(*link)->next;
  *link = v;
  mac_unlock();
  return v;
}

void MacSimSetVolumeBusy(MacSimVolume* volume, Boolean busy)
{
  mac_lock();
  volume->busy = busy;
  mac_unlock();
}

void MacSimSetVolumeEjectResult(MacSimVolume* volume, OSStatus result)
{
  mac_lock();
  volume->ejectResult = result;
  mac_unlock();
}

void MacSimSetVolumeInfoResult(MacSimVolume* volume, OSErr result)
{
  mac_lock();
  volume->infoResult = result;
  mac_unlock();
}

void MacSimSetVolumeParmsResult(MacSimVolume* volume, OSErr result)
{
  mac_lock();
  volume->parmsResult = result;
  mac_unlock();
}

Boolean MacSimVolumeIsMounted(const MacSimVolume* volume)
{
  mac_lock();
  Boolean mounted = volume->mounted;
  mac_unlock();
  return mounted;
}

void MacSimUnmountVolume(MacSimVolume* volume)
{
  mac_lock();
  /* The record stays in the list, so the caller's pointer remains valid and an eject can still
     find the volume. */
  volume->mounted = FALSE;
  log_line_locked("volume %d: unmounted by the user", volume->vRefNum);
  mac_unlock();
}

/* Frees the records, so pointers returned by MacSimAddVolume must not be used after a reset. */
void volumes_reset_locked(void)
{
  while (g_volumes) {
    MacSimVolume* v = g_volumes;
    g_volumes = v->next;
    free(v);
  }
}

/* Skips unmounted volumes, which the callers then report as nsvErr. */
static MacSimVolume* volume_by_ref_locked(FSVolumeRefNum vRefNum)
{
  for (MacSimVolume* v = g_volumes; v; v = v->next)
    if (v->mounted && v->vRefNum == vRefNum)
      return v;
  return NULL;
}

/* Decodes UTF-8 into UTF-16 code units (characters of the basic plane). */
static UInt16 to_utf16(const char* utf8, UniChar* out, int capacity)
{
  const unsigned char* p = (const unsigned char*)utf8;
  int n = 0;
  while (*p && n < capacity) {
    unsigned c = *p++;
    /* The checks on the following bytes keep a sequence cut off at the end from reading past the
       terminator. 0xE2, 0x80, 0x9C becomes the one unit 0x201C. */
    if (c >= 0xE0 && p[0] && p[1]) {
      c = ((c & 0x0F) << 12) | ((p[0] & 0x3Fu) << 6) | (p[1] & 0x3Fu);
      p += 2;
    } else if (c >= 0xC0 && p[0]) {
      c = ((c & 0x1F) << 6) | (p[0] & 0x3Fu);
      p += 1;
    }
    out[n++] = (UniChar)c;
  }
  return (UInt16)n;
}

OSErr FSGetVolumeInfo(FSVolumeRefNum volume, UInt32 volumeIndex, FSVolumeRefNum* actualVolume,
                      FSVolumeInfoBitmap whichInfo, FSVolumeInfo* info, HFSUniStr255* volumeName, FSRef* rootDirectory)
{
  mac_lock();
  MacSimVolume* v = NULL;
  if (volume != kFSInvalidVolumeRefNum) {
    v = volume_by_ref_locked(volume);
  } else {
    UInt32 index = 0;
    /* The index starts at 1 and counts mounted volumes only. With three volumes and the second
       unmounted, index 2 finds the third, and index 3 gives nsvErr. */
    for (MacSimVolume* m = g_volumes; m && !v; m = m->next)
      if (m->mounted && ++index == volumeIndex)
        v = m;
  }
  OSErr result = !v ? nsvErr : v->infoResult;
  if (result == noErr) {
    if (actualVolume)
      *actualVolume = v->vRefNum;
    if (info) {
      /* Cleared first, so fields that are not filled in read as zero, including the sizes when
         they were not asked for. */
      memset(info, 0, sizeof *info);
      if (whichInfo & kFSVolInfoSizes) {
        info->totalBytes = v->totalBytes;
        info->freeBytes = v->freeBytes;
      }
    }
    if (volumeName)
      volumeName->length = to_utf16(v->name, volumeName->unicode, 255);
  }
  mac_unlock();
  return result;
}

OSErr PBHGetVolParmsSync(HParmBlkPtr paramBlock)
{
  mac_lock();
  MacSimVolume* v = volume_by_ref_locked(paramBlock->ioParam.ioVRefNum);
  OSErr result = !v ? nsvErr : v->parmsResult;
  if (result == noErr) {
    GetVolParmsInfoBuffer parms;
    memset(&parms, 0, sizeof parms);
    parms.vMVersion = 4;
    /* Points into the volume's record, so it is valid only until the next reset. */
    parms.vMDeviceID = v->bsdName;
    parms.vMMaxNameLength = 255;
    /* A negative request copies nothing, and a short one gets just the front of the buffer.
       ioActCount reports what was copied. */
    size_t n = paramBlock->ioParam.ioReqCount < 0 ? 0 : (size_t)paramBlock->ioParam.ioReqCount;
    if (n > sizeof parms)
      n = sizeof parms;
    memcpy(paramBlock->ioParam.ioBuffer, &parms, n);
    paramBlock->ioParam.ioActCount = (SInt32)n;
  }
  paramBlock->ioParam.ioResult = result;
  mac_unlock();
  return result;
}

static OSErr unmount(FSVolumeRefNum vRefNum, const char* how)
{
  mac_lock();
  MacSimVolume* v = volume_by_ref_locked(vRefNum);
  /* Busy blocks an unmount and leaves the volume mounted. For volume 5 the log then reads "volume
     5: unmount refused, busy". */
  OSErr result = !v ? nsvErr : v->busy ? fBsyErr : noErr;
  log_line_locked("volume %d: %s%s", vRefNum, how, result == fBsyErr ? " refused, busy" : result ? " failed" : "");
  if (result == noErr)
    v->mounted = FALSE;
  mac_unlock();
  return result;
}

OSErr UnmountVol(ConstStr255Param volName, SInt16 vRefNum) { return unmount(vRefNum, "classic unmount"); }

OSStatus FSUnmountVolumeSync(FSVolumeRefNum vRefNum, OptionBits options, pid_t* dissenter)
{
  if (dissenter)
    *dissenter = 0;
  return unmount(vRefNum, "unmount");
}

OSStatus FSEjectVolumeSync(FSVolumeRefNum vRefNum, OptionBits options, pid_t* dissenter)
{
  if (dissenter)
    *dissenter = 0;
  mac_lock();
  MacSimVolume* v = NULL;
  /* Unlike volume_by_ref_locked, this also finds unmounted volumes, so a program can unmount first
     and eject afterwards. */
  for (MacSimVolume* m = g_volumes; m && !v; m = m->next)
    if (m->vRefNum == vRefNum)
      v = m;
  OSStatus result = !v ? nsvErr : v->ejectResult;
  log_line_locked("volume %d: eject%s", vRefNum, result ? " failed" : "");
  /* A failed eject leaves the mounted state as it was. Success clears it even without an earlier
     unmount; the busy flag is not consulted. */
  if (v && result == noErr)
    v->mounted = FALSE;
  mac_unlock();
  return result;
}
