/*
 * Checks that a pair of skin scroll bars and a standard tree control stay in step through
 * CWindowScrollBinder. The fixture starts the skin application, opens its window off screen,
 * creates a tree inside it and attaches the binder to the tree and the two bars. Control runs both
 * ways: OnBarEvent carries a bar's position to the tree, and Sync carries the tree's scroll state
 * to the bars and shows or hides them. Tests shape that state by adding rows and resizing the
 * tree, then call Sync before they look at a bar.
 */
#include "ScrollBinder.h"
#include "UiTestSupport.h"
#include "../common/TestWaits.h"

#include <atl/Window.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The tree's own view: passes its messages through the binder first, as the
// file-selection tree does.
class CBoundTree : public atl::CWindowImplRoot {
 public:
  // Only a reference is kept, so the binder must outlive this view.
  explicit CBoundTree(CWindowScrollBinder& binder) : m_binder(binder) {}
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override
  {
    // Only the main message map, number 0, is offered to the binder; when it returns false, the
    // message counts as unhandled here.
    return mapId == 0 && m_binder.ProcessMessage(message, wParam, lParam, result);
  }

 private:
  CWindowScrollBinder& m_binder;
};

class WindowScrollBinderTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(ShowControlsOffScreen(window));
    tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, 10, 50, 260,
                           200, window.GetHwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(tree, nullptr);
    // Comes before the frame change below, because that makes Windows send WM_NCCALCSIZE, which
    // the binder can answer only once the view is attached.
    ASSERT_TRUE(view.SubclassWindow(tree));
    // Without a non-client area the tree's own bars take no room.
    SetWindowPos(tree, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // The height depends on the font in use, so the tests state room in rows and RoomFor turns it
    // into pixels.
    rowHeight = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(rowHeight, 0);
    horizontal = window.FindElement("hscrl_tree");
    vertical = window.FindElement("vscrl_tree");
    binder.Attach(horizontal, vertical, tree);
  }
  void TearDown() override
  {
    // Taken down in the reverse order of SetUp: the tree, its window, then the application.
    DestroyWindow(tree);
    window.Close();
    app.ExitInstance();
  }
  // Rows are appended at the root, so in an empty tree the number in a row's text equals its index
  // in Row.
  void AddRows(int count, const std::wstring& prefix = L"Folder ")
  {
    for (int i = 0; i < count; ++i) {
      std::wstring text = prefix + std::to_wstring(i);
      TVINSERTSTRUCTW insert{};
      insert.hParent = TVI_ROOT;
      insert.hInsertAfter = TVI_LAST;
      insert.item.mask = TVIF_TEXT;
      // The structure wants a writable buffer; the string lives until SendMessageW has returned.
      insert.item.pszText = &text[0];
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
  }
  void RoomFor(int rows, int width = 260)
  {
    // The tree has no non-client area, so its outer height is also its client height and holds
    // exactly this many rows.
    SetWindowPos(tree, nullptr, 0, 0, width, rows * rowHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
  // Walks the siblings from the root and gives null for an index past the last row.
  HTREEITEM Row(int index)
  {
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (int i = 0; i < index && item; ++i)
      item =
          reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    return item;
  }
  // Finds the index by comparing handles; -1 means that none of the first 1000 rows matched.
  int FirstVisibleRow()
  {
    const auto first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    for (int i = 0; i < 1000; ++i)
      if (Row(i) == first)
        return i;
    return -1;
  }
  VepScrollRecord BarRecord(VepObj bar)
  {
    VepScrollRecord record{sizeof record, VEP_SCROLL_ALL};
    EXPECT_TRUE(vep::GetScrollInfo(bar, &record));
    return record;
  }
  bool Shown(const char* name) { return VepTestIsVisible(window.GetHwnd(), name) == 1; }

  CTestSkinApp app;
  CSkinWnd window;
  HWND tree = nullptr;
  int rowHeight = 0;
  CWindowScrollBinder binder;
  // Constructed from binder, so it must stay declared after it; members are also destroyed in
  // reverse, which removes the view first.
  CBoundTree view{binder};
  VepObj horizontal = nullptr;
  VepObj vertical = nullptr;
};

struct RoomCase {
  const char* name;
  int room, rows;
  bool shown;
};

class TreeVerticalBar : public WindowScrollBinderTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(TreeVerticalBar, ShowsWhileThePageIsSmallerThanTheRange)
{
  const RoomCase& c = GetParam();
  RoomFor(c.room);
  AddRows(c.rows);
  ASSERT_EQ(binder.Sync(), 0);
  EXPECT_EQ(Shown("vscrl_tree"), c.shown);
  EXPECT_FALSE(Shown("hscrl_tree")) << "the rows fit across";
}

// PageEqualsMaximum is the edge case: 11 rows are numbered 0 to 10, so the highest number equals
// the page of 10 although one row is still out of view.
INSTANTIATE_TEST_SUITE_P(Table, TreeVerticalBar,
                         ::testing::Values(RoomCase{"OneRowOfRoomAndFiveRows", 1, 5, true},
                                           RoomCase{"PageEqualsMaximum", 10, 11, true},
                                           RoomCase{"EverythingVisible", 10, 10, false},
                                           RoomCase{"FewerRowsThanRoom", 4, 1, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowScrollBinderTest, ABarTheTreeNoLongerNeedsIsHidden)
{
  RoomFor(4);
  AddRows(20);
  binder.Sync();
  ASSERT_TRUE(Shown("vscrl_tree"));
  // Deleting TVI_ROOT removes all rows; the two added next fit into the room for four.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  AddRows(2);
  binder.Sync();
  EXPECT_FALSE(Shown("vscrl_tree")) << "the tree leaves its last scroll state behind when it hides its bar";
}

TEST_F(WindowScrollBinderTest, BarAndTreeFollowEachOther)
{
  RoomFor(10);
  AddRows(50);
  ASSERT_EQ(binder.Sync(), 0);
  // Rows 0 to 49 give the bar a maximum of 50, one past the last row. With a page of 10, the last
  // useful position is 40.
  VepScrollRecord record = BarRecord(vertical);
  EXPECT_EQ(record.minimum, 0);
  EXPECT_EQ(record.maximum, 50);
  EXPECT_EQ(record.page, 10);
  EXPECT_EQ(record.position, 0);

  // Skin bar to tree.
  int position = 7;
  // The event hands over the position by address inside an integer, and the static handler finds
  // its binder through the last argument.
  CWindowScrollBinder::OnBarEvent(vertical, VEP_EVENT_SCROLL, reinterpret_cast<intptr_t>(&position), &binder);
  EXPECT_EQ(FirstVisibleRow(), 7);
  EXPECT_EQ(GetScrollPos(tree, SB_VERT), 7);
  position = 3;
  CWindowScrollBinder::OnBarEvent(vertical, VEP_EVENT_SCROLL_END, reinterpret_cast<intptr_t>(&position), &binder);
  EXPECT_EQ(FirstVisibleRow(), 3);

  // Tree to skin bar.
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(Row(40)));
  const int first = FirstVisibleRow();
  // Starting from row 3 with room for 10, bringing row 40 into view at the bottom makes row 31 the
  // first one.
  ASSERT_GT(first, 30);
  binder.Sync();
  EXPECT_EQ(BarRecord(vertical).position, first);

  // A real drag of the skin bar's thumb.
  ASSERT_EQ(VepTestDragScroll(window.GetHwnd(), "vscrl_tree", 20), 1);
  // Polls because the drag may reach the tree only after the call has returned.
  ASSERT_TRUE(WaitUntil([&] { return FirstVisibleRow() != first; }));
  EXPECT_EQ(FirstVisibleRow(), BarRecord(vertical).position);
}

TEST_F(WindowScrollBinderTest, AWideTreeScrollsAcrossAndTheBarsShareTheCorner)
{
  // Both too low for 20 rows and too narrow for their names, so both bars are needed at once.
  RoomFor(5, 120);
  AddRows(20, L"A folder name that is far wider than the tree ");
  ASSERT_EQ(binder.Sync(), 0);
  ASSERT_TRUE(Shown("hscrl_tree"));
  ASSERT_TRUE(Shown("vscrl_tree"));
  RECT h{}, v{};
  ASSERT_TRUE(vep::GetLayoutRect(horizontal, &h));
  ASSERT_TRUE(vep::GetLayoutRect(vertical, &v));
  EXPECT_LE(v.bottom, h.top) << "the vertical bar stops above the horizontal one";
  EXPECT_LE(h.right, v.left) << "the horizontal bar stops before the vertical one";

  int position = 20;
  CWindowScrollBinder::OnBarEvent(horizontal, VEP_EVENT_SCROLL, reinterpret_cast<intptr_t>(&position), &binder);
  EXPECT_EQ(GetScrollPos(tree, SB_HORZ), 20);
  // The tree was moved from the bar's event; Sync now has to read the same position back.
  binder.Sync();
  EXPECT_EQ(BarRecord(horizontal).position, 20);

  // Made wide enough, the tree needs no bar across; the vertical bar gets
  // its whole length back.
  RoomFor(5, 1200);
  binder.Sync();
  EXPECT_FALSE(Shown("hscrl_tree"));
  ASSERT_TRUE(vep::GetLayoutRect(vertical, &v));
  EXPECT_EQ(v.bottom - v.top, 216);
}

TEST_F(WindowScrollBinderTest, MissingPartsForeignEventsAndTheNonClientArea)
{
  CWindowScrollBinder empty;
  // Sync returns 1 when a part is missing, whether nothing was attached or, as below, just the
  // horizontal bar, and 0 when it did its work.
  EXPECT_EQ(empty.Sync(), 1);
  CWindowScrollBinder verticalOnly;
  verticalOnly.Attach(nullptr, vertical, tree);
  EXPECT_EQ(verticalOnly.Sync(), 1);
  RoomFor(5);
  AddRows(30);
  binder.Sync();
  int position = 9;
  // First the right event from an element that is not one of the bars, then the right bar with
  // another event: neither may move the tree to row 9.
  CWindowScrollBinder::OnBarEvent(window.FindElement("cata_tree"), VEP_EVENT_SCROLL,
                                  reinterpret_cast<intptr_t>(&position), &binder);
  CWindowScrollBinder::OnBarEvent(vertical, VEP_EVENT_CLICK, reinterpret_cast<intptr_t>(&position), &binder);
  EXPECT_EQ(FirstVisibleRow(), 0);
  // Starts at a value other than 0, to prove that the binder writes the result itself.
  LRESULT result = 5;
  EXPECT_TRUE(binder.ProcessMessage(WM_NCCALCSIZE, 0, 0, result));
  EXPECT_EQ(result, 0);
  RECT frame{}, client{};
  GetWindowRect(tree, &frame);
  GetClientRect(tree, &client);
  // With 30 rows in room for 5 the tree wants a vertical bar, yet its client area must still span
  // the full width.
  EXPECT_EQ(client.right, frame.right - frame.left) << "the tree's own bars take no room";
}

}  // namespace
