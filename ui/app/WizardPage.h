// The base of the main window's wizard pages and the table of pages by
// number. A page's root element is attached into the main frame's page host
// while it is shown; the home panel is hidden meanwhile.
//
// Threads: pages are made, shown and hidden on the UI thread. The main frame
// hands a page the search thread's notices (OnEntryFound, OnSearchFinished) on
// the search thread, one at a time and only while the page is shown; the
// UI thread waits to switch pages until such a call has returned.
#pragma once

#include <Vep.h>

class CMainFrame;
struct SearchNotice;

// The page numbers: 0 the home panel, 1 to 15 the pages; any other shows none.
enum WizardPageId {
  kPageHome = 0,
  kPageQuickSelectFileType = 1,
  kPageQuickBackup = 2,
  kPageSimpleBackupSelect = 3,
  kPagePersonalBackup = 4,
  kPageBackupSelect = 5,
  kPageBackupSettings = 6,
  kPageScheduleBackup = 7,
  kPageQuickSelectFileType1 = 8,
  kPageQuickScheduleSettings = 9,
  kPageSchedulePersonalDoc = 10,
  kPagePersonalScheduleSettings = 11,
  kPageScheduleBackupSelect = 12,
  kPageAdvancedScheduleSettings = 13,
  kPageReschedule = 14,
  kPageScheduleAdBackupSettings = 15,
};
constexpr int kFirstPage = 1;
constexpr int kLastPage = 15;

class CWizardPage {
 public:
  // The three elements are retained for the page's life.
  CWizardPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  virtual ~CWizardPage();
  CWizardPage(const CWizardPage&) = delete;
  CWizardPage& operator=(const CWizardPage&) = delete;

  virtual void OnShow() { Show(); }
  // Pages with a window part of their own hide that too.
  virtual void OnHide() { Hide(); }

  // Search thread: a file entry the search looked at (flag 1 for the last,
  // blank notice of a finished search), and the end of a search that was not
  // stopped. Pages that show the search override them.
  virtual void OnEntryFound(SearchNotice* notice, int flags);
  virtual void OnSearchFinished();

  // Attaches the root into the page host and shows it; hides the home panel.
  void Show();
  // Hides and detaches the root; shows the home panel again.
  void Hide();

  bool IsShown() const { return m_shown; }
  CMainFrame* GetFrame() const { return m_frame; }
  VepObj GetPageRoot() const { return m_pageRoot; }
  VepObj GetPageHost() const { return m_pageHost; }
  VepObj GetHomePanel() const { return m_homePanel; }

 protected:
  // The main frame's window; null without a frame.
  HWND MainWindow() const;

  VepObj m_pageHost;
  VepObj m_pageRoot;
  VepObj m_homePanel;
  CMainFrame* m_frame;
  bool m_shown = false;
};

// Makes the page of a number over its loaded skin template (null when it
// cannot be made).
using WizardPageFactory = CWizardPage* (*)(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);

struct WizardPageInfo {
  const wchar_t* skin;        // the page's skin file in the skin folder
  bool plain;                 // no window part: hidden with CWizardPage::Hide
  WizardPageFactory factory;  // null while the program has no such page
};

// The page of a number 1 to 15; null for any other.
const WizardPageInfo* GetWizardPageInfo(int id);
// Gives the page of a number its class; the page families call it at start,
// before the main window exists.
void SetWizardPageFactory(int id, WizardPageFactory factory);
