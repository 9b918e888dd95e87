/* Simulated drives: HID devices with their plug-in, device and queue
 * interfaces, and FireWire services with their user clients. */
#include "io_internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Plays the part of attached drives so that a program can talk to them through the usual IOKit
   calls. The MacSim functions add a drive, choose its failures and feed it input, while the IOKit
   functions lead from a registry entry to its MacSimDevice. A HID drive is reached by way of a
   plug-in, then a device interface, then a queue; a FireWire drive by way of a connection handle
   and numbered selectors. Both paths read and change the same MacSimDevice under the layer's lock,
   and most steps leave a log line. Button events of a HID drive wait in a ring until the program
   fetches them; those of a FireWire drive go out as messages to a notification port. */
#define kSelectorCount 128
/* Number of slots in the event ring of a queue; the ring indexes wrap modulo this value. */
#define kQueueCapacity 64

typedef struct HidQueue HidQueue;

/* State of one drive. It lives until devices_reset_locked, even after the drive is detached, so
   interfaces and connections can keep plain pointers to it. */
struct MacSimDevice {
  int id;
  Boolean hid;
  /* Belongs to the registry, which frees it in io_reset_locked. The entry points back here through
     its device field. */
  Entry* entry;
  unsigned failures; /* bits of MacSimFailure */
  /* Result of a report, chosen by its first byte. The zeros left by calloc mean kIOReturnSuccess,
     so a report fails only after MacSimFailReport has set its byte. */
  IOReturn reportResult[256];
  /* Results by selector, zero being success. Scalar and structure calls use the selector itself as
     index, asynchronous calls use 100 + selector, so MacSimFailSelector with 100 concerns
     asynchronous method 0. */
  IOReturn selectorResult[kSelectorCount];
  UInt64 guid;
  /* Set by hid_open or by a successful scalar selector 0, cleared by hid_close or by scalar
     selector 1. It is a flag, not a count of openers. */
  Boolean open;
  /* The queue allocated last, without a reference of its own. queue_release clears it when that
     queue goes. */
  HidQueue* queue;
  /* FireWire asynchronous method 0 */
  Boolean asyncArmed;
  mach_port_t wakePort;
  /* Callback and refcon come from the two inputs of the asynchronous call and are handed to
     io_post_async_locked for every button change. */
  IOAsyncCallback asyncCallback;
  void* asyncRefcon;
  struct MacSimDevice* next;
};

static MacSimDevice* g_devices;
static int g_device_count;

static const char* kind_of(const MacSimDevice* d) { return d->hid ? "hid" : "fw"; }

/* Links a zeroed device at the head of g_devices. Ids start at 1 and are shared by HID and
   FireWire drives, so a HID drive followed by a FireWire drive gives hid 1 and fw 2. */
static MacSimDevice* device_new_locked(Boolean hid)
{
  MacSimDevice* d = calloc(1, sizeof *d);
  if (!d)
    mac_fatal("out of memory");
  d->id = ++g_device_count;
  d->hid = hid;
  d->next = g_devices;
  g_devices = d;
  return d;
}

/* Lets the registry ask about this failure without seeing the layout of MacSimDevice. The caller
   holds the lock. */
Boolean devices_properties_fail_locked(const MacSimDevice* device)
{
  return (device->failures & (1u << kMacSimFailProperties)) != 0;
}

/* Each MacSimFailure value is a bit number, so several failures can be set on one device at the
   same time. */
static Boolean fails(const MacSimDevice* d, MacSimFailure what) { return (d->failures & (1u << what)) != 0; }

/* Returns a new number with one reference, which the caller has to release or pass to
   io_entry_set_locked, which releases it. */
static CFNumberRef number32(SInt32 v) { return CFNumberCreate(NULL, kCFNumberSInt32Type, &v); }

/* Builds the registry entry of a HID drive with its element tree and publishes it last. An
   elementCount of 0 gives an empty element array. */
