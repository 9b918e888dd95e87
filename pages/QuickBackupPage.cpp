/*
 * Builds the controls of the backup and schedule settings pages, feeds them from the job's search
 * and routes clicks and main-window messages to the page's steps. Showing a page outside schedule
 * mode puts the controls in the scanning state and posts WM_START_SEARCH, whose handler runs the
 * search and waits for its end. Folders found meanwhile arrive in OnEntryFound, which sends
 * WM_SEARCH_PROGRESS so that the list is redrawn on the UI thread. In schedule mode no search
 * starts, and a schedule panel joins the same inputs. SetScanning and SetRunning decide which
 * controls can be used.
 */
#include "QuickBackupPage.h"

#include "ApplicationStores.h"
#include "BackupApp.h"
#include "DestinationPicker.h"
#include "HelpLinks.h"
#include "BackupRunSteps.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "Folders.h"
#include "Paths.h"
#include "Reports.h"
#include "SchedulePanel.h"
#include "SearchFilter.h"
#include "Settings.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

#include <commctrl.h>

#include <cstring>
#include <cwctype>

namespace {

constexpr int kNameLimit = 15;
constexpr int kDestinationLimit = 254;
constexpr int kCommentLimit = 1024;
// The folder counter triggers a redraw at 100, 200 and so on, and also at 0, which the closing
// notice sets.
constexpr unsigned long long kRefreshEveryFolders = 100;
// The total's label: "Found so far:" while the scan runs, "Found:" after it.

std::wstring ByteSizeText(ULONGLONG bytes)
{
  std::wstring text;
  // The formatter takes the size as low and high 32-bit halves: 5368709120 bytes (0x140000000)
  // goes in as 0x40000000 and 1. The returned buffer belongs to this function, which frees it
  // after the copy; a null result gives an empty text.
  if (wchar_t* formatted =
          FormatByteSizeAlloc(static_cast<DWORD>(bytes & 0xFFFFFFFFu), static_cast<DWORD>(bytes >> 32))) {
    text = formatted;
    free(formatted);
  }
  return text;
}

// The page's element table: the same on all four pages; a skin that lacks an
// element never delivers its events.
const char* const kHandledElements[] = {"butn_back",     "butn_cancel",    "butn_details", "butn_rescan",
                                        "butn_stopscan", "butn_browse",    "butn_backup",  "butn_unBurn",
                                        "edit_comment",  "butn_scheduleit"};

}  // namespace

CQuickBackupPage::CQuickBackupPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  // Runs while the mode flags are still 0, because the derived constructors set them afterwards.
  // Nothing in InitControls can depend on schedule or personal mode.
  InitControls();
}

CQuickBackupPage::~CQuickBackupPage()
{
  // The worker is stopped and joined before anything else goes, because the run's callbacks hold
  // this page's pointer. Joining on the UI thread works as long as the worker posts its messages;
  // a sent one would wait for this thread.
  m_worker.RequestStop();
  m_worker.Join();
  if (m_subclassed)
    RemoveWindowSubclass(m_subclassed, &WindowProc, reinterpret_cast<UINT_PTR>(this));
  if (m_comment.m_hWnd)
    m_comment.UnsubclassWindow();
  if (m_name.m_hWnd)
    m_name.UnsubclassWindow();
}

void CQuickBackupPage::InitControls()
{
  if (!m_pageRoot)
    return;
  // Each element name gets the same handler with this page as context; OnElementEvent tells the
  // elements apart by name. The page must therefore outlive its element events.
  VepHandlerEntry entries[sizeof kHandledElements / sizeof kHandledElements[0]];
  for (size_t i = 0; i < sizeof kHandledElements / sizeof kHandledElements[0]; ++i)
    entries[i] = {kHandledElements[i], &OnElementEvent, this};
  vep::RegisterHandlers(m_pageRoot, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
  ShowPageElement(m_pageRoot, "comb_destination", 0);
  if (HWND window = MainWindow()) {
    // The page's address is the subclass id, so several pages can subclass the one main window and
    // each removes its own hook. m_subclassed is set only if the call succeeds, which tells the
    // destructor whether there is a hook to remove.
    if (SetWindowSubclass(window, &WindowProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this)))
      m_subclassed = window;
    m_stopGuard.Attach(window);
  }
  SetUpCommentEdit();
  SetUpNameEdit();
  if (VepObj destination = FindPageElement(m_pageRoot, "edit_harddisc_folder")) {
    vep::SetEditLimit(destination, kDestinationLimit);
    CDestinationPicker picker;
    vep::SetElementText(destination, picker.SelectDefault().c_str());
  }
  ShowPageElement(m_pageRoot, "cata_search", 1);
  // The search panel ends up hidden where the skin has cata_downleft and stays visible where it
  // does not.
  if (FindPageElement(m_pageRoot, "cata_downleft"))
    ShowPageElement(m_pageRoot, "cata_search", 0);
  if (VepObj list = FindPageElement(m_pageRoot, "comb_popup_list1")) {
    vep::SetComboOption(list, VEP_COMBO_TIPS);
    vep::SetListOption(list, VEP_LIST_TIPS, 1);
  }
  // The backup controls are idle until a run starts.
  ShowPageElement(m_pageRoot, "butn_unBurn", 0);
  ShowPageElement(m_pageRoot, "cata_downleft", 0);
}

