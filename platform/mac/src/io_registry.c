/* The IOKit registry: entries, handles, matching, iterators, notification
 * ports and their messages. */
#include "io_internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps a registry of entries in memory and answers the IOKit calls about it. Programs see
   numbered handles, which lead through one table to entries, iterators, interests or connections.
   Publishing an entry adds it to the iterators of matching notifications, and messages about it
   are queued on a notification port, whose run-loop source delivers them later by calling
   notify_perform. Lists and table are guarded by the layer's lock, which is dropped around each
   callback. io_reset_locked takes everything down in an order that respects the pointers between
   the parts. */
const mach_port_t kIOMasterPortDefault = 0;
mach_port_t bootstrap_port = 0x0101;
#define kMasterPort ((mach_port_t)0x0F00)
#define kTaskPort ((mach_port_t)0x0103)
/* A handle is this base plus its slot in g_handles, so 0 can stand for no object. */
#define kFirstHandle 0x1001
#define kFirstPort 0x2001

/* A record with refs 0 is dead. Its slot is not used again before the reset, so an old handle is
   recognized as invalid and does not reach a newer object. */
typedef struct {
  HandleKind kind;
  void* object;
  int refs;
} IOHandleRecord;

/* Serves plain searches, parent lookups and matching notifications. The last kind is also linked
   in g_notifications, and for the others the notification fields stay zero. */
typedef struct Iterator {
  Entry** items;
  int count, capacity, position;
  /* matching notifications */
  CFDictionaryRef matching;
  IONotificationPortRef port;
  IOServiceMatchingCallback callback;
  void* refcon;
  /* Set while a match message for this iterator is queued, so that several entries published in a
     row cause one callback. */
  int messagePending;
  io_iterator_t handle;
  struct Iterator* nextNotification;
} Iterator;

typedef struct Interest {
  Entry* entry;
  IONotificationPortRef port;
  IOServiceInterestCallback callback;
  void* refcon;
  io_service_t service; /* the interest's own reference, passed to the callback */
  io_object_t handle;
  struct Interest* next;
} Interest;

typedef enum { kMessageMatch, kMessageInterest, kMessageAsync } MessageKind;
typedef struct Message {
  MessageKind kind;
  /* A handle and not a pointer: if the target is released while the message waits, the lookup on
     delivery fails and the callback is skipped. */
  io_object_t target; /* iterator or interest handle */
  natural_t type;
  void* argument;
  IOAsyncCallback asyncCallback;
  void* refcon;
  UInt32 asyncArgument;
  struct Message* next;
} Message;

struct IONotificationPort {
  mach_port_t port;
  CFRunLoopSourceRef source;
  /* First in, first out. Both are NULL when nothing waits. */
  Message *head, *tail;
  /* Set when the program deallocates the Mach port of this object. The object itself remains, but
     new messages are dropped. */
  int portDead;
};

typedef struct PortRecord {
  mach_port_t name;
  /* Also set to NULL when the notification port is destroyed, while the record itself stays until
     the reset. */
  IONotificationPortRef notify; /* NULL for ports of other owners */
  int alive;
  struct PortRecord* next;
} PortRecord;

static IOHandleRecord* g_handles;
static int g_handle_count, g_handle_capacity;
static Entry* g_entries;
static Iterator* g_notifications;
static Interest* g_interests;
static PortRecord* g_ports;
static mach_port_t g_next_port = kFirstPort;

/* Handles */

io_object_t io_handle_new_locked(HandleKind kind, void* object)
{
  /* The table starts with 64 slots and doubles when full. Growing may move it, so a pointer from
     handle_record_locked must not be kept across a call that makes a new handle. */
  if (g_handle_count == g_handle_capacity) {
    g_handle_capacity = g_handle_capacity ? g_handle_capacity * 2 : 64;
    g_handles = realloc(g_handles, (size_t)g_handle_capacity * sizeof *g_handles);
    if (!g_handles)
      mac_fatal("out of memory");
  }
  g_handles[g_handle_count].kind = kind;
  g_handles[g_handle_count].object = object;
  g_handles[g_handle_count].refs = 1;
  return (io_object_t)(kFirstHandle + g_handle_count++);
}

/* Handle 0x1003 leads to slot 2. Values below the base, past the last slot or with no references
   left give NULL. */
