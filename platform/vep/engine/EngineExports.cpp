// The exports of VepUIEngine.dll.
#include "CoreInternal.h"

extern "C" {

// Start and stop must pass the same part number, 1 here; VepUIImage.dll passes 2 to the same two
// core functions.
int Vep0InitEngine(void) { return VepCoreStartPart(1); }
int Vep0UninitEngine(void) { return VepCoreStopPart(1); }
int Vep0ConfigEngine(int option, intptr_t value) { return VepCoreConfigEngine(option, value); }
int Vep0SetGValue(int id, VepObj element) { return VepCoreSetGValue(id, element); }
VepObj Vep0GetGValue(int id) { return VepCoreGetGValue(id); }

}  // extern "C"
