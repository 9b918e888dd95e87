/*
 * Sets up, lays out and paints the restore program's window and turns its messages and clicks into
 * actions. Create makes the fonts and brushes, then the window, whose WM_CREATE builds the
 * controls; WindowProc ties the object to the handle and passes messages to OnMessage, which hands
 * them to the painting, command and restore handlers. A set m_run means a restore is under way: it
 * blocks the commands that would change the backup or start another, and turns a close into a
 * stop. The worker's questions arrive as messages too, so they are answered only while this thread
 * pumps them.
 */
#include "RestoreWindow.h"

#include "RestoreIds.h"
#include "RestorePalette.h"

#include <commctrl.h>

namespace {

constexpr int kHeaderHeight = 64;
constexpr int kMargin = 16;
constexpr int kLabelWidth = 110;
constexpr int kButtonHeight = 28;
// The smallest size the window can be given, with every control still in sight.
constexpr int kMinimumWidth = 600;
constexpr int kMinimumHeight = 560;
// The size the window opens at, in the middle of the work area.
constexpr int kStartWidth = 720;
constexpr int kStartHeight = 640;

HFONT MakeFont(int heightChange, int weight)
{
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  // A negative lfHeight is a character height, a positive one a cell height, so a larger font lies
  // further from zero either way: with a change of 6, -12 becomes -18 and 12 becomes 18.
  if (font.lfHeight < 0)
    font.lfHeight -= heightChange;
  else
    font.lfHeight += heightChange;
  font.lfWeight = weight;
  return CreateFontIndirectW(&font);
}

// An id without a control is skipped. Layout's subtractions can go below zero in a small window;
// such a width or height becomes 0.
void Place(HWND window, int id, int x, int y, int width, int height)
{
  if (HWND control = GetDlgItem(window, id))
    MoveWindow(control, x, y, width > 0 ? width : 0, height > 0 ? height : 0, TRUE);
}

// How much taller the title's font is than the text's.
constexpr int kTitleFontGrowth = 6;

// These buttons are drawn in the primary colours and, while enabled, in bold.
bool IsPrimaryButton(int id) { return id == IDC_RESTORE_ALL || id == IDC_RESTORE_CHECKED; }

}  // namespace

CRestoreWindow::CRestoreWindow(const CRestoreTexts& texts) : m_texts(texts) {}

// Destroying the run asks the worker to stop and waits for its thread, so this can block until
// RunRestore returns.
CRestoreWindow::~CRestoreWindow() { m_run.reset(); }

