// The restore program's window: the backup's name, time and comment, the tree
// of its drives, folders and files with check boxes, where the files go (their
// original places or a chosen folder), and the buttons that restore all or the
// checked part, open another backup-set file, stop and close. Messages of a
// load that failed, of progress and of the end show in its status line; the
// question before a file is replaced and the summary are dialogs of the
// resource library.
//
// Threads: UI thread only; the restore itself runs on a CRestoreRun worker.
#pragma once

#include "BackupContents.h"
#include "Owners.h"
#include "RestoreRun.h"
#include "RestoreTexts.h"

#include <commctrl.h>

#include <memory>

class CRestoreWindow {
 public:
  explicit CRestoreWindow(const CRestoreTexts& texts);
  ~CRestoreWindow();
  CRestoreWindow(const CRestoreWindow&) = delete;
  CRestoreWindow& operator=(const CRestoreWindow&) = delete;

  bool Create(int show);
  HWND Hwnd() const { return m_window; }
  // Shows the backup of the file, or says in the status line why it cannot.
  void OpenSetFile(const std::wstring& path);

 private:
  // Posted to itself: a check box of the tree was clicked; lParam the item.
  static constexpr UINT kCheckChangedMessage = WM_APP + 4;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  HWND AddControl(const wchar_t* className, UINT textId, DWORD style, int id, DWORD exStyle = 0);
  void Layout();
  void Paint();
  LRESULT OnControlColour(HDC dc, HWND control);
  void DrawButton(const DRAWITEMSTRUCT& item);
  void OnCommand(int id, int code);
  LRESULT OnNotify(const NMHDR& header);

  void ShowBackup();
  void ClearBackup();
  void FillTree();
  void SetCheckBelow(HTREEITEM item, bool checked);
  void OnCheckChanged(HTREEITEM item);
  // The check state of each entry of the tree's items from item on.
  void CollectChecked(HTREEITEM item, std::vector<bool>& checked) const;

  void BrowseForSetFile();
  void BrowseForFolder();
  void StartRestore(bool checkedOnly);
  // Asked once before a restore to the original places; true to go on.
  bool ConfirmOriginalPlaces(const std::vector<RestoreItem>& items);
  void OnProgress();
  void OnRestoreEnded();
  ReplaceAnswer AskReplace(const ReplaceQuestion& question);
  void ShowSummary(const RestoreOutcome& outcome);
  std::wstring ReasonText(const RestoreFailure& failure) const;
  void UpdateButtons();
  void SetStatus(const std::wstring& text, bool error);

  const CRestoreTexts& m_texts;
  HWND m_window = nullptr;
  CGdiObject m_font, m_boldFont, m_titleFont;
  CGdiObject m_bodyBrush, m_fieldBrush;
  CBackupContents m_contents;
  bool m_loaded = false;
  std::unique_ptr<CRestoreRun> m_run;
  bool m_closeWhenEnded = false;
  bool m_statusIsError = false;
  std::wstring m_setFile;
};
