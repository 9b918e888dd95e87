// The backup history's list: availability of each row, sorting by column,
// the notices it posts to its parent, updates, and the lifetime of its rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackupFileListView.h"
#include "HistoryTestSupport.h"
#include "../../common/ListViewTexts.h"
#include "../../common/OffScreenWindow.h"

using namespace history_test;

namespace {

// Runs CBackupFileListView as a real list control under an off-screen parent and looks at it from
// both sides, through its own methods and through list-view messages. ParentProc hands each
// WM_NOTIFY to the view in g_view, which is how header clicks and icon requests get back to it,
// and keeps the application messages in g_posted. MakeList sets g_view before the control is
// created, so that early notices already find the view. Posted notices arrive only when Pump
// dispatches them, so a test pumps before it counts.
CBackupFileListView* g_view = nullptr;
// False plays a parent that hands no notices back. SetUp sets it to true again, so a test may
// leave it changed.
bool g_forwardNotices = true;
std::vector<UINT> g_posted;

// A window procedure is a plain function, so it reaches the test's state through globals.
// OnParentNotify says whether the notice was the view's; if it was, its result has to go back to
// the control, and otherwise the default handling follows.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_NOTIFY && g_view != nullptr && g_forwardNotices) {
    LRESULT result = 0;
    if (g_view->OnParentNotify(reinterpret_cast<NMHDR*>(lParam), result))
      return result;
  }
  // The numbers are kept in order of arrival, and the message still goes on to the default
  // procedure.
  if (message >= WM_APP)
    g_posted.push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

class BackupFileListViewTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_parent = CreateOffScreenParent(L"UvBackupListParent", ParentProc, 500, 300);
    ASSERT_NE(m_parent, nullptr);
    m_folder = ScratchFolder(L"list");
    g_posted.clear();
    g_forwardNotices = true;
  }
  void TearDown() override
  {
    // The view is a local of the test body and is gone by now. Destroying the parent can still
    // send notices, which must not reach it through this pointer.
    g_view = nullptr;
    DestroyWindow(m_parent);
    EmptyFolder(m_folder);
  }

  // Returns a value, so it can only use EXPECT: a failed ASSERT returns without one and does not
  // compile here. The view has to outlive its use through g_view.
  HWND MakeList(CBackupFileListView& view)
  {
    g_view = &view;
    const RECT rect = {0, 0, 440, 240};
    HWND list = view.Create(m_parent, rect);
    EXPECT_NE(list, nullptr);
    return list;
  }
  // Empties this thread's queue and returns without waiting for more. Messages are dispatched but
  // not translated, so key messages produce no characters.
  static void Pump()
  {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
  }
  static std::vector<std::wstring> Names(HWND list) { return ListColumnTexts(list); }
  // Asking for the image makes the control request it from its parent, so the answer is right only
  // while g_view is set and notices are forwarded.
  static int Icon(HWND list, int row)
  {
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
  }
  int PostedCount(UINT message) const
  {
    int count = 0;
    for (UINT posted : g_posted)
      count += posted == message ? 1 : 0;
    return count;
  }
  // The record has no set file, so rows added here are unavailable, and they all share one GUID. A
  // failed ASSERT leaves only this helper; the test itself goes on.
  void Add(CBackupFileListView& view, const wchar_t* name, LONGLONG size, LONGLONG time)
  {
    auto record = MakeRecord({name, L"{00000000-0000-0000-0000-000000000001}", L"Q:\\", L"", size, time});
    ASSERT_EQ(view.AddItem(*record), 1);
  }

  HWND m_parent = nullptr;
  std::wstring m_folder;
};

TEST_F(BackupFileListViewTest, ColumnsAndColours)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  // A COLORREF holds blue, green and red from the high byte down, so this is RGB(214, 225, 255).
  // The text background has to match, or the cells would stand out from the list.
  EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), 0xFFE1D6);
  EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), 0xFFE1D6);
  EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
  const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
  // The view type is a field of several bits, so it is masked out and compared as a whole, not
  // tested as a single flag.
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(style & LVS_SINGLESEL);
  EXPECT_EQ(GetDlgCtrlID(list), 0);
  const struct {
    int width;
    int format;
  } columns[] = {{160, LVCFMT_LEFT}, {100, LVCFMT_RIGHT}, {130, LVCFMT_LEFT}};
  for (int index = 0; index < 3; ++index) {
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_FMT;
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column))) << index;
    EXPECT_EQ(column.cx, columns[index].width) << index;
    // The format can also carry flags for images and sort arrows, so only the alignment is
    // compared.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[index].format) << index;
  }
  // A failed query for index 3 shows that the list has exactly three columns.
  LVCOLUMNW fourth = {};
  fourth.mask = LVCF_WIDTH;
  EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&fourth)));
}

