/* The Apple Event Manager for events within the own process, the queue of
 * incoming high-level events, and the backup scripting addition. */
#include "internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define kMaxParams 8
#define kMaxHandlers 32
#define kDefaultTimeoutTicks 3600 /* about a minute */

typedef struct {
  AEKeyword key;
  DescType type;
  Size size;
  UInt8 data[8];
} Param;

/* One shape serves plain descriptors, which use only raw, and events and replies, which use the
   ids and params; an event also keeps a copy of its target address in raw. Nothing inside points
   elsewhere, so one free releases it all. */
struct OpaqueAEDataStorageType {
  AEEventClass eventClass;
  AEEventID eventID;
  Param params[kMaxParams];
  int paramCount;
  UInt8 raw[16];
  Size rawSize;
};

typedef struct {
  AEEventClass eventClass;
  AEEventID eventID;
  AEEventHandlerUPP handler;
  SRefCon refcon;
  Boolean system;
} HandlerRecord;

static HandlerRecord g_handlers[kMaxHandlers];
static int g_handler_count;

typedef struct {
  AEEventClass eventClass;
  AEEventID eventID;
} Pending;
static Pending g_incoming[32];
static int g_incoming_count;
/* The event last taken from the queue. events_take_locked sets it and AEProcessAppleEvent consumes
   it, since the event record passed between them is checked only for its kind. */
static Pending g_current;
static Boolean g_has_current;
static OSErr g_last_result;

/* The backup scripting addition */
static Boolean g_addition_installed, g_addition_loaded;
static OSErr g_isc_error;
static int g_isc_answers_before_error;
static struct {
  FSVolumeRefNum vRefNum;
  Boolean scheduled;
} g_schedules[64];
static int g_schedule_count;

/* Writes the highest byte first and returns out, so the call can stand inside a log argument list;
   two codes in one call need two buffers. Bytes outside printable ASCII show as '?'. */
static const char* four(FourCharCode code, char out[5])
{
  for (int i = 0; i < 4; i++) {
    char c = (char)(code >> (24 - 8 * i));
    out[i] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  out[4] = 0;
  return out;
}

static AEDataStorage storage_new(void)
{
  AEDataStorage s = calloc(1, sizeof *s);
  if (!s)
    mac_fatal("out of memory");
  return s;
}

AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr userRoutine) { return userRoutine; }

OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                            SRefCon handlerRefcon, Boolean isSysHandler)
{
  mac_lock();
  HandlerRecord* slot = NULL;
  /* The stored flag is exactly 0 or 1, so the argument is reduced the same way; a Boolean of 2
     would otherwise never match. A match means the old handler is replaced. */
  for (int i = 0; i < g_handler_count && !slot; i++)
    if (g_handlers[i].eventClass == theAEEventClass && g_handlers[i].eventID == theAEEventID &&
        g_handlers[i].system == (isSysHandler != 0))
      slot = &g_handlers[i];
  if (!slot && g_handler_count < kMaxHandlers)
    slot = &g_handlers[g_handler_count++];
  if (slot) {
    slot->eventClass = theAEEventClass;
    slot->eventID = theAEEventID;
    slot->handler = handler;
    slot->refcon = handlerRefcon;
    slot->system = isSysHandler != 0;
  }
  mac_unlock();
  return slot ? noErr : memFullErr;
}

/* Application handlers before system handlers; an exact id before the wild card. */
static HandlerRecord* handler_find_locked(AEEventClass eventClass, AEEventID eventID)
{
  /* Passes 0 to 3 try application exact, application wild card, system exact, system wild card, so
     an application wild card beats an exact system handler. The result points into the table, so
     callers copy it before unlocking. */
  for (int pass = 0; pass < 4; pass++) {
    Boolean system = pass >= 2;
    Boolean wild = pass % 2 == 1;
    for (int i = 0; i < g_handler_count; i++) {
      HandlerRecord* h = &g_handlers[i];
      if (h->system == system && h->eventClass == eventClass &&
          (wild ? h->eventID == typeWildCard : h->eventID == eventID))
        return h;
    }
  }
  return NULL;
}

void AEInitializeDesc(AEDesc* desc)
{
  desc->descriptorType = typeNull;
  desc->dataHandle = NULL;
}

/* The bytes are copied, at most 16 to fit raw. The result is initialised first, so it can be
   disposed of after paramErr too. */
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result)
{
  AEInitializeDesc(result);
  if (dataSize < 0 || dataSize > 16)
    return paramErr;
  AEDataStorage s = storage_new();
  memcpy(s->raw, dataPtr, (size_t)dataSize);
  s->rawSize = dataSize;
  result->descriptorType = typeCode;
  result->dataHandle = s;
  return noErr;
}

