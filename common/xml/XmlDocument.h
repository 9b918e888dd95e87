// The XML document model of the project files: one document of the system's
// XML DOM component (MSXML over COM) and the element objects that create their
// nodes in it. Used on a thread with COM initialised (the UI thread or a worker).
#pragma once

#include <windows.h>
#include <msxml.h>

class CXmlElement;

class CXmlDocument {
 public:
  CXmlDocument() = default;
  virtual ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Creates the DOM document; every load is synchronous.
  virtual HRESULT Create();
  // Every load first checks the document against the rules of stored
  // documents (StoredXml.h: no document type declaration, bounded size,
  // fields and node count) and fails with E_FAIL, before the component
  // parses anything, when it breaks one.
  virtual HRESULT LoadFromStream(IUnknown* stream);
  virtual HRESULT LoadXml(const wchar_t* text);
  // source: a path (VT_BSTR) or a stream (VT_UNKNOWN). E_FAIL also when the
  // component reports that the load did not succeed.
  virtual HRESULT Load(VARIANT source);
  // Puts the declaration version '1.0' encoding 'UTF-16' first (once), then
  // saves; the document is still saved when the declaration cannot be made.
  virtual HRESULT Save(VARIANT destination);
  virtual HRESULT SaveFile(BSTR path);
  virtual HRESULT GetRootNode(IXMLDOMNode** node);
  // Pre-order walk calling OnNode for the node and each descendant; stops at
  // the first failure.
  virtual HRESULT WalkNode(IXMLDOMNode* node);
  virtual HRESULT WalkAttributes(IXMLDOMNode* node);
  // Creates the element's node and appends it under parent.
  virtual HRESULT AppendChild(IXMLDOMNode* parent, CXmlElement& element);
  virtual int OnNode(IXMLDOMNode* node, BSTR name, DOMNodeType type);

  IXMLDOMDocument* Document() const { return m_document; }

 protected:
  IXMLDOMDocument* m_document = nullptr;
};

// One row of an element class's attribute table, ended by a row with a null
// name: the attribute's name, the index of its value in the element's value
// array, and the type the value is stored with.
struct XmlAttributeMapEntry {
  const wchar_t* name;
  int index;
  VARTYPE type;
};

class CXmlElement {
 public:
  explicit CXmlElement(IXMLDOMDocument* document);
  CXmlElement(const CXmlElement&) = delete;
  CXmlElement& operator=(const CXmlElement&) = delete;

  virtual void GetNodeType(VARIANT* type);
  // A new BSTR of the element's name (the caller frees it).
  virtual void GetName(BSTR* name) = 0;
  virtual HRESULT CreateNode();
  virtual ~CXmlElement();
  virtual HRESULT LoadAttributes();
  virtual HRESULT SaveAttributes();
  // Called by CXmlDocument::AppendChild once the node is in the tree.
  virtual HRESULT OnAppended() { return S_OK; }

  IXMLDOMNode* Node() const { return m_node; }
  // The attribute value at index (see the class's table).
  VARIANT& Value(int index) { return m_values[index]; }
  void SetText(int index, const wchar_t* text);
  void SetInt(int index, int value);

 protected:
  static constexpr int kMaxAttributes = 2;
  virtual const XmlAttributeMapEntry* AttributeMap() const;

  IXMLDOMDocument* m_document;
  IXMLDOMNode* m_node = nullptr;
  VARIANT m_values[kMaxAttributes];
};

// A VARIANT of type VT_BSTR holding a copy of text; VT_ERROR E_OUTOFMEMORY
// when it cannot be allocated, so that the call given it fails.
void MakeTextVariant(VARIANT& value, const wchar_t* text);

class CProjectElement : public CXmlElement {
 public:
  enum { kPrjId, kStopId };
  using CXmlElement::CXmlElement;
  void GetName(BSTR* name) override;

 protected:
  const XmlAttributeMapEntry* AttributeMap() const override;
};

class CBackupElement : public CXmlElement {
 public:
  using CXmlElement::CXmlElement;
  void GetName(BSTR* name) override;
};

class COptionElement : public CXmlElement {
 public:
  using CXmlElement::CXmlElement;
  void GetName(BSTR* name) override;
};

class CContentElement : public CXmlElement {
 public:
  using CXmlElement::CXmlElement;
  void GetName(BSTR* name) override;
};

// An element of the given name whose text is the given value.
class CTextElement : public CXmlElement {
 public:
  CTextElement(IXMLDOMDocument* document, const wchar_t* name, const wchar_t* value);
  ~CTextElement() override;
  void GetName(BSTR* name) override;
  HRESULT OnAppended() override;

 private:
  BSTR m_name;
  BSTR m_text;
};

// Folder and File: attributes Name (text) and State (number).
class CFolderElement : public CXmlElement {
 public:
  enum { kName, kState };
  using CXmlElement::CXmlElement;
  void GetName(BSTR* name) override;

 protected:
  const XmlAttributeMapEntry* AttributeMap() const override;
};

class CFileElement : public CFolderElement {
 public:
  using CFolderElement::CFolderElement;
  void GetName(BSTR* name) override;
};
