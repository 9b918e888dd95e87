// The reschedule page: changes when a stored schedule runs. The schedule list opens it for
// the selected schedule; the page loads the schedule's kind, day and start
// time into its schedule panel and stores the new ones under the same key.
// Nothing else of the schedule changes; Back and Cancel store nothing.
//
// Threads: UI thread only.
#pragma once

#include <memory>
#include <string>

#include "MainWindowHook.h"
#include "PageHandlers.h"
#include "SchedulePanel.h"
#include "StoredSchedulePage.h"
#include "WizardPage.h"

class CReschedulePage : public CWizardPage, public CMainWindowHook, public IStoredSchedulePage {
 public:
  CReschedulePage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CReschedulePage() override;

  void OnShow() override;
  void OnHide() override;
  void SetSchedule(const std::wstring& projectPath, const std::wstring& key) override
  {
    LoadSchedule(projectPath, key);
  }

  void LoadSchedule(const std::wstring& projectPath, const std::wstring& key);
  void OnSave();
  CSchedulePanel* GetPanel() const { return m_panel.get(); }
  const std::wstring& GetKey() const { return m_key; }

 protected:
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void RegisterControls();
  void CreatePanel();

  CPageHandlers m_handlers;
  std::unique_ptr<CSchedulePanel> m_panel;
  std::wstring m_key;
  std::wstring m_projectPath;
};