// Ties the scrolling comment edit to its native window. If there is none, m_comment stays
// unattached, SyncCommentBar does nothing and ClearComment falls back to the element's text.
void CQuickBackupPage::SetUpCommentEdit()
{
  VepObj edit = FindPageElement(m_pageRoot, "edit_comment");
  HWND native = edit ? vep::GetNativeWindow(edit) : nullptr;
  if (!native)
    return;
  const SIZE cell = MeasureElementCharacter(edit, MainWindow());
  m_charWidth = cell.cx;
  m_charHeight = cell.cy;
  m_comment.SetElement(edit);
  m_comment.SetHwnd(native);
  m_comment.AttachScrollBars(nullptr, FindPageElement(m_pageRoot, "vscrl_Comments"), native, MainWindow());
  // EM_LIMITTEXT restricts what the user types or pastes; text set by the program is not cut by
  // it.
  SendMessageW(native, EM_LIMITTEXT, kCommentLimit, 0);
  vep::SetElementText(edit, L"");
}

void CQuickBackupPage::ClearComment()
{
  if (m_comment.m_hWnd)
    SetWindowTextW(m_comment.m_hWnd, L"");
  else
    SetPageElementText(m_pageRoot, "edit_comment", L"");
  // The bar is synced by hand here, so it does not depend on the edit sending a notification for
  // text set by the program.
  SyncCommentBar();
}

void CQuickBackupPage::SetUpNameEdit()
{
  VepObj edit = FindPageElement(m_pageRoot, "edit_backup_name");
  if (!edit)
    return;
  if (HWND native = vep::GetNativeWindow(edit))
    m_name.SetHwnd(native);
  vep::SetEditLimit(edit, kNameLimit);
  vep::SetElementText(edit, MakeDefaultBackupName().c_str());
}

void CQuickBackupPage::SyncCommentBar()
{
  if (m_comment.m_hWnd)
    m_comment.SyncScrollBar(m_charWidth, m_charHeight);
}

// Writes the edit alone; the job's name changes in StoreInputsInJob. Returns 0 if the skin has no
// name edit, else 1.
int CQuickBackupPage::SetBackupName(const wchar_t* text)
{
  VepObj edit = FindPageElement(m_pageRoot, "edit_backup_name");
  if (!edit)
    return 0;
  vep::SetElementText(edit, text);
  return 1;
}

// The panel is created the first time the mode is switched on. Switching off keeps it, so
// switching on again finds the same panel instead of a fresh one.
void CQuickBackupPage::SetScheduleMode(int on)
{
  m_scheduleMode = on;
  if (!on || m_panel)
    return;
  m_panel = std::make_unique<CSchedulePanel>();
  m_panel->SetRootElement(m_pageRoot);
  m_panel->SetHostWindow(MainWindow());
  m_panel->Init();
}

void CQuickBackupPage::OnShow()
{
  if (m_scheduleMode && m_panel)
    m_panel->Show();
  Show();
  if (m_scheduleMode)
    return;
  // SetRunning(0) itself calls SetScanning(0), so it must come before SetScanning(1). The other
  // way round, the inputs would be enabled while the search runs.
  SetRunning(0);
  SetScanning(1);
  // The reset adds one row per selected category with zero figures. Later refreshes overwrite rows
  // by index and rely on these rows being there.
  RefreshScanView(std::wstring(), 1);
  // Posted, not called: StartSearch does not return until the search has ended, and OnShow must
  // return first. The handler ignores the message if the page is no longer shown when it arrives.
  PostMessageW(MainWindow(), WM_START_SEARCH, 0, 0);
}

void CQuickBackupPage::OnHide()
{
  if (m_scheduleMode && m_panel)
    m_panel->Hide();
  Hide();
}

