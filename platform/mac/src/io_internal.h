/* Shared by the IOKit parts of the layer. All of it is used with the layer's lock held. */
#ifndef MACFW_IO_INTERNAL_H
#define MACFW_IO_INTERNAL_H

#include "internal.h"

typedef struct Entry {
  char name[128];
  char classes[3][64]; /* most derived first */
  CFMutableDictionaryRef properties;
  struct Entry* parent;
  int published;
  MacSimDevice* device;
  struct Entry* next;
} Entry;

typedef enum { kHandleEntry = 1, kHandleIterator, kHandleInterest, kHandleConnect } HandleKind;

Entry* io_entry_create_locked(Entry* parent, const char* name, const char* className, const char* superClass);
void io_entry_set_locked(Entry* entry, const char* key, CFTypeRef value);
/* Matching notifications see the entry from now on. */
void io_publish_locked(Entry* entry);
void io_terminate_locked(Entry* entry);
/* Posts a message to every interest notification of the entry. */
void io_post_interest_locked(Entry* entry, natural_t messageType, void* argument);

io_object_t io_handle_new_locked(HandleKind kind, void* object);
void* io_handle_get_locked(io_object_t handle, HandleKind kind);
Entry* io_entry_of_locked(io_object_t handle);

mach_port_t io_port_new_locked(IONotificationPortRef notify);
/* Posts a completion to the notification port behind wake; false when there is none alive. */
Boolean io_post_async_locked(mach_port_t wake, IOAsyncCallback callback, void* refcon, UInt32 argument);

void rl_source_signal_locked(CFRunLoopSourceRef source);

void devices_reset_locked(void);
void volumes_reset_locked(void);

#endif
