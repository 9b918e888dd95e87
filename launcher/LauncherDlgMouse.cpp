// The dialog's mouse handling: hover highlight, presses on the links, drag.

#include "LauncherDlg.h"

#include "LauncherRules.h"
#include "MediumLayout.h"
#include "resource.h"

#include "mfc/App.h"

#include "LauncherApp.h"

// Only the stored colour changes here; the label shows it when a repaint reaches OnCtlColor. The
// id must lie between 1001 and 1007, as it indexes m_labelColours unchecked.
int CLauncherDlg::HoverLabel(CPoint point, int labelId)
{
  COLORREF& colour = m_labelColours[labelId - IDC_LABEL_BACKUP];
  const int result = ApplyHover(PointInControl(ControlRect(labelId), point), colour);
  // The status text changes only when a highlight goes on, so it stays after the pointer leaves.
  // Label 1005 loads string IDS_STATUS_FIRST_LABEL + 4.
  if (result == kHoverChanged && colour == kLabelHighlightColour && m_status.m_hWnd) {
    CString status;
    status.LoadString(IDS_STATUS_FIRST_LABEL + (labelId - IDC_LABEL_BACKUP));
    m_status.SetWindowText(status);
  }
  return result;
}

BOOL CLauncherDlg::HitPicture(CPoint point, int pictureId)
{
  const bool inside = PointInControl(ControlRect(pictureId), point);
  if (pictureId == IDC_READER_BADGE && m_readerBadge.m_hWnd) {
    // The new picture goes onto the control before the old one is deleted.
    CBitmap next;
    next.LoadBitmap(inside ? IDB_READER_BADGE_HOT : IDB_READER_BADGE);
    HBITMAP previous = m_readerBadge.SetBitmap(next);
    // The first switch hands back the picture the template made.
    if (previous && previous != m_badgeBitmap)
      ::DeleteObject(previous);
    // Detach keeps the destructor of next from deleting the bitmap that the control now shows.
    m_badgeBitmap.Attach(next.Detach());
  }
  return inside ? TRUE : FALSE;
}

void CLauncherDlg::OnMouseMove(UINT flags, CPoint point)
{
  // One move changes at most one label. Going from label 1002 to 1001 lights 1001 and ends the
  // tests, so 1002 stays lit until the next move.
  const bool repaint = MouseMoveRepaints([&](int label) { return HoverLabel(point, label); },
                                         [&] { return HitPicture(point, IDC_READER_BADGE) != FALSE; });
  if (repaint) {
    Invalidate(FALSE);
  } else if (m_bDragging) {
    CRect window;
    GetWindowRect(&window);
    // The press point stays fixed because client coordinates move with the window. With the window
    // at (200, 100), a press at (50, 40) and the pointer at (60, 45), the new origin is (210,
    // 105).
    const POINT origin = DragWindowOrigin(window.TopLeft(), point, CPoint(m_nDragStartX, m_nDragStartY));
    SetWindowPos(nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  CBitmapBkDialog::OnMouseMove(flags, point);
}

void CLauncherDlg::OnLButtonDown(UINT flags, CPoint point)
{
  CWaitCursor wait;
  // A label counts as pressed only if it was highlighted before this test; one that lights up just
  // now returns kHoverChanged, though its picture can still make the hit.
  const LinkRow* link = FindPressedLink([&](int label) { return HoverLabel(point, label); },
                                        [&](int picture) { return HitPicture(point, picture) != FALSE; });
  if (!link) {
    if (!m_bDragging) {
      m_bDragging = TRUE;
      m_nDragStartX = point.x;
      m_nDragStartY = point.y;
      // Capture keeps the moves and the release coming to this window when the pointer leaves it
      // during a drag.
      SetCapture();
    }
  } else {
    switch (link->action) {
      case LinkAction::BonusInstaller:
        Launch(L"google\\googleinstaller.exe");
        break;
      case LinkAction::BackupSetup:
        Launch(L"HVBackup\\setup.exe");
        break;
      case LinkAction::Registration:
        OpenRegistrationPage();
        break;
      case LinkAction::UserGuide:
        Launch(UserGuideRelativePath(g_strLanguageFolder.Str()).c_str());
        break;
      case LinkAction::Nothing:
        break;
      case LinkAction::ReaderSetup:
        Launch(L"Acrobat\\setup.exe");
        break;
      case LinkAction::Quit:
        Quit();
        break;
    }
  }
  CBitmapBkDialog::OnLButtonDown(flags, point);
}

void CLauncherDlg::OnLButtonUp(UINT flags, CPoint point)
{
  if (m_bDragging) {
    m_bDragging = FALSE;
    ::ReleaseCapture();
  }
  CBitmapBkDialog::OnLButtonUp(flags, point);
}
