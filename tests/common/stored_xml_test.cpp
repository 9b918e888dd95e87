// The check that every stored document passes before a parser sees it: the
// prolog in each encoding a reader detects, and the bounds.
#include "StoredXml.h"

#include "StoreTestSupport.h"

#include <string>

namespace {

using V = StoredXmlVerdict;

std::string Utf16Be(const std::wstring& text, bool bom)
{
  std::string bytes;
  if (bom)
    bytes += "\xFE\xFF";
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

TEST(StoredXml, PrologMayHoldOnlyTheDeclarationCommentsAndProcessingInstructions)
{
  const struct {
    const wchar_t* text;
    StoredXmlVerdict verdict;
  } cases[] = {
      {L"<?xml version=\"1.0\"?><R/>", V::kReadable},
      {L"<R>text</R>", V::kReadable},
      {L"\r\n \t<?xml version='1.0' encoding='UTF-16'?>\r\n<!-- note --><?pi data?>\n<_r:x/>", V::kReadable},
      {L"<?xml version=\"1.0\"?><\u00C4r/>", V::kReadable},
      {L"<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY y \"Ent\">]><R>&y;</R>", V::kDocumentType},
      {L"<!DOCTYPE R SYSTEM \"http://127.0.0.1/x.dtd\"><R/>", V::kDocumentType},
      {L"<!-- <R/> --><!DOCTYPE R><R/>", V::kDocumentType},
      {L"<?xml version=\"1.0\"?><?pi <R/> ?><!DOCTYPE R><R/>", V::kDocumentType},
      // A declaration the readers would not take either.
      {L"<!doctype R><R/>", V::kBadProlog},
      {L"<![CDATA[x]]><R/>", V::kBadProlog},
      // UTF-7 spells '<' differently: whatever follows the declaration is not a root.
      {L"<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-!DOCTYPE R+AD4-<R/>", V::kBadProlog},
      {L"junk<R/>", V::kBadProlog},
      {L"<?xml version=\"1.0\"?>", V::kBadProlog},
      {L"<!-- never closed <R/>", V::kBadProlog},
      {L"<?xml never closed <R/>", V::kBadProlog},
      {L"", V::kBadProlog},
      {L"< R/>", V::kBadProlog},
  };
  for (const auto& c : cases) {
    const std::wstring text = c.text;
    std::string narrow;
    bool ascii = true;
    for (wchar_t ch : text) {
      ascii = ascii && ch < 0x80;
      narrow.push_back(static_cast<char>(ch));
    }
    const std::string le = Utf16Bytes(text, false), leBom = Utf16Bytes(text, true);
    const std::string be = Utf16Be(text, false), beBom = Utf16Be(text, true);
    EXPECT_EQ(CheckStoredXmlText(text.c_str(), text.size()), c.verdict) << text;
    EXPECT_EQ(CheckStoredXml(leBom.data(), leBom.size(), true), c.verdict) << "UTF-16LE " << text;
    EXPECT_EQ(CheckStoredXml(beBom.data(), beBom.size(), true), c.verdict) << "UTF-16BE " << text;
    if (!text.empty() && text[0] == L'<') {
      // Without a byte-order mark the first '<' tells the order.
      EXPECT_EQ(CheckStoredXml(le.data(), le.size(), true), c.verdict) << "UTF-16LE, no mark " << text;
      EXPECT_EQ(CheckStoredXml(be.data(), be.size(), true), c.verdict) << "UTF-16BE, no mark " << text;
    }
    if (ascii) {
      EXPECT_EQ(CheckStoredXml(narrow.data(), narrow.size(), true), c.verdict) << "UTF-8 " << text;
      const std::string marked = "\xEF\xBB\xBF" + narrow;
      EXPECT_EQ(CheckStoredXml(marked.data(), marked.size(), true), c.verdict) << "UTF-8 with mark " << text;
    }
  }
  // UTF-32 and EBCDIC begin with bytes no prolog has.
  const std::string utf32("\xFF\xFE\0\0<\0\0\0R\0\0\0/\0\0\0>\0\0\0", 20);
  EXPECT_EQ(CheckStoredXml(utf32.data(), utf32.size(), true), V::kBadProlog);
  const std::string ebcdic("\x4C\x6F\xA7\x94", 4);
  EXPECT_EQ(CheckStoredXml(ebcdic.data(), ebcdic.size(), true), V::kBadProlog);
  // A text may begin with the byte-order mark.
  EXPECT_EQ(CheckStoredXmlText(L"\uFEFF<R/>", 5), V::kReadable);
}

TEST(StoredXml, BoundsOfFieldsMarkupAndSizeInEveryEncoding)
{
  const std::wstring longest = L"<R>" + std::wstring(kStoredXmlMaxRun - 2, L'x') + L"</R>";
  const std::wstring tooLong = L"<R a=\"" + std::wstring(kStoredXmlMaxRun, L'x') + L"\"/>";
  std::wstring most = L"<R>";
  for (size_t i = 2; i < kStoredXmlMaxMarkup; ++i)
    most += L"<a/";
  most += L"</R>";
  const std::wstring tooMany = most + L"<";
  // A character whose UTF-16 bytes include that of '<' is no '<'.
  const std::wstring disguised = L"<R>" + std::wstring(kStoredXmlMaxRun + 1, L'\u3C3C') + L"</R>";
  const struct {
    const std::wstring* text;
    StoredXmlVerdict verdict;
  } cases[] = {
      {&longest, V::kReadable},     {&tooLong, V::kFieldTooLong},   {&most, V::kReadable},
      {&tooMany, V::kTooManyNodes}, {&disguised, V::kFieldTooLong},
  };
  for (const auto& c : cases) {
    const std::string le = Utf16Bytes(*c.text, true), be = Utf16Be(*c.text, false);
    EXPECT_EQ(CheckStoredXmlText(c.text->c_str(), c.text->size()), c.verdict) << c.text->size();
    EXPECT_EQ(CheckStoredXml(le.data(), le.size(), true), c.verdict) << c.text->size();
    EXPECT_EQ(CheckStoredXml(be.data(), be.size(), false), c.verdict) << c.text->size();
    if (c.text != &disguised) {
      const std::string narrow(c.text->begin(), c.text->end());
      EXPECT_EQ(CheckStoredXml(narrow.data(), narrow.size(), false), c.verdict) << c.text->size();
    }
  }

  TestFolder folder;
  const std::wstring path = folder.File(L"big.xml");
  std::string big(kStoredXmlMaxBytes, ' ');
  big.replace(0, 4, "<R/>");
  ASSERT_TRUE(WriteBytes(path, big));
  std::string read;
  EXPECT_EQ(ReadStoredXmlFile(path.c_str(), read), V::kReadable);
  EXPECT_EQ(read.size(), kStoredXmlMaxBytes);
  big += ' ';
  ASSERT_TRUE(WriteBytes(path, big));
  EXPECT_EQ(ReadStoredXmlFile(path.c_str(), read), V::kTooLarge);
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(ReadStoredXmlFile(folder.File(L"missing.xml").c_str(), read), V::kUnreadable);
  EXPECT_EQ(ReadStoredXmlFile(L"", read), V::kUnreadable);
}

}  // namespace
