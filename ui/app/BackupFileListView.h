// The report list of finished backups in the backup history dialog: one row
// per backup-set record with an availability flag, three sortable columns,
// skin scroll bars, and posted notices of selection changes, activation and
// the Delete key to its parent. Everything runs on the thread that owns the
// list window (the UI thread).
//
// Lifetime: the object owns every row's data; a row's data is freed when the
// list deletes the row (LVN_DELETEITEM, forwarded by the parent) and, at the
// latest, when the object is destroyed, so a notice that never came leaks
// nothing and a late one finds nothing to free twice. The object must outlive
// its list window; its destructor destroys a window that still exists.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "BackupSetFile.h"
#include "SkinListView.h"

// Posted to the parent, with zero parameters.
constexpr UINT kBackupListSelectionChanged = WM_APP + 9;
constexpr UINT kBackupListActivated = WM_APP + 11;
constexpr UINT kBackupListDeleteKey = WM_APP + 12;

// The icon bitmap id that stands for "no row icons".
constexpr UINT kNoRowIcons = 0xFFFF;

class CBackupFileListView : public CSkinListView {
 public:
  // One row: the flag is 1 when the backup's own backup-set file exists at
  // the record's destDudFile and carries the record's GUID. A damaged row
  // stands for a history file that could not be read whole: its record holds
  // what could be read (ReadChecked) and its backup counts as not available.
  struct Row {
    int available = 0;
    int reserved = 0;
    DWORD callerWords[2] = {0, 0};
    BackupSetRecord record{};
    int damaged = 0;
  };

  enum Column { kNameColumn = 0, kSizeColumn = 1, kTimeColumn = 2, kColumnCount = 3 };

  explicit CBackupFileListView(UINT iconBitmapId);
  ~CBackupFileListView() override;

  // The list window as a child of parent, or 0.
  HWND Create(HWND parent, const RECT& rect);
  // Adds a row at the end; 1 when it was added.
  int AddItem(const BackupSetRecord& record, DWORD callerWord1 = 0, DWORD callerWord2 = 0);
  // Adds a row for a history file that could not be read whole, named as
  // RowName gives it, with empty size and time; 1 when it was added.
  int AddDamagedItem(const BackupSetRecord& record);
  // Sorts by the current column and direction.
  void Sort();
  // The size and time columns as wide as their widest text, the name column
  // the rest of the list's width. Done on every resize and sort.
  void FitColumns() override;
  // Replaces row's record and marks it available; the column texts stay,
  // but for a damaged row, which is whole now and shows the new record.
  int UpdateItem(int row, const BackupSetRecord& record);
  // A click on a column header: the same column flips the direction.
  void OnColumnClick(int column);

  // Row access for the owner. Rows are numbered as the list shows them.
  int GetItemCount() const;
  // The first selected row, or -1.
  int GetSelectedRow() const;
  int GetSelectedCount() const;
  const Row* GetRow(int row) const;
  // The first row whose record has this GUID text (case ignored), optionally
  // only among available rows; -1 when there is none or the text is empty.
  int FindRow(const wchar_t* guidText, bool availableOnly) const;
  // Selects, focuses and scrolls the row into view.
  void SelectRow(int row);
  BOOL DeleteItem(int row);
  void DeleteAllItems();

  int GetSortColumn() const { return m_sortColumn; }
  bool IsAscending() const { return m_ascending != 0; }
  CListScrollBinder& GetScrollBinder() { return m_scrollBinder; }
  const CSortHeaderCtrl& GetSortHeader() const { return m_header; }

  // The parent forwards every WM_NOTIFY whose sender is the list window.
  // TRUE when the notice was handled, with its result.
  BOOL OnParentNotify(const NMHDR* header, LRESULT& result);

  BEGIN_MSG_MAP(CBackupFileListView)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
  CHAIN_MSG_MAP(CSkinListView)
  END_MSG_MAP()

  // 1 when the backup of the record can be found: its destDudFile exists
  // and is a backup-set file with the record's GUID.
  static int IsBackupAvailable(const BackupSetRecord& record);
  // The comparison of two rows by column, ascending.
  static int CompareRows(const Row& a, const Row& b, int column);
  // The name the list shows: the backup's name; for a damaged row that name,
  // or the history file's name when the name could not be read, with the
  // damaged mark.
  static std::wstring RowName(const Row& row);

 private:
  void InsertColumns();
  int InsertRow(std::unique_ptr<Row> row);
  void SetColumnTexts(int index, Row& row);
  Row* RowData(LPARAM param) const;
  void FreeRow(LPARAM param);
  static int CALLBACK SortCallback(LPARAM first, LPARAM second, LPARAM self);

  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnDoubleClick(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  UINT m_iconBitmapId;
  std::vector<std::unique_ptr<Row>> m_rows;
};
