// The English string package that ships in the skin folder: every UI text number the
// program reads is there, and the texts used as formats carry their placeholders.
#include <gtest/gtest.h>

#include <string>

#include "SkinWindow.h"

namespace {

// Gives a visible marker for a number without an element, so an absent text can't be mistaken for
// an empty one.
std::wstring Text(VepObj package, int number)
{
  VepObj e = vep::GetPackageString(package, number);
  if (!e)
    return L"<missing>";
  // The first call, without a buffer, yields the length, and one more character leaves room for
  // the terminator. The second call's result trims the string: a text of 3 characters is read into
  // 4 and cut back to 3.
  std::wstring text(vep::GetElementText(e, 0, nullptr) + 1, L'\0');
  text.resize(vep::GetElementText(e, static_cast<int>(text.size()), &text[0]));
  return text;
}

// The search resumes one character after each hit, so "%s of %s" holds "%s" twice.
int Count(const std::wstring& text, const std::wstring& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(EnglishStrings, EveryNumberTheProgramReadsIsThere)
{
  FrameworkSession session;
  VepObj package = vep::LoadSkin(session.Engine(), L"AUIuVelmoraRes.aui");
  ASSERT_NE(package, nullptr);
  const int numbers[] = {3,   4,   5,   8,   15,  16,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,
                         35,  38,  40,  43,  44,  61,  65,  68,  69,  70,  71,  72,  73,  77,  79,  83,  85,
                         86,  87,  88,  89,  92,  93,  94,  105, 106, 108, 109, 110, 118, 122, 126, 130, 133,
                         138, 139, 140, 141, 142, 144, 145, 146, 147, 149, 150, 151, 152, 153, 157, 158, 159,
                         160, 161, 162, 163, 217, 221, 222, 223, 224, 225, 226, 231, 269, 304, 311};
  for (int n : numbers) {
    EXPECT_NE(vep::GetPackageString(package, n), nullptr) << "UI text " << n;
    // Text 304 is exempt because it is expected to be empty, which is checked after the loop.
    if (n != 304) {
      EXPECT_FALSE(Text(package, n).empty()) << "UI text " << n;
    }
  }
  EXPECT_EQ(Text(package, 304), L"") << "no suffix on the category file names";
  EXPECT_EQ(Text(package, 269), L"HV Backup");

  // Counts are exact. The 31 bars of text 163, with a bar as its last character, make 31 parts
  // that each end in a bar.
  const struct {
    int number;
    const wchar_t* placeholder;
    int count;
  } formats[] = {{85, L"%s", 1},  {88, L"%s", 1},  {122, L"%s", 2}, {153, L"%d", 1},
                 {158, L"%s", 1}, {159, L"%s", 1}, {163, L"|", 31}};
  for (const auto& f : formats) {
    EXPECT_EQ(Count(Text(package, f.number), f.placeholder), f.count) << "UI text " << f.number;
  }
  EXPECT_EQ(Text(package, 163).back(), L'|');
  Vep0Release(package);
}

}  // namespace
