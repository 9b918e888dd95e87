/* Rendlow, the start-up service of the button manager. */
#include "rendlow.h"

#include <stdio.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
  /* Working directory "/", standard streams on the null device. */
  if (daemon(0, 0) != 0) {
    perror("Rendlow: cannot detach");
    return 1;
  }
  runService();
  return 0;
}
