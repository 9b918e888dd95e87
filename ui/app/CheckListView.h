// A report list of one unlabelled column whose rows carry check boxes, laid
// over a skin area element. Ticking a row of a multiple selection ticks the
// whole selection. Everything runs on the thread that owns the list window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ScrollBinder.h"
#include "Vep.h"
#include "atl/MessageMap.h"

class CCheckListView : public atl::CWindowImplRoot {
 public:
  // checkMode nonzero: rows have check boxes. deleteEnabled nonzero: the
  // Delete key removes the selected rows.
  CCheckListView(int checkMode, int deleteEnabled);
  ~CCheckListView() override;

  // The list window, 0 when it could not be created. stateImages (may be
  // null) replaces the list's own check-box pictures in check mode.
  HWND Create(HWND parent, HIMAGELIST stateImages, VepObj area, UINT controlId, VepObj horizontalBar,
              VepObj verticalBar);
  // Inserts a row (checked in check mode); its index, or -1.
  int AddItem(int index, const wchar_t* text);
  void ToggleCheck(int row);
  bool IsChecked(int row) const;

  BEGIN_MSG_MAP(CCheckListView)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButtonDown)
  MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  if (m_horizontalBar != nullptr && m_verticalBar != nullptr &&
      m_scrollBinder.ProcessMessage(uMsg, wParam, lParam, lResult))
    return TRUE;
  END_MSG_MAP()

  VepObj Area() const { return m_area; }
  VepObj HorizontalBar() const { return m_horizontalBar; }
  VepObj VerticalBar() const { return m_verticalBar; }

 private:
  void SetupColumn();
  void SetRowCheck(int row, bool checked);
  void SelectAllRows();
  void DeleteSelectedRows();

  LRESULT OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  VepObj m_area = nullptr;
  VepObj m_horizontalBar = nullptr;
  VepObj m_verticalBar = nullptr;
  int m_checkMode;
  int m_deleteEnabled;
  CListScrollBinder m_scrollBinder;
  // Posted to the parent by address, so it outlives the call that posts it.
  NMHDR m_keyNotice = {};
};
