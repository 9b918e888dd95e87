/*
 * Holds the lock shared across the layer, the fatal exit, and a growing text log that takes lines
 * only while a simulation is active. The lock is not recursive, so a function ending in _locked
 * must be called with it held, while MacSimLogLine, MacSimLogClear and MacSimReset take it
 * themselves. MacSimReset switches the simulation on and resets the parts of the layer under one
 * hold of the lock, so no other thread that takes the lock sees a half-reset state.
 */
#include "internal.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>

pthread_mutex_t g_mac_lock = PTHREAD_MUTEX_INITIALIZER;

void mac_lock(void) { pthread_mutex_lock(&g_mac_lock); }
void mac_unlock(void) { pthread_mutex_unlock(&g_mac_lock); }

void mac_fatal(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  fputs("framework layer: ", stderr);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
  abort();
}

static char* g_log;
static size_t g_log_length, g_log_capacity;

static void log_append_locked(const char* format, va_list args)
{
  char line[1024];
  int n = vsnprintf(line, sizeof line - 1, format, args);
  if (n < 0)
    return;
  /* vsnprintf returns the untruncated length, so it is cut to 1022, which leaves room for the
     newline and the terminator. */
  if ((size_t)n > sizeof line - 2)
    n = (int)sizeof line - 2;
  line[n++] = '\n';
  line[n] = 0;
  /* With 4090 bytes held, a line of 10 needs 4101 with its terminator, so 4096 doubles to 8192. */
  if (g_log_length + (size_t)n + 1 > g_log_capacity) {
    size_t capacity = g_log_capacity ? g_log_capacity * 2 : 4096;
    while (capacity < g_log_length + (size_t)n + 1)
      capacity *= 2;
    char* grown = realloc(g_log, capacity);
    if (!grown)
      mac_fatal("out of memory for the log");
    g_log = grown;
    g_log_capacity = capacity;
  }
  /* The terminator is copied but not counted, so the next line overwrites it and the log stays one
     C string. */
  memcpy(g_log + g_log_length, line, (size_t)n + 1);
  g_log_length += (size_t)n;
}

void log_line_locked(const char* format, ...)
{
  if (!g_sim_active)
    return;
  va_list args;
  va_start(args, format);
  log_append_locked(format, args);
  va_end(args);
}

void MacSimLogLine(const char* format, ...)
{
  mac_lock();
  if (g_sim_active) {
    va_list args;
    va_start(args, format);
    log_append_locked(format, args);
    va_end(args);
  }
  mac_unlock();
}

void log_reset_locked(void)
{
  g_log_length = 0;
  if (g_log)
    g_log[0] = 0;
}

const char* MacSimLog(void) { return g_log ? g_log : ""; }

void MacSimLogClear(void)
{
  mac_lock();
  log_reset_locked();
  mac_unlock();
}

void MacSimReset(void)
{
  mac_lock();
  g_sim_active = TRUE;
  clock_reset_locked();
  runloop_reset_locked();
  log_reset_locked();
  io_reset_locked();
  carbon_reset_locked();
  system_reset_locked();
  mac_unlock();
}

/* The system log: in a simulation its messages join the log as
 * "syslog <priority>: <text>"; otherwise they go to the system's log. The
 * programs' calls of syslog reach this through the linker's --wrap. */
void __wrap_syslog(int priority, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  mac_lock();
  /* The flag is copied under the lock so that vsyslog can run after the lock is released. */
  Boolean simulated = g_sim_active;
  if (simulated) {
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    log_line_locked("syslog %d: %s", priority, text);
  }
  mac_unlock();
  if (!simulated)
    vsyslog(priority, format, args);
  va_end(args);
}