static IOHandleRecord* handle_record_locked(io_object_t handle)
{
  if (handle < kFirstHandle || (int)(handle - kFirstHandle) >= g_handle_count)
    return NULL;
  IOHandleRecord* h = &g_handles[handle - kFirstHandle];
  return h->refs > 0 ? h : NULL;
}

void* io_handle_get_locked(io_object_t handle, HandleKind kind)
{
  IOHandleRecord* h = handle_record_locked(handle);
  /* The kind is checked too, so an iterator handle passed where an entry is expected counts as
     invalid. */
  return h && h->kind == kind ? h->object : NULL;
}

Entry* io_entry_of_locked(io_object_t handle) { return io_handle_get_locked(handle, kHandleEntry); }

/* Counts handles, not entries: two handles to one entry count twice, and the handle an interest
   keeps for its service counts as well. */
int MacSimLiveIOObjects(void)
{
  mac_lock();
  int live = 0;
  for (int i = 0; i < g_handle_count; i++)
    if (g_handles[i].refs > 0)
      live++;
  mac_unlock();
  return live;
}

static void iterator_free_locked(Iterator* it)
{
  /* Walks by the address of the link, so the first element needs no special case. Iterators that
     are not notifications are simply not found. */
  for (Iterator** link = &g_notifications; *link; link = &(*link)->nextNotification)
    if (*link == it) {
      *link = it->nextNotification;
      break;
    }
  if (it->matching)
    CFRelease(it->matching);
  free(it->items);
  free(it);
}

static void interest_free_locked(Interest* interest)
{
  for (Interest** link = &g_interests; *link; link = &(*link)->next)
    if (*link == interest) {
      *link = interest->next;
      break;
    }
  /* The service handle handed to the callback ends with the interest, whatever its count. During
     the reset it may already be dead, hence the check. */
  IOHandleRecord* service = handle_record_locked(interest->service);
  if (service)
    service->refs = 0;
  free(interest);
}

/* The object a handle owns goes with its last reference; entries stay in the registry. */
static void handle_free_object_locked(IOHandleRecord* h)
{
  if (h->kind == kHandleIterator)
    iterator_free_locked(h->object);
  else if (h->kind == kHandleInterest)
    interest_free_locked(h->object);
  else if (h->kind == kHandleConnect)
    free(h->object);
}

kern_return_t IOObjectRelease(io_object_t object)
{
  mac_lock();
  IOHandleRecord* h = handle_record_locked(object);
  if (!h) {
    mac_unlock();
    return kIOReturnBadArgument;
  }
  /* The object is freed with the last reference while the record stays behind as a dead slot. */
  if (--h->refs == 0)
    handle_free_object_locked(h);
  mac_unlock();
  return kIOReturnSuccess;
}

kern_return_t IOObjectRetain(io_object_t object)
{
  mac_lock();
  IOHandleRecord* h = handle_record_locked(object);
  if (h)
    h->refs++;
  mac_unlock();
  return h ? kIOReturnSuccess : kIOReturnBadArgument;
}

/* Entries */

Entry* io_entry_create_locked(Entry* parent, const char* name, const char* className, const char* superClass)
{
  /* The entry starts unpublished, so searches and notifications pass over it until
     io_publish_locked. */
  Entry* entry = calloc(1, sizeof *entry);
  if (!entry)
    mac_fatal("out of memory");
  snprintf(entry->name, sizeof entry->name, "%s", name);
  snprintf(entry->classes[0], sizeof entry->classes[0], "%s", className);
  if (superClass)
    snprintf(entry->classes[1], sizeof entry->classes[1], "%s", superClass);
  /* IOService closes the class chain, in slot 2 after a superclass and in slot 1 without one; an
     unused slot stays empty. */
  snprintf(entry->classes[superClass ? 2 : 1], sizeof entry->classes[0], "IOService");
  entry->properties =
      CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  entry->parent = parent;
  entry->next = g_entries;
  g_entries = entry;
  return entry;
}

/* Takes over the caller's reference to value, so a freshly created object can be passed directly.
   The dictionary keeps its own. */
