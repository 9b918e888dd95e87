// The backup history dialog: loading the history, moved drives, restoring,
// deleting, relinking and bringing in backup-set files.
#include "BackupHistoryDlg.h"

#include <commdlg.h>

#include <cwchar>
#include <deque>
#include <memory>

#include "GeneralDialog.h"
#include "HelpLinks.h"
#include "WaitCursor.h"
#include "Paths.h"
#include "ProjectNames.h"
#include "Reports.h"
#include "RestoreLauncher.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

constexpr wchar_t kHistorySubfolder[] = L"MyBackup";
constexpr int kChosenFileChars = 520;
constexpr int kMaxNameCounter = 10000;

template <size_t N>
void CopyField(wchar_t (&field)[N], const wchar_t* text)
{
  lstrcpynW(field, text != nullptr ? text : L"", static_cast<int>(N));
}

// The drive letter of a path of the form "X:...", upper-cased; 0 otherwise.
wchar_t DriveLetterOf(const wchar_t* path)
{
  if (path == nullptr || path[0] == L'\0' || path[1] != L':')
    return 0;
  const wchar_t letter = static_cast<wchar_t>(towupper(path[0]));
  return (letter >= L'A' && letter <= L'Z') ? letter : 0;
}

}  // namespace

int CBackupHistoryDlg::RelocateDrive(BackupSetRecord& record, const BackupDriveSetting& drives)
{
  // A network path or an empty target has no drive letter to follow.
  const wchar_t letter = DriveLetterOf(record.saveTo);
  if (letter == 0)
    return 0;
  const GUID identity = record.driveGuids[letter - L'A'];
  if (IsEqualGUID(identity, GUID_NULL))
    return 0;
  // While its own letter holds its drive the backup stays there, also when a
  // second drive carries the same identity (a copy of the whole drive).
  if (IsEqualGUID(drives.driveGuids[letter - L'A'], identity))
    return 0;
  // Elsewhere only a drive that holds the backup's own backup-set file takes
  // it; a set file that lay on no drive letter cannot be looked for there.
  if (DriveLetterOf(record.destDudFile) != letter)
    return 0;
  const wchar_t saveToLetter = record.saveTo[0];
  const wchar_t setFileLetter = record.destDudFile[0];
  for (int slot = 0; slot < 26; ++slot) {
    if (!IsEqualGUID(drives.driveGuids[slot], identity))
      continue;
    const wchar_t now = static_cast<wchar_t>(L'A' + slot);
    record.saveTo[0] = now;
    record.destDudFile[0] = now;
    if (CBackupFileListView::IsBackupAvailable(record))
      return 1;
  }
  record.saveTo[0] = saveToLetter;
  record.destDudFile[0] = setFileLetter;
  return 0;
}

std::wstring CBackupHistoryDlg::FolderOfFile(const wchar_t* path)
{
  if (path == nullptr || path[0] == L'\0')
    return std::wstring();
  auto drive = std::make_unique<wchar_t[]>(MAX_PATH);
  auto dir = std::make_unique<wchar_t[]>(MAX_PATH);
  drive[0] = dir[0] = L'\0';
  SplitPathUnc(path, drive.get(), dir.get(), nullptr, nullptr);
  return std::wstring(drive.get()) + dir.get();
}

std::wstring CBackupHistoryDlg::UniqueFileIn(const std::wstring& folder, const wchar_t* name)
{
  const std::wstring base = WithTrailingBackslash(folder);
  const std::wstring fileName = name != nullptr ? name : L"";
  if (fileName.empty())
    return std::wstring();
  std::wstring candidate = base + fileName;
  if (GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES)
    return candidate;
  const size_t dot = fileName.rfind(L'.');
  const std::wstring stem = dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos ? L"" : fileName.substr(dot);
  for (int counter = 1; counter <= kMaxNameCounter; ++counter) {
    candidate = base + stem + std::to_wstring(counter) + extension;
    if (GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES)
      return candidate;
  }
  return std::wstring();
}

LRESULT CBackupHistoryDlg::OnLoadHistory(UINT, WPARAM, LPARAM, BOOL&)
{
  LoadHistory();
  return 0;
}

void CBackupHistoryDlg::LoadHistory()
{
  CWaitCursor wait;
  m_list.DeleteAllItems();
  std::deque<BackupSetRecord> records;
  std::deque<BackupSetRecord> damaged;
  CBackupSetFile file;
  if (!file.LoadAll(records, &damaged)) {
    ShowNoSelection();
    return;
  }
  bool added = true;
  for (BackupSetRecord& record : records) {
    RelocateDrive(record, m_drives);
    if (!(added = m_list.AddItem(record) != 0))
      break;
  }
  // A record that cannot be read whole is shown as damaged, so that it can
  // be mended or deleted; its drive identities are not trusted to move it.
  for (size_t index = 0; added && index < damaged.size(); ++index)
    added = m_list.AddDamagedItem(damaged[index]) != 0;
  m_list.Sort();
  if (m_list.GetItemCount() > 0) {
    m_list.SelectRow(0);
    ShowSelection();
  } else {
    ShowNoSelection();
  }
}

