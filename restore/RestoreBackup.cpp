// The restore window's backup: loading a backup-set file, the tree of its
// mirror with check boxes, and starting and ending a restore.
#include "RestoreWindow.h"

#include "Format.h"
#include "RestoreIds.h"
#include "RestorePaths.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

namespace {

// Returns a control's text as a string. The buffer holds one character more than the text, as
// GetWindowTextW also writes a closing null; the last resize drops it. An empty control gives an
// empty string.
std::wstring WindowText(HWND control)
{
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(control, &text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

bool IsChecked(HWND tree, HTREEITEM item)
{
  // 1 checked, 0 unchecked.
  return TreeView_GetCheckState(tree, item) == 1;
}

std::wstring ProgramFolder()
{
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  // Keeps the last backslash: "C:\Kit\Tool.exe" becomes "C:\Kit\". Without a backslash, npos + 1
  // wraps to 0 and the folder is empty.
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder;
}

}  // namespace

void CRestoreWindow::ClearBackup()
{
  // This flag alone marks the backup as gone: m_contents and m_setFile keep their last values, so
  // they mean nothing while it is false.
  m_loaded = false;
  SetDlgItemTextW(m_window, IDC_RESTORE_NAME, L"");
  SetDlgItemTextW(m_window, IDC_RESTORE_TIME, L"");
  SetDlgItemTextW(m_window, IDC_RESTORE_COMMENT, L"");
  TreeView_DeleteAllItems(GetDlgItem(m_window, IDC_RESTORE_TREE));
  SetStatus(m_texts.Get(IDS_OPEN_HINT), false);
  UpdateButtons();
  InvalidateRect(m_window, nullptr, TRUE);
}

void CRestoreWindow::OpenSetFile(const std::wstring& path)
{
  // Loaded into a local object first, since the tree's items hold indexes into m_contents, which
  // must not change until the load has succeeded.
  CBackupContents contents;
  const BackupLoad result = contents.Load(path.c_str());
  if (result != BackupLoad::Loaded) {
    // What was shown stays shown: a failed open changes nothing.
    std::wstring message;
    if (result == BackupLoad::SetMissing)
      message = m_texts.Format(IDS_SET_MISSING, {path});
    else if (result == BackupLoad::SetDamaged)
      message = m_texts.Format(IDS_SET_DAMAGED, {path});
    else if (result == BackupLoad::NotABackupFolder)
      message = m_texts.Format(IDS_NOT_A_BACKUP_FOLDER, {path, contents.MissingTargetFolder()});
    else if (contents.MissingTargetFolder().empty())
      message = m_texts.Format(IDS_MIRROR_MISSING_BESIDE, {path});
    else
      message = m_texts.Format(IDS_MIRROR_MISSING, {path, contents.MissingTargetFolder()});
    SetStatus(message, true);
    return;
  }
  // From here until ShowBackup has refilled the tree, its items still hold indexes into the
  // previous backup's entries, so the two steps belong together.
  m_contents = std::move(contents);
  m_setFile = path;
  m_loaded = true;
  ShowBackup();
}

void CRestoreWindow::ShowBackup()
{
  const BackupSetRecord& record = m_contents.Record();
  SetDlgItemTextW(m_window, IDC_RESTORE_NAME, record.projectName);
  wchar_t time[kFormatBufferChars] = L"";
  const ULONGLONG value = static_cast<ULONGLONG>(record.backupTime);
  // Splits the 64-bit time into its halves: the first cast keeps the low 32 bits, the shift brings
  // down the high ones. 0x01D9000012345678 gives low 0x12345678 and high 0x01D90000.
  const FILETIME when{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
  FormatFileTime(when, time);
  SetDlgItemTextW(m_window, IDC_RESTORE_TIME, time);
  SetDlgItemTextW(m_window, IDC_RESTORE_COMMENT, record.comment);
  FillTree();
  int files = 0;
  // Folders are entries too, but the status counts files: a backup holding nothing but folders is
  // reported as empty.
  for (const BackupEntry& entry : m_contents.Entries())
    files += entry.folder ? 0 : 1;
  std::wstring status;
  if (files == 0)
    status = m_texts.Format(IDS_EMPTY_BACKUP, {record.projectName});
  else if (files == 1)
    status = m_texts.Get(IDS_LOADED_ONE);
  else
    status = m_texts.Format(IDS_LOADED, {std::to_wstring(files)});
  const size_t leftOut = m_contents.LeftOut().size();
  if (leftOut > 0)
    status += L"\n" + (leftOut == 1 ? m_texts.Get(IDS_LOADED_LEFT_OUT_ONE)
                                    : m_texts.Format(IDS_LOADED_LEFT_OUT, {std::to_wstring(leftOut)}));
  // A successful load is still shown as a warning when it has no files or had to leave something
  // out.
  SetStatus(status, files == 0 || leftOut > 0);
  SendDlgItemMessageW(m_window, IDC_RESTORE_PROGRESS, PBM_SETPOS, 0, 0);
  UpdateButtons();
  InvalidateRect(m_window, nullptr, TRUE);
}

// Builds the tree in one pass over the entries. A parent must come before its children in
// Entries(), because a child looks up its parent's handle in items; a handle not yet filled in
// would put the child at the top level.
void CRestoreWindow::FillTree()
{
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree);
  const std::vector<BackupEntry>& entries = m_contents.Entries();
  std::vector<HTREEITEM> items(entries.size(), nullptr);
  for (size_t i = 0; i < entries.size(); ++i) {
    const BackupEntry& entry = entries[i];
    const std::wstring title = VisibleName(entry.parent < 0 ? m_contents.TopFolderTitleOf(i) : entry.name);
    TVINSERTSTRUCTW insert{};
    insert.hParent = entry.parent < 0 ? TVI_ROOT : items[static_cast<size_t>(entry.parent)];
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(title.c_str());
    // The entry's index is the link back from tree to backup: CollectChecked reads it to know
    // which entry a box belongs to.
    insert.item.lParam = static_cast<LPARAM>(i);
    items[i] = TreeView_InsertItem(tree, &insert);
  }
  // Expanding waits for a second pass, as an item without children cannot be expanded, and the top
  // folders have none when they are inserted.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].parent < 0 && items[i])
      TreeView_Expand(tree, items[i], TVE_EXPAND);
  }
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, TRUE);
}

