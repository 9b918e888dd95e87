#include "UiText.h"

#include <vector>

std::wstring LoadUiText(UINT number)
{
  // LoadUiString answers with the count it copied, which is at most
  // capacity - 1; a text that leaves less than two characters free may have
  // been cut, so it is read again with more room.
  std::vector<wchar_t> buffer(256);
  for (;;) {
    buffer[0] = L'\0';
    const int copied = LoadUiString(number, buffer.data(), static_cast<int>(buffer.size()));
    if (copied <= 0)
      return std::wstring();
    if (static_cast<size_t>(copied) + 2 <= buffer.size())
      return std::wstring(buffer.data(), static_cast<size_t>(copied));
    buffer.resize(buffer.size() + 256);
  }
}

std::wstring CTextArgument::Resolve() const
{
  if (IsNull())
    return std::wstring();
  if (IsUiTextNumber())
    return LoadUiText(UiTextNumber());
  return std::wstring(m_value);
}
