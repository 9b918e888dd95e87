// Set-up, steps and list handling of the category editor.
#include "AddNewCategoryDlg.h"

#include <cwctype>

#include "AddNewFormatDlg.h"
#include "DialogText.h"
#include "FileTypeRow.h"
#include "GeneralDialog.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

constexpr int kTextChars = 260;
constexpr int kNameTimerMs = 10;

// UI texts of the elements by mode: new mode, edit mode.
struct ModeText {
  const char* element;
  UINT newMode;
  UINT editMode;
};
constexpr ModeText kModeTexts[] = {
    {"view_title", kNewCategoryTitleText, kEditCategoryTitleText},
    {"view_22", kNewCategoryTitleText, kEditCategoryTitleText},
    {"view_enter1", kNewCategoryIntroText, kEditCategoryIntroText},
    {"view_enter11", kNewCategoryTypesText, kEditCategoryTypesText},
    {"view_enter111", kNewCategoryTypesHintText, kEditCategoryTypesHintText},
    {"view_enter12", kNewCategoryNameLabelText, kEditCategoryNameLabelText},
};

// Strips white space at both ends: "  My files " becomes "My files", and a name of spaces alone
// becomes empty, which OnNext reports as missing.
std::wstring TrimmedName(const wchar_t* text)
{
  std::wstring name(text != nullptr ? text : L"");
  while (!name.empty() && iswspace(name.back()))
    name.pop_back();
  size_t first = 0;
  while (first < name.size() && iswspace(name[first]))
    ++first;
  return name.substr(first);
}

}  // namespace

CAddNewCategoryDlg::CAddNewCategoryDlg(int editMode) : m_editMode(editMode) {}

// The window goes while this class's members still exist; in the base destructor the overrides and
// fields here would already be gone.
CAddNewCategoryDlg::~CAddNewCategoryDlg() { DestroyNativeWindow(); }

// To be called before the window is created, since InitDialog copies the name into the elements.
// New mode starts from a default name, edit mode from the text of the tree's top node; an edit
// without a tree starts with an empty name.
void CAddNewCategoryDlg::SetCategory(std::deque<CategoryTree>* categories, int index, CategoryTree* tree)
{
  m_categories = categories;
  m_index = index;
  m_tree = tree;
  m_name.clear();
  if (!m_editMode) {
    m_name = LoadUiText(kNewCategoryNameText);
  } else if (m_tree != nullptr && m_tree->Top() != nullptr) {
    m_name = m_tree->Top()->item.text;
  }
}

void CAddNewCategoryDlg::InitControls()
{
  CSkinDialogBase::InitControls();
  // These are every-event bindings, so each handler must test the code itself before it acts.
  BindMouseHandler("butn_next", &CAddNewCategoryDlg::OnNext);
  BindMouseHandler("butn_back", &CAddNewCategoryDlg::OnBack);
  BindMouseHandler("butn_newformat", &CAddNewCategoryDlg::OnNewFormat);
  BindMouseHandler("butn_save", &CAddNewCategoryDlg::OnSave);
  BindMouseHandler("edit_category_name", &CAddNewCategoryDlg::OnNameTimer);
  BindMouseHandler("butn_remove", &CAddNewCategoryDlg::OnRemove);
  BindMouseHandler("FileTypeList", &CAddNewCategoryDlg::OnTypeListEvent);
}

void CAddNewCategoryDlg::OnCreated()
{
  CSkinDialogBase::OnCreated();
  InitDialog();
}

void CAddNewCategoryDlg::FindElements()
{
  m_nameElement = FindElement("edit_category_name");
  m_step1 = FindElement("cata_step1");
  m_step2 = FindElement("cata_step2");
  m_nameShown = FindElement("view_22111");
  m_removeButton = FindElement("butn_remove");
  m_saveButton = FindElement("butn_save");
  m_title = FindElement("view_title");
  m_heading = FindElement("view_22");
  m_enter1 = FindElement("view_enter1");
  m_enter11 = FindElement("view_enter11");
  m_enter111 = FindElement("view_enter111");
  m_enter12 = FindElement("view_enter12");
  m_typeList = FindElement("FileTypeList");
}

