/*
 * Holds the table of page skins and factories, and swaps a page with the home panel. Each table
 * entry starts without a factory, and SetWizardPageFactory fills it in. A page keeps its own
 * reference on its three elements from constructor to destructor, so Show and Hide only attach,
 * detach and flip visibility.
 */
#include "WizardPage.h"

#include "MainFrame.h"

namespace {

VepObj Retained(VepObj element) { return element ? Vep0Retain(element) : nullptr; }

void ReleaseElement(VepObj element)
{
  if (element)
    Vep0Release(element);
}

// Pages 1 to 15 at index id - 1.
WizardPageInfo g_pages[kLastPage] = {
    {L"QuickSelectFileType.aui", true, nullptr},
    {L"QuickZenthor.aui", false, nullptr},
    {L"SimpleBackupSelect.aui", true, nullptr},
    {L"QuickZenthor.aui", false, nullptr},
    {L"BackupSelect.aui", false, nullptr},
    {L"BackupSettings.aui", false, nullptr},
    {L"ScheduleBackup.aui", false, nullptr},
    {L"QuickSelectFileType1.aui", true, nullptr},
    {L"ScheduleSettings.aui", false, nullptr},
    {L"schedulePersonaldoc.aui", true, nullptr},
    {L"ScheduleSettings.aui", false, nullptr},
    {L"ScheduleBackupSelect.aui", false, nullptr},
    {L"ScheduleSettings.aui", false, nullptr},
    {L"Reschedule.aui", false, nullptr},
    {L"ScheduleadBackupSettings.aui", false, nullptr},
};

}  // namespace

const WizardPageInfo* GetWizardPageInfo(int id)
{
  // Number 1 reads entry 0 and 15 reads entry 14; 0 (the home panel) and 16 give null instead of
  // reading outside the table.
  return id >= kFirstPage && id <= kLastPage ? &g_pages[id - 1] : nullptr;
}

void SetWizardPageFactory(int id, WizardPageFactory factory)
{
  if (id >= kFirstPage && id <= kLastPage)
    g_pages[id - 1].factory = factory;
}

CWizardPage::CWizardPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : m_pageHost(Retained(pageHost)), m_pageRoot(Retained(pageRoot)), m_homePanel(Retained(homePanel)), m_frame(frame)
{
}

CWizardPage::~CWizardPage()
{
  ReleaseElement(m_pageHost);
  ReleaseElement(m_pageRoot);
  ReleaseElement(m_homePanel);
}

HWND CWizardPage::MainWindow() const { return m_frame ? m_frame->GetHwnd() : nullptr; }

void CWizardPage::OnEntryFound(SearchNotice*, int) {}

void CWizardPage::OnSearchFinished() {}

void CWizardPage::Show()
{
  // Without a root or a home panel nothing changes, and m_shown keeps its value.
  if (!m_pageRoot || !m_homePanel)
    return;
  vep::AttachElement(m_pageRoot, m_pageHost, 0);
  vep::ShowElement(m_pageRoot, 1);
  vep::ShowElement(m_homePanel, 0);
  m_shown = true;
}

void CWizardPage::Hide()
{
  // Each element is checked on its own, so the home panel comes back even for a page without a
  // root.
  if (m_pageRoot) {
    vep::ShowElement(m_pageRoot, 0);
    vep::DetachElement(m_pageRoot);
  }
  if (m_homePanel)
    vep::ShowElement(m_homePanel, 1);
  m_shown = false;
}
