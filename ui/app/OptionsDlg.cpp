// Creation, bindings, tabs and the two drive lists of the options dialog.
#include "OptionsDlg.h"

#include <cstring>

#include "FilterStore.h"
#include "OptionsFilterRows.h"

namespace {

// Seven digits reach 9999999 at most, which fits the int that SaveSetOptions stores from the
// edit's text.
constexpr int kSizeEditLimit = 7;

// The system's image lists of file icons, shared by every list that shows them.
HIMAGELIST SystemImageList(UINT size)
{
  SHFILEINFOW info = {};
  // The return value itself is the image list handle; the icon index written to info is not used.
  // The list belongs to the system, so no caller may destroy it.
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | size));
}

// The tab of a tab radio: "rado_1" quick, "rado_2" file types, any other
// (or none) personal.
OptionsTab TabOfRadio(const char* name)
{
  if (name != nullptr && std::strcmp(name, "rado_1") == 0)
    return kTabQuick;
  if (name != nullptr && std::strcmp(name, "rado_2") == 0)
    return kTabFileTypes;
  return kTabPersonal;
}

}  // namespace

// Filled by position in the order of SetElements: program, windows, library, small, size. All five
// are plain strings, so two swapped names would compile and tie a check to the wrong option.
const COptionsDlg::SetElements COptionsDlg::kQuickElements = {"chck_exclude_program", "chck_exclude_windows",
                                                              "chck_exclude_library", "chck_exclude_filter", "sizeedt"};
const COptionsDlg::SetElements COptionsDlg::kPersonalElements = {
    "chck_exclude_program1", "chck_exclude_windows1", "chck_exclude_library1", "chck_exclude_filter1", "sizeedt1"};

COptionsDlg::COptionsDlg(CBackupSelection& selection) : m_selection(selection) {}

// The window goes while this class's members still live, so messages sent during its destruction
// can still reach the handlers and the drive lists.
COptionsDlg::~COptionsDlg() { DestroyNativeWindow(); }

void COptionsDlg::InitControls()
{
  CSkinDialogBase::InitControls();
  Bind("chck_exclude_filter", VEP_EVENT_CLICK, &COptionsDlg::OnSizeCheckClick);
  Bind("chck_exclude_filter1", VEP_EVENT_CLICK, &COptionsDlg::OnSizeCheckClick);
  // A tab radio can be reported twice, by its own click and by its group's change. Both paths end
  // in ShowTab, which sets every state outright, so a second call does no harm.
  for (const char* radio : {"rado_1", "rado_2", "rado_3"})
    Bind(radio, VEP_EVENT_CLICK, &COptionsDlg::OnTabRadioClick);
  Bind("radg", VEP_EVENT_RADIO_CHANGED, &COptionsDlg::OnTabGroupChanged);
  Bind("radg1", VEP_EVENT_RADIO_CHANGED, &COptionsDlg::OnIncludeGroupChanged);
  Bind("rado_include", VEP_EVENT_CLICK, &COptionsDlg::OnIncludeRadioClick);
  Bind("rado_exclude", VEP_EVENT_CLICK, &COptionsDlg::OnIncludeRadioClick);
  Bind("tree_select_folder", VEP_EVENT_RELAYOUT, &COptionsDlg::OnDriveAreaRelayout);
  Bind("tree_select_folder1", VEP_EVENT_RELAYOUT, &COptionsDlg::OnDriveAreaRelayout);
  Bind("butn_remove", VEP_EVENT_CLICK, &COptionsDlg::OnRemoveClick);
  Bind("butn_newformat", VEP_EVENT_CLICK, &COptionsDlg::OnNewFormatClick);
  Bind("butn_restore_select", VEP_EVENT_CLICK, &COptionsDlg::OnRestoreQuickClick);
  Bind("butn_restore_select2", VEP_EVENT_CLICK, &COptionsDlg::OnRestorePersonalClick);
  Bind("butn_restore_select1", VEP_EVENT_CLICK, &COptionsDlg::OnClearListsClick);
}

void COptionsDlg::ShowNamed(const char* name, int show)
{
  if (VepObj element = FindElement(name))
    vep::ShowElement(element, show);
}

// A check the skin lacks reads as 0, so SaveSetOptions stores that option as not selected.
int COptionsDlg::CheckOf(const char* name)
{
  VepObj element = FindElement(name);
  return element != nullptr ? vep::GetCheck(element) : 0;
}

