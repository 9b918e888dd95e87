#include "StopClickGuard.h"

void CStopClickGuard::OnStopShown()
{
  m_shown = true;
  m_shownAt = GetTickCount();
}

bool CStopClickGuard::IsClickOnStop() const
{
  if (!m_shown)
    return false;
  // The press of a click is stamped with the time it was made, also when it
  // is handled later.
  if (IsBefore(m_pressAt, m_shownAt))
    return false;
  // The system makes the second press of a double click a double-click
  // message (the window class asks for them): when the first press came
  // before Stop showed, both were meant for Back Up.
  return !(m_pressIsDoubleClick && IsBefore(m_previousPressAt, m_shownAt));
}

bool CStopClickGuard::OnHookedMessage(UINT message, WPARAM, LPARAM, LRESULT&)
{
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    m_previousPressAt = m_pressAt;
    m_pressAt = static_cast<DWORD>(GetMessageTime());
    m_pressIsDoubleClick = message == WM_LBUTTONDBLCLK;
  }
  return false;
}
