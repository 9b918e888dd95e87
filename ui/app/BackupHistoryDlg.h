// The backup history: a modal skinned dialog that lists the backups the
// program made (one per backup-set file in the per-user folder "MyBackup"),
// shows the selected one, and restores it, deletes it from the history,
// relinks a backup whose target moved, or brings in a backup-set file from
// anywhere. Every change is applied to the list and the history files at
// once. UI thread only; the object lives on its caller's stack for the whole
// modal run and owns the list and the comment box.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "BackupFileListView.h"
#include "BackupSetFile.h"
#include "DriveSettings.h"
#include "ScrollEdit.h"
#include "SkinDialog.h"

constexpr const wchar_t kBackupHistorySkin[] = L"backuphistory.aui";
// The bitmap of the two row icons (unavailable, available) among the
// program's resources.
constexpr UINT kBackupRowIconsBitmap = 313;
// Characters the comment box takes.
constexpr int kCommentLimit = 1024;

// Messages of the dialog to itself.
constexpr UINT kHistoryLoad = WM_APP + 8;

class CBackupHistoryDlg : public CSkinDialogBase {
 public:
  // restoreMode 1: OK restores the selected backup; 0: details only.
  explicit CBackupHistoryDlg(int restoreMode);
  ~CBackupHistoryDlg() override;

  BEGIN_MSG_MAP(CBackupHistoryDlg)
  MESSAGE_HANDLER(kHistoryLoad, OnLoadHistory)
  MESSAGE_HANDLER(kBackupListSelectionChanged, OnShowSelection)
  MESSAGE_HANDLER(kBackupListActivated, OnActivated)
  MESSAGE_HANDLER(kBackupListDeleteKey, OnDeleteMessage)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  MESSAGE_HANDLER(WM_COMMAND, OnCommand)
  MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnControlColour)
  CHAIN_MSG_MAP(CSkinDialogBase)
  END_MSG_MAP()

  void InitControls() override;
  void OnCreated() override;
  void OnClosing() override;
  void EndDialogOk() override;

  virtual int OnDeleteButton(VepObj element, intptr_t argument);
  virtual int OnListAreaEvent(VepObj element, int code, intptr_t argument);
  virtual int OnCommentEvent(VepObj element, int code, intptr_t argument);
  virtual int OnRelinkButton(VepObj element, intptr_t argument);
  virtual int OnBrowseButton(VepObj element, intptr_t argument);
  virtual int OnCloseButton1(VepObj element, intptr_t argument);

  // The steps behind the buttons, after the file dialog gave a path.
  // Relinks the selected row to the backup-set file at chosen.
  void RelinkTo(const wchar_t* chosen);
  // Brings the backup-set file at chosen into the history.
  void BrowseTo(const wchar_t* chosen);
  // Restores the selected backup (a relink when it is not available).
  void RestoreSelected();
  // Asks, and on Yes deletes the selected backup's history file and row.
  void DeleteSelected();
  // Shows the selected backup in the three texts and the buttons.
  void ShowSelection();

  // Moves the record's target to the drive that now carries the identity its
  // drive letter had when the backup ran. Only a target of the form "X:" with
  // X in A to Z is relocated, and only when its own letter no longer carries
  // that identity: it goes to the first letter that carries the identity and
  // holds the backup's own backup-set file (destDudFile on that letter, with
  // the record's GUID), and destDudFile moves along; a set file that lay on
  // another drive keeps the record where it is. 1 when the record changed.
  static int RelocateDrive(BackupSetRecord& record, const BackupDriveSetting& drives);
  // The folder of a chosen file: drive and directory ("\\server\share\dir\"
  // for a network path).
  static std::wstring FolderOfFile(const wchar_t* path);
  // A path in folder for a file named like `name` that does not exist yet:
  // the name itself, else its stem with 1, 2, ... before the extension.
  // Empty when no free name was found.
  static std::wstring UniqueFileIn(const std::wstring& folder, const wchar_t* name);

  CBackupFileListView& GetList() { return m_list; }
  int IsRestoreMode() const { return m_restoreMode; }
  BackupDriveSetting& GetDrives() { return m_drives; }
  const CScrollEdit& GetCommentBox() const { return m_comment; }

 private:
  enum Element {
    kFolderSource,
    kSourceVerticalBar,
    kSourceHorizontalBar,
    kRelinkNote,
    kBackupName,
    kBackupLocation,
    kOkButton,
    kCancelButton,
    kCloseButton1,
    kTitle,
    kComment,
    kCommentBar,
    kDeleteButton,
    kRelinkButton,
    kBrowseButton,
    kElementCount
  };

  void FindElements();
  void AttachComment();
  void MeasureCharacter();
  void LoadHistory();
  void ShowNoSelection();
  void SetWrappedText(VepObj element, const wchar_t* text);
  void PlaceList();
  void SyncCommentBar();
  // The open-file dialog; the chosen path, or empty after Cancel.
  std::wstring AskForBackupSetFile(UINT titleId, bool withDefaultExtension);
  // Replaces the row's record by the chosen file's, writes the history file
  // at the row's place and marks the row available.
  void RelinkRow(int row, const BackupSetRecord& chosenRecord, const wchar_t* chosen);
  // The backup-set file the user chose; null, once the user was told, when it
  // cannot be read (wholeOnly: when it does not read whole).
  std::unique_ptr<BackupSetRecord> ReadChosenSet(const wchar_t* chosen, bool wholeOnly) const;
  // Whether a row other than row holds the backup with this GUID text.
  bool OtherRowLists(int row, const wchar_t* guidText) const;

  LRESULT OnLoadHistory(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnShowSelection(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnActivated(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnDeleteMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // The read-only comment box keeps the white of a text field.
  LRESULT OnControlColour(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  CBackupFileListView m_list;
  int m_restoreMode;
  CScrollEdit m_comment;
  VepObj m_elements[kElementCount] = {};
  int m_charWidth = 0;
  int m_charHeight = 0;
  BackupDriveSetting m_drives{};
};
