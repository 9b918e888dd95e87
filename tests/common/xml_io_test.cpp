/*
 * Checks the conversion between UTF-16 and UTF-8, the search for child elements and the loading
 * and saving of XML files. The file tests build a small document in memory, save it in a test
 * folder and compare the bytes or load it again, which ties the saving and loading functions
 * together. Failing input is expected to give null or 0 and to leave an earlier file as it was.
 */
#include "XmlIo.h"

#include "StoreTestSupport.h"

#include <libxml/parser.h>

#include <cstring>

namespace {

struct ConversionCase {
  const wchar_t* wide;
  const char* utf8;
};

// Round trips between the program's UTF-16 and the library's UTF-8, including
// a character outside the Basic Multilingual Plane (a surrogate pair).
const ConversionCase kConversions[] = {
    {L"plain", "plain"},
    {L"caf\u00E9 \u00FC", "caf\xC3\xA9 \xC3\xBC"},
    {L"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
    {L"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z"},
    {L"\xD83D\xDE00\xD83D\xDE00\xD83D\xDE00", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
};

TEST(XmlTextConversion, BothDirectionsOfEveryCase)
{
  for (const ConversionCase& c : kConversions) {
    // Both results belong to the caller, but they are freed differently: the UTF-8 text with
    // xmlFree, the UTF-16 text with delete[].
    xmlChar* utf8 = Utf16ToUtf8(c.wide);
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(utf8), c.utf8);
    xmlFree(utf8);

    wchar_t* wide = Utf8ToUtf16(BAD_CAST c.utf8);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide, c.wide);
    delete[] wide;
  }
}

TEST(XmlTextConversion, NullAndEmptyTextsGiveNull)
{
  EXPECT_EQ(Utf16ToUtf8(nullptr), nullptr);
  // An empty text gives null and not an empty string, so callers must check even for valid input.
  // Utf8ToWideString spares them that by returning an empty string.
  EXPECT_EQ(Utf16ToUtf8(L""), nullptr);
  EXPECT_EQ(Utf8ToUtf16(nullptr), nullptr);
  EXPECT_EQ(Utf8ToUtf16(BAD_CAST ""), nullptr);
  EXPECT_EQ(Utf8ToWideString(nullptr), L"");
}

TEST(XmlTextConversion, BrokenUtf8KeepsWhatConvertedAndStaysTerminated)
{
  // A sequence cut off after its lead byte, then an invalid byte.
  const char* cut[] = {"ab\xE6\x97", "xy\xFFz"};
  // The conversion ends at the first bad byte and does not pick up again: the "z" after the
  // invalid byte is lost.
  const wchar_t* expected[] = {L"ab", L"xy"};
  for (int i = 0; i < 2; ++i) {
    wchar_t* wide = Utf8ToUtf16(BAD_CAST cut[i]);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide, expected[i]);
    delete[] wide;
  }
  // A lone surrogate stops the conversion; the text before it stays.
  xmlChar* utf8 = Utf16ToUtf8(L"ok\xD800");
  ASSERT_NE(utf8, nullptr);
  EXPECT_STREQ(reinterpret_cast<char*>(utf8), "ok");
  xmlFree(utf8);
}

TEST(XmlFindChild, SkipsTextAndCommentsAndIgnoresGrandchildren)
{
  // The "b" inside "a" comes first in the document but has no id, so reading "2" proves that the
  // direct child was found.
  const char xml[] = "<r> text <!-- note --><a><b/></a>\n<b id='2'/><B/></r>";
  const CXmlDoc doc(xmlReadMemory(xml, sizeof xml - 1, nullptr, nullptr, 0));
  ASSERT_TRUE(doc);
  xmlNodePtr root = xmlDocGetRootElement(doc.Get());
  xmlNodePtr b = FindChildElement(root, BAD_CAST "b");
  ASSERT_NE(b, nullptr);
  std::wstring id;
  EXPECT_TRUE(XmlGetAttribute(b, "id", id));
  EXPECT_EQ(id, L"2");
  EXPECT_EQ(FindChildElement(root, BAD_CAST "missing"), nullptr);
  EXPECT_EQ(FindChildElement(nullptr, BAD_CAST "a"), nullptr);
  // Names compare exactly: "B" is its own element.
  EXPECT_NE(FindChildElement(root, BAD_CAST "B"), b);
}

// The nodes belong to the document once they are linked in, so the returned owner frees them all.
// The value is UTF-8, and xmlNewChild reads entities in it, so a plain ampersand would have to be
// escaped.
CXmlDoc SmallDocument(const char* value)
{
  CXmlDoc doc(xmlNewDoc(BAD_CAST "1.0"));
  xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "ROOT");
  xmlDocSetRootElement(doc.Get(), root);
  xmlNewChild(root, nullptr, BAD_CAST "V", BAD_CAST value);
  return doc;
}

