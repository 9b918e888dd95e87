// The exports of VepCore.dll.
#include "Api.h"
#include "Engine.h"
#include "Image.h"
#include "Inter.h"
#include "Lifetime.h"

extern "C" {

int Vep0InitCore(void) { return vepcore::StartPart(vepcore::PART_CORE); }
int Vep0UninitCore(void) { return vepcore::StopPart(vepcore::PART_CORE); }

VepObj Vep0CreateObj(int type)
{
  vepcore::ApiScope scope;
  switch (type) {
    case VEP_TYPE_ENGINE:
      return (new vepcore::Engine())->Handle();
    case VEP_TYPE_IMAGE:
      return (new vepcore::Image())->Handle();
    case VEP_TYPE_ELEMENT:
      // An element made this way starts as an Area with an empty name.
      return (new vepcore::Element("", vepcore::Kind::Area))->Handle();
  }
  return nullptr;
}

intptr_t Vep0Inter(VepObj object, int iface, int operation, intptr_t a, intptr_t b)
{
  vepcore::ApiScope scope;
  vepcore::Object* o = vepcore::FromHandle(object);
  if (!o)
    return 0;
  intptr_t result = 0;
  // The dispatchers are asked in turn and the first that accepts the call ends the search, so the
  // order decides if two of them know the same interface. A call that none accepts answers 0.
  if (vepcore::DispatchElementInterfaces(o, iface, operation, a, b, &result) ||
      vepcore::DispatchControlInterfaces(o, iface, operation, a, b, &result) ||
      vepcore::DispatchResourceInterfaces(o, iface, operation, a, b, &result)) {
    return result;
  }
  return 0;
}

VepObj Vep0Retain(VepObj object)
{
  vepcore::ApiScope scope;
  if (vepcore::Object* o = vepcore::FromHandle(object))
    o->Retain();
  // The handle comes back as it was given, even when no object was found for it and nothing was
  // retained.
  return object;
}

void Vep0Release(VepObj object)
{
  vepcore::ApiScope scope;
  if (vepcore::Object* o = vepcore::FromHandle(object))
    o->Release();
}

VepObj Vep0CopyObject(VepObj object)
{
  vepcore::ApiScope scope;
  vepcore::Object* o = vepcore::FromHandle(object);
  // Copy may answer null, which reaches the caller as a null handle, just as an unknown handle
  // does.
  vepcore::Object* copy = o ? o->Copy() : nullptr;
  return copy ? copy->Handle() : nullptr;
}

int Vep0GetType(VepObj object)
{
  vepcore::ApiScope scope;
  vepcore::Object* o = vepcore::FromHandle(object);
  return o ? o->Type() : VEP_TYPE_NONE;
}

// Opens no ApiScope, so this call does not hold the framework lock while the module's DllMain
// runs.
HMODULE Vep0LoadModuleDllW(const wchar_t* path)
{
  if (!path || !*path)
    return nullptr;
  return LoadLibraryW(path);
}

// A null module gives 0 without a call to FreeLibrary.
int Vep0FreeModuleDll(HMODULE module) { return module && FreeLibrary(module) ? 1 : 0; }

}  // extern "C"