bool CRestoreWindow::Create(int show)
{
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &CRestoreWindow::WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(m_texts.Module(), MAKEINTRESOURCEW(IDI_RESTORE));
  wc.lpszClassName = RESTORE_WINDOW_CLASS;
  RegisterClassExW(&wc);

  // Fonts and brushes must exist before CreateWindowExW: during that call WM_CREATE already gives
  // the fonts to the controls.
  m_font.Reset(MakeFont(0, FW_NORMAL));
  m_boldFont.Reset(MakeFont(0, FW_BOLD));
  m_titleFont.Reset(MakeFont(kTitleFontGrowth, FW_BOLD));
  m_bodyBrush.Reset(CreateSolidBrush(palette::kBody));
  m_fieldBrush.Reset(CreateSolidBrush(palette::kField));

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Half of the space left over goes before the window: a work area from 0 to 1920 gives x = (1920
  // - 720) / 2 = 600.
  const int x = work.left + ((work.right - work.left) - kStartWidth) / 2;
  const int y = work.top + ((work.bottom - work.top) - kStartHeight) / 2;
  // A work area smaller than the window gives a negative position, as (600 - 640) / 2 = -20, which
  // is raised to 0 so that the title bar stays in reach. The last argument reaches WindowProc as
  // lpCreateParams.
  m_window = CreateWindowExW(0, RESTORE_WINDOW_CLASS, m_texts.Get(IDS_TITLE).c_str(),
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x > 0 ? x : 0, y > 0 ? y : 0, kStartWidth,
                             kStartHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!m_window)
    return false;
  ClearBackup();
  ShowWindow(m_window, show);
  UpdateWindow(m_window);
  return true;
}

LRESULT CALLBACK CRestoreWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // The handle is stored here and not only from CreateWindowExW's result, because WM_CREATE and
  // WM_SIZE arrive before that call returns and their handlers use m_window.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CRestoreWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CRestoreWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as the first WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is
  // tied to the window yet.
  if (!self)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

// A textId of 0 makes a control without text. The 10 by 10 size is only a start; Layout gives each
// control its place. For a child window the menu argument carries the control's id.
HWND CRestoreWindow::AddControl(const wchar_t* className, UINT textId, DWORD style, int id, DWORD exStyle)
{
  const std::wstring text = textId ? m_texts.Get(textId) : std::wstring();
  HWND control =
      CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, m_window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
  return control;
}

void CRestoreWindow::CreateControls()
{
  // The order of creation is also the order in which the Tab key visits the controls, so a new
  // control belongs where it should be reached.
  AddControl(L"STATIC", IDS_LABEL_NAME, SS_LEFT, IDC_RESTORE_LABEL_NAME);
  AddControl(L"STATIC", IDS_LABEL_TIME, SS_LEFT, IDC_RESTORE_LABEL_TIME);
  AddControl(L"STATIC", IDS_LABEL_COMMENT, SS_LEFT, IDC_RESTORE_LABEL_COMMENT);
  // SS_NOPREFIX shows an ampersand in the backup's name as it is instead of underlining the next
  // letter.
  HWND name = AddControl(L"STATIC", 0, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, IDC_RESTORE_NAME);
  SendMessageW(name, WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.Get()), FALSE);
  AddControl(L"STATIC", 0, SS_LEFT | SS_NOPREFIX, IDC_RESTORE_TIME);
  AddControl(L"EDIT", 0, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, IDC_RESTORE_COMMENT,
             WS_EX_CLIENTEDGE);
  AddControl(L"STATIC", IDS_LABEL_TREE, SS_LEFT, IDC_RESTORE_LABEL_TREE);
  HWND tree =
      AddControl(WC_TREEVIEWW, 0, WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                 IDC_RESTORE_TREE, WS_EX_CLIENTEDGE);
  // Check boxes are switched on after creation, as the control asks.
  SetWindowLongPtrW(tree, GWL_STYLE, GetWindowLongPtrW(tree, GWL_STYLE) | TVS_CHECKBOXES);
  SendMessageW(tree, TVM_SETBKCOLOR, 0, palette::kList);
  SendMessageW(tree, TVM_SETTEXTCOLOR, 0, palette::kText);
  AddControl(L"STATIC", IDS_LABEL_TO, SS_LEFT, IDC_RESTORE_LABEL_TO);
  // WS_GROUP on the first radio button only puts both in one group, so that checking one clears
  // the other.
  AddControl(L"BUTTON", IDS_TO_ORIGINAL, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, IDC_RESTORE_TO_ORIGINAL);
  AddControl(L"BUTTON", IDS_TO_FOLDER, BS_AUTORADIOBUTTON, IDC_RESTORE_TO_FOLDER);
  AddControl(L"EDIT", 0, ES_AUTOHSCROLL | WS_TABSTOP, IDC_RESTORE_FOLDER, WS_EX_CLIENTEDGE);
  AddControl(L"BUTTON", IDS_BROWSE, BS_OWNERDRAW | WS_TABSTOP, IDC_RESTORE_BROWSE);
  // Clears the ids from the first to the second and checks the third, so a new choice's id must
  // lie in that range. The original places are the choice at the start.
  CheckRadioButton(m_window, IDC_RESTORE_TO_ORIGINAL, IDC_RESTORE_TO_FOLDER, IDC_RESTORE_TO_ORIGINAL);
  // Two lines: what happened, then the file it is about.
  AddControl(L"STATIC", 0, SS_LEFT | SS_NOPREFIX, IDC_RESTORE_STATUS);
  HWND progress = AddControl(PROGRESS_CLASSW, 0, 0, IDC_RESTORE_PROGRESS);
  SendMessageW(progress, PBM_SETBARCOLOR, 0, palette::kPrimary);
  SendMessageW(progress, PBM_SETBKCOLOR, 0, palette::kField);
  AddControl(L"BUTTON", IDS_OPEN, BS_OWNERDRAW | WS_TABSTOP, IDC_RESTORE_OPEN);
  AddControl(L"BUTTON", IDS_RESTORE_ALL, BS_OWNERDRAW | WS_TABSTOP, IDC_RESTORE_ALL);
  AddControl(L"BUTTON", IDS_RESTORE_CHECKED, BS_OWNERDRAW | WS_TABSTOP, IDC_RESTORE_CHECKED);
  AddControl(L"BUTTON", IDS_STOP, BS_OWNERDRAW | WS_TABSTOP, IDC_RESTORE_STOP);
  // IDCANCEL is also the id that the system's dialog keyboard handling sends for Escape.
  AddControl(L"BUTTON", IDS_CLOSE, BS_OWNERDRAW | WS_TABSTOP, IDCANCEL);
}