// Gives everything below the item the same check state, depth first. The item itself and the
// folders above it are left as they are, so a folder can stay checked while a file inside it is
// not.
void CRestoreWindow::SetCheckBelow(HTREEITEM item, bool checked)
{
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetNextSibling(tree, child)) {
    TreeView_SetCheckState(tree, child, checked);
    SetCheckBelow(child, checked);
  }
}

// Records the check state of the item, its later siblings and everything below them, so the caller
// passes the first item of a level. The vector needs one place per entry; a null item, as from an
// empty tree or a file, ends the walk.
void CRestoreWindow::CollectChecked(HTREEITEM item, std::vector<bool>& checked) const
{
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  for (HTREEITEM at = item; at; at = TreeView_GetNextSibling(tree, at)) {
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = at;
    TreeView_GetItem(tree, &data);
    const size_t index = static_cast<size_t>(data.lParam);
    if (index < checked.size())
      checked[index] = IsChecked(tree, at);
    CollectChecked(TreeView_GetChild(tree, at), checked);
  }
}

LRESULT CRestoreWindow::OnNotify(const NMHDR& header)
{
  if (header.idFrom != IDC_RESTORE_TREE)
    return 0;
  HWND tree = header.hwndFrom;
  HTREEITEM changed = nullptr;
  if (header.code == NM_CLICK) {
    TVHITTESTINFO hit{};
    const DWORD at = GetMessagePos();
    // The halves are read as signed, because screen positions left of or above the main monitor
    // are negative: 0xFF38 means -200, not 65336.
    hit.pt = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ScreenToClient(tree, &hit.pt);
    // A click on the name or the expand button changes no box, so just a hit on the state icon
    // counts.
    if (TreeView_HitTest(tree, &hit) && (hit.flags & TVHT_ONITEMSTATEICON))
      changed = hit.hItem;
  } else if (header.code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey == VK_SPACE) {
    changed = TreeView_GetSelection(tree);
  }
  // The control flips the box after this notification: it is read once it did.
  if (changed)
    PostMessageW(m_window, kCheckChangedMessage, 0, reinterpret_cast<LPARAM>(changed));
  return 0;
}

// Runs once the posted message arrives, when the box has its new state, and hands that state down
// to everything inside the folder.
void CRestoreWindow::OnCheckChanged(HTREEITEM item)
{
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  SetCheckBelow(item, IsChecked(tree, item));
}

