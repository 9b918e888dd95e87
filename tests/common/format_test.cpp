/*
 * Checks the text forms of numbers, sizes, GUIDs and file times. Where the format can be passed in
 * or is fixed, the cases compare exact strings; where it depends on the user's regional settings,
 * they compare digits or build the expected text with a related call. Output buffers are often
 * filled beforehand, so that a value left untouched can be told from one that was written.
 */
#include "Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A null thousand or grouping stands for a locale query that failed; the formatter then falls back
// to a comma or to groups of three, each independently of the other.
struct GroupingCase {
  LONGLONG value;
  const wchar_t* thousand;
  const wchar_t* grouping;
  const wchar_t* expected;
};

TEST(FormatNumber, GroupsDigitsAsTheLocaleSays)
{
  // In a grouping string the final 0 repeats the size before it. "3;2;0" takes three digits from
  // the right and then pairs, so 123456789 becomes 12 34 56 789.
  const GroupingCase cases[] = {
      {1234567, L".", L"3;0", L"1.234.567"},
      {1234567, nullptr, nullptr, L"1,234,567"},  // both locale queries failed
      {1234567, L",", nullptr, L"1,234,567"},
      {1234567, nullptr, L"3;0", L"1,234,567"},
      {123456789, L" ", L"3;2;0", L"12 34 56 789"},
      {0, L",", L"3;0", L"0"},
      {999, L",", L"3;0", L"999"},
      {1000, L",", L"3;0", L"1,000"},
      {-1234, L",", L"3;0", L"(1,234)"},  // negative order 0
      {LLONG_MAX, L",", L"3;0", L"9,223,372,036,854,775,807"},
  };
  for (const GroupingCase& c : cases) {
    std::wstring text;
    FormatNumberWithSeparators(c.value, c.thousand, c.grouping, text);
    EXPECT_EQ(std::wstring(c.expected), text) << c.value;
  }
}

TEST(FormatNumber, UserLocaleGivesAllDigitsInOrder)
{
  std::wstring text;
  FormatNumberGrouped(1234567, text);
  std::wstring digits;
  // The separator depends on the user's settings, so just the digits are compared. Fraction digits
  // would also be caught, as they would lengthen the collected text.
  for (wchar_t ch : text)
    if (ch >= L'0' && ch <= L'9')
      digits += ch;
  EXPECT_EQ(L"1234567", digits);
  EXPECT_GT(text.size(), digits.size()) << "no group separator in " << std::string(text.begin(), text.end());
}

struct SizeCase {
  LONGLONG size;
  const wchar_t* expected;
};

TEST(FormatSize, ByteSizeChangesUnitAtEachBoundary)
{
  // The unit changes exactly at each power of 1024, and only the units above bytes have two
  // decimals: 1023 stays in bytes, 1024 is 1.00 KB and 1536 / 1024 gives 1.50 KB.
  const SizeCase cases[] = {
      {0, L"0 bytes"},
      {1023, L"1023 bytes"},
      {1024, L"1.00 KB"},
      {1536, L"1.50 KB"},
      {1048576, L"1.00 MB"},
      {1073741824, L"1.00 GB"},
      {1099511627776LL, L"1.00 TB"},
  };
  for (const SizeCase& c : cases) {
    wchar_t buffer[kFormatBufferChars];
    FormatByteSize(c.size, buffer);
    EXPECT_EQ(std::wstring(c.expected), buffer) << c.size;
  }
}

TEST(FormatSize, KilobytesRoundUp)
{
  // A started kilobyte counts as a whole one, so 1 byte shows 1 KB and 1025 bytes show 2 KB, while
  // an exact multiple is not raised.
  const SizeCase cases[] = {
      {0, L"0 KB"}, {1, L"1 KB"}, {1024, L"1 KB"}, {1025, L"2 KB"}, {1048576, L"1,024 KB"},
  };
  for (const SizeCase& c : cases) {
    std::wstring text;
    FormatKBSize(c.size, text);
    EXPECT_EQ(std::wstring(c.expected), text) << c.size;
  }
}

TEST(FormatSize, GroupedKilobytesOfTheOldSystemsRoundUpAndNeverGoNegative)
{
  // Without an application object UI text 79 (the unit) is empty.
  const SizeCase cases[] = {
      {-5, L"0 "}, {0, L"0 "}, {1, L"1 "}, {1024, L"1 "}, {1025, L"2 "}, {1024LL * 1234567, nullptr},
  };
  for (const SizeCase& c : cases) {
    std::wstring text;
    FormatKBSizeAsGroupedNumber(c.size, text);
    if (c.expected) {
      EXPECT_EQ(std::wstring(c.expected), text) << c.size;
    } else {
      std::wstring grouped;
      FormatNumberGrouped(1234567, grouped);
      EXPECT_EQ(grouped + L" ", text);
    }
  }
}

TEST(FormatGuid, WritesBracedUpperCaseForm)
{
  const GUID nil = {};
  wchar_t buffer[kGuidTextChars];
  // The count leaves out the terminator: 32 digits, 4 hyphens and 2 braces make 38.
  EXPECT_EQ(38, FormatGuid(nil, buffer));
  EXPECT_STREQ(L"{00000000-0000-0000-0000-000000000000}", buffer);

  const GUID backupMutex = {0x103AB30D, 0xD8E5, 0x4da8, {0xA2, 0x80, 0x55, 0x4E, 0x09, 0x1A, 0xF5, 0xC1}};
  EXPECT_EQ(L"{103AB30D-D8E5-4DA8-A280-554E091AF5C1}", FormatGuidStr(backupMutex));
}