MacSimDevice* MacSimAddHIDDevice(UInt32 vendorID, UInt32 productID, UInt32 locationID, const MacSimHIDElement* elements,
                                 int elementCount)
{
  mac_lock();
  MacSimDevice* d = device_new_locked(TRUE);
  /* The parent is never published, so matching does not find it; it is reached from the drive
     through the parent calls. */
  Entry* parent = io_entry_create_locked(NULL, "USB", "IOUSBInterface", NULL);
  char name[64];
  snprintf(name, sizeof name, "HIDDevice@%x", (unsigned)locationID);
  d->entry = io_entry_create_locked(parent, name, "IOHIDDevice", NULL);
  d->entry->device = d;
  io_entry_set_locked(d->entry, kIOHIDVendorIDKey, number32((SInt32)vendorID));
  io_entry_set_locked(d->entry, kIOHIDProductIDKey, number32((SInt32)productID));
  if (locationID)
    io_entry_set_locked(d->entry, kIOHIDLocationIDKey, number32((SInt32)locationID));

  /* Element dictionaries, each with its nested "Elements" array. */
  CFMutableDictionaryRef* dicts = calloc((size_t)elementCount + 1, sizeof *dicts);
  /* One slot more than needed keeps the size above zero when there are no elements. A slot stays
     NULL until the first child of that element turns up. */
  CFMutableArrayRef* children = calloc((size_t)elementCount + 1, sizeof *children);
  for (int i = 0; i < elementCount; i++) {
    /* All dictionaries are made before any is linked, so an element may stand before its parent in
       the table. */
    dicts[i] = CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFNumberRef n = number32((SInt32)elements[i].cookie);
    CFDictionarySetValue(dicts[i], CFSTR(kIOHIDElementCookieKey), n);
    CFRelease(n);
    n = number32((SInt32)elements[i].usagePage);
    CFDictionarySetValue(dicts[i], CFSTR(kIOHIDElementUsagePageKey), n);
    CFRelease(n);
    n = number32((SInt32)elements[i].usage);
    CFDictionarySetValue(dicts[i], CFSTR(kIOHIDElementUsageKey), n);
    CFRelease(n);
  }
  CFMutableArrayRef top = CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks);
  for (int i = 0; i < elementCount; i++) {
    int p = elements[i].parent;
    /* A parent outside 0 to elementCount - 1 marks a top-level element. With parents -1, 0, 0 the
       top array holds element 0, and the nested array of element 0 holds elements 1 and 2. */
    if (p < 0 || p >= elementCount) {
      CFArrayAppendValue(top, dicts[i]);
      continue;
    }
    /* The nested array is stored in the parent's dictionary while still empty. That works because
       the dictionary keeps the same mutable array, not a copy, so later appends show up there. */
    if (!children[p]) {
      children[p] = CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks);
      CFDictionarySetValue(dicts[p], CFSTR(kIOHIDElementKey), children[p]);
    }
    CFArrayAppendValue(children[p], dicts[i]);
  }
  /* The containers hold their own references by now, so the local ones are given up. The array top
     is left out, as io_entry_set_locked takes over its reference. */
  for (int i = 0; i < elementCount; i++) {
    if (children[i])
      CFRelease(children[i]);
    CFRelease(dicts[i]);
  }
  free(dicts);
  free(children);
  io_entry_set_locked(d->entry, kIOHIDElementKey, top);
  /* Publishing compares the entry with the waiting notifications at once, so every property has to
     be set before this call. */
  io_publish_locked(d->entry);
  log_line_locked("hid %d: attached, product 0x%x", d->id, (unsigned)productID);
  mac_unlock();
  return d;
}

/* Makes a unit entry with the service below it. Only the service is published and linked to the
   device; the unit is found as its parent. */
MacSimDevice* MacSimAddFireWireDevice(const char* className, UInt64 guid)
{
  mac_lock();
  MacSimDevice* d = device_new_locked(FALSE);
  d->guid = guid;
  Entry* unit = io_entry_create_locked(NULL, "IOFireWireDevice", "IOFireWireDevice", NULL);
  /* For the class IOFireWireHVBtn the GUID is left out of the registry and is read through
     structure selector 6 instead. A GUID of 0 gives no property for any class. */
  if (strcmp(className, "IOFireWireHVBtn") != 0 && guid) {
    SInt64 value = (SInt64)guid;
    io_entry_set_locked(unit, "GUID", CFNumberCreate(NULL, kCFNumberSInt64Type, &value));
  }
  d->entry = io_entry_create_locked(unit, className, className, NULL);
  d->entry->device = d;
  io_publish_locked(d->entry);
  log_line_locked("fw %d: attached, class %s", d->id, className);
  mac_unlock();
  return d;
}

