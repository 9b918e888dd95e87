/* Tessaline, the button manager. Runs until it is killed. */
#include "device.h"

int main(int argc, char* argv[])
{
  TessalineStartUp();
  while (!gDone) {
    EventRecord event;
    /* Notifications, button events and timers are served while it waits. */
    if (WaitNextEvent(everyEvent, &event, 15, NULL))
      doEvents(&event);
  }
  return 0;
}
