#include "StopClickGuard.h"

#include <windowsx.h>

#include <cstdlib>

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
  // The second press of a double click whose first press came before Stop
  // showed was meant for Back up: the double-click message that the system
  // makes of it (the window class asks for them), or a press as near in time
  // and place to the one before as the system counts a double click (not
  // every system makes the message).
  if (!IsBefore(m_previousPressAt, m_shownAt))
    return true;
  const bool nearInTime = m_pressAt - m_previousPressAt <= GetDoubleClickTime();
  const bool nearInPlace = std::abs(m_pressPoint.x - m_previousPressPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                           std::abs(m_pressPoint.y - m_previousPressPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  return !(m_pressIsDoubleClick || (nearInTime && nearInPlace));
}

bool CStopClickGuard::OnHookedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT&)
{
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    m_previousPressAt = m_pressAt;
    m_previousPressPoint = m_pressPoint;
    m_pressAt = static_cast<DWORD>(GetMessageTime());
    m_pressPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    m_pressIsDoubleClick = message == WM_LBUTTONDBLCLK;
  }
  return false;
}