OSErr AEDisposeDesc(AEDesc* theAEDesc)
{
  free(theAEDesc->dataHandle);
  AEInitializeDesc(theAEDesc);
  return noErr;
}

OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result)
{
  AEInitializeDesc(result);
  if (!target || target->descriptorType != typeProcessSerialNumber || !target->dataHandle)
    return paramErr;
  AEDataStorage s = storage_new();
  s->eventClass = theAEEventClass;
  s->eventID = theAEEventID;
  memcpy(s->raw, target->dataHandle->raw, sizeof s->raw);
  s->rawSize = target->dataHandle->rawSize;
  result->descriptorType = typeAppleEvent;
  result->dataHandle = s;
  return noErr;
}

OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                    Size dataSize)
{
  AEDataStorage s = theAppleEvent->dataHandle;
  if (!s || theAppleEvent->descriptorType != typeAppleEvent || dataSize < 0 || dataSize > 8)
    return paramErr;
  /* A key that is already present is overwritten, which works even with all eight slots taken;
     memFullErr comes only for a ninth key. */
  Param* p = NULL;
  for (int i = 0; i < s->paramCount && !p; i++)
    if (s->params[i].key == theAEKeyword)
      p = &s->params[i];
  if (!p) {
    if (s->paramCount == kMaxParams)
      return memFullErr;
    p = &s->params[s->paramCount++];
  }
  p->key = theAEKeyword;
  p->type = typeCode;
  p->size = dataSize;
  memcpy(p->data, dataPtr, (size_t)dataSize);
  return noErr;
}

/* Finds the parameter by key; the one conversion made is from a 4-byte 'long' to a short. Other
   types are copied as stored, so actualType tells the caller what arrived. */
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, DescType* actualType,
                    void* dataPtr, Size maximumSize, Size* actualSize)
{
  const AEDataStorage s = theAppleEvent->dataHandle;
  const Param* p = NULL;
  for (int i = 0; s && i < s->paramCount && !p; i++)
    if (s->params[i].key == theAEKeyword)
      p = &s->params[i];
  if (!p)
    return errAEDescNotFound;
  if (desiredType == typeShortInteger && p->type != typeShortInteger) {
    if (p->type != 'long' || p->size != 4)
      return errAECoercionFail;
    SInt32 wide;
    memcpy(&wide, p->data, 4);
    SInt16 narrow = (SInt16)wide;
    if (maximumSize >= 2)
      memcpy(dataPtr, &narrow, 2);
    if (actualType)
      *actualType = typeShortInteger;
    if (actualSize)
      *actualSize = 2;
    return noErr;
  }
  /* Copies what fits but reports the full size, so a caller can detect truncation: 8 stored bytes
     read into a 4-byte buffer copy 4 and report 8. */
  Size n = p->size < maximumSize ? p->size : maximumSize;
  memcpy(dataPtr, p->data, (size_t)n);
  if (actualType)
    *actualType = p->type;
  if (actualSize)
    *actualSize = p->size;
  return noErr;
}

static SInt16 direct_short(const AppleEvent* event, Boolean* present)
{
  SInt16 value = 0;
  *present = AEGetParamPtr(event, keyDirectObject, typeShortInteger, NULL, &value, sizeof value, NULL) == noErr;
  return value;
}

/* Calls the handler and puts its error into the reply, as the manager does. */
static OSErr dispatch(HandlerRecord handler, const AppleEvent* event, AppleEvent* reply)
{
  /* Runs without the lock, which both callers have given up by now; addition_handler takes it
     itself. */
  OSErr err = handler.handler(event, reply, handler.refcon);
  if (err != noErr && reply->dataHandle) {
    SInt16 number = err;
    SInt16 present;
    if (AEGetParamPtr(reply, keyErrorNumber, typeShortInteger, NULL, &present, sizeof present, NULL) != noErr)
      AEPutParamPtr(reply, keyErrorNumber, typeShortInteger, &number, sizeof number);
  }
  return err;
}

static void reply_new(AppleEvent* reply)
{
  AEDataStorage s = storage_new();
  s->eventClass = kCoreEventClass;
  s->eventID = 'ansr';
  reply->descriptorType = typeAppleEvent;
  reply->dataHandle = s;
}

/* Runs the handler on the calling thread before returning. A failing handler still gives noErr
   here, as the send worked; its error is found under keyErrorNumber in the reply, which the caller
   must read. */
