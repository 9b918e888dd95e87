/*
 * Checks the text helpers and the search for XML elements by known inputs and results. Several
 * buffer tests fill the space with a marker or old text first, so that a missing terminator, a
 * write beyond the capacity or a buffer left untouched shows up. The XML tests search one small
 * document, which the fixture parses afresh for each of them.
 */
#include "TextUtil.h"

#include <libxml/parser.h>

#include "Owners.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result counts the terminator, so "abc" gives 4; 0 means that the text did not fit.
struct AnsiCase {
  const char* text;
  int capacity;
  int result;
  const wchar_t* converted;
};

TEST(AnsiToWide, ConvertsWithinTheBufferAndTerminatesThere)
{
  const AnsiCase cases[] = {
      {"abc", 10, 4, L"abc"}, {"abc", 4, 4, L"abc"},  // exactly fits with its terminator
      {"abc", 3, 0, L""},                             // one short: nothing, but terminated
      {"", 1, 1, L""},        {"abc", 1, 0, L""},
  };
  for (const AnsiCase& c : cases) {
    // One guard before and after the part handed over.
    wchar_t storage[16];
    // The largest capacity is 10, so the marker behind the buffer is at most storage[11], well
    // inside the 16.
    wmemset(storage, L'#', 16);
    wchar_t* buffer = storage + 1;
    EXPECT_EQ(c.result, AnsiToWide(buffer, c.text, c.capacity)) << c.text << " " << c.capacity;
    EXPECT_STREQ(c.converted, buffer);
    EXPECT_EQ(L'#', storage[0]) << "nothing written before the buffer";
    EXPECT_EQ(L'#', storage[1 + c.capacity]) << "nothing written after the buffer";
  }
}

TEST(AnsiToWide, ZeroCapacityWritesNothingAndNullBufferAsksTheSize)
{
  wchar_t buffer[4] = L"old";
  EXPECT_EQ(0, AnsiToWide(buffer, "abc", 0));
  // With no capacity there is no room even for a terminator, so the old text has to stay.
  EXPECT_STREQ(L"old", buffer);
  // The size asked for includes the terminator and can be used as the capacity of the next call.
  EXPECT_EQ(4, AnsiToWide(nullptr, "abc", 0));
  EXPECT_EQ(0, AnsiToWide(buffer, nullptr, 4));
}

TEST(TrimString, DropsWhiteSpaceAtBothEndsOnly)
{
  const struct {
    const wchar_t* text;
    const wchar_t* trimmed;
  } cases[] = {
      {L"  a b  ", L"a b"}, {L"\t\r\nx\n", L"x"}, {L"none", L"none"}, {L"   ", L""}, {L"", L""},
  };
  for (const auto& c : cases) {
    // The old text shows that blank, empty and null inputs clear the output instead of leaving it
    // alone.
    std::wstring out = L"stale";
    TrimString(c.text, out);
    EXPECT_EQ(std::wstring(c.trimmed), out);
  }
  std::wstring out = L"stale";
  TrimString(nullptr, out);
  EXPECT_EQ(L"", out);
}

TEST(CopyTextCut, CutsWithinTheFieldButNeverInsideASurrogatePair)
{
  // The capacity includes the terminator, so 3 leaves two characters. A surrogate pair takes two
  // units: "ab" and the pair need 5 with the terminator, and at 4 just the first half would fit.
  const struct {
    const wchar_t* text;
    size_t capacity;
    const wchar_t* expected;
  } cases[] = {
      {L"abcd", 8, L"abcd"},
      {L"abcd", 3, L"ab"},
      {L"ab\xD83D\xDE00", 4, L"ab"},              // the pair would be split: both halves go
      {L"ab\xD83D\xDE00", 5, L"ab\xD83D\xDE00"},  // it fits whole
      {L"a\xD83D\xDE00z", 4, L"a\xD83D\xDE00"},
      {L"", 4, L""},
      {nullptr, 4, L""},
  };
  for (const auto& c : cases) {
    wchar_t field[8];
    wmemset(field, L'#', 8);
    CopyTextCut(field, c.capacity, c.text);
    EXPECT_EQ(std::wstring(field), std::wstring(c.expected)) << c.capacity;
  }
}