void COptionsDlg::OnCreated()
{
  CSkinDialogBase::OnCreated();
  m_quickVertical = FindElement("vscrl_source");
  m_quickHorizontal = FindElement("hscrl_source");
  m_quickArea = FindElement("tree_select_folder");
  m_personalVertical = FindElement("vscrl_source1");
  m_personalHorizontal = FindElement("hscrl_source1");
  // OnDriveAreaRelayout compares its element with this pointer to choose the list, so it is set
  // before either list window is created.
  m_personalArea = FindElement("tree_select_folder1");

  // The two hidden library checks are still loaded and saved: a stored value passes through OK
  // unchanged unless a restore button sets it to 1.
  for (const char* hidden : {"cata_117", "cata_116", "chck_quick_compress", "chck_quick_compress1",
                             "chck_exclude_library", "chck_exclude_library1"})
    ShowNamed(hidden, 0);
  ShowNamed("cata_quickbackup", 1);
  if (VepObj size = FindElement("sizeedt")) {
    vep::SetEditLimit(size, kSizeEditLimit);
    vep::ShowElement(size, 1);
  }
  LoadQuickOptions(0);
  UpdateSizeEdit(0);

  ShowNamed("cata_simplebackup", 1);
  ShowNamed("chck_simple_compress", 0);
  ShowNamed("chck_simple_compress1", 0);
  if (VepObj size = FindElement("sizeedt1")) {
    vep::SetEditLimit(size, kSizeEditLimit);
    vep::ShowElement(size, 1);
  }
  LoadPersonalOptions(0);
  CreateDriveList(m_personalDrives, kPersonalDriveListId, "tree_select_folder1", "hscrl_source1", "vscrl_source1",
                  m_selection.personalSet);
  SetIncludeMode(1);
  CreateDriveList(m_quickDrives, kQuickDriveListId, "tree_select_folder", "hscrl_source", "vscrl_source",
                  m_selection.quickSet);

  VepObj include = FindElement("comb_popup_include");
  VepObj exclude = FindElement("comb_popup_exclude");
  // The load adds rows to what a list already holds, so both lists are emptied first.
  if (include != nullptr)
    vep::ClearList(include);
  if (exclude != nullptr)
    vep::ClearList(exclude);
  int mode = 1;
  // A missing list element is allowed here: its row object reports no rows and ignores added ones.
  CSkinListRows includeRows(include);
  CSkinListRows excludeRows(exclude);
  LoadFiltersIntoLists(includeRows, excludeRows, &mode, &m_filtersNotRead);
  // The order counts. SetIncludeMode sets a radio and shows the matching list, then
  // ShowIncludeModeInForce may clear "rado_include" again. With mode 1 and an empty include list
  // both radios end up off, ChosenIncludeMode still gives 1, and the remove button is disabled.
  SetIncludeMode(mode);
  ShowIncludeModeInForce();
  UpdateRemoveButton();
  // This comes last because CreateDriveList shows each list window it makes; here the personal one
  // is hidden again.
  ShowTab(kTabQuick);
}

