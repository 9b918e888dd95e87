/*
 * Lets the user check files in a tree of folders, with the selected folder's files listed beside
 * it and a running count of what is checked. The constructor wires the skin's handlers, creates
 * both native controls and leaves them hidden until OnShow. A change of mode or filters makes the
 * tree count again; its worker's posted messages reach OnHookedMessage, which refreshes the
 * counters while the page is shown. CollectFiles later hands the checked files to a backup, and
 * m_scheduleMode chooses where Next, Back and Cancel lead.
 */
#include "BackupSelectPage.h"

#include <cstring>

#include "BackupApp.h"
#include "BackupJob.h"
#include "Format.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "SelectionCollector.h"
#include "ShellHelper.h"
#include "UiTextIds.h"

namespace {

// In the order of the Element enum, since SetUpControls pairs name i with m_elements[i]: the fifth
// name, cata_7, becomes kTreeArea. An entry added to one must go at the same place in the other.
const char* const kElementNames[] = {"vscrl_browser1", "hscrl_browser1", "vscrl_browser2", "hscrl_browser2", "cata_7",
                                     "cata_8",         "view_filenum",   "view_filesize",  "butn_next"};

// Turns position and size into edges: an element at 10, 20 of 300 by 200 gives 10, 20, 310, 220. A
// missing element or a failed query gives an empty rectangle.
RECT ElementRect(VepObj element)
{
  POINT at = {};
  SIZE size = {};
  if (!element || !vep::GetElementPosition(element, &at) || !vep::GetElementSize(element, &size))
    return RECT{0, 0, 0, 0};
  return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

}  // namespace

CBackupSelectPage::CBackupSelectPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  SetUpControls();
}

CBackupSelectPage::~CBackupSelectPage()
{
  // The worker is stopped first, while the tree and list still exist. The two controls point at
  // each other, and m_list, declared after m_tree, is destroyed before it, so the links are cut
  // before either goes.
  m_tree.StopSizeWorker();
  UnhookWindow();
  m_tree.fileList = nullptr;
  m_list.tree = nullptr;
}

