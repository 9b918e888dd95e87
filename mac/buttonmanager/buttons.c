/* Button handling, the LED and the wait and poll threads. */
#include "device.h"

#include <unistd.h>

void VireonLEDSolid(ButtonDevice* device)
{
  if (device->transport == kTransportFireWire)
    FWSetLEDStatus(device, 2);
  else
    USBVireonHIDEventSend(device, kCmdLEDSolid);
}

void VireonLEDClear(ButtonDevice* device)
{
  if (device->transport == kTransportFireWire)
    FWClearLEDStatus(device, 2);
  else
    USBVireonHIDEventSend(device, kCmdLEDClear);
}

/* On FireWire the driver does the blinking and has its own stop call, which has to come before the
   LED is cleared. On USB the clear command is all that is sent. */
void VireonLEDClearFully(ButtonDevice* device)
{
  if (device->transport == kTransportFireWire)
    FWStopAutoLEDBlinking(device);
  VireonLEDClear(device);
}

static void* VireonWaitThreadMain(void* device)
{
  VireonWaitForScheduleEventChange(device);
  return NULL;
}

static void* VireonPollThreadMain(void* device)
{
  VireonPollForScheduled(device);
  return NULL;
}

static Boolean VireonStartThread(ButtonDevice* device, _Atomic pthread_t* field, void* (*body)(void*))
{
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  /* Nobody joins these threads. Their end is seen from the id field going back to 0, which
     VireonRemoveDevice polls for. */
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  /* Without the lock, a thread that ended at once could clear its field before the id was stored.
     The stale id would then stay, and the removal would wait for it forever. */
  pthread_mutex_lock(&device->threadLock);
  pthread_t thread;
  int result = pthread_create(&thread, &attributes, body, device);
  if (result == 0)
    atomic_store(field, thread);
  pthread_mutex_unlock(&device->threadLock);
  pthread_attr_destroy(&attributes);
  return result == 0;
}

Boolean VireonStartPollThread(ButtonDevice* device)
{
  return VireonStartThread(device, &device->pollThread, VireonPollThreadMain);
}

/* Starts the wait or extends the one running; FALSE when the press is to be ignored. */
static Boolean VireonDebounce(ButtonDevice* device)
{
  /* A press during a running wait restarts its 60 seconds but counts as a new press only after
     five one-second turns. With one wait thread running, a press after 3 seconds is ignored, while
     one after 6 passes and sets the count back to 0. */
  if (atomic_load(&device->waitThread) != 0) {
    atomic_store(&device->lastPressTime, CFAbsoluteTimeGetCurrent());
    if (atomic_load(&duvirorezaWait) < 5)
      return FALSE;
    atomic_store(&duvirorezaWait, 0);
    return TRUE;
  }
  /* Cleared before the thread starts, since a flag left at 1 would end its loop at once. */
  atomic_store(&device->stopThreads, 0);
  atomic_store(&duvirorezaWait, 0);
  VireonStartThread(device, &device->waitThread, VireonWaitThreadMain);
  return TRUE;
}

void VireonManualBackupButtonPressed(ButtonDevice* device)
{
  Boolean scheduled = FALSE;
  SInt16 volume = hvcHandleManualButtonPress(device, &scheduled);
  /* Stored because the wait thread later asks for the schedule of this volume. A result of 0 means
     there is no volume, and the press ends before a wait is started. */
  atomic_store(&device->volumeRefNum, volume);
  if (volume == 0)
    return;
  if (!VireonDebounce(device))
    return;
  SendEvent('BkNw', volume, NULL);
}

/* Toggles the schedule, but only if the LED was telling the truth. Where LED and schedule
   disagree, the press just corrects the LED: with the LED off and a backup scheduled, it turns
   solid and no 'TgSc' is sent. */
void VireonAutoBackupButtonPressed(ButtonDevice* device)
{
  Boolean scheduled = FALSE;
  SInt16 volume = hvcHandleAutoButtonPress(device, &scheduled);
  atomic_store(&device->volumeRefNum, volume);
  if (device->transport == kTransportFireWire)
    FWStartAutoLEDBlinking(device);
  else if (USBVireonHIDEventSend(device, kCmdLEDBlink) != kIOReturnSuccess)
    return;
  /* From here the poll thread leaves the LED alone. Each early return below clears the flag again;
     after a toggle the wait thread does it. */
  atomic_store(&device->autoPending, 1);

  scheduled = FALSE;
  /* No volume, or a schedule nobody can tell: nothing is toggled, and the
   * LED shows no schedule. */
  if (volume == 0 || SendEvent('IsSc', volume, &scheduled) != noErr) {
    VireonLEDClearFully(device);
    atomic_store(&device->autoPending, 0);
    atomic_store(&device->ledState, kLedOff);
    return;
  }
  if (atomic_load(&device->ledState) != kLedOff && !scheduled) {
    VireonLEDClearFully(device);
    atomic_store(&device->autoPending, 0);
    atomic_store(&device->ledState, kLedOff);
    return;
  }
  if (atomic_load(&device->ledState) == kLedOff && scheduled) {
    atomic_store(&device->autoPending, 0);
    atomic_store(&device->ledState, kLedScheduled);
    if (device->transport == kTransportFireWire)
      FWStopAutoLEDBlinking(device);
    VireonLEDSolid(device);
    return;
  }
  /* LED and schedule agree at this point, so the press is a real toggle. The LED keeps blinking
     until the wait thread has learned the outcome. */
  if (!VireonDebounce(device))
    return; /* the LED blinks until the running wait ends */
  SendEvent('TgSc', volume, NULL);
}

