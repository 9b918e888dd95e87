/*
 * Takes the destination, name, comment and mode for the files checked on the selection page, then
 * either copies them at once or stores them as a schedule. OnBackup fills a run with the job's
 * lists and callbacks and hands it to m_worker; progress comes back as posted messages through
 * OnHookedMessage, and OnStop raises the worker's stop flag. The selection page's tree holds the
 * mode and the sums, so ShowCounts asks it before enabling Backup. In schedule mode Backup is
 * hidden, and OnScheduleIt saves the checked tree with the panel's times as a new schedule.
 */
#include "BackupSettingsPage.h"

#include <objbase.h>

#include "BackupApp.h"
#include "BackupJob.h"
#include "BackupProject.h"
#include "BackupRunSteps.h"
#include "BackupSelectPage.h"
#include "ContentDocument.h"
#include "DestinationPicker.h"
#include "Format.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "Paths.h"
#include "ScheduleSaving.h"
#include "SelectionFilter.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

const char* const kElementNames[] = {
    "butn_back",    "butn_cancel",    "edit_harddisc_folder", "butn_browse",
    "view_filenum", "view_filesize",  "comb_popup_list1",     "edit_backup_name",
    "edit_comment", "vscrl_Comments", "cata_downleft",        "hscrl_Progress",
    "thumb",        "view_percent",   "butn_backup",          "butn_unBurn",
    "workspace",
};

constexpr int kCommentChars = 1024;
constexpr int kNameChars = 15;
constexpr int kFolderChars = 254;

// A job search clears the stop flag while it runs.
bool JobSearchRuns()
{
  CBackupJob* job = GetBackupAppJob();
  return job && !job->IsStopped();
}

}  // namespace

CBackupSettingsPage::CBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  SetUpControls();
}

CBackupSettingsPage::~CBackupSettingsPage()
{
  // The worker is stopped and joined before the edits are released and the members die, since its
  // run works with this object's callbacks. Join without the stop request would wait for the whole
  // copy.
  m_worker.RequestStop();
  m_worker.Join();
  if (m_comment.m_hWnd)
    m_comment.UnsubclassWindow();
  if (m_name.m_hWnd)
    m_name.UnsubclassWindow();
  UnhookWindow();
}

CBackupSelectPage* CBackupSettingsPage::GetSelectionPage() const
{
  return dynamic_cast<CBackupSelectPage*>(
      m_frame->GetPage(m_scheduleMode ? kPageScheduleBackupSelect : kPageBackupSelect));
}

std::wstring CBackupSettingsPage::EditText(VepObj element) const
{
  wchar_t text[kCommentChars + 1] = L"";
  // An edit with a native window is read from that window; the element's own text serves only when
  // there is none. Longer text is cut at 1024 characters, and a null element gives an empty
  // string.
  if (HWND edit = element ? vep::GetNativeWindow(element) : nullptr)
    GetWindowTextW(edit, text, kCommentChars + 1);
  else if (element)
    vep::GetElementText(element, kCommentChars + 1, text);
  return text;
}

void CBackupSettingsPage::SetEditText(VepObj element, const std::wstring& text)
{
  if (HWND edit = element ? vep::GetNativeWindow(element) : nullptr)
    SetWindowTextW(edit, text.c_str());
  else
    SetTextIfPresent(element, text.c_str());
}

