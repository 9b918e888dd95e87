/*
 * Answers who the program is, from three sources: the settings file, the UI texts or version
 * block, and fixed defaults. One switch, read anew on each call, decides whether window and class
 * names come from the settings file. Internet links go another way: a menu item number becomes a
 * four-byte code, and the code becomes the settings key whose text the shell opens.
 */
#include "ProductIdentity.h"

#include "AppBinding.h"
#include "Settings.h"
#include "SysUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

#include <shellapi.h>

#include <cstring>

namespace {

bool UseSettingsFileIdentity() { return IsProductSettingOn(settings::kUseSettingsFileIdentity); }

}  // namespace

std::wstring GetWindowNameStr()
{
  if (UseSettingsFileIdentity())
    return GetProductSettingText(settings::kWindowName);
  if (HasApplicationObject()) {
    wchar_t buffer[MAX_PATH] = {};
    LoadUiString(kWindowNameText, buffer, MAX_PATH);
    return buffer;
  }
  return kDefaultWindowName;
}

void GetProductWindowName(wchar_t* buffer)
{
  if (buffer == nullptr)
    return;
  const std::wstring name = GetWindowNameStr();
  // wcsncpy writes no terminator when the name fills the count, so the last element is set by
  // hand; a longer name is cut to MAX_PATH - 1 characters.
  wcsncpy(buffer, name.c_str(), MAX_PATH - 1);
  buffer[MAX_PATH - 1] = L'\0';
}

std::wstring GetWindowClassName()
{
  if (UseSettingsFileIdentity())
    return GetProductSettingText(settings::kWindowClassName);
  return kDefaultWindowClassName;
}

std::wstring GetInstanceMutexName() { return GetWindowClassName() + L"$"; }

std::wstring GetProductNameStr()
{
  wchar_t buffer[MAX_PATH] = {};
  GetProductName(buffer);
  return buffer[0] != L'\0' ? std::wstring(buffer) : std::wstring(kDefaultProductName);
}

int GetCompanyName(wchar_t* buffer)
{
  if (buffer == nullptr)
    return 0;
  wcscpy(buffer, kCompanyName);
  return 1;
}

std::wstring GetCompanyNameStr() { return kCompanyName; }

DWORD InternetMenuItemCode(int item)
{
  char text[8] = {};
  // The remainder keeps the number to two digits, so items 3 and 103 both give "MI03".
  snprintf(text, sizeof(text), "MI%02d", item % 100);
  DWORD code = 0;
  memcpy(&code, text, 4);
  return code;
}

std::wstring GetInternetLink(DWORD code)
{
  char characters[4];
  memcpy(characters, &code, 4);
  wchar_t key[5] = {};
  for (int i = 0; i < 4; ++i)
    key[i] = static_cast<unsigned char>(characters[i]);
  const TextSettingKey link{settings::kInternetMenuSection, key, settings::kInternetMenuDefault,
                            settings::kInternetMenuLinkChars};
  return GetProductSettingText(link);
}

HINSTANCE OpenInternetLink(DWORD code)
{
  const std::wstring link = GetInternetLink(code);
  return ShellExecuteW(nullptr, L"Open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
