/* Tamsel: prints the running system's version as three numbers for scripts. */
#include <mac/Carbon.h>

#include <stdio.h>

int main(int argc, char* argv[])
{
  SInt32 v = 0;
  /* A failed selector leaves the word unset: printing it would hand scripts
   * a made-up version, so nothing goes to standard output then. */
  OSErr err = Gestalt(gestaltSystemVersion, &v);
  if (err != noErr) {
    fprintf(stderr, "Tamsel: cannot read the system version (error %d)\n", err);
    return 1;
  }
  int osMajor = ((v >> 12) & 0xF) * 10 + ((v >> 8) & 0xF);
  int osMinor = (v >> 4) & 0xF;
  int osMicro = v & 0xF;
  printf("%d %d %d\n", osMajor, osMinor, osMicro);
  return 0;
}
