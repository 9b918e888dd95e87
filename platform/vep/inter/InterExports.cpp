// The exports of VepUIInter.dll.
#include "CoreInternal.h"

extern "C" {

// Start and stop must name the same part number, 3; if one changed alone, the stop would no longer
// refer to the part that was started.
int Vep0InitInter(void) { return VepCoreStartPart(3); }
int Vep0UninitInter(void) { return VepCoreStopPart(3); }
int Vep0EventKind(const MSG* message, VepEventRecord* event) { return VepCoreEventKind(message, event); }
int Vep0DispatchEvent(VepEventRecord* event) { return VepCoreDispatchEvent(event); }
void Vep0EndUseEvent(VepEventRecord* event) { VepCoreEndUseEvent(event); }

}  // extern "C"

// These three keep no state of their own; arguments and result pass straight through to the core.
VepObj CSurfaceManage::CreateSurfaceW(HWND window, tagSurParamW* param) { return VepCoreCreateSurface(window, param); }

VepObj CSurfaceManage::GetEnvironment(HWND window) { return VepCoreGetEnvironment(window); }

int CSurfaceManage::DetachSurface(HWND window) { return VepCoreDetachSurface(window); }
