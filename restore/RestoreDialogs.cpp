// The restore window's two dialogs, from the resource library: the question
// before a file is replaced and the summary at the end.
#include "RestoreWindow.h"

#include "Format.h"
#include "RestoreIds.h"
#include "RestorePalette.h"
#include "RestorePaths.h"

namespace {

// What one dialog shows and how it ends: every button ends it with its own
// number, closing it with cancelAnswer.
struct DialogText {
  std::wstring text;
  HBRUSH body;
  int textControl;
  std::wstring path;  // shown in pathControl, when that is not 0
  int pathControl;
  int cancelAnswer;
  int focusControl;   // 0: the dialog's own choice
  int defaultButton;  // the button Enter presses and that looks it, 0: the template's
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
  const auto* text = reinterpret_cast<const DialogText*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      text = reinterpret_cast<const DialogText*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetDlgItemTextW(dialog, text->textControl, text->text.c_str());
      if (text->pathControl)
        SetDlgItemTextW(dialog, text->pathControl, text->path.c_str());
      // The button that looks like the default is the one Enter presses
      // and the one that has the focus.
      if (text->defaultButton)
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(text->defaultButton), 0);
      if (!text->focusControl)
        return TRUE;
      SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, text->focusControl)), TRUE);
      return FALSE;
    }
    case WM_CTLCOLORSTATIC:
      // A read-only edit keeps the white of a text field.
      if (!text || (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == text->textControl &&
                    (SendMessageW(reinterpret_cast<HWND>(lParam), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)))
        return FALSE;
      SetBkColor(reinterpret_cast<HDC>(wParam), palette::kBody);
      SetTextColor(reinterpret_cast<HDC>(wParam), palette::kText);
      return reinterpret_cast<INT_PTR>(text->body);
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(text ? text->body : nullptr);
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && text) {
        EndDialog(dialog, LOWORD(wParam) == IDCANCEL ? text->cancelAnswer : LOWORD(wParam));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

std::wstring LocalTimeText(const FILETIME& time)
{
  wchar_t text[kFormatBufferChars] = L"";
  FormatFileTimeLocal(time, text);
  return text;
}

std::wstring GroupedNumber(LONGLONG value)
{
  std::wstring text;
  FormatNumberGrouped(value, text);
  return text;
}

}  // namespace

ReplaceAnswer CRestoreWindow::AskReplace(const ReplaceQuestion& question)
{
  const UINT textId = question.newer == NewerFile::Destination ? IDS_ASK_DEST_NEWER
                      : question.newer == NewerFile::Backup    ? IDS_ASK_BACKUP_NEWER
                                                               : IDS_ASK_SAME_TIME;
  const std::wstring name = VisibleName(question.target.substr(question.target.find_last_of(L'\\') + 1));
  // Closing the question keeps the file, and so does Enter: the default is
  // the answer that loses nothing.
  // Both copies by size and time: a copy cut short shows as the smaller one.
  const std::wstring sizes =
      m_texts.Format(IDS_ASK_SIZES, {GroupedNumber(question.backupSize), LocalTimeText(question.backupTime),
                                     GroupedNumber(question.destinationSize), LocalTimeText(question.destinationTime)});
  DialogText text{m_texts.Format(textId, {name}) + L"\n\n" + sizes,
                  static_cast<HBRUSH>(m_bodyBrush.Get()),
                  IDC_ASK_TEXT,
                  VisibleName(question.target),
                  IDC_ASK_PATH,
                  IDNO,
                  IDNO,
                  IDNO};
  const INT_PTR choice = DialogBoxParamW(m_texts.Module(), MAKEINTRESOURCEW(IDD_RESTORE_ASK), m_window, &DialogProc,
                                         reinterpret_cast<LPARAM>(&text));
  switch (choice) {
    case IDYES:
      return ReplaceAnswer::Yes;
    case IDC_ASK_YES_ALL:
      return ReplaceAnswer::YesToAll;
    case IDC_ASK_NO_ALL:
      return ReplaceAnswer::NoToAll;
    default:
      return ReplaceAnswer::No;
  }
}

