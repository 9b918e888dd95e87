// The home panel: the backup choices, the backup and restore tabs, the
// last-backup information and the panel's layout. UI thread.
#include "MainFrame.h"

#include <deque>

#include "BackupApp.h"
#include "BackupSetFile.h"
#include "Format.h"
#include "HelpLinks.h"
#include "Settings.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "WaitCursor.h"

namespace {

// A missing element or a failed query counts as height 0, so Relayout can add heights without
// testing each one.
int ElementHeight(VepObj element)
{
  SIZE size{};
  return element && vep::GetElementSize(element, &size) ? size.cy : 0;
}

// Moves the top edge of an element's layout rectangle; its bottom edge stays.
void SetLayoutTop(VepObj element, int top)
{
  RECT rect{};
  if (element && vep::GetLayoutRect(element, &rect)) {
    rect.top = top;
    vep::SetLayoutRect(element, &rect);
  }
}

constexpr const char kBackupTabName[] = "chck_Ebackup";
constexpr const char kRestoreTabName[] = "chck_restore";

// The backup choices of the home panel and their handlers; each handler
// starts the kind of backup of its choice (none for the schedule list) and
// opens the choice's page.
constexpr int kNoTask = 0;
struct HomeChoice {
  const char* element;
  int (CMainFrame::*handler)(VepObj, int, intptr_t);
};
constexpr HomeChoice kHomeChoices[] = {
    {"chck_photosvideos", &CMainFrame::OnPhotosVideos},
    {"chck_personal", &CMainFrame::OnPersonal},
    {"chck_AdBackup", &CMainFrame::OnAdvancedBackup},
    {"chck_schedule", &CMainFrame::OnSchedule},
};

}  // namespace

// The job gets its type and is reset before the page is shown, so the page opens on a job already
// set to the new kind. Without an application or a job the page still opens.
void CMainFrame::StartBackupOfType(int type, int page)
{
  if (CBackupApp* app = GetBackupApp()) {
    if (CBackupJob* job = app->GetJob()) {
      job->SetBackupType(type);
      job->Reset();
    }
  }
  ShowPage(page);
}

void CMainFrame::BindHomeChoices()
{
  for (const HomeChoice& choice : kHomeChoices)
    BindMouseHandler(choice.element, choice.handler);
  BindMouseHandler(kBackupTabName, &CMainFrame::OnBackupTab);
  BindMouseHandler(kRestoreTabName, &CMainFrame::OnRestoreTab);
}

int CMainFrame::OnHomeChoice(VepObj element, int code, int task, int page)
{
  // The mouse handlers are called for other events as well, such as the hover the tabs react to;
  // only a click may start a backup.
  if (code != VEP_EVENT_CLICK)
    return 0;
  if (task == kNoTask)
    ShowPage(page);
  else
    StartBackupOfType(task, page);
  // A choice, not a state: it does not stay ticked.
  vep::SetCheck(element, 0);
  return 0;
}

int CMainFrame::OnPhotosVideos(VepObj element, int code, intptr_t)
{
  return OnHomeChoice(element, code, kTaskQuick, kPageQuickSelectFileType);
}

int CMainFrame::OnPersonal(VepObj element, int code, intptr_t)
{
  return OnHomeChoice(element, code, kTaskPersonal, kPageSimpleBackupSelect);
}

int CMainFrame::OnAdvancedBackup(VepObj element, int code, intptr_t)
{
  return OnHomeChoice(element, code, kTaskAdvanced, kPageBackupSelect);
}

int CMainFrame::OnSchedule(VepObj element, int code, intptr_t)
{
  return OnHomeChoice(element, code, kNoTask, kPageScheduleBackup);
}

// Switches areas, contents and ticks of both tabs in one go, so that one side is shown and the
// other hidden. Elements the skin lacks are passed over.
void CMainFrame::ShowTab(bool backup)
{
  if (m_backupTabArea)
    vep::ShowElement(m_backupTabArea, backup ? 1 : 0);
  if (m_backupContent)
    vep::ShowElement(m_backupContent, backup ? 1 : 0);
  if (m_restoreTabArea)
    vep::ShowElement(m_restoreTabArea, backup ? 0 : 1);
  if (m_restoreContent)
    vep::ShowElement(m_restoreContent, backup ? 0 : 1);
  if (m_backupTab)
    vep::SetCheck(m_backupTab, backup ? 1 : 0);
  if (m_restoreTab)
    vep::SetCheck(m_restoreTab, backup ? 0 : 1);
}

int CMainFrame::OnBackupTab(VepObj element, int code, intptr_t)
{
  // The hover does the switching. A click only sets the tick again, so that clicking the tab
  // already shown leaves it ticked.
  if (code == VEP_EVENT_HOVER)
    ShowTab(true);
  else if (code == VEP_EVENT_CLICK)
    vep::SetCheck(element, 1);
  return 0;
}

