// The tree and the file list as the selection page hosts them: children of a
// skinned window over its areas, the skin's scroll bars bound to them, the
// program's string package loaded. These cases show a window on the shared
// display.
#include <gtest/gtest.h>

#include <VepTestHook.h>

#include <memory>

#include <shlobj.h>

#include "FileSelTestSupport.h"
#include "SkinApp.h"
#include "SkinWnd.h"
#include "UiText.h"
#include "../../common/TestStartup.h"
#include "../../common/ListViewTexts.h"
#include "../../common/TestStrings.h"
#include "../../common/TestWaits.h"

using namespace filesel_test;

namespace {

StartupRecord PageStartup() { return TestStartupRecord(L"UI", L"filesel-no-plugins"); }

// B\{small.txt 100, big.txt 5000, mid.dat 1000, Sub1\, Sub2\}, and a folder
// of many files that needs more than a page of rows.
class SelectionPageTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A failed ASSERT in SetUp skips the test body, but gtest still runs TearDown, which therefore
    // has to cope with a page that is only partly built.
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(strings.Load(app));

    // Registers the tree and list window classes, which must exist before the two controls are
    // created on the page.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    ASSERT_TRUE(page.CreateFromSkin(L"filesel-tests\\selection.aui", RECT{0, 0, 780, 480}, nullptr));
    HWND hwnd = page.GetHwnd();
    // The page's part of the message routing: the controls' notifications
    // go back to them.
    SetPropW(hwnd, L"filesel.test", this);
    // The property holding this object is set before the procedure is swapped, because PageProc
    // reads it on every message and uses it without a null test.
    pageProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SelectionPageTest::PageProc)));

    ASSERT_NE(tree.Create(hwnd, GetSystemImageList(FALSE), AreaRect("cata_7"), 1002), nullptr);
    ASSERT_NE(list.Create(hwnd, GetSystemImageList(TRUE), GetSystemImageList(FALSE), AreaRect("cata_8"), 1003),
              nullptr);
    // Tree and list point at each other without owning each other; the links are made before the
    // tree is initialised and cut in TearDown before either control is destroyed.
    tree.fileList = &list;
    list.tree = &tree;
    // The qualified name selects the binder's Attach among the tree's members. The browser1 bars
    // serve the tree and the browser2 bars the list, and the scroll bar tests look them up by
    // these same names.
    tree.CWindowScrollBinder::Attach(page.FindElement("hscrl_browser1"), page.FindElement("vscrl_browser1"),
                                     tree.GetHwnd());
    list.Attach(page.FindElement("hscrl_browser2"), page.FindElement("vscrl_browser2"), list.GetHwnd());
    tree.Initialize();
    ASSERT_NE(tree.GetMyComputerItem(), nullptr);
    ShowWindow(tree.GetHwnd(), SW_SHOW);
    ShowWindow(list.GetHwnd(), SW_SHOW);
    page.Show(SW_SHOW);

    fixture.Folder(L"B");
    fixture.File(L"B\\small.txt", 100);
    fixture.File(L"B\\big.txt", 5000);
    fixture.File(L"B\\mid.dat", 1000);
    fixture.Folder(L"B\\Sub1");
    fixture.Folder(L"B\\Sub2");
    fixture.Folder(L"Many");
    // The index doubles as the size, so f0.txt is empty and f59.txt has 59 bytes.
    for (int i = 0; i < 60; ++i)
      fixture.File((L"Many\\f" + std::to_wstring(i) + L".txt").c_str(), i);
  }
  void TearDown() override
  {
    // The worker stops first, and the pump then delivers what it had already posted while the tree
    // and the page still exist to receive it.
    tree.StopSizeWorker();
    PumpPending();
    tree.fileList = nullptr;
    list.tree = nullptr;
    // The controls go before the framework and COM they were made under.
    treeHolder.reset();
    // From here the references tree and list dangle. The page window is still alive, which is why
    // PageProc tests the holders before it touches either control.
    listHolder.reset();
    page.Close();
    PumpPending();
    strings.Unload();
    app.ExitInstance();
  }

  // Turns an element's position and size into the corners a window needs: position 10,20 and size
  // 300 by 420 give 10,20,310,440. An element that is not found is reported by name and yields an
  // all-zero rectangle.
  RECT AreaRect(const char* name)
  {
    VepObj area = page.FindElement(name);
    POINT at = {};
    SIZE size = {};
    EXPECT_TRUE(area && vep::GetElementPosition(area, &at) && vep::GetElementSize(area, &size)) << name;
    return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
  }

  static LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
  {
    auto* self = static_cast<SelectionPageTest*>(GetPropW(hwnd, L"filesel.test"));
    // A unique_ptr is already null while reset destroys its object, so notifications sent by a
    // control during its own destruction skip this block and go to the page's former procedure.
    if (message == WM_NOTIFY && self->treeHolder && self->listHolder) {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      bool handled = false;
      LRESULT result = 0;
      if (header->hwndFrom == self->tree.GetHwnd())
        result = self->tree.OnNotify(header, &handled);
      else if (header->hwndFrom == self->list.GetHwnd())
        result = self->list.OnNotify(header, &handled);
      // Only a notification that a control reports as handled ends here; the others still reach
      // the page's former procedure.
      if (handled)
        return result;
    }
    // Counted in passing: the message is not consumed and goes on to the former procedure.
    if (message == WM_FILESEL_SIZEDONE)
      ++self->countsDone;
    WNDPROC previous = self->pageProc;
    // WM_NCDESTROY is the last message a window gets, so the former procedure and the property are
    // put back here. The message itself still goes to the former procedure through the local copy.
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropW(hwnd, L"filesel.test");
    }
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
  }

  std::vector<std::wstring> HeaderTexts()
  {
    std::vector<std::wstring> texts;
    for (int i = 0; i < 4; ++i) {
      // Cleared for each column, so a column the list does not have gives an empty text and fails
      // the comparison.
      wchar_t text[64] = {};
      LVCOLUMNW column = {};
      column.mask = LVCF_TEXT;
      column.pszText = text;
      column.cchTextMax = 64;
      ListView_GetColumn(list.GetHwnd(), i, &column);
      texts.push_back(text);
    }
    return texts;
  }

  // The image of the row as the list shows it.
  int ListViewRowImage(int row)
  {
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ListView_GetItem(list.GetHwnd(), &item);
    return item.iImage;
  }

  // Selecting the item makes the tree notify the page, and PageProc passes that to the tree's
  // OnNotify, which is how the list gets its new folder. The update and the pump let painting and
  // posted messages finish before a test looks at the rows. The ASSERT leaves this helper only,
  // not the calling test.
  void Show(HTREEITEM item)
  {
    ASSERT_NE(item, nullptr);
    TreeView_SelectItem(tree.GetHwnd(), item);
    UpdateWindow(list.GetHwnd());
    PumpPending();
  }

  CSkinApp app{PageStartup()};
  CSkinWnd page;
  CTestStrings strings;
  WNDPROC pageProc = nullptr;
  // Held by pointer so that TearDown can destroy the controls while the page and the application
  // still exist; plain members would live until after TearDown.
  std::unique_ptr<CTestTree> treeHolder = std::make_unique<CTestTree>();
  std::unique_ptr<CFileBrowserListView> listHolder = std::make_unique<CFileBrowserListView>();
  // Bound to the objects of the holders, so both holders must be declared above these references.
  CTestTree& tree = *treeHolder;
  CFileBrowserListView& list = *listHolder;
  CFixtureFolder fixture{L"page"};
  int countsDone = 0;
};

