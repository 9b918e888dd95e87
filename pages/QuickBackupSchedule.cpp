// Schedule it on the quick and personal schedule settings pages: the inputs and the panel's time saved as a
// project file with its category copy and a record in the schedule list.
#include "QuickBackupPage.h"

#include "BackupApp.h"
#include "CategoryDocument.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "Paths.h"
#include "QuickSelectFileTypePage.h"
#include "ScheduleSaving.h"
#include "SchedulePanel.h"
#include "UiTextIds.h"

void CQuickBackupPage::OnScheduleIt()
{
  if (!m_panel || !m_frame || !m_panel->Validate())
    return;
  const std::wstring name = TrimBlanks(GetPageElementText(m_pageRoot, "edit_backup_name", MAX_PATH));
  SetBackupName(name.c_str());
  if (name.empty()) {
    ShowPageMessage(kBackupNameMissingText, kMsgStyleError);
    return;
  }
  // Read whole: a destination longer than a run takes is refused, never cut.
  const std::wstring destination = GetPageElementText(m_pageRoot, "edit_harddisc_folder", kDestinationReadChars);
  if (!IsAbsolutePath(destination)) {
    ShowPageMessage(kDestinationNotAbsoluteText, kMsgStyleError);
    return;
  }
  if (!CheckScheduleTarget(destination, name))
    return;
  // Full or incremental was chosen on the selection page before this one.
  CWizardPage* selection = m_frame->GetPage(m_personal ? kPageSchedulePersonalDoc : kPageQuickSelectFileType1);
  const int incremental = selection ? CQuickSelectFileTypePage::IsIncremental(selection->GetPageRoot()) : 0;
  const int kind = m_personal ? kProjectPersonal : kProjectQuick;
  const CBackupProject project =
      MakeScheduleProject(name, GetPageElementText(m_pageRoot, "edit_comment", 1026), incremental, destination, kind);

  // The copy must hold the set as it is now, with its disks: a file seeded
  // from the predefined categories and never changed names none.
  CBackupApp* app = GetBackupApp();
  CategorySet* set = app ? app->GetCurrentCategorySet() : nullptr;
  std::wstring categories;
  if (!set || !WriteCategoriesXml(*set, m_personal) || !GetCategoriesXmlPath(categories, m_personal) ||
      GetFileAttributesW(categories.c_str()) == INVALID_FILE_ATTRIBUTES) {
    ShowPageMessage(kScheduleNotSavedText, kMsgStyleError);
    return;
  }
  SYSTEMTIME start;
  m_panel->GetStartTime(&start);
  const auto writeProject = [&](const std::wstring& path, const std::wstring& categoryCopy) {
    CCategoryDocument document(kind);
    return document.SaveProject(path.c_str(), project, categoryCopy.c_str());
  };
  if (!SaveNewSchedule(categories, writeProject, m_panel->GetKind(), start, m_panel->GetDay(), nullptr))
    return;
  m_frame->ShowPage(kPageScheduleBackup);
}
