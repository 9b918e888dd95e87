/*
 * Sets up the launcher window and supplies its colours and painting. Initialisation binds the
 * controls, sets fonts, texts and background, stores the program folder and only then starts the
 * installers, which build their paths from it. The label colours are shared state: the mouse
 * handlers change them and OnCtlColor reads them when a label is redrawn. The background itself is
 * drawn by the base class, to which the message map passes what it does not list.
 */
#include "LauncherDlg.h"

#include "BackgroundLayout.h"
#include "LauncherRules.h"
#include "MediumLayout.h"
#include "resource.h"

#include "mfc/App.h"

// The zeroed m_labelColours equal kLabelNormalColour, RGB(0, 0, 0), so the labels start out as not
// highlighted and the first hover counts as a change.
UV_BEGIN_MESSAGE_MAP(CLauncherDlg, CBitmapBkDialog)
MapMouse<WM_MOUSEMOVE, &ThisClass::OnMouseMove>(), MapMouse<WM_LBUTTONDOWN, &ThisClass::OnLButtonDown>(),
    MapMouse<WM_LBUTTONUP, &ThisClass::OnLButtonUp>(),
    MapCtlColor<&ThisClass::OnCtlColor>(), MapPlain<WM_PAINT, &ThisClass::OnPaint>(),
    MapQueryDragIcon<&ThisClass::OnQueryDragIcon>(), MapPlain<WM_DESTROY, &ThisClass::OnDestroy>(),
    UV_END_MESSAGE_MAP()

        CLauncherDlg::CLauncherDlg(CWnd* parent)
    : CBitmapBkDialog(IDD_LAUNCHER_DIALOG, parent),
      m_labelColours{},
      m_bDragging(FALSE),
      m_nDragStartX(0),
      m_nDragStartY(0),
      m_hIcon(::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_whiteBrush(RGB(255, 255, 255))
{
}

void CLauncherDlg::DoDataExchange(CDataExchange* dx)
{
  CBitmapBkDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LABEL_BACKUP, m_labelBackup);
  DDX_Control(dx, IDC_LABEL_BONUS, m_labelBonus);
  DDX_Control(dx, IDC_LABEL_REGISTER, m_labelRegister);
  DDX_Control(dx, IDC_LABEL_GUIDE, m_labelGuide);
  DDX_Control(dx, IDC_GUIDE_CAPTION, m_guideCaption);
  DDX_Control(dx, IDC_READER_BADGE, m_readerBadge);
  DDX_Control(dx, IDC_LABEL_READER, m_labelReader);
  DDX_Control(dx, IDC_READER_NOTE, m_readerNote);
  DDX_Control(dx, IDC_LABEL_QUIT, m_labelQuit);
  DDX_Control(dx, IDC_LABEL_NONE, m_labelNone);
  DDX_Control(dx, IDC_PICTURE_BACKUP, m_pictureBackup);
  DDX_Control(dx, IDC_PICTURE_BONUS, m_pictureBonus);
  DDX_Control(dx, IDC_PICTURE_REGISTER, m_pictureRegister);
  DDX_Control(dx, IDC_PICTURE_GUIDE, m_pictureGuide);
  DDX_Control(dx, IDC_PICTURE_NONE, m_pictureNone);
  DDX_Control(dx, IDC_PICTURE_QUIT, m_pictureQuit);
  DDX_Control(dx, IDC_STATUS, m_status);
  DDX_Control(dx, IDC_TEXT_SPARE, m_textSpare);
  DDX_Control(dx, IDC_CHECK_FIRST, m_checkFirst);
  DDX_Control(dx, IDC_CHECK_SECOND, m_checkSecond);
  DDX_Control(dx, IDC_CHECK_THIRD, m_checkThird);
}

BOOL CLauncherDlg::OnInitDialog()
{
  // The base call comes first because it runs DoDataExchange, which binds the members to the
  // controls used below.
  CBitmapBkDialog::OnInitDialog();
  ModifyStyleEx(WS_EX_APPWINDOW, 0);

  // A negative height asks for a character height of 16 units, without the internal leading that a
  // positive cell height would include.
  m_labelFont.CreateFont(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  for (CWnd* label :
       {&m_labelGuide, &m_labelBackup, &m_labelBonus, &m_labelQuit, &m_labelNone, &m_labelRegister, &m_labelReader}) {
    // A control that was not bound has no window and is passed over.
    if (label->m_hWnd)
      label->SetFont(&m_labelFont, TRUE);
  }
  m_noteFont.CreateFont(-9, 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  if (m_readerNote.m_hWnd)
    m_readerNote.SetFont(&m_noteFont, TRUE);

  CString text;
  text.LoadString(IDS_STATUS_INITIAL);
  if (m_status.m_hWnd)
    m_status.SetWindowText(text);
  text.LoadString(IDS_LAUNCHER_TITLE);
  SetWindowText(text);

  SetBitmapMode(kBitmapStretch);
  SetBitmap(IDB_BACKGROUND);

  wchar_t modulePath[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
  std::wstring folder;
  // A path without a backslash leaves the folder empty. The dialog still opens after the message,
  // but StartMediumInstallers then returns at once and MediumPath gives no path to launch.
  if (!ProgramFolderFromModulePath(modulePath, folder))
    AfxMessageBox(L"Invalid program name!", MB_OK);
  m_strProgramFolder = CString(folder);

  // The template has no position of its own: the dialog opens in the
  // middle of the screen.
  CenterWindow();
  StartMediumInstallers();
  return TRUE;
}

// Quit ends the modal dialog through this call, after its work on the autorun file.
void CLauncherDlg::OnOK() { CBitmapBkDialog::OnOK(); }

CRect CLauncherDlg::ControlRect(int id) const
{
  CRect rect;
  if (CWnd* control = GetDlgItem(id)) {
    control->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the mouse handlers compare the rectangle
    // with client points.
    ScreenToClient(&rect);
  }
  return rect;
}

HBRUSH CLauncherDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
  CBitmapBkDialog::OnCtlColor(dc, control, kind);
  if (kind == CTLCOLOR_EDIT) {
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
  } else if (kind == CTLCOLOR_STATIC) {
    const int id = control ? control->GetDlgCtrlID() : 0;
    // The label ids run from 1001 to 1007 and index the seven colours directly: label 1005 uses
    // entry 4. A label id outside this range would need its own storage.
    if (id >= IDC_LABEL_BACKUP && id <= IDC_LABEL_QUIT)
      dc->SetTextColor(m_labelColours[id - IDC_LABEL_BACKUP]);
    dc->SetBkMode(TRANSPARENT);
  }
  // Windows goes on using the brush after this handler returns and does not delete it, so it has
  // to be a member and not a local object.
  return m_whiteBrush;
}

void CLauncherDlg::OnPaint()
{
  if (!IsIconic()) {
    CBitmapBkDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  // A minimised window has no dialog content to paint, so its background is erased for the icon
  // first and the icon is drawn on top.
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int iconWidth = ::GetSystemMetrics(SM_CXICON);
  const int iconHeight = ::GetSystemMetrics(SM_CYICON);
  CRect client;
  GetClientRect(&client);
  // The added 1 rounds an odd remainder up: a client 41 wide with an icon 32 wide gives (41 - 32 +
  // 1) / 2 = 5.
  dc.DrawIcon((client.Width() - iconWidth + 1) / 2, (client.Height() - iconHeight + 1) / 2, m_hIcon);
}

HCURSOR CLauncherDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CLauncherDlg::OnDestroy()
{
  CBitmapBkDialog::OnDestroy();
  m_labelFont.DeleteObject();
  m_noteFont.DeleteObject();
}