using Texts = std::vector<std::wstring>;

}  // namespace

TEST_F(SelectionPageTest, HeaderTextsFollowTheShownFolder)
{
  Show(ItemForPath(tree, fixture / L"B"));
  EXPECT_EQ(HeaderTexts(), (Texts{L"Name", L"Size", L"Type", L"Date Modified"}));
  Show(tree.GetMyComputerItem());
  EXPECT_EQ(HeaderTexts(), (Texts{L"Name", L"Type", L"Total Size", L"Free Space"}));
  // The second visit shows that the folder columns come back after the drive columns: column 1
  // goes from Size to Type and back to Size.
  Show(ItemForPath(tree, fixture / L"B"));
  EXPECT_EQ(HeaderTexts(), (Texts{L"Name", L"Size", L"Type", L"Date Modified"}));
}

// Wine's shell calls a drive a "Folder": a drive's row says what kind of
// drive it is, and a folder's row keeps what the shell says.
TEST_F(SelectionPageTest, ADrivesTypeIsItsKindAndAFoldersIsTheShells)
{
  Show(tree.GetMyComputerItem());
  // Without this flag the test would pass when no row matches and the loop checks nothing.
  bool sawD = false;
  for (int row = 0, rows = ListView_GetItemCount(list.GetHwnd()); row < rows; ++row) {
    if (list.GetRowRecord(row)->path != L"D:\\")
      continue;
    sawD = true;
    ASSERT_EQ(GetDriveTypeW(L"D:\\"), static_cast<UINT>(DRIVE_FIXED));
    // The type is in column 1 here but in column 2 for a folder's rows below, as the two sets of
    // headers differ.
    EXPECT_EQ(ListCellText(list.GetHwnd(), row, 1), L"Local Disk");
  }
  EXPECT_TRUE(sawD) << "the fixed drive D: is listed";
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  EXPECT_EQ(VepTestRenderWindow(page.GetHwnd(), L"P:\\artefacts\\filesel-drive-list.bmp"), 1);

  Show(ItemForPath(tree, fixture / L"B"));
  SHFILEINFOW shell = {};
  // The expected text is asked of the shell at run time, since its wording depends on the system
  // the test runs on.
  ASSERT_NE(SHGetFileInfoW((fixture / L"B\\Sub1").c_str(), 0, &shell, sizeof(shell), SHGFI_TYPENAME), 0u);
  bool sawSub1 = false;
  for (int row = 0, rows = ListView_GetItemCount(list.GetHwnd()); row < rows; ++row) {
    if (list.GetRowRecord(row)->path != fixture / L"B\\Sub1")
      continue;
    sawSub1 = true;
    EXPECT_EQ(ListCellText(list.GetHwnd(), row, 2), shell.szTypeName);
  }
  EXPECT_TRUE(sawSub1);
}

