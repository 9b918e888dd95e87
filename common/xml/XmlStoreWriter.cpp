/*
 * Turns a callback's element, attribute and text calls into a libxml2 tree, then into bytes. Build
 * starts the document, runs the callback, ends the document and dumps the tree; Save adds the
 * write to disk. The writer calls share one success flag, lowered by Check, so a callback need not
 * test results itself.
 */
#include "XmlStoreWriter.h"

#include "XmlIo.h"

#include <cwchar>

int CXmlStoreWriter::Build(const std::function<void(CXmlStoreWriter&)>& body, std::string& bytes)
{
  bytes.clear();
  EnsureXmlLibrary();
  CXmlDoc document;
  xmlTextWriterPtr raw = xmlNewTextWriterDoc(document.Put(), 0);
  if (raw == nullptr)
    return 0;
  CXmlStoreWriter writer(raw);
  writer.Check(xmlTextWriterStartDocument(raw, nullptr, "UTF-16", nullptr));
  if (writer.Ok())
    body(writer);
  if (writer.Ok())
    writer.Check(xmlTextWriterEndDocument(raw));
  // Freeing the writer pushes its last buffered output into the tree, so this comes before the
  // dump.
  xmlFreeTextWriter(raw);
  return writer.Ok() && document && XmlDocumentBytes(document.Get(), bytes) ? 1 : 0;
}

int CXmlStoreWriter::Save(const wchar_t* path, const std::function<void(CXmlStoreWriter&)>& body)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  std::string bytes;
  return Build(body, bytes) && WriteStoredFile(path, bytes) ? 1 : 0;
}

void CXmlStoreWriter::Check(int result)
{
  if (result < 0)
    m_ok = false;
}

void CXmlStoreWriter::Start(const char* name)
{
  if (m_ok)
    Check(xmlTextWriterStartElement(m_writer, BAD_CAST name));
}

void CXmlStoreWriter::End()
{
  if (m_ok)
    Check(xmlTextWriterEndElement(m_writer));
}

void CXmlStoreWriter::Attribute(const char* name, const wchar_t* value)
{
  if (!m_ok)
    return;
  // A null or empty value still writes the attribute, as "".
  const std::string utf8 = WideToUtf8String(value);
  Check(xmlTextWriterWriteAttribute(m_writer, BAD_CAST name, BAD_CAST utf8.c_str()));
}

void CXmlStoreWriter::Attribute(const char* name, int value)
{
  // The longest value, -2147483648, needs 12 characters with its terminator.
  wchar_t text[16];
  swprintf(text, 16, L"%d", value);
  Attribute(name, text);
}

void CXmlStoreWriter::Text(const std::wstring& text)
{
  if (!m_ok || text.empty())
    return;
  const std::string utf8 = WideToUtf8String(text.c_str());
  Check(xmlTextWriterWriteString(m_writer, BAD_CAST utf8.c_str()));
}

void CXmlStoreWriter::Element(const char* name, const std::wstring& text)
{
  Start(name);
  Text(text);
  End();
}
