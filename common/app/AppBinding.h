// What code outside the application object reaches of it: the source of its
// UI texts, the backup job, the backup selection, the category selection, the
// main frame's search notices and the categories files. One set of links is
// published at a time; the application object (or a run of a stored schedule)
// owns it, publishes it on its own thread before the workers that read it
// start and withdraws it before it releases what it links; the readers
// (LoadUiString, GetCurrentBackupTask, GetApplicationLinks) may run on any
// thread.
#pragma once

#include <string>

#include "UiTextSource.h"

class CBackupJob;
class CBackupSelection;
class CCategorySelection;
class ISearchHost;

struct ApplicationLinks {
  IUiTextSource* texts = nullptr;  // may be null: the object exists without texts
  CBackupJob* job = nullptr;
  CBackupSelection* selection = nullptr;
  CCategorySelection* categories = nullptr;
  ISearchHost* host = nullptr;  // null while there is no main window
  // The categories file of the quick (false) or personal (true) set; null
  // for the category store's own files in the per-user product folder
  // (GetCategoriesXmlPath). A run of a stored project names the file it read.
  std::wstring (*categoriesFilePath)(bool personal) = nullptr;
};

// Publishes the caller's links; null withdraws them: there is no application
// object then. Published links are never changed: an object whose links
// change (the main frame comes and goes) publishes other links, so that a
// reader never sees links being changed, only the published pointer moving.
// The text source is referenced while published.
void RegisterApplicationObject(const ApplicationLinks* links);
// The published links, or null. The engine's own work gets them as an
// argument; this is for the readers that a fixed callback signature leaves no
// other way to reach them (the search's found-callback, the job's thread, the
// finishing steps).
const ApplicationLinks* GetApplicationLinks();
bool HasApplicationObject();

// The application's backup job, or null when there is no application object.
CBackupJob* GetCurrentBackupTask();

// Publishes links for the life of a scope and withdraws them on every way out
// of the scope, an exception included.
class CApplicationLinksScope {
 public:
  explicit CApplicationLinksScope(const ApplicationLinks* links) { RegisterApplicationObject(links); }
  ~CApplicationLinksScope() { RegisterApplicationObject(nullptr); }
  CApplicationLinksScope(const CApplicationLinksScope&) = delete;
  CApplicationLinksScope& operator=(const CApplicationLinksScope&) = delete;
};
