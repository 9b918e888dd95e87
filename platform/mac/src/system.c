/* Gestalt, the debugger break, the Process Manager, standard alerts, the
 * Event Manager's wait, bundles, the console user and task launching. */
#include "internal.h"
#include "mac/Foundation.h"
#include "mac/SystemConfiguration.h"

#include <errno.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <utmp.h>

/* Answers system calls from static settings that the MacSimSet functions write under mac_lock and
   system_reset_locked restores. Gestalt and the console user lookup use those settings in a
   simulation, but turn to the environment or the login records outside one. WaitNextEvent polls
   for events and runs the current thread's run loop between its two polls. Tasks are real child
   processes: create one, set its path, launch it, wait for it, then read its status and release
   it. */
extern char** environ;

/* The layer stands in for Mac OS X 10.4.11. */
#define kDefaultSystemVersion 0x104B

static SInt32 g_version = kDefaultSystemVersion;
static OSErr g_version_result;
static ProcessSerialNumber g_front;
static OSErr g_front_result;
static SInt16 (*g_responder)(void*);
static void* g_responder_context;
static Boolean g_openscripting_present = TRUE;
static char g_file_root[1024];
/* A timeline of console users, in the order added rather than sorted by time. The nobody flag
   records a NULL name, meaning that no one is logged in from that moment. */
static struct {
  double at;
  char name[256];
  Boolean nobody;
} g_users[16];
static int g_user_count;
static struct {
  char key[256];
  char value[256];
} g_translations[8];
static int g_translation_count;

/* The two process numbers used here. After a reset the other process is in front, until
   SetFrontProcess changes that. */
static const ProcessSerialNumber kOwnProcess = {0, 0x1234};
static const ProcessSerialNumber kOtherProcess = {0, 0x0500};

/* The caller must hold mac_lock. Setting the counts to 0 is enough to drop users and translations,
   as entries past the count are not read. */
void system_reset_locked(void)
{
  g_version = kDefaultSystemVersion;
  g_version_result = noErr;
  g_front = kOtherProcess;
  g_front_result = noErr;
  g_responder = NULL;
  g_openscripting_present = TRUE;
  g_file_root[0] = 0;
  g_user_count = 0;
  g_translation_count = 0;
}

void MacSimSetSystemVersion(SInt32 version, OSErr result)
{
  mac_lock();
  g_version = version;
  g_version_result = result;
  mac_unlock();
}

/* Outside a simulation MACFW_SYSTEM_VERSION may give the version word
 * ("0x1039"), or "fail" to make the selector fail. */
OSErr Gestalt(OSType selector, SInt32* response)
{
  if (selector != gestaltSystemVersion)
    return gestaltUndefSelectorErr;
  mac_lock();
  Boolean sim = g_sim_active;
  SInt32 version = g_version;
  OSErr result = g_version_result;
  mac_unlock();
  if (!sim) {
    const char* text = getenv("MACFW_SYSTEM_VERSION");
    if (text && strcmp(text, "fail") == 0)
      return gestaltUndefSelectorErr;
    /* Base 0 lets the prefix decide: "0x1039" gives 4153, while "1039" is read as decimal. */
    if (text && *text)
      version = (SInt32)strtol(text, NULL, 0);
  }
  /* On failure the response is left untouched, so callers must check the result before reading it. */
  if (result == noErr)
    *response = version;
  return result;
}

void DebugStr(ConstStr255Param debuggerMsg)
{
  /* The message is a Pascal string: byte 0 holds the length and the text has no terminator, hence
     the explicit precision. */
  fprintf(stderr, "%.*s\n", debuggerMsg[0], (const char*)debuggerMsg + 1);
  fflush(stderr);
  MacSimLogLine("debugger: %.*s", debuggerMsg[0], (const char*)debuggerMsg + 1);
}

/* Process Manager */

OSErr GetCurrentProcess(ProcessSerialNumber* psn)
{
  *psn = kOwnProcess;
  return noErr;
}

void MacSimSetFrontProcessResult(OSErr result)
{
  mac_lock();
  g_front_result = result;
  mac_unlock();
}

OSErr GetFrontProcess(ProcessSerialNumber* psn)
{
  mac_lock();
  OSErr result = g_front_result;
  if (result == noErr)
    *psn = g_front;
  mac_unlock();
  return result;
}

