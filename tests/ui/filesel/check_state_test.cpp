// Check-state rules of the file-selection tree over the real tree-view control
// and shell namespace, on a folder of known content on drive D:.
#include <gtest/gtest.h>

#include <map>

#include "FileSelTestSupport.h"

using namespace filesel_test;

TEST(ToggleCheckState, FollowsTheToggleRule)
{
  const struct {
    FileCheckState from, to;
  } cases[] = {
      {FCS_UNCHECKED, FCS_CHECKED},       {FCS_CHECKED, FCS_UNCHECKED}, {FCS_MIXED_UNCHECKED, FCS_UNCHECKED},
      {FCS_MIXED_CHECKED, FCS_UNCHECKED}, {FCS_NONE, FCS_NONE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToggleCheckState(c.from), c.to) << "from " << c.from;
}

namespace {

// R\A\{a1.txt, a2.txt, B\b1.txt}, R\Only\Child\ (Only has no files), R\r.txt
class CheckStateTest : public TreeTest {
 protected:
  void SetUp() override
  {
    TreeTest::SetUp();
    fixture = new CFixtureFolder(L"checks");
    fixture->Folder(L"A");
    fixture->File(L"A\\a1.txt", 10);
    fixture->File(L"A\\a2.txt", 20);
    fixture->Folder(L"A\\B");
    fixture->File(L"A\\B\\b1.txt", 5);
    fixture->Folder(L"Only");
    fixture->Folder(L"Only\\Child");
    fixture->File(L"r.txt", 1);
    ASSERT_NO_FATAL_FAILURE(AttachList());
    root = ItemForPath(*tree, fixture->Path());
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override
  {
    TreeTest::TearDown();
    delete fixture;
  }

  HTREEITEM Item(const wchar_t* relative) { return ItemForPath(*tree, *fixture / relative); }

  // Toggles a file as a click on its row in the list does.
  void ToggleFile(const wchar_t* folder, const wchar_t* file)
  {
    HTREEITEM item = Item(folder);
    ASSERT_NE(item, nullptr);
    TreeView_SelectItem(tree->GetHwnd(), item);
    std::wstring path = *fixture / file;
    int rows = ListView_GetItemCount(list->GetHwnd());
    for (int row = 0; row < rows; ++row) {
      FileSelectionItem* record = list->GetRowRecord(row);
      if (record && _wcsicmp(record->path.c_str(), path.c_str()) == 0) {
        list->ToggleRow(row);
        return;
      }
    }
    FAIL() << "no row for the file";
  }

  // State of a folder item or of a file record ("A\\a1.txt").
  FileCheckState State(const wchar_t* relative)
  {
    std::wstring path = *fixture / relative;
    if (HTREEITEM item = ItemForPath(*tree, path)) {
      EXPECT_EQ(ShownState(*tree, item), StateOf(*tree, item)) << "shown state differs for a folder";
      return StateOf(*tree, item);
    }
    std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    HTREEITEM parent = ItemForPath(*tree, folder);
    FileSelectionItem* file = parent ? FileRecord(*tree, parent, path) : nullptr;
    return file ? file->checkState.load() : FCS_NONE;
  }

  CFixtureFolder* fixture = nullptr;
  HTREEITEM root = nullptr;
};

struct Step {
  const wchar_t* folder;  // the folder toggled, or the folder of the file toggled
  const wchar_t* file;    // null: toggle the folder itself
  std::map<std::wstring, FileCheckState> expected;
};

}  // namespace

TEST_F(CheckStateTest, TransitionsFollowTheSubtreeAndAncestorRules)
{
  // The fixture's own folder stands for the grandparent: it also holds r.txt.
  const Step steps[] = {
      // Checking a folder checks what exists below it; its parent turns mixed.
      {L"A",
       nullptr,
       {{L"A", FCS_CHECKED},
        {L"A\\a1.txt", FCS_CHECKED},
        {L"A\\a2.txt", FCS_CHECKED},
        {L"A\\B", FCS_CHECKED},
        {L"", FCS_MIXED_UNCHECKED},
        {L"Only", FCS_UNCHECKED}}},
      // A folder opened below a checked folder takes its state, files too.
      {nullptr, nullptr, {{L"A\\B\\b1.txt", FCS_CHECKED}}},
      // Unchecking a file below it makes the folder mixed (checked).
      {L"A",
       L"A\\a1.txt",
       {{L"A\\a1.txt", FCS_UNCHECKED},
        {L"A", FCS_MIXED_CHECKED},
        {L"A\\a2.txt", FCS_CHECKED},
        {L"", FCS_MIXED_UNCHECKED}}},
      // Checking it again resolves the folder back to checked.
      {L"A", L"A\\a1.txt", {{L"A\\a1.txt", FCS_CHECKED}, {L"A", FCS_CHECKED}, {L"", FCS_MIXED_UNCHECKED}}},
      // The only child of an unchecked folder without files: the parent turns
      // checked; the grandparent stays mixed while r.txt is unchecked.
      {L"Only\\Child", nullptr, {{L"Only\\Child", FCS_CHECKED}, {L"Only", FCS_CHECKED}, {L"", FCS_MIXED_UNCHECKED}}},
      // With r.txt checked too, everything below the grandparent is checked.
      {L"", L"r.txt", {{L"r.txt", FCS_CHECKED}, {L"", FCS_CHECKED}}},
      // Unchecking a folder under a checked parent: the parent becomes mixed
      // (checked) and its other children keep their state.
      {L"A\\B",
       nullptr,
       {{L"A\\B", FCS_UNCHECKED},
        {L"A\\B\\b1.txt", FCS_UNCHECKED},
        {L"A", FCS_MIXED_CHECKED},
        {L"A\\a1.txt", FCS_CHECKED},
        {L"", FCS_MIXED_CHECKED}}},
      // Toggling a mixed folder unchecks it and everything below it.
      {L"A",
       nullptr,
       {{L"A", FCS_UNCHECKED},
        {L"A\\a1.txt", FCS_UNCHECKED},
        {L"A\\B", FCS_UNCHECKED},
        {L"A\\B\\b1.txt", FCS_UNCHECKED},
        {L"", FCS_MIXED_CHECKED},
        {L"Only", FCS_CHECKED}}},
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << index++);
    if (step.folder && step.file) {
      ToggleFile(step.folder, step.file);
    } else if (step.folder) {
      ASSERT_EQ(tree->ToggleItemCheck(*step.folder ? Item(step.folder) : root), 1);
    }
    for (const auto& [relative, state] : step.expected) {
      FileCheckState actual = relative.empty() ? StateOf(*tree, root) : State(relative.c_str());
      EXPECT_EQ(actual, state) << "at " << std::string(relative.begin(), relative.end());
    }
  }
}

TEST_F(CheckStateTest, SpaceTogglesTheCaretAndCtrlSpaceIsLeftToTheControl)
{
  HTREEITEM a = Item(L"A");
  TreeView_SelectItem(tree->GetHwnd(), a);
  SendMessageW(tree->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(StateOf(*tree, a), FCS_CHECKED);

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(tree->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(StateOf(*tree, a), FCS_CHECKED);

  // An item without a box (My Computer) keeps none.
  HTREEITEM computer = tree->GetMyComputerItem();
  TreeView_SelectItem(tree->GetHwnd(), computer);
  SendMessageW(tree->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(StateOf(*tree, computer), FCS_NONE);
  EXPECT_EQ(ShownState(*tree, computer), FCS_NONE);
}

TEST_F(CheckStateTest, BoxesOnlyOnPlainFileSystemFolders)
{
  EXPECT_EQ(StateOf(*tree, tree->GetRoot()), FCS_NONE);
  EXPECT_EQ(StateOf(*tree, tree->GetMyComputerItem()), FCS_NONE);
  HTREEITEM drive = ItemForPath(*tree, L"D:\\");
  ASSERT_NE(drive, nullptr);
  EXPECT_NE(StateOf(*tree, drive), FCS_NONE);
}

TEST_F(CheckStateTest, ResetStartsAfreshWithNothingChecked)
{
  ASSERT_EQ(tree->ToggleItemCheck(Item(L"A")), 1);
  tree->ResetContents();
  EXPECT_EQ(State(L"A"), FCS_UNCHECKED);
  EXPECT_EQ(tree->selectedBytes.load(), 0u);
}