void CRestoreWindow::Layout()
{
  RECT client{};
  GetClientRect(m_window, &client);
  const int w = client.right, h = client.bottom;
  const int valueX = kMargin + kLabelWidth, valueWidth = w - valueX - kMargin;
  // The upper rows are placed downwards from the header, the lower ones upwards from the bottom
  // edge, and the tree takes what is left between them.
  int y = kHeaderHeight + 12;
  Place(m_window, IDC_RESTORE_LABEL_NAME, kMargin, y, kLabelWidth, 20);
  Place(m_window, IDC_RESTORE_NAME, valueX, y, valueWidth, 20);
  y += 24;
  Place(m_window, IDC_RESTORE_LABEL_TIME, kMargin, y, kLabelWidth, 20);
  Place(m_window, IDC_RESTORE_TIME, valueX, y, valueWidth, 20);
  y += 24;
  Place(m_window, IDC_RESTORE_LABEL_COMMENT, kMargin, y + 2, kLabelWidth, 20);
  Place(m_window, IDC_RESTORE_COMMENT, valueX, y, valueWidth, 46);
  y += 56;
  Place(m_window, IDC_RESTORE_LABEL_TREE, kMargin, y, w - 2 * kMargin, 20);
  const int treeTop = y + 22;

  const int buttonsY = h - kMargin - kButtonHeight;
  const int progressY = buttonsY - 26;
  const int statusY = progressY - 40;
  const int folderY = statusY - 36;
  const int originalY = folderY - 26;
  const int toLabelY = originalY - 24;
  // With h = 600, treeTop is 202 and toLabelY is 404, so the tree is 404 - 10 - 202 = 192 high.
  // Each further pixel of window height goes to the tree.
  Place(m_window, IDC_RESTORE_TREE, kMargin, treeTop, w - 2 * kMargin, toLabelY - 10 - treeTop);
  Place(m_window, IDC_RESTORE_LABEL_TO, kMargin, toLabelY, w - 2 * kMargin, 20);
  Place(m_window, IDC_RESTORE_TO_ORIGINAL, kMargin + 8, originalY, w - 2 * kMargin - 8, 22);
  Place(m_window, IDC_RESTORE_TO_FOLDER, kMargin + 8, folderY + 2, kLabelWidth, 22);
  const int browseWidth = 100;
  // The width leaves room for the browse button and a gap of 8: with w = 700 the field runs from
  // 134 to 576 and the button starts at 584.
  Place(m_window, IDC_RESTORE_FOLDER, kMargin + 8 + kLabelWidth, folderY,
        w - 2 * kMargin - 8 - kLabelWidth - browseWidth - 8, 26);
  Place(m_window, IDC_RESTORE_BROWSE, w - kMargin - browseWidth, folderY, browseWidth, kButtonHeight - 2);
  Place(m_window, IDC_RESTORE_STATUS, kMargin, statusY, w - 2 * kMargin, 36);
  Place(m_window, IDC_RESTORE_PROGRESS, kMargin, progressY, w - 2 * kMargin, 14);

  Place(m_window, IDC_RESTORE_OPEN, kMargin, buttonsY, 130, kButtonHeight);
  // From here the row is filled leftwards from the right edge; each step takes off the next
  // button's width and a gap of 8. With w = 700, Close starts at 588 and Stop at 500.
  int x = w - kMargin - 96;
  Place(m_window, IDCANCEL, x, buttonsY, 96, kButtonHeight);
  x -= 8 + 80;
  Place(m_window, IDC_RESTORE_STOP, x, buttonsY, 80, kButtonHeight);
  x -= 8 + 140;
  Place(m_window, IDC_RESTORE_CHECKED, x, buttonsY, 140, kButtonHeight);
  x -= 8 + 120;
  Place(m_window, IDC_RESTORE_ALL, x, buttonsY, 120, kButtonHeight);
  // The whole window is repainted, as the header's texts are fitted to its width.
  InvalidateRect(m_window, nullptr, TRUE);
}

