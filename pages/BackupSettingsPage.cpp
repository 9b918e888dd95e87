#include "BackupSettingsPage.h"

#include <objbase.h>

#include <cstring>

#include "BackupApp.h"
#include "BackupJob.h"
#include "BackupProject.h"
#include "BackupRunSteps.h"
#include "BackupSelectPage.h"
#include "ContentDocument.h"
#include "DestinationPicker.h"
#include "DriveSettings.h"
#include "FolderBrowseDialog.h"
#include "Format.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PathUtil.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"
#include "SelectionFilter.h"
#include "Settings.h"
#include "TextUtil.h"
#include "UiText.h"

namespace {

const char* const kElementNames[] = {
    "butn_back",   "butn_cancel", "edit_harddisc_folder", "butn_browse", "view_filenum",   "view_filesize",
    "comb_popup_list1", "edit_backup_name", "edit_comment", "vscrl_Comments", "cata_downleft", "hscrl_Progress",
    "thumb",       "view_percent", "butn_backup",         "butn_unBurn", "workspace",
};

constexpr UINT kNameMissingText = 40;
constexpr UINT kFailedText = 43;
constexpr UINT kStopQuestion = 44;
constexpr int kCommentChars = 1024;
constexpr int kNameChars = 15;
constexpr int kFolderChars = 254;

CBackupJob* CurrentJob()
{
  CBackupApp* app = GetBackupApp();
  return app ? app->GetJob() : nullptr;
}

}  // namespace

CWizardPage* CreateBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
{
  return new CBackupSettingsPage(frame, pageHost, pageRoot, homePanel);
}

CWizardPage* CreateAdvancedScheduleSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                VepObj homePanel)
{
  return new CAdvancedScheduleSettingsPage(frame, pageHost, pageRoot, homePanel);
}

CBackupSettingsPage::CBackupSettingsPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  SetUpControls();
}

CBackupSettingsPage::~CBackupSettingsPage()
{
  Join();
  UnhookWindow();
}

HWND CBackupSettingsPage::MainWindow() const { return m_frame ? m_frame->GetHwnd() : nullptr; }

CBackupSelectPage* CBackupSettingsPage::GetSelectionPage() const
{
  return dynamic_cast<CBackupSelectPage*>(
      m_frame->GetPage(m_scheduleMode ? kPageScheduleBackupSelect : kPageBackupSelect));
}

std::wstring CBackupSettingsPage::EditText(VepObj element) const
{
  wchar_t text[kCommentChars + 1] = L"";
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
  m_handlers.Add("butn_cancel", VEP_EVENT_CLICK, [this](VepObj, intptr_t) {
    if (CBackupJob* job = CurrentJob())
      job->RequestStop();
    if (m_scheduleMode) {
      m_frame->ShowPage(kPageScheduleBackup);
      return;
    }
    m_frame->ShowPage(kPageHome);
    if (CBackupSelectPage* selection = GetSelectionPage())
      selection->DropSelection();
  });
  m_handlers.Add("butn_back", VEP_EVENT_CLICK, [this](VepObj, intptr_t) {
    m_frame->ShowPage(m_scheduleMode ? kPageScheduleBackupSelect : kPageBackupSelect);
  });
  m_handlers.Add("butn_browse", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnBrowse(); });
  m_handlers.Add("butn_backup", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnBackup(); });
  m_handlers.Add("butn_unBurn", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnStop(); });
  m_handlers.Add("radg_type", VEP_EVENT_RADIO_CHANGED, [this](VepObj, intptr_t argument) {
    if (CBackupSelectPage* selection = GetSelectionPage())
      selection->SetArchiveMode(ArchiveModeOfRadio(reinterpret_cast<const char*>(argument)));
  });
  m_handlers.Add("butn_scheduleit", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnScheduleIt(); });
  m_handlers.Register(m_pageRoot);
  ShowNamed(m_pageRoot, "comb_destination", 0);
  ShowNamed(m_pageRoot, "cata_113", 0);
  for (int i = 0; i < kElementCount; ++i)
    m_elements[i] = vep::FindElement(m_pageRoot, kElementNames[i]);
  HookWindow(MainWindow());
  if (m_elements[kComment])
    vep::SetEditLimit(m_elements[kComment], kCommentChars);
  if (m_elements[kName]) {
    vep::SetEditLimit(m_elements[kName], kNameChars);
    SetEditText(m_elements[kName], MakeDefaultBackupName());
  }
  if (m_elements[kFolder]) {
    vep::SetEditLimit(m_elements[kFolder], kFolderChars);
    CDestinationPicker picker;
    SetEditText(m_elements[kFolder], picker.SelectDefault());
  }
  SetRunning(0);
}

