// The list beside the file-selection tree: the subfolders and files of the
// folder selected in the tree, or the drives when My Computer is selected.
// Its rows are the tree's own records; checking a row changes the tree.
// UI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "FileSelectionControl.h"
#include "FileSelectionItem.h"
#include "ScrollBinder.h"
#include "ShellHelper.h"
#include "SkinCtrl.h"

class CFileSelectionTree;

// Total or free bytes of a drive root: GetDiskFreeSpaceExW, else the cluster
// geometry of GetDiskFreeSpaceW, multiplied out in 64 bits. 0 when both fail.
bool GetDriveSpace(const wchar_t* root, bool freeSpace, uint64_t* bytes);
uint64_t DriveBytesFromClusters(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD clusters);

// The skin's scroll bars stand in for the list's own: the page attaches them
// through the CListScrollBinder base.
class CFileBrowserListView : public CNativeControlPart, public CListScrollBinder, public CShellHelper {
 public:
  enum ColumnMode : uint32_t { kFileColumns = 0, kDriveColumns = 1 };

  CFileBrowserListView();
  ~CFileBrowserListView() override;
  CFileBrowserListView(const CFileBrowserListView&) = delete;
  CFileBrowserListView& operator=(const CFileBrowserListView&) = delete;

  HWND Create(HWND parent, HIMAGELIST largeImages, HIMAGELIST smallImages, const RECT& rect, UINT controlId);
  void SetColumns(uint32_t mode, int insert);
  HRESULT Fill(HTREEITEM treeItem);
  void DeleteAllItems();
  void UpdateItemCheck(const FileSelectionItem* record);
  // Every row shows its record's state again, as the tree's filters now
  // have it (after a count took new file types).
  void RefreshRowChecks();
  // The state a row shows: its record's, or no box for a file that the
  // tree's file types leave out (such a row cannot be toggled either).
  FileCheckState ShownCheckState(const FileSelectionItem* record, bool file) const;
  void RedrawHeader();
  void ToggleRow(int row);
  // The page forwards the list's WM_NOTIFY here.
  LRESULT OnNotify(NMHDR* header, bool* handled);

  uint32_t GetColumnMode() const { return m_columnMode; }
  const CSortHeaderCtrl& GetSortHeader() const { return m_sortHeader; }
  int GetSortColumn() const { return m_sortColumn; }
  bool IsAscending() const { return m_ascending != 0; }
  HTREEITEM GetCurrentFolder() const { return m_currentFolder; }
  FileSelectionItem* GetRowRecord(int row) const;

  CFileSelectionTree* tree = nullptr;

  LRESULT ProcessControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;

 private:
  void AddRow(FileSelectionItem* record, IShellFolder* folder, bool file);
  // One of the current folder's file records (not a subfolder's item).
  bool IsFileRow(const FileSelectionItem* record) const;
  void OnGetDispInfo(NMLVDISPINFOW* info);
  void OnGetDispInfoA(NMLVDISPINFOA* info);
  bool CellText(FileSelectionItem* record, int column, std::wstring& text);
  void OnColumnClick(int column);
  void SortRows();
  void ShowSortIndicator();
  static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM list);
  int CompareRecords(FileSelectionItem* a, FileSelectionItem* b);
  int CompareByName(FileSelectionItem* a, FileSelectionItem* b);
  int HitStateIcon(LPARAM position, int* row);
  void SetRowState(int row, FileCheckState state);

  HIMAGELIST m_checkImages = nullptr;
  CSortHeaderCtrl m_sortHeader;  // subclasses the list's header
  HTREEITEM m_currentFolder = nullptr;
  uint32_t m_ascending = 1;
  int m_sortColumn = 0;
  uint32_t m_columnMode = kFileColumns;
};
