// The backup program's application object: the string package, the backup
// job, the backup selection with the two category sets, the current category
// set with its map of selected file types, and the main window.
//
// Threads: built, run and destroyed on the UI thread. The search thread reaches
// the job, the selection and the main frame's search notices only through the
// application object's published links (AppBinding.h), never through this
// class.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "Owners.h"
#include "SkinApp.h"
#include "ThreadMutex.h"

class CMainFrame;

constexpr const wchar_t kStringPackageFile[] = L"AUIuVelmoraRes.aui";
constexpr const wchar_t kMainFrameSkin[] = L"HVMainFrame.aui";
constexpr int kMainFrameWidth = 800;
constexpr int kMainFrameHeight = 600;
// The accelerator table of the program's resources: F1 gives the help command.
constexpr WORD kAcceleratorTableId = 120;

class CBackupApp : public CSkinApp {
 public:
  explicit CBackupApp(const StartupRecord& startup);
  ~CBackupApp() override;

  int InitInstance() override;
  void ExitInstance() override;

  // The category selection (the current set and its map of selected types).
  CategorySet* GetCurrentCategorySet();
  void RebuildSelection();
  int HasSelection();
  int IsCategorySelected(size_t index);
  void SetCategorySelected(size_t index, int flag);
  void MarkCategorySelected(size_t index, int flag);
  // Both sets from their stores (quick first); 1. A predefined set that
  // could not be copied into the user's folder is told when the window is up.
  int LoadCategorySets();
  // Both sets into their files (quick first): 1 when both were written;
  // otherwise each file not written and why is added to *notSaved
  // (AddNotSavedFile) when given.
  int SaveCategorySets(std::wstring* notSaved = nullptr);
  // Disks, folder options and size limits of both sets and the include mode,
  // all in one new settings file (BackupOptionKeys): 1 when it is in place,
  // 0 with the old file as it was and the system's code in *error.
  int SaveBackupOptions(DWORD* error = nullptr);

  CBackupSelection& GetBackupSelection() { return m_selection; }
  CCategorySelection& GetCategorySelection() { return m_categories; }
  CBackupJob* GetJob() const { return m_job.get(); }
  VepObj GetStringPackage() const { return m_stringPackage; }
  CMainFrame* GetMainFrame() const;

 private:
  void InitJobAndSelection();
  void LoadStringPackage();
  // The links of the three states of this object, filled once its job and
  // texts exist and before the first is published.
  void FillLinks();
  // Whether the published links are one of this object's.
  bool PublishesLinks() const;

  // The main frame's side of a search, called on the search thread; the
  // frame may be withdrawn meanwhile.
  class CSearchHost : public ISearchHost {
   public:
    explicit CSearchHost(CBackupApp& app) : m_app(app) {}
    HWND GetMainWindow() override;
    void OnEntryFound(SearchNotice* notice, int flags) override;
    void OnSearchFinished() override;

   private:
    CBackupApp& m_app;
  };

  CBackupSelection m_selection;
  CCategorySelection m_categories{m_selection};
  std::unique_ptr<CBackupJob> m_job;
  std::wstring m_seedNotSaved;
  VepObj m_stringPackage = nullptr;
  CComPointer<IUiTextSource> m_texts;
  // What is published of this object in each of its states, so that no
  // reader on another thread ever sees links being changed: only the
  // published pointer moves.
  ApplicationLinks m_links;           // started, no main frame yet
  ApplicationLinks m_linksWithFrame;  // with the main frame's search notices
  ApplicationLinks m_linksEnded;      // ended: neither the frame nor the texts
  // Held by the search thread while it hands a notice to the main frame, and
  // by the UI thread while the main frame is withdrawn before its deletion.
  CThreadMutex m_hostLock;
  CMainFrame* m_hostFrame = nullptr;
  std::atomic<HWND> m_hostWindow{nullptr};
  CSearchHost m_searchHost{*this};
};

// The application object, or null when there is none (or it is no CBackupApp).
CBackupApp* GetBackupApp();
// The application object's job, or null without one.
CBackupJob* GetBackupAppJob();
