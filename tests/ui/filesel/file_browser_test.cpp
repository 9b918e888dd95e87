// The file list beside the tree: its columns, the drive view, sorting and the
// check boxes of its rows. The picture of both controls with a mixed
// selection is taken where a page hosts them (page_host_test.cpp).
#include <gtest/gtest.h>

#include "FileSelTestSupport.h"
#include "../../common/ListViewTexts.h"

using namespace filesel_test;

namespace {

// B\{small.txt 100, big.txt 5000, mid.dat 1000, Sub1\, Sub2\}
class FileBrowserTest : public TreeTest {
 protected:
  void SetUp() override
  {
    TreeTest::SetUp();
    fixture = new CFixtureFolder(L"browse");
    fixture->Folder(L"B");
    fixture->File(L"B\\small.txt", 100);
    fixture->File(L"B\\big.txt", 5000);
    fixture->File(L"B\\mid.dat", 1000);
    fixture->Folder(L"B\\Sub1");
    fixture->Folder(L"B\\Sub2");
    // A fatal assertion inside a helper returns from that helper only; this wrapper ends SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(AttachList(GetSystemImageList(TRUE), GetSystemImageList(FALSE)));
  }
  void TearDown() override
  {
    // The base class finishes with its controls before the folder they showed is removed. The
    // pointer starts as null, so the delete is harmless if no folder was made.
    TreeTest::TearDown();
    delete fixture;
  }

  void Show(HTREEITEM item) { TreeView_SelectItem(tree->GetHwnd(), item); }

  // Reads the names in row order from the records, not from the cells. For a path without a
  // backslash, npos + 1 wraps to 0 and the whole path is kept.
  std::vector<std::wstring> RowNames()
  {
    std::vector<std::wstring> names;
    int rows = ListView_GetItemCount(list->GetHwnd());
    for (int row = 0; row < rows; ++row) {
      std::wstring path = list->GetRowRecord(row)->path;
      names.push_back(path.substr(path.find_last_of(L'\\') + 1));
    }
    return names;
  }
  std::wstring Cell(int row, int column) { return ListCellText(list->GetHwnd(), row, column); }
  // Sends the host the notification a list view sends its parent when a header is clicked, with no
  // mouse involved. SendMessageW returns only after the host has handled it, so the rows can be
  // read right away.
  void ClickColumn(int column)
  {
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = list->GetHwnd();
    click.hdr.idFrom = 1003;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageW(host->hwnd, WM_NOTIFY, 1003, reinterpret_cast<LPARAM>(&click));
  }

  CFixtureFolder* fixture = nullptr;
};

using Names = std::vector<std::wstring>;

}  // namespace

TEST_F(FileBrowserTest, ColumnsAreInsertedOnceWithTheirWidthsAndAlignment)
{
  HWND header = ListView_GetHeader(list->GetHwnd());
  ASSERT_EQ(Header_GetItemCount(header), 4);
  const struct {
    int width, format;
  } columns[] = {{140, LVCFMT_LEFT}, {90, LVCFMT_RIGHT}, {120, LVCFMT_LEFT}, {120, LVCFMT_LEFT}};
  for (int i = 0; i < 4; ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_FMT;
    ASSERT_TRUE(ListView_GetColumn(list->GetHwnd(), i, &column));
    EXPECT_EQ(column.cx, columns[i].width) << i;
    // The format can hold flags besides the alignment, so only the alignment bits are compared.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[i].format) << i;
  }
  Show(tree->GetMyComputerItem());
  EXPECT_EQ(list->GetColumnMode(), CFileBrowserListView::kDriveColumns);
  EXPECT_EQ(Header_GetItemCount(header), 4) << "a change of mode inserts no column";
  // A change of mode replaces the headers' texts only: widths and alignment
  // stay those of the insertion, the headers' too.
  for (int i = 0; i < 4; ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_FMT;
    ASSERT_TRUE(ListView_GetColumn(list->GetHwnd(), i, &column));
    EXPECT_EQ(column.cx, columns[i].width) << "the widths stay: " << i;
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[i].format) << i;
    // The header control keeps a format of its own, so it is asked separately. The HDF and LVCFMT
    // alignment values are the same numbers, which lets one table serve both.
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    ASSERT_TRUE(Header_GetItem(header, i, &item));
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, columns[i].format) << "header " << i;
  }
}