void CRestoreWindow::BrowseForSetFile()
{
  // The dialog wants its filter parts divided by nulls and the list closed by two. The resource
  // text uses "|" instead, which the loop replaces; the null added below and the one c_str()
  // supplies close the list.
  std::wstring filter = m_texts.Get(IDS_OPEN_FILTER);
  for (wchar_t& c : filter) {
    if (c == L'|')
      c = L'\0';
  }
  filter.push_back(L'\0');
  wchar_t path[MAX_PATH] = L"";
  // The kit lies beside its backup: its folder is where the file is.
  const std::wstring folder = ProgramFolder();
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = m_window;
  open.lpstrFilter = filter.c_str();
  open.lpstrFile = path;
  open.nMaxFile = MAX_PATH;
  open.lpstrInitialDir = folder.c_str();
  open.lpstrDefExt = L"DUD";
  open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (GetOpenFileNameW(&open))
    OpenSetFile(path);
}

void CRestoreWindow::BrowseForFolder()
{
  const std::wstring title = m_texts.Get(IDS_BROWSE_TITLE);
  BROWSEINFOW browse{};
  browse.hwndOwner = m_window;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // The shell allocates the result and leaves freeing it to the caller, so CTaskMemory holds it.
  // Cancelling gives null, and the folder typed before stays.
  const CTaskMemory chosen(SHBrowseForFolderW(&browse));
  if (!chosen)
    return;
  wchar_t path[MAX_PATH] = L"";
  if (SHGetPathFromIDListW(static_cast<PCIDLIST_ABSOLUTE>(chosen.Get()), path))
    SetDlgItemTextW(m_window, IDC_RESTORE_FOLDER, path);
}

void CRestoreWindow::StartRestore(bool checkedOnly)
{
  // What is restored is what the tree shows checked, file by file: a checked
  // folder does not bring back a file unchecked inside it.
  const std::vector<BackupEntry>& entries = m_contents.Entries();
  // Restoring everything starts with each entry marked and never reads the tree; restoring the
  // checked ones starts with none marked.
  std::vector<bool> checked(entries.size(), !checkedOnly);
  if (checkedOnly)
    CollectChecked(TreeView_GetRoot(GetDlgItem(m_window, IDC_RESTORE_TREE)), checked);
  std::vector<int> chosen, leftOut;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (checked[i] && !entries[i].folder)
      chosen.push_back(static_cast<int>(i));
  }
  // What could not be taken from the backup is reported when its folder was chosen.
  for (size_t i = 0; i < m_contents.LeftOut().size(); ++i) {
    const int parent = m_contents.LeftOut()[i].parent;
    // An entry left out at the top level has parent -1, with no box to stand for it, so it is
    // reported when everything is restored but not for a checked selection.
    if (!checkedOnly || (parent >= 0 && checked[static_cast<size_t>(parent)]))
      leftOut.push_back(static_cast<int>(i));
  }
  // Left-out entries alone are enough to go on: nothing is copied then, but the summary still
  // tells why.
  if (chosen.empty() && leftOut.empty()) {
    SetStatus(m_texts.Get(IDS_NOTHING_CHECKED), true);
    return;
  }
  const bool toFolder = IsDlgButtonChecked(m_window, IDC_RESTORE_TO_FOLDER) == BST_CHECKED;
  std::wstring folder = WindowText(GetDlgItem(m_window, IDC_RESTORE_FOLDER));
  while (!folder.empty() && folder.back() == L' ')
    folder.pop_back();
  if (toFolder) {
    if (folder.empty()) {
      SetStatus(m_texts.Get(IDS_NO_FOLDER), true);
      return;
    }
    // A relative folder would depend on the working folder, which is the
    // backup's own when the program was started from the history or the kit.
    // Nothing is made before every part of the folder is a name the backup's
    // own names could be.
    const TypedFolder typed = CheckTypedFolder(folder);
    if (typed.problem == TypedFolderProblem::NotAbsolute) {
      SetStatus(m_texts.Format(IDS_FOLDER_NOT_ABSOLUTE, {folder}), true);
      return;
    }
    if (typed.problem == TypedFolderProblem::BadPart) {
      SetStatus(m_texts.Format(IDS_FOLDER_BAD_PART, {folder, VisibleName(typed.part)}), true);
      return;
    }
    folder = typed.folder;
    SetDlgItemTextW(m_window, IDC_RESTORE_FOLDER, folder.c_str());
    // MakeFolderPath returns 0 when the folder exists or was made, so this branch is for errors.
    if (const DWORD error = MakeFolderPath(folder)) {
      SetStatus(m_texts.Format(IDS_FOLDER_FAILED, {folder, ErrorText(error)}), true);
      return;
    }
  }
  // The plan may hold fewer items than were chosen: a file whose source or target would lie
  // outside its root moves to the plan's left-out list.
  RestorePlan plan = MakeRestorePlan(m_contents, chosen, leftOut, toFolder, folder);
  if (!toFolder && !plan.items.empty() && !ConfirmOriginalPlaces(plan.items))
    return;
  // The range has to be set before the plan is moved into the run below, which empties it.
  SendDlgItemMessageW(m_window, IDC_RESTORE_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(plan.items.size()));
  SendDlgItemMessageW(m_window, IDC_RESTORE_PROGRESS, PBM_SETPOS, 0, 0);
  m_run = std::make_unique<CRestoreRun>(m_window, std::move(plan));
  UpdateButtons();
  if (!m_run->Start()) {
    m_run.reset();
    UpdateButtons();
    SetStatus(ErrorText(GetLastError()), true);
  }
}

