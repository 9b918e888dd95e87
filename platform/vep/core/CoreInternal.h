// What VepCore.dll offers the other three framework libraries, which are thin: the
// object model, skins, drawing and event handling all live in the core library, so
// that one lock and one set of objects serve every part.
#pragma once

#include <Vep.h>

#if defined(VEP_BUILD_CORE)
#define VEP_CORE_INTERNAL __declspec(dllexport)
#else
#define VEP_CORE_INTERNAL __declspec(dllimport)
#endif

extern "C" {

VEP_CORE_INTERNAL int VepCoreStartPart(int part);  // 1 engine, 2 image, 3 inter
VEP_CORE_INTERNAL int VepCoreStopPart(int part);
VEP_CORE_INTERNAL int VepCoreConfigEngine(int option, intptr_t value);
VEP_CORE_INTERNAL int VepCoreSetGValue(int id, VepObj element);
VEP_CORE_INTERNAL VepObj VepCoreGetGValue(int id);

VEP_CORE_INTERNAL int VepCoreEventKind(const MSG* message, VepEventRecord* event);
VEP_CORE_INTERNAL int VepCoreDispatchEvent(VepEventRecord* event);
VEP_CORE_INTERNAL void VepCoreEndUseEvent(VepEventRecord* event);

VEP_CORE_INTERNAL VepObj VepCoreCreateSurface(HWND window, tagSurParamW* param);
VEP_CORE_INTERNAL VepObj VepCoreGetEnvironment(HWND window);
VEP_CORE_INTERNAL int VepCoreDetachSurface(HWND window);

}  // extern "C"
