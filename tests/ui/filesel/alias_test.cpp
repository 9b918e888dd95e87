// The two appearances of a folder of the user's documents: below the
// Desktop's My Documents item and below its drive under My Computer.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "FileSelTestSupport.h"
#include "../../common/TestWaits.h"

using namespace filesel_test;

namespace {

// The folder has to lie in the real documents folder, since only paths there show both below My
// Documents and below their drive. It is named after the process id and removed once the tree is
// gone.
class AliasTest : public TreeTest {
 protected:
  void SetUp() override
  {
    const std::wstring documents = SpecialFolderPath(CSIDL_PERSONAL);
    ASSERT_FALSE(documents.empty());
    folder = documents + L"\\fsalias" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(MakeTwoFileFolder(folder));
    TreeTest::SetUp();
    ASSERT_NE(tree->GetMyDocumentsItem(), nullptr);
  }
  void TearDown() override
  {
    TreeTest::TearDown();
    RemoveFolderTree(folder);
  }

  // The item of a path below the Desktop's My Documents item.
  HTREEITEM DesktopItem(const std::wstring& path) { return DesktopItemForPath(*tree, path); }

  std::wstring folder;
};

}  // namespace

TEST_F(AliasTest, CheckingEitherAppearanceChecksTheOther)
{
  const std::wstring sub = folder + L"\\Sub";
  // ItemForPath gives the item below My Computer. Both items are fetched before any toggle, so
  // each later state is read from an item that already existed when the other changed.
  HTREEITEM computerSide = ItemForPath(*tree, sub);
  HTREEITEM desktopSide = DesktopItem(sub);
  ASSERT_TRUE(computerSide && desktopSide);
  ASSERT_NE(computerSide, desktopSide);
  EXPECT_TRUE(tree->GetRecord(desktopSide)->desktopArea);
  EXPECT_FALSE(tree->GetRecord(computerSide)->desktopArea);

  tree->ToggleItemCheck(computerSide);
  EXPECT_EQ(StateOf(*tree, desktopSide), FCS_CHECKED);
  // This toggle also proves that the first one arrived: had the desktop item stayed unchecked,
  // toggling it would check it instead of leaving both unchecked.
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
  // The state is written straight into the record, not toggled, so the computer's item stays
  // unchecked and the two sides differ. With f.txt checked and g.txt not, UpdateAncestors makes
  // Sub mixed.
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
  CountToEnd();
  // Sub holds f.txt with 10 bytes and g.txt with 5. Counting both appearances would give 30 bytes
  // in 4 files.
  EXPECT_EQ(tree->selectedBytes.load(), 15u);
  EXPECT_EQ(tree->selectedFiles.load(), 2u);
}
