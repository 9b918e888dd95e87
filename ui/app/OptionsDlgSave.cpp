// The options dialog's values: loading them from the category sets, saving
// them into the sets and every store, and opening the dialog.
#include "OptionsDlg.h"

#include <cwchar>
#include <string>

#include "ApplicationStores.h"
#include "ExtensionListFile.h"
#include "GeneralDialog.h"
#include "OptionsFilterRows.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

constexpr int kSizeTextChars = 260;

}  // namespace

void COptionsDlg::LoadQuickOptions(int defaults) { LoadSetOptions(kQuickElements, m_selection.quickSet, defaults); }

void COptionsDlg::LoadPersonalOptions(int defaults)
{
  LoadSetOptions(kPersonalElements, m_selection.personalSet, defaults);
}

void COptionsDlg::LoadSetOptions(const SetElements& names, const CategorySet& set, int defaults)
{
  const struct {
    const char* name;
    int value;
    int defaultValue;
  } checks[] = {
      {names.program, set.programFolderSelected, 1},
      {names.windows, set.windowsFolderSelected, 1},
      {names.library, set.libraryFolderSelected, 1},
      {names.small, set.excludeSmallSelected, 0},
  };
  for (const auto& check : checks) {
    if (VepObj element = FindElement(check.name))
      vep::SetCheck(element, defaults ? check.defaultValue : (check.value ? 1 : 0));
  }
  if (VepObj size = FindElement(names.size)) {
    if (defaults) {
      vep::SetElementText(size, L"0");
    } else {
      const std::wstring text = std::to_wstring(set.excludeSmallKB);
      vep::SetElementText(size, text.c_str());
      vep::SetEditOption(size, VEP_EDIT_NUMBER, 1);
      vep::EnableElement(size, 1);
    }
  }
  UpdateSizeEdit(&names == &kPersonalElements);
}

void COptionsDlg::SaveSetOptions(const SetElements& names, const CDriveListView& drives, CategorySet& set)
{
  if (VepObj size = FindElement(names.size)) {
    wchar_t text[kSizeTextChars] = L"";
    vep::GetElementText(size, kSizeTextChars, text);
    set.excludeSmallKB = static_cast<int>(_wtol(text));
  }
  if (drives.m_hWnd != nullptr)
    drives.SaveToSet(set);
  set.programFolderSelected = CheckOf(names.program);
  set.windowsFolderSelected = CheckOf(names.windows);
  set.libraryFolderSelected = CheckOf(names.library);
  set.excludeSmallSelected = CheckOf(names.small);
}

int COptionsDlg::SaveOptions()
{
  SaveSetOptions(kQuickElements, m_quickDrives, m_selection.quickSet);
  SaveSetOptions(kPersonalElements, m_personalDrives, m_selection.personalSet);
  const int includeMode = ChosenIncludeMode();

  CSkinListRows includeRows(FindElement("comb_popup_include"));
  CSkinListRows excludeRows(FindElement("comb_popup_exclude"));
  if (!m_filtersNotRead)
    WriteFiltersXml(includeRows, excludeRows, includeMode);
  LoadFiltersIntoSettings(m_selection.filters, nullptr);
  if (!m_filtersNotRead) {
    m_selection.filters.includeMode = includeMode;
    m_selection.filters.chosenListEmpty =
        (includeMode ? m_selection.filters.includeTree : m_selection.filters.excludeTree).HasExtensionItem() ? 0 : 1;
  }

  if (GetApplicationSelection() == nullptr)
    return 1;
  SaveApplicationCategorySets();
  SaveApplicationBackupOptions();
  // Every run reads these lists: one that could not be written is told and
  // the dialog stays open with them, never closed as saved.
  std::wstring unsaved;
  for (int include = 0; include <= 1; ++include) {
    DWORD error = 0;
    if (WriteExtensionListFile(include ? m_selection.filters.includeTree : m_selection.filters.excludeTree, include,
                               &error))
      continue;
    unsaved += L"\r\n" + ExtensionListFilePath(include) + L"\r\n" + SystemErrorText(error);
  }
  if (unsaved.empty())
    return 1;
  ShowMessageText((LoadUiText(kExtensionListsNotSavedText) + unsaved).c_str(), GetHwnd(), kMsgStyleErrorClose);
  return 0;
}

void COptionsDlg::EndDialogOk()
{
  if (SaveOptions())
    CSkinDialog::EndDialogOk();
}

void ShowOptionsDialog()
{
  CBackupSelection* selection = GetApplicationSelection();
  if (selection == nullptr)
    return;
  int result = kDialogClosed;
  {
    COptionsDlg dialog(*selection);
    if (!dialog.CreateFromSkin(kOptionsSkin, RECT{0, 0, 0, 0}, nullptr))
      return;
    result = dialog.DoModal();
  }
  if (result != kDialogOk || g_pSkinApp == nullptr || g_pSkinApp->GetMainWindow() == nullptr)
    return;
  NMHDR notice = {};
  notice.hwndFrom = nullptr;
  notice.idFrom = static_cast<UINT_PTR>(-1);
  notice.code = kOptionsChangedCode;
  SendMessageW(g_pSkinApp->GetMainWindow()->GetHwnd(), WM_NOTIFY, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&notice));
}
