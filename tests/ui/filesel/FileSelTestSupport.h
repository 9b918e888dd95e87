// Shared by the file-selection tests: a host window that forwards the
// controls' notifications as the selection page does, a folder of known
// content on a test drive, and helpers that walk the tree by path.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../../common/TestFiles.h"
#include "../../common/TestWaits.h"
#include "FileBrowserListView.h"
#include "FileSelectionPaths.h"
#include "FileSelectionTree.h"
#include "FilterStore.h"

namespace filesel_test {

// The application's filter lists as the options dialog leaves them: the list
// text ".JPG.PNG." becomes the extension items of the chosen tree.
FilterLists MakeFilterLists(int includeMode, const wchar_t* list);

// A tree handed filter lists of the test's own, as the page hands it the
// application's.
class CTestTree : public CFileSelectionTree {
 public:
  CTestTree() { filterLists = &filters; }
  void SetFilters(int includeMode, const wchar_t* list) { filters = MakeFilterLists(includeMode, list); }

  FilterLists filters;
};

// The page's part: forwards WM_NOTIFY of the tree and the list, and records the
// size worker's messages in the order they arrive.
class CHostWindow {
 public:
  CHostWindow();
  ~CHostWindow();
  CHostWindow(const CHostWindow&) = delete;
  CHostWindow& operator=(const CHostWindow&) = delete;

  HWND hwnd = nullptr;
  CFileSelectionTree* tree = nullptr;
  CFileBrowserListView* list = nullptr;
  std::vector<UINT> sizeMessages;  // WM_APP+6 and WM_APP+7 as they came
  int checkChanging = 0;           // WM_APP+5 notices

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

void PumpPending();

// A folder of known content on drive D: of the test prefix, removed at the end.
class CFixtureFolder {
 public:
  explicit CFixtureFolder(const wchar_t* name);
  ~CFixtureFolder();
  CFixtureFolder(const CFixtureFolder&) = delete;
  CFixtureFolder& operator=(const CFixtureFolder&) = delete;

  const std::wstring& Path() const { return m_path; }
  std::wstring operator/(const wchar_t* relative) const { return m_path + L"\\" + relative; }
  void Folder(const wchar_t* relative) const;
  void File(const wchar_t* relative, uint64_t size, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;

 private:
  std::wstring m_path;
};

// The tree item whose path is the given one, reached from My Computer and
// populated on the way; null when some level is missing.
HTREEITEM ItemForPath(CFileSelectionTree& tree, const std::wstring& path);
HTREEITEM ChildForPath(CFileSelectionTree& tree, HTREEITEM parent, const std::wstring& path);
FileSelectionItem* FileRecord(CFileSelectionTree& tree, HTREEITEM folder, const std::wstring& path);
FileCheckState StateOf(CFileSelectionTree& tree, HTREEITEM item);
// The state the control shows (state image index), which must match the record.
FileCheckState ShownState(CFileSelectionTree& tree, HTREEITEM item);
// The appearance of a folder below the Desktop's My Documents item, reached on
// that side only (the computer's side stays as it is); null when missing.
HTREEITEM DesktopItemForPath(CFileSelectionTree& tree, const std::wstring& path);

// A shell folder of the prefix (CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY), made
// when missing; empty when there is none.
std::wstring SpecialFolderPath(int csidl);
// A file of that many bytes, made anew.
bool WriteSizedFile(const std::wstring& path, DWORD size);
// folder\Sub\{f.txt 10 bytes, g.txt 5}, made anew.
bool MakeTwoFileFolder(const std::wstring& folder);

// COM, common controls and a host window with a tree in it, initialised.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file list beside the tree, each told of the other as the page does; it
  // is taken away again before the tree.
  void AttachList(HIMAGELIST large = nullptr, HIMAGELIST small = nullptr);
  // One count of the size worker to its end, as a check change starts it.
  void CountToEnd();

  CHostWindow* host = nullptr;
  CTestTree* tree = nullptr;
  CFileBrowserListView* list = nullptr;
};

}  // namespace filesel_test