int MacSimDeviceId(const MacSimDevice* device) { return device->id; }

/* Withdraws the entry and tells its interest notifications. The device and its entry stay in
   memory, so handles and interfaces that are still open keep working until the reset. */
void MacSimRemoveDevice(MacSimDevice* device)
{
  mac_lock();
  log_line_locked("%s %d: detached", kind_of(device), device->id);
  io_terminate_locked(device->entry);
  mac_unlock();
}

void MacSimFail(MacSimDevice* device, MacSimFailure what)
{
  mac_lock();
  /* Failures add up; nothing clears a bit before the device is freed by the reset. */
  device->failures |= 1u << what;
  mac_unlock();
}

void MacSimFailReport(MacSimDevice* device, UInt8 firstByte, IOReturn result)
{
  mac_lock();
  device->reportResult[firstByte] = result;
  mac_unlock();
}

void MacSimFailSelector(MacSimDevice* device, UInt32 selector, IOReturn result)
{
  mac_lock();
  /* Selectors past the table are ignored here; the calls themselves answer kIOReturnUnsupported
     for them. */
  if (selector < kSelectorCount)
    device->selectorResult[selector] = result;
  mac_unlock();
}

Boolean MacSimDeviceIsOpen(const MacSimDevice* device)
{
  mac_lock();
  Boolean open = device->open;
  mac_unlock();
  return open;
}

void MacSimDeviceMessage(MacSimDevice* device, natural_t messageType, UInt32 argument)
{
  mac_lock();
  /* The argument travels as a pointer-sized value, not as an address, and reaches the interest
     callbacks as their message argument. */
  io_post_interest_locked(device->entry, messageType, (void*)(uintptr_t)argument);
  mac_unlock();
}

/* Frees every device and starts the ids at 1 again. Pointers returned by the MacSimAdd functions
   end here. io_reset_locked calls this after the entries that point to the devices are gone. */
void devices_reset_locked(void)
{
  while (g_devices) {
    MacSimDevice* d = g_devices;
    g_devices = d->next;
    free(d);
  }
  g_device_count = 0;
}

/* HID queue interface */

struct HidQueue {
  /* Has to stay the first member. The program holds the address of this field as its interface
     pointer, and queue_of casts that address back to the whole queue. */
  IOHIDQueueInterface* vtable;
  int refs;
  MacSimDevice* device;
  Boolean created, started;
  /* Limit chosen by the program in create. An event is refused once count reaches this or
     kQueueCapacity, whichever is smaller. */
  UInt32 depth;
  IOHIDElementCookie cookies[16];
  int cookieCount;
  IOHIDEventStruct events[kQueueCapacity];
  /* The oldest event is at head, and the next free slot is (head + count) modulo kQueueCapacity. */
  int head, count;
  IOHIDCallbackFunction callout;
  void *target, *refcon;
  mach_port_t port;
  CFRunLoopSourceRef source;
};

static HidQueue* queue_of(void* self) { return (HidQueue*)self; }

/* Stands in the QueryInterface slot of queues and device interfaces: these offer no further
   interfaces, whatever is asked for. */
static HRESULT no_interface(void* self, REFIID iid, LPVOID* ppv)
{
  *ppv = NULL;
  return E_NOINTERFACE;
}

static UInt32 queue_add_ref(void* self)
{
  mac_lock();
  UInt32 refs = (UInt32)++queue_of(self)->refs;
  mac_unlock();
  return refs;
}

/* Drops one reference; the last one frees the queue with its own function table. The caller must
   not use the pointer after a result of 0. */
