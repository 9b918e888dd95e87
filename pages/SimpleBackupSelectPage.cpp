/*
 * Shows the current category set as a scrolling list and turns clicks on its rows into changes of
 * that set. The page keeps no pointer to a category: a row handler reads the row number from the
 * element's tag, adds m_firstRow to get the index and looks the set up afresh. Relayout works out
 * how many rows fit, corrects m_firstRow and sets up the scroll bar, then RefreshRows binds the
 * copied elements to categories. A change in the number of categories therefore needs Relayout,
 * while scrolling or renaming needs only RefreshRows.
 */
#include "SimpleBackupSelectPage.h"

#include "AddNewCategoryDlg.h"
#include "ApplicationStores.h"
#include "BackupApp.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "PopupListDlg.h"
#include "QuickSelectFileTypePage.h"
#include "UiText.h"
#include "UiTextIds.h"

#include <cstdlib>
#include <string>

namespace {

// Both tables are indexed by the Column enum, so their order must stay check, name, delete.
const char* const kColumnNames[] = {"cata_13", "cata_132", "cata_114"};
const char* const kTemplateNames[] = {"chck_selected", "butn_Category", "cata_delete_panel"};

CategorySet* CurrentSet()
{
  CBackupApp* app = GetBackupApp();
  return app ? app->GetCurrentCategorySet() : nullptr;
}

// Gives 0 also when the tree has no top node or the categories file has no path. RefreshRows then
// hides the delete button, and EditRow passes -1 to its dialog.
int IsCustomized(const CategoryTree& category)
{
  const CategoryNode* top = category.Top();
  if (!top)
    return 0;
  std::wstring path;
  if (!GetCategoriesXmlPath(path, 1))
    return 0;
  return GetCategoryCustomized(top->item.text, path.c_str()) ? 1 : 0;
}

}  // namespace

CSimpleBackupSelectPage::CSimpleBackupSelectPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  InitControls();
}

CSimpleBackupSelectPage::~CSimpleBackupSelectPage()
{
  // The rows' callbacks point at this page.
  for (VepObj column : m_columns) {
    for (int i = 0, n = column ? vep::GetItemCount(column) : 0; i < n; ++i) {
      VepObj row = vep::GetItem(column, i);
      vep::SetEventCallback(row, nullptr, nullptr);
      // In the delete column the callback sits on the button inside the row, not on the row
      // itself, so clearing the row alone would leave a pointer to this page.
      if (VepObj button = vep::FindElement(row, "butn_delete"))
        vep::SetEventCallback(button, nullptr, nullptr);
    }
  }
  if (m_scrollBar)
    vep::SetEventCallback(m_scrollBar, nullptr, nullptr);
}

std::deque<CategoryTree>* CSimpleBackupSelectPage::Categories() const
{
  CategorySet* set = CurrentSet();
  return set ? &set->categories : nullptr;
}