void CBackupSettingsPage::SetUpControls()
{
  if (!m_pageRoot)
    return;
  m_handlers.Add("butn_cancel", VEP_EVENT_CLICK,
                 [this](VepObj, intptr_t) { CancelBackupChoices(m_frame, m_scheduleMode != 0, GetSelectionPage()); });
  m_handlers.Add("butn_back", VEP_EVENT_CLICK, [this](VepObj, intptr_t) {
    m_frame->ShowPage(m_scheduleMode ? kPageScheduleBackupSelect : kPageBackupSelect);
  });
  m_handlers.Add("butn_browse", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnBrowse(); });
  m_handlers.Add("butn_backup", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnBackup(); });
  m_handlers.Add("butn_unBurn", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnStop(); });
  // The mode belongs to the selection page's tree: passing the choice on keeps one value for both
  // pages and lets the tree count again.
  m_handlers.Add("radg_type", VEP_EVENT_RADIO_CHANGED, [this](VepObj, intptr_t argument) {
    if (CBackupSelectPage* selection = GetSelectionPage())
      selection->SetArchiveMode(ArchiveModeOfRadio(reinterpret_cast<const char*>(argument)));
  });
  m_handlers.Add("butn_scheduleit", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnScheduleIt(); });
  m_handlers.Add("edit_comment", VEP_EVENT_RELAYOUT, [this](VepObj element, intptr_t) {
    if (!m_comment.m_hWnd)
      return;
    vep::SyncNativeWindow(element);
    SyncCommentBar();
  });
  m_handlers.Register(m_pageRoot);
  ShowNamed(m_pageRoot, "comb_destination", 0);
  ShowNamed(m_pageRoot, "cata_113", 0);
  for (int i = 0; i < kElementCount; ++i)
    m_elements[i] = vep::FindElement(m_pageRoot, kElementNames[i]);
  HookWindow(MainWindow());
  m_stopGuard.Attach(MainWindow());
  SetUpEdits();
  if (m_elements[kFolder]) {
    vep::SetEditLimit(m_elements[kFolder], kFolderChars);
    CDestinationPicker picker;
    SetEditText(m_elements[kFolder], picker.SelectDefault());
  }
  // Puts the skin in its idle state: Stop and progress hidden, navigation free. m_scheduleMode is
  // still 0 here, so Backup is shown until SetScheduleMode hides it.
  SetRunning(0);
}

void CBackupSettingsPage::SetUpEdits()
{
  // The comment scrolls with the skin's bar, not its own; the name is a
  // folder name, so the characters a file name cannot hold are refused.
  if (VepObj comment = m_elements[kComment]) {
    vep::SetEditLimit(comment, kCommentChars);
    if (HWND native = vep::GetNativeWindow(comment)) {
      m_charCell = MeasureElementCharacter(comment, MainWindow());
      m_comment.SetElement(comment);
      m_comment.SetHwnd(native);
      m_comment.AttachScrollBars(nullptr, m_elements[kCommentBar], native, MainWindow());
    }
  }
  if (VepObj name = m_elements[kName]) {
    vep::SetEditLimit(name, kNameChars);
    if (HWND native = vep::GetNativeWindow(name))
      m_name.SetHwnd(native);
    SetEditText(name, MakeDefaultBackupName());
  }
}

void CBackupSettingsPage::ClearComment()
{
  SetEditText(m_elements[kComment], L"");
  SyncCommentBar();
}

void CBackupSettingsPage::SyncCommentBar()
{
  if (m_comment.m_hWnd)
    m_comment.SyncScrollBar(m_charCell.cx, m_charCell.cy);
}

void CBackupSettingsPage::SetScheduleMode()
{
  m_scheduleMode = 1;
  // Called from a derived constructor, after SetUpControls filled m_elements and made Backup
  // visible. The panel is made once; its presence is what makes OnShow, OnHide and the message
  // hook serve a schedule.
  ShowIfPresent(m_elements[kBackupButton], 0);
  if (!m_panel) {
    m_panel.reset(new CSchedulePanel());
    m_panel->SetRootElement(m_pageRoot);
    m_panel->SetHostWindow(MainWindow());
    m_panel->Init();
  }
}

void CBackupSettingsPage::OnShow()
{
  if (m_panel)
    m_panel->Show();
  Show();
  if (m_panel) {
    m_panel->SyncData(1);
    m_panel->EnableAmPmField();
  }
  if (CBackupSelectPage* selection = GetSelectionPage()) {
    if (VepObj radio = vep::FindElement(m_pageRoot, "rado_fullbackup"))
      vep::SetRadio(radio, selection->GetTree().archiveMode.load() == 0 ? 1 : 0);
    if (VepObj radio = vep::FindElement(m_pageRoot, "rado_incrementalbackup"))
      vep::SetRadio(radio, selection->GetTree().archiveMode.load() == 0 ? 0 : 1);
  }
  if (GetBackupAppJob())
    ShowTotals(0);
  if (CBackupSelectPage* selection = GetSelectionPage())
    selection->RecountWhenFiltersChanged();
  // Backup shows as it will stay: a count still ending keeps it off until
  // its end, and a click on it is never taken back by the count's last
  // messages.
  ShowCounts();
  SyncCommentBar();
}

