// The small modal dialog on "AddNewFormat.aui" in which the user types one
// file-name extension and its description; when both are valid and the
// extension is not yet in the owner's list, it appends one row
// description(*.extension) to that list. UI thread only.
#pragma once

#include <string>

#include "SkinDialog.h"

constexpr const wchar_t kAddNewFormatSkin[] = L"AddNewFormat.aui";

class CAddNewFormatDlg : public CSkinDialogBase {
 public:
  // targetList: the skin list that receives the row; not owned.
  explicit CAddNewFormatDlg(VepObj targetList);

  void InitControls() override;
  void OnCreated() override;
  // OK: ends the dialog with 0 only when a row was added.
  void EndDialogOk() override;

  // 1 when a row was added; 0 when the input was refused (the refusal's
  // message has been shown) or the dialog lacks its list or edits.
  int OnOK();
  // 1 when a row of the target list already has this pattern ("*.jpg"),
  // compared without regard to case; a row of several extensions has each.
  int IsExtensionInList(const wchar_t* pattern);
  // The pattern between the first "(" and the first ")" and the description
  // before the "(", both trimmed; 0 for an empty text.
  static int ParseRow(const wchar_t* row, std::wstring& pattern, std::wstring& description);

 private:
  // The edit's text without surrounding blanks, written back into the edit.
  static std::wstring TakeTrimmedText(HWND edit);
  static void ShowError(const std::wstring& text);

  VepObj m_targetList;
  HWND m_extensionEdit = nullptr;
  HWND m_descriptionEdit = nullptr;
};