static UInt32 queue_release(void* self)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  int refs = --q->refs;
  CFRunLoopSourceRef source = NULL;
  if (refs == 0) {
    /* A later allocQueue may have put another queue in this place, and that one has to stay
       connected to the device. */
    if (q->device->queue == q)
      q->device->queue = NULL;
    source = q->source;
    log_line_locked("hid %d: queue released", q->device->id);
  }
  mac_unlock();
  if (refs == 0) {
    if (source)
      CFRelease(source);
    free(q->vtable);
    free(q);
  }
  return (UInt32)refs;
}

static void queue_perform(void* info)
{
  HidQueue* q = info;
  mac_lock();
  /* Callout and arguments are copied under the lock and used after it is dropped, because the
     callout will usually call queue functions such as getNextEvent, which take the lock
     themselves. */
  IOHIDCallbackFunction callout = q->callout;
  void *target = q->target, *refcon = q->refcon;
  mac_unlock();
  /* The callout is told only that something arrived; it fetches the events with getNextEvent until
     that returns kIOReturnUnderrun. q serves as the sender because its address is also the
     interface pointer. */
  if (callout)
    callout(target, kIOReturnSuccess, refcon, q);
}

static IOReturn queue_create_source(void* self, CFRunLoopSourceRef* source)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  /* The source is made once; further calls return the same one, each time with another reference
     for the caller. */
  if (!q->source)
    q->source = rl_source_create(queue_perform, q);
  CFRetain(q->source); /* the caller's reference; the queue keeps its own */
  *source = q->source;
  mac_unlock();
  return kIOReturnSuccess;
}

static CFRunLoopSourceRef queue_get_source(void* self) { return queue_of(self)->source; }

static IOReturn queue_create_port(void* self, mach_port_t* port)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  /* The port is registered with no notification port behind it, so asynchronous completions cannot
     be posted to it. Repeated calls return the same name. */
  if (!q->port)
    q->port = io_port_new_locked(NULL);
  *port = q->port;
  mac_unlock();
  return kIOReturnSuccess;
}

static mach_port_t queue_get_port(void* self) { return queue_of(self)->port; }

static IOReturn queue_create(void* self, UInt32 flags, UInt32 depth)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  q->created = TRUE;
  q->depth = depth;
  log_line_locked("hid %d: queue created, depth %u", q->device->id, (unsigned)depth);
  mac_unlock();
  return kIOReturnSuccess;
}

static IOReturn queue_dispose(void* self)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  q->created = FALSE;
  q->started = FALSE;
  log_line_locked("hid %d: queue disposed", q->device->id);
  mac_unlock();
  return kIOReturnSuccess;
}

static IOReturn queue_add_element(void* self, IOHIDElementCookie cookie, UInt32 flags)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  if (q->cookieCount < 16)
    q->cookies[q->cookieCount++] = cookie;
  log_line_locked("hid %d: queue element %u", q->device->id, (unsigned)cookie);
  mac_unlock();
  return kIOReturnSuccess;
}

/* Linear search of the cookies added so far. The caller holds the lock, which lets MacSimHIDPress
   use it in the middle of its own work. */
static Boolean queue_has_locked(const HidQueue* q, IOHIDElementCookie cookie)
{
  for (int i = 0; i < q->cookieCount; i++)
    if (q->cookies[i] == cookie)
      return TRUE;
  return FALSE;
}

static IOReturn queue_remove_element(void* self, IOHIDElementCookie cookie) { return kIOReturnUnsupported; }

static Boolean queue_has_element(void* self, IOHIDElementCookie cookie)
{
  mac_lock();
  Boolean has = queue_has_locked(queue_of(self), cookie);
  mac_unlock();
  return has;
}

static IOReturn queue_start(void* self)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  /* Starting succeeds only after create. Without it the queue stays stopped and the program gets
     kIOReturnError. */
  q->started = q->created;
  log_line_locked("hid %d: queue %s", q->device->id, q->started ? "started" : "not created, not started");
  mac_unlock();
  return q->started ? kIOReturnSuccess : kIOReturnError;
}

static IOReturn queue_stop(void* self)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  /* Stopping refuses new events but leaves the ring alone, so events queued earlier can still be
     fetched. */
  q->started = FALSE;
  log_line_locked("hid %d: queue stopped", q->device->id);
  mac_unlock();
  return kIOReturnSuccess;
}

