// The program's main window: the home panel with the backup choices and the
// last-backup information, the page host that shows the wizard pages by
// number, the window menu with the options, help, About and web links, and
// the navigation lock while a job runs.
//
// Threads: everything runs on the UI thread except OnEntryFound and
// OnSearchFinished, which the job's search thread calls; those reach the shown
// page under the page lock, which ShowPage also takes to change the page, so
// a notice never meets a page that is being switched, made or deleted.
#pragma once

#include <string>

#include "SkinDialog.h"
#include "SkinWnd.h"
#include "ThreadMutex.h"
#include "WizardPage.h"

struct SearchNotice;

constexpr int kLastBackupTextChars = 260;
constexpr int kMainFrameIconId = 102;
constexpr DWORD kMainFrameStyle =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int kInternetMenuItems = 100;

class CMainFrame : public CSkinMainWnd {
 public:
  CMainFrame();
  // Stores the options of both category sets, then deletes every page.
  ~CMainFrame() override;

  BEGIN_MSG_MAP(CMainFrame)
  MESSAGE_HANDLER(WM_CLOSE, OnCloseMessage)
  COMMAND_ID_HANDLER(kHelpCommand, OnHelpCommand)
  CHAIN_MSG_MAP(CSkinMainWnd)
  END_MSG_MAP()

  void InitControls() override;
  // Asks a running job to stop; the main window's destruction ends the program.
  int IsMainWindow() override;
  void PreCreateWindow(CREATESTRUCTW& cs) override;
  int RegisterWindowClass(HINSTANCE instance, const wchar_t* className) override;
  void OnCreated() override;

  // Page host.
  void ShowPage(int id);
  // The page of number 1 to 15 once it has been made; null before or otherwise.
  CWizardPage* GetPage(int id) const;
  // The page of number 1 to 15, made (hidden) when it has not been made yet,
  // so that it can be handed what it shows before ShowPage shows it; null
  // when the program has no such page.
  CWizardPage* MakePage(int id);
  int GetCurrentPageId() const { return m_currentPage; }
  // Pages lock navigation (0) while a backup runs and give it back (1).
  void EnableNavigation(int enable);
  bool IsNavigationEnabled() const { return m_navigationEnabled; }

  // Search thread.
  void OnEntryFound(SearchNotice* notice, int flags);
  void OnSearchFinished();

  void UpdateLastBackupInfo();
  // 1 and the latest backup's time when a backup exists; else 0 and kNoBackupYetText.
  // *damaged (when given) gets the count of history records that cannot be
  // read whole: they have no time to show, but the history lists them.
  int FindLatestBackupText(wchar_t* buffer, int* damaged = nullptr);
  void Relayout(int initial);

  // Home panel: each backup choice starts its kind of backup and opens its
  // first page ("chck_photosvideos", "chck_personal", "chck_AdBackup"; the
  // schedule list for "chck_schedule"); the backup and restore tabs show
  // on hover.
  int OnPhotosVideos(VepObj element, int code, intptr_t argument);
  int OnPersonal(VepObj element, int code, intptr_t argument);
  int OnAdvancedBackup(VepObj element, int code, intptr_t argument);
  int OnSchedule(VepObj element, int code, intptr_t argument);
  int OnBackupTab(VepObj element, int code, intptr_t argument);
  int OnRestoreTab(VepObj element, int code, intptr_t argument);
  int OnHome(VepObj element, intptr_t argument);
  int OnHelpButton(VepObj element, intptr_t argument);
  int OnHomeRelayout(VepObj element, intptr_t argument);
  // The items of menu "Menu1": options, close, the web links, help, About.
  int OnMenuOptions(VepObj element, int code, intptr_t argument);
  int OnMenuClose(VepObj element, int code, intptr_t argument);
  int OnMenuRegistration(VepObj element, int code, intptr_t argument);
  int OnMenuViewAccessories(VepObj element, int code, intptr_t argument);
  int OnMenuVisitStore(VepObj element, int code, intptr_t argument);
  int OnMenuUpdates(VepObj element, int code, intptr_t argument);
  int OnMenuHelp(VepObj element, int code, intptr_t argument);
  int OnMenuAbout(VepObj element, int code, intptr_t argument);
  // The backup history: "chck_restorefromhd" opens it to restore (1),
  // "butn_details" to browse it (0).
  int OnRestoreFromDrive(VepObj element, intptr_t argument);
  int OnDetails(VepObj element, intptr_t argument);
  void ShowBackupHistory(int restoreMode);
  // The internet menu items "MI00" to "MI99"; context: the item's code.
  static int OnInternetMenuItem(VepObj element, int code, intptr_t argument, void* context);

 private:
  LRESULT OnCloseMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnHelpCommand(WORD notifyCode, WORD id, HWND control, BOOL& handled);

  void LoadSetOptions(int kind);
  void BindInternetMenu();
  void BindHomeChoices();
  void BindMenuCommands();
  // The menu items whose handlers open the program's dialogs.
  void BindDialogMenus();
  void CreatePage(int id);
  void HidePage(int id);
  // Starts a new backup of a kind from the home panel.
  void StartBackupOfType(int type, int page);
  // A backup choice's click: the task's backup (kNoTask: none) and its page.
  int OnHomeChoice(VepObj element, int code, int task, int page);
  void ShowTab(bool backup);

  std::wstring m_title;
  VepObj m_pageHost = nullptr;
  VepObj m_homePanel = nullptr;
  VepObj m_backupTabArea = nullptr;
  VepObj m_restoreTabArea = nullptr;
  VepObj m_backupTab = nullptr;
  VepObj m_restoreTab = nullptr;
  VepObj m_backupContent = nullptr;
  VepObj m_restoreContent = nullptr;
  VepObj m_lastBackupText = nullptr;
  VepObj m_detailsButton = nullptr;

  // Read by the search thread under the page lock; a page number that shows
  // nothing while the page changes.
  int m_currentPage = kPageHome;
  CWizardPage* m_pages[kLastPage + 1] = {};
  mutable CThreadMutex m_pageLock;
  bool m_navigationEnabled = true;
  // The options were saved as the window was closed (OnCloseMessage).
  bool m_optionsSavedAtClose = false;
  // Codes of the internet menu items, kept for their callbacks' contexts.
  DWORD m_internetCodes[kInternetMenuItems] = {};
};
