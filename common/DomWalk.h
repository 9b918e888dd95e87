#pragma once

// Walks over the children and attributes of a DOM node, shared by the DOM and
// shell code.

#include <windows.h>
#include <msxml.h>

#include "Owners.h"

// Calls visit(child) for every child node of node, in order; stops at the
// first failure and returns it.
template <typename Visit>
HRESULT ForEachChildNode(IXMLDOMNode *node, Visit visit)
{
    IXMLDOMNode *child = nullptr;
    HRESULT hr = node->get_firstChild(&child);
    while (SUCCEEDED(hr) && child != nullptr) {
        hr = visit(child);
        if (FAILED(hr))
            break;
        IXMLDOMNode *next = nullptr;
        hr = child->get_nextSibling(&next);
        child->Release();
        child = next;
    }
    ReleaseAndClear(child);
    return FAILED(hr) ? hr : S_OK;
}

// Calls visit(attribute) for every attribute of node, in order; stops at the
// first failure and returns it. A node without attributes visits nothing.
template <typename Visit>
HRESULT ForEachAttribute(IXMLDOMNode *node, Visit visit)
{
    CComPointer<IXMLDOMNamedNodeMap> attributes;
    HRESULT hr = node->get_attributes(attributes.Put());
    if (FAILED(hr) || !attributes)
        return hr;
    long count = 0;
    hr = attributes->get_length(&count);
    for (long i = 0; SUCCEEDED(hr) && i < count; ++i) {
        CComPointer<IXMLDOMNode> attribute;
        hr = attributes->get_item(i, attribute.Put());
        if (FAILED(hr) || !attribute)
            break;
        hr = visit(attribute.Get());
    }
    return FAILED(hr) ? hr : S_OK;
}