bool CRestoreWindow::ConfirmOriginalPlaces(const std::vector<RestoreItem>& items)
{
  std::wstring roots;
  for (const RestoreItem& item : items) {
    const std::wstring root = OriginalRootOf(item.target);
    // Commas around both sides make whole roots match: with "C:, D:" collected, ", D:," is found
    // in ", C:, D:,". Without them "\\server\a" would count as listed once "\\server\ab" is.
    if ((L", " + roots + L",").find(L", " + root + L",") != std::wstring::npos)
      continue;
    roots += (roots.empty() ? L"" : L", ") + root;
  }
  const std::wstring what =
      items.size() == 1 ? m_texts.Get(IDS_FILES_ONE) : m_texts.Format(IDS_FILES_COUNT, {std::to_wstring(items.size())});
  const std::wstring text = m_texts.Format(IDS_CONFIRM_ORIGINAL, {what, roots});
  const std::wstring title = m_texts.Get(IDS_CONFIRM_TITLE);
  // No is the default button, so pressing Enter by habit starts nothing.
  return MessageBoxW(m_window, text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CRestoreWindow::OnProgress()
{
  // A notice can arrive after the run was dropped, or while it is stopping, when it must not
  // overwrite the status.
  if (!m_run || m_run->Stopping())
    return;
  const RestoreProgress progress = m_run->Progress();
  SendDlgItemMessageW(m_window, IDC_RESTORE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(progress.done), 0);
  // done counts the files already dealt with, so the current one is the next: 0 done of 5 shows as
  // file 1 of 5.
  SetStatus(m_texts.Format(IDS_RESTORING, {std::to_wstring(progress.done + 1), std::to_wstring(progress.total),
                                           VisibleName(progress.file)}),
            false);
}

void CRestoreWindow::OnRestoreEnded()
{
  if (!m_run)
    return;
  // The outcome is taken before the run is destroyed. Clearing m_run also makes a repeated notice
  // return at the check above.
  const RestoreOutcome outcome = m_run->Join();
  m_run.reset();
  UpdateButtons();
  if (m_closeWhenEnded) {
    DestroyWindow(m_window);
    return;
  }
  // The failures include entries left out from the start, which the range does not count: 5 files
  // restored and 2 left out give 7 on a range of 5, and the bar stops at its end.
  SendDlgItemMessageW(m_window, IDC_RESTORE_PROGRESS, PBM_SETPOS,
                      static_cast<WPARAM>(outcome.restored + outcome.kept + outcome.failures.size()), 0);
  // Red for a failure only: what was left out by rule is no failure.
  const RestoreCounts counts = CountOutcome(outcome);
  // Something left out decides the text first, even for a single file; the singular form is for
  // one file with nothing left out.
  const UINT done = counts.leftOut > 0 ? IDS_DONE_LEFT_OUT : counts.files == 1 ? IDS_DONE_ONE : IDS_DONE;
  SetStatus(m_texts.Format(done, {std::to_wstring(outcome.restored), std::to_wstring(counts.files),
                                  std::to_wstring(counts.failed), std::to_wstring(counts.leftOut)}),
            counts.failed > 0);
  // Comes last because the summary is modal: buttons, bar and status already show the end while it
  // is open.
  ShowSummary(outcome);
}
