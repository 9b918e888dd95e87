/* Carbon as the drive-button tools use it: Gestalt, the File Manager's volume
 * calls, the Apple Event Manager, the Event Manager's wait for the next event,
 * the Process Manager's front process, standard alerts and the debugger break. */
#ifndef MAC_CARBON_H
#define MAC_CARBON_H

#include "CoreFoundation.h"

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Gestalt */
#define gestaltSystemVersion 'sysv'
OSErr Gestalt(OSType selector, SInt32* response);

/* Debugger break: with no debugger attached the text goes to standard error
 * and the program goes on. */
void DebugStr(ConstStr255Param debuggerMsg);

/* File Manager */
enum { kFSInvalidVolumeRefNum = 0 };
typedef UInt32 FSVolumeInfoBitmap;
enum { kFSVolInfoNone = 0, kFSVolInfoSizes = 0x0004, kFSVolInfoFSInfo = 0x8000 };
typedef struct {
  UInt32 volumeCount; /* unused here, kept 0 */
  UInt64 totalBytes;
  UInt64 freeBytes;
  UInt16 signature;
  UInt16 filesystemID;
} FSVolumeInfo;
typedef struct {
  UInt16 length;
  UniChar unicode[255];
} HFSUniStr255;
typedef struct FSRef {
  UInt8 hidden[80];
} FSRef;
typedef struct FSRef* FSRefPtr;
OSErr FSGetVolumeInfo(FSVolumeRefNum volume, UInt32 volumeIndex, FSVolumeRefNum* actualVolume,
                      FSVolumeInfoBitmap whichInfo, FSVolumeInfo* info, HFSUniStr255* volumeName, FSRef* rootDirectory);

typedef struct {
  SInt16 vMVersion;
  SInt32 vMAttrib;
  Handle vMLocalHand;
  SInt32 vMServerAdr;
  SInt32 vMVolumeGrade;
  SInt16 vMForeignPrivID;
  SInt32 vMExtendedAttributes;
  void* vMDeviceID; /* the BSD device name ("disk2s1") */
  UInt32 vMMaxNameLength;
} GetVolParmsInfoBuffer;
typedef struct {
  OSErr ioResult;
  StringPtr ioNamePtr;
  FSVolumeRefNum ioVRefNum;
  Ptr ioBuffer;
  SInt32 ioReqCount;
  SInt32 ioActCount;
} HIOParam;
typedef union {
  HIOParam ioParam;
} HParamBlockRec;
typedef HParamBlockRec* HParmBlkPtr;
OSErr PBHGetVolParmsSync(HParmBlkPtr paramBlock);

OSErr UnmountVol(ConstStr255Param volName, SInt16 vRefNum);
OSStatus FSUnmountVolumeSync(FSVolumeRefNum vRefNum, OptionBits options, pid_t* dissenter);
OSStatus FSEjectVolumeSync(FSVolumeRefNum vRefNum, OptionBits options, pid_t* dissenter);

/* Process Manager */
typedef struct {
  UInt32 highLongOfPSN;
  UInt32 lowLongOfPSN;
} ProcessSerialNumber;
enum { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };
OSErr GetFrontProcess(ProcessSerialNumber* psn);
OSErr GetCurrentProcess(ProcessSerialNumber* psn);
OSErr SetFrontProcess(const ProcessSerialNumber* psn);

/* Apple Event Manager */
typedef ResType DescType;
typedef FourCharCode AEKeyword;
typedef FourCharCode AEEventClass;
typedef FourCharCode AEEventID;
typedef SInt16 AEReturnID;
typedef SInt32 AETransactionID;
typedef SInt32 AESendMode;
typedef SInt16 AESendPriority;
typedef struct OpaqueAEDataStorageType* AEDataStorage;
typedef struct AEDesc {
  DescType descriptorType;
  AEDataStorage dataHandle;
} AEDesc;
typedef AEDesc AEAddressDesc;
typedef AEDesc AERecord;
typedef AEDesc AppleEvent;
typedef OSErr (*AEEventHandlerProcPtr)(const AppleEvent* theAppleEvent, AppleEvent* reply, SRefCon handlerRefcon);
typedef AEEventHandlerProcPtr AEEventHandlerUPP;
typedef void* AEIdleUPP;
typedef void* AEFilterUPP;

