/*
 * Loads, walks, builds and saves XML trees through the system's DOM component. Load and LoadXml
 * run the stored-document checks over the whole input first, then give the component a copy of
 * what passed. Elements are built outside the tree: AppendChild has the element create its node,
 * which turns its value slots into attributes through the class's table, then links the node under
 * the parent and calls OnAppended. Create comes before any load or save, which fail while
 * m_document is null.
 */
#include "XmlDocument.h"

#include "DomWalk.h"
#include "StoredXml.h"
#include "Owners.h"
#include "XmlIo.h"

#include <objbase.h>
#include <objidl.h>
#include <oleauto.h>

#include <string>

namespace {

// The class and interface ids of the DOM document; mingw's import libraries
// lack some of them.
const CLSID kClsidDomDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomNode = {0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

constexpr DWORD kAnyServerContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// true when node is the processing instruction "xml" (the declaration).
bool IsDeclaration(IXMLDOMNode* node)
{
  DOMNodeType type;
  // The null test serves Save, which passes the first child of a document that may have none. type
  // is uninitialised until get_nodeType succeeds, so it is compared last.
  if (node == nullptr || FAILED(node->get_nodeType(&type)) || type != NODE_PROCESSING_INSTRUCTION)
    return false;
  BSTR name = nullptr;
  // The node name of a processing instruction is its target, compared whole: <?xml version='1.0'?>
  // matches, <?xml-stylesheet ...?> does not.
  bool isXml = SUCCEEDED(node->get_nodeName(&name)) && name != nullptr && wcscmp(name, L"xml") == 0;
  SysFreeString(name);
  return isXml;
}

// setProperty("ProhibitDTD", true) of the second document interface, called
// through its dispatch part so that no layout of that interface is assumed.
void ProhibitDocumentTypes(IXMLDOMDocument* document)
{
  CComPointer<IDispatch> second;
  // Best effort: a component without this interface, method or property is left as it was, and
  // Create goes on.
  if (FAILED(document->QueryInterface(kIidXmlDomDocument2, second.PutVoid())) || !second)
    return;
  LPOLESTR method = const_cast<LPOLESTR>(L"setProperty");
  DISPID id = 0;
  if (SUCCEEDED(second->GetIDsOfNames(IID_NULL, &method, 1, LOCALE_USER_DEFAULT, &id))) {
    VARIANT arguments[2];
    // Dispatch arguments go last first: the value, then the name.
    VariantInit(&arguments[0]);
    arguments[0].vt = VT_BOOL;
    arguments[0].boolVal = VARIANT_TRUE;
    VariantInit(&arguments[1]);
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = SysAllocString(L"ProhibitDTD");
    DISPPARAMS parameters = {arguments, nullptr, 2, 0};
    if (arguments[1].bstrVal != nullptr)
      second->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    // Invoke leaves its arguments with the caller, so the name is freed here; the VT_BOOL beside
    // it owns nothing.
    VariantClear(&arguments[1]);
  }
}

// The whole of a stream, bounded as a stored file is.
HRESULT ReadWholeStream(IUnknown* source, std::string& bytes)
{
  // Reading starts at the stream's current position, since nothing here rewinds it.
  CComPointer<IStream> stream;
  HRESULT hr = source->QueryInterface(IID_IStream, stream.PutVoid());
  if (FAILED(hr) || !stream)
    return FAILED(hr) ? hr : E_NOINTERFACE;
  bytes.clear();
  char chunk[65536];
  for (;;) {
    ULONG got = 0;
    hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr))
      return hr;
    // Only a read of zero bytes ends the loop; a short read is just a smaller chunk.
    if (got == 0)
      return S_OK;
    // Tested before the append, so bytes never grows past the bound: a stream of exactly
    // 33,554,432 bytes passes, one more byte fails.
    if (bytes.size() + got > kStoredXmlMaxBytes)
      return E_FAIL;
    bytes.append(chunk, got);
  }
}

