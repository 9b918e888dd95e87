#pragma once

// Small helpers over raw COM interface pointers, shared by the DOM and shell code.

#include <windows.h>
#include <msxml.h>

// Releases an interface pointer, if any, and leaves it null.
template <typename T>
void ReleaseAndClear(T *&p)
{
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}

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
    IXMLDOMNamedNodeMap *attributes = nullptr;
    HRESULT hr = node->get_attributes(&attributes);
    if (FAILED(hr) || attributes == nullptr)
        return hr;
    long count = 0;
    hr = attributes->get_length(&count);
    for (long i = 0; SUCCEEDED(hr) && i < count; ++i) {
        IXMLDOMNode *attribute = nullptr;
        hr = attributes->get_item(i, &attribute);
        if (FAILED(hr) || attribute == nullptr)
            break;
        hr = visit(attribute);
        attribute->Release();
    }
    attributes->Release();
    return FAILED(hr) ? hr : S_OK;
}
