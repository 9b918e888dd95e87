// The exports of VepUIImage.dll.
#include "CoreInternal.h"

extern "C" {

int Vep0InitImage(void) { return VepCoreStartPart(2); }
int Vep0UninitImage(void) { return VepCoreStopPart(2); }

}  // extern "C"