void io_entry_set_locked(Entry* entry, const char* key, CFTypeRef value)
{
  CFStringRef k = CFStringCreateWithCString(NULL, key, kCFStringEncodingUTF8);
  CFDictionarySetValue(entry->properties, k, value);
  CFRelease(k);
  CFRelease(value);
}

static Boolean entry_conforms(const Entry* entry, const char* className)
{
  /* Empty slots are passed over, so an empty class name matches no entry. */
  for (int i = 0; i < 3; i++)
    if (entry->classes[i][0] && strcmp(entry->classes[i], className) == 0)
      return TRUE;
  return FALSE;
}

/* Carries the entry in and the verdict out of the dictionary walk. The walk cannot be stopped
   early, so matches starts as TRUE and any failing pair turns it to FALSE. */
typedef struct {
  const Entry* entry;
  Boolean matches;
} MatchState;

static void match_pair(const void* key, const void* value, void* context)
{
  MatchState* state = context;
  /* The provider class is tested against the whole class chain, so IOService finds every published
     entry. Other keys have to equal the property of the same name. */
  if (strcmp(cf_string_utf8(key), kIOProviderClassKey) == 0) {
    if (CFGetTypeID(value) != kTypeString || !entry_conforms(state->entry, cf_string_utf8(value)))
      state->matches = FALSE;
    return;
  }
  if (!CFEqual(CFDictionaryGetValue(state->entry->properties, key), value))
    state->matches = FALSE;
}

static Boolean entry_matches(const Entry* entry, CFDictionaryRef matching)
{
  /* Every pair has to hold. A dictionary without pairs matches any entry. */
  MatchState state = {entry, TRUE};
  CFDictionaryApplyFunction(matching, match_pair, &state);
  return state.matches;
}

static void iterator_append_locked(Iterator* it, Entry* entry)
{
  /* Capacity goes 8, 16, 32 and so on. The iterator stores plain pointers to entries, which stay
     valid because entries are freed only by the reset. */
  if (it->count == it->capacity) {
    it->capacity = it->capacity ? it->capacity * 2 : 8;
    it->items = realloc(it->items, (size_t)it->capacity * sizeof *it->items);
    if (!it->items)
      mac_fatal("out of memory");
  }
  it->items[it->count++] = entry;
}

static Iterator* iterator_new_locked(CFDictionaryRef matching)
{
  /* Takes a snapshot of the published entries that match now and gives the iterator its handle.
     The caller keeps the reference to matching. */
  Iterator* it = calloc(1, sizeof *it);
  if (!it)
    mac_fatal("out of memory");
  for (Entry* e = g_entries; e; e = e->next)
    if (e->published && entry_matches(e, matching))
      iterator_append_locked(it, e);
  /* g_entries lists the newest first; iterate in the order of publication. */
  for (int i = 0; i < it->count / 2; i++) {
    /* Swaps from both ends towards the middle: with 5 items, 0 and 4 change places, then 1 and 3,
       and item 2 stays. */
    Entry* t = it->items[i];
    it->items[i] = it->items[it->count - 1 - i];
    it->items[it->count - 1 - i] = t;
  }
  it->handle = io_handle_new_locked(kHandleIterator, it);
  return it;
}

/* Ports and messages */

mach_port_t io_port_new_locked(IONotificationPortRef notify)
{
  PortRecord* record = calloc(1, sizeof *record);
  if (!record)
    mac_fatal("out of memory");
  /* Names count up and are not given out twice before the reset, so a dead port is not confused
     with a newer one. */
  record->name = g_next_port++;
  record->notify = notify;
  record->alive = 1;
  record->next = g_ports;
  g_ports = record;
  return record->name;
}

static PortRecord* port_find_locked(mach_port_t name)
{
  for (PortRecord* p = g_ports; p; p = p->next)
    if (p->name == name)
      return p;
  return NULL;
}

/* Takes over the message: it is either queued for notify_perform or freed here when the port is
   dead. */
static void post_locked(IONotificationPortRef port, Message* message)
{
  if (port->portDead) {
    log_line_locked("port %u: message lost, the port is deallocated", port->port);
    free(message);
    return;
  }
  if (port->tail)
    port->tail->next = message;
  else
    port->head = message;
  port->tail = message;
  rl_source_signal_locked(port->source);
}