void CBackupSelectPage::SetUpControls()
{
  if (!m_pageRoot)
    return;
  if (CBackupJob* job = GetBackupAppJob()) {
    const bool full = job->IsFullBackup();
    if (VepObj radio = vep::FindElement(m_pageRoot, "rado_fullbackup"))
      vep::SetRadio(radio, full ? 1 : 0);
    if (VepObj radio = vep::FindElement(m_pageRoot, "rado_incrementalbackup"))
      vep::SetRadio(radio, full ? 0 : 1);
    m_tree.archiveMode = full ? 0 : 2;
  }
  m_handlers.Add("butn_back", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnBack(); });
  m_handlers.Add("butn_cancel", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnCancel(); });
  m_handlers.Add("butn_next", VEP_EVENT_CLICK, [this](VepObj, intptr_t) { OnNext(); });
  m_handlers.Add("splt_1", VEP_EVENT_CHANGED, [this](VepObj, intptr_t) {
    if (m_list.GetHwnd()) {
      RedrawWindow(m_list.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      m_list.RedrawHeader();
    }
    if (m_tree.GetHwnd())
      RedrawWindow(m_tree.GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  });
  m_handlers.Add("cata_1", VEP_EVENT_RELAYOUT,
                 [this](VepObj, intptr_t) { PlaceOverElement(m_list.GetHwnd(), m_elements[kListArea]); });
  m_handlers.Add("cata_5", VEP_EVENT_RELAYOUT,
                 [this](VepObj, intptr_t) { PlaceOverElement(m_tree.GetHwnd(), m_elements[kTreeArea]); });
  m_handlers.Add("radg_type", VEP_EVENT_RADIO_CHANGED, [this](VepObj, intptr_t argument) {
    SetArchiveMode(ArchiveModeOfRadio(reinterpret_cast<const char*>(argument)));
  });
  m_handlers.Register(m_pageRoot);
  HookWindow(MainWindow());
  for (int i = 0; i < kElementCount; ++i)
    m_elements[i] = vep::FindElement(m_pageRoot, kElementNames[i]);
  HWND main = MainWindow();
  if (!main)
    return;
  // The counters, the collection and a scheduled run of the same selection
  // all filter by the file types of the options.
  if (CBackupApp* app = GetBackupApp())
    m_tree.filterLists = &app->GetBackupSelection().filters;
  if (m_tree.Create(main, GetSystemImageList(FALSE), ElementRect(m_elements[kTreeArea]), kTreeControlId)) {
    m_tree.fileList = &m_list;
    m_tree.CWindowScrollBinder::Attach(m_elements[kTreeHorizontal], m_elements[kTreeVertical], m_tree.GetHwnd());
  }
  if (m_list.Create(main, GetSystemImageList(TRUE), GetSystemImageList(FALSE), ElementRect(m_elements[kListArea]),
                    kFileListControlId)) {
    m_list.tree = &m_tree;
    m_list.Attach(m_elements[kListHorizontal], m_elements[kListVertical], m_list.GetHwnd());
  }
  m_tree.Initialize();
  if (m_tree.GetHwnd())
    ShowWindow(m_tree.GetHwnd(), SW_HIDE);
  if (m_list.GetHwnd())
    ShowWindow(m_list.GetHwnd(), SW_HIDE);
}

void CBackupSelectPage::RecountWhenFiltersChanged()
{
  // Loads the options' lists into a temporary filter and compares them with the lists the tree
  // holds; with equal lists, a return to the page costs no new count.
  CSelectionFilter current;
  current.LoadFilterLists(m_tree.filterLists);
  if (current.includeList != m_tree.includeList || current.excludeList != m_tree.excludeList)
    m_tree.NotifySelectionChanged(1);
}

void CBackupSelectPage::OnShow()
{
  Show();
  RecountWhenFiltersChanged();
  ShowRootWhenNothingSelected();
  if (HWND tree = m_tree.GetHwnd()) {
    PlaceOverElement(tree, m_elements[kTreeArea]);
    ShowWindow(tree, SW_SHOW);
  }
  if (HWND list = m_list.GetHwnd()) {
    PlaceOverElement(list, m_elements[kListArea]);
    ShowWindow(list, SW_SHOW);
  }
  // Posted even when no count was started, so that the counters are drawn from the tree's present
  // sums; OnHookedMessage takes it because the page is shown by then.
  PostMessageW(MainWindow(), WM_FILESEL_SIZEDONE, 0, 0);
}

void CBackupSelectPage::OnHide()
{
  if (m_tree.GetHwnd())
    ShowWindow(m_tree.GetHwnd(), SW_HIDE);
  if (m_list.GetHwnd())
    ShowWindow(m_list.GetHwnd(), SW_HIDE);
  Hide();
}

void CBackupSelectPage::SetArchiveMode(int mode)
{
  // The radios of this page and of the settings page both end here, so choosing the mode already
  // set must not start another count. The job only knows full or not: mode 0 stores true, mode 2
  // false.
  if (static_cast<int>(m_tree.archiveMode.load()) == mode)
    return;
  m_tree.archiveMode = mode;
  if (CBackupJob* job = GetBackupAppJob())
    job->SetFullBackup(mode == 0);
  m_tree.NotifySelectionChanged(1);
}

bool ShowSelectionCounts(const CFileSelectionTree& tree, VepObj files, VepObj bytes)
{
  // The count's end message may come after a page was shown with a count in
  // progress, or a page may post one of its own: the tree says whether the
  // sums are final.
  const bool done = tree.countRunning.load() == 0;
  std::wstring count;
  FormatNumberGrouped(static_cast<LONGLONG>(tree.selectedFiles.load()), count);
  SetTextIfPresent(files, count.c_str());
  wchar_t size[kFormatBufferChars] = L"";
  FormatByteSize(static_cast<LONGLONG>(done ? tree.selectedBytes.load() : tree.largestPartialSum.load()), size);
  SetTextIfPresent(bytes, size);
  return done;
}

int ArchiveModeOfRadio(const char* name) { return name && std::strcmp(name, "rado_fullbackup") == 0 ? 0 : 2; }

void CBackupSelectPage::ShowCounts() { ShowSelectionCounts(m_tree, m_elements[kFileCount], m_elements[kFileSize]); }

void CBackupSelectPage::OnNext()
{
  // A count that has started again has not met a file yet: its end decides.
  if (!m_tree.anyFilePassed.load())
    if (HANDLE counting = m_tree.ThreadHandle())
      WaitPumpingMessages(counting, 30000);
  if (!m_tree.anyFilePassed.load()) {
    ShowGeneralMessage(kNoFilesFoundText, 0, kMsgStyleInformation);
    return;
  }
  m_frame->ShowPage(m_scheduleMode ? kPageAdvancedScheduleSettings : kPageBackupSettings);
}

void CBackupSelectPage::OnBack() { m_frame->ShowPage(m_scheduleMode ? kPageScheduleBackup : kPageHome); }

// Stopping the job's search comes first in both modes. A schedule returns before DropSelection and
// so keeps its checks; otherwise home is shown before the reset, which may wait for a running
// count.
void CancelBackupChoices(CMainFrame* frame, bool scheduleMode, CBackupSelectPage* selection)
{
  if (CBackupJob* job = GetBackupAppJob())
    job->RequestStop();
  if (scheduleMode) {
    frame->ShowPage(kPageScheduleBackup);
    return;
  }
  frame->ShowPage(kPageHome);
  if (selection)
    selection->DropSelection();
}

void CBackupSelectPage::OnCancel() { CancelBackupChoices(m_frame, m_scheduleMode != 0, this); }

void CBackupSelectPage::DropSelection()
{
  // The reset waits for the count while dispatching messages, so this page
  // may be shown again meanwhile: its counters follow the reset afterwards.
  m_tree.ResetContents();
  if (IsShown())
    ShowRootWhenNothingSelected();
  PostMessageW(MainWindow(), WM_FILESEL_SIZEDONE, 0, 0);
}

void CBackupSelectPage::ShowRootWhenNothingSelected()
{
  // Does nothing with a selection in place, so a return to the page keeps the user's folder. A
  // tree without a root item empties the list instead, so that no files of a former folder stay in
  // it.
  HWND tree = m_tree.GetHwnd();
  if (!tree || TreeView_GetSelection(tree))
    return;
  if (HTREEITEM root = TreeView_GetRoot(tree)) {
    TreeView_SelectItem(tree, root);
    m_list.Fill(root);
  } else {
    m_list.DeleteAllItems();
  }
}

int CBackupSelectPage::CollectFiles(FoundFileLists& lists)
{
  CSelectionCollector collector(m_tree);
  return collector.CollectFiles(lists);
}

bool CBackupSelectPage::OnHookedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
  result = 0;
  switch (message) {
    case WM_FILESEL_SIZEDONE:
    // The settings page hooks the same window and handles the same two messages: a hidden page
    // returns false so that the shown one can take them.
    case WM_FILESEL_SIZEPROGRESS:
      if (!IsShown())
        return false;
      ShowCounts();
      return true;
    case WM_FILESEL_CHECKCHANGING:
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (!header)
        return false;
      if (!header->hwndFrom && header->idFrom == static_cast<UINT_PTR>(-1) && header->code == static_cast<UINT>(-16)) {
        m_tree.NotifySelectionChanged(1);
        return false;  // the settings page counts on the same notice
      }
      bool handled = false;
      // The GetHwnd tests keep a notice without a sender window from matching a control that was
      // never created, as null would equal null. A notice from neither control stays unhandled.
      if (m_tree.GetHwnd() && header->hwndFrom == m_tree.GetHwnd())
        result = m_tree.OnNotify(header, &handled);
      else if (m_list.GetHwnd() && header->hwndFrom == m_list.GetHwnd())
        result = m_list.OnNotify(header, &handled);
      return handled;
    }
    default:
      return false;
  }
}

CScheduleBackupSelectPage::CScheduleBackupSelectPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot,
                                                     VepObj homePanel)
    : CBackupSelectPage(frame, pageHost, pageRoot, homePanel)
{
  ShowNamed(m_pageRoot, "view_process_name3", 1);
  ShowNamed(m_pageRoot, "view_process_name6", 1);
  ShowNamed(m_pageRoot, "hcata", 0);
  // Set after the base constructor has wired the page; the button handlers read the mode at each
  // click, so setting it this late is enough.
  SetScheduleMode();
}