TEST(XmlFileIo, SavesAndLoadsUnderAPathOutsideTheAnsiCodePage)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"\u65E5\u672C-\u0416.xml");
  // The temporary document lives until the end of the whole statement, so the pointer from Get
  // stays valid during the save.
  int written = SaveXmlFile(path.c_str(), SmallDocument("\xC3\xA9t\xC3\xA9").Get());
  EXPECT_GT(written, 0);
  // SaveXmlFile returns the number of bytes written, whereas SaveXmlFileEncoded returns 1 for
  // success.
  EXPECT_EQ(ReadBytes(path).size(), static_cast<size_t>(written));

  const CXmlDoc loaded(LoadXmlFile(path.c_str(), nullptr, 0));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(XmlNodeText(FindChildElement(xmlDocGetRootElement(loaded.Get()), BAD_CAST "V")), L"\u00E9t\u00E9");
  // Only the file itself is left: the temporary file was moved into place.
  EXPECT_EQ(folder.Entries().size(), 1u);
}

TEST(XmlFileIo, DumpWritesUtf8WithAPlainDeclaration)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"a.xml");
  ASSERT_GT(SaveXmlFile(path.c_str(), SmallDocument("x").Get()), 0);
  // The comparison is byte for byte: no encoding is named, which XML reads as UTF-8, no
  // indentation is added, and a line feed ends the file.
  EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\"?>\n<ROOT><V>x</V></ROOT>\n");
}

TEST(XmlFileIo, EncodedSaveWritesUtf16WithByteOrderMark)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"u.xml");
  ASSERT_EQ(SaveXmlFileEncoded(path.c_str(), SmallDocument("\xC3\xA9").Get(), "UTF-16"), 1);
  EXPECT_EQ(ReadBytes(path),
            Utf16Bytes(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ROOT><V>\u00E9</V></ROOT>\n", true));
  const CXmlDoc loaded(LoadXmlFile(path.c_str(), nullptr, 0));
  ASSERT_TRUE(loaded);
  // The text is asked of the root, although it lies in the child "V": XmlNodeText takes in the
  // text of elements below.
  EXPECT_EQ(XmlNodeText(xmlDocGetRootElement(loaded.Get())), L"\u00E9");
}

TEST(XmlFileIo, FailedSaveReportsZeroAndKeepsTheEarlierFile)
{
  TestFolder folder;
  // Kept in a variable because the pointer is used by several statements.
  const CXmlDoc owned = SmallDocument("new");
  xmlDocPtr doc = owned.Get();
  // A folder that does not exist.
  EXPECT_EQ(SaveXmlFile(folder.File(L"none\\a.xml").c_str(), doc), 0);
  EXPECT_EQ(SaveXmlFileEncoded(folder.File(L"none\\a.xml").c_str(), doc, "UTF-16"), 0);
  EXPECT_EQ(SaveXmlFile(nullptr, doc), 0);
  EXPECT_EQ(SaveXmlFile(L"", doc), 0);

  // A file that cannot be replaced keeps its bytes, and no temporary is left.
  const std::wstring locked = folder.File(L"locked.xml");
  ASSERT_TRUE(WriteBytes(locked, "<old/>"));
  // The read-only attribute is what blocks the replacement. The one entry counted below shows that
  // no temporary file stays behind after the failure.
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(SaveXmlFile(locked.c_str(), doc), 0);
  EXPECT_EQ(ReadBytes(locked), "<old/>");
  EXPECT_EQ(folder.Entries().size(), 1u);
}

TEST(XmlFileIo, UnreadableInputLoadsAsNull)
{
  TestFolder folder;
  EXPECT_EQ(LoadXmlFile(folder.File(L"missing.xml").c_str(), nullptr, 0), nullptr);
  EXPECT_EQ(LoadXmlFile(nullptr, nullptr, 0), nullptr);
  // An empty file, plain text, a wrong end tag and a document cut off in its last tag. Each must
  // give null and not the part of the tree read so far.
  const char* broken[] = {"", "not xml at all", "<a><b></a>", "<?xml version=\"1.0\"?><ROOT><V>x</V"};
  for (const char* bytes : broken) {
    const std::wstring path = folder.File(L"broken.xml");
    ASSERT_TRUE(WriteBytes(path, bytes));
    EXPECT_EQ(LoadXmlFile(path.c_str(), nullptr, 0), nullptr) << bytes;
  }
}

}  // namespace