static Message* message_new(MessageKind kind, io_object_t target)
{
  Message* m = calloc(1, sizeof *m);
  if (!m)
    mac_fatal("out of memory");
  m->kind = kind;
  m->target = target;
  return m;
}

Boolean io_post_async_locked(mach_port_t wake, IOAsyncCallback callback, void* refcon, UInt32 argument)
{
  PortRecord* record = port_find_locked(wake);
  /* A name without a record, a port made for a HID queue and a destroyed notification port all end
     here. */
  if (!record || !record->notify)
    return FALSE;
  Message* m = message_new(kMessageAsync, 0);
  m->asyncCallback = callback;
  m->refcon = refcon;
  m->asyncArgument = argument;
  post_locked(record->notify, m);
  /* post_locked has already logged and freed the message if the port was dead; this tells the
     caller as well. */
  return !record->notify->portDead;
}

void io_publish_locked(Entry* entry)
{
  entry->published = 1;
  for (Iterator* it = g_notifications; it; it = it->nextNotification)
    if (entry_matches(entry, it->matching)) {
      iterator_append_locked(it, entry);
      /* Two drives added before the run loop gets its turn give one message and two items, so the
         callback has to call IOIteratorNext until it returns 0. */
      if (!it->messagePending) {
        it->messagePending = 1;
        post_locked(it->port, message_new(kMessageMatch, it->handle));
      }
    }
}

void io_post_interest_locked(Entry* entry, natural_t messageType, void* argument)
{
  /* Every interest in this entry gets a message of its own, on the port it was registered with. */
  for (Interest* in = g_interests; in; in = in->next)
    if (in->entry == entry) {
      Message* m = message_new(kMessageInterest, in->handle);
      m->type = messageType;
      m->argument = argument;
      post_locked(in->port, m);
    }
}

void io_terminate_locked(Entry* entry)
{
  /* The entry is hidden from later searches but not removed, so existing handles, and iterators
     that already list it, can still reach it. */
  entry->published = 0;
  io_post_interest_locked(entry, kIOMessageServiceIsTerminated, NULL);
}

static void notify_perform(void* info)
{
  IONotificationPortRef port = info;
  mac_lock();
  /* The whole list is detached first. Messages posted by the callbacks start a new list and signal
     the source again, so they wait for the next call. */
  Message* list = port->head;
  port->head = port->tail = NULL;
  while (list) {
    Message* m = list;
    list = m->next;
    if (m->kind == kMessageMatch) {
      /* Looked up afresh for each message, because an earlier callback of this round may have
         released the iterator. */
      Iterator* it = io_handle_get_locked(m->target, kHandleIterator);
      if (it) {
        /* Cleared before the callback runs, so an entry published during it causes a new message. */
        it->messagePending = 0;
        /* Copied while the lock is held, because the callback may release its own iterator and
           thereby free this struct. */
        IOServiceMatchingCallback callback = it->callback;
        void* refcon = it->refcon;
        mac_unlock();
        callback(refcon, m->target);
        mac_lock();
      }
    } else if (m->kind == kMessageInterest) {
      Interest* in = io_handle_get_locked(m->target, kHandleInterest);
      if (in) {
        IOServiceInterestCallback callback = in->callback;
        void* refcon = in->refcon;
        io_service_t service = in->service;
        mac_unlock();
        callback(refcon, service, m->type, m->argument);
        mac_lock();
      }
    } else {
      /* The argument is passed by value in a pointer-sized slot, and the callback receives it as
         args[0] with a count of 1. */
      void* args[1] = {(void*)(uintptr_t)m->asyncArgument};
      mac_unlock();
      m->asyncCallback(m->refcon, kIOReturnSuccess, args, 1);
      mac_lock();
    }
    free(m);
  }
  mac_unlock();
}

/* The IOKit calls */

mach_port_t mach_task_self(void) { return kTaskPort; }

kern_return_t mach_port_deallocate(task_port_t task, mach_port_t name)
{
  mac_lock();
  PortRecord* record = port_find_locked(name);
  kern_return_t result = 15; /* KERN_INVALID_NAME */
  /* A port can be deallocated once; a second try or an unknown name gives the error. The
     notification port object still has to be destroyed separately. */
  if (record && record->alive) {
    record->alive = 0;
    if (record->notify)
      record->notify->portDead = 1;
    log_line_locked("port %u: deallocated%s", name, record->notify ? " (notification port)" : "");
    result = KERN_SUCCESS;
  }
  mac_unlock();
  return result;
}