void CBackupSettingsPage::SetScheduleMode()
{
  m_scheduleMode = 1;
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
  if (backup_steps::ChooseWritableFolder(MainWindow(), EditText(m_elements[kFolder]), chosen))
    SetEditText(m_elements[kFolder], chosen);
}

bool CBackupSettingsPage::TakeBackupName(std::wstring& name)
{
  TrimString(EditText(m_elements[kName]).c_str(), name);
  SetEditText(m_elements[kName], name);
  if (!name.empty())
    return true;
  ShowMessageById(kNameMissingText, MainWindow(), kMsgStyleWarning);
  return false;
}

void CBackupSettingsPage::ShowCounts(bool done)
{
  CBackupSelectPage* selection = GetSelectionPage();
  if (!selection)
    return;
  CFileSelectionTree& tree = selection->GetTree();
  ShowSelectionCounts(tree, m_elements[kFileCount], m_elements[kFileSize], done);
  if (!IsRunning())
    EnableIfPresent(m_elements[kBackupButton], done && tree.selectedBytes.load() != 0 ? 1 : 0);
}

void CBackupSettingsPage::ShowProgress(int percent)
{
  percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  if (m_lastPercent.exchange(percent) == percent)
    return;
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
  if (m_elements[kStop])
    vep::EnableElement(m_elements[kStop], running);
  if (m_frame)
    m_frame->EnableNavigation(!running);
  if (m_pageRoot)
    vep::RedrawElement(m_pageRoot);
}

void CBackupSettingsPage::OnBackup()
{
  CBackupJob* job = CurrentJob();
  CBackupSelectPage* selection = GetSelectionPage();
  if (!job || !selection || IsRunning())
    return;
  job->Reset();
  std::wstring name;
  if (!TakeBackupName(name))
    return;
  const std::wstring destination = EditText(m_elements[kFolder]);
  job->BackupName() = name;
  job->Destination() = destination;
  job->Comment() = EditText(m_elements[kComment]);
  CFileSelectionTree& tree = selection->GetTree();
  std::wstring target;
  if (!backup_steps::PrepareTargetFolder(MainWindow(), destination, name, target))
    return;
  if (!backup_steps::CheckFreeSpace(MainWindow(), destination, tree.selectedBytes.load())) {
    RemoveDirectoryW(target.c_str());  // only the empty folder this run made
    return;
  }
  m_target = target;
  m_comment = job->Comment().substr(0, kCommentChars - 1);
  m_runSelection = selection;
  m_runLists = &job->FoundLists();
  m_runBytes = tree.selectedBytes.load();
  m_result = BackupResultRecord();
  m_block = EngineResultBlock{};
  m_engineCancelled = false;
  m_engineAnswer = kEngineFailed;
  m_lastPercent = -1;
  m_cancel = 0;
  SetRunning(1);
  ShowProgress(0);
  if (Start())
    Join();
  const bool stopped = m_cancel.load() != 0 || m_engineCancelled;
  m_cancel = 1;
  SetRunning(0);
  const int archiveMode = static_cast<int>(tree.archiveMode.load());
  if (m_engineAnswer == kEngineSucceeded && !m_engineCancelled) {
    backup_steps::FinishSuccessfulRun(MainWindow(), m_target, m_result, m_block, archiveMode == 0, 2);
  } else {
    // The engine took back what it made; the folder made for this run goes
    // with it when nothing else is in it (RemoveDirectoryW keeps a folder
    // that is not empty).
    RemoveDirectoryW(m_target.c_str());
    if (!stopped) {
      // A run that failed by itself is never passed over in silence.
      ShowMessageById(kFailedText, MainWindow(), kMsgStyleWarning);
    }
  }
  if (!m_engineCancelled && archiveMode != 0)
    tree.NotifySelectionChanged(1);
  m_target.clear();
}