// Switches between two states: while scanning, Stop scan is the one page button enabled here; when
// idle, the inputs and the other buttons come back and Stop scan goes dead.
void CQuickBackupPage::SetScanning(int scanning)
{
  m_scanning = scanning;
  const int idle = scanning ? 0 : 1;
  for (const char* name : {"butn_details", "butn_rescan", "butn_back", "butn_cancel", "butn_browse", "vscrl_Comments",
                           "edit_comment", "edit_backup_name", "edit_harddisc_folder"})
    EnablePageElement(m_pageRoot, name, idle);
  EnablePageElement(m_pageRoot, "butn_stopscan", scanning);
  ShowPageElement(m_pageRoot, "cata_search", scanning);
  SetPageElementText(m_pageRoot, "view_found", LoadUiText(scanning ? kFoundSoFarText : kFoundText).c_str());
  CBackupJob* job = GetBackupAppJob();
  // Backup needs an ended scan and something to copy: a scan that found 0 bytes leaves the button
  // disabled. Without a job its state is left as it was.
  if (job)
    EnablePageElement(m_pageRoot, "butn_backup", idle && job->CategoryByteTotal() != 0 ? 1 : 0);
  if (m_frame)
    m_frame->EnableNavigation(idle);
}

void CQuickBackupPage::SetRunning(int running)
{
  ShowPageElement(m_pageRoot, "butn_backup", running ? 0 : 1);
  ShowPageElement(m_pageRoot, "butn_unBurn", running);
  ShowPageElement(m_pageRoot, "cata_downleft", running);
  if (running) {
    EnablePageElement(m_pageRoot, "butn_unBurn", 1);
    SetPageElementText(m_pageRoot, "view_running", LoadUiText(kBackingUpText).c_str());
    // The guard is told the moment Stop appears; OnStop later asks it whether a click was meant
    // for Stop.
    m_stopGuard.OnStopShown();
  }
  if (!running) {
    // The idle state is that of an ended scan, so SetScanning enables the inputs again and decides
    // from the byte total whether Backup can be used.
    SetScanning(0);
  } else {
    // SetScanning cannot serve here, as either of its states leaves some of these controls
    // enabled. During a run all of them, Stop scan included, must be off.
    for (const char* name : {"vscrl_Comments", "edit_comment", "edit_backup_name", "edit_harddisc_folder",
                             "butn_details", "butn_rescan", "butn_browse", "butn_back", "butn_cancel", "butn_stopscan"})
      EnablePageElement(m_pageRoot, name, 0);
  }
  if (m_frame)
    m_frame->EnableNavigation(running ? 0 : 1);
}

int CQuickBackupPage::StoreInputsInJob()
{
  CBackupJob* job = GetBackupAppJob();
  if (!job)
    return 0;
  // The name is trimmed and written back, so the edit shows exactly what the job holds. The
  // comment is stored untrimmed, and the destination is not stored in the job at all.
  const std::wstring name = TrimBlanks(GetPageElementText(m_pageRoot, "edit_backup_name", MAX_PATH));
  SetBackupName(name.c_str());
  job->BackupName() = name;
  job->Comment() = GetPageElementText(m_pageRoot, "edit_comment", kCommentLimit + 1);
  return 1;
}

// ---- scan

void CQuickBackupPage::StartSearch()
{
  CBackupJob* job = GetBackupAppJob();
  if (job) {
    // Reset before the search begins, since OnEntryFound counts on the search thread from then on.
    m_folderChanges = 0;
    // Blocks until the search ends, yet the search thread sends WM_SEARCH_PROGRESS to this thread
    // and waits for the answer. The wait must therefore keep handling sent messages, or both
    // threads would stand still.
    job->SearchAndWait();
  }
  // The search has ended (or was stopped): the views show its last state.
  if (m_scanning)
    SetScanning(0);
  // If no closing notice cleared it, the folder text stays on the last folder reported.
  RefreshScanView(m_currentFolder, 0);
}

void CQuickBackupPage::OnRescan()
{
  // Must precede StartSearch, which returns only after the search and then ends the scanning
  // state. The rows are not reset, so they keep their old figures until a refresh replaces them.
  SetScanning(1);
  StoreInputsInJob();
  StartSearch();
}

// Enables the inputs at once and merely asks the job to stop. StartSearch then finds m_scanning
// already 0 and goes straight to its final refresh.
void CQuickBackupPage::OnStopScan()
{
  SetScanning(0);
  if (CBackupJob* job = GetBackupAppJob())
    job->RequestStop();
}