int CMainFrame::OnRestoreTab(VepObj element, int code, intptr_t)
{
  if (code == VEP_EVENT_HOVER)
    ShowTab(false);
  else if (code == VEP_EVENT_CLICK)
    vep::SetCheck(element, 1);
  return 0;
}

int CMainFrame::OnHome(VepObj, intptr_t)
{
  ShowPage(kPageHome);
  return 0;
}

int CMainFrame::OnHelpButton(VepObj, intptr_t)
{
  ShowHelp();
  return 0;
}

int CMainFrame::OnHomeRelayout(VepObj, intptr_t)
{
  Relayout(0);
  return 0;
}

// Brings the window buttons up to date on every page, but moves the tab areas only while the home
// page is shown. The first call shifts the backup area from where the skin put it; later calls
// work out both positions from element heights, so repeating them does not add up.
void CMainFrame::Relayout(int initial)
{
  const bool maximized = m_hWindow && IsZoomed(m_hWindow);
  if (VepObj grip = FindElement("butn_resize"))
    vep::ShowElement(grip, maximized ? 0 : 1);
  if (VepObj maximize = FindElement("chck_maxwindows")) {
    // The tick stands for the window not being maximized, and the tip names what a click would do
    // next.
    vep::SetCheck(maximize, maximized ? 0 : 1);
    vep::SetTooltip(maximize, LoadUiText(maximized ? kRestoreDownTipText : kMaximizeTipText).c_str());
  }
  if (m_currentPage != kPageHome)
    return;
  if (initial) {
    RECT rect{};
    // Relative to the present top: 40 becomes 53, with the bottom edge left alone. A second
    // initial call would move it another 13.
    if (m_backupTabArea && vep::GetLayoutRect(m_backupTabArea, &rect))
      SetLayoutTop(m_backupTabArea, rect.top + 13);
    return;
  }
  if (VepObj root = GetRootElement())
    vep::RedrawElement(root);
  const int bannerHeight = ElementHeight(FindElement("cata_1135"));
  // With 100 for cata_1134 and 60 for cata_1135, the restore area starts at 164 and the backup
  // area at 38.
  SetLayoutTop(m_restoreTabArea, ElementHeight(FindElement("cata_1134")) + bannerHeight + 4);
  SetLayoutTop(m_backupTabArea, bannerHeight - 22);
}

// Goes through all readable records for the latest time and formats it. The buffer needs room for
// kLastBackupTextChars characters, the size given to LoadUiString, and gets a text in either case.
int CMainFrame::FindLatestBackupText(wchar_t* buffer, int* damaged)
{
  CWaitCursor wait;
  std::deque<BackupSetRecord> records;
  std::deque<BackupSetRecord> unreadable;
  CBackupSetFile().LoadAll(records, &unreadable);
  if (damaged != nullptr)
    *damaged = static_cast<int>(unreadable.size());
  LONGLONG latest = 0;
  for (const BackupSetRecord& record : records) {
    // FILETIME takes the low half first: 0x0000000100000002 becomes low 2 and high 1.
    const FILETIME candidate{static_cast<DWORD>(record.backupTime),
                             static_cast<DWORD>(static_cast<ULONGLONG>(record.backupTime) >> 32)};
    const FILETIME best{static_cast<DWORD>(latest), static_cast<DWORD>(static_cast<ULONGLONG>(latest) >> 32)};
    if (CompareFileTime(&candidate, &best) > 0)
      latest = record.backupTime;
  }
  int found = 0;
  // With no records latest is still 0 and nothing is formatted. That, like a time that cannot be
  // formatted, leads to the no-backup text and a result of 0.
  if (latest > 0) {
    const FILETIME time{static_cast<DWORD>(latest), static_cast<DWORD>(static_cast<ULONGLONG>(latest) >> 32)};
    found = FormatFileTime(time, buffer) ? 1 : 0;
  }
  if (!found)
    LoadUiString(kNoBackupYetText, buffer, kLastBackupTextChars);
  return found;
}

void CMainFrame::UpdateLastBackupInfo()
{
  wchar_t text[kLastBackupTextChars] = L"";
  int damaged = 0;
  const int found = FindLatestBackupText(text, &damaged);
  // A damaged record opens the history too: there it can be mended or deleted.
  if (m_detailsButton && !IsProductSettingOn(settings::kShowDialogAlways))
    vep::EnableElement(m_detailsButton, (found || damaged > 0) ? 1 : 0);
  if (m_lastBackupText)
    vep::SetElementText(m_lastBackupText, text);
}
