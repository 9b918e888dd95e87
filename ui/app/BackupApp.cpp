// Start and end of the application object.
#include "BackupApp.h"

#include <commctrl.h>

#include "AppBinding.h"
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
  const EngineAppContext* published = GetEngineAppContext();
  if (published == &m_context || published == &m_contextWithHost)
    SetEngineAppContext(nullptr);
  if (m_job && GetCurrentBackupTask() == m_job.get())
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

void CBackupApp::PublishEngineContext(bool withHost)
{
  m_context.job = m_job.get();
  m_context.selection = &m_selection;
  m_context.categories = &m_categories;
  m_context.host = nullptr;
  m_context.categoriesFilePath = &CategoriesFilePath;
  m_contextWithHost = m_context;
  m_contextWithHost.host = &m_searchHost;
  SetEngineAppContext(withHost ? &m_contextWithHost : &m_context);
}

int CBackupApp::InitInstance()
{
  if (!CSkinApp::InitInstance())
    return 0;
  LoadStringPackage();
  m_job = std::make_unique<CBackupJob>();
  RegisterApplicationLinks(m_stringPackage, m_job.get());
  PublishEngineContext(false);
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
  PublishEngineContext(true);
  ShowWindow(frame->GetHwnd(), m_startup.showCommand);
  return 1;
}

void CBackupApp::InitJobAndSelection()
{
  ClearSetOptions(m_selection.quickSet);
  ClearSetOptions(m_selection.personalSet);
  LoadCategorySets();
  RebuildSelection();

  m_job->SetFullBackup(true);
  wchar_t documents[MAX_PATH] = L"";
  GetMyDocumentsFolder(documents, TRUE);
  m_job->Destination() = documents;

  // The include mode keeps 1 when the filter file gives none.
  m_selection.filters.includeMode = 1;
  LoadFiltersIntoSettings(m_selection.filters, nullptr);
}

void CBackupApp::ExitInstance()
{
  // The frame is withdrawn from the search thread first; a notice being
  // handed to it finishes before the frame goes.
  PublishEngineContext(false);
  {
    CThreadMutexScope hold(m_hostLock, CThreadMutexScope::kUiThread);
    m_hostFrame = nullptr;
  }
  m_hostWindow.store(nullptr);
  delete m_mainWindow;
  m_mainWindow = nullptr;
  // Texts are read from any thread: the package is withdrawn before it goes.
  RegisterApplicationLinks(nullptr, m_job.get());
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
