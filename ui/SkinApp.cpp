/*
 * Carries the application from start to exit and resolves skin files below the program folder. The
 * constructor starts OLE and publishes the object, Run calls InitInstance, pumps messages and ends
 * in ExitInstance on each path. LoadSkinTemplate depends on the engine's current skin folder:
 * SetSkinPath sets it, the skin is loaded by its bare name, and ResetSkinPath follows.
 */
#include "SkinApp.h"

#include "Paths.h"
#include "SkinWnd.h"

#include <atl/Module.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <shlwapi.h>

CSkinApp* g_pSkinApp = nullptr;

StartupRecord::StartupRecord()
{
  // Leaves the pointers null and both folder names empty; size has to be set after this, or it
  // would be cleared too.
  std::memset(this, 0, sizeof *this);
  size = sizeof *this;
}

CSkinApp::CSkinApp(const StartupRecord& startup) : m_startup(startup)
{
  // S_FALSE, for OLE already initialised on this thread, counts as success and needs its
  // OleUninitialize as well.
  m_oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  atl::g_appModule.Init(startup.instance);
  g_pSkinApp = this;
}

CSkinApp::~CSkinApp()
{
  // A run that ended normally has shut everything down in ExitInstance; an
  // object that never ran (or whose caller skipped Run) still balances it.
  if (m_engine || (m_loader && m_loader->IsStarted()) || m_oleInitialized)
    CSkinApp::ExitInstance();
  if (g_pSkinApp == this)
    g_pSkinApp = nullptr;
}

int CSkinApp::Run()
{
  // A start that fails halfway is undone by the same ExitInstance, which tests each part before
  // stopping it.
  if (!InitInstance()) {
    ExitInstance();
    return 1;
  }
  // InitInstance here makes no window; a derived class has to set m_mainWindow, or the run ends at
  // once with 0.
  if (!m_mainWindow) {
    ExitInstance();
    return 0;
  }
  MSG msg;
  // Ends on WM_QUIT (0) and also on an error (-1), which a plain nonzero test would take for a
  // message.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!msg.hwnd)
      continue;
    const HWND main = m_mainWindow ? m_mainWindow->GetHwnd() : nullptr;
    if (m_accelerators && main && TranslateAcceleratorW(main, m_accelerators, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ExitInstance();
  return 0;
}

int CSkinApp::InitInstance()
{
  if (InitUiLibraries() != 0)
    return 0;
  Vep0ConfigEngine(0, 1);
  m_engine = Vep0CreateObj(VEP_TYPE_ENGINE);
  // Without an engine no window can be made: the start has failed.
  return m_engine ? 1 : 0;
}

void CSkinApp::ExitInstance()
{
  // The engine goes before the libraries it was created from, and each step clears its own state,
  // so a second call finds nothing left to undo.
  if (m_engine) {
    Vep0Release(m_engine);
    m_engine = nullptr;
  }
  UninitUiLibraries();
  if (atl::g_appModule.IsInitialized())
    atl::g_appModule.Term();
  if (m_oleInitialized) {
    OleUninitialize();
    m_oleInitialized = false;
  }
}

int CSkinApp::InitUiLibraries()
{
  // The loader keeps a reference to m_startup, not a copy; the member is declared before m_loader
  // and so outlives it.
  m_loader = std::make_unique<CUiModuleLoader>(m_startup);
  return m_loader->Init();
}

int CSkinApp::UninitUiLibraries()
{
  if (m_loader) {
    m_loader->Uninit();
    m_loader.reset();
  }
  return 0;
}

int CSkinApp::SetSkinPath(const wchar_t* name, wchar_t* bareName)
{
  if (!m_engine || !name)
    return 0;
  const std::wstring relative = JoinPath(m_startup.skinFolderName, name);
  wchar_t path[MAX_PATH];
  if (!GetModuleFolderFile(m_startup.instance, relative.c_str(), path, MAX_PATH))
    return 0;
  wchar_t folder[MAX_PATH];
  wchar_t file[MAX_PATH];
  // For the name "a\b.ui" the engine gets the folder ending in "a", and bareName gets "b.ui".
  if (!SplitSkinPath(path, folder, file))
    return 0;
  vep::SetSkinFolder(m_engine, folder);
  if (bareName)
    wcscpy_s(bareName, MAX_PATH, file);
  return 1;
}

void CSkinApp::ResetSkinPath()
{
  if (m_engine)
    vep::UnloadSkin(m_engine);
}

VepObj CSkinApp::LoadSkinTemplate(const wchar_t* name)
{
  if (!m_engine)
    return nullptr;
  wchar_t bare[MAX_PATH] = {};
  if (!SetSkinPath(name, bare))
    return nullptr;
  VepObj root = nullptr;
  if (VepObj package = vep::LoadSkin(m_engine, bare)) {
    // The caller's reference is taken before the package is released, so the root does not depend
    // on the package's own.
    if (VepObj packageRoot = vep::GetPackageRoot(package))
      root = Vep0Retain(packageRoot);
    Vep0Release(package);
  }
  ResetSkinPath();
  return root;
}

void CSkinApp::AddWindow(CSkinWnd* window)
{
  if (window && std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
    m_windows.push_back(window);
}

void CSkinApp::RemoveWindow(CSkinWnd* window)
{
  const auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (it != m_windows.end())
    m_windows.erase(it);
}

wchar_t* GetModuleFolderFile(HINSTANCE instance, const wchar_t* name, wchar_t* buffer, int capacity)
{
  if (!name || !buffer || capacity <= 0)
    return nullptr;
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(instance, module, MAX_PATH);
  // A length of MAX_PATH means that the module path was cut off.
  if (length == 0 || length >= MAX_PATH)
    return nullptr;
  wchar_t* slash = std::wcsrchr(module, L'\\');
  if (!slash)
    return nullptr;
  slash[1] = L'\0';
  const size_t folderLength = std::wcslen(module);
  // Equality fails too, because the terminator needs a place: a folder of 10 and a name of 5 need
  // a capacity of 16.
  if (folderLength + std::wcslen(name) >= static_cast<size_t>(capacity))
    return nullptr;
  wcscpy_s(buffer, capacity, module);
  wcscat_s(buffer, capacity, name);
  // Searched again because the name may hold a subfolder; the result points into the caller's
  // buffer.
  wchar_t* last = std::wcsrchr(buffer, L'\\');
  return last ? last + 1 : nullptr;
}

int SplitSkinPath(const wchar_t* path, wchar_t* folder, wchar_t* fileName)
{
  if (!path || !*path || std::wcslen(path) >= MAX_PATH)
    return 0;
  if (folder) {
    wcscpy_s(folder, MAX_PATH, path);
    // Fails when there is nothing to remove, so a bare file name gives 0 if the folder is asked
    // for.
    if (!PathRemoveFileSpecW(folder))
      return 0;
  }
  if (fileName) {
    const wchar_t* name = PathFindFileNameW(path);
    if (!name)
      return 0;
    wcscpy_s(fileName, MAX_PATH, name);
  }
  return 1;
}
