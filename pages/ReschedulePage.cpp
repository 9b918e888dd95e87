/*
 * Moves a stored schedule's kind, day and start time between the schedule file and a
 * CSchedulePanel. LoadSchedule fills the panel's own values, OnShow copies them to the controls,
 * and OnSave validates the controls and writes the three values into a freshly read record.
 * LoadSchedule must therefore run before OnShow, and the key it keeps is what OnSave finds the
 * record by.
 */
#include "ReschedulePage.h"

#include <commctrl.h>

#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageHandlers.h"
#include "ScheduleFile.h"
#include "UiTextIds.h"

CReschedulePage::CReschedulePage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  RegisterControls();
  CreatePanel();
}

CReschedulePage::~CReschedulePage() { UnhookWindow(); }

void CReschedulePage::RegisterControls()
{
  if (m_pageRoot) {
    m_handlers.Add("butn_back", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { m_frame->ShowPage(kPageScheduleBackup); });
    m_handlers.Add("butn_cancel", VEP_EVENT_CLICK,
                   [this](VepObj, intptr_t) { m_frame->ShowPage(kPageScheduleBackup); });
    m_handlers.Add("butn_backup1", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnSave(); });
    m_handlers.Register(m_pageRoot);
  }
  // Messages may arrive from here on, before CreatePanel has run, so OnHookedMessage tests
  // m_panel.
  HookWindow(m_frame ? m_frame->GetHwnd() : nullptr);
}

void CReschedulePage::CreatePanel()
{
  if (!m_panel)
    m_panel.reset(new CSchedulePanel());
  m_panel->SetRootElement(m_pageRoot);
  m_panel->SetHostWindow(m_frame ? m_frame->GetHwnd() : nullptr);
  m_panel->Init();
}

void CReschedulePage::LoadSchedule(const std::wstring& projectPath, const std::wstring& key)
{
  m_projectPath = projectPath;
  m_key = key;
  CScheduleFile file;
  if (!m_panel || !file.Open())
    return;
  ScheduleRecord record;
  if (!file.GetScheduleByName(m_key.c_str(), record))
    return;
  m_panel->SetKind(record.kind);
  m_panel->SetDay(record.weekday);
  m_panel->SetStartTime(record.start);
}

void CReschedulePage::OnShow()
{
  if (m_panel) {
    // CSchedulePanel::Show picks the date picker or the day list by the kind list's selection, so
    // the controls are filled first.
    m_panel->SyncData(1);
    m_panel->Show();
  }
  Show();
  if (m_panel)
    m_panel->EnableAmPmField();
}

void CReschedulePage::OnHide()
{
  if (m_panel) {
    m_panel->SyncData(0);
    m_panel->Hide();
  }
  Hide();
}

void CReschedulePage::OnSave()
{
  if (!m_panel || !m_panel->Validate())
    return;
  bool failed = false;
  {
    CScheduleFile file;
    ScheduleRecord record;
    if (file.Open() && file.GetScheduleByName(m_key.c_str(), record)) {
      m_panel->SyncData(0);
      record.kind = m_panel->GetKind();
      // For a monthly schedule this is the day's index, not a weekday: the 31st is stored as 30,
      // and a start date in April moves to 31 May.
      record.weekday = m_panel->GetDay();
      m_panel->GetStartTime(&record.start);
      failed = !file.AddSchedule(record) || !file.Save();
    }
  }
  if (failed) {
    // The new time is still on the page: the user may try again.
    ShowMessageById(kNewTimeNotSavedText, m_frame->GetHwnd(), kMsgStyleError);
    return;
  }
  m_frame->ShowPage(kPageScheduleBackup);
}

bool CReschedulePage::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
  // The panel of a hidden page takes no messages.
  result = 0;
  return m_panel && IsShown() && RouteSchedulePanelMessage(*m_panel, message, wParam, lParam);
}