// Wine's shell answers an icon asked with the link overlay with the arrow
// alone: a shortcut's row shows its own icon (its target's), and carries the
// arrow as the row's overlay, drawn where the system image list has overlay
// pictures (Wine's has none).
TEST_F(SelectionPageTest, AShortcutsRowShowsItsOwnIconAndCarriesTheArrowAsItsOverlay)
{
  fixture.Folder(L"Links");
  fixture.File(L"Links\\letter.txt", 300);
  const std::wstring link = fixture / L"Links\\letter.lnk";
  {
    IShellLinkW* shortcut = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                              reinterpret_cast<void**>(&shortcut)));
    shortcut->SetPath((fixture / L"Links\\letter.txt").c_str());
    IPersistFile* file = nullptr;
    // One result carries a failure of either the query or the save. It is asserted only after both
    // interfaces are released, because an ASSERT would return at once and leak them.
    HRESULT saved = shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(saved)) {
      saved = file->Save(link.c_str(), TRUE);
      file->Release();
    }
    shortcut->Release();
    ASSERT_HRESULT_SUCCEEDED(saved);
  }
  // The two queries differ only in the link overlay flag, which gives one icon index the row must
  // show and one it must not.
  SHFILEINFOW plain = {}, withArrow = {};
  ASSERT_NE(SHGetFileInfoW(link.c_str(), 0, &plain, sizeof(plain), SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u);
  ASSERT_NE(SHGetFileInfoW(link.c_str(), 0, &withArrow, sizeof(withArrow),
                           SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_LINKOVERLAY),
            0u);

  Show(ItemForPath(tree, fixture / L"Links"));
  int row = -1, target = -1;
  for (int i = 0, rows = ListView_GetItemCount(list.GetHwnd()); i < rows; ++i) {
    if (list.GetRowRecord(i)->path == link)
      row = i;
    if (list.GetRowRecord(i)->path == fixture / L"Links\\letter.txt")
      target = i;
  }
  ASSERT_GE(row, 0) << "the shortcut has a row";
  ASSERT_GE(target, 0);
  LVITEMW item = {};
  item.mask = LVIF_IMAGE | LVIF_STATE;
  item.iItem = row;
  // The list fills in only the state bits named by this mask; without it the overlay bits would
  // not be returned.
  item.stateMask = LVIS_OVERLAYMASK;
  ASSERT_TRUE(ListView_GetItem(list.GetHwnd(), &item));
  EXPECT_EQ(item.iImage, plain.iIcon) << "the shortcut's own icon";
  EXPECT_NE(item.iImage, withArrow.iIcon) << "not the picture the shell gives with the arrow";
  // The overlay index sits in bits 8 to 11 of the state, so index 2 is compared as 0x200.
  EXPECT_EQ(item.state & LVIS_OVERLAYMASK, INDEXTOOVERLAYMASK(2u)) << "the arrow as the row's overlay";
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  EXPECT_EQ(VepTestRenderWindow(page.GetHwnd(), L"P:\\artefacts\\filesel-shortcut-row.bmp"), 1);

  EXPECT_EQ(plain.iIcon, ListViewRowImage(target)) << "the shortcut and its text file share the icon";
}