TEST_F(FileBrowserTest, MyComputerListsFixedDrivesWithTheirSizes)
{
  Show(tree->GetMyComputerItem());
  int rows = ListView_GetItemCount(list->GetHwnd());
  bool sawD = false;
  for (int row = 0; row < rows; ++row) {
    if (list->GetRowRecord(row)->path != L"D:\\")
      continue;
    sawD = true;
    // The sizes depend on the machine, so the cells only have to hold some text.
    EXPECT_FALSE(Cell(row, 2).empty()) << "total size";
    EXPECT_FALSE(Cell(row, 3).empty()) << "free space";
  }
  EXPECT_TRUE(sawD);
}

TEST_F(FileBrowserTest, SizeColumnSortsFoldersFirstThenFlipsWithFoldersLast)
{
  Show(ItemForPath(*tree, *fixture / L"B"));
  ASSERT_EQ(ListView_GetItemCount(list->GetHwnd()), 5);
  const CSortHeaderCtrl& header = list->GetSortHeader();
  EXPECT_EQ(header.GetSortColumn(), 0) << "the arrow stands on the name column from the start";
  EXPECT_TRUE(header.IsAscending());
  // The direction is ascending from the start and a new column keeps it, so this first click gives
  // 100, 1000, 5000 below the folders. The second click on the same column reverses the whole
  // list, the folders included.
  ClickColumn(1);
  EXPECT_EQ(RowNames(), (Names{L"Sub1", L"Sub2", L"small.txt", L"mid.dat", L"big.txt"}));
  EXPECT_EQ(header.GetSortColumn(), 1);
  EXPECT_TRUE(header.IsAscending());
  ClickColumn(1);
  EXPECT_EQ(RowNames(), (Names{L"big.txt", L"mid.dat", L"small.txt", L"Sub2", L"Sub1"}));
  EXPECT_FALSE(header.IsAscending());
  ClickColumn(0);
  // The list and its header each report a column and a direction; both are checked so that the
  // arrow cannot disagree with the rows.
  EXPECT_FALSE(list->IsAscending()) << "a new column keeps the direction";
  EXPECT_EQ(list->GetSortColumn(), 0);
  EXPECT_EQ(header.GetSortColumn(), 0);
  EXPECT_FALSE(header.IsAscending());
}

TEST_F(FileBrowserTest, RowTogglesChangeTheTreeAndDoubleClickOpensASubfolder)
{
  HTREEITEM b = ItemForPath(*tree, *fixture / L"B");
  tree->ToggleItemCheck(b);
  Show(b);
  ClickColumn(0);
  int rows = ListView_GetItemCount(list->GetHwnd());
  int fileRow = -1, folderRow = -1;
  // The rows are looked up by path after the click on the header, since sorting changes their
  // numbers.
  for (int row = 0; row < rows; ++row) {
    std::wstring path = list->GetRowRecord(row)->path;
    if (path.find(L"mid.dat") != std::wstring::npos)
      fileRow = row;
    if (path.find(L"Sub1") != std::wstring::npos)
      folderRow = row;
  }
  ASSERT_GE(fileRow, 0);
  // The space key acts on the focused row, so the focus is set before the key is sent.
  ListView_SetItemState(list->GetHwnd(), fileRow, LVIS_FOCUSED, LVIS_FOCUSED);
  SendMessageW(list->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(list->GetRowRecord(fileRow)->checkState.load(), FCS_UNCHECKED);
  // One unchecked file makes the checked folder a mixed one; toggling it back below removes the
  // last exception and the folder is wholly checked again.
  EXPECT_EQ(StateOf(*tree, b), FCS_MIXED_CHECKED);
  // The state image index starts at bit 12 of the item state, and the list uses the check state's
  // own value as that index.
  UINT shown = ListView_GetItemState(list->GetHwnd(), fileRow, LVIS_STATEIMAGEMASK) >> 12;
  EXPECT_EQ(shown, static_cast<UINT>(FCS_UNCHECKED));
  list->ToggleRow(fileRow);
  EXPECT_EQ(StateOf(*tree, b), FCS_CHECKED);

  RECT cell = {};
  ASSERT_GE(folderRow, 0);
  ListView_GetSubItemRect(list->GetHwnd(), folderRow, 0, LVIR_LABEL, &cell);
  // The point lies 5 pixels inside the label and halfway down the row, in the list's client
  // coordinates, as the rectangle is.
  SendMessageW(list->GetHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2));
  // Opening a subfolder from the list moves the tree's selection, so the result is read there.
  FileSelectionItem* opened = tree->GetRecord(TreeView_GetSelection(tree->GetHwnd()));
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(SamePath(opened->path, *fixture / L"B\\Sub1"));
}

