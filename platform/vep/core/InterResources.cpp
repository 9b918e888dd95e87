// Vep0Inter interfaces of the objects that are not elements: environment (2),
// layer (5), package (6), part (13), engine (26).
#include "Inter.h"

#include "Engine.h"
#include "Image.h"
#include "Package.h"
#include "Strings.h"
#include "Surface.h"

namespace vepcore {

namespace {

intptr_t HandleOf(Object* o) { return o ? reinterpret_cast<intptr_t>(o->Handle()) : 0; }

// Refuses the record before any pixel is read, so a rejected one leaves the layer as it was. A
// record larger than the structure known here is accepted.
intptr_t SetLayerBitmap(Layer* layer, const VepBitmapRecord* r)
{
  if (!r || r->size < sizeof(VepBitmapRecord) || r->pixelFormat != VEP_PIXEL_BGR24)
    return 0;
  if (r->width <= 0 || r->height <= 0 || !r->topRow)
    return 0;
  // A pixel takes three bytes, so a width of 10 needs rows of 30. Steps of 32 and -32 pass, the
  // negative one walking backwards through memory, while 29 or 0 would make rows overlap and are
  // refused.
  const int rowBytes = r->width * 3;
  if (r->rowStep > -rowBytes && r->rowStep < rowBytes)
    return 0;
  return layer->content->Assign(r->width, r->height, static_cast<const unsigned char*>(r->topRow), r->rowStep) ? 1 : 0;
}

}  // namespace

bool DispatchResourceInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b, intptr_t* result)
{
  intptr_t& r = *result;
  // Set before the switch, so an operation the interface does not know answers 0 and still returns
  // true. False means that the object does not have the interface.
  r = 0;
  switch (o->Type()) {
    case VEP_TYPE_ENVIRONMENT:
      if (iface != VEP_IF_ENVIRONMENT)
        return false;
      if (op == VEP_OP_GET_ENVIRONMENT_ROOT)
        r = HandleOf(static_cast<Surface*>(o)->root);
      return true;
    case VEP_TYPE_LAYER: {
      if (iface != VEP_IF_LAYER)
        return false;
      Layer* layer = static_cast<Layer*>(o);
      if (op == VEP_OP_GET_LAYER_CONTENT)
        r = HandleOf(layer->content);
      if (op == VEP_OP_SET_LAYER_BITMAP) {
        // The record arrives in b. Only the layer is known at this point, not where it is drawn,
        // so a successful change repaints everything.
        r = SetLayerBitmap(layer, reinterpret_cast<const VepBitmapRecord*>(b));
        if (r)
          InvalidateAll();
      }
      return true;
    }
    case VEP_TYPE_PACKAGE: {
      if (iface != VEP_IF_PACKAGE)
        return false;
      Package* package = static_cast<Package*>(o);
      if (op == VEP_OP_GET_PACKAGE_ROOT)
        r = HandleOf(package->root);
      if (op == VEP_OP_GET_PACKAGE_STRING) {
        // Looked up with find, since indexing the map would insert an entry for every unknown
        // number.
        auto it = package->strings.find(static_cast<int>(a));
        r = it == package->strings.end() ? 0 : HandleOf(it->second);
      }
      return true;
    }
    case VEP_TYPE_PART: {
      if (iface != VEP_IF_PART)
        return false;
      Part* part = static_cast<Part*>(o);
      if (op == VEP_OP_GET_LAYER_COUNT)
        r = static_cast<intptr_t>(part->layers.size());
      if (op == VEP_OP_GET_LAYER && a >= 0 && a < static_cast<intptr_t>(part->layers.size())) {
        r = HandleOf(part->layers[a]);
      }
      return true;
    }
    case VEP_TYPE_ENGINE: {
      if (iface != VEP_IF_ENGINE)
        return false;
      Engine* engine = static_cast<Engine*>(o);
      if (op == VEP_OP_UNLOAD_SKIN) {
        engine->skinFolder.clear();
        r = 1;
      } else if (op == VEP_OP_SET_SKIN_FOLDER) {
        const wchar_t* folder = reinterpret_cast<const wchar_t*>(a);
        // Tested before the argument is read as a string, because it may carry a number in place
        // of a pointer.
        if (folder && !IsUiTextNumber(folder)) {
          engine->skinFolder = folder;
          // Drops all trailing separators, so "skins//" becomes "skins". A folder made only of
          // separators ends up empty, which is why emptiness is tested before back().
          while (!engine->skinFolder.empty() &&
                 (engine->skinFolder.back() == L'\\' || engine->skinFolder.back() == L'/')) {
            engine->skinFolder.pop_back();
          }
          r = 1;
        }
      } else if (op == VEP_OP_LOAD_SKIN) {
        const wchar_t* name = reinterpret_cast<const wchar_t*>(a);
        if (name && !IsUiTextNumber(name) && *name)
          r = HandleOf(engine->LoadSkin(name));
      }
      return true;
    }
  }
  return false;
}

}  // namespace vepcore