// The order matters: the elements are looked up before they are used, and the list is filled
// before the Save button is set, because that depends on the row count.
void CAddNewCategoryDlg::InitDialog()
{
  FindElements();
  for (const ModeText& text : kModeTexts) {
    if (VepObj element = FindElement(text.element))
      vep::SetElementText(element, LoadUiText(m_editMode ? text.editMode : text.newMode).c_str());
  }
  if (m_nameElement != nullptr) {
    // The length limit is set on the native edit window behind the element, and OnNext later reads
    // the typed name from there.
    m_nameEdit = vep::GetNativeWindow(m_nameElement);
    if (m_nameEdit != nullptr)
      SendMessageW(m_nameEdit, EM_LIMITTEXT, kCategoryNameLimit, 0);
    vep::SetElementText(m_nameElement, m_name.c_str());
    vep::SetTooltip(m_nameElement, m_name.c_str());
  }
  if (m_nameShown != nullptr)
    vep::SetElementText(m_nameShown, m_name.c_str());
  FillTypeList();
  UpdateSaveButton();
  ShowStep(1);
  // The focus is set again from a timer event, after this set-up has returned; OnNameTimer stops
  // the timer at its first tick.
  if (m_nameElement != nullptr)
    vep::StartElementTimer(m_nameElement, kNameTimerMs);
}

void CAddNewCategoryDlg::FillTypeList()
{
  if (m_typeList == nullptr)
    return;
  vep::ClearList(m_typeList);
  if (!m_editMode || m_tree == nullptr || m_tree->Top() == nullptr)
    return;
  // Lists the direct children of the top node only, in their linked order; new mode leaves the
  // list empty.
  for (const CategoryNode* type = m_tree->Top()->firstChild; type != nullptr; type = type->next)
    vep::AddListItem(m_typeList, BuildFileTypeRowText(type).c_str());
}

// A skin without the list counts as having no rows, which keeps Save and Remove disabled.
int CAddNewCategoryDlg::RowCount() const { return m_typeList != nullptr ? vep::GetListCount(m_typeList) : 0; }

void CAddNewCategoryDlg::UpdateSaveButton()
{
  // Saving needs at least one file type and a name, so this must run after each change to either.
  if (m_saveButton != nullptr)
    vep::EnableElement(m_saveButton, RowCount() >= 1 && !m_name.empty() ? 1 : 0);
}

void CAddNewCategoryDlg::UpdateRemoveButton()
{
  if (m_removeButton == nullptr)
    return;
  // A negative selection means that no row is selected, and -1 stands in for a missing list.
  const int selection = m_typeList != nullptr ? vep::GetListSelection(m_typeList) : -1;
  vep::EnableElement(m_removeButton, selection >= 0 && RowCount() >= 1 ? 1 : 0);
}

void CAddNewCategoryDlg::FocusName()
{
  if (m_nameElement != nullptr)
    Vep0SetGValue(VEP_GVALUE_FOCUS, m_nameElement);
}

// Shows one step and hides the other; a value other than 1 means step 2. Only step 1 takes the
// focus, for the name field.
void CAddNewCategoryDlg::ShowStep(int step)
{
  m_step = step;
  if (step == 1) {
    if (m_step1 != nullptr)
      vep::ShowElement(m_step1, 1);
    if (m_step2 != nullptr)
      vep::ShowElement(m_step2, 0);
    FocusName();
  } else {
    if (m_step1 != nullptr)
      vep::ShowElement(m_step1, 0);
    if (m_step2 != nullptr)
      vep::ShowElement(m_step2, 1);
  }
}

int CAddNewCategoryDlg::IsNameTaken(const std::wstring& name) const
{
  if (m_categories == nullptr)
    return 0;
  for (size_t i = 0; i < m_categories->size(); ++i) {
    const CategoryNode* category = (*m_categories)[i].Top();
    // The edited category is skipped, so keeping its own name is allowed. In new mode the index is
    // -1, which matches no position, and all categories are compared. "Music" and "MUSIC" count as
    // the same name.
    if (category != nullptr && static_cast<int>(i) != m_index && _wcsicmp(category->item.text, name.c_str()) == 0)
      return 1;
  }
  return 0;
}