void COptionsDlg::CreateDriveList(CDriveListView& view, UINT id, const char* area, const char* horizontal,
                                  const char* vertical, const CategorySet& set)
{
  if (!view.Create(m_hWindow, SystemImageList(SHGFI_LARGEICON), SystemImageList(SHGFI_SMALLICON), id))
    return;
  VepObj horizontalBar = FindElement(horizontal);
  VepObj verticalBar = FindElement(vertical);
  if (horizontalBar != nullptr && verticalBar != nullptr) {
    // The skin's bars are bound only as a pair; with one of them missing the list is left as
    // created.
    view.BindScrollBars(horizontalBar, verticalBar);
    // The list's frame is computed again without its own scroll bars.
    SetWindowPos(view.m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  VepObj areaElement = FindElement(area);
  if (areaElement != nullptr) {
    vep::RedrawElement(areaElement);
    MoveDriveList(view, areaElement);
  }
  ShowWindow(view.m_hWnd, SW_SHOW);
  view.FillDrives();
  view.LoadFromSet(set);
  view.RefreshChecks();
}

void COptionsDlg::MoveDriveList(CDriveListView& view, VepObj area)
{
  // A relayout can arrive before the list window exists; CreateDriveList places the list itself
  // once it does.
  if (view.m_hWnd == nullptr || area == nullptr)
    return;
  PlaceOverElement(view.m_hWnd, area);
  InvalidateRect(view.m_hWnd, nullptr, TRUE);
}

// The radio numbers do not follow the enum: "rado_2" belongs to kTabFileTypes (2) and "rado_3" to
// kTabPersonal (1). The drive lists are windows of their own laid over the skin, so they are shown
// and hidden apart from the "cata_" elements; on the file-type tab both are hidden.
void COptionsDlg::ShowTab(int tab)
{
  if (VepObj radio = FindElement("rado_1"))
    vep::SetRadio(radio, tab == kTabQuick);
  if (VepObj radio = FindElement("rado_2"))
    vep::SetRadio(radio, tab == kTabFileTypes);
  if (VepObj radio = FindElement("rado_3"))
    vep::SetRadio(radio, tab == kTabPersonal);
  if (m_quickDrives.m_hWnd != nullptr)
    ShowWindow(m_quickDrives.m_hWnd, tab == kTabQuick ? SW_SHOW : SW_HIDE);
  if (m_personalDrives.m_hWnd != nullptr)
    ShowWindow(m_personalDrives.m_hWnd, tab == kTabPersonal ? SW_SHOW : SW_HIDE);
  ShowNamed("cata_quickbackup", tab == kTabQuick);
  ShowNamed("cata_simplebackup", tab == kTabPersonal);
  ShowNamed("cata_advancebackup", tab == kTabFileTypes);
  m_tab = tab;
}

// The edit is enabled only while its small-file check is set. A disabled edit keeps its text, and
// SaveSetOptions stores that number even when the limit is off.
void COptionsDlg::UpdateSizeEdit(int personal)
{
  const SetElements& names = personal ? kPersonalElements : kQuickElements;
  if (VepObj size = FindElement(names.size))
    vep::EnableElement(size, CheckOf(names.small) ? 1 : 0);
}

int COptionsDlg::OnSizeCheckClick(VepObj element, intptr_t)
{
  const char* name = vep::GetElementName(element);
  // Any name but the personal check's, or none, updates the quick tab.
  UpdateSizeEdit(name != nullptr && std::strcmp(name, kPersonalElements.small) == 0);
  return 0;
}

int COptionsDlg::OnTabRadioClick(VepObj element, intptr_t)
{
  const char* name = vep::GetElementName(element);
  if (name != nullptr)
    ShowTab(TabOfRadio(name));
  return 0;
}

int COptionsDlg::OnTabGroupChanged(VepObj element, intptr_t)
{
  VepObj selected = vep::GetSelectedRadio(element);
  // With no radio selected TabOfRadio gets null and the personal tab opens, whereas a click on a
  // nameless element leaves the tab alone.
  ShowTab(TabOfRadio(selected != nullptr ? vep::GetElementName(selected) : nullptr));
  return 0;
}

int COptionsDlg::OnIncludeGroupChanged(VepObj element, intptr_t)
{
  VepObj selected = vep::GetSelectedRadio(element);
  const char* name = selected != nullptr ? vep::GetElementName(selected) : nullptr;
  // No selected radio is a valid state, since ShowIncludeModeInForce may clear "rado_include"; the
  // list on view then stays.
  if (name != nullptr)
    SetIncludeMode(std::strcmp(name, "rado_include") == 0 ? 1 : 0);
  return 0;
}

int COptionsDlg::OnIncludeRadioClick(VepObj element, intptr_t)
{
  const char* name = vep::GetElementName(element);
  SetIncludeMode(name != nullptr && std::strcmp(name, "rado_include") == 0 ? 1 : 0);
  // After the mode, because the button depends on the list the radios now choose: going from an
  // include list of three types to an empty exclude list disables it.
  UpdateRemoveButton();
  return 0;
}

int COptionsDlg::OnDriveAreaRelayout(VepObj element, intptr_t)
{
  MoveDriveList(element == m_personalArea ? m_personalDrives : m_quickDrives, element);
  return 0;
}

int COptionsDlg::OnRemoveClick(VepObj, intptr_t)
{
  RemoveFileType();
  return 0;
}

int COptionsDlg::OnNewFormatClick(VepObj, intptr_t)
{
  AddFileType();
  return 0;
}

int COptionsDlg::OnRestoreQuickClick(VepObj, intptr_t)
{
  // Program, windows and library are set, the small-file check is cleared and the size becomes
  // "0". Only the elements change; the category set keeps its values until OK.
  LoadQuickOptions(1);
  m_quickDrives.CheckAll();
  return 0;
}

int COptionsDlg::OnRestorePersonalClick(VepObj, intptr_t)
{
  LoadPersonalOptions(1);
  m_personalDrives.CheckAll();
  return 0;
}

int COptionsDlg::OnClearListsClick(VepObj, intptr_t)
{
  for (const char* name : {"comb_popup_include", "comb_popup_exclude"}) {
    if (VepObj list = FindElement(name))
      vep::ClearList(list);
  }
  // Only the lists on screen are empty now; the stored filter stays until OK. In the include mode
  // its radio is cleared, while the exclude mode stays chosen.
  ShowIncludeModeInForce();
  UpdateRemoveButton();
  return 0;
}

void COptionsDlg::OnClosing()
{
  // SaveOptions must have read the lists before this, since SaveSetOptions leaves the disks alone
  // for a list without a window.
  for (CDriveListView* view : {&m_quickDrives, &m_personalDrives}) {
    if (view->m_hWnd != nullptr && IsWindow(view->m_hWnd))
      DestroyWindow(view->m_hWnd);
  }
  CSkinModalWnd::OnClosing();
}

LRESULT COptionsDlg::OnNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  for (CDriveListView* view : {&m_quickDrives, &m_personalDrives}) {
    const UINT id = view == &m_quickDrives ? kQuickDriveListId : kPersonalDriveListId;
    // Handle and id must both match before a list gets its own notice back through its message
    // map.
    if (header != nullptr && view->m_hWnd != nullptr && header->hwndFrom == view->m_hWnd && header->idFrom == id) {
      LRESULT result = 0;
      if (view->ProcessWindowMessage(view->m_hWnd, message, wParam, lParam, result, 0))
        return result;
      break;
    }
  }
  // Lets the message map pass the notice on to CSkinDialogBase.
  handled = FALSE;
  return 0;
}
