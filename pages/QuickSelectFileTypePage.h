// The quick file-type pages: the first page of a quick backup and of a new
// quick schedule. The user ticks the photo, video and music categories of the quick
// set, may open each category's file-type list, and chooses full or
// incremental. Every toggle is stored at once; the page rebuilds what it shows
// from the category set and the job each time it is shown.
//
// Threads: UI thread only; all input arrives as element events.
#pragma once

#include "WizardPage.h"

#include <windows.h>

#include <string>

class CQuickSelectFileTypePage : public CWizardPage {
 public:
  CQuickSelectFileTypePage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CQuickSelectFileTypePage() override;

  void OnShow() override;

  // Both radio buttons and the job's full-backup flag.
  void SetFullBackup(int full);
  // The incremental radio button of any selection page's root (the quick,
  // personal-documents and advanced schedule selection pages share its name).
  static int IsIncremental(VepObj pageRoot);
  void EnableTypeButton(int index, int enable);
  // " *.JPG,*.PNG" of the category's selected extensions; empty without any.
  void UpdateTypeTooltip(int index);
  int IsScheduleMode() const { return m_scheduleMode; }

  static int OnBackOrCancel(VepObj element, int code, intptr_t argument, void* context);
  static int OnNext(VepObj element, int code, intptr_t argument, void* context);
  static int OnTypeButton(VepObj element, int code, intptr_t argument, void* context);
  static int OnCategoryCheck(VepObj element, int code, intptr_t argument, void* context);
  // Shared with the category pages: full or incremental from the radio group.
  static int OnTypeRadio(VepObj element, int code, intptr_t argument, void* context);

 protected:
  int m_scheduleMode = 0;

 private:
  void InitControls();
  void SyncCategoryControls();
  void OpenFileTypeList(int index);
  void ToggleCategory(int index, int state);
  static int CategoryOfElement(VepObj element, const char* const names[3]);

  HCURSOR m_handCursor = nullptr;
};

class CQuickSelectFileType1Page : public CQuickSelectFileTypePage {
 public:
  CQuickSelectFileType1Page(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};

// The selected extensions of a category's subtree as "*.A,*.B"; entries not
// selected are skipped with everything below them.
std::wstring BuildCategoryExtensionList(int categoryIndex);
// The name of the program's hand cursor, and the answer to a cursor query.
extern const wchar_t kHandCursorName[];
constexpr int kHandCursorResource = 112;
void AnswerCursorQuery(intptr_t argument, HCURSOR cursor);
// The full-backup flag of the job from a radio group's selection.
void ApplyTypeRadioSelection(intptr_t argument);