OSErr SetFrontProcess(const ProcessSerialNumber* psn)
{
  ProcessSerialNumber target = *psn;
  /* Stores the real number in place of the kCurrentProcess alias, so a later GetFrontProcess
     result can be compared with that of GetCurrentProcess. */
  if (target.highLongOfPSN == 0 && target.lowLongOfPSN == kCurrentProcess)
    target = kOwnProcess;
  mac_lock();
  g_front = target;
  log_line_locked("process: front 0x%x%s", (unsigned)target.lowLongOfPSN,
                  target.lowLongOfPSN == kOwnProcess.lowLongOfPSN ? " (own)" : "");
  mac_unlock();
  return noErr;
}

/* Alerts */

void MacSimSetAlertResponder(SInt16 (*responder)(void* context), void* context)
{
  mac_lock();
  g_responder = responder;
  g_responder_context = context;
  mac_unlock();
}

/* Returns "none" for NULL and the standard label for the default marker, which is matched by
   address, not by its characters. Other text is copied to out, so the result may live only as long
   as that buffer. */
static const char* button_text(ConstStringPtr text, const char* standard, char* out, size_t capacity)
{
  if (!text)
    return "none";
  if (text == kAlertDefaultOKText)
    return standard;
  snprintf(out, capacity, "%.*s", text[0], (const char*)text + 1);
  return out;
}

OSErr StandardAlert(AlertType inAlertType, ConstStr255Param inError, ConstStr255Param inExplanation,
                    const AlertStdAlertParamRec* inAlertParam, SInt16* outItemHit)
{
  /* Both labels are used in one log call, so each needs its own buffer; 256 bytes hold the longest
     Pascal string, 255 characters, plus the terminator. */
  char ok[256], cancel[256];
  const AlertStdAlertParamRec* p = inAlertParam;
  mac_lock();
  log_line_locked(
      "alert: type %d, title \"%.*s\", text \"%.*s\", default button \"%s\" (%d), "
      "cancel button \"%s\" (%d), movable %d, help %d, position %u",
      inAlertType, inError ? inError[0] : 0, inError ? (const char*)inError + 1 : "",
      inExplanation ? inExplanation[0] : 0, inExplanation ? (const char*)inExplanation + 1 : "",
      button_text(p->defaultText, "OK", ok, sizeof ok), p->defaultButton,
      button_text(p->cancelText, "Cancel", cancel, sizeof cancel), p->cancelButton, p->movable, p->helpButton,
      (unsigned)p->position);
  /* The responder is copied under the lock but called after unlocking, so it may itself use
     functions that take the lock. */
  SInt16 (*responder)(void*) = g_responder;
  void* context = g_responder_context;
  mac_unlock();
  /* Without a responder the default button is taken as pressed, or item 1 if the default is 0. */
  SInt16 item = responder ? responder(context) : (p->defaultButton ? p->defaultButton : 1);
  MacSimLogLine("alert: item %d", item);
  *outItemHit = item;
  return noErr;
}

/* Event Manager */

EventLoopRef GetMainEventLoop(void) { return (EventLoopRef)(uintptr_t)1; }
/* The argument is ignored: whatever event loop is passed, the main run loop comes back. */
CFRunLoopRef GetCFRunLoopFromEventLoop(EventLoopRef inEventLoop) { return CFRunLoopGetMain(); }

/* Polls, runs the run loop once, then polls again for events that arrived meanwhile. A handled
   source ends the wait early, so FALSE can come back before the sleep time is over. */
Boolean WaitNextEvent(EventMask eventMask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn)
{
  memset(theEvent, 0, sizeof *theEvent);
  for (int pass = 0; pass < 2; pass++) {
    mac_lock();
    /* Without bit 0x0400 in the mask no event is taken from the queue, and the call can only wait. */
    Boolean got = (eventMask & 0x0400) && events_take_locked(theEvent);
    /* Time is given in ticks of 1/60 second: a clock value of 2.5 gives 150. */
    theEvent->when = (UInt32)(clock_now_locked() * 60);
    mac_unlock();
    if (got)
      return TRUE;
    /* The sleep argument is in ticks too, so 30 waits for at most half a second, apart from time
       spent in callbacks. */
    if (pass == 0)
      CFRunLoopRunInMode(kCFRunLoopDefaultMode, sleep / 60.0, TRUE);
  }
  theEvent->what = nullEvent;
  return FALSE;
}

