/* Apple Events: the 'HVPy' requests to the backup scripting addition in the
 * own process, and the handlers of the events the program receives. */
#include "device.h"

#define kBackupEventClass 'HVPy'
#define kButtonManagerEventClass 'HVBM'
#define kScheduleChangedEvent 'ScCh'
#define kReplyTimeoutTicks 600 /* 10 s */

/* Addresses the event to this very process. AECreateAppleEvent copies the target into the event,
   so the descriptor is disposed of at once, whether or not the creation worked. On success the
   caller owns the event. */
static OSErr VireonCreateOwnEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* event)
{
  ProcessSerialNumber self = {0, kCurrentProcess};
  AEAddressDesc target;
  OSErr err = AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
  if (err != noErr)
    return err;
  err = AECreateAppleEvent(eventClass, eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, event);
  AEDisposeDesc(&target);
  return err;
}

OSErr GetReturnParam(const AppleEvent* reply, Boolean* scheduled)
{
  if (reply->descriptorType == typeNull)
    return noErr;
  SInt16 errorNumber = 0;
  /* The handler's own error travels inside the reply, apart from AESend's result, and takes
     precedence over an answer. */
  if (AEGetParamPtr(reply, keyErrorNumber, typeShortInteger, NULL, &errorNumber, sizeof errorNumber, NULL) == noErr &&
      errorNumber != 0)
    return errorNumber;
  SInt16 answer = 0;
  OSErr err = AEGetParamPtr(reply, keyDirectObject, typeShortInteger, NULL, &answer, sizeof answer, NULL);
  /* A missing or unreadable answer is written as FALSE, and the error returned tells it from a
     real "no". */
  if (scheduled)
    *scheduled = err == noErr && answer != 0;
  return err;
}

/* Sends one request with the volume as its direct object and blocks the calling thread for up to
   600 ticks. Only 'IsSc' has its answer read; for 'BkNw' and 'TgSc' the result tells no more than
   whether the sending worked. */
OSErr SendEvent(AEEventID eventID, SInt16 vRefNum, Boolean* scheduled)
{
  /* Set before anything can fail, so a caller that ignores the error still reads FALSE. */
  if (scheduled)
    *scheduled = FALSE;
  AppleEvent event, reply;
  /* Null descriptors can be disposed of, so the clean-up below also holds when AESend was never
     reached. */
  AEInitializeDesc(&event);
  AEInitializeDesc(&reply);
  OSErr err = VireonCreateOwnEvent(kBackupEventClass, eventID, &event);
  if (err != noErr)
    return err;
  err = AEPutParamPtr(&event, keyDirectObject, typeShortInteger, &vRefNum, sizeof vRefNum);
  if (err == noErr) {
    OSErr sent = AESend(&event, &reply, kAEWaitReply, kAENormalPriority, kReplyTimeoutTicks, NULL, NULL);
    /* An 'IsSc' that got no answer is a failure, not "not scheduled". */
    if (eventID == 'IsSc' && sent == noErr)
      err = GetReturnParam(&reply, scheduled);
    else
      err = sent;
  }
  AEDisposeDesc(&event);
  AEDisposeDesc(&reply);
  return err;
}

static OSErr openAppEventHandler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon) { return noErr; }
static OSErr openDocsEventHandler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon) { return noErr; }
static OSErr printDocsEventHandler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon) { return noErr; }
/* The button manager keeps running: only being killed ends it. */
static OSErr quitAppEventHandler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon) { return noErr; }

static OSErr ScheduleEventHandler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon)
{
  /* Changes are counted only while a wait thread is registered in threadCount. The handler just
     raises the counter; the wait threads notice the difference and ask for the new schedule
     themselves. */
  if (atomic_load(&threadCount) != 0)
    atomic_fetch_add(&_ScheduledEventChange, 1);
  return noErr;
}

OSErr installAnAEHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler)
{
  /* The final TRUE puts the handler in the system dispatch table, not in the application's own. */
  return AEInstallEventHandler(eventClass, eventID, NewAEEventHandlerUPP(handler), 0, TRUE);
}

void installAEHandlers(void)
{
  installAnAEHandler(kCoreEventClass, kAEOpenApplication, openAppEventHandler);
  installAnAEHandler(kCoreEventClass, kAEOpenDocuments, openDocsEventHandler);
  installAnAEHandler(kCoreEventClass, kAEPrintDocuments, printDocsEventHandler);
  installAnAEHandler(kCoreEventClass, kAEQuitApplication, quitAppEventHandler);
  installAnAEHandler(kButtonManagerEventClass, kScheduleChangedEvent, ScheduleEventHandler);
}

void doEvents(const EventRecord* event)
{
  /* Only high-level events carry Apple Events; every other kind is dropped here. */
  if (event->what == kHighLevelEvent)
    AEProcessAppleEvent(event);
}

void EnableScriptingAdditions(void)
{
  CFBundleRef openScripting = CFBundleGetBundleWithIdentifier(CFSTR("com.apple.openscripting"));
  if (openScripting) {
    /* Looked up by name at run time, so a system without the bundle or the function merely skips
       this step. */
    OSErr (*installStandardHandlers)(void) =
        (OSErr(*)(void))CFBundleGetFunctionPointerForName(openScripting, CFSTR("OSAInstallStandardHandlers"));
    if (installStandardHandlers)
      installStandardHandlers();
  }
  /* Makes the system load the installed scripting additions into this process. */
  AppleEvent event, reply;
  AEInitializeDesc(&event);
  AEInitializeDesc(&reply);
  if (VireonCreateOwnEvent(kASAppleScriptSuite, kGetAEUT, &event) == noErr)
    AESend(&event, &reply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, NULL, NULL);
  AEDisposeDesc(&event);
  AEDisposeDesc(&reply);
}
