// The file-type lists of the options dialog: include mode, add and remove.
#include "OptionsDlg.h"

#include "AddNewFormatDlg.h"
#include "GeneralDialog.h"
#include "UiText.h"
#include "UiTextIds.h"

VepObj COptionsDlg::ActiveList()
{
  if (FindElement("radg1") == nullptr || FindElement("rado_include") == nullptr)
    return nullptr;
  return FindElement(ChosenIncludeMode() ? "comb_popup_include" : "comb_popup_exclude");
}

int COptionsDlg::ChosenIncludeMode()
{
  // Neither choice shown stands for the include mode with an empty list.
  VepObj exclude = FindElement("rado_exclude");
  return exclude != nullptr && vep::GetRadio(exclude) ? 0 : 1;
}

void COptionsDlg::ShowIncludeModeInForce()
{
  // The include mode filters only by the types in its list: while the list is
  // empty every file is backed up, so "only files of the types in the list"
  // is not shown as chosen.
  VepObj include = FindElement("rado_include");
  VepObj list = FindElement("comb_popup_include");
  if (include == nullptr || list == nullptr || !ChosenIncludeMode())
    return;
  vep::SetRadio(include, vep::GetListCount(list) > 0 ? 1 : 0);
}

void COptionsDlg::SetIncludeMode(int mode)
{
  if (VepObj include = FindElement("rado_include"))
    vep::SetRadio(include, mode ? 1 : 0);
  if (VepObj exclude = FindElement("rado_exclude"))
    vep::SetRadio(exclude, mode ? 0 : 1);
  ShowNamed("comb_popup_include", mode == 1);
  ShowNamed("comb_popup_exclude", mode == 0);
}

void COptionsDlg::UpdateRemoveButton()
{
  VepObj remove = FindElement("butn_remove");
  if (remove == nullptr)
    return;
  VepObj list = ActiveList();
  vep::EnableElement(remove, list != nullptr && vep::GetListCount(list) > 0 ? 1 : 0);
}

void COptionsDlg::AddFileType()
{
  VepObj list = ActiveList();
  if (list == nullptr || g_pSkinApp == nullptr || g_pSkinApp->GetMainWindow() == nullptr)
    return;
  {
    CAddNewFormatDlg dialog(list);
    if (dialog.CreateFromSkin(kAddNewFormatSkin, RECT{200, 200, 200, 200}, nullptr))
      dialog.DoModal();
  }
  if (vep::GetListCount(list) > 0) {
    const int selection = vep::GetListSelection(list);
    vep::SetListSelection(list, selection >= 0 ? selection : 0);
  }
  ShowIncludeModeInForce();
  UpdateRemoveButton();
}

void COptionsDlg::RemoveFileType()
{
  // Only a row that is there can be removed: without one nothing is asked.
  VepObj list = ActiveList();
  if (list == nullptr)
    return;
  const int selection = vep::GetListSelection(list);
  if (selection < 0 || selection >= vep::GetListCount(list))
    return;
  // Only Yes removes: a question closed in any other way keeps the type.
  if (MessageBoxEx(LoadUiText(kRemoveFilterTypeQuestionText).c_str(), kMsgStyleQuestion) != kDialogOk)
    return;
  vep::RemoveListItem(list, selection);
  if (vep::GetListCount(list) > 0)
    vep::SetListSelection(list, 0);
  ShowIncludeModeInForce();
  UpdateRemoveButton();
}
