// The skinned-application base: start and stop of the framework libraries and
// their plug-in modules, the engine object, skin paths, the list of top-level
// skinned windows, the accelerator table and the main message loop.
// The UI thread constructs, runs and destroys the one application object.
#pragma once

#include <Vep.h>

#include <windows.h>

#include <memory>
#include <vector>

class CSkinWnd;

// What the program's entry hands the application object, which copies it.
struct StartupRecord {
  StartupRecord();

  DWORD size;  // sizeof(StartupRecord)
  HINSTANCE instance;
  HINSTANCE previousInstance;  // passed through unread
  const wchar_t* commandLine;
  int showCommand;
  wchar_t skinFolderName[MAX_PATH];    // "UI": the skin files below the program folder
  wchar_t pluginFolderName[MAX_PATH];  // "VepricDll": framework modules below the program folder
};

// The start and stop functions of the four framework libraries, in start
// order: core, engine, image, inter. Each start answers nonzero on success.
struct UiLibraryCalls {
  int (*start[4])();
  int (*stop[4])();
};

// The framework modules found in the plug-in folder, loaded after the four
// framework libraries are started and freed before they are shut down.
class CUiModuleLoader {
 public:
  // The framework's own functions; tests put others in to see failed starts.
  static const UiLibraryCalls& FrameworkCalls();
  static void SetLibraryCalls(const UiLibraryCalls* calls);  // null: the framework's

  explicit CUiModuleLoader(const StartupRecord& startup);
  ~CUiModuleLoader();
  CUiModuleLoader(const CUiModuleLoader&) = delete;
  CUiModuleLoader& operator=(const CUiModuleLoader&) = delete;

  // Starts core, engine, image and inter, then loads the plug-ins. 0 on
  // success; nonzero when a library failed to start, after shutting down the
  // ones already started, so that nothing runs on a half-started framework.
  int Init();
  // Frees the plug-ins and shuts the libraries down in reverse order. 0.
  int Uninit();
  int LoadPlugins();
  void FreePlugins();

  const std::vector<HMODULE>& Modules() const { return m_modules; }
  bool IsStarted() const { return m_started; }

 private:
  const StartupRecord& m_startup;
  std::vector<HMODULE> m_modules;
  bool m_started = false;
};

class CSkinApp {
 public:
  explicit CSkinApp(const StartupRecord& startup);
  virtual ~CSkinApp();
  CSkinApp(const CSkinApp&) = delete;
  CSkinApp& operator=(const CSkinApp&) = delete;

  // Initialisation, the main loop until WM_QUIT, exit handling. 0 after a
  // normal run; nonzero when the start failed (InitInstance answered 0).
  virtual int Run();
  // Points the engine at the folder of "UI\<name>" (the name may hold a
  // subfolder) and gives the bare file name. 1, or 0 without an engine or
  // for a path that cannot be split.
  virtual int SetSkinPath(const wchar_t* name, wchar_t* bareName);
  virtual void ResetSkinPath();
  // 1, or 0 when the framework could not be started.
  virtual int InitInstance();
  virtual void ExitInstance();
  // 0 on success.
  virtual int InitUiLibraries();
  virtual int UninitUiLibraries();

  // A skin's root element with one reference for the caller, or 0.
  VepObj LoadSkinTemplate(const wchar_t* name);

  void AddWindow(CSkinWnd* window);
  void RemoveWindow(CSkinWnd* window);
  const std::vector<CSkinWnd*>& Windows() const { return m_windows; }

  const StartupRecord& Startup() const { return m_startup; }
  HINSTANCE GetInstance() const { return m_startup.instance; }
  VepObj GetEngine() const { return m_engine; }
  CSkinWnd* GetMainWindow() const { return m_mainWindow; }
  HACCEL GetAccelerators() const { return m_accelerators; }
  CUiModuleLoader* GetModuleLoader() const { return m_loader.get(); }

 protected:
  StartupRecord m_startup;
  CSkinWnd* m_mainWindow = nullptr;  // owned by the derived application object
  std::unique_ptr<CUiModuleLoader> m_loader;
  VepObj m_engine = nullptr;
  std::vector<CSkinWnd*> m_windows;  // not owned
  HACCEL m_accelerators = nullptr;

 private:
  bool m_oleInitialized = false;
};

// The application object being built or running; null before and after.
extern CSkinApp* g_pSkinApp;
inline CSkinApp* GetSkinApp() { return g_pSkinApp; }

// The program folder (of `instance`'s module) followed by `name`, into the
// buffer. Returns the part after the last backslash of the result, or null
// when an argument is missing, there is no backslash, or it does not fit.
wchar_t* GetModuleFolderFile(HINSTANCE instance, const wchar_t* name, wchar_t* buffer, int capacity);
// The folder (the path without its last component) and the bare file name,
// each only when its buffer is given (MAX_PATH characters). 1, or 0.
int SplitSkinPath(const wchar_t* path, wchar_t* folder, wchar_t* fileName);
