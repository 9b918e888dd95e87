// The owners of the foundation: the handle owners of the platform layer
// (owners/HandleOwners.h), the GDI owner by its name and the owner of a
// parsed XML document.
#pragma once

#include <owners/HandleOwners.h>

#include <libxml/tree.h>

struct XmlDocTraits {
  using Value = xmlDocPtr;
  static Value Empty() { return nullptr; }
  static void Free(Value document) { xmlFreeDoc(document); }
};

// What CreateFont, CreateSolidBrush, CreatePen and their kin return.
using CGdiObject = COwner<GdiObjectTraits>;
// A parsed libxml2 document.
using CXmlDoc = COwner<XmlDocTraits>;
