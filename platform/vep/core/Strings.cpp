/*
 * Keeps UI texts in one table by number, read and written under the framework lock, resolves text
 * arguments that are either a pointer or such a number, and converts between UTF-8 and UTF-16.
 */
#include "Strings.h"

#include "Object.h"

#include <map>
#include <windows.h>

namespace vepcore {

namespace {
std::map<int, std::wstring>& Table()
{
  static std::map<int, std::wstring> table;
  return table;
}
}  // namespace

void RegisterUiString(int number, const std::wstring& text)
{
  FrameworkGuard guard(FrameworkLock());
  Table()[number] = text;
}

bool LookupUiString(int number, std::wstring* text)
{
  FrameworkGuard guard(FrameworkLock());
  auto it = Table().find(number);
  if (it == Table().end())
    return false;
  *text = it->second;
  return true;
}

bool IsUiTextNumber(const void* text) { return reinterpret_cast<uintptr_t>(text) < 0x10000; }

std::wstring TextArgument(const wchar_t* text)
{
  if (!text)
    return std::wstring();
  // A number nobody registered leaves s empty, so the caller gets an empty text, not an error.
  if (IsUiTextNumber(text)) {
    std::wstring s;
    LookupUiString(static_cast<int>(reinterpret_cast<uintptr_t>(text)), &s);
    return s;
  }
  return text;
}

std::wstring Widen(const std::string& utf8)
{
  if (utf8.empty())
    return std::wstring();
  // The first call only measures. With an explicit length no terminator is counted, so n is the
  // exact length of the result.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

std::string Narrow(const std::wstring& text)
{
  if (text.empty())
    return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace vepcore
