// Loading and saving the libxml2 documents of the backup program's stores
// (backup sets, categories, filters) by wide path, and the UTF-16 / UTF-8
// conversions between the program's texts and the library's.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "Owners.h"
#include "StaleSaveSweep.h"
#include "StoredFileWrite.h"

// The first element child of parent named exactly name (UTF-8); null when none.
xmlNodePtr FindChildElement(xmlNodePtr parent, const xmlChar* name);

// A new UTF-8 text (free with xmlFree), or null for a null or empty text.
xmlChar* Utf16ToUtf8(const wchar_t* text);
// A new UTF-16 text (free with delete[]), or null for a null or empty text.
wchar_t* Utf8ToUtf16(const xmlChar* text);

// The same conversions into owned strings; a null or empty text gives "".
std::wstring Utf8ToWideString(const xmlChar* text);
std::string WideToUtf8String(const wchar_t* text);

// The bytes of the document in the encoding it declares (as xmlDocDump
// would); false when it cannot be dumped.
bool XmlDocumentBytes(xmlDocPtr document, std::string& bytes);
// Writes the document in the encoding it declares (as xmlDocDump would),
// through WriteStoredFile. The result is the number of bytes written, 0 on
// any failure.
int SaveXmlFile(const wchar_t* path, xmlDocPtr document);
// The encoding argument is accepted for callers that pass one; the document's
// declared encoding is what is written.
int SaveXmlFile(const wchar_t* path, xmlDocPtr document, const char* encoding);

// Saves the document converted to encoding ("UTF-16": little-endian with a
// byte-order mark) through WriteStoredFile. 1/0.
int SaveXmlFileEncoded(const wchar_t* path, xmlDocPtr document, const char* encoding);

// Parses the file, or null when it cannot be opened or parsed, or breaks the
// rules of stored documents (StoredXml.h): a document type declaration ends
// the parse where it begins, even a recovering one. encoding null lets the
// library detect UTF-8 or UTF-16 from the byte-order mark and the declaration.
// *notReadNow (when given) tells a file that stands but could not be read now
// (held by another program, locked, a read error) from a missing or
// refused one.
xmlDocPtr LoadXmlFile(const wchar_t* path, const char* encoding, int options, bool* notReadNow = nullptr);

// Parses a document held in memory by the same rules as LoadXmlFile (no
// document type, nothing fetched); null when it cannot be parsed.
xmlDocPtr ParseXmlBytes(const std::string& bytes, const char* encoding, int options);

// Parses the file (as LoadXmlFile with no encoding and no options) and finds
// its root element; asks for what saves of ended processes left beside it to
// go (RemoveStaleSaveFilesBesideSoon), without waiting for it. A document without a root element is a failed load like
// one that cannot be read: the owner is empty and root null. *notReadNow as
// LoadXmlFile gives it.
CXmlDoc LoadXmlDocument(const wchar_t* path, xmlNodePtr& root, bool* notReadNow = nullptr);

// The stream callbacks of LoadXmlFile; context is the FILE being read. The
// read callback answers -1 for a read that failed, so that the part read
// before it is never parsed as the whole document.
int XmlReadCallback(void* context, char* buffer, int count);
int XmlCloseCallback(void* context);

// Initialises libxml2 once per process and cleans it up at process exit, never
// between documents: other threads may be parsing at any time.
void EnsureXmlLibrary();

// The text content of node (xmlNodeGetContent) as a wide string; "" when none.
std::wstring XmlNodeText(xmlNodePtr node);
// The attribute as a wide string; false (and value untouched) when absent.
bool XmlGetAttribute(xmlNodePtr node, const char* name, std::wstring& value);
