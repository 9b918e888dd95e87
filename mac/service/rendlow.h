/* Rendlow: keeps the button manager running while a user is logged in at the console. */
#ifndef RENDLOW_H
#define RENDLOW_H

#include <mac/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

#define kButtonManagerApplication "/Library/StartupItems/HVBMService/Tessaline.app"
#define kButtonManagerExecutable "/Library/StartupItems/HVBMService/Tessaline.app/Contents/MacOS/Tessaline"
#define kOpenButtonManagerCommand "open '" kButtonManagerApplication "'"

/* The console user's name (Create rule); "" when nobody is logged in. */
CFStringRef consoleUserIsLoggedIn(void);
Boolean checkForUser(void);
/* The service's loop, after the process has detached; never returns. */
void runService(void);

#ifdef __cplusplus
}
#endif
#endif
