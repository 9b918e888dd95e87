/*
 * Runs the page where the user picks categories, their file types and a full or incremental
 * backup. Three check boxes and three buttons stand for the first three categories of the current
 * set, joined by one index from 0 to 2. The static handlers receive the page as context and write
 * each choice straight to the application or the job. The controls are loaded from there at
 * construction and on each showing. Next leads to the backup page or, in schedule mode, to the
 * schedule settings.
 */
#include "QuickSelectFileTypePage.h"

#include "ApplicationStores.h"
#include "BackupApp.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "PopupListDlg.h"
#include "UiTextIds.h"

#include <cstring>

const wchar_t kHandCursorName[] = L"CursorHandName";

namespace {

constexpr int kQuickCategories = 3;
// The position in both tables is also the category's index in the set: chck_video and butn_video
// at 1 belong to category 1. Reordering one table alone would pair a check box with the wrong
// button.
const char* const kCheckNames[kQuickCategories] = {"chck_photo", "chck_video", "chck_music"};
const char* const kButtonNames[kQuickCategories] = {"butn_photo", "butn_video", "butn_music"};

bool IsClick(int code) { return code == VEP_EVENT_CLICK; }

}  // namespace

// Joins the selected extensions of one category: with jpg and png selected and gif not, the result
// is "*.jpg,*.png". A missing set or an index outside it gives an empty text.
std::wstring BuildCategoryExtensionList(int categoryIndex)
{
  std::wstring text;
  CBackupApp* app = GetBackupApp();
  CategorySet* set = app ? app->GetCurrentCategorySet() : nullptr;
  if (!set || categoryIndex < 0 || static_cast<size_t>(categoryIndex) >= set->categories.size())
    return text;
  // Pre-order over the category's tree; an unselected entry is skipped with
  // everything below it.
  const CategoryNode* node = set->categories[categoryIndex].Top();
  while (node) {
    if (!node->item.selected) {
      // Climbs from the skipped entry to the nearest one with a next sibling, so an unselected
      // last child leads on to its parent's sibling. Running out of parents ends the walk.
      const CategoryNode* up = node;
      while (up && !up->next)
        up = up->parent;
      node = up ? up->next : nullptr;
      continue;
    }
    // Entries with other tags add no text but are still walked through, since extensions can lie
    // below them.
    if (node->item.tag == kCategoryTagExtension) {
      if (!text.empty())
        text += L",";
      text += L"*.";
      text += node->item.text;
    }
    node = CategoryTree::NextPreOrder(node);
  }
  return text;
}

// The argument carries a pointer to the query, which is filled in place. Without a cursor the
// query stays untouched. The name is a static array, so its pointer remains valid after the
// return.
void AnswerCursorQuery(intptr_t argument, HCURSOR cursor)
{
  auto* query = reinterpret_cast<VepCursorQuery*>(argument);
  if (!query || !cursor)
    return;
  query->answer = -1;
  query->name = kHandCursorName;
  query->cursor = cursor;
}

// The argument is the name of the radio now selected. Anything but rado_fullbackup, null included,
// sets the job to not full.
void ApplyTypeRadioSelection(intptr_t argument)
{
  const char* selected = reinterpret_cast<const char*>(argument);
  CBackupJob* job = GetBackupAppJob();
  if (job)
    job->SetFullBackup(selected && std::strcmp(selected, "rado_fullbackup") == 0);
}

CQuickSelectFileTypePage::CQuickSelectFileTypePage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                   VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  InitControls();
}

CQuickSelectFileTypePage::~CQuickSelectFileTypePage() = default;