/* Takes the oldest event out of the ring. It does not wait: maxTime and timeoutMS are not used,
   and an empty ring answers kIOReturnUnderrun at once. */
static IOReturn queue_next_event(void* self, IOHIDEventStruct* event, AbsoluteTime maxTime, UInt32 timeoutMS)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  IOReturn result = kIOReturnUnderrun;
  if (q->count > 0) {
    *event = q->events[q->head];
    q->head = (q->head + 1) % kQueueCapacity;
    q->count--;
    result = kIOReturnSuccess;
  }
  mac_unlock();
  return result;
}

static IOReturn queue_set_callout(void* self, IOHIDCallbackFunction callback, void* target, void* refcon)
{
  HidQueue* q = queue_of(self);
  mac_lock();
  q->callout = callback;
  q->target = target;
  q->refcon = refcon;
  mac_unlock();
  return kIOReturnSuccess;
}

/* Acts as the drive sending an input event. The event is dropped with a log line if there is no
   started queue, if the element was not added to it, or if the queue is full. */
void MacSimHIDPress(MacSimDevice* device, UInt32 cookie, SInt32 value)
{
  mac_lock();
  HidQueue* q = device->queue;
  if (!q || !q->started || !queue_has_locked(q, cookie) || q->count >= (int)q->depth || q->count >= kQueueCapacity) {
    log_line_locked("hid %d: event of element %u not queued", device->id, (unsigned)cookie);
  } else {
    /* With head 62 and count 3 the slot is 65 modulo 64, which is 1; the stored events occupy
       slots 62, 63 and 0. */
    IOHIDEventStruct* e = &q->events[(q->head + q->count) % kQueueCapacity];
    memset(e, 0, sizeof *e);
    e->type = kIOHIDElementTypeInput_Misc;
    e->elementCookie = cookie;
    e->value = value;
    q->count++;
    /* Without an event source the event just waits in the ring for a program that polls. */
    if (q->source)
      rl_source_signal_locked(q->source);
  }
  mac_unlock();
}

/* HID device interface */

typedef struct {
  /* First member for the same reason as in HidQueue: the interface pointer is cast back to this
     struct. */
  IOHIDDeviceInterface122* vtable;
  int refs;
  MacSimDevice* device;
} HidInterface;

static UInt32 hid_add_ref(void* self)
{
  mac_lock();
  UInt32 refs = (UInt32)++((HidInterface*)self)->refs;
  mac_unlock();
  return refs;
}

/* Frees the interface and its function table with the last reference. It does not close the
   device; the open flag is changed by hid_close alone. */
static UInt32 hid_release(void* self)
{
  HidInterface* h = self;
  mac_lock();
  int refs = --h->refs;
  if (refs == 0)
    log_line_locked("hid %d: interface released", h->device->id);
  mac_unlock();
  if (refs == 0) {
    free(h->vtable);
    free(h);
  }
  return (UInt32)refs;
}

static IOReturn hid_open(void* self, UInt32 flags)
{
  HidInterface* h = self;
  mac_lock();
  h->device->open = TRUE;
  log_line_locked("hid %d: open", h->device->id);
  mac_unlock();
  return kIOReturnSuccess;
}

static IOReturn hid_close(void* self)
{
  HidInterface* h = self;
  mac_lock();
  h->device->open = FALSE;
  log_line_locked("hid %d: close", h->device->id);
  mac_unlock();
  return kIOReturnSuccess;
}

/* Returns a queue with one reference for the caller, or NULL when the queue failure is set. The
   new queue takes the place of an earlier one as the target of MacSimHIDPress. */
