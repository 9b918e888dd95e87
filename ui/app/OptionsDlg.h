// The options dialog on "options.aui": for the quick and the personal
// category set the folder options, the small-file limit and the disks to
// search, and the advanced backup's file-type filter (an include and an
// exclude list and the choice between them). OK writes the category sets,
// the drive settings and size limits, the filter file and the two extension
// list files; Cancel changes nothing. UI thread only, with COM initialised.
#pragma once

#include "BackupSelection.h"
#include "DriveListView.h"
#include "SkinDialog.h"

constexpr const wchar_t kOptionsSkin[] = L"options.aui";
constexpr UINT kQuickDriveListId = 101;
constexpr UINT kPersonalDriveListId = 106;
// The notice to the main window that the options changed: WM_NOTIFY with
// wParam -1 and a header of no window, id -1 and this code.
constexpr UINT kOptionsChangedCode = static_cast<UINT>(-16);

// Tabs of the dialog.
enum OptionsTab { kTabQuick = 0, kTabPersonal = 1, kTabFileTypes = 2 };

class COptionsDlg : public CSkinDialogBase {
 public:
  explicit COptionsDlg(CBackupSelection& selection);
  ~COptionsDlg() override;

  BEGIN_MSG_MAP(COptionsDlg)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  CHAIN_MSG_MAP(CSkinDialogBase)
  END_MSG_MAP()

  void InitControls() override;
  void OnCreated() override;
  // OK: saves everything, then ends with 0.
  void EndDialogOk() override;
  void OnClosing() override;

  void ShowTab(int tab);
  void SetIncludeMode(int mode);
  void UpdateRemoveButton();
  void UpdateSizeEdit(int personal);
  void LoadQuickOptions(int defaults);
  void LoadPersonalOptions(int defaults);
  void AddFileType();
  void RemoveFileType();
  // Saves every store; 0 (and the user told) when the file-type lists could
  // not be written.
  int SaveOptions();

  int CurrentTab() const { return m_tab; }
  // The include list unless "rado_exclude" is set, else the exclude list;
  // null when the skin lacks "radg1" or "rado_include".
  VepObj ActiveList();
  // 0 while "rado_exclude" is set, else 1 (also while neither is set).
  int ChosenIncludeMode();
  // "rado_include" set only while its list holds a type (the include mode with
  // an empty list filters nothing); the exclude mode is left as it is.
  void ShowIncludeModeInForce();
  CDriveListView& QuickDrives() { return m_quickDrives; }
  CDriveListView& PersonalDrives() { return m_personalDrives; }

 private:
  // The elements of one category set's tab.
  struct SetElements {
    const char* program;
    const char* windows;
    const char* library;
    const char* small;
    const char* size;
  };
  static const SetElements kQuickElements;
  static const SetElements kPersonalElements;

  void LoadSetOptions(const SetElements& names, const CategorySet& set, int defaults);
  void SaveSetOptions(const SetElements& names, const CDriveListView& drives, CategorySet& set);
  void CreateDriveList(CDriveListView& view, UINT id, const char* area, const char* horizontal, const char* vertical,
                       const CategorySet& set);
  void ShowNamed(const char* name, int show);
  int CheckOf(const char* name);
  void MoveDriveList(CDriveListView& view, VepObj area);

  int OnSizeCheckClick(VepObj element, intptr_t argument);
  int OnTabRadioClick(VepObj element, intptr_t argument);
  int OnTabGroupChanged(VepObj element, intptr_t argument);
  int OnIncludeGroupChanged(VepObj element, intptr_t argument);
  int OnIncludeRadioClick(VepObj element, intptr_t argument);
  int OnDriveAreaRelayout(VepObj element, intptr_t argument);
  int OnRemoveClick(VepObj element, intptr_t argument);
  int OnNewFormatClick(VepObj element, intptr_t argument);
  int OnRestoreQuickClick(VepObj element, intptr_t argument);
  int OnRestorePersonalClick(VepObj element, intptr_t argument);
  int OnClearListsClick(VepObj element, intptr_t argument);

  LRESULT OnNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  CBackupSelection& m_selection;
  // The filter file stood but could not be read when the dialog opened: the
  // lists shown are not the file's, and OK leaves the file as it is.
  bool m_filtersNotRead = false;
  int m_tab = kTabQuick;
  CDriveListView m_quickDrives;
  CDriveListView m_personalDrives;
  VepObj m_quickVertical = nullptr;
  VepObj m_quickHorizontal = nullptr;
  VepObj m_quickArea = nullptr;
  VepObj m_personalVertical = nullptr;
  VepObj m_personalHorizontal = nullptr;
  VepObj m_personalArea = nullptr;
};

// Opens the options dialog for the application's backup selection and, when
// it ends with OK, tells the main window. Nothing without an application.
void ShowOptionsDialog();
