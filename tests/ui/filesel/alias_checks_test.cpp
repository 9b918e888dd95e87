// A check given to either appearance of the user's documents (below the
// Desktop's My Documents item, or below its drive under My Computer), in the
// tree or in the file list, opened or not: what the counters and the
// collector make of it. Only the computer's appearance is ever counted, so a
// check that does not reach it is lost to the backup.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <functional>

#include "BackupProject.h"
#include "ContentDocument.h"
#include "FileSelTestSupport.h"
#include "SelectionCollector.h"
#include "../../common/TestWaits.h"

using namespace filesel_test;

namespace {

// In the user's documents: top<pid>.txt (100 bytes) and
// fschk<pid>\Sub\{f.txt 10, g.txt 5}.
class AliasChecksTest : public TreeTest {
 protected:
  void SetUp() override
  {
    docs = SpecialFolderPath(CSIDL_PERSONAL);
    ASSERT_FALSE(docs.empty());
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    folder = docs + L"\\fschk" + pid;
    topFile = docs + L"\\top" + pid + L".txt";
    const std::wstring desktop = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
    ASSERT_FALSE(desktop.empty());
    desktopFile = desktop + L"\\desk" + pid + L".txt";
    ASSERT_TRUE(MakeTwoFileFolder(folder));
    ASSERT_TRUE(WriteSizedFile(topFile, 100));
    ASSERT_TRUE(WriteSizedFile(desktopFile, 40));
    TreeTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(AttachList());
  }
  void TearDown() override
  {
    TreeTest::TearDown();
    RemoveFolderTree(folder);
    DeleteFileW(topFile.c_str());
    DeleteFileW(desktopFile.c_str());
  }

  // The appearance below the Desktop's My Documents item.
  HTREEITEM DesktopItem(const std::wstring& path) { return DesktopItemForPath(*tree, path); }
  // The appearance below My Computer, opened down to it.
  HTREEITEM ComputerItem(const std::wstring& path) { return ItemForPath(*tree, path); }

