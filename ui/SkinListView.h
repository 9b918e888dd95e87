// The base of our report lists over skin scroll bars: a list-view control
// whose messages the object handles, with the binder of its skin bars, a
// skinned sort header, the sort column and direction and the row icons. On
// every resize the list fits its columns; the Delete key is posted to the
// parent as the message the list was made with. Everything runs on the thread
// that owns the list window (the UI thread).
//
// Lifetime: a derived list destroys its window in its own destructor, while
// its handlers still run; this base then destroys the row icons.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ScrollBinder.h"
#include "SkinCtrl.h"
#include "atl/MessageMap.h"

class CSkinListView : public atl::CWindowImplRoot {
 public:
  // deleteKeyMessage is posted to the parent, with zero parameters, when the
  // Delete key goes down in the list.
  explicit CSkinListView(UINT deleteKeyMessage) : m_deleteKeyMessage(deleteKeyMessage) {}
  ~CSkinListView() override;
  CSkinListView(const CSkinListView&) = delete;
  CSkinListView& operator=(const CSkinListView&) = delete;

  // Sets the columns' widths for the list's width and texts.
  virtual void FitColumns() = 0;

  BEGIN_MSG_MAP(CSkinListView)
  MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
  MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
  MESSAGE_HANDLER(WM_SIZE, OnSize)
  END_MSG_MAP()

 protected:
  // Posts the message, with zero parameters, to the list window's parent.
  void PostToParent(UINT message) const;
  // Shows the sort column and direction in the header.
  void ShowSortIndicator();

  CListScrollBinder m_scrollBinder;
  // Bound to the list's own header, which goes with the list window.
  CSortHeaderCtrl m_header;
  int m_ascending = 1;
  int m_sortColumn = 0;
  HIMAGELIST m_icons = nullptr;

 private:
  LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnNcCalcSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  UINT m_deleteKeyMessage;
};
