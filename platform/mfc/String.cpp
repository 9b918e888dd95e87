/*
 * Adds resource loading, printf-style formatting, searching and cutting to a std::wstring, with -1
 * as the index for not found.
 */
#include "mfc/String.h"

#include "mfc/Resources.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

BOOL CString::LoadString(UINT id) { return AfxLoadStringText(id, m_text) ? TRUE : FALSE; }

void CString::Format(const wchar_t* format, ...)
{
  std::vector<wchar_t> buffer(256);
  for (;;) {
    // Formatting uses up the argument list, so each pass starts a new one.
    va_list args;
    va_start(args, format);
    const int written = _vsnwprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // Text that does not fit gives a negative result, and a result equal to the buffer size leaves
    // no room for the terminator. Either way the buffer doubles, from 256 to 512 and so on.
    if (written >= 0 && static_cast<size_t>(written) < buffer.size()) {
      m_text.assign(buffer.data(), static_cast<size_t>(written));
      return;
    }
    buffer.resize(buffer.size() * 2);
  }
}

int CString::Find(wchar_t ch) const
{
  const size_t at = m_text.find(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
  const size_t at = m_text.rfind(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const
{
  // A not-found index of -1 gives an empty string here, and a count past the end gives the whole
  // text.
  if (count <= 0)
    return CString();
  return CString(m_text.substr(0, static_cast<size_t>(count)));
}
