// The restore window's two dialogs, from the resource library: the question
// before a file is replaced and the summary at the end.
#include "RestoreWindow.h"

#include "RestoreIds.h"
#include "RestorePalette.h"

namespace {

struct DialogText {
    std::wstring text;
    HBRUSH body;
    std::wstring path; // the question's file
};

INT_PTR CALLBACK AskProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto *text = reinterpret_cast<const DialogText *>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, IDC_ASK_TEXT, text->text.c_str());
        SetDlgItemTextW(dialog, IDC_ASK_PATH, text->path.c_str());
        return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        const auto *text = reinterpret_cast<const DialogText *>(GetWindowLongPtrW(dialog, DWLP_USER));
        SetBkColor(reinterpret_cast<HDC>(wParam), palette::kBody);
        SetTextColor(reinterpret_cast<HDC>(wParam), palette::kText);
        return reinterpret_cast<INT_PTR>(text ? text->body : nullptr);
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDYES:
        case IDNO:
        case IDC_ASK_YES_ALL:
        case IDC_ASK_NO_ALL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case IDCANCEL: // closing the question keeps the file
            EndDialog(dialog, IDNO);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK SummaryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto *text = reinterpret_cast<const DialogText *>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, IDC_SUMMARY_TEXT, text->text.c_str());
        // The focus on OK, not in the text, which would show all of it selected.
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_CTLCOLORDLG: {
        const auto *text = reinterpret_cast<const DialogText *>(GetWindowLongPtrW(dialog, DWLP_USER));
        return reinterpret_cast<INT_PTR>(text ? text->body : nullptr);
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

ReplaceAnswer CRestoreWindow::AskReplace(const ReplaceQuestion &question)
{
    const UINT textId = question.newer == NewerFile::Destination ? IDS_ASK_DEST_NEWER
                        : question.newer == NewerFile::Backup    ? IDS_ASK_BACKUP_NEWER
                                                                 : IDS_ASK_SAME_TIME;
    const std::wstring name = question.target.substr(question.target.find_last_of(L'\\') + 1);
    DialogText text{m_texts.Format(textId, {name}), m_bodyBrush, question.target};
    const INT_PTR choice = DialogBoxParamW(m_texts.Module(), MAKEINTRESOURCEW(IDD_RESTORE_ASK), m_window, &AskProc,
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

void CRestoreWindow::ShowSummary(const RestoreOutcome &outcome)
{
    std::wstring text = m_texts.Format(IDS_SUMMARY_RESTORED,
                                       {std::to_wstring(outcome.restored), std::to_wstring(outcome.total)}) +
                        L"\r\n";
    text += m_texts.Format(IDS_SUMMARY_KEPT, {std::to_wstring(outcome.kept)}) + L"\r\n";
    text += m_texts.Format(IDS_SUMMARY_FAILED, {std::to_wstring(outcome.failures.size())}) + L"\r\n";
    if (outcome.stopped)
        text += L"\r\n" + m_texts.Get(IDS_SUMMARY_STOPPED) + L"\r\n";
    if (outcome.failures.empty() && !outcome.stopped && outcome.kept == 0)
        text += L"\r\n" + m_texts.Get(IDS_SUMMARY_ALL_OK) + L"\r\n";
    if (!outcome.failures.empty())
        text += L"\r\n" + m_texts.Get(IDS_SUMMARY_FAILED_LIST) + L"\r\n";
    for (const RestoreFailure &failure : outcome.failures) {
        std::wstring reason;
        if (failure.kind == RestoreFailureKind::Folder)
            reason = m_texts.Get(IDS_REASON_FOLDER) + ErrorText(failure.error);
        else if (failure.kind == RestoreFailureKind::IsFolder)
            reason = m_texts.Get(IDS_REASON_IS_FOLDER);
        else
            reason = ErrorText(failure.error);
        text += L"    " + failure.target + L": " + reason + L"\r\n";
    }
    if (!outcome.restoredFiles.empty())
        text += L"\r\n" + m_texts.Get(IDS_SUMMARY_RESTORED_LIST) + L"\r\n";
    for (const std::wstring &restored : outcome.restoredFiles)
        text += L"    " + restored + L"\r\n";
    DialogText dialog{text, m_bodyBrush, std::wstring()};
    DialogBoxParamW(m_texts.Module(), MAKEINTRESOURCEW(IDD_RESTORE_SUMMARY), m_window, &SummaryProc,
                    reinterpret_cast<LPARAM>(&dialog));
}
