/*
 * Shows the file types of one category as a list with tick boxes and writes the ticks back to the
 * category on OK. The tree is turned into m_rows, the rows fill a native list laid over a skin
 * element, and the ticks are read back by position, so rows and tree must keep the same order. The
 * edit button opens the category editor on m_copy; once an edit is accepted the rows follow that
 * copy, and OK puts it over the caller's category before the ticks are stored.
 */
#include "PopupListDlg.h"

#include "AddNewCategoryDlg.h"
#include "ApplicationStores.h"
#include "FileTypeRow.h"

namespace {

// State images count from 1 and sit in bits 12 to 15, so unchecked is 0x1000 and checked 0x2000; 0
// means no state image.
constexpr UINT kUncheckedState = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kCheckedState = INDEXTOSTATEIMAGEMASK(2);

}  // namespace

// The category is not owned and may be null. It must outlive the dialog, as EndDialogOk writes
// through the pointer.
CPopupListDlg::CPopupListDlg(CategoryTree* category, int index) : m_list(1, 0), m_category(category), m_index(index)
{
  if (m_category != nullptr)
    BuildItems(*m_category, m_rows);
}

CPopupListDlg::~CPopupListDlg() { DestroyNativeWindow(); }

// Keys run from 0 without a gap, 0 to 2 for three types, because FillList dereferences a row for
// each number below size(). A tree without a category gives no rows.
void CPopupListDlg::BuildItems(const CategoryTree& tree, PopupListRows& rows)
{
  rows.clear();
  const CategoryNode* category = tree.Top();
  if (category == nullptr)
    return;
  int index = 0;
  for (const CategoryNode* type = category->firstChild; type != nullptr; type = type->next)
    rows[index++] = std::make_unique<CPopupListItem>(BuildFileTypeRowText(type), type->item.text, type->item.selected);
}

void CPopupListDlg::InitControls()
{
  CSkinDialogBase::InitControls();
  BindMouseHandler("listbox_popup_list", &CPopupListDlg::OnListEvent);
  BindMouseHandler("butn_editlist", &CPopupListDlg::OnEditList);
}

void CPopupListDlg::OnCreated()
{
  CSkinDialogBase::OnCreated();
  // Comes before ShowCategoryName, which needs the m_nameView found here.
  CreateList();
  if (m_category != nullptr)
    ShowCategoryName(*m_category);
  // A category the editor cannot take (a predefined one) shows a button
  // that does nothing as disabled.
  if (VepObj editList = FindElement("butn_editlist"))
    vep::EnableElement(editList, EditableSet() != nullptr ? 1 : 0);
}

void CPopupListDlg::CreateList()
{
  m_listArea = FindElement("listbox_popup_list");
  m_nameView = FindElement("view_filetypename");
  m_verticalBar = FindElement("vscrl_source");
  m_horizontalBar = FindElement("hscrl_source");
  if (!m_list.Create(m_hWindow, nullptr, m_listArea, kPopupListControlId, m_horizontalBar, m_verticalBar))
    return;
  SetFocus(m_list.m_hWnd);
  FillList();
  if (m_listArea != nullptr) {
    // The list takes the area's place now, and again on every relayout.
    OnListEvent(m_listArea, VEP_EVENT_RELAYOUT, 0);
    vep::RedrawElement(m_listArea);
  }
}

