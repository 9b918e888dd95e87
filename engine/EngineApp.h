// What the engine reaches of the application object: the backup job, the
// backup selection, the category selection and the main frame's search
// notices. The application object registers them at start and withdraws them
// at exit (UI thread, before and after every worker).
#pragma once

#include <windows.h>

#include <string>

class CBackupJob;
class CBackupSelection;
class CCategorySelection;
struct SearchNotice;

// The main frame's side of a search (called on the search thread).
class ISearchHost {
 public:
  virtual ~ISearchHost() = default;
  virtual HWND GetMainWindow() = 0;
  virtual void OnEntryFound(SearchNotice* notice, int flags) = 0;
  virtual void OnSearchFinished() = 0;
};

struct EngineAppContext {
  CBackupJob* job = nullptr;
  CBackupSelection* selection = nullptr;
  CCategorySelection* categories = nullptr;
  ISearchHost* host = nullptr;  // null while there is no main window
  // The categories file of the quick (false) or personal (true) set; null
  // for the category store's own files in the per-user product folder
  // (GetCategoriesXmlPath). A run of a stored project names the file it read.
  std::wstring (*categoriesFilePath)(bool personal) = nullptr;
};

// Null withdraws the context: there is no application object then. The
// engine's own work gets the context as an argument; the published one is for
// the readers that a fixed callback signature leaves no other way to reach it
// (the search's found-callback, the job's thread, the finishing steps).
void SetEngineAppContext(const EngineAppContext* context);
const EngineAppContext* GetEngineAppContext();

// Publishes a context for the life of a scope and withdraws it on every way
// out of the scope, an exception included.
class CEngineAppScope {
 public:
  explicit CEngineAppScope(const EngineAppContext* context) { SetEngineAppContext(context); }
  ~CEngineAppScope() { SetEngineAppContext(nullptr); }
  CEngineAppScope(const CEngineAppScope&) = delete;
  CEngineAppScope& operator=(const CEngineAppScope&) = delete;
};

// The job's backup type, 0 without an application object or job.
int GetCurrentBackupType();
// The categories file of the quick or personal set; empty without an
// application object or when there is no such file.
std::wstring GetCurrentCategoriesFilePath(bool personal);
