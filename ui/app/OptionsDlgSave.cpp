// The options dialog's values: loading them from the category sets, saving
// them into the sets and every store, and opening the dialog.
#include "OptionsDlg.h"

#include <cwchar>
#include <string>

#include "ApplicationStores.h"
#include "CategorySet.h"
#include "DriveSettings.h"
#include "ExtensionListFile.h"
#include "FilterStore.h"
#include "GeneralDialog.h"
#include "OptionsFilterRows.h"
#include "StoredFileBatch.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

constexpr int kSizeTextChars = 260;

// What the dialog changes of a set (SaveSetOptions); its categories stay the
// objects the rest of the program holds.
void TakeSetOptions(const CategorySet& from, CategorySet& to)
{
  to.disks = from.disks;
  to.programFolderSelected = from.programFolderSelected;
  to.windowsFolderSelected = from.windowsFolderSelected;
  to.libraryFolderSelected = from.libraryFolderSelected;
  to.excludeSmallSelected = from.excludeSmallSelected;
  to.excludeSmallKB = from.excludeSmallKB;
}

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
  // The options as the dialog leaves them, on copies: the selection takes
  // them only once every store holds them, so a failed OK keeps the stored
  // options in the program as well as in the files.
  CategorySet quick = m_selection.quickSet;
  CategorySet personal = m_selection.personalSet;
  SaveSetOptions(kQuickElements, m_quickDrives, quick);
  SaveSetOptions(kPersonalElements, m_personalDrives, personal);
  const int includeMode = ChosenIncludeMode();
  FilterLists filters = m_selection.filters;

  // One OK saves every store or none (StoredFileBatch.h).
  CStoredFileBatch batch;
  std::wstring filtersPath;
  GetFiltersXmlPath(filtersPath);
  if (m_filtersNotRead) {
    LoadFiltersIntoSettings(filters, nullptr);
  } else {
    CSkinListRows includeRows(FindElement("comb_popup_include"));
    CSkinListRows excludeRows(FindElement("comb_popup_exclude"));
    std::string bytes;
    if (BuildFiltersXmlBytes(includeRows, excludeRows, includeMode, bytes) &&
        LoadFiltersIntoSettingsBytes(bytes, filters, nullptr))
      batch.Add(filtersPath, std::move(bytes));
    else
      batch.Refuse(filtersPath, ERROR_INVALID_DATA);
    filters.includeMode = includeMode;
    filters.chosenListEmpty = (includeMode ? filters.includeTree : filters.excludeTree).HasExtensionItem() ? 0 : 1;
  }

  if (GetApplicationSelection() != nullptr) {
    for (int personalSet = 0; personalSet <= 1; ++personalSet) {
      const CategorySet& set = personalSet ? personal : quick;
      std::wstring path;
      GetCategoriesXmlPath(path, personalSet);
      std::string bytes;
      // A set whose file could not be read when it was loaded is not
      // written over it.
      if (BuildCategoriesXmlBytes(set, bytes))
        batch.Add(path, std::move(bytes));
      else
        batch.Refuse(path, set.fileNotRead ? ERROR_READ_FAULT : ERROR_INVALID_DATA);
    }
    std::wstring settingsPath;
    std::string settingsBytes;
    DWORD error = ERROR_SUCCESS;
    if (BuildBackupSettingFileBytes(BackupOptionKeys(quick, personal, filters.includeMode), settingsPath, settingsBytes,
                                    &error))
      batch.Add(settingsPath, std::move(settingsBytes));
    else
      batch.Refuse(settingsPath, error);
    // Every run reads these lists.
    for (int include = 0; include <= 1; ++include) {
      const std::wstring text = BuildExtensionListText(include ? filters.includeTree : filters.excludeTree);
      batch.Add(ExtensionListFilePath(include),
                std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
    }
  }

  if (batch.Commit()) {
    TakeSetOptions(quick, m_selection.quickSet);
    TakeSetOptions(personal, m_selection.personalSet);
    m_selection.filters = std::move(filters);
    return 1;
  }
  // Nothing was changed: told, with every file that could not be written
  // and why, and the dialog stays open with the user's changes.
  std::wstring unsaved;
  for (const CStoredFileBatch::Failure& failure : batch.Failures())
    AddNotSavedFile(unsaved, failure.path, failure.error);
  ShowFilesNotSaved(unsaved, GetHwnd(), kOptionsNotSavedText);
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
