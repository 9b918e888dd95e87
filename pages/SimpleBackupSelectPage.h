// The personal-documents category pages: the first page of a
// personal-documents backup and of a new personal-documents schedule. A scrolling list of the personal set's
// categories, built from copies of three skin templates (check box, name
// button, delete button) in three column containers: a copy's tag is its row
// number, and row k shows the category first row + k. The name opens the
// category's file-type list; categories the user made can be deleted; a new
// one is added with the category editor. Every change is stored at once.
//
// Threads: UI thread only; all input arrives as element events.
#pragma once

#include "WizardPage.h"

#include <windows.h>

#include <deque>

class CategoryTree;

class CSimpleBackupSelectPage : public CWizardPage {
 public:
  CSimpleBackupSelectPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
  ~CSimpleBackupSelectPage() override;

  void OnShow() override;

  // Lays the rows out for the list's height (force: even when it did not change).
  void Relayout(int force);
  void RefreshRows();
  // A category's name button is as wide as its name (the skin's buttons
  // centre their text): the name stands beside its check box.
  void FitNameToText(VepObj name);
  int GetFirstRow() const { return m_firstRow; }

  static int OnBackOrCancel(VepObj element, int code, intptr_t argument, void* context);
  static int OnNext(VepObj element, int code, intptr_t argument, void* context);
  static int OnAddCategory(VepObj element, int code, intptr_t argument, void* context);
  static int OnListAreaEvent(VepObj element, int code, intptr_t argument, void* context);
  static int OnTypeRadio(VepObj element, int code, intptr_t argument, void* context);
  static int OnScroll(VepObj element, int code, intptr_t argument, void* context);
  static int OnRowCheck(VepObj element, int code, intptr_t argument, void* context);
  static int OnRowEdit(VepObj element, int code, intptr_t argument, void* context);
  static int OnRowDelete(VepObj element, int code, intptr_t argument, void* context);

 protected:
  int m_scheduleMode = 0;

 private:
  enum Column { kCheckColumn, kNameColumn, kDeleteColumn, kColumnCount };

  void InitControls();
  void SetUpScrollBar(int visibleRows, int count);
  void EnsureRowCopies(int rows);
  void ScrollToEnd();
  void AddCategory();
  void DeleteRow(int row);
  void EditRow(VepObj element, int row);
  std::deque<CategoryTree>* Categories() const;
  static int RowOfElement(VepObj element);

  VepObj m_listArea = nullptr;
  VepObj m_columns[kColumnCount] = {};
  VepObj m_templates[kColumnCount] = {};
  VepObj m_scrollBar = nullptr;
  int m_firstRow = 0;
  int m_lastListHeight = 0;
  HCURSOR m_handCursor = nullptr;
};

class CSchedulePersonalDocPage : public CSimpleBackupSelectPage {
 public:
  CSchedulePersonalDocPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel);
};