// A stream over a copy of the bytes, for the component to read.
HRESULT MakeMemoryStream(const std::string& bytes, IStream** stream)
{
  // At least one byte is asked for, because a movable block of size zero has no memory for
  // GlobalLock to return.
  CGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size() > 0 ? bytes.size() : 1));
  if (!memory)
    return E_OUTOFMEMORY;
  void* target = GlobalLock(memory.Get());
  if (target == nullptr)
    return E_OUTOFMEMORY;
  if (!bytes.empty())
    memcpy(target, bytes.data(), bytes.size());
  GlobalUnlock(memory.Get());
  const HRESULT hr = CreateStreamOnHGlobal(memory.Get(), TRUE, stream);
  if (FAILED(hr))
    return hr;
  // Detached only after the create succeeded: until then the block still belongs to memory, and
  // the early returns leave it there.
  memory.Detach();  // the stream frees it now
  ULARGE_INTEGER size;
  // A stream made over a block takes its length from the block, which may be rounded up. Setting
  // the length keeps the parser from reading stray bytes after the document, and turns the
  // one-byte block of an empty input back into length 0.
  size.QuadPart = bytes.size();
  return (*stream)->SetSize(size);
}

// The document as the component saves it to a file, into bytes.
HRESULT SaveToMemory(IXMLDOMDocument* document, std::string& bytes)
{
  CComPointer<IStream> stream;
  // With no block given, the stream allocates its own and frees it on its last release, so the
  // handle fetched below is only borrowed and its contents are copied out.
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
  if (FAILED(hr))
    return hr;
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_UNKNOWN;
  // Borrowed without AddRef, so this variant must not be cleared.
  target.punkVal = stream.Get();
  hr = document->save(target);
  if (FAILED(hr))
    return hr;
  HGLOBAL memory = nullptr;
  hr = GetHGlobalFromStream(stream.Get(), &memory);
  if (FAILED(hr))
    return hr;
  STATSTG stat = {};
  hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr))
    return hr;
  // The length comes from the stream, as the block behind it may be larger. An empty result counts
  // as a failure, so no empty file replaces a stored one.
  const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
  if (size == 0 || size > GlobalSize(memory))
    return E_FAIL;
  const void* data = GlobalLock(memory);
  if (data == nullptr)
    return E_OUTOFMEMORY;
  bytes.assign(static_cast<const char*>(data), size);
  GlobalUnlock(memory);
  return S_OK;
}

