// The page host: pages made on their first display, switched by number, and
// the search thread's notices handed to the page that is shown.
#include "MainFrame.h"

#include "BackupApp.h"
#include "SearchFilter.h"

namespace {

// The page number the search thread sees while a page is being switched:
// no page gets a notice meanwhile.
constexpr int kSwitchingPage = -1;

bool IsPageNumber(int id) { return id >= kFirstPage && id <= kLastPage; }

}  // namespace

CWizardPage* CMainFrame::GetPage(int id) const { return IsPageNumber(id) ? m_pages[id] : nullptr; }

CWizardPage* CMainFrame::MakePage(int id)
{
  if (IsPageNumber(id) && !m_pages[id])
    CreatePage(id);
  return GetPage(id);
}

void CMainFrame::HidePage(int id)
{
  CWizardPage* page = GetPage(id);
  const WizardPageInfo* info = GetWizardPageInfo(id);
  if (!page || !info)
    return;
  if (info->plain)
    page->Hide();
  else
    page->OnHide();
}

void CMainFrame::CreatePage(int id)
{
  const WizardPageInfo* info = GetWizardPageInfo(id);
  CBackupApp* app = GetBackupApp();
  if (!info || !info->factory || !app || !m_pageHost || !m_homePanel)
    return;
  VepObj root = app->LoadSkinTemplate(info->skin);
  if (!root)
    return;
  CWizardPage* page = info->factory(this, m_pageHost, root, m_homePanel);
  Vep0Release(root);
  if (!page)
    return;
  {
    CThreadMutexScope hold(m_pageLock, CThreadMutexScope::kUiThread);
    m_pages[id] = page;
  }
  HidePage(id);
}

void CMainFrame::ShowPage(int id)
{
  int previous;
  {
    CThreadMutexScope hold(m_pageLock, CThreadMutexScope::kUiThread);
    previous = m_currentPage;
    m_currentPage = kSwitchingPage;
  }
  // The pages' own operations run outside the lock: a page may wait for a
  // worker that hands it notices.
  HidePage(previous);
  int shown = id;
  if (IsPageNumber(id)) {
    if (CWizardPage* page = MakePage(id))
      page->OnShow();
    else
      shown = kPageHome;  // no such page in the program: the home panel stays
  }
  {
    CThreadMutexScope hold(m_pageLock, CThreadMutexScope::kUiThread);
    m_currentPage = shown;
  }
  if (shown == kPageHome)
    UpdateLastBackupInfo();
  Relayout(0);
}

void CMainFrame::OnEntryFound(SearchNotice* notice, int flags)
{
  CThreadMutexScope hold(m_pageLock, CThreadMutexScope::kWorker);
  if (CWizardPage* page = GetPage(m_currentPage))
    if (page->IsShown())
      page->OnEntryFound(notice, flags);
}

void CMainFrame::OnSearchFinished()
{
  {
    CThreadMutexScope hold(m_pageLock, CThreadMutexScope::kWorker);
    if (CWizardPage* page = GetPage(m_currentPage))
      if (page->IsShown())
        page->OnSearchFinished();
  }
  CBackupApp* app = GetBackupApp();
  CBackupJob* job = app ? app->GetJob() : nullptr;
  if (!job)
    return;
  job->RequestStop();
  std::wstring blank = L" ";
  SearchNotice last{&blank, 1};
  OnEntryFound(&last, 1);
}
