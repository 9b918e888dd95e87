#include "XmlIo.h"

#include "Files.h"
#include "StoredXml.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <windows.h>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One iconv pass of inBytes bytes into a zeroed buffer of outBytes bytes. A
// conversion that stops early keeps what was converted before the stop.
bool ConvertWithIconv(const char* to, const char* from, const char* in, size_t inBytes, char* out, size_t outBytes)
{
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return false;
  char* inCursor = const_cast<char*>(in);
  char* outCursor = out;
  iconv(cd, &inCursor, &inBytes, &outCursor, &outBytes);
  iconv_close(cd);
  return true;
}

int AppendToString(void* context, const char* buffer, int len)
{
  if (len < 0)
    return -1;
  static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(len));
  return len;
}

int CloseOutputString(void*) { return 0; }

// The internal-subset report of the parser (its user data is the context).
void RefuseDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*)
{
  xmlParserCtxtPtr context = static_cast<xmlParserCtxtPtr>(userData);
  *static_cast<bool*>(context->_private) = true;
  xmlStopParser(context);
}

}  // namespace

void EnsureXmlLibrary()
{
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    std::atexit([] { xmlCleanupParser(); });
  });
}

xmlNodePtr FindChildElement(xmlNodePtr parent, const xmlChar* name)
{
  if (parent == nullptr || name == nullptr)
    return nullptr;
  for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, name) == 0)
      return child;
  }
  return nullptr;
}

xmlChar* Utf16ToUtf8(const wchar_t* text)
{
  if (text == nullptr || text[0] == L'\0')
    return nullptr;
  const size_t n = wcslen(text);
  const size_t outBytes = 6 * n + 1;
  xmlChar* out = static_cast<xmlChar*>(xmlMalloc(outBytes));
  if (out == nullptr)
    return nullptr;
  memset(out, 0, outBytes);
  // One byte stays zero whatever iconv writes, so the text is terminated.
  if (!ConvertWithIconv("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(text), 2 * n, reinterpret_cast<char*>(out),
                        outBytes - 1)) {
    xmlFree(out);
    return nullptr;
  }
  return out;
}

wchar_t* Utf8ToUtf16(const xmlChar* text)
{
  if (text == nullptr)
    return nullptr;
  const int n = xmlStrlen(text);
  if (n <= 0)
    return nullptr;
  const size_t chars = 2 * static_cast<size_t>(n) + 1;
  wchar_t* out = new wchar_t[chars];
  memset(out, 0, chars * sizeof(wchar_t));
  // The last character stays zero: iconv is offered one character less.
  if (!ConvertWithIconv("UTF-16LE", "UTF-8", reinterpret_cast<const char*>(text), static_cast<size_t>(n),
                        reinterpret_cast<char*>(out), (chars - 1) * sizeof(wchar_t))) {
    delete[] out;
    return nullptr;
  }
  return out;
}

std::wstring Utf8ToWideString(const xmlChar* text)
{
  wchar_t* wide = Utf8ToUtf16(text);
  if (wide == nullptr)
    return std::wstring();
  std::wstring result(wide);
  delete[] wide;
  return result;
}

std::string WideToUtf8String(const wchar_t* text)
{
  xmlChar* utf8 = Utf16ToUtf8(text);
  if (utf8 == nullptr)
    return std::string();
  std::string result(reinterpret_cast<const char*>(utf8));
  xmlFree(utf8);
  return result;
}

std::wstring XmlNodeText(xmlNodePtr node)
{
  if (node == nullptr)
    return std::wstring();
  xmlChar* content = xmlNodeGetContent(node);
  std::wstring text = Utf8ToWideString(content);
  if (content != nullptr)
    xmlFree(content);
  return text;
}

bool XmlGetAttribute(xmlNodePtr node, const char* name, std::wstring& value)
{
  if (node == nullptr)
    return false;
  xmlChar* prop = xmlGetProp(node, BAD_CAST name);
  if (prop == nullptr)
    return false;
  value = Utf8ToWideString(prop);
  xmlFree(prop);
  return true;
}