TEST_F(SelectionPageTest, TheListsSkinBarShowsWhileItsRowsNeedMoreThanAPage)
{
  const HWND hwnd = page.GetHwnd();
  Show(ItemForPath(tree, fixture / L"Many"));
  ASSERT_EQ(ListView_GetItemCount(list.GetHwnd()), 60);
  EXPECT_TRUE(VepTestIsVisible(hwnd, "vscrl_browser2")) << "60 rows do not fit into 420 pixels";
  RECT window = {}, client = {};
  GetWindowRect(list.GetHwnd(), &window);
  GetClientRect(list.GetHwnd(), &client);
  // A client rectangle starts at 0, so its right edge is its width. A native vertical bar would
  // take its width from the client area and make the two differ.
  EXPECT_EQ(client.right, window.right - window.left) << "no native bar beside the skin's";
  // Goes back to three files and two subfolders in the same list, so the bar has to disappear
  // again and not merely start hidden.
  Show(ItemForPath(tree, fixture / L"B"));
  EXPECT_FALSE(VepTestIsVisible(hwnd, "vscrl_browser2")) << "five rows fit";
}

TEST_F(SelectionPageTest, TheTreesSkinBarShowsOnceItsItemsNeedMoreThanAPage)
{
  const HWND hwnd = page.GetHwnd();
  RECT window = {}, client = {};
  GetWindowRect(tree.GetHwnd(), &window);
  GetClientRect(tree.GetHwnd(), &client);
  EXPECT_EQ(client.right, window.right - window.left) << "no native bar beside the skin's";
  EXPECT_EQ(client.bottom, window.bottom - window.top);
  // The Desktop with My Computer closed fits.
  TreeView_Expand(tree.GetHwnd(), tree.GetMyComputerItem(), TVE_COLLAPSE);
  UpdateWindow(tree.GetHwnd());
  PumpPending();
  EXPECT_FALSE(VepTestIsVisible(hwnd, "vscrl_browser1"));
  // A folder of 30 subfolders, opened, does not.
  for (int i = 0; i < 30; ++i)
    fixture.Folder((L"Many\\sub" + std::to_wstring(i)).c_str());
  HTREEITEM many = ItemForPath(tree, fixture / L"Many");
  ASSERT_NE(many, nullptr);
  TreeView_Expand(tree.GetHwnd(), many, TVE_EXPAND);
  TreeView_EnsureVisible(tree.GetHwnd(), many);
  UpdateWindow(tree.GetHwnd());
  PumpPending();
  EXPECT_TRUE(VepTestIsVisible(hwnd, "vscrl_browser1"));
}

TEST_F(SelectionPageTest, PictureOfAMixedSelection)
{
  HTREEITEM b = ItemForPath(tree, fixture / L"B");
  ASSERT_NE(b, nullptr);
  // The whole folder is checked first and one file is then toggled off through its row, which is
  // what leaves the folder mixed.
  tree.ToggleItemCheck(b);
  Show(b);
  int rows = ListView_GetItemCount(list.GetHwnd());
  for (int row = 0; row < rows; ++row) {
    if (list.GetRowRecord(row)->path.find(L"big.txt") != std::wstring::npos)
      list.ToggleRow(row);
  }
  ASSERT_EQ(StateOf(tree, b), FCS_MIXED_CHECKED);
  // The count runs in the background, so the picture waits for at least one finished count to
  // reach the page.
  ASSERT_TRUE(WaitUntil([&] { return countsDone > 0; }));
  // The condition never holds, so this simply pumps for the given time. The first finished count
  // may be one that the row's toggle has replaced, and the later one should be in the picture too.
  WaitUntil([] { return false; }, 300);
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  // Only the success of the rendering is checked; the picture is not compared with anything.
  EXPECT_EQ(VepTestRenderWindow(page.GetHwnd(), L"P:\\artefacts\\filesel-mixed-selection.bmp"), 1);
}
