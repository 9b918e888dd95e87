/*
 * Runs a stored backup project at once from a wizard page and shows how it goes. SetProject names
 * the project, OnShow loads it, and the Backup button posts a message whose handler prepares the
 * destination and runs the schedule library on a second thread. The library reports through static
 * callbacks, which leave texts under m_textLock and post messages at a limited rate; the window's
 * handler then shows the latest values. Stop sets m_cancelled, which the callbacks return to the
 * library as 0, and signals the project's stop event. Clean-up and the closing message follow once
 * the thread has been joined.
 */
#include "BackupRunPage.h"

#include <commctrl.h>

#include <cwchar>

#include "ApplicationStores.h"
#include "BackupEngine.h"
#include "BackupRunSteps.h"
#include "DriveSettings.h"
#include "Files.h"
#include "FolderBrowseDialog.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "Owners.h"
#include "Paths.h"
#include "ScheduleSaving.h"
#include "ProjectEvents.h"
#include "Settings.h"
#include "SysUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

// The order must match the element indexes of the class, since AttachWindow looks up entry i for
// m_elements[i]. The name view_progress stands twice, so two indexes look up the same name.
const char* const kElementNames[CBackupRunPage::kElementCount] = {
    "view_Backup_Name1", "butn_back",       "butn_cancel",   "edit_harddisc_folder", "butn_browse",
    "hscrl_Progress",    "thumb",           "view_percent",  "view_progress",        "butn_unBurn",
    "view_progress",     "ocat_progress",   "cata_downleft", "butn_backup",          "workspace",
    "view_sizeprogress", "view_searchtext",
};

constexpr int kPathChars = MAX_PATH;
// The page shows the run's status and texts at most this often: a message a
// file would keep the queue full of posted messages, which come before the
// user's input and the window's painting.
constexpr DWORD kShowIntervalMs = 250;
constexpr DWORD kMarkerAttributes = FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool IsZeroGuid(const GUID& guid)
{
  static const GUID zero{};
  return memcmp(&guid, &zero, sizeof guid) == 0;
}

// Starts with a space so that switches can be appended one after another: name Folder and value
// D:\Run add /Folder:"D:\Run" to the line. The quotes keep a path with spaces in one piece.
void AppendSwitch(std::wstring& line, const wchar_t* name, const std::wstring& value)
{
  line += L" /";
  line += name;
  line += L":\"";
  line += value;
  line += L"\"";
}

}  // namespace

// Called before the thread of a run starts, so its first report is let through at once, whatever
// the run before it left behind.
void CBackupRunPage::PostGate::Reset()
{
  pending.store(0);
  posted = false;
}

// True obliges the caller to post a message and, if the post fails, to call Handled. Until the
// message is handled pending stays set, so at most one of its kind is in the queue.
bool CBackupRunPage::PostGate::Take()
{
  if (pending.load())
    return false;
  const DWORD now = GetTickCount();
  // After a post at tick 1000, a call at 1200 is refused and one at 1250 passes. The unsigned
  // difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10C it is 284.
  if (posted && now - postedAt < kShowIntervalMs)
    return false;
  posted = true;
  postedAt = now;
  pending.store(1);
  return true;
}

