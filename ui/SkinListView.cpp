/*
 * Handles the messages of a skinned list: it refits columns on a resize, reports the Delete key to
 * the parent and lets the scroll binder take part in the frame calculation.
 */
#include "SkinListView.h"

CSkinListView::~CSkinListView()
{
  if (m_icons != nullptr)
    ImageList_Destroy(m_icons);
}

void CSkinListView::PostToParent(UINT message) const
{
  if (HWND parent = m_hWnd != nullptr ? GetParent(m_hWnd) : nullptr)
    PostMessageW(parent, message, 0, 0);
}

void CSkinListView::ShowSortIndicator() { m_header.SetSortIndicator(m_sortColumn, m_ascending ? TRUE : FALSE, TRUE); }

LRESULT CSkinListView::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
  if (wParam == VK_DELETE)
    PostToParent(m_deleteKeyMessage);
  // Even Delete stays unhandled, so message processing continues after the post.
  handled = FALSE;
  return 0;
}

LRESULT CSkinListView::OnSize(UINT, WPARAM, LPARAM, BOOL& handled)
{
  FitColumns();
  handled = FALSE;
  return 0;
}

LRESULT CSkinListView::OnNcCalcSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
  LRESULT result = 0;
  // The binder's answer decides whether the message counts as handled.
  handled = m_scrollBinder.ProcessMessage(message, wParam, lParam, result);
  return result;
}
