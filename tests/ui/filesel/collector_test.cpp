// The collector of the advanced selection: what one walk of the checked tree
// hands the copy engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "FileSelTestSupport.h"
#include "SelectionCollector.h"
#include "Files.h"
#include "ShellHelper.h"

using namespace filesel_test;

namespace {

// C\{photo.jpg 10, photo.jpeg 11, notes.bak 12, README 13, deep\inner.jpg 14},
// M\{keep.txt 15, drop.txt 16, sub\s.txt 17}
class CollectorTest : public TreeTest {
 protected:
  void SetUp() override
  {
    // Each file has its own size, from 10 to 17 bytes, so that a size limit can single out
    // particular files.
    TreeTest::SetUp();
    fixture = new CFixtureFolder(L"collect");
    fixture->Folder(L"C");
    fixture->File(L"C\\photo.jpg", 10);
    fixture->File(L"C\\photo.jpeg", 11);
    fixture->File(L"C\\notes.bak", 12);
    fixture->File(L"C\\README", 13);
    fixture->Folder(L"C\\deep");
    fixture->File(L"C\\deep\\inner.jpg", 14);
    fixture->Folder(L"M");
    fixture->File(L"M\\keep.txt", 15);
    fixture->File(L"M\\drop.txt", 16);
    fixture->Folder(L"M\\sub");
    fixture->File(L"M\\sub\\s.txt", 17);
    top = ItemForPath(*tree, fixture->Path());
    ASSERT_NE(top, nullptr);
    // Opening the top level gives C and M their items but leaves both closed, so each test decides
    // whether they are opened before being checked.
    tree->PopulateChildren(top);
  }
  void TearDown() override
  {
    TreeTest::TearDown();
    delete fixture;
  }