const char* mach_error_string(kern_return_t error)
{
  switch (error) {
    case KERN_SUCCESS:
      return "(os/kern) successful";
    case kIOReturnError:
      return "(iokit/common) general error";
    case kIOReturnNoMemory:
      return "(iokit/common) memory allocation error";
    case kIOReturnBadArgument:
      return "(iokit/common) invalid argument";
    case kIOReturnNotOpen:
      return "(iokit/common) device not open";
    case kIOReturnNoDevice:
      return "(iokit/common) no such device";
    default:
      return "(unknown) error";
  }
}

kern_return_t IOMasterPort(mach_port_t bootstrapPort, mach_port_t* masterPort)
{
  *masterPort = kMasterPort;
  return KERN_SUCCESS;
}

/* Class for which IOServiceMatching gives NULL; an empty string means none. */
static char g_failing_class[64];

void MacSimFailServiceMatching(const char* className)
{
  mac_lock();
  snprintf(g_failing_class, sizeof g_failing_class, "%s", className ? className : "");
  mac_unlock();
}

/* Returns a dictionary with one reference. It is meant for a search or a matching notification,
   which takes that reference over. */
CFMutableDictionaryRef IOServiceMatching(const char* name)
{
  mac_lock();
  Boolean fails = g_failing_class[0] && strcmp(g_failing_class, name) == 0;
  mac_unlock();
  if (fails)
    return NULL;
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFStringRef value = CFStringCreateWithCString(NULL, name, kCFStringEncodingUTF8);
  CFDictionarySetValue(dict, CFSTR(kIOProviderClassKey), value);
  CFRelease(value);
  return dict;
}

/* Sets no provider class, so an entry of any class with this BSD name matches. */
CFMutableDictionaryRef IOBSDNameMatching(mach_port_t masterPort, UInt32 options, const char* bsdName)
{
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFStringRef value = CFStringCreateWithCString(NULL, bsdName, kCFStringEncodingUTF8);
  CFDictionarySetValue(dict, CFSTR(kIOBSDNameKey), value);
  CFRelease(value);
  return dict;
}

kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort, CFDictionaryRef matching, io_iterator_t* existing)
{
  *existing = 0;
  if (!matching)
    return kIOReturnBadArgument;
  mac_lock();
  /* Finding nothing is no error: the caller gets a valid iterator whose first IOIteratorNext
     returns 0. */
  Iterator* it = iterator_new_locked(matching);
  *existing = it->handle;
  mac_unlock();
  /* The search uses up the caller's reference, so the caller must not release the dictionary
     afterwards. */
  CFRelease(matching);
  return KERN_SUCCESS;
}

io_object_t IOIteratorNext(io_iterator_t iterator)
{
  mac_lock();
  Iterator* it = io_handle_get_locked(iterator, kHandleIterator);
  io_object_t next = 0;
  if (it) {
    if (it->position < it->count) {
      /* Every step makes a new handle with one reference, which the caller has to release. The
         same entry therefore shows up under different handles. */
      next = io_handle_new_locked(kHandleEntry, it->items[it->position++]);
    } else {
      /* Reaching the end empties the list but keeps the iterator. Entries that a notification
         appends later start at position 0 and are returned by the next calls. */
      it->count = it->position = 0;
    }
  }
  mac_unlock();
  return next;
}

kern_return_t IOObjectGetClass(io_object_t object, io_name_t className)
{
  mac_lock();
  Entry* entry = io_entry_of_locked(object);
  /* className is left untouched when the handle is not an entry. */
  if (entry)
    snprintf(className, sizeof(io_name_t), "%s", entry->classes[0]);
  mac_unlock();
  return entry ? KERN_SUCCESS : kIOReturnBadArgument;
}

Boolean IOObjectConformsTo(io_object_t object, const char* className)
{
  mac_lock();
  Entry* entry = io_entry_of_locked(object);
  Boolean conforms = entry && entry_conforms(entry, className);
  mac_unlock();
  return conforms;
}

typedef struct {
  CFMutableDictionaryRef copy;
} CopyState;