OSErr AESend(const AppleEvent* theAppleEvent, AppleEvent* reply, AESendMode sendMode, AESendPriority sendPriority,
             SInt32 timeOutInTicks, AEIdleUPP idleProc, AEFilterUPP filterProc)
{
  if (reply)
    AEInitializeDesc(reply);
  const AEDataStorage s = theAppleEvent->dataHandle;
  if (!s || theAppleEvent->descriptorType != typeAppleEvent)
    return paramErr;
  char c[5], e[5];
  Boolean hasDirect;
  SInt16 direct = direct_short(theAppleEvent, &hasDirect);
  /* kAEWaitReply is 3, made of the no-reply bit 1 and the queue-reply bit 2, so a plain non-zero
     test would also accept a no-reply send. */
  Boolean waits = (sendMode & kAEWaitReply) == kAEWaitReply;
  mac_lock();
  HandlerRecord* found = handler_find_locked(s->eventClass, s->eventID);
  /* Copied under the lock, as another thread may replace the slot once it is released. */
  HandlerRecord handler = found ? *found : (HandlerRecord){0};
  if (hasDirect)
    log_line_locked("ae: send %s/%s %d", four(s->eventClass, c), four(s->eventID, e), direct);
  else
    log_line_locked("ae: send %s/%s", four(s->eventClass, c), four(s->eventID, e));
  mac_unlock();

  if (!handler.handler) {
    if (!waits)
      return noErr;
    /* A negative timeout stands for the default, 3600 ticks. Ticks are sixtieths of a second, so
       90 ticks sleep 1.5 s and the default 60 s. */
    SInt32 ticks = timeOutInTicks >= 0 ? timeOutInTicks : kDefaultTimeoutTicks;
    clock_sleep(ticks / 60.0);
    MacSimLogLine("ae: %s/%s not handled, timed out after %d ticks", c, e, (int)ticks);
    return errAETimeout;
  }
  AppleEvent answer;
  AEInitializeDesc(&answer);
  reply_new(&answer);
  dispatch(handler, theAppleEvent, &answer);
  /* The caller owns the reply from here and disposes of it; otherwise it is freed at once. */
  if (waits && reply)
    *reply = answer;
  else
    AEDisposeDesc(&answer);
  return noErr;
}

/* The scripting addition's handler of every 'HVPy' event. */
static Boolean* schedule_slot_locked(FSVolumeRefNum vRefNum)
{
  for (int i = 0; i < g_schedule_count; i++)
    if (g_schedules[i].vRefNum == vRefNum)
      return &g_schedules[i].scheduled;
  if (g_schedule_count == 64)
    mac_fatal("too many scheduled volumes");
  g_schedules[g_schedule_count].vRefNum = vRefNum;
  g_schedules[g_schedule_count].scheduled = FALSE;
  return &g_schedules[g_schedule_count++].scheduled;
}

static OSErr addition_handler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon)
{
  Boolean present;
  SInt16 vRefNum = direct_short(event, &present);
  if (!present)
    return errAEDescNotFound;
  AEEventID id = event->dataHandle->eventID;
  char e[5];
  mac_lock();
  Boolean* slot = schedule_slot_locked(vRefNum);
  OSErr err = noErr;
  /* -1 marks events that send no answer back; only 'IsSc' sets 0 or 1. */
  SInt16 answer = -1;
  if (id == 'IsSc') {
    /* With 2 answers left, the next two 'IsSc' events succeed and the third and later ones get
       g_isc_error, until the values are set anew. */
    if (g_isc_answers_before_error > 0)
      g_isc_answers_before_error--;
    else
      err = g_isc_error;
    answer = *slot;
  } else if (id == 'TgSc') {
    *slot = !*slot;
  } else if (id != 'BkNw') {
    err = errAEEventNotHandled;
  }
  log_line_locked("addition: %s %d%s", four(id, e), vRefNum,
                  id == 'TgSc' ? (*slot ? " -> scheduled" : " -> not scheduled") : "");
  mac_unlock();
  if (err == noErr && answer >= 0)
    err = AEPutParamPtr(reply, keyDirectObject, typeShortInteger, &answer, sizeof answer);
  return err;
}

void osa_load_additions(void)
{
  mac_lock();
  Boolean load = g_addition_installed && !g_addition_loaded;
  if (load) {
    /* Set within the same locked section as the test, so two threads cannot both load. The handler
       is installed after unlocking because AEInstallEventHandler takes the lock itself, and as a
       system wild card so that application handlers for the class come first. */
    g_addition_loaded = TRUE;
    log_line_locked("osa: scripting addition loaded");
  }
  mac_unlock();
  if (load)
    AEInstallEventHandler('HVPy', typeWildCard, addition_handler, 0, TRUE);
}