CBackupRunPage::CBackupRunPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  // From the program's own folder only: a library of that name in the
  // current folder or on the path is never the one run.
  const std::wstring library = MakeProgramFilePath(kScheduleRunnerLibrary);
  // The flag makes Windows look for the library's own dependencies in the library's folder first.
  // A failed load is not reported here; RunSchedule finds the library missing and the closing
  // message tells of it.
  if (!library.empty())
    m_library.Reset(LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

CBackupRunPage::~CBackupRunPage()
{
  // First of all, because the running library holds this page as its callback context and uses its
  // members.
  Join();
  CloseMarker();
  UnhookWindow();
  if (m_tooltip)
    DestroyWindow(m_tooltip);
}

void CBackupRunPage::AttachWindow()
{
  HookWindow(MainWindow());
  m_stopGuard.Attach(MainWindow());
  // An element missing from the page leaves a null entry, which the rest of the code tests for.
  // The lookup comes before the calls below, which already use the entries.
  for (int i = 0; i < kElementCount; ++i)
    m_elements[i] = m_pageRoot ? vep::FindElement(m_pageRoot, kElementNames[i]) : nullptr;
  ShowProgressArea(0);
  SetStatusLine(L"");
  SetProgress(0);
  CreateTooltip();
  ShowIfPresent(m_elements[kSearchText], 0);
  ShowIfPresent(m_elements[kSizeProgress], 0);
}

void CBackupRunPage::CreateTooltip()
{
  HWND main = MainWindow();
  if (!main)
    return;
  HWND edit = m_elements[kFolderEdit] ? vep::GetNativeWindow(m_elements[kFolderEdit]) : nullptr;
  // The tooltip window is made only once; a later call just adds its tool.
  if (!m_tooltip) {
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, main, nullptr, nullptr, nullptr);
    if (!m_tooltip)
      return;
    SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, 500);
    SendMessageW(m_tooltip, TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_INFOTEXT), 0);
    SendMessageW(m_tooltip, TTM_SETTIPBKCOLOR, GetSysColor(COLOR_INFOBK), 0);
    SendMessageW(m_tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    SendMessageW(m_tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
    SendMessageW(m_tooltip, TTM_SETDELAYTIME, TTDT_RESHOW, 500);
  }
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
  // With a native edit the main window is asked for the text and OnHookedMessage answers. Without
  // one the main window itself is the tool and its parent is asked.
  tool.hwnd = edit ? main : GetParent(main);
  tool.uId = reinterpret_cast<UINT_PTR>(edit ? edit : main);
  // The text is requested when the tip is to be shown, so it follows what the edit holds at that
  // moment.
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Prefers the native edit window and falls back to the element's own text; the result is empty
// when there is neither.
std::wstring CBackupRunPage::FolderText() const
{
  // Read whole: a destination too long for a run is refused, never cut.
  wchar_t text[kDestinationReadChars] = L"";
  if (HWND edit = m_elements[kFolderEdit] ? vep::GetNativeWindow(m_elements[kFolderEdit]) : nullptr)
    GetWindowTextW(edit, text, kDestinationReadChars);
  else if (m_elements[kFolderEdit])
    vep::GetElementText(m_elements[kFolderEdit], kDestinationReadChars, text);
  return text;
}

void CBackupRunPage::OnShow()
{
  SetFocus(MainWindow());
  LoadProject();
  Show();
}

void CBackupRunPage::OnHide() { Hide(); }

// A drive may have another letter now than when the project was saved. The GUID saved for the old
// letter is looked for among the present drives: with E:\Backup, slot 4 is read, and if that GUID
// is now found at index 6 the path becomes G:\Backup. A drive that is not found leaves the path as
// it was.
void CBackupRunPage::ResolveProjectDestination()
{
  if (!m_project.destType)
    return;
  const std::wstring& path = m_project.path;
  if (path.size() < 2 || path[1] != L':')
    return;
  const wchar_t letter = static_cast<wchar_t>(towupper(path[0]));
  if (letter < L'A' || letter > L'Z')
    return;
  const GUID& saved = m_project.driveGuids[letter - L'A'];
  // A zero GUID identifies no drive and could match the empty slot of an unused letter.
  if (IsZeroGuid(saved))
    return;
  BackupDriveSetting drives{};
  BackupDriveSetting::Init(drives);
  for (int i = 0; i < 26; ++i) {
    if (memcmp(&drives.driveGuids[i], &saved, sizeof saved) == 0) {
      m_project.path[0] = static_cast<wchar_t>(L'A' + i);
      return;
    }
  }
}

void CBackupRunPage::LoadProject()
{
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  ShowProgressArea(0);
  SetStatusLine(L"");
  SetProgress(0);
  CBackupProject project;
  CProjectReader reader;
  m_projectLoaded = !m_projectFile.empty() && FileExists(m_projectFile.c_str()) &&
                    reader.LoadFile(m_projectFile.c_str(), project, nullptr);
  // A project that cannot be read leaves nothing of the previous one behind.
  m_project = m_projectLoaded ? project : CBackupProject();
  if (m_projectLoaded) {
    ResolveProjectDestination();
  } else {
    // The page still shows a usable folder, but the Backup button stays disabled without a
    // project.
    wchar_t documents[kPathChars] = L"";
    GetMyDocumentsFolder(documents, TRUE);
    m_project.path = documents;
  }
  if (m_elements[kFolderEdit]) {
    if (HWND edit = vep::GetNativeWindow(m_elements[kFolderEdit]))
      SetWindowTextW(edit, m_project.path.c_str());
    else
      vep::SetElementText(m_elements[kFolderEdit], m_project.path.c_str());
  }
  SetTextIfPresent(m_elements[kBackupName], m_project.projectName.c_str());
  EnableIfPresent(m_elements[kBackupButton], m_projectLoaded);
  SetCursor(previous);
  // Told only when a file was named, and after the wait cursor has been taken back, since the
  // message waits for the user.
  if (!m_projectLoaded && !m_projectFile.empty())
    ShowMessageById(kScheduleProjectUnreadableText, MainWindow(), kMsgStyleWarning);
}

void CBackupRunPage::OnBrowseDestination()
{
  std::wstring chosen;
  if (!backup_steps::ChooseWritableFolder(MainWindow(), FolderText(), kChooseDestinationTitleText, chosen))
    return;
  if (HWND edit = m_elements[kFolderEdit] ? vep::GetNativeWindow(m_elements[kFolderEdit]) : nullptr)
    SetWindowTextW(edit, chosen.c_str());
  // A refused save is told; the edit keeps the folder for this run.
  DWORD error = ERROR_SUCCESS;
  if (!WriteUserSetting(settings::kLastBackupPath, chosen.c_str(), &error))
    ShowFileNotSaved(GetUserSettingsPath() ? GetUserSettingsPath() : L"", error, MainWindow());
}

// Checks m_projectLoaded again, because the message can arrive apart from the button's enabled
// state. The final CloseMarker does nothing if the clean-up of a failed run has already closed the
// marker.
void CBackupRunPage::OnRunMessage()
{
  if (!m_projectLoaded || !PrepareDestinationLocked())
    return;
  RunAndReport();
  CloseMarker();
}

// Closes the handle before deleting the file. A second call finds no open marker and returns.
void CBackupRunPage::CloseMarker()
{
  if (!m_marker.IsOpen())
    return;
  m_marker.Close();
  DeleteFileW(m_markerPath.c_str());
  m_markerPath.clear();
}

// The backup mutex covers both the choice of the run folder and the marker in it, so no other
// holder gets between the two. It is released on return, before the run begins. A marker that
// cannot be created does not hold up the run.
int CBackupRunPage::PrepareDestinationLocked()
{
  const CBackupMutexLock lock;
  if (!lock.Held())
    return 0;
  const int prepared = PrepareDestination();
  if (prepared && m_project.destType)
    CreateMarkerFile(m_project.path, GENERIC_WRITE);
  return prepared;
}

int CBackupRunPage::PrepareDestination()
{
  // Read from the edit for each run. The path below is replaced by the run's own folder while the
  // edit keeps the user's choice, so a second run does not nest inside the folder of the first.
  m_project.path = FolderText();
  // A project with destType 0 takes the text as it stands: no length check, no folder and, in the
  // caller, no marker.
  if (!m_project.destType)
    return 1;
  if (m_project.path.size() > static_cast<size_t>(kDestinationMaxChars)) {
    const std::wstring text =
        FillTextFormat(LoadUiText(kDestinationTooLongText),
                       {std::to_wstring(m_project.path.size()), std::to_wstring(kDestinationMaxChars)});
    ShowMessageText(text.c_str(), MainWindow(), kMsgStyleError);
    if (m_elements[kFolderEdit])
      vep::FocusElement(m_elements[kFolderEdit]);
    return 0;
  }
  BackupTargetPlan plan;
  // A stored schedule's name, which this page cannot change: mapped as its
  // scheduled runs map it.
  if (!PrepareBackupTarget(MainWindow(), m_project.path, m_project.projectName, 0, plan, true)) {
    if (m_elements[kFolderEdit])
      vep::FocusElement(m_elements[kFolderEdit]);
    return 0;
  }
  // The run's own folder: the Folder value of the command line. It stays:
  // a failed run's clean-up removes it when it is empty.
  plan.Release(true);
  m_project.path = plan.target;
  return 1;
}

HRESULT CBackupRunPage::CreateMarkerFile(const std::wstring& folder, DWORD access)
{
  CFileHandle marker;
  std::wstring path;
  const HRESULT made = CreateRunMarker(folder, access, kMarkerAttributes, marker, path);
  if (FAILED(made))
    return made;
  // The members change only after success, so a failed attempt leaves them as they were.
  m_marker = std::move(marker);
  m_markerPath = path;
  m_markerAccess = access;
  return S_OK;
}

void CBackupRunPage::ShowProgressArea(int show)
{
  // Showing also needs the product setting; hiding does not depend on it.
  ShowIfPresent(m_elements[kProgressArea], show && IsProductSettingOn(settings::kShowProgressBar) ? 1 : 0);
}

void CBackupRunPage::SetStatusLine(const wchar_t* text) { SetTextIfPresent(m_elements[kStatusLine], text); }

// Backup and Stop swap places, and the ways off the page are closed during a run. The stop guard
// is told when Stop appears, because OnStopButton asks it whether a click was really meant for
// Stop.
void CBackupRunPage::SetRunning(int running)
{
  EnableIfPresent(m_elements[kBack], !running);
  EnableIfPresent(m_elements[kCancel], !running);
  EnableIfPresent(m_elements[kWorkspace], !running);
  EnableIfPresent(m_elements[kBackupButton], !running);
  ShowIfPresent(m_elements[kBackupButton], !running);
  EnableIfPresent(m_elements[kStop], running);
  ShowIfPresent(m_elements[kStop], running);
  if (running)
    m_stopGuard.OnStopShown();
}

// Clamps first, so -5 shows as 0% and 130 as 100%. Returns 0 once the run has been stopped,
// otherwise 1.
int CBackupRunPage::SetProgress(int value)
{
  value = value < 0 ? 0 : (value > 100 ? 100 : value);
  wchar_t text[32];
  swprintf(text, 32, L"%d%%", value);
  SetTextIfPresent(m_elements[kPercent], text);
  if (m_elements[kProgressBar] && m_elements[kThumb])
    SetSkinScrollPos(m_elements[kProgressBar], m_elements[kThumb], value, 100);
  m_progress = value;
  return m_cancelled ? 0 : 1;
}

void CBackupRunPage::RunAndReport()
{
  m_frame->EnableNavigation(0);
  SetRunning(1);
  ShowProgressArea(1);
  // Returns only after the thread has been joined and the closing message answered, so the page is
  // reset and navigation opened again when nothing uses the run's state.
  RunSchedule();
  ShowProgressArea(0);
  SetRunning(0);
  SetProgress(0);
  SetStatusLine(L"");
  m_frame->EnableNavigation(1);
}

void CBackupRunPage::ResetStopEvent() const
{
  // A stop left set by an earlier run would end this one at once.
  if (CHandle stop = OpenProjectEvent(m_project.stopId))
    ResetEvent(stop.Get());
}

// The order of the tests decides. Result 0 with a stop requested still reports a complete backup;
// any other result after a stop gives 0, meaning no message; only then are a missing library and a
// failure told apart.
UINT CBackupRunPage::ResultMessage(int libraryFound, int result, int cancelled)
{
  // A run that the library finished before a stop reached it is complete:
  // its backup and its record are there.
  if (libraryFound && result == 0)
    return kBackupCompleteText;
  if (cancelled)
    return 0;
  if (!libraryFound)
    return kProgramPartMissingText;
  return kBackupFailedText;
}

// The block and the command line are members because the library reads them from the other thread;
// they must not change until Join has returned.
void CBackupRunPage::RunSchedule()
{
  m_cancelled = 0;
  m_block = ScheduleRunCallbacks{};
  m_block.size = sizeof(ScheduleRunCallbacks);
  m_block.owner = MainWindow();
  m_block.status = &CBackupRunPage::StatusCallback;
  m_block.wait = &CBackupRunPage::WaitCallback;
  m_block.message = &CBackupRunPage::MessageCallback;
  m_block.progress = &CBackupRunPage::ProgressCallback;
  m_block.context = this;
  m_block.result = 0;
  m_commandLine.clear();
  AppendSwitch(m_commandLine, L"ScheduleOnly", m_projectFile);
  AppendSwitch(m_commandLine, L"PrjGUID", m_projectGuid);
  AppendSwitch(m_commandLine, L"Folder", m_project.path);
  m_runnerFound = m_library && GetProcAddress(m_library.Get(), "SBE_RunSchedule") ? 1 : 0;

  // Cleared before the thread starts: an end flag left from the last run would make the window
  // drop every status of this one.
  m_runEnded.store(0);
  m_reported.store(0);
  m_statusGate.Reset();
  m_textGate.Reset();
  {
    std::lock_guard<std::mutex> hold(m_textLock);
    m_statusText.clear();
    m_progressText.clear();
    m_statusChanged = false;
  }
  if (Start())
    Join();
  const int result = m_block.result;
  // A missing library never writes the block, so its result stays 0; that is why finding the
  // library counts as well.
  const bool succeeded = m_runnerFound && result == 0;
  // The run is over: nothing is left to stop behind the closing message, and
  // the page shows how far the run came, which the last status posted before
  // the end may not have shown yet.
  EnableIfPresent(m_elements[kStop], 0);
  SetProgress(succeeded ? 100 : m_reported.load());
  if (!succeeded) {
    const CBackupMutexLock lock;
    if (lock.Held() && IsProductSettingOn(settings::kDeleteTemporaryAfterFailure)) {
      // The marker lies in the run folder, and RemoveDirectoryW removes only empty folders, so the
      // marker has to go first.
      CloseMarker();
      // Only an empty run folder goes: nothing of an earlier backup is touched.
      std::wstring folder = m_project.path;
      while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
      if (m_project.destType)
        RemoveDirectoryW(folder.c_str());
    }
  }
  if (const UINT message = ResultMessage(m_runnerFound, result, m_cancelled))
    ShowMessageById(message, MainWindow(), kMsgStyleWarning);
}

DWORD CBackupRunPage::Run()
{
  // Held on the thread the library runs on, which takes it again: only the
  // project's one run clears its stop event, never a second start while a
  // scheduled run of the project goes on.
  const CProjectRunLock runLock(m_project.stopId);
  if (runLock.Held())
    ResetStopEvent();
  auto run =
      m_library ? reinterpret_cast<PFN_SBE_RunSchedule>(GetProcAddress(m_library.Get(), "SBE_RunSchedule")) : nullptr;
  if (run)
    run(m_commandLine.c_str(), &m_block);
  // Set before the thread ends, so a status still waiting in the queue is ignored and a late Stop
  // click finds nothing to stop.
  m_runEnded.store(1);
  return 0;
}

// Keeps the value even after a stop, since RunSchedule shows it at the end. The return value tells
// the library whether to go on (1) or to stop (0).
int WINAPI CBackupRunPage::StatusCallback(const wchar_t* text, int value, void* context)
{
  auto* page = static_cast<CBackupRunPage*>(context);
  if (!page)
    return 1;
  page->m_reported = value;
  if (!page->m_cancelled) {
    int changed = 0;
    {
      std::lock_guard<std::mutex> hold(page->m_textLock);
      if (text && page->m_statusText != text) {
        page->m_statusText = text;
        page->m_statusChanged = true;
      }
      // The flag stays set until the window has taken the text, so a change that the gate refuses
      // now goes along with a later post.
      changed = page->m_statusChanged ? 1 : 0;
    }
    // A failed post has to give the gate back. Otherwise pending would stay set and no further
    // status of this run would be posted.
    if (page->m_statusGate.Take() &&
        !PostMessageW(page->MainWindow(), WM_RUN_NOW_STATUS, static_cast<WPARAM>(value), changed))
      page->m_statusGate.Handled();
  }
  page->m_progress = value;
  return page->m_cancelled ? 0 : 1;
}

// No handle means nothing to wait for, hence 1. A timeout or a failed wait gives 0.
int WINAPI CBackupRunPage::WaitCallback(HANDLE handle, DWORD milliseconds, int)
{
  if (!handle)
    return 1;
  // The library goes on only when what it waited for has happened.
  return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0 ? 1 : 0;
}

int WINAPI CBackupRunPage::MessageCallback(UINT textNumber, DWORD style, void* context)
{
  auto* page = static_cast<CBackupRunPage*>(context);
  if (!page)
    return ShowMessageById(textNumber, nullptr, style);
  // These two texts are answered with 1 and not shown when there is a page to report to.
  if (textNumber == 120 || textNumber == 121)
    return 1;
  return ShowMessageById(textNumber, page->MainWindow(), style);
}

// Phase 0 shows the search text and phase 2 hides it and clears the status line. Any other phase
// carries a text for the status line.
int WINAPI CBackupRunPage::ProgressCallback(int phase, const wchar_t* text, int, int, int, int, void* context)
{
  auto* page = static_cast<CBackupRunPage*>(context);
  if (!page)
    return 1;
  if (phase == 0) {
    ShowIfPresent(page->m_elements[kSearchText], 1);
  } else if (phase == 2) {
    ShowIfPresent(page->m_elements[kSearchText], 0);
    // After Stop the status line tells that the run is stopping.
    if (!page->m_cancelled)
      page->SetStatusLine(L"");
  } else if (text && !page->m_cancelled) {
    {
      std::lock_guard<std::mutex> hold(page->m_textLock);
      // Copied, because the window reads it after this callback has returned. At most 259
      // characters are taken.
      page->m_progressText.assign(text, wcsnlen(text, kPathChars - 1));
    }
    if (page->m_textGate.Take() && !PostMessageW(page->MainWindow(), WM_RUN_NOW_PROGRESS_TEXT, 0, 0))
      page->m_textGate.Handled();
  }
  return page->m_cancelled ? 0 : 1;
}

// Any answer other than No goes on to stop the run.
void CBackupRunPage::OnStopButton()
{
  if (!m_stopGuard.IsClickOnStop())
    return;
  if (ShowMessageById(kStopRunningBackupQuestionText, MainWindow(), kMsgStyleQuestion) == kDialogNo)
    return;
  // The run may have ended while the question was open: there is nothing to
  // stop then, and the page reports the run's end as it is.
  if (!m_elements[kStop] || m_runEnded.load())
    return;
  vep::EnableElement(m_elements[kStop], 0);
  // Set before the event is signalled, so a library woken by the event already gets 0 from its
  // next callback. It also keeps queued statuses from overwriting the stopping text.
  m_cancelled = 1;
  if (CHandle stop = OpenProjectEvent(m_project.stopId))
    SetEvent(stop.Get());
  SetStatusLine(LoadUiText(kStoppingBackupText).c_str());
}

// True means the message is dealt with here, with result 0; false passes it on.
bool CBackupRunPage::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
  result = 0;
  switch (message) {
    case WM_RUN_NOW_START:
      OnRunMessage();
      return true;
    case WM_RUN_NOW_STATUS: {
      // The latest values: the library may have gone on since the post.
      m_statusGate.Handled();
      std::wstring text;
      bool changed = false;
      {
        std::lock_guard<std::mutex> hold(m_textLock);
        changed = m_statusChanged || lParam > 0;
        m_statusChanged = false;
        if (changed)
          text = m_statusText;
      }
      // Posted before a stop, the status line keeps telling that the run
      // stops; handled after the run's end, it is no news.
      if (m_cancelled || m_runEnded.load())
        return true;
      if (changed)
        SetStatusLine(text.c_str());
      SetProgress(m_reported.load());
      return true;
    }
    case WM_RUN_NOW_PROGRESS_TEXT: {
      // Opened before reading here too, for the same reason.
      m_textGate.Handled();
      std::wstring text;
      {
        std::lock_guard<std::mutex> hold(m_textLock);
        text = m_progressText;
      }
      if (!m_cancelled && !m_runEnded.load())
        SetStatusLine(text.c_str());
      return true;
    }
    case WM_RUN_NOW_IGNORED:
      return true;
    case WM_NOTIFY: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      HWND edit = m_elements[kFolderEdit] ? vep::GetNativeWindow(m_elements[kFolderEdit]) : nullptr;
      // The tool was added with the edit's window handle as its id, so idFrom is compared with
      // that handle.
      if (!info || info->hdr.code != TTN_GETDISPINFOW || !m_tooltip || info->hdr.hwndFrom != m_tooltip || !edit ||
          info->hdr.idFrom != reinterpret_cast<UINT_PTR>(edit))
        return false;
      // Kept in a member because the tooltip uses the pointer after this handler has returned.
      m_tooltipText = FolderText();
      info->lpszText = const_cast<wchar_t*>(m_tooltipText.c_str());
      return true;
    }
    default:
      return false;
  }
}