/* Copies pair by pair into a new dictionary. The copy is shallow: nested arrays and dictionaries
   are the same objects as in the registry. */
static void copy_pair(const void* key, const void* value, void* context)
{
  CFDictionarySetValue(((CopyState*)context)->copy, key, value);
}

Boolean devices_properties_fail_locked(const MacSimDevice* device);

kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry, CFMutableDictionaryRef* properties,
                                                CFAllocatorRef allocator, IOOptionBits options)
{
  *properties = NULL;
  mac_lock();
  Entry* e = io_entry_of_locked(entry);
  /* A device can be told to fail this call through kMacSimFailProperties. Entries without a device
     skip that test. */
  if (!e || (e->device && devices_properties_fail_locked(e->device))) {
    mac_unlock();
    return kIOReturnError;
  }
  CopyState state = {
      CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)};
  CFDictionaryApplyFunction(e->properties, copy_pair, &state);
  *properties = state.copy;
  mac_unlock();
  return KERN_SUCCESS;
}

CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key, CFAllocatorRef allocator,
                                          IOOptionBits options)
{
  mac_lock();
  Entry* e = io_entry_of_locked(entry);
  /* Missing entry and missing key both give NULL. A found value gets a reference for the caller,
     as the name of the call promises. */
  CFTypeRef value = e ? CFDictionaryGetValue(e->properties, key) : NULL;
  if (value)
    CFRetain(value);
  mac_unlock();
  return value;
}

kern_return_t IORegistryEntryGetParentEntry(io_registry_entry_t entry, const char* plane, io_registry_entry_t* parent)
{
  *parent = 0;
  mac_lock();
  Entry* e = io_entry_of_locked(entry);
  /* A top entry has no parent; the result then stays 0 and the call returns kIOReturnNoDevice. The
     plane is not looked at. */
  if (e && e->parent)
    *parent = io_handle_new_locked(kHandleEntry, e->parent);
  mac_unlock();
  return *parent ? KERN_SUCCESS : kIOReturnNoDevice;
}

kern_return_t IORegistryEntryGetParentIterator(io_registry_entry_t entry, const char* plane, io_iterator_t* iterator)
{
  *iterator = 0;
  mac_lock();
  Entry* e = io_entry_of_locked(entry);
  if (!e) {
    mac_unlock();
    return kIOReturnBadArgument;
  }
  /* Built by hand, without a search, so unpublished parents are returned too. An entry has at most
     one parent, so the iterator holds one item or none. */
  Iterator* it = calloc(1, sizeof *it);
  if (!it)
    mac_fatal("out of memory");
  if (e->parent)
    iterator_append_locked(it, e->parent);
  it->handle = io_handle_new_locked(kHandleIterator, it);
  *iterator = it->handle;
  mac_unlock();
  return KERN_SUCCESS;
}

/* Recurses to the top first and appends the names on the way back. A HID drive at location 0x1a
   gets IOService:/USB/HIDDevice@1a. A path too long for the buffer is cut off. */
static void path_of(const Entry* entry, char* out, size_t capacity)
{
  if (!entry) {
    snprintf(out, capacity, "%s:", kIOServicePlane);
    return;
  }
  path_of(entry->parent, out, capacity);
  size_t used = strlen(out);
  snprintf(out + used, capacity - used, "/%s", entry->name);
}

kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const char* plane, io_string_t path)
{
  mac_lock();
  Entry* e = io_entry_of_locked(entry);
  if (e)
    path_of(e, path, sizeof(io_string_t));
  mac_unlock();
  return e ? KERN_SUCCESS : kIOReturnBadArgument;
}

IONotificationPortRef IONotificationPortCreate(mach_port_t masterPort)
{
  IONotificationPortRef port = calloc(1, sizeof *port);
  if (!port)
    mac_fatal("out of memory");
  /* The source carries the port as its info, so signalling it makes the run loop call
     notify_perform for this port. */
  port->source = rl_source_create(notify_perform, port);
  mac_lock();
  port->port = io_port_new_locked(port);
  mac_unlock();
  return port;
}

/* Iterators and interests made on this port hold a plain pointer to it, so they have to be
   released before it is destroyed. */
