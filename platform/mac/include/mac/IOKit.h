/* IOKit as the drive-button tools use it: the registry of services with its
 * matching and interest notifications, user-client connections with scalar,
 * structure and asynchronous methods, and the HID device and queue interfaces
 * reached through a plug-in interface. Objects (services, iterators,
 * notifications) are handles the caller owns and gives back with
 * IOObjectRelease. Notifications arrive as messages on a notification port
 * whose run-loop source calls the registered callbacks. */
#ifndef MAC_IOKIT_H
#define MAC_IOKIT_H

#include "CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int kern_return_t;
typedef kern_return_t IOReturn;
typedef UInt32 mach_port_t;
typedef UInt32 natural_t;
typedef mach_port_t task_port_t;
/* Services, iterators, registry entries and connections are all the same 32-bit integer to the
   compiler, so it accepts an iterator where a service is wanted; only the declared type name keeps
   them apart for the reader. */
typedef mach_port_t io_object_t;
typedef io_object_t io_service_t;
typedef io_object_t io_iterator_t;
typedef io_object_t io_registry_entry_t;
typedef io_object_t io_connect_t;
/* An array type used as a parameter becomes a plain char pointer, so callees cannot see the
   length: pass a full 128-byte buffer, or 512 bytes for io_string_t. */
typedef char io_name_t[128];
typedef char io_string_t[512];
typedef struct IONotificationPort* IONotificationPortRef;
typedef UInt32 IOOptionBits;

#define MACH_PORT_NULL ((mach_port_t)0)
#define IO_OBJECT_NULL ((io_object_t)0)
#define KERN_SUCCESS 0

/* Sets the top three bits over the code and casts to signed: 0x2C2 becomes 0xE00002C2, which is
   -536870206 as an IOReturn. Without the cast the constant would be unsigned. */
#define iokit_common_err(code) ((IOReturn)(0xE0000000u | (code)))
#define kIOReturnSuccess KERN_SUCCESS
#define kIOReturnError iokit_common_err(0x2BC)
#define kIOReturnNoMemory iokit_common_err(0x2BD)
#define kIOReturnNoResources iokit_common_err(0x2BE)
#define kIOReturnBadArgument iokit_common_err(0x2C2)
#define kIOReturnUnsupported iokit_common_err(0x2C7)
#define kIOReturnNotOpen iokit_common_err(0x2CD)
#define kIOReturnNotResponding iokit_common_err(0x2ED)
#define kIOReturnNoDevice iokit_common_err(0x2C0)
#define kIOReturnUnderrun iokit_common_err(0x2E7)

/* Messages to interest notifications. */
#define kIOMessageServiceIsTerminated ((natural_t)0xE0000010u)
#define kIOMessageServicePropertyChange ((natural_t)0xE0000130u)
#define kIOFWMessageTopologyChanged ((natural_t)0xE00087D2u)

#define kIOServicePlane "IOService"
#define kIOPublishNotification "IOServicePublish"
#define kIOFirstPublishNotification "IOServiceFirstPublish"
#define kIOGeneralInterest "IOGeneralInterest"
#define kIOProviderClassKey "IOProviderClass"
#define kIOBSDNameKey "BSD Name"
#define kIOMediaClass "IOMedia"
#define kIOMediaWholeKey "Whole"

extern const mach_port_t kIOMasterPortDefault;
extern mach_port_t bootstrap_port;

mach_port_t mach_task_self(void);
kern_return_t mach_port_deallocate(task_port_t task, mach_port_t name);
const char* mach_error_string(kern_return_t error);

kern_return_t IOMasterPort(mach_port_t bootstrapPort, mach_port_t* masterPort);
/* Drops one reference; a handle that was also retained needs one release for each IOObjectRetain
   on top of the one it came with. */
kern_return_t IOObjectRelease(io_object_t object);
kern_return_t IOObjectRetain(io_object_t object);
kern_return_t IOObjectGetClass(io_object_t object, io_name_t className);
/* Also true for subclasses of className, which a string comparison with the result of
   IOObjectGetClass would miss. */
Boolean IOObjectConformsTo(io_object_t object, const char* className);
/* Gives IO_OBJECT_NULL at the end; each object before that is a new reference for the caller to
   release, apart from releasing the iterator itself. */
io_object_t IOIteratorNext(io_iterator_t iterator);

/* Can give NULL, so check before use. The result carries one reference, which a matching call that
   takes the dictionary uses up; releasing it afterwards as well would be one release too many. */
