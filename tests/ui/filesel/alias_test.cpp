// The two appearances of a folder of the user's documents: below the
// Desktop's My Documents item and below its drive under My Computer.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "FileSelTestSupport.h"
#include "../../common/TestWaits.h"

using namespace filesel_test;

namespace {

class AliasTest : public TreeTest {
 protected:
  void SetUp() override
  {
    wchar_t documents[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, documents, CSIDL_PERSONAL, TRUE));
    folder = std::wstring(documents) + L"\\fsalias" + std::to_wstring(GetCurrentProcessId());
    RemoveFolderTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\Sub").c_str(), nullptr);
    HANDLE file = CreateFileW((folder + L"\\Sub\\f.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "0123456789", 10, &written, nullptr);
    CloseHandle(file);
    file = CreateFileW((folder + L"\\Sub\\g.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    WriteFile(file, "01234", 5, &written, nullptr);
    CloseHandle(file);
    TreeTest::SetUp();
    ASSERT_NE(tree->GetMyDocumentsItem(), nullptr);
  }
  void TearDown() override
  {
    TreeTest::TearDown();
    RemoveFolderTree(folder);
  }

  // The item of a path below the Desktop's My Documents item.
  HTREEITEM DesktopItem(const std::wstring& path)
  {
    HTREEITEM item = tree->GetMyDocumentsItem();
    while (item) {
      FileSelectionItem* record = tree->GetRecord(item);
      if (record && SamePath(record->path, path))
        return item;
      item = ChildForPath(*tree, item, path);
    }
    return nullptr;
  }

  std::wstring folder;
};

}  // namespace

TEST_F(AliasTest, CheckingEitherAppearanceChecksTheOther)
{
  const std::wstring sub = folder + L"\\Sub";
  HTREEITEM computerSide = ItemForPath(*tree, sub);
  HTREEITEM desktopSide = DesktopItem(sub);
  ASSERT_TRUE(computerSide && desktopSide);
  ASSERT_NE(computerSide, desktopSide);
  EXPECT_TRUE(tree->GetRecord(desktopSide)->desktopArea);
  EXPECT_FALSE(tree->GetRecord(computerSide)->desktopArea);

  tree->ToggleItemCheck(computerSide);
  EXPECT_EQ(StateOf(*tree, desktopSide), FCS_CHECKED);
  tree->ToggleItemCheck(desktopSide);
  EXPECT_EQ(StateOf(*tree, desktopSide), FCS_UNCHECKED);
  EXPECT_EQ(StateOf(*tree, computerSide), FCS_UNCHECKED);
}

TEST_F(AliasTest, AMixedAliasTakesTheChangedItemsState)
{
  const std::wstring sub = folder + L"\\Sub";
  HTREEITEM computerSide = ItemForPath(*tree, sub);
  HTREEITEM desktopSide = DesktopItem(sub);
  ASSERT_TRUE(computerSide && desktopSide);
  tree->PopulateChildren(desktopSide);
  // The desktop appearance got ahead: one of its files is checked, the folder
  // mixed.
  FileSelectionItem* file = FileRecord(*tree, desktopSide, sub + L"\\f.txt");
  ASSERT_NE(file, nullptr);
  file->checkState = FCS_CHECKED;
  tree->UpdateAncestors(FCS_CHECKED, desktopSide);
  ASSERT_EQ(StateOf(*tree, desktopSide), FCS_MIXED_UNCHECKED);

  tree->ToggleItemCheck(computerSide);
  ASSERT_EQ(StateOf(*tree, computerSide), FCS_CHECKED);
  EXPECT_EQ(StateOf(*tree, desktopSide), FCS_CHECKED) << "toggling the mixed alias would have unchecked it";
  EXPECT_EQ(file->checkState.load(), FCS_CHECKED);
}

TEST_F(AliasTest, TheDesktopAppearanceIsNeverCountedTwice)
{
  HTREEITEM desktopSide = DesktopItem(folder + L"\\Sub");
  ASSERT_NE(desktopSide, nullptr);
  tree->ToggleItemCheck(desktopSide);
  EXPECT_EQ(StateOf(*tree, ItemForPath(*tree, folder + L"\\Sub")), FCS_CHECKED) << "the computer's appearance";
  PumpPending();
  tree->StopSizeWorker();
  PumpPending();
  host->sizeMessages.clear();
  tree->NotifySelectionChanged(1);
  ASSERT_TRUE(
      WaitUntil([&] { return !host->sizeMessages.empty() && host->sizeMessages.back() == WM_FILESEL_SIZEDONE; }));
  EXPECT_EQ(tree->selectedBytes.load(), 15u);
  EXPECT_EQ(tree->selectedFiles.load(), 2u);
}