int CAddNewCategoryDlg::OnNext(VepObj, int code, intptr_t)
{
  if (code != VEP_EVENT_CLICK)
    return 0;
  if (m_nameShown != nullptr) {
    wchar_t text[kTextChars] = L"";
    if (m_nameEdit != nullptr)
      GetWindowTextW(m_nameEdit, text, kTextChars);
    // The name is stored before it is checked, so a refused one stays in m_name while the dialog
    // remains on step 1. The buttons of step 2 are updated here, before that step is shown.
    m_name = TrimmedName(text);
    vep::SetElementText(m_nameShown, m_name.c_str());
    vep::SetTooltip(m_nameShown, m_name.c_str());
    UpdateSaveButton();
    UpdateRemoveButton();
  }
  if (m_name.empty()) {
    MessageBoxById(kCategoryNameMissingText);
    FocusName();
  } else if (IsNameTaken(m_name)) {
    MessageBoxText(FormatUiTextWithArgument(kCategoryNameTakenText, m_name).c_str());
    FocusName();
  } else {
    ShowStep(2);
  }
  return 0;
}

int CAddNewCategoryDlg::OnBack(VepObj, int code, intptr_t)
{
  if (code == VEP_EVENT_CLICK)
    ShowStep(1);
  return 0;
}

int CAddNewCategoryDlg::OnNewFormat(VepObj, int code, intptr_t)
{
  if (code != VEP_EVENT_CLICK || m_typeList == nullptr || g_pSkinApp == nullptr ||
      g_pSkinApp->GetMainWindow() == nullptr)
    return 0;
  {
    // The dialog works on this list element directly. The inner scope destroys it before the rows
    // are counted and the selection is set.
    CAddNewFormatDlg dialog(m_typeList);
    if (dialog.CreateFromSkin(kAddNewFormatSkin, RECT{200, 200, 200, 200}, nullptr))
      dialog.DoModal();
  }
  if (RowCount() > 0) {
    const int selection = vep::GetListSelection(m_typeList);
    // Keeps an existing selection; with none, the first row is selected, so Remove has a row to
    // act on.
    vep::SetListSelection(m_typeList, selection >= 0 ? selection : 0);
  }
  UpdateSaveButton();
  UpdateRemoveButton();
  return 0;
}

int CAddNewCategoryDlg::OnNameTimer(VepObj element, int code, intptr_t)
{
  if (code != VEP_EVENT_TIMER)
    return 0;
  vep::FocusElement(element);
  // Makes the timer fire once. Left running, it would pull the focus back to the name field at
  // each tick.
  vep::StopElementTimer(element);
  Vep0SetGValue(VEP_GVALUE_FOCUS, element);
  return 0;
}

// Shared by the Remove button and the Delete key. It returns 0 when nothing is selected or the
// question is not confirmed, and then the callers leave the buttons alone.
int CAddNewCategoryDlg::RemoveSelectedType()
{
  if (m_typeList == nullptr)
    return 0;
  const int selection = vep::GetListSelection(m_typeList);
  if (selection < 0)
    return 0;
  // Only Yes removes: a question closed in any other way keeps the type.
  if (MessageBoxEx(LoadUiText(kRemoveFileTypeQuestionText).c_str(), kMsgStyleQuestion) != kDialogOk)
    return 0;
  // The selection was read before the question was shown, so it is checked against the current row
  // count before the removal.
  if (selection < RowCount())
    vep::RemoveListItem(m_typeList, selection);
  return 1;
}

int CAddNewCategoryDlg::OnRemove(VepObj, int code, intptr_t)
{
  // The code is tested first, so events other than a click never bring up the question.
  if (code == VEP_EVENT_CLICK && RemoveSelectedType()) {
    UpdateSaveButton();
    UpdateRemoveButton();
  }
  return 0;
}

int CAddNewCategoryDlg::OnTypeListEvent(VepObj, int code, intptr_t)
{
  // Keeps the Remove button in step with the selection when the user picks another row.
  if (code == VEP_EVENT_LIST_CHANGED)
    UpdateRemoveButton();
  return 0;
}

LRESULT CAddNewCategoryDlg::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&)
{
  // Delete asks the same question as the Remove button. Both buttons are updated because removing
  // the last row also disables Save.
  if (wParam == VK_DELETE && RemoveSelectedType()) {
    UpdateSaveButton();
    UpdateRemoveButton();
  }
  return 0;
}
