// Surfaces of windows, and the engine values, as the other libraries reach them.
#include "Api.h"
#include "CoreInternal.h"
#include "Engine.h"
#include "Lifetime.h"
#include "NativeEdit.h"
#include "Surface.h"
#include "TestHook.h"

using namespace vepcore;

namespace {

void ParkNatives(Element* e)
{
  if (e->native)
    NativeEdit::Park(e);
  else
    for (Element* c : e->children)
      ParkNatives(c);
}

}  // namespace

extern "C" {

int VepCoreStartPart(int part) { return StartPart(static_cast<LibraryPart>(part)); }
int VepCoreStopPart(int part) { return StopPart(static_cast<LibraryPart>(part)); }

int VepCoreConfigEngine(int option, intptr_t value)
{
  if (option != 0)
    return 0;
  // The number itself, or the address of a 32-bit variable that holds it.
  if (value >= 0 && value < 0x10000) {
    SetEngineOption(static_cast<int>(value));
  } else {
    SetEngineOption(*reinterpret_cast<const int32_t*>(value));
  }
  return 1;
}

int VepCoreSetGValue(int id, VepObj element)
{
  ApiScope scope;
  if (id != VEP_GVALUE_CAPTURE && id != VEP_GVALUE_FOCUS)
    return 0;
  Element* e = element ? AsElement(element) : nullptr;
  if (element && !e)
    return 0;
  SetGlobalValue(id, e);
  return 1;
}

VepObj VepCoreGetGValue(int id)
{
  ApiScope scope;
  Element* e = GlobalValue(id);
  return e ? e->Handle() : nullptr;
}

VepObj VepCoreCreateSurface(HWND window, tagSurParamW* param)
{
  ApiScope scope;
  if (!window || !param || param->size < sizeof(tagSurParamW) || !param->skinName)
    return nullptr;
  Engine* engine = AsEngine(param->engine);
  if (!engine)
    return nullptr;
  Package* package = engine->LoadSkin(param->skinName);
  if (!package)
    return nullptr;
  Element* root = package->root;
  root->Detach();
  Surface* surface = new Surface(window, root);
  surface->skinName = param->skinName;
  package->Release();
  RegisterSurface(surface);
  param->root = root->Handle();
  RECT client;
  GetClientRect(window, &client);
  root->current = {0, 0, client.right, client.bottom};
  root->laidOut = true;
  RequestLayout(root);
  StartQueuedScripts(surface);
  return surface->Handle();
}

VepObj VepCoreGetEnvironment(HWND window)
{
  ApiScope scope;
  Surface* s = SurfaceOfWindow(window);
  return s ? s->Handle() : nullptr;
}

int VepCoreDetachSurface(HWND window)
{
  ApiScope scope;
  Surface* s = SurfaceOfWindow(window);
  if (!s)
    return 0;
  // The window is going: its native children must not go with it, their elements
  // (held by pages and dialogs) outlive it.
  ParkNatives(s->root);
  ForgetElement(s->root);
  UnregisterSurface(window);
  return 1;
}

}  // extern "C"