TEST_F(BackupFileListViewTest, ColumnTextsOfARow)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  // The fields are year, month, day of week, day, hour and minute, so this is 14 December 2026,
  // 05:30. The day of week is ignored in the conversion.
  SYSTEMTIME local = {2026, 12, 1, 14, 5, 30, 0, 0};
  FILETIME time = {};
  SystemTimeToFileTime(&local, &time);
  // A FILETIME comes in two halves; the high one is widened before the shift, since shifting a
  // 32-bit value by 32 is undefined.
  const LONGLONG stamp = (static_cast<LONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  Add(view, L"Weekly photos", 3 * 1024 * 1024, stamp);
  const std::wstring size = ListCellText(list, 0, 1), when = ListCellText(list, 0, 2);
  EXPECT_EQ(Names(list), std::vector<std::wstring>{L"Weekly photos"});
  // Separators and date order depend on the user's regional settings, so only parts are looked
  // for. 3 MB is 3072 KB, and the 30 below is the minute.
  EXPECT_NE(size.find(L"3"), std::wstring::npos) << Narrow(size);
  EXPECT_NE(size.find(L"KB"), std::wstring::npos) << Narrow(size);
  EXPECT_NE(when.find(L"2026"), std::wstring::npos) << Narrow(when);
  EXPECT_NE(when.find(L"30"), std::wstring::npos) << Narrow(when);
}

TEST_F(BackupFileListViewTest, AvailableOnlyWhenTheTargetsSetFileCarriesTheSameGuid)
{
  // Upper case here and lower case in own.DUD: the two have to count as the same GUID.
  const wchar_t* guid = L"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
  auto own = MakeRecord({L"Own", L"{6b29fc40-ca47-1067-b31d-00dd010662da}", L"D:\\", L""});
  ASSERT_TRUE(WriteSet(*own, m_folder + L"own.DUD"));
  auto other = MakeRecord({L"Other", L"{11111111-2222-3333-4444-555555555555}", L"D:\\", L""});
  ASSERT_TRUE(WriteSet(*other, m_folder + L"other.DUD"));
  ASSERT_TRUE(WriteBytes(m_folder + L"garbage.DUD", "not a backup set"));
  // A row is available only if the file exists, can be read as a backup set and carries the
  // record's GUID. Each of the last four cases breaks one link of that chain.
  const struct {
    const wchar_t* name;
    std::wstring destDudFile;
    int available;
  } cases[] = {
      {L"same GUID, other case", m_folder + L"own.DUD", 1},
      {L"another backup's file", m_folder + L"other.DUD", 0},
      {L"no file there", m_folder + L"missing.DUD", 0},
      {L"not a backup-set file", m_folder + L"garbage.DUD", 0},
      {L"no path", L"", 0},
  };
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  for (const auto& c : cases) {
    auto record = MakeRecord({c.name, guid, L"D:\\", c.destDudFile.c_str()});
    EXPECT_EQ(CBackupFileListView::IsBackupAvailable(*record), c.available) << Narrow(c.name);
    ASSERT_EQ(view.AddItem(*record), 1);
  }
  // Row numbers can serve as case numbers because AddItem puts a new row at the end, even though
  // the names are not in sorted order.
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    EXPECT_EQ(view.GetRow(row)->available, cases[row].available) << Narrow(cases[row].name);
    // The icon comes from the parent's display callback: 1 available, 0 not.
    EXPECT_EQ(Icon(list, row), cases[row].available) << Narrow(cases[row].name);
  }
}

