// The small modal dialog on "BackupSelectFileType.aui" that lists the file
// types of one category with check boxes. "butn_editlist" opens the category
// editor on a private copy of the category; OK writes the ticks (and an
// edited copy) back into the caller's category and saves both category sets.
// UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "CategoryTree.h"
#include "CheckListView.h"
#include "SkinDialog.h"

constexpr const wchar_t kPopupListSkin[] = L"BackupSelectFileType.aui";
constexpr UINT kPopupListControlId = 100;

struct CategorySet;

class CPopupListItem {
 public:
  CPopupListItem(std::wstring text, std::wstring about, int isSelected)
      : displayText(std::move(text)), description(std::move(about)), selected(isSelected)
  {
  }
  virtual ~CPopupListItem() = default;

  std::wstring displayText;  // Photo(*.JPG,*.JPEG)
  std::wstring description;
  int selected;
};

using PopupListRows = std::map<int, std::unique_ptr<CPopupListItem>>;

class CPopupListDlg : public CSkinDialogBase {
 public:
  // category: the caller's category tree (not owned); index: its place in the
  // application's current category set, or -1.
  CPopupListDlg(CategoryTree* category, int index);
  ~CPopupListDlg() override;

  BEGIN_MSG_MAP(CPopupListDlg)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  CHAIN_MSG_MAP(CSkinDialogBase)
  END_MSG_MAP()

  void InitControls() override;
  void OnCreated() override;
  void OnClosing() override;
  void EndDialogOk() override;

  virtual int OnListEvent(VepObj element, int code, intptr_t argument);
  virtual int OnEditList(VepObj element, int code, intptr_t argument);
  // The current category set when the editor can take the dialog's category
  // (its index names one of the set), else null.
  CategorySet* EditableSet() const;

  // One row per file-type child of the tree's category node, in order.
  static void BuildItems(const CategoryTree& tree, PopupListRows& rows);
  // Row i's tick into the selected flag of the category's i-th file type.
  void SaveCheckStates(CategoryTree& tree, const PopupListRows& rows);

  HWND GetListWindow() const { return m_list.m_hWnd; }
  const PopupListRows& Rows() const { return m_rows; }
  int IsEdited() const { return m_edited; }

 private:
  void CreateList();
  void FillList();
  void ShowCategoryName(const CategoryTree& tree);

  LRESULT OnNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  CCheckListView m_list;
  CategoryTree* m_category;
  PopupListRows m_rows;
  int m_index;
  int m_edited = 0;
  std::unique_ptr<CategoryTree> m_copy;
  VepObj m_listArea = nullptr;
  VepObj m_nameView = nullptr;
  VepObj m_verticalBar = nullptr;
  VepObj m_horizontalBar = nullptr;
};