void CRestoreWindow::Paint()
{
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_window, &paint);
  RECT client{};
  GetClientRect(m_window, &client);
  // Only the header band is painted here; the body's colour comes from WM_ERASEBKGND.
  RECT band = client;
  band.bottom = kHeaderHeight;
  const CGdiObject header(CreateSolidBrush(palette::kHeader));
  FillRect(dc, &band, static_cast<HBRUSH>(header.Get()));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, m_titleFont.Get());
  SetTextColor(dc, palette::kOnDark);
  RECT title{kMargin, 10, client.right - kMargin, 38};
  const std::wstring titleText = m_texts.Get(IDS_TITLE);
  DrawTextW(dc, titleText.c_str(), -1, &title, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, m_font.Get());
  SetTextColor(dc, palette::kHeaderHint);
  RECT hint{kMargin, 38, client.right - kMargin, kHeaderHeight - 6};
  const std::wstring hintText = m_loaded ? m_setFile : m_texts.Get(IDS_OPEN_HINT);
  // DT_PATH_ELLIPSIS shortens a long path in its middle, so that the file's name stays readable.
  DrawTextW(dc, hintText.c_str(), -1, &hint, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  // The font the context came with goes back in before EndPaint; it was kept from the first
  // SelectObject, since the second returned the title's font.
  SelectObject(dc, old);
  EndPaint(m_window, &paint);
}

// The system paints the control's background with the returned brush after this returns, so it
// must be a member and not a local one.
LRESULT CRestoreWindow::OnControlColour(HDC dc, HWND control)
{
  const int id = GetDlgCtrlID(control);
  SetBkMode(dc, TRANSPARENT);
  // Chosen by id and not by message: a read-only or disabled edit control sends WM_CTLCOLORSTATIC,
  // yet should keep the look of a field.
  if (id == IDC_RESTORE_COMMENT || id == IDC_RESTORE_FOLDER) {
    SetTextColor(dc, palette::kText);
    SetBkColor(dc, palette::kField);
    return reinterpret_cast<LRESULT>(m_fieldBrush.Get());
  }
  COLORREF text = palette::kText;
  if (id == IDC_RESTORE_LABEL_NAME || id == IDC_RESTORE_LABEL_TIME || id == IDC_RESTORE_LABEL_COMMENT)
    text = palette::kLabel;
  if (id == IDC_RESTORE_STATUS && m_statusIsError)
    text = palette::kError;
  SetTextColor(dc, text);
  SetBkColor(dc, palette::kBody);
  return reinterpret_cast<LRESULT>(m_bodyBrush.Get());
}

void CRestoreWindow::DrawButton(const DRAWITEMSTRUCT& item)
{
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool primary = IsPrimaryButton(static_cast<int>(item.CtlID));
  COLORREF fill = primary ? (pressed ? palette::kPrimaryPressed : palette::kPrimary)
                          : (pressed ? palette::kPressed : palette::kField);
  COLORREF edge = primary ? palette::kPrimaryPressed : palette::kBorder;
  COLORREF text = primary ? palette::kOnDark : palette::kText;
  // Disabled overrides both the pressed and the primary colours.
  if (disabled) {
    fill = palette::kDisabledFill;
    edge = palette::kDisabledText;
    text = palette::kDisabledText;
  }
  RECT r = item.rcItem;
  const CGdiObject brush(CreateSolidBrush(fill));
  FillRect(item.hDC, &r, static_cast<HBRUSH>(brush.Get()));
  const CGdiObject pen(CreatePen(disabled ? PS_DOT : PS_SOLID, 1, edge));
  HGDIOBJ oldPen = SelectObject(item.hDC, pen.Get());
  // With the hollow brush Rectangle draws the edge only and leaves the fill below it.
  HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
  Rectangle(item.hDC, r.left, r.top, r.right, r.bottom);
  SelectObject(item.hDC, oldBrush);
  // Selected out again before its owner deletes it.
  SelectObject(item.hDC, oldPen);
  // Holds 127 characters and the end; a longer label is cut. Ampersands are not switched off when
  // it is drawn, so they mark the access key.
  wchar_t label[128] = L"";
  GetWindowTextW(item.hwndItem, label, ARRAYSIZE(label));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, text);
  HGDIOBJ oldFont = SelectObject(item.hDC, (primary && !disabled ? m_boldFont : m_font).Get());
  DrawTextW(item.hDC, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(item.hDC, oldFont);
  if ((item.itemState & ODS_FOCUS) && !disabled) {
    // r is a copy of the item's rectangle, so shrinking it for the focus frame leaves the caller's
    // data alone.
    InflateRect(&r, -3, -3);
    DrawFocusRect(item.hDC, &r);
  }
}