TEST_F(BackupFileListViewTest, TwoClicksOnTheSizeColumnSortAscendingThenDescendingEqualSizesByName)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  Add(view, L"delta", 300, 1);
  Add(view, L"Alpha", 500, 2);
  Add(view, L"charlie", 300, 3);
  Add(view, L"Bravo", 100, 4);
  // Sizes compare as unsigned numbers: a negative one is the largest.
  Add(view, L"echo", -1, 5);
  EXPECT_EQ(view.GetSortColumn(), 0);
  EXPECT_TRUE(view.IsAscending());

  view.OnColumnClick(1);
  // 100 comes first, then the two sizes of 300 with charlie before delta, then 500. The -1 read as
  // unsigned is the largest 64-bit number and goes last.
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"Bravo", L"charlie", L"delta", L"Alpha", L"echo"}));
  EXPECT_TRUE(view.IsAscending());
  view.OnColumnClick(1);
  // Descending is the exact reverse, ties included, so delta now stands before charlie.
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"echo", L"Alpha", L"delta", L"charlie", L"Bravo"}));
  EXPECT_FALSE(view.IsAscending());
  // Another column keeps the direction.
  view.OnColumnClick(0);
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"echo", L"delta", L"charlie", L"Bravo", L"Alpha"}));
  view.OnColumnClick(2);
  // The times were given as 1 to 5 in the order of adding, so descending order shows the last row
  // added first.
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"echo", L"Bravo", L"charlie", L"Alpha", L"delta"}));
  // There is no column 7. The click changes neither the sort column nor, as the header check below
  // shows, the direction.
  view.OnColumnClick(7);
  EXPECT_EQ(view.GetSortColumn(), 2);
  // The skinned header shows where the list is sorted.
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(view.GetSortHeader().m_hWnd, header);
  EXPECT_EQ(view.GetSortHeader().GetSortColumn(), 2);
  EXPECT_FALSE(view.GetSortHeader().IsAscending());
}

TEST_F(BackupFileListViewTest, EqualTimesSortByName)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  Add(view, L"b", 1, 50);
  Add(view, L"C", 1, 10);
  Add(view, L"a", 1, 50);
  view.OnColumnClick(2);
  // The time 10 puts C first. The rows b and a share the time 50 and were added in that order, so
  // the name has to swap them.
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"C", L"a", L"b"}));
}

TEST_F(BackupFileListViewTest, AClickOnTheHeaderSortsThroughTheParentsNotice)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  Add(view, L"big", 900, 1);
  Add(view, L"small", 10, 2);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT size = {};
  ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&size)));
  // The middle of the header item is used because a press near its edge would start a column
  // resize instead of a click.
  const LPARAM at = MAKELPARAM((size.left + size.right) / 2, (size.top + size.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
  Pump();
  // OnColumnClick is not called here: the click has to travel from the header through the list to
  // the parent, and from ParentProc back to the view.
  EXPECT_EQ(view.GetSortColumn(), 1);
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"small", L"big"}));
}

TEST_F(BackupFileListViewTest, NoticesToTheParent)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  Add(view, L"one", 1, 1);
  Add(view, L"two", 2, 2);
  // Adding rows may post notices of its own, so they are delivered before the record is cleared.
  Pump();

  // A double click without a selection posts nothing and the list never sees it.
  g_posted.clear();
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(PostedCount(kBackupListActivated), 0);

  g_posted.clear();
  view.SelectRow(1);
  Pump();
  // One change of selection may be reported more than once, so the count is a lower bound.
  EXPECT_GE(PostedCount(kBackupListSelectionChanged), 1);
  EXPECT_EQ(view.GetSelectedRow(), 1);

  g_posted.clear();
  // The same point as before, now with a row selected. The selection, not the spot clicked,
  // decides whether the notice is posted.
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(PostedCount(kBackupListActivated), 1);

  g_posted.clear();
  SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
  Pump();
  EXPECT_EQ(PostedCount(kBackupListDeleteKey), 1);
  // The key still reaches the list, which removes nothing by itself.
  EXPECT_EQ(view.GetItemCount(), 2);
}

TEST_F(BackupFileListViewTest, UpdateReplacesTheRecordAndMarksTheRowAvailable)
{
  CBackupFileListView view(kNoRowIcons);
  HWND list = MakeList(view);
  Add(view, L"moved", 1, 1);
  ASSERT_EQ(view.GetRow(0)->available, 0);
  // The test writes no file at this path, yet the row becomes available: UpdateItem sets the mark
  // without looking at the target.
  auto record = MakeRecord({L"renamed", L"{00000000-0000-0000-0000-000000000001}", L"E:\\New\\", L"E:\\New\\x.DUD"});
  EXPECT_EQ(view.UpdateItem(0, *record), 1);
  EXPECT_EQ(view.GetRow(0)->available, 1);
  EXPECT_STREQ(view.GetRow(0)->record.saveTo, L"E:\\New\\");
  EXPECT_EQ(Icon(list, 0), 1);
  // The texts stay as they were.
  EXPECT_EQ(Names(list), std::vector<std::wstring>{L"moved"});
  // With one row, 1 is the first index past the end. Both it and -1 are refused with 0.
  EXPECT_EQ(view.UpdateItem(1, *record), 0);
  EXPECT_EQ(view.UpdateItem(-1, *record), 0);
}