// The GetName overrides drop this result: a failed allocation leaves the name null, which
// CreateNode reports as E_OUTOFMEMORY.
HRESULT MakeSimpleName(BSTR* name, const wchar_t* text)
{
  *name = SysAllocString(text);
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

void MakeTextVariant(VARIANT& value, const wchar_t* text)
{
  // Overwrites value without freeing what it held; a caller reusing a variant clears it first, as
  // SetText does.
  VariantInit(&value);
  BSTR copy = SysAllocString(text != nullptr ? text : L"");
  if (copy == nullptr) {
    // Load, Save and SaveAttributes look for VT_ERROR and return this code, so the failure
    // surfaces where the value is used.
    value.vt = VT_ERROR;
    value.scode = E_OUTOFMEMORY;
    return;
  }
  value.vt = VT_BSTR;
  value.bstrVal = copy;
}

CXmlDocument::~CXmlDocument() { ReleaseAndClear(m_document); }

HRESULT CXmlDocument::Create()
{
  // A repeated call drops the earlier document, and a failed one leaves none.
  ReleaseAndClear(m_document);
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument", &clsid)))
    clsid = kClsidDomDocument;
  HRESULT hr =
      CoCreateInstance(clsid, nullptr, kAnyServerContext, kIidXmlDomDocument, reinterpret_cast<void**>(&m_document));
  // Tried again only when the registered name led to another class; the same class would just fail
  // twice.
  if (FAILED(hr) && clsid != kClsidDomDocument)
    hr = CoCreateInstance(kClsidDomDocument, nullptr, kAnyServerContext, kIidXmlDomDocument,
                          reinterpret_cast<void**>(&m_document));
  if (FAILED(hr)) {
    m_document = nullptr;
    return hr;
  }
  // Every document read here comes from a file a user or another program
  // could have written: no document type, no external entity or schema is
  // fetched, whatever the component's version defaults to. The prohibition
  // is asked for where the component knows it, but not relied on: some
  // versions accept the property and ignore it, so Load refuses a document
  // type itself.
  m_document->put_validateOnParse(VARIANT_FALSE);
  m_document->put_resolveExternals(VARIANT_FALSE);
  ProhibitDocumentTypes(m_document);
  // Only this setting decides the result: with asynchronous loading, load could return before the
  // tree is complete, and its success flag would say nothing.
  return m_document->put_async(VARIANT_FALSE);
}

HRESULT CXmlDocument::LoadFromStream(IUnknown* stream)
{
  if (stream == nullptr)
    return E_POINTER;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = stream;
  // Balances the Release that VariantClear does below, so the caller's own reference is untouched.
  stream->AddRef();
  HRESULT hr = Load(source);
  VariantClear(&source);
  return hr;
}

HRESULT CXmlDocument::LoadXml(const wchar_t* text)
{
  if (m_document == nullptr)
    return E_FAIL;
  const wchar_t* checked = text != nullptr ? text : L"";
  // wcslen and SysAllocString both stop at the first null character, so the text checked is
  // exactly the text parsed.
  if (CheckStoredXmlText(checked, wcslen(checked)) != StoredXmlVerdict::kReadable)
    return E_FAIL;
  BSTR copy = SysAllocString(checked);
  if (copy == nullptr)
    return E_OUTOFMEMORY;
  VARIANT_BOOL ok = VARIANT_FALSE;
  HRESULT hr = m_document->loadXML(copy, &ok);
  SysFreeString(copy);
  if (FAILED(hr))
    return hr;
  // Text that does not parse yields S_FALSE, which FAILED lets through; the flag is what tells
  // success.
  return ok == VARIANT_TRUE ? hr : E_FAIL;
}

HRESULT CXmlDocument::Load(VARIANT source)
{
  if (m_document == nullptr)
    return E_FAIL;
  if (source.vt == VT_ERROR)
    return source.scode;
  // The component is given only bytes that were checked here: the prohibition
  // of document types is a property some versions of it ignore, and it has no
  // bounds of its own. A path is read once, so the file checked is the file
  // parsed.
  std::string bytes;
  HRESULT hr = S_OK;
  if (source.vt == VT_BSTR) {
    if (ReadCheckedStoredXmlFile(source.bstrVal, true, bytes) != StoredXmlVerdict::kReadable)
      return E_FAIL;
  } else if (source.vt == VT_UNKNOWN && source.punkVal != nullptr) {
    hr = ReadWholeStream(source.punkVal, bytes);
    if (FAILED(hr))
      return hr;
    if (CheckStoredXml(bytes.data(), bytes.size(), true) != StoredXmlVerdict::kReadable)
      return E_FAIL;
  } else {
    return E_INVALIDARG;
  }
  // The caller's stream is not passed on: it has been read to its end, and a second read need not
  // give the bytes that were checked.
  CComPointer<IStream> stream;
  hr = MakeMemoryStream(bytes, stream.Put());
  if (FAILED(hr))
    return hr;
  bytes.clear();
  // The stream has its own copy, so up to 32 MB is given back before the tree is built; clear
  // alone would keep the capacity.
  bytes.shrink_to_fit();
  VARIANT checked;
  VariantInit(&checked);
  checked.vt = VT_UNKNOWN;
  // Borrowed: the smart pointer releases the stream, so checked is not cleared.
  checked.punkVal = stream.Get();
  VARIANT_BOOL ok = VARIANT_FALSE;
  hr = m_document->load(checked, &ok);
  if (FAILED(hr))
    return hr;
  return ok == VARIANT_TRUE ? hr : E_FAIL;
}

HRESULT CXmlDocument::Save(VARIANT destination)
{
  if (m_document == nullptr)
    return E_FAIL;
  if (destination.vt == VT_ERROR)
    return destination.scode;
  IXMLDOMNode* first = nullptr;
  m_document->get_firstChild(&first);
  // A declaration can only be the first node, so looking there is enough. One that is already
  // present is kept as it is, whatever encoding it names.
  if (!IsDeclaration(first)) {
    IXMLDOMProcessingInstruction* declaration = nullptr;
    BSTR target = SysAllocString(L"xml");
    BSTR data = SysAllocString(L"version='1.0' encoding='UTF-16'");
    if (target != nullptr && data != nullptr &&
        SUCCEEDED(m_document->createProcessingInstruction(target, data, &declaration)) && declaration != nullptr) {
      VARIANT before;
      VariantInit(&before);
      // In an empty document before stays VT_EMPTY, as there is no node to insert in front of.
      // Otherwise it borrows first, which is therefore released only after the insertion.
      if (first != nullptr) {
        before.vt = VT_UNKNOWN;
        before.punkVal = first;
      }
      IXMLDOMNode* inserted = nullptr;
      m_document->insertBefore(declaration, before, &inserted);
      ReleaseAndClear(inserted);
      declaration->Release();
    }
    SysFreeString(target);
    SysFreeString(data);
  }
  ReleaseAndClear(first);
  // A destination other than a path, such as a stream, goes straight to the component, and its
  // result is returned unchanged.
  if (destination.vt != VT_BSTR)
    return m_document->save(destination);
  // The component does not report a write the disk did not take (a full
  // disk, a file size limit): it writes into memory, and the file is written
  // and checked as every stored file is.
  std::string bytes;
  HRESULT hr = SaveToMemory(m_document, bytes);
  if (FAILED(hr))
    return hr;
  return WriteStoredFile(destination.bstrVal, bytes) ? S_OK : E_FAIL;
}

HRESULT CXmlDocument::SaveFile(BSTR path)
{
  VARIANT destination;
  VariantInit(&destination);
  destination.vt = VT_BSTR;
  // The path stays the caller's: Save only reads it, and the variant is not cleared.
  destination.bstrVal = path;
  return Save(destination);
}

HRESULT CXmlDocument::GetRootNode(IXMLDOMNode** node)
{
  if (node == nullptr)
    return E_POINTER;
  *node = nullptr;
  if (m_document == nullptr)
    return E_FAIL;
  // This is the document node itself, not the top element: its children are the declaration, any
  // comments and the top element. The caller releases it.
  return m_document->QueryInterface(kIidXmlDomNode, reinterpret_cast<void**>(node));
}

HRESULT CXmlDocument::WalkNode(IXMLDOMNode* node)
{
  if (node == nullptr)
    return E_POINTER;
  BSTR name = nullptr;
  HRESULT hr = node->get_nodeName(&name);
  if (FAILED(hr))
    return hr;
  DOMNodeType type;
  hr = node->get_nodeType(&type);
  // A zero from OnNode ends the whole walk with E_FAIL. The name is freed right after the call, so
  // an override that keeps it must copy it.
  if (SUCCEEDED(hr) && !OnNode(node, name, type))
    hr = E_FAIL;
  SysFreeString(name);
  if (FAILED(hr))
    return hr;

  // WalkNode is virtual, so an override is reached for the children too.
  return ForEachChildNode(node, [this](IXMLDOMNode* child) { return WalkNode(child); });
}

HRESULT CXmlDocument::WalkAttributes(IXMLDOMNode* node)
{
  if (node == nullptr)
    return E_POINTER;
  // Name and text are read and freed at once and OnNode is not called; the caller learns only
  // whether the reading worked.
  return ForEachAttribute(node, [](IXMLDOMNode* attribute) {
    BSTR name = nullptr;
    BSTR text = nullptr;
    HRESULT hr = attribute->get_nodeName(&name);
    if (SUCCEEDED(hr))
      hr = attribute->get_text(&text);
    SysFreeString(name);
    SysFreeString(text);
    return hr;
  });
}

HRESULT CXmlDocument::AppendChild(IXMLDOMNode* parent, CXmlElement& element)
{
  if (parent == nullptr)
    return E_POINTER;
  // CreateNode also writes the attributes, so the element's values must be set before this call;
  // later changes do not reach the tree by themselves.
  HRESULT hr = element.CreateNode();
  if (FAILED(hr))
    return hr;
  IXMLDOMNode* appended = nullptr;
  hr = parent->appendChild(element.Node(), &appended);
  // Only the extra reference is dropped. The element keeps its own, so Node() can serve as parent
  // for the next append.
  ReleaseAndClear(appended);
  if (FAILED(hr))
    return hr;
  return element.OnAppended();
}

// Nonzero lets the walk go on.
int CXmlDocument::OnNode(IXMLDOMNode*, BSTR, DOMNodeType) { return 1; }

CXmlElement::CXmlElement(IXMLDOMDocument* document) : m_document(document)
{
  // The element holds its own reference, so it may outlive the CXmlDocument it was made from.
  if (m_document != nullptr)
    m_document->AddRef();
  // Needed before anything else touches the slots, since VariantClear on an uninitialised variant
  // would free a random pointer.
  for (VARIANT& value : m_values)
    VariantInit(&value);
}

CXmlElement::~CXmlElement()
{
  for (VARIANT& value : m_values)
    VariantClear(&value);
  ReleaseAndClear(m_node);
  ReleaseAndClear(m_document);
}

void CXmlElement::GetNodeType(VARIANT* type)
{
  VariantInit(type);
  type->vt = VT_I4;
  // CreateNode does not clear this variant, so it must hold a plain number, nothing that needs
  // freeing.
  type->lVal = NODE_ELEMENT;
}

const XmlAttributeMapEntry* CXmlElement::AttributeMap() const
{
  // Just the end row: loops over the table do nothing, and SaveAttributes succeeds at once.
  static const XmlAttributeMapEntry kNone[] = {{nullptr, 0, VT_EMPTY}};
  return kNone;
}

void CXmlElement::SetText(int index, const wchar_t* text)
{
  // Frees the old value first. The index is not checked and must stay below kMaxAttributes, here 0
  // or 1.
  VariantClear(&m_values[index]);
  MakeTextVariant(m_values[index], text);
}

void CXmlElement::SetInt(int index, int value)
{
  VariantClear(&m_values[index]);
  m_values[index].vt = VT_I4;
  m_values[index].lVal = value;
}

HRESULT CXmlElement::CreateNode()
{
  // A second call makes a new node; an earlier one already appended stays in the tree, which holds
  // its own reference.
  ReleaseAndClear(m_node);
  if (m_document == nullptr)
    return E_FAIL;
  VARIANT type;
  GetNodeType(&type);
  BSTR name = nullptr;
  GetName(&name);
  if (name == nullptr)
    return E_OUTOFMEMORY;
  BSTR noNamespace = SysAllocString(L"");
  HRESULT hr = m_document->createNode(type, name, noNamespace, &m_node);
  SysFreeString(noNamespace);
  SysFreeString(name);
  if (FAILED(hr)) {
    m_node = nullptr;
    return hr;
  }
  return SaveAttributes();
}

HRESULT CXmlElement::LoadAttributes()
{
  if (m_node == nullptr)
    return E_FAIL;
  return ForEachAttribute(m_node, [this](IXMLDOMNode* attribute) {
    BSTR name = nullptr;
    HRESULT hr = attribute->get_nodeName(&name);
    // Names match by exact case. An attribute the table does not list is skipped, and a slot whose
    // attribute is absent keeps its earlier value.
    for (const XmlAttributeMapEntry* entry = AttributeMap(); SUCCEEDED(hr) && entry->name != nullptr; ++entry) {
      if (name == nullptr || wcscmp(name, entry->name) != 0)
        continue;
      VARIANT value;
      VariantInit(&value);
      hr = attribute->get_nodeValue(&value);
      if (SUCCEEDED(hr)) {
        VariantClear(&m_values[entry->index]);
        // Attribute values arrive as text and are converted to the table's type: State="2" becomes
        // the VT_I4 number 2, while State="abc" fails the load and leaves the slot empty.
        hr = VariantChangeType(&m_values[entry->index], &value, 0, entry->type);
      }
      VariantClear(&value);
    }
    SysFreeString(name);
    return hr;
  });
}

HRESULT CXmlElement::SaveAttributes()
{
  if (m_node == nullptr || m_document == nullptr)
    return E_FAIL;
  const XmlAttributeMapEntry* entry = AttributeMap();
  if (entry->name == nullptr)
    return S_OK;
  CComPointer<IXMLDOMNamedNodeMap> attributes;
  HRESULT hr = m_node->get_attributes(attributes.Put());
  if (FAILED(hr) || !attributes)
    return FAILED(hr) ? hr : E_FAIL;
  for (; SUCCEEDED(hr) && entry->name != nullptr; ++entry) {
    VARIANT& stored = m_values[entry->index];
    if (stored.vt == VT_ERROR) {
      hr = stored.scode;
      break;
    }
    BSTR name = SysAllocString(entry->name);
    CComPointer<IXMLDOMAttribute> attribute;
    hr = name != nullptr ? m_document->createAttribute(name, attribute.Put()) : E_OUTOFMEMORY;
    SysFreeString(name);
    if (FAILED(hr))
      break;
    VARIANT value;
    VariantInit(&value);
    // A slot never set is VT_EMPTY, which converts to an empty string or to 0, so the attribute is
    // written all the same: a CFolderElement with nothing set gets Name="" and State="0".
    hr = VariantChangeType(&value, &stored, 0, entry->type);
    if (SUCCEEDED(hr))
      hr = attribute->put_value(value);
    VariantClear(&value);
    if (SUCCEEDED(hr)) {
      IXMLDOMNode* added = nullptr;
      // setNamedItem replaces an attribute of the same name, so saving again updates the node
      // instead of doubling its attributes.
      hr = attributes->setNamedItem(attribute.Get(), &added);
      ReleaseAndClear(added);
    }
  }
  return hr;
}

void CProjectElement::GetName(BSTR* name) { MakeSimpleName(name, L"Project"); }

const XmlAttributeMapEntry* CProjectElement::AttributeMap() const
{
  // The enum values index m_values, so they must stay below kMaxAttributes; a third row would need
  // that raised. The table is static because its address is returned.
  static const XmlAttributeMapEntry kMap[] = {
      {L"prjID", kPrjId, VT_BSTR}, {L"StopID", kStopId, VT_BSTR}, {nullptr, 0, VT_EMPTY}};
  return kMap;
}

void CBackupElement::GetName(BSTR* name) { MakeSimpleName(name, L"Backup"); }

void COptionElement::GetName(BSTR* name) { MakeSimpleName(name, L"Option"); }

void CContentElement::GetName(BSTR* name) { MakeSimpleName(name, L"Content"); }

CTextElement::CTextElement(IXMLDOMDocument* document, const wchar_t* name, const wchar_t* value)
    : CXmlElement(document),
      m_name(SysAllocString(name != nullptr ? name : L"")),
      m_text(SysAllocString(value != nullptr ? value : L""))
{
}

CTextElement::~CTextElement()
{
  SysFreeString(m_name);
  SysFreeString(m_text);
}

// A fresh copy for each call, because CreateNode frees what it gets.
void CTextElement::GetName(BSTR* name) { *name = m_name != nullptr ? SysAllocString(m_name) : nullptr; }

HRESULT CTextElement::OnAppended()
{
  if (m_node == nullptr || m_text == nullptr)
    return E_OUTOFMEMORY;
  // Setting the text replaces all children of the node, so any child elements have to be appended
  // after this.
  return m_node->put_text(m_text);
}

void CFolderElement::GetName(BSTR* name) { MakeSimpleName(name, L"Folder"); }

const XmlAttributeMapEntry* CFolderElement::AttributeMap() const
{
  static const XmlAttributeMapEntry kMap[] = {
      {L"Name", kName, VT_BSTR}, {L"State", kState, VT_I4}, {nullptr, 0, VT_EMPTY}};
  return kMap;
}

// Only the name differs; the attribute table and its indexes are those of CFolderElement.
void CFileElement::GetName(BSTR* name) { MakeSimpleName(name, L"File"); }