CScheduleAdBackupSettingsPage::CScheduleAdBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                             VepObj homePanel)
    : CBackupRunPage(frame, pageHost, pageRoot, homePanel)
{
  RegisterControls();
}

// Without a page root nothing is registered and the window is not attached. The handlers capture
// this page, so the registration must not outlive it.
void CScheduleAdBackupSettingsPage::RegisterControls()
{
  if (!m_pageRoot)
    return;
  m_buttons.Add("butn_back", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { m_frame->ShowPage(kPageScheduleBackup); });
  m_buttons.Add("butn_cancel", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { m_frame->ShowPage(kPageScheduleBackup); });
  // Posted rather than called, so the click handler returns before the long run begins.
  m_buttons.Add("butn_backup", VEP_EVENT_CLICK,
                [this](VepObj, intptr_t) { PostMessageW(MainWindow(), WM_RUN_NOW_START, 0, 0); });
  m_buttons.Add("butn_unBurn", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnStopButton(); });
  m_buttons.Add("butn_browse", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnBrowseDestination(); });
  m_buttons.Register(m_pageRoot);
  AttachWindow();
}

// Must come before OnShow, where LoadProject reads the file named here. The key goes to the
// library as the PrjGUID switch.
void CScheduleAdBackupSettingsPage::SetProject(const std::wstring& projectPath, const std::wstring& key)
{
  m_schedulePath = projectPath;
  m_scheduleKey = key;
  m_projectFile = projectPath;
  m_projectGuid = key;
}
