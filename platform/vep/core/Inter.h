// The generic call Vep0Inter, split by topic. Each dispatcher answers true when the
// object's kind serves the interface, with the operation's result in *result.
#pragma once

#include "Element.h"

namespace vepcore {

bool DispatchElementInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b, intptr_t* result);
bool DispatchControlInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b, intptr_t* result);
bool DispatchResourceInterfaces(Object* o, int iface, int op, intptr_t a, intptr_t b, intptr_t* result);

// Text copy as GetElementText answers it.
int CopyText(const std::wstring& text, intptr_t capacity, wchar_t* buffer);

}  // namespace vepcore