LRESULT CBackupHistoryDlg::OnActivated(UINT, WPARAM, LPARAM, BOOL&)
{
  if (m_restoreMode)
    RestoreSelected();
  return 0;
}

void CBackupHistoryDlg::EndDialogOk()
{
  if (m_restoreMode)
    RestoreSelected();
  EndDialog(kDialogOk);
}

void CBackupHistoryDlg::RestoreSelected()
{
  const int row = m_list.GetSelectedRow();
  const CBackupFileListView::Row* data = m_list.GetRow(row);
  if (data == nullptr)
    return;
  if (!data->available) {
    OnRelinkButton(nullptr, 0);
    return;
  }
  if (LaunchRestoreProgram(data->record.saveTo, data->record.destDudFile) == 0) {
    ReportOutcome report;
    WriteRestoreReportAndOpen(data->record, &report);
    ReportIfReportUnopened(m_hWindow, report.path, report.written, report.opened, report.error);
  }
}

int CBackupHistoryDlg::OnDeleteButton(VepObj, intptr_t)
{
  PostMessageW(m_hWindow, kBackupListDeleteKey, 0, 0);
  return 0;
}

LRESULT CBackupHistoryDlg::OnDeleteMessage(UINT, WPARAM, LPARAM, BOOL&)
{
  DeleteSelected();
  return 0;
}

void CBackupHistoryDlg::DeleteSelected()
{
  const int row = m_list.GetSelectedRow();
  const CBackupFileListView::Row* data = m_list.GetRow(row);
  if (data == nullptr)
    return;
  // Only Yes deletes: No, and a confirmation closed in any other way, keep it.
  if (ShowMessageById(kRemoveHistoryBackupQuestionText, m_hWindow, kMsgStyleQuestion) != kDialogOk)
    return;
  // The row may have changed while the question was open.
  data = m_list.GetRow(row);
  if (data == nullptr)
    return;
  if (BackupSetRecord::DeleteFile(data->record))
    m_list.DeleteItem(row);
  ShowSelection();
}

std::wstring CBackupHistoryDlg::AskForBackupSetFile(UINT titleId, bool withDefaultExtension)
{
  // The filter's "|" separators become NULs; the text then ends with two.
  std::wstring filter = LoadUiText(kBackupSetFileFilterText);
  for (wchar_t& c : filter) {
    if (c == L'|')
      c = L'\0';
  }
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  const std::wstring title = titleId != 0 ? LoadUiText(titleId) : std::wstring();
  auto file = std::make_unique<wchar_t[]>(kChosenFileChars);
  file[0] = L'\0';

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWindow != nullptr ? m_hWindow : GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.get();
  dialog.nMaxFile = kChosenFileChars;
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = withDefaultExtension ? L"dud" : nullptr;
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameW(&dialog))
    return std::wstring();
  return file.get();
}

int CBackupHistoryDlg::OnRelinkButton(VepObj, intptr_t)
{
  const CBackupFileListView::Row* data = m_list.GetRow(m_list.GetSelectedRow());
  if (data == nullptr || data->available)
    return 0;
  const std::wstring chosen = AskForBackupSetFile(kFindBackupSetTitleText, false);
  if (!chosen.empty())
    RelinkTo(chosen.c_str());
  return 0;
}

void CBackupHistoryDlg::RelinkTo(const wchar_t* chosen)
{
  const int row = m_list.GetSelectedRow();
  const CBackupFileListView::Row* data = m_list.GetRow(row);
  if (data == nullptr || chosen == nullptr)
    return;
  const bool damaged = data->damaged != 0;
  const std::unique_ptr<BackupSetRecord> read = ReadChosenSet(chosen, damaged);
  if (!read)
    return;
  // A damaged record whose GUID could not be read takes the backup of any
  // set file that no other row lists.
  const bool sameBackup = (damaged && data->record.guidText[0] == L'\0')
                              ? !OtherRowLists(row, read->guidText)
                              : _wcsicmp(read->guidText, data->record.guidText) == 0;
  if (!sameBackup) {
    ShowMessageByIdInfo(kBackupSetOfOtherBackupText, m_hWindow);
    return;
  }
  RelinkRow(row, *read, chosen);
}

