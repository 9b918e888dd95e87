// The check that every stored document passes before a parser sees it: the
// prolog in each encoding a reader detects, and the bounds.
#include "StoredXml.h"

#include "StoreTestSupport.h"

#include <string>

namespace {

using V = StoredXmlVerdict;

// Takes each wchar_t as one UTF-16 unit and puts its high byte first by shifting, so the result
// does not depend on the byte order of the machine: L'<' (0x3C) becomes the bytes 00 3C. It is the
// counterpart of Utf16Bytes, which gives the little-endian forms in these tests.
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

// Each document is written once as wide text, then turned into every encoding that can carry it,
// and all forms must get the same verdict. A new row is therefore tested in up to seven forms
// without further code.
TEST(StoredXml, PrologMayHoldOnlyTheDeclarationCommentsAndProcessingInstructions)
{
  const struct {
    const wchar_t* text;
    StoredXmlVerdict verdict;
  } cases[] = {
      {L"<?xml version=\"1.0\"?><R/>", V::kReadable},
      {L"<R>text</R>", V::kReadable},
      {L"\r\n \t<?xml version='1.0'?>\r\n<!-- note --><?pi data?>\n<_r:x/>", V::kReadable},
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
    // Cutting a character to its low byte keeps the text only below 0x80. The row with U+00C4
    // would become the single byte C4, which is not valid UTF-8 there, so this flag keeps that row
    // out of the 8-bit checks.
    bool ascii = true;
    for (wchar_t ch : text) {
      ascii = ascii && ch < 0x80;
      narrow.push_back(static_cast<char>(ch));
    }
    const std::string le = Utf16Bytes(text, false), leBom = Utf16Bytes(text, true);
    const std::string be = Utf16Be(text, false), beBom = Utf16Be(text, true);
    // This call counts in characters, while CheckStoredXml takes bytes, two for each of these
    // characters in UTF-16.
    EXPECT_EQ(CheckStoredXmlText(text.c_str(), text.size()), c.verdict) << text;
    EXPECT_EQ(CheckStoredXml(leBom.data(), leBom.size(), true), c.verdict) << "UTF-16LE " << text;
    EXPECT_EQ(CheckStoredXml(beBom.data(), beBom.size(), true), c.verdict) << "UTF-16BE " << text;
    // The row that begins with a line break is readable with a mark but has to be skipped here:
    // UTF-16 behind white space without a mark is refused, as the next test shows for " <R/>". The
    // empty row and the "junk" row are left out by the same condition.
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
  // The string is built with an explicit length of 20 because its zero bytes would otherwise end
  // it early. Its first two bytes are also the UTF-16LE mark, so read that way the text would go
  // on with a zero character.
  EXPECT_EQ(CheckStoredXml(utf32.data(), utf32.size(), true), V::kBadProlog);
  const std::string ebcdic("\x4C\x6F\xA7\x94", 4);
  EXPECT_EQ(CheckStoredXml(ebcdic.data(), ebcdic.size(), true), V::kBadProlog);
  // A text may begin with the byte-order mark.
  EXPECT_EQ(CheckStoredXmlText(L"\uFEFF<R/>", 5), V::kReadable);
}

// The encoding the first bytes show and the one the declaration names must
// be one: a parser switches to the declared one and would read other
// characters than the check did.
TEST(StoredXml, TheDeclaredEncodingIsTheOneTheFirstBytesShow)
{
  // Begins with the "?>" that declared() leaves off, so a head and this body together make one
  // whole document.
  const std::wstring body = L"?><R>x</R>";
  // Gives the declaration without its end: "UTF-8" yields <?xml version="1.0" encoding="UTF-8",
  // and nullptr yields the same without the encoding part.
  auto declared = [](const char* encoding) {
    return std::string("<?xml version=\"1.0\"") + (encoding ? std::string(" encoding=\"") + encoding + "\"" : "");
  };
  auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
  // The head is widened character by character, which is right because the declaration and the
  // encoding names are plain ASCII. The name and the real byte form are chosen apart, so a row can
  // make them agree or contradict each other.
  auto utf16le = [&](const char* encoding, bool bom) {
    const std::string head = declared(encoding);
    return Utf16Bytes(std::wstring(head.begin(), head.end()) + body, bom);
  };
  auto utf16be = [&](const char* encoding, bool bom) {
    const std::string head = declared(encoding);
    return Utf16Be(std::wstring(head.begin(), head.end()) + body, bom);
  };
  // The bytes are held as std::string and passed on with their size, since the UTF-16 rows contain
  // zero bytes.
  const struct {
    const char* what;
    std::string bytes;
    StoredXmlVerdict verdict;
  } cases[] = {
      {"8-bit, none named", declared(nullptr) + narrow(body), V::kReadable},
      {"8-bit, UTF-8", declared("UTF-8") + narrow(body), V::kReadable},
      {"8-bit, utf-8 in small letters", declared("utf-8") + narrow(body), V::kReadable},
      {"8-bit, ISO-8859-1", declared("ISO-8859-1") + narrow(body), V::kReadable},
      {"8-bit, windows-1252", declared("windows-1252") + narrow(body), V::kReadable},
      {"8-bit, US-ASCII", declared("US-ASCII") + narrow(body), V::kReadable},
      {"UTF-8 mark, UTF-8", "\xEF\xBB\xBF" + declared("UTF-8") + narrow(body), V::kReadable},
      {"UTF-16LE mark, UTF-16", utf16le("UTF-16", true), V::kReadable},
      {"UTF-16LE mark, UTF-16LE", utf16le("UTF-16LE", true), V::kReadable},
      {"UTF-16LE without mark, UTF-16", utf16le("UTF-16", false), V::kReadable},
      {"UTF-16LE, none named", utf16le(nullptr, true), V::kReadable},
      {"UTF-16BE mark, UTF-16", utf16be("UTF-16", true), V::kReadable},
      {"UTF-16BE without mark, UTF-16BE", utf16be("UTF-16BE", false), V::kReadable},
      // The declaration names another encoding than the bytes are in.
      {"8-bit, UTF-16LE", declared("UTF-16LE") + narrow(body), V::kBadProlog},
      {"8-bit, UTF-16BE", declared("UTF-16BE") + narrow(body), V::kBadProlog},
      {"8-bit, UTF-16", declared("UTF-16") + narrow(body), V::kBadProlog},
      {"8-bit, UCS-4", declared("UCS-4") + narrow(body), V::kBadProlog},
      {"8-bit, EBCDIC", declared("IBM037") + narrow(body), V::kBadProlog},
      {"8-bit, UTF-7", declared("UTF-7") + narrow(body), V::kBadProlog},
      {"8-bit, Shift_JIS", declared("Shift_JIS") + narrow(body), V::kBadProlog},
      {"UTF-8 mark, ISO-8859-1", "\xEF\xBB\xBF" + declared("ISO-8859-1") + narrow(body), V::kBadProlog},
      {"UTF-8 mark, UTF-16", "\xEF\xBB\xBF" + declared("UTF-16") + narrow(body), V::kBadProlog},
      {"UTF-16LE mark, UTF-8", utf16le("UTF-8", true), V::kBadProlog},
      {"UTF-16LE mark, UTF-16BE", utf16le("UTF-16BE", true), V::kBadProlog},
      {"UTF-16BE mark, UTF-16LE", utf16be("UTF-16LE", true), V::kBadProlog},
      {"UTF-16BE without mark, ISO-8859-1", utf16be("ISO-8859-1", false), V::kBadProlog},
      // A second declaration later on is where another encoding could be named.
      {"a declaration after the root's start", "<R><?xml version=\"1.0\" encoding=\"UTF-16\"?></R>", V::kBadProlog},
      // UTF-16 behind white space without its mark: zero bytes at the start.
      {"UTF-16LE behind a space, no mark", Utf16Bytes(L" <R/>", false), V::kBadProlog},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckStoredXml(c.bytes.data(), c.bytes.size(), true), c.verdict) << c.what;
    // The same verdict is expected with the last argument false: a contradiction between the
    // declared encoding and the bytes must be refused even when the prolog itself is left to the
    // parser.
    EXPECT_EQ(CheckStoredXml(c.bytes.data(), c.bytes.size(), false), c.verdict)
        << c.what << ", prolog left to the parser";
  }
  // Wide text is already UTF-16, so a declaration of UTF-16 agrees with it and one of UTF-8 does
  // not. The lengths are counted by hand, 43 and 42 characters, and must follow any change to the
  // literals.
  EXPECT_EQ(CheckStoredXmlText(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><R/>", 43), V::kReadable);
  EXPECT_EQ(CheckStoredXmlText(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><R/>", 42), V::kBadProlog);
}

// A text counts whole however it is split, an element's attributes are
// counted, and a '<' of another character's bytes counts for nothing.
TEST(StoredXml, BoundsHoldHoweverATextIsSplitAndForAttributes)
{
  // attributes(2) gives <R a0="" a1=""/>. The running number keeps the names distinct, and the
  // empty values keep the tag's text small.
  auto attributes = [](size_t count) {
    std::wstring tag = L"<R";
    for (size_t i = 0; i < count; ++i)
      tag += L" a" + std::to_wstring(i) + L"=\"\"";
    return tag + L"/>";
  };
  // The separator goes between pieces and not before the first: two pieces with <a/> give
  // <R>nn<a/>nn</R> when chars is 2.
  auto split = [](size_t pieces, size_t chars, const std::wstring& between) {
    std::wstring text = L"<R>";
    for (size_t i = 0; i < pieces; ++i)
      text += (i > 0 ? between : L"") + std::wstring(chars, L'n');
    return text + L"</R>";
  };
  // Each half is within the bound and two together are over it: for a bound of 100 a half is 51
  // and the pair 102. A check that started its count anew at the split would let the pair pass.
  const size_t half = kStoredXmlMaxRun / 2 + 1;
  const std::wstring most = attributes(kStoredXmlMaxAttributes), tooMany = attributes(kStoredXmlMaxAttributes + 1);
  const std::wstring byComments = split(2, half, L"<!---->"), byCdata = split(2, half, L"<![CDATA[x]]>");
  const std::wstring byPi = split(2, half, L"<?p?>"),
                     inCdata = L"<R><![CDATA[" + std::wstring(2 * half, L'n') + L"]]></R>";
  // An element does end a text, so the same two halves are readable here.
  const std::wstring byElements = split(2, half, L"<a/>");
  // Each piece is one character under the bound for a single text, so the refusal has to come from
  // the sum over the document.
  const std::wstring wholeDocument = split(5, kStoredXmlMaxRun - 1, L"<a/>");
  // Neither value is too long alone; the two are refused because they add up within one tag.
  const std::wstring valueAndNames =
      L"<R a=\"" + std::wstring(half, L'v') + L"\" b=\"" + std::wstring(half, L'v') + L"\"/>";
  const struct {
    const char* what;
    const std::wstring* text;
    StoredXmlVerdict verdict;
  } cases[] = {
      {"the most attributes", &most, V::kReadable},
      {"one attribute more", &tooMany, V::kTooManyAttributes},
      {"a text split by a comment", &byComments, V::kFieldTooLong},
      {"a text split by a CDATA section", &byCdata, V::kFieldTooLong},
      {"a text split by a processing instruction", &byPi, V::kFieldTooLong},
      {"a long CDATA section", &inCdata, V::kFieldTooLong},
      {"texts split by elements, each within", &byElements, V::kReadable},
      {"texts of the whole document over its bound", &wholeDocument, V::kFieldTooLong},
      {"two values of one tag", &valueAndNames, V::kFieldTooLong},
  };
  for (const auto& c : cases) {
    const std::string le = Utf16Bytes(*c.text, true), be = Utf16Be(*c.text, true);
    const std::string narrow(c.text->begin(), c.text->end());
    EXPECT_EQ(CheckStoredXml(narrow.data(), narrow.size(), false), c.verdict) << c.what << ", 8-bit";
    EXPECT_EQ(CheckStoredXml(le.data(), le.size(), true), c.verdict) << c.what << ", UTF-16LE";
    EXPECT_EQ(CheckStoredXml(be.data(), be.size(), true), c.verdict) << c.what << ", UTF-16BE";
  }
  // Characters, not bytes: a field of two-byte UTF-8 characters as long as
  // the bound is read, and one of single-byte Latin-1 ones too.
  std::string utf8 = "<R>";
  for (size_t i = 0; i < kStoredXmlMaxRun; ++i)
    utf8 += "\xC3\xA9";
  utf8 += "</R>";
  // The field has exactly the bound's number of characters in twice as many bytes, so a count of
  // bytes would refuse it.
  EXPECT_EQ(CheckStoredXml(utf8.data(), utf8.size(), false), V::kReadable);
  // One character over the bound, with one byte each. The declaration matters, as 0xE9 is a whole
  // character in Latin-1 but the first byte of a longer sequence in UTF-8.
  const std::string latin =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>" + std::string(kStoredXmlMaxRun + 1, '\xE9') + "</R>";
  EXPECT_EQ(CheckStoredXml(latin.data(), latin.size(), false), V::kFieldTooLong);
}

TEST(StoredXml, BoundsOfFieldsMarkupAndSizeInEveryEncoding)
{
  const std::wstring longest = L"<R>" + std::wstring(kStoredXmlMaxRun - 2, L'x') + L"</R>";
  // The value has exactly the bound's length, which as an element's text is still read in the test
  // above; inside a tag it is refused.
  const std::wstring tooLong = L"<R a=\"" + std::wstring(kStoredXmlMaxRun, L'x') + L"\"/>";
  std::wstring most = L"<R>";
  // Starts at 2 because <R> and </R> bring two '<' of their own. For a bound of 10 the loop adds
  // eight, which makes ten. The tags lack their '>', so this is no well-formed XML: the check
  // counts markup and leaves the parsing to others.
  for (size_t i = 2; i < kStoredXmlMaxMarkup; ++i)
    most += L"<a/";
  most += L"</R>";
  // One bare '<' more is enough to pass the bound.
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
    // Little-endian goes with a mark and big-endian without, so the bounds are tested on both ways
    // of finding the byte order.
    const std::string le = Utf16Bytes(*c.text, true), be = Utf16Be(*c.text, false);
    EXPECT_EQ(CheckStoredXmlText(c.text->c_str(), c.text->size()), c.verdict) << c.text->size();
    EXPECT_EQ(CheckStoredXml(le.data(), le.size(), true), c.verdict) << c.text->size();
    EXPECT_EQ(CheckStoredXml(be.data(), be.size(), false), c.verdict) << c.text->size();
    // Cut to its low byte, U+3C3C would become a real '<', and the 8-bit form would be another
    // document with another verdict. The comparison is of addresses, which works because the table
    // points at these very strings.
    if (c.text != &disguised) {
      const std::string narrow(c.text->begin(), c.text->end());
      EXPECT_EQ(CheckStoredXml(narrow.data(), narrow.size(), false), c.verdict) << c.text->size();
    }
  }

  TestFolder folder;
  const std::wstring path = folder.File(L"big.xml");
  std::string big(kStoredXmlMaxBytes, ' ');
  // Four characters replace four, so the file stays exactly at the size bound, with blanks behind
  // the root.
  big.replace(0, 4, "<R/>");
  ASSERT_TRUE(WriteBytes(path, big));
  std::string read;
  EXPECT_EQ(ReadStoredXmlFile(path.c_str(), read), V::kReadable);
  EXPECT_EQ(read.size(), kStoredXmlMaxBytes);
  big += ' ';
  ASSERT_TRUE(WriteBytes(path, big));
  EXPECT_EQ(ReadStoredXmlFile(path.c_str(), read), V::kTooLarge);
  // The string still held the earlier file's bytes before the refused call, so this shows that a
  // refusal empties it and leaves no old document to be parsed by mistake.
  EXPECT_TRUE(read.empty());
  // A file that is not there has a verdict of its own, apart from kBadProlog, which an empty text
  // gets.
  EXPECT_EQ(ReadStoredXmlFile(folder.File(L"missing.xml").c_str(), read), V::kUnreadable);
  EXPECT_EQ(ReadStoredXmlFile(L"", read), V::kUnreadable);
}

}  // namespace
