/*
 * Checks three kinds of text helper: filling the placeholders of a web address, choosing a text
 * number for a language identifier, and breaking text into lines of a given pixel width. The first
 * two are compared with tables of inputs and expected results. The wrapping tests go through the
 * fixture's Wrap, which supplies font, parent window and buffer and also watches for writes past
 * the stated capacity.
 */
#include "HelpLinks.h"
#include "TextWrap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Placeholders take these values in this order. Two of them contain a blank, so the expected
// addresses show the encoding as %20.
const std::wstring kValues[5] = {L"SN 42", L"1.0.2.25", L"HV Backup", L"English", L"ok"};

struct FillCase {
  const char* name;
  const wchar_t* address;
  const wchar_t* expected;
};

class LearnMoreAddress : public ::testing::TestWithParam<FillCase> {};

TEST_P(LearnMoreAddress, FillsPlaceholdersInOrderAndKeepsTheRest)
{
  // All five values are offered each time; an address with fewer placeholders leaves the rest
  // unused.
  EXPECT_EQ(FillLearnMoreAddress(GetParam().address, kValues, 5), GetParam().expected);
}

// Placeholders match in any letter case, while the address around them keeps its own. With seven
// placeholders and five values, the last two stay in the result as plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, LearnMoreAddress,
    ::testing::Values(FillCase{"AllFive", L"http://h/l?s=<value>&v=<value>&p=<value>&l=<value>&st=<value>",
                               L"http://h/l?s=SN%2042&v=1.0.2.25&p=HV%20Backup&l=English&st=ok"},
                      FillCase{"ThreeTakeTheFirstThree", L"http://h/?a=<value>&b=<value>&c=<value>",
                               L"http://h/?a=SN%2042&b=1.0.2.25&c=HV%20Backup"},
                      FillCase{"CapitalPlaceholders", L"http://h/?a=<VALUE>&b=<Value>",
                               L"http://h/?a=SN%2042&b=1.0.2.25"},
                      FillCase{"CaseOfTheAddressIsKept", L"HTTP://Example.COM/Reg?Serial=<value>",
                               L"HTTP://Example.COM/Reg?Serial=SN%2042"},
                      FillCase{"NoPlaceholder", L"http://h/Plain", L"http://h/Plain"}, FillCase{"Empty", L"", L""},
                      FillCase{"SevenPlaceholdersKeepTheLastTwo", L"<value><value><value><value><value><value><value>",
                               L"SN%20421.0.2.25HV%20BackupEnglishok<value><value>"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(LearnMoreAddress, ValuesAreEncodedAndNeverFilledThemselves)
{
  // The first value looks like a placeholder itself: if filled text were searched again, the
  // second value would land inside it. The second becomes %C3%BC%2F, the UTF-8 bytes of its letter
  // and the encoded slash.
  const std::wstring values[2] = {L"<value>&x=1", L"\u00fc/"};
  EXPECT_EQ(FillLearnMoreAddress(L"a=<value>;b=<value>", values, 2), L"a=%3Cvalue%3E%26x%3D1;b=%C3%BC%2F");
}

TEST(LanguageText, IdentifiersChooseTheirUiText)
{
  // The whole identifier counts, not just its language part: 0x0409 gives 257, but 0x0809, English
  // too, gives 0 like any identifier without a text. Two Spanish identifiers share 252.
  const struct {
    WORD language;
    UINT text;
  } cases[] = {{0x0404, 246}, {0x0407, 250}, {0x0409, 257}, {0x040A, 252}, {0x0C0A, 252}, {0x040C, 249},
               {0x0410, 251}, {0x0411, 255}, {0x0412, 254}, {0x0413, 248}, {0x0416, 247}, {0x0419, 256},
               {0x041D, 253}, {0x0804, 245}, {0x0809, 0},   {0x0000, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(LanguageTextId(c.language), c.text) << std::hex << c.language;
}

class TextWrapTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The record has no initializer, so the fields not set below would otherwise hold leftover
    // values.
    std::memset(&font, 0, sizeof font);
    font.size = 13;
    std::strcpy(font.faceName, "Tahoma");
    parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
  }
  void TearDown() override { DestroyWindow(parent); }

  std::wstring Wrap(const wchar_t* text, int width, int capacity = 2048, int* result = nullptr)
  {
    // Eight extra characters lie behind the stated capacity. All start as '#', and one that has
    // changed afterwards reveals a write past the end.
    std::wstring out(capacity + 8, L'#');
    const RECT rect{0, 0, width, 200};
    const int r = WrapTextToWidth(&font, text, &rect, parent, &out[0], capacity, WS_CHILD | ES_MULTILINE);
    if (result)
      *result = r;
    for (size_t i = capacity; i < out.size(); ++i)
      EXPECT_EQ(out[i], L'#') << "written past the capacity at " << i;
    // Ends at the first null character, which drops the '#' filling behind the text.
    return std::wstring(out.c_str());
  }

  VepFontRecord font;
  HWND parent = nullptr;
};

TEST_F(TextWrapTest, EmptyTextGivesAnEmptyText)
{
  int result = 0;
  EXPECT_EQ(Wrap(L"", 200, 2048, &result), L"");
  // An empty text counts as success; 0 is the result for a missing font.
  EXPECT_EQ(result, 1);
}

TEST_F(TextWrapTest, ShortLinesAndEmptyLinesKeepTheirBreaks)
{
  EXPECT_EQ(Wrap(L"one", 300), L"one");
  EXPECT_EQ(Wrap(L"a\r\n\r\nb", 300), L"a\r\n\r\nb");
}

std::wstring WithoutBreaks(std::wstring text)
{
  for (size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;)
    text.erase(at, 2);
  return text;
}

TEST_F(TextWrapTest, APathOf260CharactersIsCutIntoLinesThatFitTheWidth)
{
  // Each folder is numbered by the length so far, Folder11 and then Folder20, so a lost or
  // repeated piece shows in the comparison. The loop overshoots, and resize cuts the path to
  // exactly 260.
  std::wstring path = L"D:\\Backups\\";
  while (path.size() < 260)
    path += L"Folder" + std::to_wstring(path.size() % 97) + L"\\";
  path.resize(260);
  const std::wstring wrapped = Wrap(path.c_str(), 160);
  EXPECT_NE(wrapped.find(L"\r\n"), std::wstring::npos) << "more than one line";
  EXPECT_EQ(WithoutBreaks(wrapped), path) << "nothing lost or added";
  HDC dc = GetDC(parent);
  // The negative height asks for a character height of 13, the same size and face as the fixture's
  // font record. The two must change together, or the widths measured here mean nothing.
  HFONT f = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, L"Tahoma");
  HGDIOBJ old = SelectObject(dc, f);
  size_t start = 0;
  while (start < wrapped.size()) {
    size_t end = wrapped.find(L"\r\n", start);
    if (end == std::wstring::npos)
      end = wrapped.size();
    SIZE extent{};
    GetTextExtentPoint32W(dc, wrapped.c_str() + start, static_cast<int>(end - start), &extent);
    EXPECT_LE(extent.cx, 160) << "line from " << start;
    // Skips the two characters of the break. After the last line this passes the end of the text
    // and stops the loop.
    start = end + 2;
  }
  SelectObject(dc, old);
  DeleteObject(f);
  ReleaseDC(parent, dc);
}

TEST_F(TextWrapTest, OutputStopsAtItsCapacity)
{
  const std::wstring wrapped = Wrap(L"a long sentence that wraps over several lines of the edit", 80, 12);
  // A capacity of 12 leaves room for 11 characters and the terminating null.
  EXPECT_EQ(wrapped.size(), 11u);
}

TEST_F(TextWrapTest, MissingFontOrRectangleGivesZeroAndAnEmptyText)
{
  // Filled beforehand, so an empty result shows that the call cleared the buffer.
  wchar_t out[16] = L"old";
  const RECT rect{0, 0, 100, 100};
  EXPECT_EQ(WrapTextToWidth(nullptr, L"x", &rect, parent, out, 16, WS_CHILD | ES_MULTILINE), 0);
  EXPECT_EQ(out[0], L'\0');
}

}  // namespace
