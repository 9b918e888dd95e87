/* The device record and the process-wide state of the button manager. */
#ifndef TESSALINE_DEVICE_H
#define TESSALINE_DEVICE_H

#include "tessaline.h"

#include <pthread.h>
#include <stdatomic.h>

/* One per matched drive, zero-filled when matched, freed when it goes away.
 * The fields the drive's wait and poll threads share with the main thread
 * are atomic; the thread-id fields are each cleared by their own thread as
 * its very last access to the record, so the main thread may free the
 * record once both read 0. */
/* What ledState holds: the LED off, or on for a drive whose backup is
 * scheduled. */
enum { kLedOff = 0, kLedScheduled = 2 };

struct ButtonDevice {
  UInt32 locationID;
  IOHIDDeviceInterface122** hidDeviceInterface;
  IOHIDQueueInterface** hidQueue;
  IOHIDElementCookie buttonCookie[3];
  IOHIDElementCookie singleButtonCookie;
  io_connect_t fwConnection;
  UInt32 guidLow, guidHigh;
  mach_port_t asyncPort;
  _Atomic SInt32 ledState;
  _Atomic SInt32 autoPending;
  _Atomic SInt16 volumeRefNum;
  _Atomic UInt8 stopThreads;
  _Atomic pthread_t waitThread;
  _Atomic pthread_t pollThread;
  UInt8 transport;
  UInt8 family;
  _Atomic double lastPressTime;
  SInt8 percentUsed;
  CFRunLoopTimerRef spaceTimer;
  UInt8 buttonsAllowed;
  CFRunLoopTimerRef allowButtonsTimer;
  /* The general-interest registration, given back at removal so that no
   * message reaches the freed record. */
  io_object_t interestNotification;
  /* Held while a thread is started and its id stored, so that the thread
   * cannot clear its field before it was set. */
  pthread_mutex_t threadLock;
};

ButtonDevice* VireonNewDevice(UInt8 family, UInt8 transport);
void VireonFreeDevice(ButtonDevice* device);
/* Gives back what every transport's set-up may have taken (the timers, the
 * interest registration) and frees the record: the last step of a drive
 * dropped during its set-up or removed. Nothing refers to the record after it. */
void VireonReleaseDevice(ButtonDevice* device);
/* A thread's last step: clears its id field (waitThread or pollThread). */
void VireonEndThread(ButtonDevice* device, _Atomic pthread_t* field);

/* LED operations by transport (three-button family; the one-button family gets nothing). */
void VireonLEDSolid(ButtonDevice* device);
void VireonLEDClear(ButtonDevice* device);
void VireonLEDClearFully(ButtonDevice* device);

extern mach_port_t masterPort;
extern IONotificationPortRef notificationObject;
extern CFRunLoopSourceRef notificationRunLoopSource;
extern io_iterator_t USBPublishIteratorVireon, USBPublishIteratorPexar2, USBPublishIteratorPexar2Lite,
    USBPublishIteratorPexar2Mr2, USBPublishIteratorTallowin, USBPublishIteratorNembra1t, USBPublishIteratorNembra2t,
    USBPublishIteratorNembra4t, USBPublishIteratorNembra1c, USBPublishIteratorNembra1mv, FWPublishIteratorVireon,
    FWPublishIteratorNembra;
extern SInt32 runningMacOSVersion;
/* Shared by the wait threads of every drive and the main thread. */
extern _Atomic SInt32 threadCount;
extern _Atomic SInt32 duvirorezaWait;
/* Schedule-change events heard while a wait thread ran, counted: each wait
   thread ends when the count moves on from what it was at its start, so a
   change reaches every waiting drive and no thread takes it from another. */
extern _Atomic UInt32 _ScheduledEventChange;
extern _Atomic UInt8 dialogPosted;
extern UInt8 gDone;

#endif
