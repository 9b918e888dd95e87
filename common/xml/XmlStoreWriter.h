// Writing one of the backup program's XML stores (categories, filters) with
// libxml2's streaming writer: a UTF-16 document built in memory and saved
// whole only when every writer call succeeded, so a failure anywhere leaves
// the previous file as it was.
#pragma once

#include <libxml/xmlwriter.h>

#include <functional>
#include <string>

class CXmlStoreWriter {
 public:
  // Builds the document (declaration without version, encoding "UTF-16",
  // no standalone), lets body write its root element, and saves it to path.
  // 1 only when every call and the save succeeded.
  static int Save(const wchar_t* path, const std::function<void(CXmlStoreWriter&)>& body);
  // The same document's bytes, for a save of several stores at once
  // (StoredFileBatch.h); 1 only when every call succeeded.
  static int Build(const std::function<void(CXmlStoreWriter&)>& body, std::string& bytes);

  // After the first failed call every later one is skipped.
  bool Ok() const { return m_ok; }
  void Start(const char* name);
  void End();
  void Attribute(const char* name, const wchar_t* value);
  void Attribute(const char* name, int value);  // "%d"
  // An empty text writes nothing (the element stays empty).
  void Text(const std::wstring& text);
  // Start, Text, End.
  void Element(const char* name, const std::wstring& text);

 private:
  explicit CXmlStoreWriter(xmlTextWriterPtr writer) : m_writer(writer) {}
  // Writer calls answer a negative value on failure.
  void Check(int result);

  xmlTextWriterPtr m_writer;
  bool m_ok = true;
};
