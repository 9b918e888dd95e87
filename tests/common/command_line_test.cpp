#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

struct ParseCase {
  const wchar_t* text;
  Entries expected;  // in key order, as the map keeps them
};

const ParseCase kCases[] = {
    // The schedule-only start as it is written for a due run.
    {L"prog.exe /ScheduleOnly:\"C:\\My Projects\\p 1.xml\" /PrjGUID:\"{1533E6FB-4D9B-48D7-8342-85209E8C9724}\" "
     L"/Folder:\"E:\\\"",
     {{L"folder", L"E:\\"},
      {L"prjguid", L"{1533E6FB-4D9B-48D7-8342-85209E8C9724}"},
      {L"prog.exe", L""},
      {L"scheduleonly", L"C:\\My Projects\\p 1.xml"}}},
    {L"-a /b", {{L"a", L""}, {L"b", L""}}},
    {L"/x: /y", {{L"x", L""}, {L"y", L""}}},
    {L"/A:1 /a:2", {{L"a", L"1"}}},
    {L"-SCHEDULEONLY:x", {{L"scheduleonly", L"x"}}},
    {L"\t/k:v\t", {{L"k", L"v"}}},
    {L"/k:a:b", {{L"k", L"a:b"}}},
    // An empty quoted value is an empty value; the switches after it count.
    {L"/Folder:\"\" /PrjGUID:\"g\" /z", {{L"folder", L""}, {L"prjguid", L"g"}, {L"z", L""}}},
    {L"\"\" /after", {{L"after", L""}}},
    // A plain token keeps its case; a quoted plain token loses its quotes.
    {L"Plain \"Two Words\" /S", {{L"Plain", L""}, {L"Two Words", L""}, {L"s", L""}}},
    // An unclosed quote runs to the end of the line.
    {L"/f:\"C:\\a b", {{L"f", L"C:\\a b"}}},
};

TEST(CommandLineParse, TableOfLines)
{
  for (const ParseCase& c : kCases) {
    CCommandLine line(c.text);
    Entries got(line.Entries().begin(), line.Entries().end());
    EXPECT_EQ(got, c.expected) << std::wstring(c.text).c_str();
  }
}

TEST(CommandLineParse, EmptyLinesGiveNoEntry)
{
  CCommandLine line;
  for (const wchar_t* text : {L"", L"   ", L" \t \t"}) {
    EXPECT_EQ(line.Parse(text), 0);
    EXPECT_TRUE(line.Entries().empty());
  }
  EXPECT_EQ(line.Parse(nullptr), 0);
  EXPECT_EQ(line.Parse(L"/a"), 1);
  // A new parse forgets the earlier entries.
  EXPECT_EQ(line.Parse(L"/b"), 1);
  EXPECT_EQ(line.HasSwitch(L"a"), 0);
}

TEST(CommandLineLookup, NamesFollowTheCaseRule)
{
  CCommandLine line(L"/ScheduleOnly:x -Folder:\"D:\\b k\"");
  std::wstring value = L"untouched";
  EXPECT_EQ(line.HasSwitch(L"SCHEDULEONLY"), 1);
  EXPECT_EQ(line.GetSwitchValue(L"Folder", value), 1);
  EXPECT_EQ(value, L"D:\\b k");
  EXPECT_EQ(line.GetSwitchValue(L"PrjGUID", value), 0);
  EXPECT_EQ(value, L"D:\\b k");
  EXPECT_EQ(line.HasSwitch(nullptr), 0);
  // A UI text number with no string package loaded names no switch.
  EXPECT_EQ(line.HasSwitch(reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(139))), 0);

  CCommandLine exact(L"/ScheduleOnly:x", true);
  EXPECT_EQ(exact.HasSwitch(L"ScheduleOnly"), 1);
  EXPECT_EQ(exact.HasSwitch(L"scheduleonly"), 0);
}

TEST(CommandLineTokens, LongTokensAreCutAndTheCursorMovesOverQuotes)
{
  std::wstring text = L"/k:" + std::wstring(700, L'x') + L" next";
  CCommandLine line(text.c_str());
  std::wstring value;
  ASSERT_EQ(line.GetSwitchValue(L"k", value), 1);
  EXPECT_EQ(value.size(), 519u - 3u);
  EXPECT_EQ(line.HasSwitch(L"next"), 1);

  wchar_t buffer[kCommandLineTokenCapacity];
  const wchar_t* cursor = L"\"a b\"c d";
  ASSERT_EQ(NextCommandLineToken(buffer, &cursor), 0);
  EXPECT_STREQ(buffer, L"a b");
  ASSERT_EQ(NextCommandLineToken(buffer, &cursor), 0);
  EXPECT_STREQ(buffer, L"c");
  ASSERT_EQ(NextCommandLineToken(buffer, &cursor), 0);
  EXPECT_STREQ(buffer, L"d");
  EXPECT_EQ(NextCommandLineToken(buffer, &cursor), kNoMoreTokens);
  const wchar_t* none = nullptr;
  EXPECT_EQ(NextCommandLineToken(buffer, &none), kNoMoreTokens);
}

}  // namespace