  // The collected paths relative to the fixture, sorted.
  std::vector<std::wstring> Collect()
  {
    FoundFileLists lists;
    CSelectionCollector collector(*tree);
    EXPECT_EQ(collector.CollectFiles(lists), 1);
    // This holds even when nothing is checked: the one inner list is then empty but present, which
    // front() below relies on.
    EXPECT_EQ(lists.size(), 1u) << "one inner list per collection";
    std::vector<std::wstring> paths;
    for (FoundFileRecord* record : lists.front()) {
      EXPECT_EQ(record->kind, kFoundFile);
      std::wstring path = record->path;
      paths.push_back(path.substr(fixture->Path().size() + 1));
    }
    // The paths were copied into strings above, so the records can be freed before the result is
    // sorted and returned.
    FreeFoundLists(lists);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  HTREEITEM Item(const wchar_t* relative) { return ItemForPath(*tree, *fixture / relative); }

  CFixtureFolder* fixture = nullptr;
  HTREEITEM top = nullptr;
};

using Paths = std::vector<std::wstring>;

}  // namespace

TEST_F(CollectorTest, FullyCheckedUnexpandedFolderIsCollectedFromDiskThroughTheExtensionRules)
{
  HTREEITEM c = Item(L"C");
  ASSERT_NE(c, nullptr);
  // Checked through the state rules without opening the folder.
  tree->ApplyCheckChange(c);
  // With no child items below C, the names collected can only come from the disk.
  ASSERT_EQ(tree->GetChild(c), nullptr);
  // Extensions are matched whole between the dots: .JPG. takes photo.jpg but not photo.jpeg.
  // README has no extension, so the include list leaves it out and the exclude list keeps it.
  const struct {
    const char* name;
    int includeMode;
    const wchar_t* list;
    Paths expected;
  } cases[] = {
      {"no list", 0, L"", {L"C\\README", L"C\\deep\\inner.jpg", L"C\\notes.bak", L"C\\photo.jpeg", L"C\\photo.jpg"}},
      {"include JPG", 1, L".JPG.", {L"C\\deep\\inner.jpg", L"C\\photo.jpg"}},
      {"exclude BAK keeps the file without extension",
       0,
       L".BAK.",
       {L"C\\README", L"C\\deep\\inner.jpg", L"C\\photo.jpeg", L"C\\photo.jpg"}},
  };
  for (const auto& rule : cases) {
    SCOPED_TRACE(rule.name);
    tree->SetFilters(rule.includeMode, rule.list);
    EXPECT_EQ(Collect(), rule.expected);
  }
}

TEST_F(CollectorTest, MixedFolderGivesItsCheckedRecordsAndItsCheckedSubfolders)
{
  HTREEITEM m = Item(L"M");
  ASSERT_NE(m, nullptr);
  // M is opened before it is checked, so that its file records exist and take the check. Then
  // drop.txt alone is unchecked and UpdateAncestors works out the mixed state. The subfolder sub
  // stays closed, and its s.txt is still expected.
  tree->PopulateChildren(m);
  tree->ApplyCheckChange(m);
  FileSelectionItem* drop = FileRecord(*tree, m, *fixture / L"M\\drop.txt");
  ASSERT_NE(drop, nullptr);
  drop->checkState = FCS_UNCHECKED;
  tree->UpdateAncestors(FCS_UNCHECKED, m);
  ASSERT_EQ(StateOf(*tree, m), FCS_MIXED_CHECKED);
  EXPECT_EQ(Collect(), (Paths{L"M\\keep.txt", L"M\\sub\\s.txt"}));
}

TEST_F(CollectorTest, NothingCheckedCollectsAnEmptyList) { EXPECT_EQ(Collect(), Paths{}); }

TEST_F(CollectorTest, SizeLimitsAndArchiveModeFilterTheDiskWalk)
{
  tree->ApplyCheckChange(Item(L"C"));
  // Both limits are inclusive: 12 and 13 bytes stay, while 10 and 11 fall below and the 14 bytes
  // of deep\inner.jpg lie above.
  tree->minFileSize = 12;
  tree->maxFileSize = 13;
  EXPECT_EQ(Collect(), (Paths{L"C\\README", L"C\\notes.bak"}));
  tree->minFileSize = tree->maxFileSize = CSelectionFilter::kNoSizeLimit;
  // The archive attribute cannot be cleared on the test's drives: the
  // collection is checked to take the tree's incremental mode.
  for (uint32_t mode : {2u, 0u}) {
    tree->archiveMode = mode;
    CSelectionCollector collector(*tree);
    FoundFileLists lists;
    ASSERT_EQ(collector.CollectFiles(lists), 1);
    FreeFoundLists(lists);
    // A file without the archive attribute passes only in mode 0, and one that has it passes in
    // both modes. The question comes after CollectFiles, which takes the mode from the tree.
    EXPECT_EQ(collector.PassesArchiveTest(FILE_ATTRIBUTE_NORMAL), mode == 0) << mode;
    EXPECT_TRUE(collector.PassesArchiveTest(FILE_ATTRIBUTE_ARCHIVE)) << mode;
  }
}

TEST_F(CollectorTest, PathsTooLongForTheCopyAreCollectedWholeNotCut)
{
  // L\<folders>\{fits.txt, a name that takes the path past MAX_PATH}: the
  // copy takes the long one whole, so it must be collected whole.
  std::wstring relative = L"L";
  fixture->Folder(relative.c_str());
  // Each turn adds 41 characters, so the two lengths together end between 200 and 240. With its
  // separators, fits.txt then reaches at most 250 characters, below MAX_PATH, while the long name
  // passes kFoundPathChars by at least 6.
  while (fixture->Path().size() + relative.size() < 200) {
    relative += L"\\" + std::wstring(40, L'd');
    fixture->Folder(relative.c_str());
  }
  const std::wstring fits = relative + L"\\fits.txt";
  const std::wstring tooLong = relative + L"\\" + std::wstring(kFoundPathChars - 200, L'x') + L".txt";
  fixture->File(fits.c_str(), 1);
  fixture->File(tooLong.c_str(), 1);
  ASSERT_TRUE(IsExistingFile((*fixture / tooLong.c_str()).c_str())) << "the test drive takes long paths";
  ASSERT_GE((*fixture / tooLong.c_str()).size(), static_cast<size_t>(kFoundPathChars));
  // SetUp opened the top folder before L was made, so the tree starts afresh to find it. The
  // handle in top must not be used after this.
  tree->ResetContents();
  HTREEITEM l = ItemForPath(*tree, *fixture / L"L");
  ASSERT_NE(l, nullptr);
  tree->ApplyCheckChange(l);
  EXPECT_EQ(Collect(), (Paths{fits, tooLong}));
}