TEST_F(BackupFileListViewTest, FindsRowsByGuidWithoutRegardToCase)
{
  CBackupFileListView view(kNoRowIcons);
  MakeList(view);
  auto first = MakeRecord({L"a", L"{AAAAAAAA-0000-0000-0000-000000000001}", L"D:\\", L""});
  auto second = MakeRecord({L"b", L"{BBBBBBBB-0000-0000-0000-000000000002}", L"D:\\", L""});
  ASSERT_EQ(view.AddItem(*first), 1);
  ASSERT_EQ(view.AddItem(*second), 1);
  EXPECT_EQ(view.FindRow(L"{bbbbbbbb-0000-0000-0000-000000000002}", false), 1);
  // The flag narrows the search: the GUID found in row 1 with false is not found at all with true.
  EXPECT_EQ(view.FindRow(L"{BBBBBBBB-0000-0000-0000-000000000002}", true), -1);
  EXPECT_EQ(view.FindRow(L"{CCCCCCCC-0000-0000-0000-000000000003}", false), -1);
  EXPECT_EQ(view.FindRow(nullptr, false), -1);
}

TEST_F(BackupFileListViewTest, RowsAreFreedWithTheirRowsAndWithoutTheParentsHelp)
{
  {
    CBackupFileListView view(kNoRowIcons);
    HWND list = MakeList(view);
    for (int i = 0; i < 20; ++i)
      Add(view, L"row", i, i);
    EXPECT_TRUE(view.DeleteItem(3));
    EXPECT_EQ(view.GetItemCount(), 19);
    // The window is destroyed behind the view's back, as happens when a parent goes first. The
    // view has to notice and drop its handle.
    DestroyWindow(list);
    EXPECT_EQ(view.m_hWnd, nullptr);
    // Nothing to act on once the window is gone.
    EXPECT_EQ(view.GetItemCount(), 0);
    EXPECT_EQ(view.GetRow(0), nullptr);
    // The calls after the window's end have to do nothing and return, since a caller may still
    // hold the view.
    view.Sort();
    auto record = MakeRecord({L"late", L"", L"", L""});
    EXPECT_EQ(view.AddItem(*record), 0);
  }
  {
    // A parent that forwards no notices: rows are still owned and freed.
    g_forwardNotices = false;
    // Held by pointer so that the test can choose the moment of destruction while the window still
    // exists.
    auto view = std::make_unique<CBackupFileListView>(kNoRowIcons);
    HWND list = MakeList(*view);
    for (int i = 0; i < 5; ++i)
      Add(*view, L"row", i, i);
    view->OnColumnClick(1);
    // Cleared before the view is destroyed, so that ParentProc holds no pointer to an object on
    // its way out.
    g_view = nullptr;
    view.reset();  // destroys the window that still exists
    EXPECT_FALSE(IsWindow(list));
  }
  // A notice from another window, or to a view without a window, is not the view's.
  CBackupFileListView idle(kNoRowIcons);
  // The notice names the parent as its sender and the idle view has no window, so the view must
  // refuse it and leave it to the parent.
  NMHDR stray = {m_parent, 0, LVN_DELETEITEM};
  LRESULT result = 1;
  EXPECT_FALSE(idle.OnParentNotify(&stray, result));
  EXPECT_FALSE(idle.OnParentNotify(nullptr, result));
}

TEST_F(BackupFileListViewTest, RowIconsComeFromTheProgramsBitmap)
{
  CBackupFileListView view(313);
  HWND list = MakeList(view);
  HIMAGELIST icons = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  ASSERT_NE(icons, nullptr);
  // One image for each state: index 0 for an unavailable backup and 1 for an available one.
  EXPECT_EQ(ImageList_GetImageCount(icons), 2);
  int width = 0, height = 0;
  ImageList_GetIconSize(icons, &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
}

}  // namespace