void CQuickBackupPage::OnEntryFound(SearchNotice* notice, int)
{
  // The last, blank notice of a finished search.
  if (!notice || !notice->folder || (notice->owned && *notice->folder == L" ")) {
    m_currentFolder.clear();
    // Zero is a multiple of 100, so the closing notice passes the test below and forces a refresh
    // with an empty folder text.
    m_folderChanges = 0;
  } else {
    m_currentFolder = *notice->folder;
    // Consecutive notices from one folder, compared without regard to case, count once: three
    // files in the same folder add 1, not 3.
    if (_wcsicmp(m_currentFolder.c_str(), m_lastFolder.c_str()) == 0)
      return;
    m_lastFolder = m_currentFolder;
    ++m_folderChanges;
  }
  // With 250 folder changes this sends at 100 and at 200. It must be sent, not posted: the search
  // thread then stands still while the UI thread reads m_currentFolder, which has no lock.
  if (m_folderChanges % kRefreshEveryFolders == 0)
    SendMessageW(MainWindow(), WM_SEARCH_PROGRESS, 0, 0);
}

void CQuickBackupPage::RefreshScanView(const std::wstring& folder, int reset)
{
  CBackupApp* app = GetBackupApp();
  CategorySet* set = app ? app->GetCurrentCategorySet() : nullptr;
  CBackupJob* job = GetBackupAppJob();
  if (!set)
    return;
  if (VepObj list = FindPageElement(m_pageRoot, "comb_popup_list1")) {
    if (reset)
      vep::ClearList(list);
    // Counts listed categories, not all of them: with categories 0 and 2 selected, category 2 is
    // written to row 1. The selection must stay the same between the reset and later refreshes, or
    // figures would land in the wrong rows.
    int row = 0;
    for (size_t i = 0; i < set->categories.size(); ++i) {
      const CategoryNode* top = set->categories[i].Top();
      if (!top || !top->item.selected)
        continue;
      // A reset shows zeros even if the job still holds figures from an earlier search.
      const int files = job && !reset ? job->CategoryFileCount(i) : 0;
      const ULONGLONG bytes = job && !reset ? job->CategoryBytes(i) : 0;
      wchar_t line[512];
      swprintf(line, 512, L"%ls : %d (%ls)", top->item.text, files, ByteSizeText(bytes).c_str());
      if (reset)
        vep::AddListItem(list, line);
      else
        vep::SetListItemText(list, row, line);
      vep::SetListItemTip(list, row, line);
      ++row;
    }
  }
  SetPageElementText(m_pageRoot, "view_221", ByteSizeText(reset || !job ? 0 : job->CategoryByteTotal()).c_str());
  SetPageElementText(m_pageRoot, "viewfolder", reset ? L"" : folder.c_str());
}

// ---- navigation and inputs

void CQuickBackupPage::OnBack()
{
  // Going back keeps the name and comment in the job; OnCancel leaves without storing them.
  StoreInputsInJob();
  if (!m_frame)
    return;
  if (m_personal)
    m_frame->ShowPage(m_scheduleMode ? kPageSchedulePersonalDoc : kPageSimpleBackupSelect);
  else
    m_frame->ShowPage(m_scheduleMode ? kPageQuickSelectFileType1 : kPageQuickSelectFileType);
}

void CQuickBackupPage::OnCancel()
{
  if (m_frame)
    m_frame->ShowPage(m_scheduleMode ? kPageScheduleBackup : kPageHome);
}

void CQuickBackupPage::OnBrowse()
{
  const std::wstring folder = GetPageElementText(m_pageRoot, "edit_harddisc_folder", MAX_PATH);
  std::wstring chosen;
  // The quick and personal pages' picker has no title.
  if (!backup_steps::ChooseWritableFolder(MainWindow(), folder, 0, chosen))
    return;
  SetPageElementText(m_pageRoot, "edit_harddisc_folder", chosen.c_str());
  CDestinationPicker destinations;
  // A refused save is told; the edit keeps the folder for this run.
  DWORD error = ERROR_SUCCESS;
  if (!destinations.SaveDestination(chosen.c_str(), &error))
    ShowFileNotSaved(GetUserSettingsPath() ? GetUserSettingsPath() : L"", error, MainWindow());
}

// ---- events