bool CBackupHistoryDlg::OtherRowLists(int row, const wchar_t* guidText) const
{
  for (int index = 0, count = m_list.GetItemCount(); index < count; ++index) {
    const CBackupFileListView::Row* data = m_list.GetRow(index);
    if (index != row && data != nullptr && _wcsicmp(data->record.guidText, guidText) == 0)
      return true;
  }
  return false;
}

std::unique_ptr<BackupSetRecord> CBackupHistoryDlg::ReadChosenSet(const wchar_t* chosen, bool wholeOnly) const
{
  auto read = std::make_unique<BackupSetRecord>();
  CBackupSetFile file;
  const BackupSetReading reading = file.ReadChecked(chosen, *read);
  // A damaged record is written again from the chosen file: only a whole one
  // with a GUID can stand for the backup.
  if (reading == BackupSetReading::kWhole || (reading == BackupSetReading::kIncomplete && !wholeOnly))
    return read;
  ShowMessageByIdInfo(kBackupSetUnreadableText, m_hWindow);
  return nullptr;
}

void CBackupHistoryDlg::RelinkRow(int row, const BackupSetRecord& chosenRecord, const wchar_t* chosen)
{
  const CBackupFileListView::Row* data = m_list.GetRow(row);
  if (data == nullptr)
    return;
  auto updated = std::make_unique<BackupSetRecord>(chosenRecord);
  CopyField(updated->destDudFile, chosen);
  CopyField(updated->saveTo, FolderOfFile(chosen).c_str());
  // The row keeps its history file, also for a later relink or delete.
  CopyField(updated->sourcePath, data->record.foundPath);
  CopyField(updated->foundPath, data->record.foundPath);
  // Written over the old history file in place: the file is replaced whole
  // only once the new one is complete, so a failed write loses nothing.
  // A record that could not be written stays listed as it was, and is told.
  if (updated->sourcePath[0] != L'\0') {
    CBackupSetFile file;
    SetLastError(ERROR_SUCCESS);
    if (!file.Write(*updated, updated->sourcePath)) {
      const DWORD error = GetLastError();
      ShowMessageTextInfo((LoadUiText(kHistoryRecordNotWrittenText) + L"\r\n" + updated->sourcePath + L"\r\n" +
                           SystemErrorText(error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT))
                              .c_str(),
                          m_hWindow);
      return;
    }
  }
  m_list.UpdateItem(row, *updated);
  ShowSelection();
  PostMessageW(m_hWindow, kBackupListSelectionChanged, 0, 0);
}

int CBackupHistoryDlg::OnBrowseButton(VepObj, intptr_t)
{
  const std::wstring chosen = AskForBackupSetFile(0, true);
  if (!chosen.empty())
    BrowseTo(chosen.c_str());
  return 0;
}

void CBackupHistoryDlg::BrowseTo(const wchar_t* chosen)
{
  if (chosen == nullptr || chosen[0] == L'\0')
    return;
  const std::unique_ptr<BackupSetRecord> read = ReadChosenSet(chosen, false);
  if (!read)
    return;
  const int row = m_list.FindRow(read->guidText, false);
  if (row >= 0) {
    const CBackupFileListView::Row* data = m_list.GetRow(row);
    if (data != nullptr && !data->available) {
      m_list.SelectRow(row);
      // A damaged record is mended only from a set file that reads whole.
      if (data->damaged && !ReadChosenSet(chosen, true))
        return;
      RelinkRow(row, *read, chosen);
    } else {
      m_list.SelectRow(row);
    }
  } else {
    // A file named like another backup's history file gets a name of its own.
    std::wstring resolved;
    std::wstring historyPath;
    if (ResolveUserDataFolder(resolved, kHistorySubfolder, chosen)) {
      const size_t slash = resolved.rfind(L'\\');
      if (slash != std::wstring::npos)
        historyPath = UniqueFileIn(resolved.substr(0, slash + 1), resolved.c_str() + slash + 1);
    }
    if (!historyPath.empty()) {
      CopyField(read->destDudFile, chosen);
      CopyField(read->saveTo, FolderOfFile(chosen).c_str());
      CopyField(read->sourcePath, historyPath.c_str());
      CopyField(read->foundPath, historyPath.c_str());
      CBackupSetFile writer;
      // Only a backup whose history file exists is listed.
      if (writer.Write(*read, historyPath.c_str()) && m_list.AddItem(*read)) {
        m_list.Sort();
        const int added = m_list.FindRow(read->guidText, true);
        if (added >= 0)
          m_list.SelectRow(added);
      }
    }
  }
  PostMessageW(m_hWindow, kBackupListSelectionChanged, 0, 0);
}

int CBackupHistoryDlg::OnCloseButton1(VepObj, intptr_t)
{
  OnCancel();
  return 0;
}