void CBackupSettingsPage::OnEntryFound(SearchNotice*, int)
{
  // exchange returns the old value: of 500 entries found before the UI thread answers, the first
  // sees 0 and posts, the other 499 see 1 and post nothing.
  if (!m_totalsPosted.exchange(1))
    PostMessageW(MainWindow(), WM_JOB_TOTALS, 0, 0);
}

void CBackupSettingsPage::OnSearchFinished() { PostMessageW(MainWindow(), WM_JOB_SEARCH_ENDED, 0, 0); }

void CBackupSettingsPage::ShowTotals(int reset)
{
  CBackupJob* job = GetBackupAppJob();
  wchar_t size[kFormatBufferChars] = L"";
  FormatByteSize(reset || !job ? 0 : static_cast<LONGLONG>(job->FilterByteTotal()), size);
  SetTextIfPresent(m_elements[kFileSize], size);
  if (reset || !job)
    return;
  wchar_t count[16];
  swprintf(count, 16, L"%d", job->FileCount());
  SetTextIfPresent(m_elements[kFileCount], count);
}

void CBackupSettingsPage::DisableBackupButton(int disable)
{
  // Enabling is not the reverse of disabling: 0 only posts the count's end message, and ShowCounts
  // then decides from the tree and the job search.
  if (disable) {
    EnableIfPresent(m_elements[kBackupButton], 0);
    return;
  }
  // Nothing checked is nothing to back up: the count of the selection decides.
  PostMessageW(MainWindow(), WM_FILESEL_SIZEDONE, 0, 0);
}

void CBackupSettingsPage::OnHide()
{
  if (m_panel) {
    m_panel->SyncData(0);
    m_panel->Hide();
  }
  Hide();
}

void CBackupSettingsPage::OnBrowse()
{
  std::wstring chosen;
  // The same picker as the quick page's, without a title.
  if (backup_steps::ChooseWritableFolder(MainWindow(), EditText(m_elements[kFolder]), 0, chosen))
    SetEditText(m_elements[kFolder], chosen);
}

bool CBackupSettingsPage::TakeBackupName(std::wstring& name)
{
  // A name of blanks only counts as missing. The trimmed text goes back into the edit, so the user
  // sees the name that will be used: "  Photos " becomes "Photos".
  TrimString(EditText(m_elements[kName]).c_str(), name);
  SetEditText(m_elements[kName], name);
  if (!name.empty())
    return true;
  ShowMessageById(kBackupNameMissingText, MainWindow(), kMsgStyleWarning);
  return false;
}

void CBackupSettingsPage::ShowCounts()
{
  CBackupSelectPage* selection = GetSelectionPage();
  if (!selection)
    return;
  CFileSelectionTree& tree = selection->GetTree();
  // ShowSelectionCounts tells whether the sums are final; a partial sum never enables Backup.
  // While a run is active the button is left to SetRunning.
  const bool done = ShowSelectionCounts(tree, m_elements[kFileCount], m_elements[kFileSize]);
  // Backup waits for a final count of something, and for the end of a job
  // search (a click resets the lists the search fills).
  if (!IsRunning())
    EnableIfPresent(m_elements[kBackupButton], done && tree.selectedBytes.load() != 0 && !JobSearchRuns() ? 1 : 0);
}

void CBackupSettingsPage::ShowProgress(int percent)
{
  // Clamped first, so that text and bar agree: an engine figure of 130 shows as 100% and puts the
  // thumb at the end.
  percent = CBackupRunWorker::ClampPercent(percent);
  wchar_t text[16];
  swprintf(text, 16, L"%d%%", percent);
  SetTextIfPresent(m_elements[kPercent], text);
  SetTextIfPresent(m_elements[kPercentText], text);
  if (m_elements[kProgressBar] && m_elements[kThumb])
    SetSkinScrollPos(m_elements[kProgressBar], m_elements[kThumb], percent, 100);
}