#define typeNull 'null'
#define typeWildCard '****'
#define typeShortInteger 'shor'
#define typeSInt16 'shor'
#define typeAppleEvent 'aevt'
#define typeProcessSerialNumber 'psn '
#define keyDirectObject '----'
#define keyErrorNumber 'errn'
#define kCoreEventClass 'aevt'
#define kAEOpenApplication 'oapp'
#define kAEOpenDocuments 'odoc'
#define kAEPrintDocuments 'pdoc'
#define kAEQuitApplication 'quit'
#define kASAppleScriptSuite 'ascr'
#define kGetAEUT 'gdut'

enum { kAutoGenerateReturnID = -1, kAnyTransactionID = 0 };
enum { kAENoReply = 0x00000001, kAEQueueReply = 0x00000002, kAEWaitReply = 0x00000003 };
enum { kAENormalPriority = 0, kAEHighPriority = 1 };
enum { kAEDefaultTimeout = -1, kNoTimeOut = -2 };
enum { errAECoercionFail = -1700, errAEDescNotFound = -1701, errAEEventNotHandled = -1708, errAETimeout = -1712 };

AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr userRoutine);
OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                            SRefCon handlerRefcon, Boolean isSysHandler);
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
void AEInitializeDesc(AEDesc* desc);
OSErr AEDisposeDesc(AEDesc* theAEDesc);
OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                    Size dataSize);
/* Reads a parameter of a short-integer or four-character type. */
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, DescType* actualType,
                    void* dataPtr, Size maximumSize, Size* actualSize);
/* Events to the own process are handled on the calling thread by its
 * installed handlers; a handler's error goes into the reply as 'errn'. */
OSErr AESend(const AppleEvent* theAppleEvent, AppleEvent* reply, AESendMode sendMode, AESendPriority sendPriority,
             SInt32 timeOutInTicks, AEIdleUPP idleProc, AEFilterUPP filterProc);

/* Event Manager */
typedef UInt16 EventMask;
typedef UInt16 EventKind;
typedef struct {
  SInt16 v, h;
} Point;
typedef struct OpaqueRgnHandle* RgnHandle;
typedef struct {
  EventKind what;
  unsigned long message;
  UInt32 when;
  Point where;
  UInt16 modifiers;
} EventRecord;
enum { nullEvent = 0, kHighLevelEvent = 23 };
enum { everyEvent = 0xFFFF };
/* Serves the current thread's run loop (sources and timers) while it waits
 * up to sleep ticks (1/60 s) for an event. */
Boolean WaitNextEvent(EventMask eventMask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn);
/* Dispatches the high-level event that theEventRecord announced. */
OSErr AEProcessAppleEvent(const EventRecord* theEventRecord);

typedef struct OpaqueEventLoopRef* EventLoopRef;
EventLoopRef GetMainEventLoop(void);
CFRunLoopRef GetCFRunLoopFromEventLoop(EventLoopRef inEventLoop);

/* Standard alerts */
typedef SInt16 DialogItemIndex;
typedef SInt16 AlertType;
enum { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };
enum { kAlertStdAlertOKButton = 1, kAlertStdAlertCancelButton = 2, kAlertStdAlertOtherButton = 3 };
#define kAlertDefaultOKText ((StringPtr)(intptr_t)-1)
#define kAlertDefaultCancelText ((StringPtr)(intptr_t)-1)
enum { kWindowDefaultPosition = 0 };
typedef void* ModalFilterUPP;
typedef struct {
  Boolean movable;
  Boolean helpButton;
  ModalFilterUPP filterProc;
  ConstStringPtr defaultText;
  ConstStringPtr cancelText;
  ConstStringPtr otherText;
  SInt16 defaultButton;
  SInt16 cancelButton;
  UInt16 position;
} AlertStdAlertParamRec;
/* Shows a modal alert and waits until one of its buttons is pressed. */
OSErr StandardAlert(AlertType inAlertType, ConstStr255Param inError, ConstStr255Param inExplanation,
                    const AlertStdAlertParamRec* inAlertParam, SInt16* outItemHit);

#ifdef __cplusplus
}
#endif
#endif
