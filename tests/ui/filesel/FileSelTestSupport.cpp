/*
 * Provides the surroundings the file-selection tests run in: a host window that routes control
 * notifications to the tree and the list, fixture folders on disk, lookups that walk the tree by
 * path, and the set-up and tear-down that join them. The host comes first because the controls are
 * created as its children, and it finds them through plain pointers that the fixture sets and
 * clears. Size-worker messages collect in the host, where CountToEnd reads them to learn that a
 * count has ended. Tear-down takes the list away first, then the tree, then the host.
 */
#include "FileSelTestSupport.h"

#include <shlobj.h>

namespace filesel_test {

namespace {
const wchar_t kHostClass[] = L"UvFileSelTestHost";
}

FilterLists MakeFilterLists(int includeMode, const wchar_t* list)
{
  FilterLists lists;
  lists.includeMode = includeMode;
  // Only the chosen tree gets the TOP node and its items; the other stays as constructed.
  CategoryTree& tree = includeMode ? lists.includeTree : lists.excludeTree;
  CategoryNode* top = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"TOP", 0));
  std::wstring text = list;
  size_t start = 0;
  // Cuts the text at the dots and skips empty pieces. With ".JPG.PNG." the dot at 0 yields
  // nothing, the one at 4 yields JPG, the one at 8 yields PNG, and start = 9 ends the loop. A last
  // piece without a closing dot is still taken.
  while (start < text.size()) {
    size_t dot = text.find(L'.', start);
    if (dot == std::wstring::npos)
      dot = text.size();
    if (dot > start)
      tree.AppendChild(top, MakeCategoryItem(1, kCategoryTagExtension, text.substr(start, dot - start).c_str(), 0));
    start = dot + 1;
  }
  // Set from what was really added, so a text of dots alone counts as empty.
  lists.chosenListEmpty = tree.HasExtensionItem() ? 0 : 1;
  return lists;
}

CHostWindow::CHostWindow()
{
  // The window class belongs to the process and a second registration under the same name fails,
  // so later hosts reuse the first one.
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &CHostWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHostClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    registered = true;
  }
  // Passing this lets Proc find the object during creation. The member hwnd is set only once the
  // call returns, so it is still null while the first messages arrive. Without WS_VISIBLE the
  // window stays hidden.
  hwnd = CreateWindowExW(0, kHostClass, L"File selection", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 760, 480,
                         nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

CHostWindow::~CHostWindow()
{
  // Null when creation failed or the window is already gone, since Proc clears it on WM_NCDESTROY.
  if (hwnd)
    DestroyWindow(hwnd);
}

LRESULT CALLBACK CHostWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  // The object pointer is stored at the first message that carries it. Messages that come before
  // it find no pointer and take the default path, and WM_NCCREATE itself goes on to
  // DefWindowProcW, whose answer lets creation continue.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CHostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CHostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    switch (message) {
      // The sender's window handle decides who gets the notice. A result counts only if the
      // control marks it handled; otherwise the default procedure answers.
      case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        bool handled = false;
        LRESULT result = 0;
        if (self->tree && header->hwndFrom == self->tree->GetHwnd())
          result = self->tree->OnNotify(header, &handled);
        else if (self->list && header->hwndFrom == self->list->GetHwnd())
          result = self->list->OnNotify(header, &handled);
        if (handled)
          return result;
        break;
      }
      case WM_FILESEL_SIZEPROGRESS:
      case WM_FILESEL_SIZEDONE:
        self->sizeMessages.push_back(message);
        return 0;
      case WM_FILESEL_CHECKCHANGING:
        ++self->checkChanging;
        return 0;
      case WM_NCDESTROY:
        self->hwnd = nullptr;
        break;
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void PumpPending()
{
  MSG msg;
  // Takes messages for all windows of this thread and returns as soon as the queue is empty; it
  // does not wait for later ones.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

CFixtureFolder::CFixtureFolder(const wchar_t* name)
{
  // One folder per test process: programs, and the cases of one program, run
  // at once.
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring program = module;
  program = program.substr(program.find_last_of(L'\\') + 1);
  program = program.substr(0, program.find(L'.'));
  m_path = std::wstring(L"D:\\") + program + L"_" + name + L"_" + std::to_wstring(GetCurrentProcessId());
  // Process ids are reused, so a folder left by an earlier run may have this name; its content
  // must not mix with the new fixture.
  RemoveFolderTree(m_path);
  CreateDirectoryW(m_path.c_str(), nullptr);
}

CFixtureFolder::~CFixtureFolder() { RemoveFolderTree(m_path); }

void CFixtureFolder::Folder(const wchar_t* relative) const
{
  // Makes one level only, so a parent folder has to be made before its children.
  CreateDirectoryW((m_path + L"\\" + relative).c_str(), nullptr);
}

void CFixtureFolder::File(const wchar_t* relative, uint64_t size, DWORD attributes) const
{
  std::wstring path = m_path + L"\\" + relative;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed ASSERT leaves only this helper, and the calling test goes on unless it checks for a
  // fatal failure itself.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create fixture file";
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  // Moving the end of the file sets its length without writing data, so large sizes, even above 4
  // GB, need no buffer.
  SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  if (attributes != FILE_ATTRIBUTE_NORMAL)
    SetFileAttributesW(path.c_str(), attributes);
}

HTREEITEM ChildForPath(CFileSelectionTree& tree, HTREEITEM parent, const std::wstring& path)
{
  FileSelectionItem* record = tree.GetRecord(parent);
  // Children are filled in on demand, so a lookup changes the tree along the path it takes. An
  // item without a record is searched only among the children it already has.
  if (record && !record->expanded)
    tree.PopulateChildren(parent);
  for (HTREEITEM child = tree.GetChild(parent); child; child = tree.GetNextSiblingItem(child)) {
    FileSelectionItem* childRecord = tree.GetRecord(child);
    if (childRecord && PathStartsWith(path, childRecord->path))
      return child;
  }
  return nullptr;
}

namespace {

// The item of the path below start, opened down to it.
HTREEITEM ItemBelow(CFileSelectionTree& tree, HTREEITEM start, const std::wstring& path)
{
  HTREEITEM item = start;
  // Goes one level deeper each turn: the computer, D:\, D:\A, then D:\A\B. The start item itself
  // may match, and the walk ends with null as soon as no child leads towards the path.
  while (item) {
    FileSelectionItem* record = tree.GetRecord(item);
    if (record && SamePath(record->path, path))
      return item;
    item = ChildForPath(tree, item, path);
  }
  return nullptr;
}

}  // namespace

HTREEITEM ItemForPath(CFileSelectionTree& tree, const std::wstring& path)
{
  return ItemBelow(tree, tree.GetMyComputerItem(), path);
}

FileSelectionItem* FileRecord(CFileSelectionTree& tree, HTREEITEM folder, const std::wstring& path)
{
  FileSelectionItem* record = tree.GetRecord(folder);
  if (!record)
    return nullptr;
  // Searches only the files already in the record and does not fill the folder, so it has to be
  // populated beforehand. The whole path is compared, ignoring case.
  for (FileSelectionItem* file : record->files) {
    if (_wcsicmp(file->path.c_str(), path.c_str()) == 0)
      return file;
  }
  return nullptr;
}

FileCheckState StateOf(CFileSelectionTree& tree, HTREEITEM item)
{
  FileSelectionItem* record = tree.GetRecord(item);
  // An item without a record also reports FCS_NONE, so that value alone does not prove the record
  // exists.
  return record ? record->checkState.load() : FCS_NONE;
}

FileCheckState ShownState(CFileSelectionTree& tree, HTREEITEM item) { return tree.GetShownState(item); }

HTREEITEM DesktopItemForPath(CFileSelectionTree& tree, const std::wstring& path)
{
  return ItemBelow(tree, tree.GetMyDocumentsItem(), path);
}

std::wstring SpecialFolderPath(int csidl)
{
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, csidl, TRUE))
    return std::wstring();
  return path;
}

