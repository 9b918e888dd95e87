// The tri-state tree of the shell namespace on the advanced selection pages.
//
// Threads: everything here runs on the UI thread except Run (the size worker),
// which reads the items through messages sent to the tree window and the item
// records directly, and writes only the folder sizes and the totals.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "FileSelectionControl.h"
#include "FileSelectionItem.h"
#include "Owners.h"
#include "ScrollBinder.h"
#include "SelectionFilter.h"
#include "ShellHelper.h"
#include "WorkerThread.h"

class CFileBrowserListView;

// Application messages of the tree and its size worker.
enum : UINT {
  WM_FILESEL_RECOUNT = WM_APP + 3,        // to the tree itself; wParam 1: count again
  WM_FILESEL_SHELLNOTIFY = WM_APP + 4,    // from the shell
  WM_FILESEL_CHECKCHANGING = WM_APP + 5,  // to the parent: a check is about to change
  WM_FILESEL_SIZEPROGRESS = WM_APP + 6,   // to the parent: the count started or grew
  WM_FILESEL_SIZEDONE = WM_APP + 7,       // to the parent: the count ended
};

// What a backup makes of one item of the tree (CFileSelectionTree::StepOfItem):
// the one rule of the size worker and the collector. Below a folder checked
// as a whole (checked, or checked with something unchecked below it), a link
// to a folder and a folder holding an earlier backup's marker are passed over
// with everything below them that shares that check, however far the tree was
// opened; a check made inside such a folder (below an item shown mixed
// unchecked) still counts. A link checked itself is followed; an earlier
// backup checked itself is named as not read.
struct SelectionStep {
  bool countsRecords = false;  // its checked file records are backed up
  bool walksOnDisk = false;    // checked and never opened: the whole folder on disk is
  bool descends = false;       // its child items are looked at
  bool passedOver = false;     // not backed up, nor what below it shares its check
  bool named = false;          // the run names it, for why
  FolderPassOver why = FolderPassOver::kLinkBelow;
};

// Whether an entry of a folder with this parsing name and drive type (of
// GetDriveTypeW) may be listed: no archive that the shell shows as a folder,
// no floppy drive A: or B:, no network, CD-ROM or RAM drive, no removable
// drive unless the drive settings allow removable media, and a drive root only
// when the drive can hold a backup's sources.
bool IsListedNamespacePath(const std::wstring& path, UINT driveType);

