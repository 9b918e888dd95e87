/*
 * Filters what the user types and pastes into edit controls, one way for names and another for
 * number fields, and helps with measuring and right-aligning their text. Messages enter through
 * ProcessWindowMessage, which passes them to handlers that the derived classes replace. A handler
 * answers through m_handled: TRUE keeps the message from the control's own procedure, FALSE lets
 * it through. Text is read and written through the skin element when there is one, else through
 * the window.
 */
#include "ScrollEdit.h"
#include "Owners.h"

#include "TextMeasure.h"
#include "TextWrap.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include <Paths.h>

bool MeasureInElementFont(VepObj element, HDC dc, const wchar_t* text, int length, SIZE& extent)
{
  extent = SIZE{0, 0};
  VepFontRecord font = {};
  if (!element || !dc || !vep::GetElementFont(element, &font))
    return false;
  const CGdiObject logical(CreateElementFont(font));
  if (!logical)
    return false;
  SIZE measured = {};
  bool measuredOk = false;
  {
    // The inner scope ends the selection before the font object goes, since a font must not be
    // deleted while a device context has it selected.
    const CObjectSelection selected(dc, logical.Get());
    measuredOk = GetTextExtentPoint32W(dc, text, length, &measured) != 0;
  }
  if (measuredOk)
    extent = measured;
  return measuredOk;
}

SIZE MeasureElementCharacter(VepObj element, HWND window)
{
  SIZE cell = {0, 0};
  if (!element)
    return cell;
  const CWindowDeviceContext dc(window);
  if (dc)
    MeasureInElementFont(element, dc.Get(), L"A", 1, cell);
  return cell;
}

BOOL CScrollEdit::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
  if (mapId != 0)
    return FALSE;
  switch (message) {
    case WM_CHAR:
      m_handled = TRUE;
      result = OnChar(wParam, lParam);
      return m_handled;
    case WM_PASTE:
      m_handled = TRUE;
      result = OnPaste();
      return m_handled;
    case WM_KILLFOCUS:
      m_handled = TRUE;
      result = OnKillFocus(wParam);
      return m_handled;
    default:
      return FALSE;
  }
}

BOOL CScrollEdit::SetHwnd(HWND edit) { return SubclassWindow(edit); }

// Returns the object's own buffer, which the next call overwrites; it is empty when there is
// neither an element nor a window.
const wchar_t* CScrollEdit::GetText()
{
  m_text[0] = L'\0';
  if (m_element)
    vep::GetElementText(m_element, kUiTextChars, m_text);
  else if (m_hWnd)
    GetWindowTextW(m_hWnd, m_text, kUiTextChars);
  return m_text;
}

void CScrollEdit::SetText(const wchar_t* text)
{
  if (m_element)
    vep::SetElementText(m_element, text ? text : L"");
  else if (m_hWnd)
    SetWindowTextW(m_hWnd, text ? text : L"");
}

LRESULT CScrollEdit::OnChar(WPARAM, LPARAM)
{
  m_handled = FALSE;
  return 0;
}

LRESULT CScrollEdit::OnPaste()
{
  m_handled = FALSE;
  return 0;
}

LRESULT CScrollEdit::OnKillFocus(WPARAM)
{
  m_handled = FALSE;
  return 0;
}

bool CNameEdit::IsForbidden(wchar_t c) { return IsFileNameForbidden(c); }

LRESULT CNameEdit::OnChar(WPARAM character, LPARAM)
{
  m_handled = IsForbidden(static_cast<wchar_t>(character)) ? TRUE : FALSE;
  return 0;
}

LRESULT CNameEdit::OnPaste()
{
  wchar_t before[kUiTextChars] = {};
  GetWindowTextW(m_hWnd, before, kUiTextChars);
  // The control pastes first, so the check sees the finished text with the selection already
  // replaced; a refused paste is undone from the copy taken before.
  CallSuperWindowProc(WM_PASTE, 0, 0);
  wchar_t after[kUiTextChars] = {};
  GetWindowTextW(m_hWnd, after, kUiTextChars);
  std::wstring text = after;
  // Cut before the check, so a forbidden character beyond the limit is dropped and does not refuse
  // the whole paste.
  if (text.size() > static_cast<size_t>(kPasteLimit))
    text.resize(kPasteLimit);
  bool forbidden = false;
  for (wchar_t c : text)
    forbidden = forbidden || IsForbidden(c);
  if (forbidden)
    text = before;
  // The text is set again only when it has to differ from what the control shows, since setting it
  // moves the caret and loses the selection.
  if (text != after || forbidden) {
    SetWindowTextW(m_hWnd, text.c_str());
    SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
    SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
  }
  m_handled = TRUE;
  return 0;
}

void AlignEditTextRight(HWND edit)
{
  if (!edit || !IsWindow(edit))
    return;
  constexpr int kRightMargin = 1;
  constexpr int kCaretWidth = 1;
  wchar_t text[16] = {};
  const int length = GetWindowTextW(edit, text, 16);
  int width = 0;
  CWindowTextMeasure(edit).Width(text, length, width);
  RECT client{};
  GetClientRect(edit, &client);
  // A client width of 40 and a text width of 14 give a left margin of 40 - 14 - 1 - 1 = 24. Text
  // wider than the field would make it negative, so it is held at 0.
  int left = client.right - width - kRightMargin - kCaretWidth;
  if (left < 0)
    left = 0;
  const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
  // Margins that already fit end the call here, which avoids a needless repaint.
  if (LOWORD(margins) == left && HIWORD(margins) == kRightMargin)
    return;
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, kRightMargin));
  // Text scrolled aside while it did not fit between the old margins comes
  // back into view; the selection stays.
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SETSEL, start, end);
  InvalidateRect(edit, nullptr, TRUE);
}

BOOL CTimeFieldEdit::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
  if (mapId == 0 && message == WM_SIZE && m_keepTextRight) {
    // The control handles its new size first and the margins are set on the result. Returning TRUE
    // then keeps it from getting the message a second time.
    result = CallSuperWindowProc(message, wParam, lParam);
    AlignEditTextRight(m_hWnd);
    return TRUE;
  }
  return CScrollEdit::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

LRESULT CTimeFieldEdit::OnChar(WPARAM character, LPARAM)
{
  // 8 is the backspace, which also arrives as a character and must pass for the user to delete.
  const bool passes = (character >= L'0' && character <= L'9') || character == 8;
  m_handled = passes ? FALSE : TRUE;
  return 0;
}

LRESULT CTimeFieldEdit::OnPaste()
{
  // Pasting is refused as a whole, so text from the clipboard cannot bypass the digit filter.
  m_handled = TRUE;
  return 0;
}

LRESULT CTimeFieldEdit::OnKillFocus(WPARAM)
{
  const int number = GetNumber();
  // Text without a number reads as 0. Where zero is not allowed, an empty field or "0" therefore
  // becomes "1"; where it is allowed, both stay as they are.
  if (number < (m_zeroAllowed ? 0 : 1))
    SetText(L"1");
  m_handled = FALSE;
  return 0;
}

// wcstol stops at the first character that is not part of the number, so "12a" gives 12.
int CTimeFieldEdit::GetNumber() { return static_cast<int>(std::wcstol(GetText(), nullptr, 10)); }
