/* The layer's clock. Outside a simulation it is the real time. In a
 * simulation it is virtual: it moves only while every thread the program
 * started (those created through pthread_create after MacSimReset) waits in
 * a sleep, so the program's own waits of seconds or minutes take no time and
 * happen in a fixed order. The link maps the program's pthread_create, sleep
 * and usleep here (see the layer's CMake file). */
#include "internal.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

/* Seconds from 1 January 1970 to 1 January 2001. */
#define kUnixToAbsolute 978307200.0
/* Virtual time starts at a plausible date (2010). */
#define kVirtualStart 300000000.0

Boolean g_sim_active;
static Boolean g_virtual;
static double g_now;
/* Tracked threads that are not in a sleep. Virtual time may move only when this is zero. */
static int g_running;
static pthread_cond_t g_wake = PTHREAD_COND_INITIALIZER;
static pthread_cond_t g_quiet = PTHREAD_COND_INITIALIZER;
static pthread_cond_t g_runloop_signal = PTHREAD_COND_INITIALIZER;
static double g_limit;
static void (*g_limit_hook)(void);
/* Set in threads started through the wrapped pthread_create. Other threads, such as the one
   driving the simulation, move the clock themselves when they sleep. */
static __thread int t_tracked;

/* Lives on the stack of the sleeping thread, which must unlink it before leaving clock_sleep. */
typedef struct Sleeper {
  double wake;
  int woken;
  struct Sleeper* next;
} Sleeper;
static Sleeper* g_sleepers;

static double real_now(void)
{
  struct timeval tv;
  gettimeofday(&tv, NULL);
  return (double)tv.tv_sec + tv.tv_usec / 1e6 - kUnixToAbsolute;
}

double clock_now_locked(void) { return g_virtual ? g_now : real_now(); }

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void)
{
  mac_lock();
  double now = clock_now_locked();
  mac_unlock();
  return now;
}

void clock_reset_locked(void)
{
  /* A leftover thread would still hold a wake time of the old run, so the reset refuses to go on. */
  if (g_sleepers || g_running)
    mac_fatal("reset while threads of the program still run");
  g_virtual = TRUE;
  g_now = kVirtualStart;
  g_limit = 0;
  g_limit_hook = NULL;
}

double clock_elapsed_locked(void) { return g_now - kVirtualStart; }

double MacSimElapsed(void)
{
  mac_lock();
  double elapsed = g_now - kVirtualStart;
  mac_unlock();
  return elapsed;
}

void MacSimSetTimeLimit(double elapsedLimit, void (*hook)(void))
{
  mac_lock();
  g_limit = elapsedLimit;
  g_limit_hook = elapsedLimit > 0 ? hook : NULL;
  mac_unlock();
}

static void wait_quiet_locked(void)
{
  while (g_running > 0) {
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += 20;
    /* The count is read again after a timeout, since the last thread may have gone to sleep just
       at the deadline. The 20 s are real time and start anew after each wakeup. */
    if (pthread_cond_timedwait(&g_quiet, &g_mac_lock, &until) == ETIMEDOUT && g_running > 0)
      mac_fatal("a thread of the program did not come back to a sleep within 20 s");
  }
}

void clock_wake_locked(void) { pthread_cond_broadcast(&g_runloop_signal); }