void VireonPowerButtonPressed(ButtonDevice* device)
{
  Boolean scheduled = FALSE, inUse = FALSE;
  hvcHandlePowerButtonPress(device, &scheduled, &inUse);
  /* A volume held, also one that could not be told apart from the drive's. */
  if (inUse) {
    CreateAlert(CFSTR(kPowerDownRefusedKey), 0);
    return;
  }
  if (device->transport == kTransportUSB)
    USBPowerDown(device);
  else
    FWPowerOff(device);
}

/* Runs on the device's wait thread. */
int VireonWaitForScheduleEventChange(ButtonDevice* device)
{
  atomic_store(&device->lastPressTime, CFAbsoluteTimeGetCurrent());
  /* Read before threadCount goes up. Taken afterwards, it could already include a change counted
     in between, and the thread would sleep through it. */
  const UInt32 changesBefore = atomic_load(&_ScheduledEventChange);
  atomic_fetch_add(&threadCount, 1);
  while (CFAbsoluteTimeGetCurrent() - atomic_load(&device->lastPressTime) < 60.0 &&
         atomic_load(&_ScheduledEventChange) == changesBefore && atomic_load(&device->stopThreads) == 0) {
    /* One-second turns bound the delay in noticing a stop or a change, and give VireonDebounce its
       count. */
    sleep(1);
    atomic_fetch_add(&duvirorezaWait, 1);
  }
  /* The drive is going away, so neither the LED nor the schedule is touched. VireonEndThread comes
     last because the main thread may free the record right after it. */
  if (atomic_load(&device->stopThreads)) {
    atomic_fetch_sub(&threadCount, 1);
    VireonEndThread(device, &device->waitThread);
    return 0;
  }
  /* Asked afresh both after a change and after a timeout, so the LED follows the actual schedule
     and not an assumed toggle. */
  Boolean scheduled = FALSE;
  /* An unanswered question shows as no schedule. */
  if (SendEvent('IsSc', atomic_load(&device->volumeRefNum), &scheduled) != noErr)
    scheduled = FALSE;
  if (device->transport == kTransportFireWire)
    FWStopAutoLEDBlinking(device);
  atomic_store(&device->autoPending, 0);
  if (scheduled) {
    atomic_store(&device->ledState, kLedScheduled);
    VireonLEDSolid(device);
  } else {
    VireonLEDClear(device);
    atomic_store(&device->ledState, kLedOff);
  }
  atomic_fetch_sub(&threadCount, 1);
  VireonEndThread(device, &device->waitThread);
  return 0;
}

/* Runs on the device's poll thread. */
int VireonPollForScheduled(ButtonDevice* device)
{
  for (;;) {
    /* The minute is cut into seconds so that a removal waits about one second for this thread, not
       sixty. */
    for (int second = 0; second < 60; second++) {
      if (atomic_load(&device->stopThreads)) {
        atomic_store(&device->autoPending, 0);
        atomic_store(&device->ledState, kLedOff);
        VireonEndThread(device, &device->pollThread);
        return 0;
      }
      sleep(1);
    }
    /* A press is still being settled and its wait thread will set the LED, so this round is
       skipped. */
    if (atomic_load(&device->autoPending))
      continue;
    /* No volume of the drive left, or none whose schedule could be told:
     * not scheduled. */
    Boolean scheduled = FALSE;
    /* Used here purely as a lookup of volume and schedule; no backup request is sent. */
    atomic_store(&device->volumeRefNum, hvcHandleManualButtonPress(device, &scheduled));
    /* The LED is commanded only when the schedule differs from ledState, so a steady state causes
       no traffic to the drive. */
    if (scheduled && atomic_load(&device->ledState) == kLedOff) {
      atomic_store(&device->ledState, kLedScheduled);
      VireonLEDSolid(device);
    } else if (!scheduled && atomic_load(&device->ledState) != kLedOff) {
      atomic_store(&device->ledState, kLedOff);
      VireonLEDClear(device);
    }
  }
}