static IOHIDQueueInterface** hid_alloc_queue(void* self)
{
  HidInterface* h = self;
  mac_lock();
  if (fails(h->device, kMacSimFailQueue)) {
    mac_unlock();
    return NULL;
  }
  HidQueue* q = calloc(1, sizeof *q);
  /* Each queue gets its own zeroed table, so functions of the interface that are not filled in
     below are NULL. */
  IOHIDQueueInterface* v = calloc(1, sizeof *v);
  if (!q || !v)
    mac_fatal("out of memory");
  v->QueryInterface = no_interface;
  v->AddRef = queue_add_ref;
  v->Release = queue_release;
  v->createAsyncEventSource = queue_create_source;
  v->getAsyncEventSource = queue_get_source;
  v->createAsyncPort = queue_create_port;
  v->getAsyncPort = queue_get_port;
  v->create = queue_create;
  v->dispose = queue_dispose;
  v->addElement = queue_add_element;
  v->removeElement = queue_remove_element;
  v->hasElement = queue_has_element;
  v->start = queue_start;
  v->stop = queue_stop;
  v->getNextEvent = queue_next_event;
  v->setEventCallout = queue_set_callout;
  q->vtable = v;
  q->refs = 1;
  q->device = h->device;
  h->device->queue = q;
  mac_unlock();
  return &q->vtable;
}

/* Sends nothing anywhere: the result is looked up by the first byte of the report. The callback is
   not called and the timeout is only logged. */
static IOReturn hid_set_report(void* self, IOHIDReportType reportType, UInt32 reportID, void* reportBuffer,
                               UInt32 reportBufferSize, UInt32 timeoutMS, IOHIDReportCallbackFunction callback,
                               void* callbackTarget, void* callbackRefcon)
{
  HidInterface* h = self;
  const UInt8* bytes = reportBuffer;
  char text[64] = "";
  /* Logs at most 8 bytes. That takes 2 characters for the first and 3 for each further one, 23 in
     all, well inside text. */
  for (UInt32 i = 0; i < reportBufferSize && i < 8; i++) {
    size_t used = strlen(text);
    snprintf(text + used, sizeof text - used, "%s%02x", i ? " " : "", bytes[i]);
  }
  mac_lock();
  IOReturn result = reportBufferSize ? h->device->reportResult[bytes[0]] : kIOReturnBadArgument;
  log_line_locked("hid %d: report type %d id %u [%s] timeout 0x%x%s", h->device->id, (int)reportType,
                  (unsigned)reportID, text, (unsigned)timeoutMS, result ? " failed" : "");
  mac_unlock();
  return result;
}

static HRESULT plugin_query(void* self, REFIID iid, LPVOID* ppv);

typedef struct {
  IOCFPlugInInterface* vtable;
  int refs;
  MacSimDevice* device;
} PlugIn;

static UInt32 plugin_add_ref(void* self)
{
  mac_lock();
  UInt32 refs = (UInt32)++((PlugIn*)self)->refs;
  mac_unlock();
  return refs;
}

static UInt32 plugin_release(void* self)
{
  PlugIn* p = self;
  mac_lock();
  int refs = --p->refs;
  mac_unlock();
  if (refs == 0) {
    free(p->vtable);
    free(p);
  }
  return (UInt32)refs;
}

/* Makes a new device interface on every successful call. It refers to the device directly, not to
   the plug-in, so the program may destroy the plug-in and go on using the interface. */
static HRESULT plugin_query(void* self, REFIID iid, LPVOID* ppv)
{
  PlugIn* p = self;
  CFUUIDBytes wanted = CFUUIDGetUUIDBytes(kIOHIDDeviceInterfaceID122);
  *ppv = NULL;
  mac_lock();
  Boolean refuse = fails(p->device, kMacSimFailQueryInterface);
  mac_unlock();
  /* REFIID is passed by value here, so its bytes are compared with those of the one supported
     interface id. */
  if (refuse || memcmp(&iid, &wanted, sizeof wanted) != 0)
    return E_NOINTERFACE;
  HidInterface* h = calloc(1, sizeof *h);
  IOHIDDeviceInterface122* v = calloc(1, sizeof *v);
  if (!h || !v)
    mac_fatal("out of memory");
  v->QueryInterface = no_interface;
  v->AddRef = hid_add_ref;
  v->Release = hid_release;
  v->open = hid_open;
  v->close = hid_close;
  v->allocQueue = hid_alloc_queue;
  v->setReport = hid_set_report;
  h->vtable = v;
  h->refs = 1;
  h->device = p->device;
  *ppv = &h->vtable;
  return S_OK;
}

