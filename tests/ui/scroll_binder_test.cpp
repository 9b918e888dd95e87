/*
 * Checks a binder that keeps two skin scroll bars in step with a native list view. The fixture
 * puts a real report list into a skinned window, measures the height of a row and attaches the
 * binder, so that the tests can reckon in rows instead of pixels. Both directions are covered:
 * Sync carries the list's range, page and position into the bars and shows or hides them, and
 * OnBarEvent carries a bar's position back into the list.
 */
#include "ScrollBinder.h"
#include "UiTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class ScrollBinderTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(window.CreateFromSkin(TestSkin(L"list.aui").c_str(), RECT{0, 0, 300, 240}, nullptr));
    window.Show(SW_SHOW);
    list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, 10, 10, 260,
                           200, window.GetHwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    LVCOLUMNW column{LVCF_WIDTH};
    column.cx = 120;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // The height can be asked only of an existing item, so one row is added, measured and removed
    // again, which leaves the list empty for the test.
    AddRows(1);
    RECT item{LVIR_BOUNDS};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    rowHeight = item.bottom - item.top;
    ASSERT_GT(rowHeight, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    binder.Attach(window.FindElement("hscrl_list"), window.FindElement("vscrl_list"), list);
  }
  void TearDown() override
  {
    DestroyWindow(list);
    window.Close();
    app.ExitInstance();
  }
  void AddRows(int count)
  {
    for (int i = 0; i < count; ++i) {
      std::wstring text = L"Row " + std::to_wstring(i);
      LVITEMW item{LVIF_TEXT};
      item.iItem = i;
      item.pszText = &text[0];
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  // Makes the borderless list exactly this many rows high, so that RoomFor(10) gives a page of ten
  // rows. It needs the rowHeight that SetUp measured.
  void RoomFor(int rows) { SetWindowPos(list, nullptr, 0, 0, 260, rows * rowHeight, SWP_NOMOVE | SWP_NOZORDER); }

  CTestSkinApp app;
  CSkinWnd window;
  HWND list = nullptr;
  int rowHeight = 0;
  CListScrollBinder binder;
};

struct RoomCase {
  const char* name;
  int room, rows;
  int shown;
};

class VerticalBar : public ScrollBinderTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(VerticalBar, ShowsWhileThereIsMoreThanAPage)
{
  const RoomCase& c = GetParam();
  RoomFor(c.room);
  AddRows(c.rows);
  ASSERT_EQ(binder.Sync(), 0);
  EXPECT_EQ(VepTestIsVisible(window.GetHwnd(), "vscrl_list"), c.shown);
  EXPECT_EQ(VepTestIsVisible(window.GetHwnd(), "hscrl_list"), 0) << "the column fits";
}

// The edge lies between the second and third case: 11 rows in room for 10 give a range of 0 to 10
// and the bar shows, while 10 rows end at 9 and it hides.
INSTANTIATE_TEST_SUITE_P(Table, VerticalBar,
                         ::testing::Values(RoomCase{"OneRowOfRoomAndFiveRows", 1, 5, 1},
                                           RoomCase{"PageEqualsMaximum", 10, 11, 1},
                                           RoomCase{"EverythingVisible", 10, 10, 0},
                                           RoomCase{"FewerRowsThanRoom", 4, 1, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Both ends of a range count: 0 to 9 is ten positions, which a page of 10 covers, but 0 to 10 is
// eleven and needs the bar. A page of 0 asks for no bar.
TEST(ScrollBarNeed, PageSmallerThanTheRange)
{
  const struct {
    int min, max;
    UINT page;
    bool needed;
  } cases[] = {{0, 4, 1, true}, {0, 10, 10, true}, {0, 9, 10, false}, {0, 0, 1, false}, {0, 9, 0, false}};
  for (const auto& c : cases) {
    SCROLLINFO info{sizeof info, SIF_ALL, c.min, c.max, c.page, 0, 0};
    EXPECT_EQ(CListScrollBinder::IsBarNeeded(info), c.needed) << c.max << "/" << c.page;
  }
}

TEST_F(ScrollBinderTest, DraggingTheVerticalBarScrollsTheListByWholeRows)
{
  RoomFor(10);
  AddRows(50);
  binder.Sync();
  VepObj bar = window.FindElement("vscrl_list");
  int position = 3;
  CListScrollBinder::OnBarEvent(bar, VEP_EVENT_SCROLL, reinterpret_cast<intptr_t>(&position), &binder);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 3);
  RECT before{LVIR_BOUNDS};
  SendMessageW(list, LVM_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&before));
  position = 5;
  CListScrollBinder::OnBarEvent(bar, VEP_EVENT_SCROLL_END, reinterpret_cast<intptr_t>(&position), &binder);
  RECT after{LVIR_BOUNDS};
  SendMessageW(list, LVM_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&after));
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 5);
  // Going from top row 3 to top row 5 must move row 10 up by two full row heights.
  EXPECT_EQ(before.top - after.top, 2 * rowHeight);
  binder.Sync();
  VepScrollRecord record{sizeof record, VEP_SCROLL_ALL};
  ASSERT_TRUE(vep::GetScrollInfo(bar, &record));
  EXPECT_EQ(record.position, 5);
  EXPECT_EQ(record.page, 10);
  // The bar's maximum is the row count, 50, and not the last row's index, 49.
  EXPECT_EQ(record.maximum, 50);
}

TEST_F(ScrollBinderTest, MissingPartsAndForeignEventsDoNothing)
{
  CListScrollBinder empty;
  // Sync gives 1 when nothing is attached and 0 when it worked.
  EXPECT_EQ(empty.Sync(), 1);
  RoomFor(10);
  AddRows(50);
  int position = 7;
  CListScrollBinder::OnBarEvent(window.FindElement("cata_list"), VEP_EVENT_SCROLL,
                                reinterpret_cast<intptr_t>(&position), &binder);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  LRESULT result = 5;
  // The binder answers this message itself and overwrites the 5 with 0, so the list's default
  // handling sets no space aside for native scroll bars.
  EXPECT_TRUE(binder.ProcessMessage(WM_NCCALCSIZE, 0, 0, result));
  EXPECT_EQ(result, 0);
}

}  // namespace