void CPopupListDlg::FillList()
{
  if (m_list.m_hWnd == nullptr)
    return;
  SendMessageW(m_list.m_hWnd, LVM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    const CPopupListItem& item = *m_rows[i];
    m_list.AddItem(i, item.displayText.c_str());
    LVITEMW state = {};
    // The mask limits the change to the tick, leaving the row's selection and focus alone.
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = item.selected ? kCheckedState : kUncheckedState;
    SendMessageW(m_list.m_hWnd, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
  }
}

void CPopupListDlg::ShowCategoryName(const CategoryTree& tree)
{
  if (m_nameView != nullptr && tree.Top() != nullptr)
    vep::SetElementText(m_nameView, tree.Top()->item.text);
}

void CPopupListDlg::SaveCheckStates(CategoryTree& tree, const PopupListRows& rows)
{
  CategoryNode* category = tree.Top();
  if (category == nullptr)
    return;
  // Row i shows the category's i-th file type: matching by position keeps a
  // type named like its category, or two types of one description, apart.
  CategoryNode* type = category->firstChild;
  // Stops at the shorter of rows and types. The rows give only the count; the ticks come from the
  // list window, and without one the tree stays as it is.
  for (int i = 0; i < static_cast<int>(rows.size()) && type != nullptr; ++i, type = type->next) {
    if (m_list.m_hWnd == nullptr)
      continue;
    const UINT state =
        static_cast<UINT>(SendMessageW(m_list.m_hWnd, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK)) & LVIS_STATEIMAGEMASK;
    // Any other state, such as the 0 of a row the list lacks, keeps the stored value.
    if (state == kCheckedState)
      type->item.selected = 1;
    else if (state == kUncheckedState)
      type->item.selected = 0;
  }
}

int CPopupListDlg::OnListEvent(VepObj element, int code, intptr_t)
{
  if (code != VEP_EVENT_RELAYOUT || m_list.m_hWnd == nullptr || element == nullptr)
    return 0;
  if (PlaceOverElement(m_list.m_hWnd, element))
    InvalidateRect(m_list.m_hWnd, nullptr, FALSE);
  return 0;
}

CategorySet* CPopupListDlg::EditableSet() const
{
  // A negative index marks a category that cannot be edited; otherwise it must lie in the current
  // set, 0 to 2 for three categories.
  if (m_index < 0)
    return nullptr;
  CategorySet* set = GetApplicationCurrentCategorySet();
  return set != nullptr && static_cast<size_t>(m_index) < set->categories.size() ? set : nullptr;
}

int CPopupListDlg::OnEditList(VepObj, int code, intptr_t)
{
  if (code != VEP_EVENT_CLICK)
    return 0;
  CategorySet* set = EditableSet();
  if (set == nullptr)
    return 0;
  // Made on the first click and kept, so a later click goes on from the same copy.
  if (!m_copy)
    m_copy = std::make_unique<CategoryTree>(set->categories[m_index]);
  // Puts the ticks on screen into the copy, so the editor starts from them.
  SaveCheckStates(*m_copy, m_rows);
  CAddNewCategoryDlg editor(1);
  editor.SetCategory(&set->categories, m_index, m_copy.get());
  if (!editor.CreateFromSkin(kAddNewCategorySkin, RECT{100, 100, 100, 100}, nullptr))
    return 0;
  if (editor.DoModal() == kDialogOk) {
    SaveCategorySetTold(*set, IsPersonalCategorySet(set), GetHwnd());
    // The edit may have changed the number or order of types, so the rows are rebuilt before the
    // list is filled from them.
    BuildItems(*m_copy, m_rows);
    FillList();
    ShowCategoryName(*m_copy);
    m_edited = 1;
  }
  return 0;
}

void CPopupListDlg::EndDialogOk()
{
  if (m_category != nullptr) {
    // The copy goes in first: after an edit the rows match its types, not the old ones, and
    // assigning it later would overwrite the ticks just read.
    if (m_edited && m_copy)
      *m_category = *m_copy;
    SaveCheckStates(*m_category, m_rows);
  }
  // A refused save is told; the ticks stay in memory for a later save.
  SaveApplicationCategorySets(GetHwnd());
  CSkinDialog::EndDialogOk();
}

void CPopupListDlg::OnClosing()
{
  // EndDialogOk reads the ticks from this window before it goes on to end the dialog.
  if (m_list.m_hWnd != nullptr && IsWindow(m_list.m_hWnd))
    DestroyWindow(m_list.m_hWnd);
  CSkinModalWnd::OnClosing();
}

LRESULT CPopupListDlg::OnNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && m_list.m_hWnd != nullptr && header->hwndFrom == m_list.m_hWnd &&
      header->idFrom == kPopupListControlId) {
    LRESULT result = 0;
    if (m_list.ProcessWindowMessage(m_list.m_hWnd, message, wParam, lParam, result, 0))
      return result;
  }
  handled = FALSE;
  return 0;
}