void CBackupSettingsPage::SetRunning(int running)
{
  // A schedule page stores its schedule; it never runs one.
  ShowIfPresent(m_elements[kBackupButton], !running && !m_scheduleMode);
  ShowIfPresent(m_elements[kStop], running);
  ShowIfPresent(m_elements[kProgressArea], running);
  EnableIfPresent(m_elements[kBrowse], !running);
  EnableIfPresent(m_elements[kBack], !running);
  EnableIfPresent(m_elements[kCancel], !running);
  EnableIfPresent(m_elements[kWorkspace], !running);
  // OnStop disables the button once a stop was accepted, so each new run has to enable it again
  // here.
  if (m_elements[kStop])
    vep::EnableElement(m_elements[kStop], running);
  if (running) {
    if (m_pageRoot)
      SetTextIfPresent(vep::FindElement(m_pageRoot, "view_progresslabel"), LoadUiText(kBackingUpText).c_str());
    m_stopGuard.OnStopShown();
  }
  if (m_frame)
    m_frame->EnableNavigation(!running);
  if (m_pageRoot)
    vep::RedrawElement(m_pageRoot);
}

void CBackupSettingsPage::OnBackup()
{
  CBackupJob* job = GetBackupAppJob();
  CBackupSelectPage* selection = GetSelectionPage();
  if (!job || !selection || IsRunning())
    return;
  // The free-space check needs the final sum: a click that came while a
  // count ran (the button is disabled then) waits for its end.
  CFileSelectionTree& tree = selection->GetTree();
  if (tree.countRunning.load()) {
    WaitPumpingMessages(tree.ThreadHandle(), 30000);
    // The state is tested again after the wait: it can run out with the count still going, and the
    // messages it dispatched may have changed the page or started a run.
    if (tree.countRunning.load() || !IsShown() || IsRunning())
      return;
  }
  job->Reset();
  std::wstring name;
  if (!TakeBackupName(name))
    return;
  job->BackupName() = name;
  job->Comment() = EditText(m_elements[kComment]);
  const int archiveMode = static_cast<int>(tree.archiveMode.load());
  backup_steps::PageBackupRun run;
  run.owner = MainWindow();
  run.destination = EditText(m_elements[kFolder]);
  run.name = name;
  // The run borrows the job's lists and fills them through collect on the worker thread, which
  // asks the tree by sent messages; this thread has to keep dispatching during the run, or the two
  // would wait for each other.
  run.inputs.lists = &job->FoundLists();
  run.inputs.comment = job->Comment();
  run.inputs.totalBytes = tree.selectedBytes.load();
  run.inputs.collect = [selection](FoundFileLists& lists) { selection->CollectFiles(lists); };
  run.fullBackup = archiveMode == 0;
  run.projectKind = kProjectAdvanced;
  // The two callbacks bracket the run: shown locks the page's controls and offers Stop before the
  // engine starts, ended gives them back whatever the result, as its argument is ignored.
  run.shown = [this] {
    SetRunning(1);
    ShowProgress(0);
  };
  run.ended = [this](WORD) { SetRunning(0); };
  backup_steps::RunPageBackup(m_worker, run);
  // Copied files lose their archive mark: an incremental count changes.
  if (!m_worker.WasStopped() && archiveMode != 0)
    tree.NotifySelectionChanged(1);
}

void CBackupSettingsPage::OnStop()
{
  if (!IsRunning() || !m_stopGuard.IsClickOnStop())
    return;
  // The question dispatches messages, so the run can end while it is open; IsRunning is asked
  // again to drop an answer that came too late.
  if (ShowGeneralMessage(kStopBackupQuestionText, kWindowNameText, kMsgStyleQuestion) == kDialogNo || !IsRunning())
    return;
  // Only sets a flag: OnBackup is still waiting further up the stack, and the page is unlocked by
  // its ended callback, not here.
  m_worker.RequestStop();
  // Taking back what was copied can take a while: the page says so, and
  // Stop has been heard.
  if (m_elements[kStop])
    vep::EnableElement(m_elements[kStop], 0);
  if (m_pageRoot)
    SetTextIfPresent(vep::FindElement(m_pageRoot, "view_progresslabel"), LoadUiText(kStoppingBackupText).c_str());
}