void MacSimInstallScriptingAddition(Boolean installed)
{
  mac_lock();
  g_addition_installed = installed;
  mac_unlock();
}

void MacSimSetScheduled(FSVolumeRefNum vRefNum, Boolean scheduled)
{
  mac_lock();
  *schedule_slot_locked(vRefNum) = scheduled;
  mac_unlock();
}

Boolean MacSimIsScheduled(FSVolumeRefNum vRefNum)
{
  mac_lock();
  Boolean scheduled = *schedule_slot_locked(vRefNum);
  mac_unlock();
  return scheduled;
}

void MacSimSetIsScheduledError(OSErr error) { MacSimSetIsScheduledErrorAfter(0, error); }

void MacSimSetIsScheduledErrorAfter(int answers, OSErr error)
{
  mac_lock();
  g_isc_error = error;
  g_isc_answers_before_error = answers;
  mac_unlock();
}

/* Incoming high-level events */

void MacSimPostAppleEvent(AEEventClass eventClass, AEEventID eventID)
{
  mac_lock();
  if (g_incoming_count == 32)
    mac_fatal("too many queued events");
  g_incoming[g_incoming_count].eventClass = eventClass;
  g_incoming[g_incoming_count].eventID = eventID;
  g_incoming_count++;
  mac_unlock();
  CFRunLoopWakeUp(CFRunLoopGetMain());
}

OSErr MacSimLastEventResult(void)
{
  mac_lock();
  OSErr result = g_last_result;
  mac_unlock();
  return result;
}

/* Takes the oldest event; the caller holds the lock. An event taken but not yet processed is
   replaced in g_current by the next one taken. */
Boolean events_take_locked(EventRecord* event)
{
  if (g_incoming_count == 0)
    return FALSE;
  g_current = g_incoming[0];
  g_has_current = TRUE;
  /* The count drops first, so it gives the number left to shift: with 3 queued, 2 move down. */
  memmove(g_incoming, g_incoming + 1, (size_t)--g_incoming_count * sizeof *g_incoming);
  event->what = kHighLevelEvent;
  event->message = g_current.eventClass;
  /* The id is split over the mouse position, high half in v and low half in h: 'quit', 0x71756974,
     gives 0x7175 and 0x6974. */
  event->where.v = (SInt16)(g_current.eventID >> 16);
  event->where.h = (SInt16)(g_current.eventID & 0xFFFF);
  event->modifiers = 0;
  return TRUE;
}

OSErr AEProcessAppleEvent(const EventRecord* theEventRecord)
{
  mac_lock();
  if (theEventRecord->what != kHighLevelEvent || !g_has_current) {
    mac_unlock();
    return paramErr;
  }
  Pending current = g_current;
  /* Each taken event is processed once; a second call before the next one is taken returns
     paramErr. */
  g_has_current = FALSE;
  HandlerRecord* found = handler_find_locked(current.eventClass, current.eventID);
  HandlerRecord handler = found ? *found : (HandlerRecord){0};
  mac_unlock();

  AppleEvent event, reply;
  AEInitializeDesc(&event);
  AEInitializeDesc(&reply);
  AEDataStorage s = storage_new();
  s->eventClass = current.eventClass;
  s->eventID = current.eventID;
  event.descriptorType = typeAppleEvent;
  event.dataHandle = s;
  reply_new(&reply);
  OSErr err = handler.handler ? dispatch(handler, &event, &reply) : errAEEventNotHandled;
  AEDisposeDesc(&event);
  AEDisposeDesc(&reply);
  char c[5], e[5];
  mac_lock();
  g_last_result = err;
  log_line_locked("ae: received %s/%s, answered %d", four(current.eventClass, c), four(current.eventID, e), err);
  mac_unlock();
  return err;
}

/* Zero counts are enough to empty the tables, as entries past the count are never read. The
   addition ends up installed but not loaded, so its handler returns only through
   osa_load_additions. The caller holds the lock. */
void carbon_reset_locked(void)
{
  g_handler_count = 0;
  g_incoming_count = 0;
  g_has_current = FALSE;
  g_last_result = 0;
  g_addition_installed = TRUE;
  g_addition_loaded = FALSE;
  g_isc_error = noErr;
  g_isc_answers_before_error = 0;
  g_schedule_count = 0;
}
