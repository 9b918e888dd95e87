#pragma once
// The launcher's dialog: link labels over a stretched background picture.
// At initialisation it starts the medium's driver and button-manager
// installers; its labels and pictures start the other installers, open the
// registration page and the user guide, and Quit restores the drive's
// autorun file. A press anywhere else drags the window.
// All of it runs on the UI thread.

#include "BitmapBkDialog.h"

#include "mfc/Gdi.h"
#include "mfc/String.h"
#include "mfc/Window.h"

class CLauncherDlg : public CBitmapBkDialog {
 public:
  explicit CLauncherDlg(CWnd* parent = nullptr);

  // kHoverNoChange, kHoverChanged or kHoverAlready for label `labelId`.
  int HoverLabel(CPoint point, int labelId);
  // Nonzero when the point lies in picture `pictureId`, shown or not; a test
  // of the reader badge also switches its picture to the highlighted one
  // inside and back outside.
  BOOL HitPicture(CPoint point, int pictureId);
  // Opens the file `relative` of the medium; a failure is shown.
  void Launch(const wchar_t* relative);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnDestroy();

  UV_DECLARE_MESSAGE_MAP()

 private:
  CRect ControlRect(int id) const;
  void StartMediumInstallers();
  void StartHiddenInstaller(const wchar_t* relative);
  void OpenRegistrationPage();
  void Quit();

  CString m_strProgramFolder;
  COLORREF m_labelColours[7];
  BOOL m_bDragging;
  int m_nDragStartX;
  int m_nDragStartY;

  CStatic m_labelBackup;      // 1001
  CStatic m_labelBonus;       // 1002
  CStatic m_labelRegister;    // 1006
  CStatic m_labelGuide;       // 1005
  CStatic m_guideCaption;     // 1024
  CStatic m_readerBadge;      // 1016
  CStatic m_labelReader;      // 1004
  CStatic m_readerNote;       // 1025
  CStatic m_labelQuit;        // 1007
  CStatic m_labelNone;        // 1003
  CStatic m_pictureBackup;    // 1012
  CStatic m_pictureBonus;     // 1010
  CStatic m_pictureRegister;  // 1013
  CStatic m_pictureGuide;     // 1014
  CStatic m_pictureNone;      // 1015
  CStatic m_pictureQuit;      // 1017
  CEdit m_status;             // 1020
  CStatic m_textSpare;        // 1008
  CButton m_checkFirst;       // 1011
  CButton m_checkSecond;      // 1018
  CButton m_checkThird;       // 1019

  HICON m_hIcon;
  CBrush m_whiteBrush;
  CBitmap m_badgeBitmap;
  CFont m_labelFont;
  CFont m_noteFont;
};
