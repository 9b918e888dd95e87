// The walk of a folder on disk that the size worker and the collector share.
#include <gtest/gtest.h>

#include <algorithm>

#include "FileSelTestSupport.h"
#include "SelectionFilter.h"
#include "ShellHelper.h"

using namespace filesel_test;

namespace {

WIN32_FIND_DATAW Entry(const wchar_t* name, DWORD attributes)
{
  WIN32_FIND_DATAW entry = {};
  entry.dwFileAttributes = attributes;
  wcscpy_s(entry.cFileName, name);
  return entry;
}

struct SkipHiddenSystem {
  explicit SkipHiddenSystem(LONG skip) : saved(g_bSkipHiddenSystemFiles.load())
  {
    g_bSkipHiddenSystemFiles.store(skip);
  }
  ~SkipHiddenSystem() { g_bSkipHiddenSystemFiles.store(saved); }
  LONG saved;
};

}  // namespace

TEST(FolderWalk, EntriesArePassedOverWalkedOrVisited)
{
  const DWORD hs = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const DWORD dir = FILE_ATTRIBUTE_DIRECTORY;
  const struct {
    const wchar_t* name;
    DWORD attributes;
    FolderWalkStep whileHidden, whileShown;
  } cases[] = {
      {L".", dir, FolderWalkStep::kPassOver, FolderWalkStep::kPassOver},
      {L"..", dir, FolderWalkStep::kPassOver, FolderWalkStep::kPassOver},
      {L"sub", dir, FolderWalkStep::kDescend, FolderWalkStep::kDescend},
      // A junction or a mount point: never entered, it may lead back up the tree.
      {L"junction", dir | FILE_ATTRIBUTE_REPARSE_POINT, FolderWalkStep::kPassOver, FolderWalkStep::kPassOver},
      {L"mounted", dir | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY, FolderWalkStep::kPassOver,
       FolderWalkStep::kPassOver},
      // Hidden system folders are left to the folder test of the walk itself.
      {L"protected", dir | hs, FolderWalkStep::kDescend, FolderWalkStep::kDescend},
      {L"a.txt", FILE_ATTRIBUTE_ARCHIVE, FolderWalkStep::kVisit, FolderWalkStep::kVisit},
      {L"pagefile.sys", hs, FolderWalkStep::kPassOver, FolderWalkStep::kVisit},
      {L"hidden.txt", FILE_ATTRIBUTE_HIDDEN, FolderWalkStep::kVisit, FolderWalkStep::kVisit},
      {L"system.txt", FILE_ATTRIBUTE_SYSTEM, FolderWalkStep::kVisit, FolderWalkStep::kVisit},
  };
  for (LONG skip : {1, 0}) {
    SkipHiddenSystem flag(skip);
    for (const auto& c : cases) {
      EXPECT_EQ(ClassifyFolderEntry(Entry(c.name, c.attributes)), skip ? c.whileHidden : c.whileShown)
          << std::string(c.name, c.name + wcslen(c.name)) << " skip " << skip;
    }
  }
}

namespace {

// W\{top.bin 5 GiB (sparse), one\{a 1, two\b 2}, hs\{c 3} (hidden and system)}
class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fixture.Folder(L"one");
    fixture.Folder(L"one\\two");
    fixture.Folder(L"hs");
    fixture.File(L"top.bin", kFiveGiB);
    fixture.File(L"one\\a", 1);
    fixture.File(L"one\\two\\b", 2);
    fixture.File(L"hs\\c", 3);
    SetFileAttributesW((fixture / L"hs").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }

  // Relative path and size of every visited file, in visiting order.
  std::vector<std::pair<std::wstring, uint64_t>> Walk(int* result, size_t stopAfter = SIZE_MAX)
  {
    std::vector<std::pair<std::wstring, uint64_t>> seen;
    *result = WalkFolderOnDisk(fixture.Path(), [&](const FolderWalkEntry& file) {
      seen.emplace_back(file.path.substr(fixture.Path().size() + 1), file.size);
      return seen.size() < stopAfter;
    });
    return seen;
  }

  static constexpr uint64_t kFiveGiB = 5ull << 30;
  CFixtureFolder fixture{L"walk"};
};

}  // namespace

TEST_F(FolderWalkTest, VisitsEveryFileBelowWithItsSixtyFourBitSize)
{
  for (LONG skip : {1, 0}) {
    SCOPED_TRACE(skip);
    SkipHiddenSystem flag(skip);
    int result = 0;
    auto seen = Walk(&result);
    EXPECT_EQ(result, 1);
    std::sort(seen.begin(), seen.end());
    std::vector<std::pair<std::wstring, uint64_t>> expected = {
        {L"one\\a", 1}, {L"one\\two\\b", 2}, {L"top.bin", kFiveGiB}};
    if (!skip)
      expected.insert(expected.begin(), {L"hs\\c", 3});  // the protected folder is walked while shown
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(FolderWalkTest, AVisitorThatSaysStopEndsTheWholeWalk)
{
  int result = 1;
  auto seen = Walk(&result, 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen.size(), 1u);
  // A folder that cannot be listed holds nothing and is no failure.
  int visits = 0;
  EXPECT_EQ(WalkFolderOnDisk(fixture / L"missing", [&](const FolderWalkEntry&) { return ++visits, true; }), 1);
  EXPECT_EQ(visits, 0);
}