void clock_wait_locked(double target, CFRunLoopRef rl)
{
  if (!g_virtual) {
    double wait = target - real_now();
    if (wait <= 0)
      return;
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    /* The nanoseconds can pass one second: 0.9 s now plus 0.3 s of wait carries 1 into the seconds
       and leaves 0.2 s. A signal can end this wait before the target. */
    long long ns = until.tv_nsec + (long long)((wait - (long long)wait) * 1e9);
    until.tv_sec += (time_t)wait + (time_t)(ns / 1000000000);
    until.tv_nsec = (long)(ns % 1000000000);
    pthread_cond_timedwait(&g_runloop_signal, &g_mac_lock, &until);
    return;
  }
  for (;;) {
    wait_quiet_locked();
    /* Checked before the clock moves, so work that a thread has just queued is served at the
       current time. */
    if (rl && rl_has_work_locked(rl))
      return;
    /* Time goes to the nearest event, not straight to the target. With a target of 10 and sleepers
       at 3 and 7, it stops at 3, lets that thread run until it sleeps again, then looks afresh. */
    double next = target;
    for (Sleeper* s = g_sleepers; s; s = s->next)
      if (!s->woken && s->wake < next)
        next = s->wake;
    if (next > g_now)
      g_now = next;
    int woke = 0;
    for (Sleeper* s = g_sleepers; s; s = s->next)
      if (!s->woken && s->wake <= g_now) {
        s->woken = 1;
        /* Counted here on the sleeper's behalf. If the thread did it after waking, the next pass
           could find zero and move time before it ran. */
        g_running++;
        woke = 1;
      }
    if (woke) {
      pthread_cond_broadcast(&g_wake);
      continue;
    }
    if (g_now >= target)
      return;
  }
}

void clock_sleep(double seconds)
{
  mac_lock();
  if (!g_virtual) {
    mac_unlock();
    struct timespec span = {(time_t)seconds, (long)((seconds - (time_t)seconds) * 1e9)};
    /* nanosleep stores the remaining time in span, so an interrupted sleep resumes with the rest. */
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
    return;
  }
  if (g_limit_hook && g_now + seconds > kVirtualStart + g_limit) {
    void (*hook)(void) = g_limit_hook;
    /* The hook runs without the lock, so it can call functions that take it. With a limit of 60
       and 55 elapsed, a sleep of 10 calls it before the sleep begins. */
    mac_unlock();
    hook();
    mac_lock();
  }
  double wake = g_now + seconds;
  if (!t_tracked) {
    clock_wait_locked(wake, NULL);
    mac_unlock();
    return;
  }
  Sleeper self = {wake, 0, g_sleepers};
  g_sleepers = &self;
  g_running--;
  pthread_cond_broadcast(&g_quiet);
  while (!self.woken)
    pthread_cond_wait(&g_wake, &g_mac_lock);
  /* Searched from the head, as later sleepers may have linked themselves in front. */
  for (Sleeper** link = &g_sleepers; *link; link = &(*link)->next)
    if (*link == &self) {
      *link = self.next;
      break;
    }
  mac_unlock();
}

void MacSimAdvance(double seconds) { clock_sleep(seconds); }

typedef struct {
  void* (*start)(void*);
  void* argument;
} TrackedStart;

static void* tracked_thread(void* p)
{
  TrackedStart start = *(TrackedStart*)p;
  free(p);
  t_tracked = 1;
  void* result = start.start(start.argument);
  mac_lock();
  g_running--;
  pthread_cond_broadcast(&g_quiet);
  mac_unlock();
  return result;
}

int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* argument);

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* argument)
{
  mac_lock();
  Boolean tracked = g_virtual;
  /* Counted before the thread exists, so time cannot move between its creation and its first step. */
  if (tracked)
    g_running++;
  mac_unlock();
  if (!tracked)
    return __real_pthread_create(thread, attr, start, argument);
  TrackedStart* p = malloc(sizeof *p);
  if (!p)
    mac_fatal("out of memory");
  p->start = start;
  p->argument = argument;
  int result = __real_pthread_create(thread, attr, tracked_thread, p);
  if (result != 0) {
    free(p);
    mac_lock();
    g_running--;
    pthread_cond_broadcast(&g_quiet);
    mac_unlock();
  }
  return result;
}

unsigned int __wrap_sleep(unsigned int seconds)
{
  clock_sleep(seconds);
  return 0;
}

int __wrap_usleep(useconds_t microseconds)
{
  clock_sleep(microseconds / 1e6);
  return 0;
}
