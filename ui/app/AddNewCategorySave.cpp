// The category editor's save step: the list's rows into a new category or
// into the edited category tree.
#include "AddNewCategoryDlg.h"

#include <cwctype>
#include <set>
#include <vector>

#include "AppBinding.h"
#include "BackupJob.h"
#include "DialogText.h"
#include "FileTypeRow.h"
#include "GeneralDialog.h"
#include "UiTextIds.h"

namespace {

constexpr int kTextChars = 260;

struct TypeRow {
  std::wstring description;
  std::vector<std::wstring> extensions;
};

// Reads the list's texts afresh at each save, since the list is the only place the rows are
// edited. A row that ParseFileTypeRow refuses is left out, and a null list gives no rows.
std::vector<TypeRow> ReadRows(VepObj list)
{
  std::vector<TypeRow> rows;
  if (list == nullptr)
    return rows;
  const int count = vep::GetListCount(list);
  for (int i = 0; i < count; ++i) {
    wchar_t text[kTextChars] = L"";
    vep::GetListItemText(list, i, text, kTextChars);
    TypeRow row;
    if (ParseFileTypeRow(text, row.description, row.extensions))
      rows.push_back(std::move(row));
  }
  return rows;
}

// One extension item per extension of the row, in upper case as the store
// keeps them.
void AppendExtensions(CategoryTree& tree, CategoryNode* fileType, const TypeRow& row)
{
  for (std::wstring extension : row.extensions) {
    for (wchar_t& c : extension)
      c = static_cast<wchar_t>(towupper(c));
    tree.AppendChild(fileType, MakeCategoryItem(1, kCategoryTagExtension, extension.c_str(), 0));
  }
}

// Returns the new node so that SaveEditedCategory can count it among the listed types.
CategoryNode* AppendFileType(CategoryTree& tree, CategoryNode* category, const TypeRow& row)
{
  CategoryNode* type =
      tree.AppendChild(category, MakeCategoryItem(1, kCategoryTagDescription, row.description.c_str(), 1));
  AppendExtensions(tree, type, row);
  return type;
}

}  // namespace

// In step 1 OK acts as a click on Next; in any other step it saves.
void CAddNewCategoryDlg::EndDialogOk()
{
  if (m_step == 1)
    OnNext(nullptr, VEP_EVENT_CLICK, 0);
  else
    Save();
}

int CAddNewCategoryDlg::OnSave(VepObj, int code, intptr_t)
{
  if (code == VEP_EVENT_CLICK)
    Save();
  return 0;
}

// The first check that fails shows its message and keeps the dialog open. The two name checks also
// go back to step 1.
bool CAddNewCategoryDlg::Save()
{
  if (RowCount() == 0) {
    MessageBoxById(kCategoryWithoutTypesText);
    return false;
  }
  if (m_name.empty()) {
    MessageBoxById(kCategoryNameMissingText);
    ShowStep(1);
    return false;
  }
  if (IsNameTaken(m_name)) {
    MessageBoxText(FormatUiTextWithArgument(kCategoryNameTakenText, m_name).c_str());
    ShowStep(1);
    return false;
  }
  if (m_editMode)
    SaveEditedCategory();
  else
    SaveNewCategory();
  EndDialog(kDialogOk);
  return true;
}

void CAddNewCategoryDlg::SaveNewCategory()
{
  if (m_categories == nullptr)
    return;
  CategoryTree tree;
  // The tree is built apart and moved into the set when its rows are in, so the set does not hold
  // a half-filled category.
  CategoryNode* category = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, m_name.c_str(), 1));
  for (const TypeRow& row : ReadRows(m_typeList))
    AppendFileType(tree, category, row);
  m_categories->push_back(std::move(tree));
  // The search counts by category index, so a category added to the set needs a counter in the job
  // as well.
  if (CBackupJob* job = GetCurrentBackupTask())
    job->AddCategoryCounter();
}

void CAddNewCategoryDlg::SaveEditedCategory()
{
  if (m_tree == nullptr || m_tree->Top() == nullptr)
    return;
  CategoryNode* category = m_tree->Top();
  // Cuts a longer name to kCategoryTextChars - 1 characters and always ends it with a null.
  lstrcpynW(category->item.text, m_name.c_str(), kCategoryTextChars);
  // Rows are matched to the category's file types by description, each type
  // to one row at most, so that two types of one description stay two.
  std::set<const CategoryNode*> listed;
  for (const TypeRow& row : ReadRows(m_typeList)) {
    CategoryNode* match = nullptr;
    for (CategoryNode* type = category->firstChild; type != nullptr; type = type->next) {
      // The comparison is exact, case included: a row "photos" does not match a type "Photos", so
      // the row becomes a new type and the old one goes in the last loop.
      if (!listed.count(type) && row.description == type->item.text) {
        match = type;
        break;
      }
    }
    if (match != nullptr) {
      for (CategoryNode* child = match->firstChild; child != nullptr;) {
        CategoryNode* next = child->next;
        // Only the extension items are replaced. The type's node and its other children stay as
        // they were.
        if (child->item.tag == kCategoryTagExtension)
          m_tree->Remove(child);
        child = next;
      }
      AppendExtensions(*m_tree, match, row);
    } else {
      match = AppendFileType(*m_tree, category, row);
    }
    // New types are listed too. Otherwise the last loop would remove them, and a second row of the
    // same description would match the type just appended instead of getting its own.
    listed.insert(match);
  }
  // The user removed the types that no row lists any more.
  for (CategoryNode* type = category->firstChild; type != nullptr;) {
    // The next sibling is read first, because the node must not be used after Remove.
    CategoryNode* next = type->next;
    if (!listed.count(type))
      m_tree->Remove(type);
    type = next;
  }
}
