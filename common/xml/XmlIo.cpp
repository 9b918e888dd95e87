#include "XmlIo.h"

#include "Paths.h"
#include "Process.h"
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

int WriteToStream(void* context, const char* buffer, int len)
{
  FILE* stream = static_cast<FILE*>(context);
  if (len <= 0)
    return 0;
  return fwrite(buffer, 1, static_cast<size_t>(len), stream) == static_cast<size_t>(len) ? len : -1;
}

int CloseOutputStream(void*)
{
  // The stream is closed by its opener, who checks the result of the close.
  return 0;
}

// Writes through write(stream) into a temporary file beside path and puts it in
// place only when the write and the close both succeeded.
template <typename Write>
int WriteWholeFile(const wchar_t* path, Write write)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  RemoveStaleSaveFilesBeside(path);
  const std::wstring temp = TempPathBeside(path);
  FILE* stream = _wfopen(temp.c_str(), L"wb");
  if (stream == nullptr)
    return 0;
  int written = write(stream);
  const bool flushed = fflush(stream) == 0 && !ferror(stream);
  const bool closed = fclose(stream) == 0;
  if (written <= 0 || !flushed || !closed) {
    DeleteFileW(temp.c_str());
    return 0;
  }
  if (!ReplaceFileWithTemp(temp.c_str(), path))
    return 0;
  return written;
}

// The internal-subset report of the parser (its user data is the context).
void RefuseDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*)
{
  xmlParserCtxtPtr context = static_cast<xmlParserCtxtPtr>(userData);
  *static_cast<bool*>(context->_private) = true;
  xmlStopParser(context);
}

bool AllDigits(const std::wstring& text, size_t from, size_t to)
{
  if (from >= to)
    return false;
  for (size_t i = from; i < to; ++i) {
    if (text[i] < L'0' || text[i] > L'9')
      return false;
  }
  return true;
}

// Whether name (without the temporary suffix) is one that pattern names: the
// name itself, or "*" and an ending.
bool MatchesTarget(const std::wstring& name, const wchar_t* pattern)
{
  if (pattern[0] != L'*')
    return _wcsicmp(name.c_str(), pattern) == 0;
  const size_t ending = wcslen(pattern + 1);
  return name.size() > ending && _wcsicmp(name.c_str() + name.size() - ending, pattern + 1) == 0;
}

}  // namespace

void RemoveStaleSaveFiles(const std::wstring& folder, const wchar_t* targetPattern)
{
  if (folder.empty() || targetPattern == nullptr || targetPattern[0] == L'\0')
    return;
  const std::wstring base = WithTrailingBackslash(folder);
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW((base + targetPattern + L".*-*.tmp").c_str(), &entry));
  if (!search.IsOpen())
    return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    // "<target>.<process>-<thread>.tmp", exactly (the search also matches
    // short names and looser forms).
    const std::wstring name = entry.cFileName;
    if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".tmp") != 0)
      continue;
    const size_t end = name.size() - 4;
    const size_t dot = name.find_last_of(L'.', end - 1);
    if (dot == std::wstring::npos || dot == 0)
      continue;
    const size_t dash = name.find(L'-', dot + 1);
    if (dash == std::wstring::npos || dash > end || !AllDigits(name, dot + 1, dash) || !AllDigits(name, dash + 1, end))
      continue;
    if (!MatchesTarget(name.substr(0, dot), targetPattern))
      continue;
    const unsigned long process = wcstoul(name.c_str() + dot + 1, nullptr, 10);
    if (process == GetCurrentProcessId())
      continue;
    if (HasProcessEnded(static_cast<DWORD>(process)))
      DeleteFileW((base + name).c_str());
  } while (FindNextFileW(search.Get(), &entry));
}

void RemoveStaleSaveFilesBeside(const std::wstring& target)
{
  const size_t slash = target.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= target.size())
    return;
  RemoveStaleSaveFiles(target.substr(0, slash), target.c_str() + slash + 1);
}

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

std::wstring TempPathBeside(const wchar_t* target)
{
  wchar_t suffix[40];
  swprintf(suffix, 40, L".%lu-%lu.tmp", GetCurrentProcessId(), GetCurrentThreadId());
  return std::wstring(target) + suffix;
}

int ReplaceFileWithTemp(const wchar_t* temp, const wchar_t* target)
{
  // A read-only file is not replaced, as on Windows itself (Wine would).
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    DeleteFileW(temp);
    return 0;
  }
  if (MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 1;
  DeleteFileW(temp);
  return 0;
}

int SaveXmlFile(const wchar_t* path, xmlDocPtr document)
{
  if (document == nullptr)
    return 0;
  EnsureXmlLibrary();
  // xmlDocDump answers -1 on failure; that is a failure here, not a count.
  return WriteWholeFile(path, [document](FILE* stream) { return xmlDocDump(stream, document); });
}

int SaveXmlFile(const wchar_t* path, xmlDocPtr document, const char*) { return SaveXmlFile(path, document); }

int SaveXmlFileEncoded(const wchar_t* path, xmlDocPtr document, const char* encoding)
{
  if (document == nullptr)
    return 0;
  EnsureXmlLibrary();
  int written = WriteWholeFile(path, [document, encoding](FILE* stream) {
    xmlCharEncodingHandlerPtr handler = nullptr;
    if (encoding != nullptr) {
      handler = xmlFindCharEncodingHandler(encoding);
      if (handler == nullptr)
        return -1;
    }
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(WriteToStream, CloseOutputStream, stream, handler);
    if (out == nullptr)
      return -1;
    // xmlSaveFileTo closes the buffer and answers -1 when any write failed.
    return xmlSaveFileTo(out, document, encoding);
  });
  return written > 0 ? 1 : 0;
}

int XmlReadCallback(void* context, char* buffer, int count)
{
  FILE* stream = static_cast<FILE*>(context);
  if (stream == nullptr || count <= 0)
    return 0;
  return static_cast<int>(fread(buffer, 1, static_cast<size_t>(count), stream));
}

int XmlCloseCallback(void* context)
{
  FILE* stream = static_cast<FILE*>(context);
  return stream != nullptr ? fclose(stream) : 0;
}

xmlDocPtr LoadXmlFile(const wchar_t* path, const char* encoding, int options)
{
  EnsureXmlLibrary();
  std::string bytes;
  if (ReadStoredXmlFile(path, bytes) != StoredXmlVerdict::kReadable ||
      CheckStoredXml(bytes.data(), bytes.size(), false) != StoredXmlVerdict::kReadable)
    return nullptr;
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
  xmlDocPtr document = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                         options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeParserCtxt(context);
  if (documentType && document != nullptr) {
    // What a recovering parse kept of it is not read either.
    xmlFreeDoc(document);
    document = nullptr;
  }
  return document;
}

CXmlDoc LoadXmlDocument(const wchar_t* path, xmlNodePtr& root)
{
  if (path != nullptr && path[0] != L'\0')
    RemoveStaleSaveFilesBeside(path);
  CXmlDoc document(LoadXmlFile(path, nullptr, 0));
  root = document ? xmlDocGetRootElement(document.Get()) : nullptr;
  if (root == nullptr)
    document.Close();
  return document;
}