/* Bundles */

struct __CFBundle {
  CFObject base;
  int openScripting;
};
static struct __CFBundle g_main_bundle = {{kTypeBundle, -1, NULL}, 0};
static struct __CFBundle g_openscripting = {{kTypeBundle, -1, NULL}, 1};

void MacSimSetOpenScriptingPresent(Boolean present)
{
  mac_lock();
  g_openscripting_present = present;
  mac_unlock();
}

CFBundleRef CFBundleGetMainBundle(void) { return &g_main_bundle; }

/* Only the scripting bundle can be found by identifier, and only while it is set as present; the
   main bundle has its own getter. */
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID)
{
  if (strcmp(cf_string_utf8(bundleID), "com.apple.openscripting") != 0)
    return NULL;
  mac_lock();
  Boolean present = g_openscripting_present;
  mac_unlock();
  return present ? &g_openscripting : NULL;
}

/* The additions are loaded when the event arrives, not when the handler is installed. */
static OSErr gdut_handler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon)
{
  osa_load_additions();
  return noErr;
}

/* Installs the system's handler of the event that loads the scripting additions. */
static OSErr install_standard_handlers(void)
{
  MacSimLogLine("osa: standard handlers installed");
  return AEInstallEventHandler(kASAppleScriptSuite, kGetAEUT, gdut_handler, 0, TRUE);
}

/* Gives out one function, and only for the scripting bundle. The caller must cast the pointer back
   to a function without arguments returning OSErr; calling it registers gdut_handler. */
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
{
  if (bundle && bundle->openScripting && strcmp(cf_string_utf8(functionName), "OSAInstallStandardHandlers") == 0)
    return (void*)install_standard_handlers;
  return NULL;
}

void MacSimSetLocalizedString(const char* key, const char* value)
{
  mac_lock();
  /* Entries beyond eight are ignored, and keys and values are cut to 255 bytes. */
  if (g_translation_count < 8) {
    snprintf(g_translations[g_translation_count].key, 256, "%s", key);
    snprintf(g_translations[g_translation_count].value, 256, "%s", value);
    g_translation_count++;
  }
  mac_unlock();
}

CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value, CFStringRef tableName)
{
  char found[256] = "";
  mac_lock();
  /* The first match with a non-empty value wins, so adding a key again does not replace its
     earlier translation. An empty translation counts as none. */
  for (int i = 0; i < g_translation_count && !found[0]; i++)
    if (key && strcmp(g_translations[i].key, cf_string_utf8(key)) == 0)
      snprintf(found, sizeof found, "%s", g_translations[i].value);
  mac_unlock();
  if (found[0])
    return CFStringCreateWithCString(NULL, found, kCFStringEncodingUTF8);
  /* Falls back to the value, then to the key. The retain gives the caller a reference to release,
     just as with a newly created string. */
  CFStringRef text = value ? value : key;
  return text ? CFRetain(text) : NULL;
}

/* Console user */

void MacSimSetConsoleUserAt(double elapsed, const char* name)
{
  mac_lock();
  /* Changes beyond the sixteenth are dropped until a reset. */
  if (g_user_count < 16) {
    g_users[g_user_count].at = elapsed;
    g_users[g_user_count].nobody = name == NULL;
    snprintf(g_users[g_user_count].name, 256, "%s", name ? name : "");
    g_user_count++;
  }
  mac_unlock();
}

/* Stamped with the current elapsed time, so the change applies at once. */
void MacSimSetConsoleUser(const char* name) { MacSimSetConsoleUserAt(MacSimElapsed(), name); }

/* Outside a simulation: the user of a login session on the console or on a
 * local display. */
static Boolean real_console_user(char* name, size_t capacity)
{
  Boolean found = FALSE;
  /* Rewinds the login records, so each call scans from the start. */
  setutent();
  for (struct utmp* u; !found && (u = getutent()) != NULL;) {
    if (u->ut_type != USER_PROCESS || !u->ut_user[0])
      continue;
    /* Accepts the console, tty lines and X displays such as ":0"; a session on "pts/0" is passed
       over. */
    if (strcmp(u->ut_line, "console") == 0 || strncmp(u->ut_line, "tty", 3) == 0 || u->ut_line[0] == ':') {
      /* The user field need not end in a zero byte when full, so its size limits the copy. */
      snprintf(name, capacity, "%.*s", (int)sizeof u->ut_user, u->ut_user);
      found = TRUE;
    }
  }
  endutent();
  return found;
}

