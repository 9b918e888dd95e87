// The two-step modal dialog on "AddNewCategory.aui" that makes a new category
// of file types (new mode) or changes a given one (edit mode): step 1 asks for
// the name, step 2 lists the file types in "FileTypeList", adds them through
// the add-file-type dialog, removes them and saves. New categories are
// appended to the given categories; an edited category tree is changed in
// place. The caller writes the category store afterwards. UI thread only.
#pragma once

#include <deque>
#include <string>

#include "CategoryTree.h"
#include "SkinDialog.h"

constexpr const wchar_t kAddNewCategorySkin[] = L"AddNewCategory.aui";
constexpr int kCategoryNameLimit = 31;

class CAddNewCategoryDlg : public CSkinDialogBase {
 public:
  // editMode nonzero: the dialog changes the tree given to SetCategory.
  explicit CAddNewCategoryDlg(int editMode);
  ~CAddNewCategoryDlg() override;

  BEGIN_MSG_MAP(CAddNewCategoryDlg)
  MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
  CHAIN_MSG_MAP(CSkinDialogBase)
  END_MSG_MAP()

  // categories: the current set's categories (not owned); index: the edited
  // category's place in them (-1 in new mode); tree: the category tree that
  // edit mode changes (not owned).
  void SetCategory(std::deque<CategoryTree>* categories, int index, CategoryTree* tree);

  void InitControls() override;
  void OnCreated() override;
  // The skin's standard OK button saves like Save: ending with the saved
  // result without saving would tell the caller a change was made.
  void EndDialogOk() override;

  virtual int OnNext(VepObj element, int code, intptr_t argument);
  virtual int OnBack(VepObj element, int code, intptr_t argument);
  virtual int OnNewFormat(VepObj element, int code, intptr_t argument);
  virtual int OnSave(VepObj element, int code, intptr_t argument);
  virtual int OnNameTimer(VepObj element, int code, intptr_t argument);
  virtual int OnRemove(VepObj element, int code, intptr_t argument);
  virtual int OnTypeListEvent(VepObj element, int code, intptr_t argument);
  virtual void InitDialog();

  const std::wstring& GetName() const { return m_name; }
  // 1 when another category of the set (not the edited one) has the name,
  // compared without regard to case.
  int IsNameTaken(const std::wstring& name) const;
  void ShowStep(int step);
  int CurrentStep() const { return m_step; }

 private:
  void FindElements();
  void FillTypeList();
  void UpdateSaveButton();
  void UpdateRemoveButton();
  // 1 when the list may have changed.
  int RemoveSelectedType();
  // Step 2's save; true when the category was written into memory and the
  // dialog ended with the saved result.
  bool Save();
  void SaveNewCategory();
  void SaveEditedCategory();
  void FocusName();
  int RowCount() const;

  LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  VepObj m_nameElement = nullptr;
  VepObj m_step1 = nullptr;
  VepObj m_step2 = nullptr;
  VepObj m_nameShown = nullptr;  // "view_22111"
  VepObj m_removeButton = nullptr;
  VepObj m_saveButton = nullptr;
  VepObj m_title = nullptr;
  VepObj m_heading = nullptr;
  VepObj m_enter1 = nullptr;
  VepObj m_enter11 = nullptr;
  VepObj m_enter111 = nullptr;
  VepObj m_enter12 = nullptr;
  VepObj m_typeList = nullptr;

  std::wstring m_name;
  HWND m_nameEdit = nullptr;
  int m_editMode;
  std::deque<CategoryTree>* m_categories = nullptr;
  CategoryTree* m_tree = nullptr;
  int m_index = -1;
  int m_step = 1;
};
