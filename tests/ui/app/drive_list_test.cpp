/*
 * Checks a drive list view against the machine's real drives: which roots it lists, how its checks
 * travel to and from a CategorySet, and how the space key and the icons behave. The view reports a
 * check per row through ItemChecked, while the list window shows it as a state image, read by
 * Shown; the cases compare both. SetUp initialises COM before it makes the parent, the view and
 * its rows, and TearDown destroys the windows before COM is released. The machine needs a fixed
 * drive C and, for the round trip, a second fixed drive.
 */
#include <gtest/gtest.h>

#include <objbase.h>
#include <shellapi.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "DriveListView.h"
#include "../../common/ListViewTexts.h"
#include "../../common/OffScreenWindow.h"

namespace {

// The list whose notifications the parent hands on, as the options dialog does.
CDriveListView* g_notified = nullptr;

// A notice goes to the view only when g_notified is set and the sender is that view's window; if
// the view does not handle it, the default procedure answers.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  LRESULT result = 0;
  if (message == WM_NOTIFY && g_notified != nullptr &&
      reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == g_notified->m_hWnd &&
      g_notified->ProcessWindowMessage(g_notified->m_hWnd, message, wParam, lParam, result, 0))
    return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

class DriveListTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    CoInitialize(nullptr);
    m_parent = CreateOffScreenParent(L"UvDriveListParent", ParentProc, 400, 300);
    ASSERT_NE(m_parent, nullptr);
    ASSERT_NE(m_view.Create(m_parent, nullptr, nullptr, 101), nullptr);
    m_view.FillDrives();
    ShowWindow(m_view.m_hWnd, SW_SHOW);
  }
  void TearDown() override
  {
    DestroyWindow(m_parent);
    CoUninitialize();
  }

  std::vector<std::wstring> Roots() const
  {
    std::vector<std::wstring> roots;
    for (int i = 0; i < m_view.ItemCount(); ++i)
      roots.push_back(m_view.ItemRoot(i));
    return roots;
  }
  std::vector<bool> Flags() const
  {
    std::vector<bool> flags;
    for (int i = 0; i < m_view.ItemCount(); ++i)
      flags.push_back(m_view.ItemChecked(i));
    return flags;
  }
  // State image 2 is the ticked box of a list view with check boxes, and image 1 the empty one.
  bool Shown(int index) const
  {
    return SendMessageW(m_view.m_hWnd, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  }

  HWND m_parent = nullptr;
  CDriveListView m_view;
};

TEST_F(DriveListTest, ListsTheFixedDrivesOnly)
{
  std::vector<std::wstring> roots = Roots();
  ASSERT_FALSE(roots.empty());
  bool hasSystemDrive = false;
  for (const std::wstring& root : roots) {
    SCOPED_TRACE(root);
    ASSERT_EQ(root.size(), 3u);
    EXPECT_NE(towupper(root[0]), L'A');
    EXPECT_NE(towupper(root[0]), L'B');
    EXPECT_EQ(GetDriveTypeW(root.c_str()), static_cast<UINT>(DRIVE_FIXED));
    hasSystemDrive |= towupper(root[0]) == L'C';
  }
  EXPECT_TRUE(hasSystemDrive);
}

TEST_F(DriveListTest, SetStatesRoundTripAndUnknownDrivesStartChecked)
{
  std::vector<std::wstring> roots = Roots();
  ASSERT_GE(roots.size(), 2u);
  CategorySet set;
  set.disks.push_back(CategoryDiskEntry{0, roots[0]});  // only the first drive is known, unchecked
  m_view.LoadFromSet(set);
  // The state images are brought in line with the loaded checks before Shown reads them.
  m_view.RefreshChecks();
  std::vector<bool> expected(roots.size(), true);
  expected[0] = false;
  EXPECT_EQ(Flags(), expected);
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));

  // Row 1 goes from checked to unchecked, so the first two entries saved below must have selected
  // 0 and the rest non-zero.
  m_view.ToggleCheck(1);
  expected[1] = false;
  CategorySet saved;
  saved.disks.push_back(CategoryDiskEntry{1, L"Q:\\"});  // replaced, not kept
  m_view.SaveToSet(saved);
  ASSERT_EQ(saved.disks.size(), roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    EXPECT_EQ(saved.disks[i].root, roots[i]);
    EXPECT_EQ(saved.disks[i].selected != 0, expected[i]);
  }

  m_view.CheckAll();
  EXPECT_EQ(Flags(), std::vector<bool>(roots.size(), true));
  m_view.LoadFromSet(saved);
  EXPECT_EQ(Flags(), expected);

  m_view.LoadFromSet(CategorySet());  // a set without disks checks everything
  EXPECT_EQ(Flags(), std::vector<bool>(roots.size(), true));
}

TEST_F(DriveListTest, SpaceTogglesTheFocusedDriveUnlessCtrlIsHeld)
{
  ASSERT_GE(m_view.ItemCount(), 1);
  LVITEMW focus = {};
  focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  focus.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageW(m_view.m_hWnd, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
  m_view.RefreshChecks();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(m_view.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(m_view.ItemChecked(0));
  EXPECT_TRUE(Shown(0));
  // The key state belongs to the thread and outlives the list, so Ctrl is cleared here for this
  // case's second half and for later tests.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  SendMessageW(m_view.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_FALSE(m_view.ItemChecked(0));
  EXPECT_FALSE(Shown(0));
}

}  // namespace

namespace {

// With SHGFI_SYSICONINDEX the function returns the handle of the system image list itself; the
// index in info is not used.
HIMAGELIST SystemSmallIcons()
{
  SHFILEINFOW info = {};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

TEST_F(DriveListTest, NamesHaveNoLeadingBlankAndIconsSitBesideTheirCheckBoxes)
{
  // Set for this case alone and cleared at its end, before TearDown destroys the window; the other
  // cases run without notices being handed on.
  g_notified = &m_view;
  // The small system icons, as the options dialog gives them.
  SendMessageW(m_view.m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(SystemSmallIcons()));
  MoveWindow(m_view.m_hWnd, 0, 0, 300, 200, TRUE);
  ASSERT_GT(m_view.ItemCount(), 0);
  int stateWidth = 0, stateHeight = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessageW(m_view.m_hWnd, LVM_GETIMAGELIST, LVSIL_STATE, 0)),
                        &stateWidth, &stateHeight);
  ASSERT_GT(stateWidth, 0) << "the list's check boxes";
  for (int i = 0; i < m_view.ItemCount(); ++i) {
    const std::wstring text = ListCellText(m_view.m_hWnd, i);
    EXPECT_NE(text[0], L' ') << "row " << i;
    EXPECT_NE(text.find(m_view.ItemRoot(i).substr(0, 2)), std::wstring::npos) << "row " << i;
    RECT bounds = {LVIR_BOUNDS}, icon = {LVIR_ICON};
    SendMessageW(m_view.m_hWnd, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&bounds));
    SendMessageW(m_view.m_hWnd, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&icon));
    // Left of this edge lies the check box: with a 16 pixel state image, a row starting at 0 needs
    // its icon at 16 or further right.
    EXPECT_GE(icon.left, bounds.left + stateWidth) << "row " << i << ": the icon starts inside the check box";
    EXPECT_GE(icon.right - icon.left, 16) << "row " << i;
  }
  g_notified = nullptr;
}

}  // namespace
