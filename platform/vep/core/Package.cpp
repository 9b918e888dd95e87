/*
 * Indexes the texts of an element tree by number, walking it once at construction; of two strings
 * with one number the later visited wins.
 */
#include "Package.h"

namespace vepcore {

Package::Package(Element* r) : Object(VEP_TYPE_PACKAGE), root(r) { IndexStrings(root); }

Package::~Package() { root->Release(); }

void Package::IndexStrings(Element* from)
{
  if (from->kind == Kind::String)
    strings[from->stringId] = from;
  for (Element* c : from->children)
    IndexStrings(c);
}

Package* AsPackage(VepObj handle) { return As<Package>(handle, VEP_TYPE_PACKAGE); }

}  // namespace vepcore