CFStringRef SCDynamicStoreCopyConsoleUser(SCDynamicStoreRef store, uid_t* uid, gid_t* gid)
{
  char name[256] = "";
  Boolean found = FALSE;
  mac_lock();
  Boolean sim = g_sim_active;
  if (sim) {
    double elapsed = clock_elapsed_locked();
    int latest = -1;
    /* Picks the latest change already reached; on equal times the one added later wins. With "a"
       at 0 and NULL at 5, an elapsed time of 7 selects the second entry, and the result is NULL. */
    for (int i = 0; i < g_user_count; i++)
      if (g_users[i].at <= elapsed && (latest < 0 || g_users[i].at >= g_users[latest].at))
        latest = i;
    if (latest >= 0 && !g_users[latest].nobody) {
      snprintf(name, sizeof name, "%s", g_users[latest].name);
      found = TRUE;
    }
  }
  mac_unlock();
  if (!sim)
    found = real_console_user(name, sizeof name);
  /* The ids are fixed values, not looked up for the name. Callers can tell that nobody is logged
     in by the NULL result. */
  if (uid)
    *uid = found ? 501 : 0;
  if (gid)
    *gid = found ? 20 : 0;
  return found ? CFStringCreateWithCString(NULL, name, kCFStringEncodingUTF8) : NULL;
}

/* Tasks */

struct NSTask {
  char path[1024];
  pid_t pid;
  /* Launched guards against a second spawn, exited against a second wait on a process id that has
     already been reaped. */
  Boolean launched, exited;
  int status;
};

void MacSimSetFileRoot(const char* folder)
{
  mac_lock();
  snprintf(g_file_root, sizeof g_file_root, "%s", folder ? folder : "");
  mac_unlock();
}

NSTaskRef NSTaskCreate(void)
{
  NSTaskRef task = calloc(1, sizeof *task);
  if (!task)
    mac_fatal("out of memory");
  return task;
}

void NSTaskSetLaunchPath(NSTaskRef task, const char* path) { snprintf(task->path, sizeof task->path, "%s", path); }

Boolean NSTaskLaunch(NSTaskRef task)
{
  char path[2048];
  mac_lock();
  /* The root is put in front without a separator: "/root" and "/bin/x" give "/root/bin/x". The
     child still sees the unprefixed path as argv[0]. */
  snprintf(path, sizeof path, "%s%s", g_file_root, task->path);
  mac_unlock();
  char* argv[] = {task->path, NULL};
  /* A task can be launched successfully only once; a repeat counts as EBUSY. posix_spawn returns
     its error number directly, so errno is not consulted. */
  int result = task->launched ? EBUSY : posix_spawn(&task->pid, path, NULL, NULL, argv, environ);
  MacSimLogLine(result == 0 ? "task: launched %s at %.1f s" : "task: cannot launch %s at %.1f s", task->path,
                MacSimElapsed());
  if (result != 0)
    return FALSE;
  task->launched = TRUE;
  return TRUE;
}

/* Blocks until the child ends, without holding mac_lock. It returns at once if the task was not
   launched or was already waited for. */
void NSTaskWaitUntilExit(NSTaskRef task)
{
  if (!task->launched || task->exited)
    return;
  int status = 0;
  /* A signal handler may interrupt the wait, which is then started again. */
  while (waitpid(task->pid, &status, 0) < 0 && errno == EINTR) {
  }
  task->exited = TRUE;
  /* A child that did not exit normally, for example one killed by a signal, is reported as -1. */
  task->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  MacSimLogLine("task: ended %s at %.1f s, status %d", task->path, MacSimElapsed(), task->status);
}

/* Meaningful only after NSTaskWaitUntilExit; before that it is the 0 left by calloc. */
int NSTaskTerminationStatus(NSTaskRef task) { return task->status; }

/* Frees only the record; a child that is still running is not stopped. */
void NSTaskRelease(NSTaskRef task) { free(task); }
