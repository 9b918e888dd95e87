// Creation, options, closing and navigation lock of the main window.
#include "MainFrame.h"

#include "BackupApp.h"
#include "ApplicationStores.h"
#include "DriveSettings.h"
#include "HelpLinks.h"
#include "ProductIdentity.h"
#include "Startup.h"

namespace {

constexpr int kQuickSet = 0;
constexpr int kPersonalSet = 1;

// Takes a reference of its own for a member to hold; each Keep in OnCreated is matched by a Drop
// in the destructor.
VepObj Keep(VepObj element) { return element ? Vep0Retain(element) : nullptr; }

void Drop(VepObj& element)
{
  if (element)
    Vep0Release(element);
  element = nullptr;
}

const wchar_t* MainWindowClass()
{
  // Static, so that the returned pointer outlives the call. It is good until the next call that
  // comes this way and assigns the string again.
  static std::wstring fallback;
  if (g_mainWindowClassName[0])
    return g_mainWindowClassName;
  // Started without the program's entry (tests): the configured class.
  fallback = GetWindowClassName();
  return fallback.c_str();
}

int RegisterMainWindowClass(HINSTANCE instance, const wchar_t* name)
{
  WNDCLASSEXW existing{sizeof existing};
  // A class registered earlier counts as success, because registering the same name again would
  // fail.
  if (GetClassInfoExW(instance, name, &existing))
    return 1;
  WNDCLASSEXW wc{sizeof wc};
  wc.style = 0;
  wc.lpfnWndProc = &atl::CWindowImplRoot::BoundWindowProc;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kMainFrameIconId), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  wc.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kMainFrameIconId), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Without a brush the system's default handling does not fill the client area before it is
  // painted.
  wc.hbrBackground = nullptr;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) ? 1 : 0;
}

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
  // A window that goes without being closed (the program told to end) still
  // keeps the options; there is no window left to tell a refusal in.
  if (!m_optionsSavedAtClose)
    if (CBackupApp* app = GetBackupApp())
      app->SaveBackupOptions();
  {
    // The search thread reads the page number under this lock, so once the scope ends it finds no
    // page to notify. The lock is given back before the window and the pages go.
    CThreadMutexScope hold(m_pageLock, CThreadMutexScope::kUiThread);
    m_currentPage = -1;
  }
  // The pages' elements live in this window's surface: the window goes first,
  // while this object's handling still works, then the pages.
  DestroyNativeWindow();
  for (CWizardPage*& page : m_pages) {
    delete page;
    page = nullptr;
  }
  for (VepObj* element : {&m_pageHost, &m_homePanel, &m_backupTabArea, &m_restoreTabArea, &m_backupTab, &m_restoreTab,
                          &m_backupContent, &m_restoreContent, &m_lastBackupText, &m_detailsButton})
    Drop(*element);
}

void CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
  wchar_t title[MAX_PATH] = L"";
  GetProductWindowName(title);
  // The structure only points at the title, so the text is kept in a member and not in the local
  // buffer.
  m_title = title;
  cs.lpszName = m_title.c_str();
  cs.lpszClass = MainWindowClass();
  cs.style = static_cast<LONG>(kMainFrameStyle);
}

int CMainFrame::RegisterWindowClass(HINSTANCE instance, const wchar_t* className)
{
  return RegisterMainWindowClass(instance, className);
}

// Reads the stored options of one category set, stores starting values where the load fails, and
// copies the result into the set. The disks are appended, so this runs once for each set; a second
// call would list C to Z twice.
void CMainFrame::LoadSetOptions(int kind)
{
  CBackupApp* app = GetBackupApp();
  if (!app)
    return;
  CategorySet& set = kind == kQuickSet ? app->GetBackupSelection().quickSet : app->GetBackupSelection().personalSet;
  BackupDriveSetting setting;
  BackupDriveSetting::Init(setting);
  if (!LoadBackupDriveSetting(kind, setting)) {
    setting.excludeSmallSelected = 0;
    SaveBackupDriveSetting(kind, setting);
  }
  LONGLONG minimum = -1;
  LONGLONG maximum = -1;
  if (!LoadBackupSizeLimits(kind, &minimum, &maximum))
    SaveBackupSizeLimits(kind, -1, -1);
  set.programFolderSelected = static_cast<int>(setting.programFolderSelected);
  set.windowsFolderSelected = static_cast<int>(setting.windowsFolderSelected);
  set.excludeSmallSelected = static_cast<int>(setting.excludeSmallSelected);
  set.extraOption = static_cast<int>(setting.extraOption);
  set.libraryFolderSelected = 0;
  // Bit 0 of the mask stands for A, so C is bit 2: a mask of 0x0C selects C and D. A and B get no
  // entry, whatever their bits say. Unselected letters are entered too, with 0.
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    const wchar_t root[4] = {letter, L':', L'\\', L'\0'};
    const int selected = (setting.driveMask >> (letter - L'A')) & 1;
    set.disks.push_back(CategoryDiskEntry{selected, root});
  }
  // Bytes become whole kilobytes, rounded down: 1536 gives 1, and 500 gives 0. The -1 used when no
  // limit is stored also ends as 0.
  set.excludeSmallKB = minimum > 0 ? static_cast<int>(minimum / 1024) : 0;
}