kern_return_t IOCreatePlugInInterfaceForService(io_service_t service, CFUUIDRef pluginType, CFUUIDRef interfaceType,
                                                IOCFPlugInInterface*** theInterface, SInt32* theScore)
{
  *theInterface = NULL;
  mac_lock();
  Entry* entry = io_entry_of_locked(service);
  MacSimDevice* d = entry ? entry->device : NULL;
  /* The two UUIDs are compared by pointer, so the caller has to pass the very objects these names
     stand for, not equal copies. */
  Boolean ok = d && d->hid && !fails(d, kMacSimFailPlugIn) && pluginType == kIOHIDDeviceUserClientTypeID &&
               interfaceType == kIOCFPlugInInterfaceID;
  mac_unlock();
  if (!ok)
    return kIOReturnUnsupported;
  PlugIn* p = calloc(1, sizeof *p);
  IOCFPlugInInterface* v = calloc(1, sizeof *v);
  if (!p || !v)
    mac_fatal("out of memory");
  v->QueryInterface = plugin_query;
  v->AddRef = plugin_add_ref;
  v->Release = plugin_release;
  p->vtable = v;
  p->refs = 1;
  p->device = d;
  *theInterface = &p->vtable;
  if (theScore)
    *theScore = 0;
  return KERN_SUCCESS;
}

/* Drops one reference through the plug-in's own table; the plug-in survives if someone else has
   added a reference. */
kern_return_t IODestroyPlugInInterface(IOCFPlugInInterface** interface)
{
  (*interface)->Release(interface);
  return KERN_SUCCESS;
}

/* FireWire user clients */

kern_return_t IOServiceOpen(io_service_t service, task_port_t owningTask, UInt32 type, io_connect_t* connect)
{
  *connect = 0;
  mac_lock();
  Entry* entry = io_entry_of_locked(service);
  MacSimDevice* d = entry ? entry->device : NULL;
  if (!d || fails(d, kMacSimFailServiceOpen)) {
    mac_unlock();
    return kIOReturnNotOpen;
  }
  /* The connect handle frees its object with its last reference. The device belongs to g_devices,
     so the handle owns this small cell holding the pointer instead. */
  MacSimDevice** holder = malloc(sizeof *holder);
  if (!holder)
    mac_fatal("out of memory");
  *holder = d;
  *connect = io_handle_new_locked(kHandleConnect, holder);
  log_line_locked("%s %d: connection opened, type %u", kind_of(d), d->id, (unsigned)type);
  mac_unlock();
  return KERN_SUCCESS;
}

/* NULL for a handle that is closed, unknown or of another kind; the callers turn that into
   kIOReturnBadArgument. */
static MacSimDevice* connection_device_locked(mach_port_t connection)
{
  MacSimDevice** holder = io_handle_get_locked(connection, kHandleConnect);
  return holder ? *holder : NULL;
}

kern_return_t IOServiceClose(io_connect_t connect)
{
  mac_lock();
  MacSimDevice* d = connection_device_locked(connect);
  if (d)
    log_line_locked("%s %d: connection closed", kind_of(d), d->id);
  mac_unlock();
  if (!d)
    return kIOReturnBadArgument;
  /* IOObjectRelease takes the lock itself, so it is called after the unlock. It frees the cell
     made by IOServiceOpen when no further reference exists. */
  return IOObjectRelease(connect);
}

kern_return_t IOConnectCallScalarMethod(mach_port_t connection, UInt32 selector, const UInt64* input, UInt32 inputCnt,
                                        UInt64* output, UInt32* outputCnt)
{
  mac_lock();
  MacSimDevice* d = connection_device_locked(connection);
  if (!d) {
    mac_unlock();
    return kIOReturnBadArgument;
  }
  char text[96] = "";
  /* At most 4 inputs are logged. Each needs up to 19 characters, together 76, which fits in text. */
  for (UInt32 i = 0; i < inputCnt && i < 4; i++) {
    size_t used = strlen(text);
    snprintf(text + used, sizeof text - used, " 0x%llx", (unsigned long long)input[i]);
  }
  IOReturn result = selector < kSelectorCount ? d->selectorResult[selector] : kIOReturnUnsupported;
  log_line_locked("fw %d: selector %u%s%s", d->id, (unsigned)selector, text, result ? " failed" : "");
  /* Selector 0 opens the device and selector 1 closes it, but a failure set for the selector
     leaves the flag as it was. */
  if (result == kIOReturnSuccess && selector == 0)
    d->open = TRUE;
  if (result == kIOReturnSuccess && selector == 1)
    d->open = FALSE;
  if (outputCnt)
    *outputCnt = 0;
  mac_unlock();
  return result;
}