  // A click on the label of a folder: the list shows it.
  void Show(HTREEITEM item)
  {
    ASSERT_NE(item, nullptr);
    TreeView_SelectItem(tree->GetHwnd(), item);
    ASSERT_EQ(list->GetCurrentFolder(), item);
  }
  // A click on the check box of the list's row of that path.
  void ClickRow(const std::wstring& path)
  {
    const int rows = ListView_GetItemCount(list->GetHwnd());
    for (int row = 0; row < rows; ++row) {
      FileSelectionItem* record = list->GetRowRecord(row);
      if (record && SamePath(record->path, path)) {
        ListView_EnsureVisible(list->GetHwnd(), row, FALSE);
        RECT bounds = {}, icon = {};
        ListView_GetItemRect(list->GetHwnd(), row, &bounds, LVIR_BOUNDS);
        ListView_GetItemRect(list->GetHwnd(), row, &icon, LVIR_ICON);
        // The check box stands between the row's left edge and its icon.
        LVHITTESTINFO hit = {};
        hit.pt = {(bounds.left + icon.left) / 2, (bounds.top + bounds.bottom) / 2};
        ListView_HitTest(list->GetHwnd(), &hit);
        ASSERT_TRUE(hit.iItem == row && (hit.flags & LVHT_ONITEMSTATEICON)) << "no check box on the row";
        SendMessageW(list->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
        return;
      }
    }
    ADD_FAILURE() << "no row for " << testing::PrintToString(path);
  }

  // What the backup would copy, relative to the documents folder, sorted.
  std::vector<std::wstring> Collect()
  {
    FoundFileLists lists;
    CSelectionCollector collector(*tree);
    collector.CollectFiles(lists);
    std::vector<std::wstring> paths;
    for (FoundFileRecord* record : lists.front()) {
      std::wstring path = record->path;
      if (PathStartsWith(path, docs))
        paths.push_back(path.substr(docs.size() + 1));
      else
        paths.push_back(path);
    }
    FreeFoundLists(lists);
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  // The state of a file record below both appearances of its folder (opened
  // now where they were not).
  std::pair<FileCheckState, FileCheckState> FileStates(const std::wstring& path)
  {
    const std::wstring parent = path.substr(0, path.find_last_of(L'\\'));
    auto opened = [&](HTREEITEM item) {
      FileSelectionItem* record = tree->GetRecord(item);
      if (record && !record->expanded)
        tree->PopulateChildren(item);
      return item;
    };
    FileSelectionItem* desktop = FileRecord(*tree, opened(DesktopItem(parent)), path);
    FileSelectionItem* computer = FileRecord(*tree, opened(ComputerItem(parent)), path);
    return {desktop ? desktop->checkState.load() : FCS_NONE, computer ? computer->checkState.load() : FCS_NONE};
  }

  using Step = std::function<void()>;
  // Ways of clicking, on the two appearances.
  void DesktopTopFile()
  {
    Show(tree->GetMyDocumentsItem());
    ClickRow(topFile);
  }
  void DesktopSubFile()
  {
    Show(DesktopItem(Sub()));
    ClickRow(Sub() + L"\\f.txt");
  }
  void ComputerSubFile()
  {
    Show(ComputerItem(Sub()));
    ClickRow(Sub() + L"\\f.txt");
  }
  void DesktopSubInTree() { tree->ToggleItemCheck(DesktopItem(Sub())); }
  void ComputerSubInTree() { tree->ToggleItemCheck(ComputerItem(Sub())); }
  void DesktopSubRow()
  {
    Show(DesktopItem(folder));
    ClickRow(Sub());
  }
  std::wstring Sub() const { return folder + L"\\Sub"; }
  // Paths as Collect gives them.
  std::wstring Top() const { return topFile.substr(docs.size() + 1); }
  std::wstring SubFile(const wchar_t* name) const { return Sub().substr(docs.size() + 1) + L"\\" + name; }

  struct WayCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::wstring> collected;
    uint64_t files, bytes;
  };
  // Each case on a tree afresh: the counters, what the collector hands the
  // backup, and both appearances of every fixture file alike.
  void Run(const std::vector<WayCase>& cases)
  {
    for (const WayCase& c : cases) {
      SCOPED_TRACE(c.name);
      tree->ResetContents();
      ASSERT_NE(tree->GetMyDocumentsItem(), nullptr);
      for (const Step& step : c.steps)
        step();
      CountToEnd();
      EXPECT_EQ(tree->selectedFiles.load(), c.files);
      EXPECT_EQ(tree->selectedBytes.load(), c.bytes);
      EXPECT_EQ(Collect(), c.collected);
      for (const std::wstring& file : {topFile, Sub() + L"\\f.txt", Sub() + L"\\g.txt"}) {
        auto states = FileStates(file);
        EXPECT_EQ(states.first, states.second) << testing::PrintToString(file);
      }
    }
  }

  std::wstring docs, folder, topFile, desktopFile;
};

}  // namespace

TEST_F(AliasChecksTest, ACheckOnEitherAppearanceReachesTheCountersAndTheCollector)
{
  auto expandComputer = [&] {
    auto expand = [&](HTREEITEM item) { TreeView_Expand(tree->GetHwnd(), item, TVE_EXPAND); };
    expand(tree->GetMyDocumentsItem());
    expand(tree->GetMyComputerItem());
    for (HTREEITEM drive = tree->GetChild(tree->GetMyComputerItem()); drive; drive = tree->GetNextSiblingItem(drive))
      expand(drive);
  };
  Run({
      {"a file of Documents checked in the list of the Desktop's Documents",
       {[&] { DesktopTopFile(); }},
       {Top()},
       1,
       100},
      {"the same with the Desktop's Documents, My Computer and its drives expanded first",
       {expandComputer, [&] { DesktopTopFile(); }},
       {Top()},
       1,
       100},
      {"the same with the computer's Documents opened first",
       {[&] { tree->PopulateChildren(ComputerItem(docs)); }, [&] { DesktopTopFile(); }},
       {Top()},
       1,
       100},
      {"a file lying on the Desktop checked in the Desktop's own list",
       {[&] {
         Show(tree->GetRoot());
         ClickRow(desktopFile);
       }},
       {desktopFile},
       1,
       40},
      {"a file of a subfolder checked in the Desktop's list", {[&] { DesktopSubFile(); }}, {SubFile(L"f.txt")}, 1, 10},
      {"a file checked in the computer's list", {[&] { ComputerSubFile(); }}, {SubFile(L"f.txt")}, 1, 10},
      {"a folder checked in the Desktop's tree",
       {[&] { DesktopSubInTree(); }},
       {SubFile(L"f.txt"), SubFile(L"g.txt")},
       2,
       15},
      {"a folder checked in the Desktop's list",
       {[&] { DesktopSubRow(); }},
       {SubFile(L"f.txt"), SubFile(L"g.txt")},
       2,
       15},
  });
}

TEST_F(AliasChecksTest, AnUncheckOnEitherAppearanceReachesTheCountersAndTheCollector)
{
  Run({
      {"a file checked and unchecked in the Desktop's list",
       {[&] { DesktopTopFile(); }, [&] { DesktopTopFile(); }},
       {},
       0,
       0},
      {"a folder checked and unchecked in the Desktop's tree",
       {[&] { DesktopSubInTree(); }, [&] { DesktopSubInTree(); }},
       {},
       0,
       0},
      {"a file checked on the Desktop's side, its folder unchecked on the computer's",
       {[&] { DesktopSubFile(); }, [&] { ComputerSubInTree(); }},
       {},
       0,
       0},
      {"a file checked on the computer's side, its folder unchecked on the Desktop's",
       {[&] { ComputerSubFile(); }, [&] { DesktopSubInTree(); }},
       {},
       0,
       0},
      {"a folder checked on the Desktop's side, one of its files unchecked on the computer's",
       {[&] { DesktopSubInTree(); }, [&] { ComputerSubFile(); }},
       {SubFile(L"g.txt")},
       1,
       5},
  });
}

// The schedule's road: the stored selection of a new advanced schedule is
// written from the same records as the collection.
TEST_F(AliasChecksTest, TheStoredSelectionHoldsAFileCheckedOnTheDesktopSide)
{
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring stored = std::wstring(temp) + L"fschk-" + std::to_wstring(GetCurrentProcessId()) + L".xml";
  auto storedText = [&] {
    CBackupProject record;
    record.projectName = L"Notes";
    record.backupType = 2;
    CContentDocument document(1, 0);
    EXPECT_EQ(document.SaveProject(stored.c_str(), tree->GetHwnd(), record), 1);
    const std::string bytes = ReadBytes(stored);
    DeleteFileW(stored.c_str());
    std::wstring text;  // UTF-16 little endian
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      text.push_back(
          static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
  };
  const std::wstring leaf = topFile.substr(docs.size() + 1);
  DesktopTopFile();
  EXPECT_NE(storedText().find(leaf), std::wstring::npos) << "checked";
  DesktopTopFile();
  EXPECT_EQ(storedText().find(leaf), std::wstring::npos) << "unchecked again";
}