LRESULT CRestoreWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // This limits the whole window with its frame and title bar; the client area Layout works
      // with is smaller.
      info->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(m_window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(m_bodyBrush.Get()));
      // TRUE tells the system that the background is done; the window class has no brush of its
      // own.
      return TRUE;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case kRestoreAskMessage:
      // The worker waits in SendMessageTimeoutW until this returns, which keeps the question
      // behind lParam alive. The returned value is its answer.
      return static_cast<LRESULT>(AskReplace(*reinterpret_cast<const ReplaceQuestion*>(lParam)));
    case kRestoreProgressMessage:
      OnProgress();
      return 0;
    case kCheckChangedMessage:
      OnCheckChanged(reinterpret_cast<HTREEITEM>(lParam));
      return 0;
    case kRestoreEndedMessage:
      OnRestoreEnded();
      return 0;
    case WM_CLOSE:
      // A running restore is stopped first; the window goes once it ended.
      if (m_run) {
        // Returning instead of waiting keeps the messages flowing, which the worker needs to have
        // a question answered and its end delivered.
        m_closeWhenEnded = true;
        m_run->Stop();
        SetStatus(m_texts.Get(IDS_STOPPING), false);
        return 0;
      }
      DestroyWindow(m_window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(m_window, message, wParam, lParam);
}

void CRestoreWindow::OnCommand(int id, int code)
{
  // A button's click; a menu's command carries the same code.
  if (code != BN_CLICKED)
    return;
  switch (id) {
    case IDC_RESTORE_OPEN:
      if (!m_run)
        BrowseForSetFile();
      break;
    case IDC_RESTORE_BROWSE:
      if (!m_run)
        BrowseForFolder();
      break;
    case IDC_RESTORE_TO_ORIGINAL:
    case IDC_RESTORE_TO_FOLDER:
      // An automatic radio button has already changed its state when the click is reported, so
      // UpdateButtons reads the new choice.
      UpdateButtons();
      break;
    case IDC_RESTORE_ALL:
    case IDC_RESTORE_CHECKED:
      if (!m_run && m_loaded)
        StartRestore(id == IDC_RESTORE_CHECKED);
      break;
    case IDC_RESTORE_STOP:
      if (m_run) {
        // Stop only sets a flag. m_run stays set here, so the other commands remain blocked while
        // the worker winds down.
        m_run->Stop();
        SetStatus(m_texts.Get(IDS_STOPPING), false);
      }
      break;
    case IDCANCEL:
      // Takes the same way as the title bar's close button, after this click has been handled.
      PostMessageW(m_window, WM_CLOSE, 0, 0);
      break;
  }
}

// Derives each button's state afresh from m_run, the loaded backup and the chosen target. It must
// be called after any of these changes, or the buttons keep their old state.
void CRestoreWindow::UpdateButtons()
{
  const bool idle = !m_run;
  const bool toFolder = IsDlgButtonChecked(m_window, IDC_RESTORE_TO_FOLDER) == BST_CHECKED;
  // Files left out count as well: a backup with no entries but some left out can still be started,
  // so that its outcome can name them.
  const bool hasFiles = m_loaded && (!m_contents.Entries().empty() || !m_contents.LeftOut().empty());
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_ALL), idle && hasFiles);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_CHECKED), idle && hasFiles);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_OPEN), idle);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_STOP), !idle);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_TO_ORIGINAL), idle);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_TO_FOLDER), idle);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_FOLDER), idle && toFolder);
  EnableWindow(GetDlgItem(m_window, IDC_RESTORE_BROWSE), idle && toFolder);
}

void CRestoreWindow::SetStatus(const std::wstring& text, bool error)
{
  // Set before the text, because repainting the line asks OnControlColour, which picks the colour
  // by this flag.
  m_statusIsError = error;
  SetDlgItemTextW(m_window, IDC_RESTORE_STATUS, text.c_str());
  InvalidateRect(GetDlgItem(m_window, IDC_RESTORE_STATUS), nullptr, TRUE);
}