bool WriteSizedFile(const std::wstring& path, DWORD size)
{
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  // Unlike CFixtureFolder::File this writes real bytes and holds them all in memory first, so it
  // suits small sizes.
  const std::string bytes(size, 'x');
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), size, &written, nullptr);
  CloseHandle(file);
  return written == size;
}

bool MakeTwoFileFolder(const std::wstring& folder)
{
  // Clearing the folder first keeps the totals fixed at two files and 15 bytes. A directory that
  // could not be made shows up as a failed write below.
  RemoveFolderTree(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW((folder + L"\\Sub").c_str(), nullptr);
  return WriteSizedFile(folder + L"\\Sub\\f.txt", 10) && WriteSizedFile(folder + L"\\Sub\\g.txt", 5);
}

void TreeTest::SetUp()
{
  CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  host = new CHostWindow;
  // When an assertion here fails, GoogleTest skips the test body but still calls TearDown, which
  // is why that checks its pointers for null.
  ASSERT_NE(host->hwnd, nullptr);
  tree = new CTestTree;
  // Set before the control is created and filled, so the host can already pass on its
  // notifications.
  host->tree = tree;
  RECT rect = {0, 0, 300, 440};
  ASSERT_NE(tree->Create(host->hwnd, nullptr, rect, 1002), nullptr);
  tree->Initialize();
  ASSERT_NE(tree->GetMyComputerItem(), nullptr);
}

void TreeTest::AttachList(HIMAGELIST large, HIMAGELIST small)
{
  list = new CFileBrowserListView;
  RECT rect = {300, 0, 760, 440};
  ASSERT_NE(list->Create(host->hwnd, large, small, rect, 1003), nullptr);
  // The tree and the list point at each other, and the host learns of the list last. Call this
  // once per test, after SetUp, because list is simply overwritten.
  list->tree = tree;
  tree->fileList = list;
  host->list = list;
}

void TreeTest::CountToEnd()
{
  // Recounts already asked for (by the toggles) run and end first.
  PumpPending();
  tree->StopSizeWorker();
  // Delivers messages still queued from the earlier count before the record is cleared. Otherwise
  // an old WM_FILESEL_SIZEDONE could be taken for the end of the new count.
  PumpPending();
  host->sizeMessages.clear();
  tree->NotifySelectionChanged(1);
  // A count of hundreds of files ends on its own notice; on a loaded machine
  // it takes some seconds.
  ASSERT_TRUE(
      WaitUntil([&] { return !host->sizeMessages.empty() && host->sizeMessages.back() == WM_FILESEL_SIZEDONE; }, 60000))
      << "the count did not end (" << tree->selectedFiles.load() << " files counted)";
}

void TreeTest::TearDown()
{
  // The tree and the host must forget the list before it is deleted, or they would keep a dangling
  // pointer.
  if (list) {
    if (tree)
      tree->fileList = nullptr;
    if (host)
      host->list = nullptr;
    delete list;
    list = nullptr;
  }
  if (tree)
    tree->StopSizeWorker();
  // Messages still in the queue are delivered while the host and the tree exist, after the worker
  // has been told to stop.
  PumpPending();
  delete tree;
  if (host)
    host->tree = nullptr;
  delete host;
  // Balances the CoInitialize in SetUp and comes last, after the objects made under it are gone.
  CoUninitialize();
}

}  // namespace filesel_test
