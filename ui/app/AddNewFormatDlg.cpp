/*
 * Takes an extension and a description from two edits, checks them and appends the row they make
 * to the owner's list. OnCreated looks up the native edit windows, which OnOK needs before it can
 * do anything. OK runs OnOK, and the dialog closes when that has added a row; after a refusal it
 * stays open with the trimmed input still in the edits. Rows already in the list are read back
 * through ParseRow to find duplicates, so what is written here must keep to the form that ParseRow
 * splits.
 */
#include "AddNewFormatDlg.h"

#include <cwchar>

#include "DialogText.h"
#include "FileTypeRow.h"
#include "GeneralDialog.h"
#include "Paths.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

constexpr int kExtensionLimit = 20;
constexpr int kDescriptionLimit = 128;
// Holds the longest row this dialog makes: 128 for the description, 2 for the parentheses, 2 for
// "*." and 20 for the extension are 152 characters, so such a row is read back whole.
constexpr int kTextChars = 260;

}  // namespace

CAddNewFormatDlg::CAddNewFormatDlg(VepObj targetList) : m_targetList(targetList) {}

void CAddNewFormatDlg::InitControls() { CSkinDialogBase::InitControls(); }

void CAddNewFormatDlg::OnCreated()
{
  CSkinDialogBase::OnCreated();
  VepObj extension = FindElement("edit_extension");
  VepObj description = FindElement("edit_extension_desc");
  if (extension != nullptr) {
    vep::ShowElement(extension, 1);
    m_extensionEdit = vep::GetNativeWindow(extension);
  }
  if (description != nullptr) {
    vep::ShowElement(description, 1);
    m_descriptionEdit = vep::GetNativeWindow(description);
  }
  if (m_extensionEdit != nullptr)
    SendMessageW(m_extensionEdit, EM_LIMITTEXT, kExtensionLimit, 0);
  if (m_descriptionEdit != nullptr)
    SendMessageW(m_descriptionEdit, EM_LIMITTEXT, kDescriptionLimit, 0);
  if (VepObj root = GetRootElement())
    vep::RedrawElement(root);
}

void CAddNewFormatDlg::EndDialogOk()
{
  if (OnOK() == 1)
    CSkinDialog::EndDialogOk();
}

// The trimmed text goes back into the edit so that the user sees exactly what is checked and
// added.
std::wstring CAddNewFormatDlg::TakeTrimmedText(HWND edit)
{
  wchar_t text[kTextChars] = L"";
  GetWindowTextW(edit, text, kTextChars);
  std::wstring trimmed;
  TrimString(text, trimmed);
  SetWindowTextW(edit, trimmed.c_str());
  return trimmed;
}

void CAddNewFormatDlg::ShowError(const std::wstring& text)
{
  ShowMessageText(text.c_str(), nullptr, kMsgStyleErrorClose);
}

// Checks the extension first, then whether it is listed, then the description, and shows the first
// fault found. The list is touched after all checks have passed.
int CAddNewFormatDlg::OnOK()
{
  if (m_targetList == nullptr || m_extensionEdit == nullptr || m_descriptionEdit == nullptr)
    return 0;
  const std::wstring extension = TakeTrimmedText(m_extensionEdit);
  const std::wstring description = TakeTrimmedText(m_descriptionEdit);
  if (extension.empty()) {
    ShowError(LoadUiText(kExtensionMissingText));
    return 0;
  }
  if (extension.find_first_of(kFileNameForbiddenCharacters) != std::wstring::npos) {
    ShowError(LoadUiText(kExtensionBadCharacterText));
    return 0;
  }
  // The row form itself uses these: a row holding them could not be read back.
  if (extension.find_first_of(L"(),") != std::wstring::npos) {
    ShowError(LoadUiText(kExtensionRowSyntaxText));
    return 0;
  }
  // Both "jpg" and ".jpg" become "*.jpg", so the duplicate check treats them as the same.
  const bool dotted = extension.find(L'.') != std::wstring::npos;
  const std::wstring pattern = (dotted ? L"*" : L"*.") + extension;
  if (IsExtensionInList(pattern.c_str())) {
    ShowError(FormatUiTextWithArgument(kExtensionInListText, pattern));
    return 0;
  }
  if (description.empty()) {
    ShowError(LoadUiText(kDescriptionMissingText));
    return 0;
  }
  if (description.find_first_of(L"(),") != std::wstring::npos) {
    ShowError(LoadUiText(kDescriptionRowSyntaxText));
    return 0;
  }
  const std::wstring row = description + L"(" + pattern + L")";
  vep::AddListItem(m_targetList, row.c_str());
  return 1;
}

int CAddNewFormatDlg::IsExtensionInList(const wchar_t* pattern)
{
  if (m_targetList == nullptr || pattern == nullptr)
    return 0;
  const int rows = vep::GetListCount(m_targetList);
  for (int row = 0; row < rows; ++row) {
    wchar_t text[kTextChars] = L"";
    vep::GetListItemText(m_targetList, row, text, kTextChars);
    std::wstring rowPattern, rowDescription;
    if (!ParseRow(text, rowPattern, rowDescription))
      continue;
    // A row of several extensions ("*.JPG,*.JPEG") holds each of them.
    for (const std::wstring& piece : SplitRowList(rowPattern)) {
      // Whole pieces are compared: "*.jpg" matches "*.JPG" but not "*.jpeg".
      if (lstrcmpiW(piece.c_str(), pattern) == 0)
        return 1;
    }
  }
  return 0;
}

// For "Photos (*.jpg)" the parentheses are at 7 and 13, so the pattern is the 5 characters from 8,
// "*.jpg", and the description is "Photos" once its blank is trimmed. Without parentheses the
// whole text is the description, the pattern is empty and the answer is still 1.
int CAddNewFormatDlg::ParseRow(const wchar_t* row, std::wstring& pattern, std::wstring& description)
{
  if (row == nullptr || row[0] == L'\0')
    return 0;
  const std::wstring text(row);
  const size_t open = text.find(L'(');
  const size_t close = text.find(L')');
  std::wstring inside;
  if (open != std::wstring::npos && close != std::wstring::npos && close > open)
    inside = text.substr(open + 1, close - open - 1);
  TrimString(inside.c_str(), pattern);
  TrimString(text.substr(0, open == std::wstring::npos ? text.size() : open).c_str(), description);
  return 1;
}
