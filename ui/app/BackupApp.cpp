// Start and end of the application object.
#include "BackupApp.h"

#include <commctrl.h>

#include "AppBinding.h"
#include "ApplicationStores.h"
#include "CategorySet.h"
#include "FilterStore.h"
#include "MainFrame.h"
#include "PackageTextSource.h"
#include "SysUtil.h"

namespace {

std::wstring CategoriesFilePath(bool personal)
{
  std::wstring path;
  GetCategoriesXmlPath(path, personal ? 1 : 0);
  return path;
}

void ClearSetOptions(CategorySet& set)
{
  set.windowsFolderSelected = 0;
  set.programFolderSelected = 0;
  set.libraryFolderSelected = 0;
  set.excludeSmallSelected = 0;
  set.excludeSmallKB = 0;
  set.disks.clear();
}

}  // namespace

CBackupApp* GetBackupApp() { return dynamic_cast<CBackupApp*>(GetSkinApp()); }

CBackupJob* GetBackupAppJob()
{
  CBackupApp* app = GetBackupApp();
  return app ? app->GetJob() : nullptr;
}

CBackupApp::CBackupApp(const StartupRecord& startup) : CSkinApp(startup)
{
  m_accelerators = LoadAcceleratorsW(startup.instance, MAKEINTRESOURCEW(kAcceleratorTableId));
}

CBackupApp::~CBackupApp()
{
  // ExitInstance has run when Run ended; an object that never ran balances here.
  if (m_mainWindow || m_stringPackage)
    CBackupApp::ExitInstance();
  // Another application object may have registered since (tests make one
  // after another): only this object's registrations are withdrawn.
  if (PublishesLinks())
    RegisterApplicationObject(nullptr);
  m_job.reset();
}

CMainFrame* CBackupApp::GetMainFrame() const { return static_cast<CMainFrame*>(m_mainWindow); }

void CBackupApp::LoadStringPackage()
{
  wchar_t bare[MAX_PATH] = L"";
  if (!SetSkinPath(kStringPackageFile, bare))
    return;
  m_stringPackage = vep::LoadSkin(m_engine, bare);
  ResetSkinPath();
}

bool CBackupApp::PublishesLinks() const
{
  const ApplicationLinks* published = GetApplicationLinks();
  return published == &m_links || published == &m_linksWithFrame || published == &m_linksEnded;
}

void CBackupApp::FillLinks()
{
  m_links.texts = m_texts.Get();
  m_links.job = m_job.get();
  m_links.selection = &m_selection;
  m_links.categories = &m_categories;
  m_links.host = nullptr;
  m_links.categoriesFilePath = &CategoriesFilePath;
  m_linksWithFrame = m_links;
  m_linksWithFrame.host = &m_searchHost;
  m_linksEnded = m_links;
  m_linksEnded.texts = nullptr;
}

int CBackupApp::InitInstance()
{
  if (!CSkinApp::InitInstance())
    return 0;
  LoadStringPackage();
  m_texts.Reset(CreatePackageTextSource(m_stringPackage));
  m_job = std::make_unique<CBackupJob>();
  FillLinks();
  RegisterApplicationObject(&m_links);
  InitJobAndSelection();

  InitCommonControls();
  INITCOMMONCONTROLSEX controls{sizeof controls, 0x3FFF};
  InitCommonControlsEx(&controls);

  auto* frame = new CMainFrame();
  const RECT rect{0, 0, kMainFrameWidth, kMainFrameHeight};
  if (!frame->CreateFromSkin(kMainFrameSkin, rect, nullptr)) {
    // Nothing could ever end the main loop without a window: the start fails.
    delete frame;
    return 0;
  }
  frame->CenterWindow(0);
  m_mainWindow = frame;
  {
    CThreadMutexScope hold(m_hostLock, CThreadMutexScope::kUiThread);
    m_hostFrame = frame;
  }
  m_hostWindow.store(frame->GetHwnd());
  RegisterApplicationObject(&m_linksWithFrame);
  ShowWindow(frame->GetHwnd(), m_startup.showCommand);
  if (!m_seedNotSaved.empty())
    ShowFilesNotSaved(m_seedNotSaved, frame->GetHwnd(), kCategoriesNotSetUpText);
  return 1;
}

void CBackupApp::InitJobAndSelection()
{
  ClearSetOptions(m_selection.quickSet);
  ClearSetOptions(m_selection.personalSet);
  LoadCategorySets();
  RebuildSelection();

  m_job->SetFullBackup(true);
  // The documents folder is every backup's first offer of a place: it is
  // made now when it is missing.
  wchar_t documents[MAX_PATH] = L"";
  GetMyDocumentsFolder(documents, TRUE);

  // The include mode keeps 1 when the filter file gives none.
  m_selection.filters.includeMode = 1;
  LoadFiltersIntoSettings(m_selection.filters, nullptr);
}

void CBackupApp::ExitInstance()
{
  // The frame is withdrawn from the search thread first; a notice being
  // handed to it finishes before the frame goes. Links another object has
  // published since (tests make one after another) stay.
  const bool published = PublishesLinks();
  if (published)
    RegisterApplicationObject(&m_links);
  {
    CThreadMutexScope hold(m_hostLock, CThreadMutexScope::kUiThread);
    m_hostFrame = nullptr;
  }
  m_hostWindow.store(nullptr);
  delete m_mainWindow;
  m_mainWindow = nullptr;
  // Texts are read from any thread: the package is withdrawn before it goes.
  if (published)
    RegisterApplicationObject(&m_linksEnded);
  // None of this object's links names the texts once they go (an end that
  // runs twice publishes nothing gone).
  m_links.texts = nullptr;
  m_linksWithFrame.texts = nullptr;
  m_texts.Reset();
  if (m_stringPackage) {
    Vep0Release(m_stringPackage);
    m_stringPackage = nullptr;
  }
  CSkinApp::ExitInstance();
}

HWND CBackupApp::CSearchHost::GetMainWindow() { return m_app.m_hostWindow.load(); }

void CBackupApp::CSearchHost::OnEntryFound(SearchNotice* notice, int flags)
{
  CThreadMutexScope hold(m_app.m_hostLock, CThreadMutexScope::kWorker);
  if (m_app.m_hostFrame)
    m_app.m_hostFrame->OnEntryFound(notice, flags);
}

void CBackupApp::CSearchHost::OnSearchFinished()
{
  CThreadMutexScope hold(m_app.m_hostLock, CThreadMutexScope::kWorker);
  if (m_app.m_hostFrame)
    m_app.m_hostFrame->OnSearchFinished();
}