void CMainFrame::OnCreated()
{
  LoadSetOptions(kQuickSet);
  LoadSetOptions(kPersonalSet);
  CSkinMainWnd::OnCreated();

  BindStandardButton("butn_minwindows", kStandardMinimize);
  BindStandardButton("chck_maxwindows", kStandardMaximize);
  BindStandardButton("butn_close", kStandardClose);
  BindStandardButton("cata_9", kStandardDrag);
  BindStandardButton("butn_resize", kStandardResize);
  m_minWidth = kMainFrameWidth;
  m_minHeight = kMainFrameHeight;

  // The elements used again later are looked up once and held. One that the skin lacks stays null,
  // which is why each use tests it first. This has to come before UpdateLastBackupInfo and
  // Relayout, which work on these members.
  m_pageHost = Keep(FindElement("Panel3"));
  m_homePanel = Keep(FindElement("displaylayer"));
  m_backupTabArea = Keep(FindElement("cata_chckEBackup"));
  m_restoreTabArea = Keep(FindElement("cata_chckRestore"));
  m_backupTab = Keep(FindElement("chck_Ebackup"));
  m_restoreTab = Keep(FindElement("chck_restore"));
  m_backupContent = Keep(FindElement("Ebackup"));
  m_restoreContent = Keep(FindElement("restore"));
  m_lastBackupText = Keep(FindElement("view_data"));
  m_detailsButton = Keep(FindElement("butn_details"));

  UpdateLastBackupInfo();
  // The window starts on the backup side: the restore area is hidden and the backup tab ticked,
  // until a hover over a tab calls ShowTab.
  if (m_restoreTabArea)
    vep::ShowElement(m_restoreTabArea, 0);
  if (m_backupTab)
    vep::SetCheck(m_backupTab, 1);
  Relayout(1);
  if (VepObj maximize = FindElement("chck_maxwindows"))
    vep::SetCheck(maximize, 1);

  // The Size command leaves the system menu; the butn_resize grip bound above remains for
  // resizing.
  if (HMENU menu = GetSystemMenu(m_hWindow, FALSE))
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
  if (VepObj grip = FindElement("butn_resize"))
    vep::SetElementCursor(grip, VEP_CURSOR_NAMED, L"SizeNWSE");
  BindInternetMenu();
}

void CMainFrame::InitControls()
{
  CSkinMainWnd::InitControls();
  BindHomeChoices();
  Bind("butn_Home", VEP_EVENT_CLICK, &CMainFrame::OnHome);
  Bind("butn_help", VEP_EVENT_CLICK, &CMainFrame::OnHelpButton);
  Bind("cata_1135", VEP_EVENT_RELAYOUT, &CMainFrame::OnHomeRelayout);

  BindMenuCommands();
  BindDialogMenus();
}

int CMainFrame::IsMainWindow()
{
  if (CBackupApp* app = GetBackupApp())
    if (CBackupJob* job = app->GetJob())
      job->RequestStop();
  return 1;
}

// Locks or frees every way out together: the skin's buttons and menu, the flag, and the system
// menu's Close command. The grayed Close command is more than display, since OnCloseMessage reads
// it to decide whether the window may close. A new way to leave a page during a job has to be
// added here.
void CMainFrame::EnableNavigation(int enable)
{
  m_navigationEnabled = enable != 0;
  for (const char* name : {"butn_Home", "butn_close", "Menu1"})
    if (VepObj element = FindElement(name))
      vep::EnableElement(element, enable ? 1 : 0);
  if (HMENU menu = GetSystemMenu(m_hWindow, FALSE))
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

LRESULT CMainFrame::OnCloseMessage(UINT, WPARAM, LPARAM, BOOL& handled)
{
  HMENU menu = GetSystemMenu(m_hWindow, FALSE);
  // The system menu decides, and the flag counts only when the window has no such menu. Close must
  // stay in that menu: for an item that does not exist GetMenuState returns -1, whose bits include
  // MF_GRAYED, and the window would then refuse to close.
  const bool locked = menu ? (GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0 : !m_navigationEnabled;
  if (locked) {
    handled = TRUE;  // a job runs: the window stays
    return 0;
  }
  // The options are saved while the window can still tell a refused save;
  // the window closes all the same (the options dialog saved them before).
  if (CBackupApp* app = GetBackupApp()) {
    DWORD error = ERROR_SUCCESS;
    // After a failed save the flag stays false, so the destructor tries once more, this time
    // without a message.
    m_optionsSavedAtClose = app->SaveBackupOptions(&error) != 0;
    if (!m_optionsSavedAtClose) {
      wchar_t path[MAX_PATH] = {};
      GetBackupSettingFilePath(path);
      ShowFileNotSaved(path, error, m_hWindow);
    }
  }
  // Left unhandled on both outcomes of the save, so that the message goes on to the base class and
  // the window closes.
  handled = FALSE;
  return 0;
}

LRESULT CMainFrame::OnHelpCommand(WORD, WORD, HWND, BOOL& handled)
{
  ShowHelp();
  handled = FALSE;
  return 0;
}
