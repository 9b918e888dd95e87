/* The power-down refusal alert. */
#include "device.h"

#include <syslog.h>

/* A Pascal string: the first byte, 8, is the length of the name that follows. */
static const unsigned char kAlertTitle[] =
    "\x08"
    "Halvenor";

/* Returns the number of the button hit, or the cancel button when another alert is already up, so
   a suppressed alert reads as a refusal. */
SInt16 CreateAlert(CFStringRef textKey, SInt16 kind)
{
  Str255 text;
  /* An empty Pascal string, so that a failed lookup or conversion shows no text instead of stray
     stack bytes. */
  text[0] = 0;
  CFStringRef localized = CFCopyLocalizedString(textKey, NULL);
  if (localized && !CFStringGetPascalString(localized, text, sizeof text, CFStringGetSystemEncoding()))
    text[0] = 0;
  /* One alert at a time: a second refusal while one is up shows nothing. */
  if (atomic_exchange(&dialogPosted, 1)) {
    if (localized)
      CFRelease(localized);
    return kAlertStdAlertCancelButton;
  }
  AlertStdAlertParamRec params;
  params.movable = FALSE;
  params.helpButton = FALSE;
  params.filterProc = NULL;
  params.defaultText = kAlertDefaultOKText;
  /* Only kind 1 offers Cancel; the power-down refusal passes 0 and gets OK alone. */
  params.cancelText = kind == 1 ? kAlertDefaultCancelText : NULL;
  params.otherText = NULL;
  params.defaultButton = kAlertStdAlertOKButton;
  params.cancelButton = kind == 1 ? kAlertStdAlertCancelButton : 0;
  params.position = kWindowDefaultPosition;

  ProcessSerialNumber front, self = {0, kCurrentProcess};
  Boolean noted = GetFrontProcess(&front) == noErr;
  if (noted)
    SetFrontProcess(&self);
  SInt16 itemHit = 0;
  StandardAlert(kAlertCautionAlert, kAlertTitle, text, &params, &itemHit);
  if (noted)
    SetFrontProcess(&front);
  syslog(LOG_ALERT, "button = %d", itemHit);
  atomic_store(&dialogPosted, 0);
  if (localized)
    CFRelease(localized);
  return itemHit;
}