std::wstring CRestoreWindow::ReasonText(const RestoreFailure& failure) const
{
  switch (failure.kind) {
    case RestoreFailureKind::Folder:
      return m_texts.Get(IDS_REASON_FOLDER) + ErrorText(failure.error);
    case RestoreFailureKind::IsFolder:
      return m_texts.Get(IDS_REASON_IS_FOLDER);
    case RestoreFailureKind::InvalidName:
      return m_texts.Get(IDS_REASON_INVALID_NAME);
    case RestoreFailureKind::DeviceName:
      return m_texts.Get(IDS_REASON_DEVICE_NAME);
    case RestoreFailureKind::Link:
      return m_texts.Get(IDS_REASON_LINK);
    case RestoreFailureKind::Unreadable:
      return m_texts.Get(IDS_REASON_UNREADABLE) + ErrorText(failure.error);
    case RestoreFailureKind::Outside:
      return m_texts.Get(IDS_REASON_OUTSIDE);
    case RestoreFailureKind::Clash:
      return m_texts.Get(IDS_REASON_CLASH);
    case RestoreFailureKind::ShortName:
      return m_texts.Get(IDS_REASON_SHORT_NAME);
    case RestoreFailureKind::Copy:
      break;
  }
  return ErrorText(failure.error);
}

void CRestoreWindow::ShowSummary(const RestoreOutcome& outcome)
{
  const RestoreCounts counts = CountOutcome(outcome);
  std::wstring text =
      (counts.files == 1
           ? m_texts.Format(IDS_SUMMARY_RESTORED_ONE, {std::to_wstring(outcome.restored)})
           : m_texts.Format(IDS_SUMMARY_RESTORED, {std::to_wstring(outcome.restored), std::to_wstring(counts.files)})) +
      L"\r\n";
  text += m_texts.Format(IDS_SUMMARY_KEPT, {std::to_wstring(outcome.kept)}) + L"\r\n";
  text += m_texts.Format(IDS_SUMMARY_FAILED, {std::to_wstring(counts.failed)}) + L"\r\n";
  if (counts.leftOut > 0)
    text += m_texts.Format(IDS_SUMMARY_LEFT_OUT, {std::to_wstring(counts.leftOut)}) + L"\r\n";
  if (outcome.stopped)
    text += L"\r\n" + m_texts.Get(IDS_SUMMARY_STOPPED) + L"\r\n";
  if (outcome.failures.empty() && !outcome.stopped && outcome.kept == 0)
    text += L"\r\n" + m_texts.Get(IDS_SUMMARY_ALL_OK) + L"\r\n";
  // Every list names where a file goes, and every name as it is spelled.
  for (const bool byRule : {false, true}) {
    if ((byRule ? counts.leftOut : counts.failed) == 0)
      continue;
    text += L"\r\n" + m_texts.Get(byRule ? IDS_SUMMARY_LEFT_OUT_LIST : IDS_SUMMARY_FAILED_LIST) + L"\r\n";
    for (const RestoreFailure& failure : outcome.failures) {
      if (IsLeftOutByRule(failure.kind) != byRule)
        continue;
      text += L"    " + VisibleName(failure.target) + L": " + ReasonText(failure) +
              (failure.folder ? L" " + m_texts.Get(IDS_LEFT_OUT_FOLDER) : L"") + L"\r\n";
    }
  }
  if (!outcome.keptFiles.empty())
    text += L"\r\n" + m_texts.Get(IDS_SUMMARY_KEPT_LIST) + L"\r\n";
  for (const std::wstring& kept : outcome.keptFiles)
    text += L"    " + VisibleName(kept) + L"\r\n";
  if (!outcome.restoredFiles.empty())
    text += L"\r\n" + m_texts.Get(IDS_SUMMARY_RESTORED_LIST) + L"\r\n";
  for (const std::wstring& restored : outcome.restoredFiles)
    text += L"    " + VisibleName(restored) + L"\r\n";
  // The focus on OK, not in the text, which would show all of it selected.
  DialogText dialog{text, static_cast<HBRUSH>(m_bodyBrush.Get()), IDC_SUMMARY_TEXT, std::wstring(), 0, IDOK, IDOK, 0};
  DialogBoxParamW(m_texts.Module(), MAKEINTRESOURCEW(IDD_RESTORE_SUMMARY), m_window, &DialogProc,
                  reinterpret_cast<LPARAM>(&dialog));
}
