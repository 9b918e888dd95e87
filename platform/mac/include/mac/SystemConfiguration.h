/* SystemConfiguration: the console user of the dynamic store. */
#ifndef MAC_SYSTEMCONFIGURATION_H
#define MAC_SYSTEMCONFIGURATION_H

#include "CoreFoundation.h"

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __SCDynamicStore* SCDynamicStoreRef;

/* The name of the user logged in at the console (Create rule), or NULL when
 * nobody is. store NULL asks the default store. */
CFStringRef SCDynamicStoreCopyConsoleUser(SCDynamicStoreRef store, uid_t* uid, gid_t* gid);

#ifdef __cplusplus
}
#endif
#endif