// The filters the size worker applies (CSelectionFilter) are the tree's own
// fields: the page writes the archive mode, and the collector copies them.
// The skin's scroll bars stand in for the tree's own: the page attaches them
// through the CWindowScrollBinder base.
class CFileSelectionTree : public CNativeControlPart,
                           public CWindowScrollBinder,
                           public CShellHelper,
                           public CWorkerThread,
                           public CSelectionFilter {
 public:
  CFileSelectionTree();
  ~CFileSelectionTree() override;
  CFileSelectionTree(const CFileSelectionTree&) = delete;
  CFileSelectionTree& operator=(const CFileSelectionTree&) = delete;

  // --- used by the page ---
  HWND Create(HWND parent, HIMAGELIST systemImages, const RECT& rect, UINT controlId);
  int Initialize();
  void ResetContents();
  int NotifySelectionChanged(int restart);
  // The page forwards the tree's WM_NOTIFY here; returns the notification's result.
  LRESULT OnNotify(NMHDR* header, bool* handled);

  // --- used by the file list and the alias rules ---
  int ApplyCheckChange(HTREEITEM item);
  // Gives an item and its existing subtree an explicit state, then climbs.
  int ApplyCheckState(HTREEITEM item, FileCheckState state);
  int SyncAliasItems(HTREEITEM item, FileSelectionItem* record);
  void UpdateAncestors(FileCheckState changed, HTREEITEM item);
  int FindChildByRecord(HTREEITEM parent, const FileSelectionItem* record, HTREEITEM* found);
  int ToggleItemCheck(HTREEITEM item);
  int ChangeItemCheck(HTREEITEM item);

  virtual HTREEITEM FindItemByPidl(LPCITEMIDLIST absolute, int populate);
  virtual HTREEITEM FindChildByPidl(HTREEITEM parent, LPCITEMIDLIST absolute);
  int ExpandToPidl(LPCITEMIDLIST absolute, int noSelect, HTREEITEM* found, HTREEITEM* last);
  int SelectPath(const wchar_t* path, int noSelect, HTREEITEM* found, HTREEITEM* last);
  int PopulateChildren(HTREEITEM item);

  // Tree walking over the control (callable from any thread: sent messages).
  FileSelectionItem* GetRecord(HTREEITEM item) const;
  HTREEITEM GetRoot() const;
  HTREEITEM GetChild(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  FileCheckState GetShownState(HTREEITEM item) const;

  // The step of an item, given the step of the item above it (a default
  // step for the root). skipMarked: [USER] SupportBackupedFlag. Callable from
  // any thread.
  SelectionStep StepOfItem(HTREEITEM item, const SelectionStep& above, bool skipMarked) const;

  HTREEITEM GetMyComputerItem() const { return m_myComputerItem; }
  HTREEITEM GetMyDocumentsItem() const { return m_myDocumentsItem; }
  bool IsMyComputerPidl(LPCITEMIDLIST absolute);

  // --- size worker ---
  int StopSizeWorker();
  int RegisterShellNotify();
  void UnregisterShellNotify();

  // Fields the page, the list and the collector read and write directly.
  CFileBrowserListView* fileList = nullptr;
  // The application's extension filters (not owned), set by the page; null:
  // no list is in force. Read on the UI thread only, when a count starts.
  const FilterLists* filterLists = nullptr;
  std::atomic<uint64_t> selectedBytes{0};
  std::atomic<uint64_t> selectedFiles{0};
  std::atomic<uint64_t> largestPartialSum{0};
  std::atomic<uint32_t> anyFilePassed{0};
  // 1 from the moment a count is asked for until its sums are final; the
  // sizes above are partial meanwhile (selectedBytes may still read 0).
  std::atomic<uint32_t> countRunning{0};

  LRESULT ProcessControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;

 protected:
  DWORD Run() override;

 private:
  LRESULT OnRecount(WPARAM restart);
  LRESULT OnClick();
  bool OnKeyDown(WPARAM key);
  void OnSelectionChanged(HTREEITEM item);
  void OnGetDispInfo(NMTVDISPINFOW* info);
  void OnGetDispInfoA(NMTVDISPINFOA* info);

  void ClearTree();
  int AddDesktopRoot();
  void AddFolderItems(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST parentAbsolute);
  void AddFileRecords(HTREEITEM parent, IShellFolder* folder, LPCITEMIDLIST parentAbsolute);
  // One child of a folder's enumeration that the tree lists; its id lists
  // are owned until its record takes them.
  struct ListedChild {
    CItemIdList relative;
    CItemIdList absolute;
    std::wstring path;
    WIN32_FIND_DATAW entry = {};  // zero attributes for a folder that could not be found
  };
  enum class ChildKind { kFolder, kFile };
  // The next child of that kind the tree lists: a folder-like file (an
  // archive) is neither; special folders, what the namespace tests refuse
  // and, when they are skipped, hidden and system entries are passed over.
  bool NextListedChild(IEnumIDList* enumerator, IShellFolder* folder, LPCITEMIDLIST parentAbsolute, ChildKind kind,
                       ListedChild& child);
  // An entry is a special folder when its id list equals the folder's, or
  // when its parsing name does: a shell may hand out a special folder's list
  // in another form than its enumeration gives it (Control Panel below My
  // Computer), and the two then never compare equal.
  bool IsSpecialFolder(int index, LPCITEMIDLIST absolute, const std::wstring& path);
  bool IsSkippedSpecialFolder(LPCITEMIDLIST absolute, const std::wstring& path);
  bool IsAnySpecialFolder(LPCITEMIDLIST absolute, const std::wstring& path);
  void RememberItem(HTREEITEM item, HTREEITEM parent, LPCITEMIDLIST absolute, const std::wstring& path);
  void MarkDesktopArea();
  void SortChildren(HTREEITEM item);
  static int CALLBACK CompareChildren(LPARAM first, LPARAM second, LPARAM tree);

  void SetItemState(HTREEITEM item, FileCheckState state);
  void SetSubtreeState(HTREEITEM item, FileCheckState state);
  void SetChildCount(HTREEITEM item, int children);
  HTREEITEM InsertItem(HTREEITEM parent, FileSelectionItem* record, int children);

  // Alias synchronisation helpers.
  void SyncFromComputerSide(HTREEITEM item, FileSelectionItem* record);
  void SyncFromDesktopSide(HTREEITEM item, FileSelectionItem* record);
  void SetDesktopEntriesInside(const std::wstring& path, FileCheckState state);
  void SyncRootAppearances(HTREEITEM changed, const std::wstring& path, FileCheckState state);
  void ApplyToFoundOrFileRecord(HTREEITEM changed, HTREEITEM found, bool exact, const std::wstring& path,
                                FileCheckState state);
  HTREEITEM FindAliasForPath(const std::wstring& path, HTREEITEM start, bool* exact);

  // Size worker.
  int SumCheckedSizes(HTREEITEM item, const SelectionStep& step, uint64_t& accumulator);
  int SumItemSize(HTREEITEM item, const SelectionStep& step, uint64_t& accumulator);
  int SumItemFiles(const std::vector<FileSelectionItem*>& files, uint64_t& accumulator);
  // The worker's copy of a folder's file records: the UI thread may add a
  // folder's records (on its first expansion) while a count runs. Records
  // themselves live until the tree is cleared, which stops the worker first.
  std::vector<FileSelectionItem*> FilesOf(FileSelectionItem* folder) const;
  int SumFolderOnDisk(const std::wstring& path, uint64_t& accumulator);
  void CountPassingFile(uint64_t size, uint64_t& accumulator, uint64_t& lastPosted);
  bool StopRequested() const;
  void PostToParent(UINT message);
  void RaiseLargestPartialSum(uint64_t accumulator);
  // Posts a progress message unless one went out a moment ago; true when
  // posted. Worker thread.
  bool PostGrowth();

  HWND m_parent = nullptr;
  DWORD m_lastProgressTick = 0;  // worker thread
  bool m_skipMarked = true;      // worker thread: [USER] SupportBackupedFlag, read once a count
  HIMAGELIST m_checkImages = nullptr;
  CEventHandle m_stopEvent{true};
  HTREEITEM m_myComputerItem = nullptr;
  HTREEITEM m_myDocumentsItem = nullptr;
  HTREEITEM m_firstDesktopFolder = nullptr;
  HTREEITEM m_secondDesktopFolder = nullptr;
  CShellSettings m_shellSettings;
  ULONG m_notifyId = 0;
  CModule m_shellLibrary;
  FARPROC m_registerNotify = nullptr;
  FARPROC m_deregisterNotify = nullptr;
  std::wstring m_desktopPath;
  std::wstring m_myDocumentsPath;
  std::wstring m_commonDesktopPath;
  CItemIdList m_specialPidls[8];
  std::wstring m_specialPaths[8];  // their parsing names; empty when unknown
  mutable std::mutex m_filesLock;  // guards the file lists while they grow
};