TEST_F(FileBrowserTest, AFileTheFileTypesLeaveOutShowsNoCheckBox)
{
  fixture->Folder(L"F");
  fixture->File(L"F\\keep.txt", 10);
  fixture->File(L"F\\drop.dat", 20);
  fixture->File(L"F\\noext", 30);
  // A folder whose name ends like a left-out file type: the filter must not take away its box.
  fixture->Folder(L"F\\pics.dat");
  HTREEITEM folder = ItemForPath(*tree, *fixture / L"F");
  ASSERT_NE(folder, nullptr);
  tree->ToggleItemCheck(folder);
  Show(folder);
  // Returns the box as the row shows it, not the state in the record. A missing row also yields
  // FCS_NONE, so the added failure tells it from a row without a box.
  auto shown = [&](const wchar_t* name) {
    const std::wstring path = *fixture / L"F\\" + name;
    for (int row = 0, rows = ListView_GetItemCount(list->GetHwnd()); row < rows; ++row)
      if (SamePath(list->GetRowRecord(row)->path, path))
        return static_cast<FileCheckState>(ListView_GetItemState(list->GetHwnd(), row, LVIS_STATEIMAGEMASK) >> 12);
    ADD_FAILURE() << "no row for " << testing::PrintToString(path);
    return FCS_NONE;
  };
  const FileCheckState on = FCS_CHECKED, none = FCS_NONE;
  const struct {
    const char* name;
    int includeMode;
    const wchar_t* list;
    FileCheckState keep, drop, noext, folderNamedLikeAFile;
    // Counts files only, so pics.dat is not among them. Excluding DAT leaves 3 - 1 = 2, whatever
    // the case of the letters; including txt leaves keep.txt alone, as noext has no extension to
    // match.
    uint64_t files;
  } cases[] = {
      {"no list", 0, L"", on, on, on, on, 3},
      {"exclude DAT", 0, L".DAT.", on, none, on, on, 2},
      {"include TXT, none without extension", 1, L".txt.", on, none, none, on, 1},
      {"no list again", 0, L"", on, on, on, on, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree->SetFilters(c.includeMode, c.list);
    // The count has to run to its end under the new filter before its figure is read.
    CountToEnd();
    EXPECT_EQ(tree->selectedFiles.load(), c.files);
    // The rows shown when the file types changed, and rows filled afresh.
    for (int fill = 0; fill < 2; ++fill) {
      if (fill)
        Show(folder);
      EXPECT_EQ(shown(L"keep.txt"), c.keep);
      EXPECT_EQ(shown(L"drop.dat"), c.drop);
      EXPECT_EQ(shown(L"noext"), c.noext);
      EXPECT_EQ(shown(L"pics.dat"), c.folderNamedLikeAFile);
    }
  }
  // A file left out cannot be toggled: its record keeps its state.
  tree->SetFilters(0, L".DAT.");
  CountToEnd();
  const std::wstring drop = *fixture / L"F\\drop.dat";
  for (int row = 0, rows = ListView_GetItemCount(list->GetHwnd()); row < rows; ++row)
    if (SamePath(list->GetRowRecord(row)->path, drop))
      list->ToggleRow(row);
  // The filter hides the box without touching the record: drop.dat is still checked beneath it, so
  // the folder does not turn mixed.
  EXPECT_EQ(FileRecord(*tree, folder, drop)->checkState.load(), FCS_CHECKED);
  EXPECT_EQ(StateOf(*tree, folder), FCS_CHECKED);
  EXPECT_EQ(shown(L"drop.dat"), FCS_NONE);
}

TEST(DriveSpace, ClusterProductIsSixtyFourBits)
{
  const struct {
    // The first product is 2 to the power 32, which would wrap to 0 in 32 bits. The largest count
    // gives 4096 * 4294967295, while the last case fits in 32 bits and must come out the same.
    DWORD sectorsPerCluster, bytesPerSector, clusters;
    uint64_t bytes;
  } cases[] = {
      {8, 512, 1048576, 4294967296ull},          // exactly 4 GiB
      {64, 4096, 3000000, 786432000000ull},      // 732 GiB
      {8, 512, 0xFFFFFFFFu, 17592186040320ull},  // the largest count
      {1, 512, 10, 5120},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DriveBytesFromClusters(c.sectorsPerCluster, c.bytesPerSector, c.clusters), c.bytes);
}