TEST(FormatGuid, ParseReadsBackWhatFormatWrote)
{
  // The values include bytes such as 0x01 and 0x0F and the field 0x0001, which come back correctly
  // only if leading zeros are written.
  const GUID guids[] = {
      {},
      {0x103AB30D, 0xD8E5, 0x4da8, {0xA2, 0x80, 0x55, 0x4E, 0x09, 0x1A, 0xF5, 0xC1}},
      {0xFFFFFFFF, 0xFFFF, 0x0001, {0x00, 0xFF, 0x01, 0x10, 0x7F, 0x80, 0xFE, 0x0F}},
  };
  for (const GUID& guid : guids) {
    std::wstring text = FormatGuidStr(guid);
    GUID back;
    // The 0x5A pattern exposes a field that the parser does not set; it matters most for the
    // all-zero GUID, which zeroed memory would match by accident.
    memset(&back, 0x5A, sizeof(back));
    // The parser takes writable text, so each turn passes its own string and not a literal.
    ParseGuidText(&text[0], back);
    EXPECT_TRUE(IsEqualGUID(guid, back)) << std::string(text.begin(), text.end());
  }
}

TEST(FormatGuid, ParseAcceptsLowerCaseAndRefusesShortText)
{
  wchar_t lower[] = L"{1533e6fb-4d9b-48d7-8342-85209e8c9724}";
  GUID guid;
  ParseGuidText(lower, guid);
  const GUID expected = {0x1533E6FB, 0x4D9B, 0x48D7, {0x83, 0x42, 0x85, 0x20, 0x9E, 0x8C, 0x97, 0x24}};
  EXPECT_TRUE(IsEqualGUID(expected, guid));

  wchar_t shortText[] = L"{1533E6FB-4D9B-48D7-8342}";
  // Refusal must produce the zero GUID, so the target is first filled with something else.
  memset(&guid, 0x5A, sizeof(guid));
  ParseGuidText(shortText, guid);
  EXPECT_TRUE(IsEqualGUID(GUID(), guid));
  EXPECT_STREQ(L"{1533E6FB-4D9B-48D7-8342}", shortText) << "a refused text is not cut";
}

// Builds a file time from calendar fields without any time zone shift. EXPECT is used because the
// ASSERT macros return without a value and so cannot stand in a function that returns one.
FILETIME FileTimeOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
  SYSTEMTIME system = {};
  system.wYear = year;
  system.wMonth = month;
  system.wDay = day;
  system.wHour = hour;
  system.wMinute = minute;
  system.wSecond = second;
  FILETIME time = {};
  EXPECT_TRUE(SystemTimeToFileTime(&system, &time));
  return time;
}

TEST(FormatDate, FileTimeIsDateBlankTimeWithoutConversion)
{
  const FILETIME time = FileTimeOf(2026, 12, 14, 17, 42, 9);
  wchar_t buffer[kFormatBufferChars];
  ASSERT_EQ(1, FormatFileTime(time, buffer));
  const std::wstring text = buffer;
  // The first blank separates date from time, which lets each half be checked without fixing the
  // order of its fields. Hour 17 may appear as 5:42 on a 12-hour clock.
  const size_t blank = text.find(L' ');
  ASSERT_NE(std::wstring::npos, blank);
  const std::wstring date = text.substr(0, blank);
  EXPECT_NE(std::wstring::npos, date.find(L"2026"));
  EXPECT_NE(std::wstring::npos, date.find(L"14"));
  const std::wstring clock = text.substr(blank + 1);
  EXPECT_NE(std::wstring::npos, clock.find(L"42"));
  EXPECT_NE(std::wstring::npos, clock.find(L"09"));
  EXPECT_TRUE(clock.find(L"17") != std::wstring::npos || clock.find(L"5:42") != std::wstring::npos);
}

TEST(FormatDate, LocalFormDiffersByTheLocalOffset)
{
  const FILETIME time = FileTimeOf(2026, 7, 1, 12, 0, 0);
  FILETIME local;
  // The expected text comes from the system's own conversion, so no offset is written into the
  // test and it does not depend on the machine's time zone.
  ASSERT_TRUE(FileTimeToLocalFileTime(&time, &local));
  wchar_t expected[kFormatBufferChars];
  wchar_t actual[kFormatBufferChars];
  ASSERT_EQ(1, FormatFileTime(local, expected));
  ASSERT_EQ(1, FormatFileTimeLocal(time, actual));
  EXPECT_STREQ(expected, actual);
}

TEST(FormatDate, InvalidTimeLeavesBufferUntouched)
{
  FILETIME invalid;
  // With the top bit set, the value is beyond what FileTimeToSystemTime accepts, so formatting
  // fails. Both functions must then return 0 and leave the earlier text in the buffer.
  invalid.dwHighDateTime = 0x80000000;
  invalid.dwLowDateTime = 0;
  wchar_t buffer[kFormatBufferChars] = L"kept";
  EXPECT_EQ(0, FormatFileTime(invalid, buffer));
  EXPECT_STREQ(L"kept", buffer);
  EXPECT_EQ(0, FormatFileTimeLocal(invalid, buffer));
  EXPECT_STREQ(L"kept", buffer);
}

}  // namespace