void IONotificationPortDestroy(IONotificationPortRef notify)
{
  mac_lock();
  PortRecord* record = port_find_locked(notify->port);
  if (record) {
    record->alive = 0;
    /* The record stays in the list without its object, so later completions for this name are
       refused and the reset does not free the object again. */
    record->notify = NULL;
  }
  while (notify->head) {
    Message* m = notify->head;
    notify->head = m->next;
    free(m);
  }
  mac_unlock();
  CFRelease(notify->source);
  free(notify);
}

/* The source is lent, not retained: it stays the property of the notification port and goes with
   it. */
CFRunLoopSourceRef IONotificationPortGetRunLoopSource(IONotificationPortRef notify) { return notify->source; }
mach_port_t IONotificationPortGetMachPort(IONotificationPortRef notify) { return notify->port; }

kern_return_t IOServiceAddMatchingNotification(IONotificationPortRef notifyPort, const char* notificationType,
                                               CFDictionaryRef matching, IOServiceMatchingCallback callback,
                                               void* refCon, io_iterator_t* notification)
{
  *notification = 0;
  if (!matching || !notifyPort)
    return kIOReturnBadArgument;
  if (strcmp(notificationType, kIOPublishNotification) != 0 &&
      strcmp(notificationType, kIOFirstPublishNotification) != 0) {
    /* The reference to matching is used up here too, although no notification comes about. */
    CFRelease(matching);
    return kIOReturnUnsupported;
  }
  mac_lock();
  /* Entries that exist already are put in the iterator without a callback, so the caller has to
     walk it once after this call to see them. */
  Iterator* it = iterator_new_locked(matching);
  it->matching = matching; /* the notification keeps the caller's reference */
  it->port = notifyPort;
  it->callback = callback;
  it->refcon = refCon;
  it->nextNotification = g_notifications;
  g_notifications = it;
  *notification = it->handle;
  mac_unlock();
  return KERN_SUCCESS;
}

kern_return_t IOServiceAddInterestNotification(IONotificationPortRef notifyPort, io_service_t service,
                                               const char* interestType, IOServiceInterestCallback callback,
                                               void* refCon, io_object_t* notification)
{
  *notification = 0;
  mac_lock();
  Entry* entry = io_entry_of_locked(service);
  if (!entry || !notifyPort || strcmp(interestType, kIOGeneralInterest) != 0) {
    mac_unlock();
    return kIOReturnBadArgument;
  }
  Interest* in = calloc(1, sizeof *in);
  if (!in)
    mac_fatal("out of memory");
  in->entry = entry;
  in->port = notifyPort;
  in->callback = callback;
  in->refcon = refCon;
  /* The interest makes its own handle for the service, so the callback gets a valid one even after
     the program has released the handle it passed in. */
  in->service = io_handle_new_locked(kHandleEntry, entry);
  in->handle = io_handle_new_locked(kHandleInterest, in);
  in->next = g_interests;
  g_interests = in;
  *notification = in->handle;
  mac_unlock();
  return KERN_SUCCESS;
}

void io_reset_locked(void)
{
  /* Handles go first, because freeing iterators and interests unlinks them from lists and releases
     their dictionaries. Setting refs to 0 before that keeps any object from being freed twice. */
  for (int i = 0; i < g_handle_count; i++) {
    IOHandleRecord* h = &g_handles[i];
    if (h->refs <= 0)
      continue;
    h->refs = 0;
    handle_free_object_locked(h);
  }
  /* The table keeps its memory and capacity, but handle numbers start again from the base. */
  g_handle_count = 0;
  while (g_entries) {
    Entry* e = g_entries;
    g_entries = e->next;
    CFRelease(e->properties);
    free(e);
  }
  while (g_ports) {
    PortRecord* p = g_ports;
    g_ports = p->next;
    /* Notification ports the program did not destroy are freed with their waiting messages and
       source; destroyed ones left only the record. */
    if (p->notify) {
      while (p->notify->head) {
        Message* m = p->notify->head;
        p->notify->head = m->next;
        free(m);
      }
      CFRelease(p->notify->source);
      free(p->notify);
    }
    free(p);
  }
  g_next_port = kFirstPort;
  g_failing_class[0] = 0;
  /* Devices come after the entries and handles that point to them, and their ids start over as
     well. */
  devices_reset_locked();
  volumes_reset_locked();
}
