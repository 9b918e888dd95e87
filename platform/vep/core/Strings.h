// The UI texts of every string package loaded, by number. Skins name texts by number
// (textid=) and find them here when they are drawn or read, so a skin may be loaded
// before or after the package.
#pragma once

#include <string>

namespace vepcore {

void RegisterUiString(int number, const std::wstring& text);
bool LookupUiString(int number, std::wstring* text);

// A text argument below 0x10000 is the number of a UI text.
bool IsUiTextNumber(const void* text);
std::wstring TextArgument(const wchar_t* text);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& text);  // to UTF-8

}  // namespace vepcore
