/*
 * Drives a CCheckListView inside an off-screen parent window, mostly by sending it list-view, key
 * and mouse messages, and compares the check marks that result. The view is made with two
 * arguments, which these cases show to switch check mode and deletion by key. ParentProc gathers
 * the posted key notices in g_parentNotices, which SetUp clears, and they arrive only once Pump
 * has run. Ctrl is simulated in the thread's key state, which outlives a list, so TearDown
 * releases it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CheckListView.h"
#include "../../common/OffScreenWindow.h"

namespace {

std::vector<UINT> g_parentNotices;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // The list also sends its own notices; only the posted key notice is of interest.
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_KEYDOWN))
    g_parentNotices.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
  return DefWindowProcW(window, message, wParam, lParam);
}

class CheckListTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_parent = CreateOffScreenParent(L"UvCheckListParent", ParentProc, 400, 300);
    ASSERT_NE(m_parent, nullptr);
    g_parentNotices.clear();
  }
  void TearDown() override
  {
    SetCtrl(false);
    DestroyWindow(m_parent);
  }

  // Adds the rows in order and returns the list window; it checks with EXPECT because gtest's
  // ASSERT macros need a function returning void.
  HWND MakeList(CCheckListView& view, int rows)
  {
    HWND list = view.Create(m_parent, nullptr, nullptr, 77, nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    MoveWindow(list, 0, 0, 300, 200, TRUE);
    for (int row = 0; row < rows; ++row)
      EXPECT_EQ(view.AddItem(row, L"Row"), row);
    return list;
  }
  static void SetCtrl(bool down)
  {
    // The whole key table is read first so that only Ctrl changes; the high bit 0x80 marks a key
    // as held down.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  static void Select(HWND list, std::initializer_list<int> rows, int focused)
  {
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Item -1 addresses every row at once, so the old selection and focus are cleared before the
    // new ones are set.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int row : rows) {
      LVITEMW item = {};
      item.stateMask = LVIS_SELECTED;
      item.state = LVIS_SELECTED;
      SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW focus = {};
    focus.stateMask = LVIS_FOCUSED;
    focus.state = LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, focused, reinterpret_cast<LPARAM>(&focus));
  }
  static std::vector<bool> Checks(const CCheckListView& view, HWND list)
  {
    std::vector<bool> checks;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
      checks.push_back(view.IsChecked(row));
    return checks;
  }
  static void Pump()
  {
    // Dispatching the queue is what delivers posted notices to ParentProc; without it an empty
    // g_parentNotices would prove nothing.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
  }

  HWND m_parent = nullptr;
};

TEST_F(CheckListTest, NewRowsAreChecked)
{
  CCheckListView view(1, 0);
  HWND list = MakeList(view, 3);
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(GetDlgCtrlID(list), 77);
  // A COLORREF holds blue in the high byte, so this is red 0xD6, green 0xE1, blue 0xFF.
  EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), 0xFFE1D6);
}

TEST_F(CheckListTest, ToggleFollowsTheSelection)
{
  struct Case {
    std::initializer_list<int> selected;
    int toggled;
    std::vector<bool> checks;
  } cases[] = {
      {{0, 1, 2}, 1, {false, false, false}},  // a row of the selection takes the others with it
      {{0, 1}, 2, {true, true, false}},       // an unselected row changes alone
      {{}, 0, {false, true, true}},
  };
  for (const Case& c : cases) {
    CCheckListView view(1, 0);
    HWND list = MakeList(view, 3);
    // The toggled row gets the focus in each case but is selected only if listed, so the second
    // case tells focus from selection: rows 0 and 1 are selected and only row 2 changes.
    Select(list, c.selected, c.toggled);
    view.ToggleCheck(c.toggled);
    EXPECT_EQ(Checks(view, list), c.checks) << "toggled " << c.toggled;
    DestroyWindow(list);
  }
}

// The other selected rows are set to the clicked row's new state rather than flipped: row 0 goes
// from unchecked to checked, and rows 1 and 2 stay checked.
TEST_F(CheckListTest, MixedSelectionTakesTheClickedRowsNewState)
{
  CCheckListView view(1, 0);
  HWND list = MakeList(view, 3);
  view.ToggleCheck(0);  // row 0 unchecked, rows 1 and 2 checked
  Select(list, {0, 1, 2}, 0);
  view.ToggleCheck(0);
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, true, true}));
}

TEST_F(CheckListTest, SpaceTogglesTheFocusedRowUnlessCtrlIsHeld)
{
  CCheckListView view(1, 0);
  HWND list = MakeList(view, 2);
  Select(list, {}, 1);
  SetCtrl(true);
  SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, true}));
  SetCtrl(false);
  SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, false}));
  Pump();
  EXPECT_TRUE(g_parentNotices.empty());
}

TEST_F(CheckListTest, ClickOnTheCheckBoxTogglesAndOnTheTextOnlySelects)
{
  CCheckListView view(1, 0);
  HWND list = MakeList(view, 2);
  // LVM_GETITEMRECT reads from the left member which part of the row is wanted, then overwrites
  // the rectangle with the answer.
  RECT box = {LVIR_BOUNDS};
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&box)));
  RECT label = {LVIR_LABEL};
  SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
  LVHITTESTINFO hit = {};
  hit.pt = {box.left + 6, (box.top + box.bottom) / 2};
  SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  ASSERT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMSTATEICON)) << "no check box at the row's left edge";

  // A right press on the box toggles too: row 1 goes to unchecked here and back to checked on the
  // left press.
  SendMessageW(list, WM_RBUTTONDOWN, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, false}));
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, true}));
  SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));

  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(label.left + 4, (label.top + label.bottom) / 2));
  SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(label.left + 4, (label.top + label.bottom) / 2));
  EXPECT_EQ(Checks(view, list), (std::vector<bool>{true, true}));
  EXPECT_TRUE(SendMessageW(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED) & LVIS_SELECTED);
}

TEST_F(CheckListTest, DeleteRemovesTheSelectedRowsOnlyWhenEnabled)
{
  for (int enabled : {0, 1}) {
    CCheckListView view(1, enabled);
    HWND list = MakeList(view, 4);
    // Rows 1 and 3 are not neighbours, so the delete has to take both rows of a split selection: 4
    // rows become 2.
    Select(list, {1, 3}, 1);
    SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), enabled ? 2 : 4);
    DestroyWindow(list);
  }
}

TEST_F(CheckListTest, WithoutCheckModeKeysReachTheParentAndSpaceChangesNothing)
{
  CCheckListView view(0, 0);
  HWND list = MakeList(view, 2);
  Select(list, {}, 0);
  UINT before = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK));
  SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  view.ToggleCheck(0);
  EXPECT_EQ(static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK)), before);
  Pump();
  // One notice for each of the two keys sent; ToggleCheck adds none.
  EXPECT_EQ(g_parentNotices, (std::vector<UINT>{static_cast<UINT>(NM_KEYDOWN), static_cast<UINT>(NM_KEYDOWN)}));
}

}  // namespace
