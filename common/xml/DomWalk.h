#pragma once

// Walks over the children and attributes of a DOM node, shared by the DOM and
// shell code.

#include <windows.h>
#include <msxml.h>

#include "Owners.h"

// Calls visit(child) for every child node of node, in order; stops at the
// first failure and returns it.
template <typename Visit>
HRESULT ForEachChildNode(IXMLDOMNode* node, Visit visit)
{
  IXMLDOMNode* child = nullptr;
  HRESULT hr = node->get_firstChild(&child);
  while (SUCCEEDED(hr) && child != nullptr) {
    hr = visit(child);
    if (FAILED(hr))
      break;
    IXMLDOMNode* next = nullptr;
    hr = child->get_nextSibling(&next);
    child->Release();
    child = next;
  }
  ReleaseAndClear(child);
  return FAILED(hr) ? hr : S_OK;
}

// Calls visit(item) for every item of a node list or attribute map, in
// order; stops at the first failure, or at a missing item, and returns the
// last result.
template <typename List, typename Visit>
HRESULT ForEachListItem(List* list, Visit visit)
{
  long count = 0;
  HRESULT hr = list->get_length(&count);
  for (long i = 0; SUCCEEDED(hr) && i < count; ++i) {
    CComPointer<IXMLDOMNode> item;
    hr = list->get_item(i, item.Put());
    if (FAILED(hr) || !item)
      break;
    hr = visit(item.Get());
  }
  return hr;
}

// Calls visit(attribute) for every attribute of node, in order; stops at the
// first failure and returns it. A node without attributes visits nothing.
template <typename Visit>
HRESULT ForEachAttribute(IXMLDOMNode* node, Visit visit)
{
  CComPointer<IXMLDOMNamedNodeMap> attributes;
  HRESULT hr = node->get_attributes(attributes.Put());
  if (FAILED(hr) || !attributes)
    return hr;
  hr = ForEachListItem(attributes.Get(), visit);
  return FAILED(hr) ? hr : S_OK;
}
