/* Shared inside the framework layer. One process-wide lock guards every
 * object of the layer; no callback of the program runs while it is held. */
#ifndef MACFW_INTERNAL_H
#define MACFW_INTERNAL_H

#include "mac/MacSim.h"

#include <pthread.h>
#include <stdatomic.h>

extern pthread_mutex_t g_mac_lock;
void mac_lock(void);
void mac_unlock(void);
/* Stops the process: a fault of the program that the Mac would crash on. */
void mac_fatal(const char* format, ...) __attribute__((noreturn, format(printf, 1, 2)));

/* CoreFoundation objects */
typedef struct CFObject {
  CFTypeID type;
  atomic_long refs; /* < 0: constant, never freed */
  void (*finalize)(void* self);
} CFObject;
void* cf_alloc(size_t size, CFTypeID type, void (*finalize)(void* self));
enum {
  kTypeString = 7,
  kTypeNumber,
  kTypeBoolean,
  kTypeArray,
  kTypeDictionary,
  kTypeUUID,
  kTypeBundle,
  kTypeRunLoopSource,
  kTypeRunLoopTimer
};
const char* cf_string_utf8(CFStringRef str);

/* Run-loop sources made by the layer (notification ports, HID queues). */
CFRunLoopSourceRef rl_source_create(void (*perform)(void* info), void* info);
Boolean rl_has_work_locked(CFRunLoopRef rl);

/* Clock */
extern Boolean g_sim_active; /* set by MacSimReset */
double clock_now_locked(void);
double clock_elapsed_locked(void);
/* As a sleep of the calling thread; called without the lock. */
void clock_sleep(double seconds);
/* With the lock held: waits (virtual or real) until the clock reaches target
 * or rl gets work to do. Timers are not fired here. */
void clock_wait_locked(double target, CFRunLoopRef rl);
void clock_wake_locked(void);
void clock_reset_locked(void);
void runloop_reset_locked(void);

/* Log */
void log_line_locked(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_reset_locked(void);

/* Reset hooks of the parts of the layer, called with the lock held. */
void io_reset_locked(void);
void carbon_reset_locked(void);
void system_reset_locked(void);

/* Scripting additions */
void osa_load_additions(void);
Boolean events_take_locked(EventRecord* event);

#endif