int CQuickBackupPage::OnElementEvent(VepObj element, int code, intptr_t, void* context)
{
  auto* page = static_cast<CQuickBackupPage*>(context);
  const char* name = element ? vep::GetElementName(element) : nullptr;
  if (!page || !name)
    return 0;
  const std::string which = name;
  // Handled ahead of the click filter, because this element matters for its relayout event. The
  // native window is moved to the element's new place first, so the scroll bar is computed from
  // the new size.
  if (which == "edit_comment") {
    if (code == VEP_EVENT_RELAYOUT && page->m_comment.m_hWnd) {
      vep::SyncNativeWindow(element);
      page->SyncCommentBar();
    }
    return 0;
  }
  if (code != VEP_EVENT_CLICK)
    return 0;
  if (which == "butn_back")
    page->OnBack();
  else if (which == "butn_cancel")
    page->OnCancel();
  else if (which == "butn_details") {
    if (CBackupJob* job = GetBackupAppJob()) {
      ReportOutcome report;
      job->ShowFileListReport(&report);
      ReportIfReportUnopened(page->MainWindow(), report.path, report.written, report.opened, report.error);
    }
  } else if (which == "butn_rescan")
    page->OnRescan();
  else if (which == "butn_stopscan")
    page->OnStopScan();
  else if (which == "butn_browse")
    page->OnBrowse();
  else if (which == "butn_backup")
    page->OnBackup();
  else if (which == "butn_unBurn")
    page->OnStop();
  else if (which == "butn_scheduleit" && page->m_scheduleMode)
    page->OnScheduleIt();
  return 0;
}

LRESULT CALLBACK CQuickBackupPage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR data)
{
  auto* page = reinterpret_cast<CQuickBackupPage*>(data);
  LRESULT result = 0;
  // A message the page does not claim goes down the subclass chain, where the other pages' hooks
  // and the frame's own procedure can see it.
  if (page && page->ProcessWindowMessage(message, wParam, lParam, result))
    return result;
  return DefSubclassProc(window, message, wParam, lParam);
}

bool CQuickBackupPage::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
  result = 0;
  switch (message) {
    case WM_COMMAND:
      if (m_scheduleMode && m_panel && m_shown)
        m_panel->OnEditCommand(wParam);
      if (lParam && reinterpret_cast<HWND>(lParam) == m_comment.m_hWnd &&
          (HIWORD(wParam) == EN_UPDATE || HIWORD(wParam) == EN_VSCROLL))
        SyncCommentBar();
      // Returns false even after acting on the command, so the frame still receives it.
      return false;
    case kSearchDoneMessage:
      if (!m_shown)
        return false;
      SetScanning(0);
      return true;
    case WM_SEARCH_PROGRESS:
      if (!m_shown || m_scheduleMode)
        return false;
      // Posted by the search thread as it starts (lParam 1: no folder yet),
      // while it may already be writing the folder text; else sent by the
      // sink, which waits meanwhile.
      RefreshScanView(lParam ? std::wstring() : m_currentFolder, static_cast<int>(wParam));
      return true;
    case WM_START_SEARCH:
      if (!m_shown || m_scheduleMode)
        return false;
      StartSearch();
      return true;
    case WM_BACKUP_PROGRESS:
      // A progress message still queued when the worker is no longer running is passed on, not
      // shown.
      if (!m_shown || !m_worker.IsRunning())
        return false;
      ShowProgress(static_cast<int>(wParam));
      return true;
    case WM_SCHEDULE_DAY_WARNING:
      if (!m_scheduleMode || !m_panel || !m_shown)
        return false;
      m_panel->OnDayWarning();
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Acts when the calendar closes, not on each date change inside it. The null test on the
      // header comes before its fields are read.
      if (m_scheduleMode && m_panel && m_shown && header && header->idFrom == kScheduleDatePickerId &&
          header->code == DTN_CLOSEUP)
        m_panel->OnDatePickerNotify(static_cast<UINT>(header->idFrom));
      return false;
    }
    default:
      return false;
  }
}

// ---- the derived pages

CPersonalBackupPage::CPersonalBackupPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CQuickBackupPage(frame, pageHost, pageRoot, homePanel)
{
  SetPersonal(1);
  SetPageElementText(pageRoot, "view_title", LoadUiText(kPersonalDocumentsTitleText).c_str());
  SetPageElementText(pageRoot, "txtadvanced", LoadUiText(kPersonalCategoriesIntroText).c_str());
}

CQuickScheduleSettingsPage::CQuickScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                       VepObj homePanel)
    : CQuickBackupPage(frame, pageHost, pageRoot, homePanel)
{
  ShowPageElement(pageRoot, "hcata_setpsd", 0);
  // Called after the base constructor, so the panel is created with the page root already set.
  SetScheduleMode(1);
}

CPersonalScheduleSettingsPage::CPersonalScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                             VepObj homePanel)
    : CQuickBackupPage(frame, pageHost, pageRoot, homePanel)
{
  ShowPageElement(pageRoot, "view_process_name3", 0);
  ShowPageElement(pageRoot, "view_process_name4", 1);
  ShowPageElement(pageRoot, "hcata_setpsd", 0);
  SetScheduleMode(1);
  SetPersonal(1);
}