void CSimpleBackupSelectPage::InitControls()
{
  if (!m_pageRoot)
    return;
  const VepHandlerEntry entries[] = {
      {"butn_back", &OnBackOrCancel, this},   {"butn_cancel", &OnBackOrCancel, this}, {"butn_next", &OnNext, this},
      {"butn_addcatg", &OnAddCategory, this}, {"cata_14", &OnListAreaEvent, this},    {"radg_11", &OnTypeRadio, this},
  };
  vep::RegisterHandlers(m_pageRoot, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
  if (CBackupJob* job = GetBackupAppJob())
    SetPageFullBackup(m_pageRoot, job->IsFullBackup() ? 1 : 0);
  m_handCursor = LoadCursorW(nullptr, IDC_HAND);
  m_listArea = FindPageElement(m_pageRoot, "cata_14");
  for (int c = 0; c < kColumnCount; ++c) {
    m_columns[c] = FindPageElement(m_pageRoot, kColumnNames[c]);
    m_templates[c] = FindPageElement(m_pageRoot, kTemplateNames[c]);
  }
  m_scrollBar = FindPageElement(m_pageRoot, "vscrl_source1");
  if (m_scrollBar)
    vep::SetEventCallback(m_scrollBar, &OnScroll, this);
}

void CSimpleBackupSelectPage::OnShow()
{
  Show();
  if (CBackupJob* job = GetBackupAppJob())
    SetPageFullBackup(m_pageRoot, job->IsFullBackup() ? 1 : 0);
  // Forced, because the categories may have changed while the list kept its height.
  Relayout(1);
}

// Does nothing until both the list and a row have a height, even when forced. m_lastListHeight is
// stored only after a full pass, so an attempt that came too early does not make a later event at
// that height look handled.
void CSimpleBackupSelectPage::Relayout(int force)
{
  SIZE list = {};
  SIZE row = {};
  if (m_listArea)
    vep::GetElementSize(m_listArea, &list);
  if (m_templates[kNameColumn])
    vep::GetDefaultSize(m_templates[kNameColumn], &row);
  if (row.cy <= 0 && m_templates[kNameColumn])
    vep::GetElementSize(m_templates[kNameColumn], &row);
  if (list.cy <= 0 || row.cy <= 0 || (!force && list.cy == m_lastListHeight))
    return;
  const int visible = list.cy / row.cy;
  std::deque<CategoryTree>* categories = Categories();
  const int count = categories ? static_cast<int>(categories->size()) : 0;
  // Pulls the first row back so that no blank rows stand below the last category, as after a
  // deletion. With 12 categories, 5 visible rows and first row 9, only 3 rows would be filled, so
  // the first row becomes 7; with fewer categories than rows it becomes 0.
  if (count - m_firstRow < visible) {
    m_firstRow = count - visible > 0 ? count - visible : 0;
    if (m_scrollBar)
      vep::SetScrollPos(m_scrollBar, m_firstRow);
  }
  SetUpScrollBar(visible, count);
  // Only whole rows were counted, so one more copy fills the part left at the bottom: a list 330
  // high with rows of 32 has 10 whole rows and gets 11 copies.
  EnsureRowCopies(visible + 1);
  m_lastListHeight = list.cy;
  RefreshRows();
}

void CSimpleBackupSelectPage::SetUpScrollBar(int visibleRows, int count)
{
  if (!m_scrollBar || visibleRows <= 0)
    return;
  // The highest position equals the largest first row that Relayout falls back to: 12 categories
  // with 5 visible rows give positions 0 to 7.
  const int hidden = count - visibleRows > 0 ? count - visibleRows : 0;
  VepScrollRecord record = {sizeof(VepScrollRecord), VEP_SCROLL_ALL, 0, hidden, m_firstRow, 1, 1, 1};
  // One position per hidden row: the thumb moves a row at a time.
  record.page = 1;
  vep::SetScrollInfo(m_scrollBar, &record);
  if (hidden == 0)
    m_firstRow = 0;
  vep::ShowElement(m_scrollBar, hidden > 0 ? 1 : 0);
}

// Grows each column to the wanted number of rows and never shrinks it; RefreshRows hides the
// surplus. When a copy fails the column stays shorter, which RefreshRows allows for by going by
// the column's own item count.
void CSimpleBackupSelectPage::EnsureRowCopies(int rows)
{
  for (int c = 0; c < kColumnCount; ++c) {
    VepObj column = m_columns[c];
    if (!column || !m_templates[c])
      continue;
    while (vep::GetItemCount(column) < rows) {
      VepObj copy = Vep0CopyObject(m_templates[c]);
      if (!copy)
        break;
      vep::AttachElement(copy, column, -1);
      Vep0Release(copy);
      vep::ShowElement(copy, 1);
    }
    vep::RedrawElement(column);
  }
}

void CSimpleBackupSelectPage::FitNameToText(VepObj name)
{
  constexpr int kTextPadding = 16;
  SIZE row = {};
  SIZE column = {};
  if (!name || !m_templates[kNameColumn])
    return;
  if (!vep::GetDefaultSize(m_templates[kNameColumn], &row) || row.cx <= 0 || row.cy <= 0)
    vep::GetElementSize(m_templates[kNameColumn], &row);
  if (row.cx <= 0 || row.cy <= 0)
    return;
  if (m_columns[kNameColumn])
    vep::GetElementSize(m_columns[kNameColumn], &column);
  wchar_t text[kUiTextChars] = L"";
  vep::GetElementText(name, kUiTextChars, text);
  int width = MeasureElementTextWidth(name, text) + kTextPadding;
  // With a row 200 wide, a text of 70 gives 86 and a text of 250 is held to 200. A text that
  // measures 0 leaves only the padding and takes the full 200. A narrower column then limits the
  // width further.
  if (width <= kTextPadding || width > row.cx)
    width = row.cx;
  if (column.cx > 0 && width > column.cx)
    width = column.cx;
  // A column stacks its rows at their own sizes.
  vep::SetElementSize(name, width, row.cy);
}

// Binds row k of each column to category m_firstRow + k. The same elements serve other categories
// after a scroll, so whatever depends on the category is set again here, including the width of
// the name and the visibility of the delete button.
void CSimpleBackupSelectPage::RefreshRows()
{
  std::deque<CategoryTree>* categories = Categories();
  const int count = categories ? static_cast<int>(categories->size()) : 0;
  for (int c = 0; c < kColumnCount; ++c) {
    VepObj column = m_columns[c];
    if (!column)
      continue;
    const int n = vep::GetItemCount(column);
    const int limit = vep::GetRowLimit(column);
    int k = 0;
    for (; k < n && k < limit; ++k) {
      VepObj element = vep::GetItem(column, k);
      const int i = m_firstRow + k;
      if (i >= count)
        break;
      vep::ShowElement(element, 1);
      // The tag is the visible row, not the category index: with first row 7, tag 2 stands for
      // category 9. Scrolling thus changes a row's contents but not its tag.
      const std::string tag = std::to_string(k);
      vep::SetElementTag(element, tag.c_str());
      CategoryTree& category = (*categories)[i];
      const CategoryNode* top = category.Top();
      const int selected = top && top->item.selected ? 1 : 0;
      if (c == kCheckColumn) {
        vep::SetEventCallback(element, &OnRowCheck, this);
        vep::SetCheck(element, selected);
      } else if (c == kNameColumn) {
        vep::SetElementText(element, top ? top->item.text : L"");
        FitNameToText(element);
        vep::SetEventCallback(element, &OnRowEdit, this);
        // A name is enabled only while its category is selected; OnRowCheck applies the same rule
        // to one row without a full refresh.
        vep::EnableElement(element, selected);
        vep::SetTooltip(element, BuildCategoryExtensionList(i).c_str());
        vep::SetElementCursor(element, VEP_CURSOR_NAMED, L"Hand");
      } else if (VepObj button = vep::GetItemCount(element) > 0 ? vep::GetItem(element, 0) : nullptr) {
        vep::ShowElement(button, IsCustomized(category));
        vep::SetElementTag(button, tag.c_str());
        vep::SetEventCallback(button, &OnRowDelete, this);
      }
    }
    for (; k < n; ++k)
      vep::ShowElement(vep::GetItem(column, k), 0);
  }
  if (m_listArea)
    vep::RedrawElement(m_listArea);
}

// Reads back the tag that RefreshRows wrote. The whole text must be a number that is not negative:
// 3 gives 3, while an empty name, 3a or -1 gives -1, which the row handlers reject.
int CSimpleBackupSelectPage::RowOfElement(VepObj element)
{
  const char* name = element ? vep::GetElementName(element) : nullptr;
  if (!name || !*name)
    return -1;
  char* end = nullptr;
  const long row = std::strtol(name, &end, 10);
  return *end == '\0' && row >= 0 ? static_cast<int>(row) : -1;
}

void CSimpleBackupSelectPage::ScrollToEnd()
{
  if (!m_scrollBar)
    return;
  VepScrollRecord record = {sizeof(VepScrollRecord), VEP_SCROLL_ALL};
  vep::GetScrollInfo(m_scrollBar, &record);
  m_firstRow = record.maximum;
  vep::SetScrollMax(m_scrollBar, record.maximum + 1);
  vep::SetScrollPos(m_scrollBar, m_firstRow);
}

void CSimpleBackupSelectPage::AddCategory()
{
  std::deque<CategoryTree>* categories = Categories();
  CategorySet* set = CurrentSet();
  if (!categories || !set)
    return;
  // Stays -1 when the dialog cannot be created, so that case ends like one the user did not
  // accept.
  int answer = -1;
  {
    CAddNewCategoryDlg dialog(0);
    dialog.SetCategory(categories, -1, nullptr);
    if (dialog.CreateFromSkin(kAddNewCategorySkin, RECT{100, 100, 100, 100}, nullptr))
      answer = dialog.DoModal();
  }
  if (answer != 0)
    return;
  SaveCategorySetTold(*set, 1, MainWindow());
  // The new category is the last: the list scrolls to show it.
  m_firstRow = static_cast<int>(categories->size());
  ScrollToEnd();
  Relayout(1);
}

void CSimpleBackupSelectPage::DeleteRow(int row)
{
  std::deque<CategoryTree>* categories = Categories();
  CategorySet* set = CurrentSet();
  // Worked out before the erase: Relayout may lower m_firstRow, and the job's counter must still
  // be removed at the old index.
  const int i = m_firstRow + row;
  if (!categories || !set || i < 0 || i >= static_cast<int>(categories->size()))
    return;
  categories->erase(categories->begin() + i);
  SaveCategorySetTold(*set, 1, MainWindow());
  // The erase moves the later categories up by one and can leave the first row too far down, so
  // the rows need a new layout, not just a refresh.
  Relayout(1);
  // The job's counters per category stay aligned with the categories.
  if (CBackupJob* job = GetBackupAppJob())
    job->RemoveCategoryCounter(static_cast<size_t>(i));
}

void CSimpleBackupSelectPage::EditRow(VepObj, int row)
{
  std::deque<CategoryTree>* categories = Categories();
  const int i = m_firstRow + row;
  if (!categories || i < 0 || i >= static_cast<int>(categories->size()))
    return;
  CategoryTree& category = (*categories)[i];
  int answer = -1;
  {
    // The dialog gets the category in the set itself; its index goes along only when the category
    // is customized, else -1.
    CPopupListDlg dialog(&category, IsCustomized(category) ? i : -1);
    if (dialog.CreateFromSkin(kPopupListSkin, RECT{}, nullptr))
      answer = dialog.DoModal();
  }
  if (answer != 0)
    return;
  if (CBackupApp* app = GetBackupApp())
    app->RebuildSelection();
  // The list's editor may have renamed the category: its row shows the new
  // name, fitted, with the new file types as its tooltip.
  RefreshRows();
}

int CSimpleBackupSelectPage::OnBackOrCancel(VepObj, int code, intptr_t, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  if (code == VEP_EVENT_CLICK && page->GetFrame())
    page->GetFrame()->ShowPage(page->m_scheduleMode ? kPageScheduleBackup : kPageHome);
  return 0;
}

int CSimpleBackupSelectPage::OnNext(VepObj, int code, intptr_t, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  CBackupApp* app = GetBackupApp();
  if (code != VEP_EVENT_CLICK || !app || !page->GetFrame())
    return 0;
  // Tested before the two ways part, so neither the schedule settings nor the backup page is
  // opened from here with nothing chosen.
  if (!app->HasSelection()) {
    ShowPageMessage(kNoCategoryChosenText, kMsgStyleInformation);
    return 0;
  }
  if (page->m_scheduleMode) {
    page->GetFrame()->ShowPage(kPagePersonalScheduleSettings);
  } else {
    app->RebuildSelection();
    page->GetFrame()->ShowPage(kPagePersonalBackup);
  }
  return 0;
}

int CSimpleBackupSelectPage::OnAddCategory(VepObj, int code, intptr_t, void* context)
{
  if (code == VEP_EVENT_CLICK)
    static_cast<CSimpleBackupSelectPage*>(context)->AddCategory();
  return 0;
}

int CSimpleBackupSelectPage::OnListAreaEvent(VepObj, int code, intptr_t, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  if (code != VEP_EVENT_RELAYOUT)
    return 0;
  // Not forced: at an unchanged height the rows are left alone, and only the scroll position is
  // set again below.
  page->Relayout(0);
  if (page->m_scrollBar)
    vep::SetScrollPos(page->m_scrollBar, page->m_firstRow);
  return 0;
}

int CSimpleBackupSelectPage::OnTypeRadio(VepObj, int code, intptr_t argument, void*)
{
  if (code == VEP_EVENT_RADIO_CHANGED)
    ApplyTypeRadioSelection(argument);
  return 0;
}

int CSimpleBackupSelectPage::OnScroll(VepObj, int code, intptr_t argument, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  const int* position = reinterpret_cast<const int*>(argument);
  // An event for the position already shown is ignored, so a closing scroll event at the same
  // place does not rebind the rows again.
  if ((code == VEP_EVENT_SCROLL || code == VEP_EVENT_SCROLL_END) && position && *position != page->m_firstRow) {
    page->m_firstRow = *position;
    page->RefreshRows();
  }
  return 0;
}

int CSimpleBackupSelectPage::OnRowCheck(VepObj element, int code, intptr_t, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  if (code != VEP_EVENT_CLICK && code != VEP_EVENT_CHANGED)
    return 0;
  const int row = RowOfElement(element);
  std::deque<CategoryTree>* categories = page->Categories();
  const int i = page->m_firstRow + row;
  CBackupApp* app = GetBackupApp();
  // The row is tested apart from the index: an unreadable tag gives row -1, and with first row 7
  // that would make index 6, a valid but wrong category.
  if (row < 0 || !categories || !app || i >= static_cast<int>(categories->size()))
    return 0;
  const int state = vep::GetCheck(element) ? 1 : 0;
  app->SetCategorySelected(static_cast<size_t>(i), state);
  if (VepObj name = page->m_columns[kNameColumn] ? vep::GetItem(page->m_columns[kNameColumn], row) : nullptr) {
    vep::EnableElement(name, state);
    if (state)
      vep::SetTooltip(name, BuildCategoryExtensionList(i).c_str());
  }
  SaveApplicationCategorySets(page->MainWindow());
  return 0;
}

int CSimpleBackupSelectPage::OnRowEdit(VepObj element, int code, intptr_t argument, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  if (code == VEP_EVENT_CURSOR) {
    AnswerCursorQuery(argument, page->m_handCursor);
    return 0;
  }
  const int row = RowOfElement(element);
  if (code == VEP_EVENT_CLICK && row >= 0)
    page->EditRow(element, row);
  return 0;
}

int CSimpleBackupSelectPage::OnRowDelete(VepObj element, int code, intptr_t, void* context)
{
  auto* page = static_cast<CSimpleBackupSelectPage*>(context);
  if (code != VEP_EVENT_CLICK)
    return 0;
  if (ShowPageMessage(kRemoveCategoryQuestionText, kMsgStyleQuestion) == kDialogNo)
    return 0;
  const int row = RowOfElement(element);
  if (row >= 0)
    page->DeleteRow(row);
  return 0;
}

CSchedulePersonalDocPage::CSchedulePersonalDocPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                   VepObj homePanel)
    : CSimpleBackupSelectPage(frame, pageHost, pageRoot, homePanel)
{
  // Set after the base constructor has run, which is early enough because only the Back, Cancel
  // and Next handlers read it.
  m_scheduleMode = 1;
}