void CBackupSettingsPage::OnScheduleIt()
{
  if (!m_scheduleMode || !m_panel || !m_panel->Validate())
    return;
  CBackupSelectPage* selection = GetSelectionPage();
  std::wstring name;
  if (!TakeBackupName(name) || !selection)
    return;
  const std::wstring destination = EditText(m_elements[kFolder]);
  // The schedule runs without this window: a relative folder would be
  // taken from wherever the runner starts.
  if (!IsAbsolutePath(destination)) {
    ShowMessageById(kDestinationNotAbsoluteText, MainWindow(), kMsgStyleError);
    return;
  }
  if (!CheckScheduleTarget(destination, name))
    return;
  // The project takes a yes or no, not the tree's mode: mode 0 gives 0, mode 2 gives 1.
  const int incremental = selection->GetTree().archiveMode.load() == 0 ? 0 : 1;
  CBackupProject project =
      MakeScheduleProject(name, EditText(m_elements[kComment]), incremental, destination, kProjectAdvanced);
  // A run from the schedule list is stopped through these names.
  GUID id;
  CoCreateGuid(&id);
  project.prjId = FormatGuidStr(id);
  CoCreateGuid(&id);
  project.stopId = FormatGuidStr(id);

  const HWND tree = selection->GetTree().GetHwnd();
  // Captures the project and the tree handle by reference, so it may be called only while this
  // method runs, as SaveNewSchedule does below.
  const auto writeProject = [&](const std::wstring& path, const std::wstring&) {
    CContentDocument document(1, 0);
    return document.SaveProject(path.c_str(), tree, project);
  };
  m_panel->SyncData(0);
  SYSTEMTIME start;
  m_panel->GetStartTime(&start);
  // On failure the page stays with its inputs, so the user can try again; only a stored schedule
  // leads back to the schedule page.
  if (!SaveNewSchedule(std::wstring(), writeProject, m_panel->GetKind(), start, m_panel->GetDay(), nullptr))
    return;
  m_frame->ShowPage(kPageScheduleBackup);
}

bool CBackupSettingsPage::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
  result = 0;
  switch (message) {
    case WM_FILESEL_SIZEPROGRESS:
    case WM_FILESEL_SIZEDONE:
      if (!IsShown())
        return false;
      // A progress message can come after its count ended: the tree, not
      // the message, says whether the sums are final.
      ShowCounts();
      return true;
    case WM_JOB_TOTALS:
      // Cleared before the totals are read, so an entry found meanwhile posts again. Cleared
      // afterwards, the flag could swallow the last entry's message and leave an old total on the
      // page.
      m_totalsPosted = 0;
      if (IsShown())
        ShowTotals(0);
      return true;
    case WM_JOB_SEARCH_ENDED:
      if (IsShown())
        DisableBackupButton(0);
      return true;
    case WM_COMMAND:
      // The comment edit reports a changed text or scroll position here, and the skin's bar
      // follows it. The message still goes on to the schedule panel when there is one.
      if (lParam && reinterpret_cast<HWND>(lParam) == m_comment.m_hWnd &&
          (HIWORD(wParam) == EN_UPDATE || HIWORD(wParam) == EN_VSCROLL))
        SyncCommentBar();
      return m_panel && IsShown() && RouteSchedulePanelMessage(*m_panel, message, wParam, lParam);
    case WM_BACKUP_PROGRESS:
      // A message posted just before the run ended can arrive after it; IsRunning drops it here,
      // so it cannot move the bar of an idle page.
      if (!IsShown() || !m_worker.IsRunning())
        return false;
      ShowProgress(static_cast<int>(wParam));
      return true;
    default:
      return m_panel && IsShown() && RouteSchedulePanelMessage(*m_panel, message, wParam, lParam);
  }
}

CAdvancedScheduleSettingsPage::CAdvancedScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                             VepObj homePanel)
    : CBackupSettingsPage(frame, pageHost, pageRoot, homePanel)
{
  ShowNamed(m_pageRoot, "hcata_setpsd", 0);
  ShowNamed(m_pageRoot, "view_process_name3", 0);
  ShowNamed(m_pageRoot, "view_process_name6", 1);
  // The settings skin is shared with the category schedules: the counters
  // and full or incremental are the advanced schedule's.
  ShowNamed(m_pageRoot, "cata_advanced", 1);
  // Needs what the base constructor set up: the page root for the panel and the Backup element to
  // hide.
  SetScheduleMode();
}