void CQuickSelectFileTypePage::InitControls()
{
  if (!m_pageRoot)
    return;
  const VepHandlerEntry entries[] = {
      {"butn_back", &OnBackOrCancel, this},   {"butn_cancel", &OnBackOrCancel, this},
      {"butn_next", &OnNext, this},           {"butn_photo", &OnTypeButton, this},
      {"butn_video", &OnTypeButton, this},    {"butn_music", &OnTypeButton, this},
      {"chck_photo", &OnCategoryCheck, this}, {"chck_video", &OnCategoryCheck, this},
      {"chck_music", &OnCategoryCheck, this}, {"radg_11", &OnTypeRadio, this},
  };
  vep::RegisterHandlers(m_pageRoot, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
  if (CBackupJob* job = GetBackupAppJob())
    SetFullBackup(job->IsFullBackup() ? 1 : 0);
  SyncCategoryControls();
  // The program's hand: a shared system cursor, never destroyed.
  m_handCursor = LoadCursorW(nullptr, IDC_HAND);
  for (const char* name : kButtonNames)
    if (VepObj button = FindPageElement(m_pageRoot, name))
      vep::SetElementCursor(button, VEP_CURSOR_NAMED, L"Hand");
}

// A type button is enabled only if its category is selected. Without an application object all
// boxes are cleared and all buttons disabled.
void CQuickSelectFileTypePage::SyncCategoryControls()
{
  CBackupApp* app = GetBackupApp();
  for (int i = 0; i < kQuickCategories; ++i)
    UpdateTypeTooltip(i);
  for (int i = 0; i < kQuickCategories; ++i)
    if (VepObj check = FindPageElement(m_pageRoot, kCheckNames[i]))
      vep::SetCheck(check, app ? app->IsCategorySelected(i) : 0);
  for (int i = 0; i < kQuickCategories; ++i)
    EnableTypeButton(i, app ? app->IsCategorySelected(i) : 0);
}

void CQuickSelectFileTypePage::OnShow()
{
  Show();
  if (CBackupJob* job = GetBackupAppJob())
    SetFullBackup(job->IsFullBackup() ? 1 : 0);
  SyncCategoryControls();
}

void CQuickSelectFileTypePage::SetFullBackup(int full) { SetPageFullBackup(m_pageRoot, full); }

// Static and given a page root, so the schedule settings page can read the choice from this page's
// radio without the job. A missing radio counts as full and returns 0.
int CQuickSelectFileTypePage::IsIncremental(VepObj pageRoot)
{
  VepObj radio = FindPageElement(pageRoot, "rado_incrementalbackup");
  return radio && vep::GetRadio(radio) ? 1 : 0;
}

void CQuickSelectFileTypePage::EnableTypeButton(int index, int enable)
{
  if (index >= 0 && index < kQuickCategories)
    EnablePageElement(m_pageRoot, kButtonNames[index], enable ? 1 : 0);
}

void CQuickSelectFileTypePage::UpdateTypeTooltip(int index)
{
  if (!GetBackupAppJob() || index < 0 || index >= kQuickCategories)
    return;
  CBackupApp* app = GetBackupApp();
  CategorySet* set = app ? app->GetCurrentCategorySet() : nullptr;
  if (!set || static_cast<size_t>(index) >= set->categories.size())
    return;
  VepObj button = FindPageElement(m_pageRoot, kButtonNames[index]);
  if (!button)
    return;
  const std::wstring list = BuildCategoryExtensionList(index);
  // The list gets a leading space, as in " *.jpg,*.png", while an empty list gives an empty tip
  // without the space.
  const std::wstring tip = list.empty() ? std::wstring() : L" " + list;
  vep::SetTooltip(button, tip.c_str());
}

// Returns the element's position in the given table, so chck_music in kCheckNames gives 2, or -1
// if it is not there. Callers pass the table that fits the element's kind.
int CQuickSelectFileTypePage::CategoryOfElement(VepObj element, const char* const names[3])
{
  const char* name = element ? vep::GetElementName(element) : nullptr;
  for (int i = 0; name && i < kQuickCategories; ++i)
    if (std::strcmp(name, names[i]) == 0)
      return i;
  return -1;
}

void CQuickSelectFileTypePage::ToggleCategory(int index, int state)
{
  CBackupApp* app = GetBackupApp();
  EnableTypeButton(index, state);
  if (!app)
    return;
  // Switching on marks the category before setting it; switching off only sets it. The tooltip is
  // rebuilt after both, because the extension list leaves out whatever is unselected.
  if (state)
    app->MarkCategorySelected(index, 1);
  app->SetCategorySelected(index, state);
  if (state)
    UpdateTypeTooltip(index);
  // Each toggle is saved at once, so leaving by Back or Cancel does not undo it.
  SaveApplicationCategorySets(MainWindow());
}

void CQuickSelectFileTypePage::OpenFileTypeList(int index)
{
  CBackupApp* app = GetBackupApp();
  CategorySet* set = app ? app->GetCurrentCategorySet() : nullptr;
  if (!set || static_cast<size_t>(index) >= set->categories.size())
    return;
  // Starts as closed, so a dialog that could not be created is treated like one the user
  // dismissed.
  int answer = kDialogClosed;
  {
    // The dialog gets a pointer into the set itself, not a copy. The inner block destroys it
    // before the selection is rebuilt below.
    CPopupListDlg dialog(&set->categories[index], index);
    if (dialog.CreateFromSkin(kPopupListSkin, RECT{}, nullptr))
      answer = dialog.DoModal();
  }
  if (answer == kDialogOk) {
    app->RebuildSelection();
    UpdateTypeTooltip(index);
  }
}

int CQuickSelectFileTypePage::OnBackOrCancel(VepObj, int code, intptr_t, void* context)
{
  auto* page = static_cast<CQuickSelectFileTypePage*>(context);
  // Back and Cancel share this handler because this is the first step: both lead to the schedule
  // page or to the home page.
  if (IsClick(code) && page->GetFrame())
    page->GetFrame()->ShowPage(page->m_scheduleMode ? kPageScheduleBackup : kPageHome);
  return 0;
}

int CQuickSelectFileTypePage::OnNext(VepObj, int code, intptr_t, void* context)
{
  auto* page = static_cast<CQuickSelectFileTypePage*>(context);
  CBackupApp* app = GetBackupApp();
  if (!IsClick(code) || !app || !page->GetFrame())
    return 0;
  // With nothing selected the user is told and stays on this page.
  if (!app->HasSelection()) {
    ShowPageMessage(kNoCategoryChosenText, kMsgStyleInformation);
    return 0;
  }
  if (page->m_scheduleMode) {
    page->GetFrame()->ShowPage(kPageQuickScheduleSettings);
  } else {
    // Must come before the page change, as showing the backup page lists the selected categories
    // and starts the search.
    app->RebuildSelection();
    page->GetFrame()->ShowPage(kPageQuickBackup);
  }
  return 0;
}

int CQuickSelectFileTypePage::OnTypeButton(VepObj element, int code, intptr_t argument, void* context)
{
  auto* page = static_cast<CQuickSelectFileTypePage*>(context);
  const int index = CategoryOfElement(element, kButtonNames);
  if (index < 0)
    return 0;
  // The same elements send two kinds of event: a cursor query is answered with the stored hand,
  // and a click opens the type list.
  if (code == VEP_EVENT_CURSOR)
    AnswerCursorQuery(argument, page->m_handCursor);
  else if (IsClick(code))
    page->OpenFileTypeList(index);
  return 0;
}

int CQuickSelectFileTypePage::OnCategoryCheck(VepObj element, int code, intptr_t, void* context)
{
  auto* page = static_cast<CQuickSelectFileTypePage*>(context);
  const int index = CategoryOfElement(element, kCheckNames);
  // The state is read from the box, not flipped, so a click and a change event for the same action
  // both arrive at the same result.
  if (index >= 0 && (IsClick(code) || code == VEP_EVENT_CHANGED))
    page->ToggleCategory(index, vep::GetCheck(element) ? 1 : 0);
  return 0;
}

int CQuickSelectFileTypePage::OnTypeRadio(VepObj, int code, intptr_t argument, void*)
{
  if (code == VEP_EVENT_RADIO_CHANGED)
    ApplyTypeRadioSelection(argument);
  return 0;
}

CQuickSelectFileType1Page::CQuickSelectFileType1Page(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                     VepObj homePanel)
    : CQuickSelectFileTypePage(frame, pageHost, pageRoot, homePanel)
{
  // Set after the base constructor has registered the handlers; that is early enough, as they read
  // it when a click arrives.
  m_scheduleMode = 1;
}