kern_return_t IOConnectCallStructMethod(mach_port_t connection, UInt32 selector, const void* inputStruct,
                                        size_t inputStructCnt, void* outputStruct, size_t* outputStructCnt)
{
  mac_lock();
  MacSimDevice* d = connection_device_locked(connection);
  if (!d) {
    mac_unlock();
    return kIOReturnBadArgument;
  }
  IOReturn result = selector < kSelectorCount ? d->selectorResult[selector] : kIOReturnUnsupported;
  /* Only this class answers a structure call, and only for selector 6, which returns the GUID. */
  Boolean answers = selector == 6 && strcmp(d->entry->classes[0], "IOFireWireHVBtn") == 0;
  if (result == kIOReturnSuccess && !answers)
    result = kIOReturnUnsupported;
  if (result == kIOReturnSuccess && (!outputStructCnt || *outputStructCnt < 8))
    result = kIOReturnBadArgument;
  log_line_locked("fw %d: selector %u, structure out%s", d->id, (unsigned)selector, result ? " failed" : "");
  if (result == kIOReturnSuccess) {
    /* The high half comes first: GUID 0x0011223344556677 gives the words 0x00112233 and
       0x44556677. */
    UInt32 words[2] = {(UInt32)(d->guid >> 32), (UInt32)d->guid};
    memcpy(outputStruct, words, sizeof words);
    *outputStructCnt = sizeof words;
  }
  mac_unlock();
  return result;
}

kern_return_t IOConnectCallAsyncScalarMethod(mach_port_t connection, UInt32 selector, mach_port_t wake_port,
                                             UInt64* reference, UInt32 referenceCnt, const UInt64* input,
                                             UInt32 inputCnt, UInt64* output, UInt32* outputCnt)
{
  mac_lock();
  MacSimDevice* d = connection_device_locked(connection);
  if (!d) {
    mac_unlock();
    return kIOReturnBadArgument;
  }
  /* With 128 table entries, asynchronous selectors 0 to 27 have a place; 28 gives index 128 and is
     unsupported. */
  UInt32 index = 100 + selector;
  IOReturn result = index < kSelectorCount ? d->selectorResult[index] : kIOReturnUnsupported;
  if (result == kIOReturnSuccess && (selector != 0 || inputCnt != 2 || referenceCnt < 1))
    result = kIOReturnBadArgument;
  log_line_locked("fw %d: async selector %u, %u inputs%s", d->id, (unsigned)selector, (unsigned)inputCnt,
                  result ? " failed" : "");
  if (result == kIOReturnSuccess) {
    /* Nothing is completed here. The callback is stored for MacSimFireWireButtons and stays armed
       after each completion; a new call replaces it. */
    d->asyncArmed = TRUE;
    d->wakePort = wake_port;
    d->asyncCallback = (IOAsyncCallback)(uintptr_t)input[0];
    d->asyncRefcon = (void*)(uintptr_t)input[1];
  }
  if (outputCnt)
    *outputCnt = 0;
  mac_unlock();
  return result;
}

void MacSimFireWireButtons(MacSimDevice* device, UInt32 bits)
{
  mac_lock();
  if (!device->asyncArmed)
    log_line_locked("fw %d: buttons 0x%x, no completion armed", device->id, (unsigned)bits);
  else if (!io_post_async_locked(device->wakePort, device->asyncCallback, device->asyncRefcon, bits))
    log_line_locked("fw %d: buttons 0x%x, completion lost", device->id, (unsigned)bits);
  mac_unlock();
}
