#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <string>

// The static libxml2 from the build's own prefix: reads UTF-16 with a BOM
// (its built-in converters, no iconv) and writes it back as UTF-8.
TEST(LibXml2, ReadsUtf16AndWritesUtf8)
{
  const std::u16string text = u"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"\u00E9\"/>";
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "mem.xml", nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  xmlNodePtr root = xmlDocGetRootElement(doc);
  ASSERT_NE(root, nullptr);
  xmlChar* a = xmlGetProp(root, BAD_CAST "a");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(a), "\xC3\xA9");
  xmlFree(a);

  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
  ASSERT_NE(out, nullptr);
  EXPECT_NE(std::string(reinterpret_cast<char*>(out), size).find("a=\"\xC3\xA9\""), std::string::npos);
  xmlFree(out);
  xmlFreeDoc(doc);
}