TEST(FindCharW, FirstOccurrenceOrNull)
{
  const wchar_t text[] = L"a.b.c";
  // The result points into the text searched and is no copy, so it lives as long as that text.
  EXPECT_EQ(text + 1, FindCharW(text, L'.'));
  EXPECT_EQ(nullptr, FindCharW(text, L'x'));
  EXPECT_EQ(nullptr, FindCharW(nullptr, L'x'));
}

TEST(StrPrintf, CutTextIsTerminatedAndReported)
{
  wchar_t buffer[8];
  // The length returned leaves out the terminator, unlike the result of AnsiToWide.
  EXPECT_EQ(5, StrPrintf(buffer, 8, L"%d-%ls", 12, L"ab"));
  EXPECT_STREQ(L"12-ab", buffer);
  wchar_t small[4];
  EXPECT_LT(StrPrintf(small, 4, L"%ls", L"longer"), 0);
  EXPECT_EQ(L'\0', small[3]);
}

class FindXmlElementTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    static const char kXml[] =
        "<root>"
        "<item id='1'><leaf name='a'/></item>"
        "<item id='2'><leaf name='b'/><leaf name='c'/></item>"
        "text"
        "</root>";
    // The length leaves out the literal's terminating zero, which is not part of the document.
    m_doc.Reset(xmlReadMemory(kXml, sizeof(kXml) - 1, "t.xml", nullptr, 0));
    ASSERT_TRUE(m_doc);
    m_root = xmlDocGetRootElement(m_doc.Get());
  }

  static std::string Attribute(xmlNodePtr node, const char* name)
  {
    // xmlGetProp returns a copy that the caller must free, so the text is moved into a string
    // first. A missing attribute reads as empty.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  static const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

  CXmlDoc m_doc;
  // Belongs to m_doc and is freed with it.
  xmlNodePtr m_root = nullptr;
};

TEST_F(FindXmlElementTest, FindsByNameAndByAttributeValue)
{
  int found = 0;
  xmlNodePtr node = FindXmlElement(m_root, &found, X("leaf"), nullptr, nullptr);
  ASSERT_NE(nullptr, node);
  EXPECT_EQ(1, found);
  EXPECT_EQ("a", Attribute(node, "name")) << "the first in document order";

  // A search without a match does not clear the flag, so it is reset before each new search.
  found = 0;
  // Two other leaves come earlier in the document, so the attribute value has to be compared and
  // not just the name.
  node = FindXmlElement(m_root, &found, X("leaf"), X("name"), X("c"));
  ASSERT_NE(nullptr, node);
  EXPECT_EQ(1, found);
  EXPECT_EQ("c", Attribute(node, "name"));

  found = 0;
  node = FindXmlElement(m_root, &found, X("item"), X("id"), X("2"));
  ASSERT_NE(nullptr, node);
  EXPECT_EQ("2", Attribute(node, "id"));

  found = 0;
  // The starting node itself is a candidate, not just what lies below it.
  EXPECT_EQ(m_root, FindXmlElement(m_root, &found, X("root"), nullptr, nullptr));
}

TEST_F(FindXmlElementTest, NoMatchLeavesTheFlag)
{
  int found = 0;
  EXPECT_EQ(nullptr, FindXmlElement(m_root, &found, X("leaf"), X("name"), X("z")));
  EXPECT_EQ(nullptr, FindXmlElement(m_root, &found, X("text"), nullptr, nullptr)) << "text nodes are no elements";
  EXPECT_EQ(0, found);
  // A value other than 0 and 1 shows that the flag is neither set nor cleared.
  found = 7;
  EXPECT_EQ(nullptr, FindXmlElement(nullptr, &found, X("leaf"), nullptr, nullptr));
  EXPECT_EQ(nullptr, FindXmlElement(m_root, &found, nullptr, nullptr, nullptr));
  EXPECT_EQ(7, found);
}

}  // namespace