DWORD CBackupSettingsPage::Run()
{
  if (!m_runSelection || !m_runLists)
    return 0;
  m_runSelection->CollectFiles(*m_runLists);
  CBackupEngine engine(m_runLists, m_target.c_str(), m_comment.c_str(), static_cast<DWORD>(m_runBytes & 0xFFFFFFFF),
                       static_cast<DWORD>(m_runBytes >> 32), 0);
  engine.SetCallback(&CBackupSettingsPage::OnEngineEvent, this);
  m_engineAnswer = engine.Run(&m_result);
  m_block = engine.GetResultBlock();
  m_engineCancelled = engine.WasCancelled();
  return 0;
}

short CBackupSettingsPage::OnEngineEvent(int event, LPARAM parameter, void* user)
{
  auto* page = static_cast<CBackupSettingsPage*>(user);
  if (!page)
    return 0;
  if (event == kEventProgress && parameter)
    page->ShowProgress(reinterpret_cast<const BackupProgressInfo*>(parameter)->percent);
  else if (event == kEventEnd)
    page->ShowProgress(100);
  return page->m_cancel.load() ? kStopAnswer : 0;
}

void CBackupSettingsPage::OnStop()
{
  if (!IsRunning())
    return;
  if (ShowGeneralMessage(kStopQuestion, 269, kMsgStyleQuestion) == 1)
    return;
  m_cancel = 1;
}

void CBackupSettingsPage::OnScheduleIt()
{
  if (!m_scheduleMode || !m_panel || !m_panel->Validate())
    return;
  CBackupSelectPage* selection = GetSelectionPage();
  std::wstring name;
  if (!TakeBackupName(name) || !selection)
    return;
  CBackupProject project;
  project.size = kBackupProjectSizeAdvanced;
  project.projectName = name;
  project.comment = EditText(m_elements[kComment]);
  project.path = EditText(m_elements[kFolder]);
  project.destType = 1;
  project.backupType = selection->GetTree().archiveMode.load() == 0 ? 0 : 2;
  project.backupProject = kProjectAdvanced;
  project.filterHiddenFile = g_bSkipHiddenSystemFiles ? 1 : 0;
  CoCreateGuid(&project.projectGuid);
  GUID id;
  CoCreateGuid(&id);
  project.prjId = FormatGuidStr(id);
  CoCreateGuid(&id);
  project.stopId = FormatGuidStr(id);
  BackupDriveSetting drives{};
  BackupDriveSetting::Init(drives);
  memcpy(project.driveGuids, drives.driveGuids, sizeof project.driveGuids);

  std::wstring path;
  bool stored = MakeUserDataFilePath(path, nullptr, nullptr) != 0;
  if (stored) {
    CContentDocument document(1, 0);
    stored = document.SaveProject(path.c_str(), selection->GetTree().GetHwnd(), project) != 0;
  }
  if (stored) {
    ScheduleRecord record;
    m_panel->SyncData(0);
    record.kind = m_panel->GetKind();
    record.weekday = m_panel->GetDay();
    m_panel->GetStartTime(&record.start);
    record.enabled = 1;
    lstrcpynW(record.projectPath, path.c_str(), kScheduleProjectPathChars);
    CoCreateGuid(&id);
    lstrcpynW(record.key, FormatGuidStr(id).c_str(), kScheduleKeyChars);
    CScheduleFile list;
    stored = list.Open() && list.AddSchedule(record) && list.Save();
    // A project file without its schedule would be run by nobody.
    if (!stored)
      DeleteFileW(path.c_str());
  }
  if (!stored) {
    ShowMessageById(kScheduleNotStoredText, MainWindow(), kMsgStyleError);
    return;
  }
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
      if (message == WM_FILESEL_SIZEPROGRESS && m_elements[kBackupButton] &&
          vep::IsElementEnabled(m_elements[kBackupButton]))
        vep::EnableElement(m_elements[kBackupButton], 0);
      ShowCounts(message == WM_FILESEL_SIZEDONE);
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
  SetScheduleMode();
}