bool XmlDocumentBytes(xmlDocPtr document, std::string& bytes)
{
  bytes.clear();
  if (document == nullptr)
    return false;
  EnsureXmlLibrary();
  xmlChar* memory = nullptr;
  int size = 0;
  xmlDocDumpMemory(document, &memory, &size);
  if (memory == nullptr)
    return false;
  bytes.assign(reinterpret_cast<const char*>(memory), size > 0 ? static_cast<size_t>(size) : 0);
  xmlFree(memory);
  return !bytes.empty();
}

int SaveXmlFile(const wchar_t* path, xmlDocPtr document)
{
  std::string bytes;
  if (!XmlDocumentBytes(document, bytes) || !WriteStoredFile(path, bytes))
    return 0;
  return static_cast<int>(bytes.size());
}

int SaveXmlFile(const wchar_t* path, xmlDocPtr document, const char*) { return SaveXmlFile(path, document); }

int SaveXmlFileEncoded(const wchar_t* path, xmlDocPtr document, const char* encoding)
{
  if (document == nullptr)
    return 0;
  EnsureXmlLibrary();
  xmlCharEncodingHandlerPtr handler = nullptr;
  if (encoding != nullptr) {
    handler = xmlFindCharEncodingHandler(encoding);
    if (handler == nullptr)
      return 0;
  }
  std::string bytes;
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(AppendToString, CloseOutputString, &bytes, handler);
  if (out == nullptr)
    return 0;
  // xmlSaveFileTo closes the buffer and answers -1 when any write failed.
  if (xmlSaveFileTo(out, document, encoding) < 0)
    return 0;
  return WriteStoredFile(path, bytes);
}

int XmlReadCallback(void* context, char* buffer, int count)
{
  FILE* stream = static_cast<FILE*>(context);
  if (stream == nullptr || count <= 0)
    return 0;
  const size_t got = fread(buffer, 1, static_cast<size_t>(count), stream);
  // A read that failed is an error for the parser, never the end of the
  // document: what was read before it is not the whole file.
  if (got < static_cast<size_t>(count) && ferror(stream))
    return -1;
  return static_cast<int>(got);
}

int XmlCloseCallback(void* context)
{
  FILE* stream = static_cast<FILE*>(context);
  return stream != nullptr ? fclose(stream) : 0;
}

xmlDocPtr LoadXmlFile(const wchar_t* path, const char* encoding, int options, bool* notReadNow)
{
  EnsureXmlLibrary();
  if (notReadNow != nullptr)
    *notReadNow = false;
  std::string bytes;
  unsigned long error = 0;
  const StoredXmlVerdict read = ReadCheckedStoredXmlFile(path, false, bytes, &error);
  if (read == StoredXmlVerdict::kUnreadable && notReadNow != nullptr)
    *notReadNow = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
  if (read != StoredXmlVerdict::kReadable)
    return nullptr;
  return ParseXmlBytes(bytes, encoding, options);
}

xmlDocPtr ParseXmlBytes(const std::string& bytes, const char* encoding, int options)
{
  EnsureXmlLibrary();
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr || context->sax == nullptr) {
    if (context != nullptr)
      xmlFreeParserCtxt(context);
    return nullptr;
  }
  // The parser reports a document type declaration before it reads a byte of
  // its internal subset: the parse ends there, whatever the options.
  bool documentType = false;
  context->_private = &documentType;
  context->sax->internalSubset = RefuseDocumentType;
  // A store is a local file: never fetch an external entity or DTD for it;
  // a damaged one is not reported (readers take what they can).
  CXmlDoc document(xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                     options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  xmlFreeParserCtxt(context);
  // What a recovering parse kept of a document type is not read either.
  return documentType ? nullptr : document.Detach();
}

CXmlDoc LoadXmlDocument(const wchar_t* path, xmlNodePtr& root, bool* notReadNow)
{
  if (path != nullptr && path[0] != L'\0')
    RemoveStaleSaveFilesBesideSoon(path);
  CXmlDoc document(LoadXmlFile(path, nullptr, 0, notReadNow));
  root = document ? xmlDocGetRootElement(document.Get()) : nullptr;
  if (root == nullptr)
    document.Close();
  return document;
}