CFMutableDictionaryRef IOServiceMatching(const char* name);
CFMutableDictionaryRef IOBSDNameMatching(mach_port_t masterPort, UInt32 options, const char* bsdName);
/* Consumes one reference of the matching dictionary. */
kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort, CFDictionaryRef matching, io_iterator_t* existing);

kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry, CFMutableDictionaryRef* properties,
                                                CFAllocatorRef allocator, IOOptionBits options);
/* Follows the Create rule: the caller releases the value. NULL means the entry itself has no such
   property; parents are not searched. */
CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key, CFAllocatorRef allocator,
                                          IOOptionBits options);
kern_return_t IORegistryEntryGetParentEntry(io_registry_entry_t entry, const char* plane, io_registry_entry_t* parent);
kern_return_t IORegistryEntryGetParentIterator(io_registry_entry_t entry, const char* plane, io_iterator_t* iterator);
kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const char* plane, io_string_t path);

/* Notification ports */
typedef void (*IOServiceMatchingCallback)(void* refcon, io_iterator_t iterator);
typedef void (*IOServiceInterestCallback)(void* refcon, io_service_t service, natural_t messageType,
                                          void* messageArgument);
typedef void (*IOAsyncCallback)(void* refcon, IOReturn result, void** args, UInt32 numArgs);

IONotificationPortRef IONotificationPortCreate(mach_port_t masterPort);
void IONotificationPortDestroy(IONotificationPortRef notify);
/* The source belongs to the port and is not released by the caller. Until it is added to a run
   loop, no callback of this port runs through it. */
CFRunLoopSourceRef IONotificationPortGetRunLoopSource(IONotificationPortRef notify);
mach_port_t IONotificationPortGetMachPort(IONotificationPortRef notify);
/* Consumes one reference of the matching dictionary. The new iterator holds
 * the services that match already; it is armed again by draining it. */
kern_return_t IOServiceAddMatchingNotification(IONotificationPortRef notifyPort, const char* notificationType,
                                               CFDictionaryRef matching, IOServiceMatchingCallback callback,
                                               void* refCon, io_iterator_t* notification);
/* The notification handle keeps the registration alive: messages stop when it is released, so
   release it before whatever refCon points to goes away. */
kern_return_t IOServiceAddInterestNotification(IONotificationPortRef notifyPort, io_service_t service,
                                               const char* interestType, IOServiceInterestCallback callback,
                                               void* refCon, io_object_t* notification);

/* User clients */
kern_return_t IOServiceOpen(io_service_t service, task_port_t owningTask, UInt32 type, io_connect_t* connect);
kern_return_t IOServiceClose(io_connect_t connect);
/* outputCnt works both ways: the caller sets the room in output, counted in UInt64 values, and the
   call replaces it with the number returned. */
kern_return_t IOConnectCallScalarMethod(mach_port_t connection, UInt32 selector, const UInt64* input, UInt32 inputCnt,
                                        UInt64* output, UInt32* outputCnt);
kern_return_t IOConnectCallStructMethod(mach_port_t connection, UInt32 selector, const void* inputStruct,
                                        size_t inputStructCnt, void* outputStruct, size_t* outputStructCnt);
/* The driver answers later with a completion delivered on wake_port's
 * notification port. reference[0] is for the system's own use. */
typedef UInt64 io_user_reference_t;
/* The callback and its refcon travel in reference[1] and reference[2], so referenceCnt is at least
   3 when a function is to be called. */
kern_return_t IOConnectCallAsyncScalarMethod(mach_port_t connection, UInt32 selector, mach_port_t wake_port,
                                             UInt64* reference, UInt32 referenceCnt, const UInt64* input,
                                             UInt32 inputCnt, UInt64* output, UInt32* outputCnt);

/* Plug-in interfaces (COM-style: every interface pointer points to its vtable pointer). */
typedef SInt32 HRESULT;
typedef void* LPVOID;
typedef CFUUIDBytes REFIID;
#define S_OK ((HRESULT)0)
#define E_NOINTERFACE ((HRESULT)0x80000004)

extern const CFUUIDRef kIOHIDDeviceUserClientTypeID;
extern const CFUUIDRef kIOCFPlugInInterfaceID;
extern const CFUUIDRef kIOHIDDeviceInterfaceID122;

/* These four must come first and in this order in every interface, since a caller may treat an
   interface of unknown kind as this common part. The last member has no semicolon because the
   struct using the macro adds it. */
#define IUNKNOWN_MEMBERS                                                 \
  void* _reserved;                                                       \
  HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv); \
  UInt32 (*AddRef)(void* thisPointer);                                   \
  UInt32 (*Release)(void* thisPointer)

