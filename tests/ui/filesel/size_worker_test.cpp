// The size worker: totals of what the tree has checked, its filters, and the
// order of its messages when a count is stopped and started again.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>

#include "FileSelTestSupport.h"
#include "ShellHelper.h"
#include "../../common/TestWaits.h"

using namespace filesel_test;

namespace {

// S\docs\{a.jpg 1000, b.JPG 2000, c.txt 300, noext 50, sub\d.jpg 4000},
// S\hs.jpg 700 (hidden and system)
class SizeWorkerTest : public TreeTest {
 protected:
  void SetUp() override
  {
    TreeTest::SetUp();
    fixture = new CFixtureFolder(L"sizes");
    fixture->Folder(L"docs");
    fixture->File(L"docs\\a.jpg", 1000);
    fixture->File(L"docs\\b.JPG", 2000);
    fixture->File(L"docs\\c.txt", 300);
    fixture->File(L"docs\\noext", 50);
    fixture->Folder(L"docs\\sub");
    fixture->File(L"docs\\sub\\d.jpg", 4000);
    fixture->File(L"hs.jpg", 700, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    savedSkip = g_bSkipHiddenSystemFiles.load();
    g_bSkipHiddenSystemFiles.store(1);
  }
  void TearDown() override
  {
    TreeTest::TearDown();
    g_bSkipHiddenSystemFiles.store(savedSkip);
    delete fixture;
  }

  HTREEITEM Item(const wchar_t* relative) { return ItemForPath(*tree, *fixture / relative); }

  CFixtureFolder* fixture = nullptr;
  LONG savedSkip = 0;
};

}  // namespace

TEST_F(SizeWorkerTest, UnexpandedCheckedFolderIsWalkedOnDiskThroughTheFilters)
{
  const struct {
    const char* name;
    int includeMode;
    const wchar_t* list;
    uint64_t bytes, files;
  } cases[] = {
      {"no list", 0, L"", 7350, 5},
      {"include JPG, any case, no file without extension", 1, L".jpg.", 7000, 3},
      {"exclude JPG keeps the file without extension", 0, L".JPG.", 350, 2},
      {"exclude TXT and BAK", 0, L".TXT.BAK.", 7050, 4},
      {"include a list matching nothing", 1, L".PNG.", 0, 0},
  };
  HTREEITEM folder = ItemForPath(*tree, fixture->Path());
  ASSERT_NE(folder, nullptr);
  tree->ToggleItemCheck(folder);
  HTREEITEM docs = ChildForPath(*tree, folder, *fixture / L"docs");
  ASSERT_NE(docs, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree->SetFilters(c.includeMode, c.list);
    CountToEnd();
    EXPECT_EQ(tree->selectedBytes.load(), c.bytes);
    EXPECT_EQ(tree->selectedFiles.load(), c.files);
    EXPECT_EQ(tree->anyFilePassed.load(), c.files ? 1u : 0u);
    EXPECT_EQ(tree->GetRecord(docs)->size.load(), c.bytes) << "a checked folder keeps its total";
  }
  EXPECT_EQ(tree->GetChild(docs), nullptr) << "the counts did not need to open docs";
}

TEST_F(SizeWorkerTest, CountsUseTheApplicationsFiltersAsTheyStandWhenACountStarts)
{
  // The filters as the options dialog stores them: include JPG, exclude TXT.
  FilterLists application;
  int includeMode = -1;
  ASSERT_EQ(
      LoadFiltersIntoSettingsFile(L"P:\\testdata\\filesel\\filters-jpg-or-not-txt.xml", application, &includeMode), 1);
  ASSERT_EQ(includeMode, 1);
  tree->filterLists = &application;
  tree->ToggleItemCheck(Item(L"docs"));
  CountToEnd();
  EXPECT_EQ(tree->selectedBytes.load(), 1000u + 2000u + 4000u);
  EXPECT_EQ(tree->selectedFiles.load(), 3u);
  EXPECT_EQ(tree->includeList, L".JPG.");
  EXPECT_TRUE(tree->excludeList.empty()) << "only the list in force is taken";

  // The options dialog switches to the exclude list and asks for a recount.
  application.includeMode = 0;
  CountToEnd();
  EXPECT_EQ(tree->selectedBytes.load(), 1000u + 2000u + 50u + 4000u);
  EXPECT_EQ(tree->selectedFiles.load(), 4u);
  EXPECT_EQ(tree->excludeList, L".TXT.");

  // Without filters every file counts.
  tree->filterLists = nullptr;
  CountToEnd();
  EXPECT_EQ(tree->selectedFiles.load(), 5u);
  EXPECT_EQ(tree->hasFilterList, 0u);
}

TEST_F(SizeWorkerTest, HiddenSystemFilesCountOnlyWhileTheShellShowsThem)
{
  HTREEITEM folder = ItemForPath(*tree, fixture->Path());
  ASSERT_NE(folder, nullptr);
  tree->PopulateChildren(folder);
  // Unexpanded: the folder is walked on disk, where the flag applies too.
  for (int skip : {1, 0}) {
    SCOPED_TRACE(skip);
    g_bSkipHiddenSystemFiles.store(skip);
    tree->ResetContents();
    HTREEITEM fresh = ItemForPath(*tree, fixture->Path());
    ASSERT_NE(fresh, nullptr);
    tree->ToggleItemCheck(fresh);
    CountToEnd();
    EXPECT_EQ(tree->selectedBytes.load(), skip ? 7350u : 8050u);
    EXPECT_EQ(FileRecord(*tree, fresh, *fixture / L"hs.jpg") != nullptr, skip == 0) << "file records follow the flag";
  }
}

TEST_F(SizeWorkerTest, ExpandedFolderCountsItsCheckedRecordsAndWalksUnexpandedChildren)
{
  HTREEITEM docs = Item(L"docs");
  ASSERT_NE(docs, nullptr);
  tree->PopulateChildren(docs);
  tree->ToggleItemCheck(docs);
  FileSelectionItem* c = FileRecord(*tree, docs, *fixture / L"docs\\c.txt");
  ASSERT_NE(c, nullptr);
  c->checkState = FCS_UNCHECKED;
  tree->UpdateAncestors(FCS_UNCHECKED, docs);
  ASSERT_EQ(StateOf(*tree, docs), FCS_MIXED_CHECKED);
  CountToEnd();
  EXPECT_EQ(tree->selectedBytes.load(), 1000u + 2000u + 50u + 4000u);
  EXPECT_EQ(tree->selectedFiles.load(), 4u);
}

TEST_F(SizeWorkerTest, AFileThatCannotBeReadIsSkippedAndTheCountGoesOn)
{
  HTREEITEM docs = Item(L"docs");
  ASSERT_NE(docs, nullptr);
  tree->PopulateChildren(docs);
  tree->ToggleItemCheck(docs);
  // One record vanished from disk, and one whose name the shell cannot give:
  // the files after them in the folder still count.
  FileSelectionItem* a = FileRecord(*tree, docs, *fixture / L"docs\\a.jpg");
  FileSelectionItem* b = FileRecord(*tree, docs, *fixture / L"docs\\b.JPG");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(DeleteFileW(a->path.c_str()));
  a->sizeKnown = 0;
  CItemIdList unknown(static_cast<LPITEMIDLIST>(CoTaskMemAlloc(8)));
  ASSERT_TRUE(unknown);
  const BYTE unknownItem[8] = {6, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0, 0};
  memcpy(unknown.Get(), unknownItem, sizeof(unknownItem));
  const CItemIdList replaced(b->absolutePidl);
  b->absolutePidl = unknown.Detach();
  b->sizeKnown = 0;
  CountToEnd();
  EXPECT_EQ(tree->selectedBytes.load(), 300u + 50u + 4000u);
  EXPECT_EQ(tree->selectedFiles.load(), 3u);
}

TEST_F(SizeWorkerTest, UncheckingEverythingEndsWithNothingSelected)
{
  HTREEITEM docs = Item(L"docs");
  tree->ToggleItemCheck(docs);
  CountToEnd();
  ASSERT_GT(tree->selectedFiles.load(), 0u);
  tree->ToggleItemCheck(docs);
  CountToEnd();
  EXPECT_EQ(tree->selectedBytes.load(), 0u);
  EXPECT_EQ(tree->selectedFiles.load(), 0u);
  EXPECT_EQ(tree->anyFilePassed.load(), 0u);
}

TEST_F(SizeWorkerTest, AStoppedCountReportsItsEndBeforeTheNextCountStarts)
{
  for (int i = 0; i < 40; ++i)
    fixture->File((L"docs\\sub\\many" + std::to_wstring(i) + L".dat").c_str(), 10);
  tree->ToggleItemCheck(Item(L"docs"));
  PumpPending();
  tree->StopSizeWorker();
  // The stopped count's last notices may still be queued: they belong to it.
  PumpPending();
  host->sizeMessages.clear();
  // The worker cannot read the tree before the UI thread pumps, so the stop
  // reaches it at its first file.
  ASSERT_EQ(tree->Start(), 1);
  tree->StopSizeWorker();
  PumpPending();
  EXPECT_LE(tree->selectedFiles.load(), 1u);
  tree->NotifySelectionChanged(1);
  ASSERT_TRUE(
      WaitUntil([&] { return host->sizeMessages.size() >= 4 && host->sizeMessages.back() == WM_FILESEL_SIZEDONE; }));
  const std::vector<UINT> expected = {WM_FILESEL_SIZEPROGRESS, WM_FILESEL_SIZEDONE, WM_FILESEL_SIZEPROGRESS,
                                      WM_FILESEL_SIZEDONE};
  EXPECT_EQ(host->sizeMessages, expected);
  EXPECT_EQ(tree->selectedFiles.load(), 45u);
}

// Files of a MiB and more each pass the progress step: the worker still
// posts no more than one progress message in its interval (50 ms), so that
// a click posted behind them does not wait for thousands.
TEST_F(SizeWorkerTest, LargeFilesPostProgressAtMostOnceInItsInterval)
{
  constexpr int kFiles = 500;
  fixture->Folder(L"big");
  for (int i = 0; i < kFiles; ++i)
    fixture->File((L"big\\f" + std::to_wstring(i) + L".dat").c_str(), 2ULL << 20);
  tree->ToggleItemCheck(Item(L"big"));
  const DWORD started = GetTickCount();
  CountToEnd();
  const DWORD elapsed = GetTickCount() - started;
  EXPECT_EQ(tree->selectedFiles.load(), static_cast<uint64_t>(kFiles));
  const auto progress = std::count(host->sizeMessages.begin(), host->sizeMessages.end(), WM_FILESEL_SIZEPROGRESS);
  // The start of the count, then one at most each 50 ms.
  EXPECT_LE(progress, 2 + static_cast<long>(elapsed / 50)) << "in " << elapsed << " ms";
}

TEST(SizeWorkerFilters, ExtensionSizeAndArchiveTests)
{
  CoInitialize(nullptr);
  {
    CTestTree tree;
    const struct {
      int includeMode;
      const wchar_t* list;
      const wchar_t* path;
      bool passes;
    } extensionCases[] = {
        {1, L".jpg.png.", L"D:\\x\\a.JPG", true}, {1, L".JPG.", L"D:\\x\\a.jpeg", false},
        {1, L".JPG.", L"D:\\x\\noext", false},    {0, L".JPG.", L"D:\\x\\noext", true},
        {0, L".BAK.", L"D:\\x\\a.bak", false},    {0, L".BAK.", L"D:\\x.y\\a", true},
        {0, L"", L"D:\\x\\a.bak", true},          {1, L"", L"D:\\x\\noext", true},
    };
    for (const auto& c : extensionCases) {
      tree.SetFilters(c.includeMode, c.list);
      tree.LoadFilterLists(tree.filterLists);
      EXPECT_EQ(tree.PassesExtensionFilter(c.path), c.passes) << c.list << " " << c.path;
    }
    EXPECT_TRUE(tree.PassesSizeLimits(0)) << "no limit by default";
    tree.minFileSize = 1024;
    EXPECT_FALSE(tree.PassesSizeLimits(1023));
    EXPECT_TRUE(tree.PassesSizeLimits(1024));
    tree.maxFileSize = 2048;
    EXPECT_FALSE(tree.PassesSizeLimits(2049));
    const struct {
      uint32_t mode;
      DWORD attributes;
      bool passes;
    } archiveCases[] = {
        {0, 0, true}, {1, 0, false}, {2, 0, false}, {2, FILE_ATTRIBUTE_ARCHIVE, true}, {3, 0, true},
    };
    for (const auto& c : archiveCases) {
      tree.archiveMode = c.mode;
      EXPECT_EQ(tree.PassesArchiveTest(c.attributes), c.passes) << c.mode << " " << c.attributes;
    }
  }
  CoUninitialize();
}
