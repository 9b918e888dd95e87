// The advanced selection page (kPageBackupSelect), the first page of the
// advanced backup, and the same page for a new advanced schedule
// (kPageScheduleBackupSelect): the checkable tree of the shell namespace
// beside the list of the selected folder's files, the running count of the
// checked files and their size, and the choice full or incremental. Both
// native controls are children of the main window placed over the skin's
// areas; the tree counts, the page shows its counters.
//
// Threads: UI thread. The tree's size worker reports by posted messages; the
// settings page's backup worker collects the checked files through the tree's
// sent messages while this thread waits pumping messages.
#pragma once

#include "FileBrowserListView.h"
#include "FileSelectionTree.h"
#include "FoundFiles.h"
#include "MainWindowHook.h"
#include "PageHandlers.h"
#include "WizardPage.h"

constexpr UINT kTreeControlId = 1002;
constexpr UINT kFileListControlId = 1003;

// The tree's counters in the two elements: the checked files, and their bytes
// (while a count runs, the largest partial sum).
bool ShowSelectionCounts(const CFileSelectionTree& tree, VepObj files, VepObj bytes);
// The archive mode a radio of "radg_type" stands for: 0 full, 2 incremental.
int ArchiveModeOfRadio(const char* name);

class CBackupSelectPage : public CWizardPage, public CMainWindowHook {
 public:
  CBackupSelectPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CBackupSelectPage() override;

  void OnShow() override;
  void OnHide() override;

  // Backup worker: the checked files into one found-file list.
  int CollectFiles(FoundFileLists& lists);
  CFileSelectionTree& GetTree() { return m_tree; }
  int IsScheduleMode() const { return m_scheduleMode; }
  // Archive mode 0 full or 2 incremental; a change counts again.
  void SetArchiveMode(int mode);
  void OnNext();
  void OnBack();
  void OnCancel();
  // Clears every check (the counters follow).
  void DropSelection();
  // The options' file types changed since the tree last counted: it counts
  // again with them.
  void RecountWhenFiltersChanged();

 protected:
  bool OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SetScheduleMode() { m_scheduleMode = 1; }

 private:
  void SetUpControls();
  void ShowCounts();
  // Selects the root and lists its files when nothing is selected.
  void ShowRootWhenNothingSelected();

  enum Element {
    kTreeVertical,
    kTreeHorizontal,
    kListVertical,
    kListHorizontal,
    kTreeArea,
    kListArea,
    kFileCount,
    kFileSize,
    kNext,
    kElementCount
  };
  CPageHandlers m_handlers;
  VepObj m_elements[kElementCount] = {};
  CFileSelectionTree m_tree;
  CFileBrowserListView m_list;
  int m_scheduleMode = 0;
};

class CScheduleBackupSelectPage : public CBackupSelectPage {
 public:
  CScheduleBackupSelectPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};

// Cancel on a page of the advanced backup's choices: the job's search stops
// and the wizard goes back where the backup began, the schedule page or home
// (where `selection`, when there is one, drops its checks).
void CancelBackupChoices(CMainFrame* frame, bool scheduleMode, CBackupSelectPage* selection);
