/* Run loops, their sources and timers. Each thread has its own run loop;
 * sources are served and timers fired only by the thread running it. */
#include "io_internal.h"

#include <stdlib.h>
#include <string.h>

/* Keeps a run loop for each thread that asks for one in the global list g_loops and drives it from
   CFRunLoopRunInMode. A pass serves signaled sources first, then the earliest due timer, and
   otherwise sleeps in clock_wait_locked until the next fire date or the deadline. Shared state is
   guarded by mac_lock; functions ending in _locked expect the caller to hold it. Callbacks run
   with the lock released, so they may add, remove, signal or invalidate. A loop holds one
   reference on each source and timer in its lists. The mode arguments are not consulted. */
struct __CFRunLoopSource {
  CFObject base;
  void (*perform)(void* info);
  void* info;
  /* A flag, not a counter: several signals before the source is served lead to one perform call. */
  int signaled;
};

struct __CFRunLoopTimer {
  CFObject base;
  double fireDate;
  /* Zero marks a one-shot timer; a positive value is the repeat period. */
  double interval;
  CFRunLoopTimerCallBack callout;
  CFRunLoopTimerContext context;
  /* Cleared on detach and not set again, so an invalidated timer cannot be put on a loop later. */
  int valid;
  CFRunLoopRef runLoop;
};

typedef struct {
  void** items;
  int count, capacity;
} List;

struct __CFRunLoop {
  pthread_t thread;
  List sources;
  List timers;
  int woken;
  struct __CFRunLoop* next;
};

static struct __CFRunLoop* g_loops;
static pthread_t g_main_thread;

/* Constructors run before main, on the main thread of a normally started program, so pthread_self
   gives the thread CFRunLoopGetMain needs even when another thread asks. */
__attribute__((constructor)) static void note_main_thread(void) { g_main_thread = pthread_self(); }

static void list_add(List* list, void* item)
{
  if (list->count == list->capacity) {
    /* Capacity goes 0, 8, 16, 32 and so on; a zeroed List is therefore a valid empty one. */
    list->capacity = list->capacity ? list->capacity * 2 : 8;
    list->items = realloc(list->items, (size_t)list->capacity * sizeof *list->items);
    if (!list->items)
      mac_fatal("out of memory");
  }
  list->items[list->count++] = item;
}

static int list_find(const List* list, const void* item)
{
  for (int i = 0; i < list->count; i++)
    if (list->items[i] == item)
      return i;
  return -1;
}

/* Closes the gap and keeps the order, which decides which signaled source is served first. The
   index must be valid. */
static void list_remove_at(List* list, int i)
{
  memmove(list->items + i, list->items + i + 1, (size_t)(list->count - i - 1) * sizeof *list->items);
  list->count--;
}

/* Finds the thread's loop or creates an empty one. Loops are not taken off g_loops or freed, so
   the pointer stays usable after unlocking. */
static CFRunLoopRef loop_for_locked(pthread_t thread)
{
  for (struct __CFRunLoop* rl = g_loops; rl; rl = rl->next)
    if (pthread_equal(rl->thread, thread))
      return rl;
  struct __CFRunLoop* rl = calloc(1, sizeof *rl);
  if (!rl)
    mac_fatal("out of memory");
  rl->thread = thread;
  rl->next = g_loops;
  g_loops = rl;
  return rl;
}

CFRunLoopRef CFRunLoopGetCurrent(void)
{
  mac_lock();
  CFRunLoopRef rl = loop_for_locked(pthread_self());
  mac_unlock();
  return rl;
}

CFRunLoopRef CFRunLoopGetMain(void)
{
  mac_lock();
  CFRunLoopRef rl = loop_for_locked(g_main_thread);
  mac_unlock();
  return rl;
}

CFRunLoopSourceRef rl_source_create(void (*perform)(void* info), void* info)
{
  struct __CFRunLoopSource* source = cf_alloc(sizeof *source, kTypeRunLoopSource, NULL);
  source->perform = perform;
  source->info = info;
  return source;
}

void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode)
{
  mac_lock();
  /* Adding a source twice changes nothing, so one removal balances the single reference. */
  if (list_find(&rl->sources, source) < 0) {
    CFRetain(source);
    list_add(&rl->sources, source);
  }
  mac_unlock();
}

void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode)
{
  mac_lock();
  int i = list_find(&rl->sources, source);
  if (i >= 0) {
    list_remove_at(&rl->sources, i);
    CFRelease(source);
  }
  mac_unlock();
}

Boolean CFRunLoopContainsSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode)
{
  mac_lock();
  Boolean contained = list_find(&rl->sources, source) >= 0;
  mac_unlock();
  return contained;
}

/* The source does not know its loop, so this sets the flag and wakes the clock's waiters; the loop
   holding the source finds the flag on its next scan. */
void CFRunLoopSourceSignal(CFRunLoopSourceRef source)
{
  mac_lock();
  source->signaled = 1;
  clock_wake_locked();
  mac_unlock();
}

void CFRunLoopWakeUp(CFRunLoopRef rl)
{
  mac_lock();
  rl->woken = 1;
  clock_wake_locked();
  mac_unlock();
}

/* Timers are not counted here: the run function handles them through fire dates. */
Boolean rl_has_work_locked(CFRunLoopRef rl)
{
  if (rl->woken)
    return TRUE;
  for (int i = 0; i < rl->sources.count; i++)
    if (((struct __CFRunLoopSource*)rl->sources.items[i])->signaled)
      return TRUE;
  return FALSE;
}

static void timer_finalize(void* self)
{
  struct __CFRunLoopTimer* timer = self;
  if (timer->context.release)
    timer->context.release(timer->context.info);
}

CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef alloc, CFAbsoluteTime fireDate, CFTimeInterval interval,
                                       CFOptionFlags flags, CFIndex order, CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context)
{
  struct __CFRunLoopTimer* timer = cf_alloc(sizeof *timer, kTypeRunLoopTimer, timer_finalize);
  timer->fireDate = fireDate;
  timer->interval = interval > 0 ? interval : 0;
  timer->callout = callout;
  if (context) {
    timer->context = *context;
    /* The pointer returned by retain replaces info, and that one is later passed to the callout
       and to release. */
    if (context->retain)
      timer->context.info = (void*)context->retain(context->info);
  }
  timer->valid = 1;
  return timer;
}

void CFRunLoopAddTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFStringRef mode)
{
  mac_lock();
  /* A timer sits on one loop at most; adding it again, to this or another loop, is ignored. */
  if (timer->valid && !timer->runLoop) {
    timer->runLoop = rl;
    CFRetain(timer);
    list_add(&rl->timers, timer);
  }
  mac_unlock();
}

/* Takes the timer off its run loop; the run loop's reference goes to the caller. */
static Boolean timer_detach_locked(CFRunLoopTimerRef timer)
{
  timer->valid = 0;
  if (!timer->runLoop)
    return FALSE;
  int i = list_find(&timer->runLoop->timers, timer);
  if (i >= 0)
    list_remove_at(&timer->runLoop->timers, i);
  timer->runLoop = NULL;
  return i >= 0;
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
{
  if (!timer)
    mac_fatal("CFRunLoopTimerInvalidate called with NULL");
  mac_lock();
  /* Testing valid first makes a second call harmless. The release waits until after unlocking
     because it may run the context's release callback. */
  Boolean held = timer->valid && timer_detach_locked(timer);
  mac_unlock();
  if (held)
    CFRelease(timer);
}

Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
{
  if (!timer)
    mac_fatal("CFRunLoopTimerIsValid called with NULL");
  mac_lock();
  Boolean valid = timer->valid != 0;
  mac_unlock();
  return valid;
}

CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer)
{
  mac_lock();
  double date = timer->fireDate;
  mac_unlock();
  return date;
}

SInt32 CFRunLoopRunInMode(CFStringRef mode, CFTimeInterval seconds, Boolean returnAfterSourceHandled)
{
  CFRunLoopRef rl = CFRunLoopGetCurrent();
  mac_lock();
  /* With seconds at 0 the loop still serves signaled sources and due timers before it times out. */
  double deadline = clock_now_locked() + seconds;
  SInt32 result;
  for (;;) {
    int handled = 0;
    for (;;) {
      struct __CFRunLoopSource* ready = NULL;
      /* The scan restarts at index 0 after each perform, since the list may have changed while the
         lock was free. */
      for (int i = 0; i < rl->sources.count && !ready; i++) {
        struct __CFRunLoopSource* s = rl->sources.items[i];
        if (s->signaled)
          ready = s;
      }
      if (!ready)
        break;
      /* Cleared before perform, so a signal raised during the callback is kept and served in
         another round. */
      ready->signaled = 0;
      /* Keeps the source alive if perform removes it from the loop. */
      CFRetain(ready);
      mac_unlock();
      ready->perform(ready->info);
      CFRelease(ready);
      mac_lock();
      handled = 1;
      if (returnAfterSourceHandled)
        break;
    }
    if (handled && returnAfterSourceHandled) {
      result = kCFRunLoopRunHandledSource;
      break;
    }
    rl->woken = 0;

    double now = clock_now_locked();
    struct __CFRunLoopTimer* due = NULL;
    for (int i = 0; i < rl->timers.count; i++) {
      struct __CFRunLoopTimer* t = rl->timers.items[i];
      /* The strict comparison lets the timer added first win when fire dates are equal. */
      if (t->fireDate <= now && (!due || t->fireDate < due->fireDate))
        due = t;
    }
    if (due) {
      if (due->interval > 0) {
        /* Skips missed periods instead of firing for each: date 10, interval 2 and now 15 give 16
           and one callout. */
        while (due->fireDate <= now)
          due->fireDate += due->interval;
        /* This extra reference matches the release after the callout, so a repeating timer may
           invalidate itself there. */
        CFRetain(due);
      } else {
        timer_detach_locked(due); /* the run loop's reference is released below */
      }
      mac_unlock();
      due->callout(due, due->context.info);
      CFRelease(due);
      mac_lock();
      continue;
    }
    /* Checked after sources and timers, so work already due runs even when the deadline has
       passed. */
    if (now >= deadline) {
      result = kCFRunLoopRunTimedOut;
      break;
    }
    if (rl_has_work_locked(rl))
      continue;
    double next = deadline;
    for (int i = 0; i < rl->timers.count; i++) {
      struct __CFRunLoopTimer* t = rl->timers.items[i];
      if (t->fireDate < next)
        next = t->fireDate;
    }
    clock_wait_locked(next, rl);
  }
  mac_unlock();
  return result;
}

/* Empties the loops but keeps them listed, so run loop pointers held by callers remain valid.
   Timers are marked detached before release because others may still hold them. */
void runloop_reset_locked(void)
{
  for (struct __CFRunLoop* rl = g_loops; rl; rl = rl->next) {
    for (int i = 0; i < rl->sources.count; i++)
      CFRelease(rl->sources.items[i]);
    for (int i = 0; i < rl->timers.count; i++) {
      struct __CFRunLoopTimer* t = rl->timers.items[i];
      t->runLoop = NULL;
      t->valid = 0;
      CFRelease(t);
    }
    rl->sources.count = rl->timers.count = 0;
    rl->woken = 0;
  }
}

void rl_source_signal_locked(CFRunLoopSourceRef source)
{
  source->signaled = 1;
  clock_wake_locked();
}