typedef struct IOCFPlugInInterfaceStruct {
  IUNKNOWN_MEMBERS;
} IOCFPlugInInterface;

/* The result is a pointer to a vtable pointer, so methods are called as (*p)->QueryInterface(p,
   ...), with the object passed again as the first argument. */
kern_return_t IOCreatePlugInInterfaceForService(io_service_t service, CFUUIDRef pluginType, CFUUIDRef interfaceType,
                                                IOCFPlugInInterface*** theInterface, SInt32* theScore);
kern_return_t IODestroyPlugInInterface(IOCFPlugInInterface** interface);

/* HID */
typedef UInt32 IOHIDElementCookie;
typedef enum { kIOHIDReportTypeInput = 0, kIOHIDReportTypeOutput, kIOHIDReportTypeFeature } IOHIDReportType;
typedef enum { kIOHIDElementTypeInput_Misc = 1, kIOHIDElementTypeInput_Button = 2 } IOHIDElementType;
typedef struct {
  UInt32 lo, hi;
} AbsoluteTime;
typedef struct {
  IOHIDElementType type;
  IOHIDElementCookie elementCookie;
  SInt32 value;
  AbsoluteTime timestamp;
  UInt32 longValueSize;
  void* longValue;
} IOHIDEventStruct;
typedef void (*IOHIDCallbackFunction)(void* target, IOReturn result, void* refcon, void* sender);
typedef void (*IOHIDReportCallbackFunction)(void* target, IOReturn result, void* refcon, void* sender,
                                            UInt32 bufferSize);

/* Elements can hold further elements under this same key, so finding a button's cookie takes a
   recursive search. */
#define kIOHIDElementKey "Elements"
#define kIOHIDElementCookieKey "ElementCookie"
#define kIOHIDElementUsageKey "Usage"
#define kIOHIDElementUsagePageKey "UsagePage"
#define kIOHIDVendorIDKey "VendorID"
#define kIOHIDProductIDKey "ProductID"
/* Depends on where the device is plugged in, which tells apart two drives with equal vendor and
   product IDs. */
#define kIOHIDLocationIDKey "LocationID"
#define kIOHIDDeviceKey "IOHIDDevice"

/* Call create before addElement, and add the elements before start; stop and dispose undo start
   and create, while Release gives back the interface itself. */
typedef struct IOHIDQueueInterface {
  IUNKNOWN_MEMBERS;
  IOReturn (*createAsyncEventSource)(void* self, CFRunLoopSourceRef* source);
  CFRunLoopSourceRef (*getAsyncEventSource)(void* self);
  IOReturn (*createAsyncPort)(void* self, mach_port_t* port);
  mach_port_t (*getAsyncPort)(void* self);
  IOReturn (*create)(void* self, UInt32 flags, UInt32 depth);
  IOReturn (*dispose)(void* self);
  IOReturn (*addElement)(void* self, IOHIDElementCookie elementCookie, UInt32 flags);
  IOReturn (*removeElement)(void* self, IOHIDElementCookie elementCookie);
  Boolean (*hasElement)(void* self, IOHIDElementCookie elementCookie);
  IOReturn (*start)(void* self);
  IOReturn (*stop)(void* self);
  /* kIOReturnUnderrun when the queue holds no event. */
  IOReturn (*getNextEvent)(void* self, IOHIDEventStruct* event, AbsoluteTime maxTime, UInt32 timeoutMS);
  IOReturn (*setEventCallout)(void* self, IOHIDCallbackFunction callback, void* callbackTarget, void* callbackRefcon);
} IOHIDQueueInterface;

typedef struct IOHIDDeviceInterface122 {
  IUNKNOWN_MEMBERS;
  IOReturn (*open)(void* self, UInt32 flags);
  IOReturn (*close)(void* self);
  /* Gives NULL on failure rather than an error code. */
  IOHIDQueueInterface** (*allocQueue)(void* self);
  /* With a callback the call does not wait for the report to finish, so reportBuffer must stay
     valid until the callback runs; a NULL callback makes it wait. */
  IOReturn (*setReport)(void* self, IOHIDReportType reportType, UInt32 reportID, void* reportBuffer,
                        UInt32 reportBufferSize, UInt32 timeoutMS, IOHIDReportCallbackFunction callback,
                        void* callbackTarget, void* callbackRefcon);
} IOHIDDeviceInterface122;

#ifdef __cplusplus
}
#endif
#endif
