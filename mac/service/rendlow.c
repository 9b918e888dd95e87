#include "rendlow.h"

#include <mac/Carbon.h>
#include <mac/Foundation.h>
#include <mac/SystemConfiguration.h>

#include <stdlib.h>
#include <unistd.h>

CFStringRef consoleUserIsLoggedIn(void)
{
  CFStringRef systemName = SCDynamicStoreCopyConsoleUser(NULL, NULL, NULL);
  if (!systemName)
    return CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingASCII);
  char name[256];
  /* A name with characters outside ASCII still means somebody is logged in:
   * keep the system's own string then rather than an empty one. */
  if (!CFStringGetCString(systemName, name, sizeof name, kCFStringEncodingASCII))
    return systemName;
  CFStringRef user = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingASCII);
  CFRelease(systemName);
  return user;
}

Boolean checkForUser(void)
{
  CFStringRef user = consoleUserIsLoggedIn();
  Boolean loggedIn = CFStringGetLength(user) != 0;
  CFRelease(user);
  return loggedIn;
}

static void waitForUser(void)
{
  while (!checkForUser())
    sleep(3);
}

static NSTaskRef newButtonManagerTask(void)
{
  NSTaskRef task = NSTaskCreate();
  NSTaskSetLaunchPath(task, kButtonManagerExecutable);
  return task;
}

void runService(void)
{
  /* Unknown when the selector fails: the path of the older systems works on every system. */
  SInt32 version = 0;
  Gestalt(gestaltSystemVersion, &version);

  if (version < 0x1020) {
    for (;;) {
      if (checkForUser()) {
        system(kOpenButtonManagerCommand);
        sleep(30);
      } else {
        sleep(3);
      }
    }
  }

  NSTaskRef task = newButtonManagerTask();
  waitForUser();
  for (;;) {
    /* A button manager that cannot be started is treated like one that
     * ended at once: the service tries again rather than ending. */
    if (NSTaskLaunch(task))
      NSTaskWaitUntilExit(task);
    NSTaskRelease(task);
    waitForUser();
    sleep(5);
    task = newButtonManagerTask();
  }
}
