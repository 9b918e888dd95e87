/*
 * Reads settings from two profile files and writes changes to the user's one, through two path
 * buffers that all calls share. SetSettingsFilePaths fills the buffers and has to run first; until
 * then both are empty, so reads give their defaults and writes fail. The calls that take a key
 * object unpack it into section, key and default and go through the plain accessors, which end in
 * ReadInt or ReadString for reading and in WriteUserSettings for writing.
 */
#include "Settings.h"

#include "ProfileFile.h"

#include <cwchar>

namespace {

// Written during start-up only, before any second thread exists.
wchar_t g_productSettingsPath[MAX_PATH];
wchar_t g_userSettingsPath[MAX_PATH];

// Clears the target first, so a null path or one of MAX_PATH characters or more leaves it empty,
// which the readers take for a missing file. With the terminator, 259 characters are the most that
// fit.
void StorePath(wchar_t* target, const wchar_t* path)
{
  target[0] = L'\0';
  if (path != nullptr && wcslen(path) < MAX_PATH)
    wcscpy(target, path);
}

int ReadInt(const wchar_t* file, const wchar_t* section, const wchar_t* key, int defaultValue)
{
  // An empty name would make the profile functions read win.ini of the Windows folder.
  if (file[0] == L'\0')
    return defaultValue;
  // The function returns an unsigned value; the cast turns a default of -1, which comes back as
  // 0xFFFFFFFF, into -1 again.
  return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, file));
}

int ReadString(const wchar_t* file, const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
               wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  if (file[0] == L'\0') {
    const wchar_t* text = defaultValue ? defaultValue : L"";
    // wcsncpy adds no terminator when the text fills the count, so the last slot is set by hand:
    // capacity 4 and "ABCDE" give "ABC" and 3.
    wcsncpy(buffer, text, static_cast<size_t>(capacity) - 1);
    buffer[capacity - 1] = L'\0';
    return static_cast<int>(wcslen(buffer));
  }
  const DWORD copied = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"", buffer,
                                                static_cast<DWORD>(capacity), file);
  buffer[capacity - 1] = L'\0';
  return static_cast<int>(copied);
}

}  // namespace

void SetSettingsFilePaths(const wchar_t* productPath, const wchar_t* userPath)
{
  StorePath(g_productSettingsPath, productPath);
  StorePath(g_userSettingsPath, userPath);
}

const wchar_t* GetProductSettingsPath() { return g_productSettingsPath; }

const wchar_t* GetUserSettingsPath() { return g_userSettingsPath; }

int GetProductSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue)
{
  return ReadInt(g_productSettingsPath, section, key, defaultValue);
}

int GetProductSettingBool(const wchar_t* section, const wchar_t* key, int defaultValue)
{
  return GetProductSettingInt(section, key, defaultValue) != 0 ? 1 : 0;
}

int GetProductSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                            int capacity)
{
  return ReadString(g_productSettingsPath, section, key, defaultValue, buffer, capacity);
}

int GetUserSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue)
{
  return ReadInt(g_userSettingsPath, section, key, defaultValue);
}

int GetUserSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                         int capacity)
{
  return ReadString(g_userSettingsPath, section, key, defaultValue, buffer, capacity);
}

int WriteUserSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* value, DWORD* error)
{
  if (section == nullptr || key == nullptr) {
    if (error != nullptr)
      *error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  ProfileKeyValue change;
  change.section = section;
  change.key = key;
  if (value != nullptr)
    change.value = value;
  // Only null asks for removal; an empty string is still a value to store.
  change.remove = value == nullptr;
  return WriteUserSettings({change}, error);
}

int WriteUserSettings(const std::vector<ProfileKeyValue>& changes, DWORD* error)
{
  if (g_userSettingsPath[0] == L'\0') {
    if (error != nullptr)
      *error = ERROR_PATH_NOT_FOUND;
    return 0;
  }
  // The profile functions make a new file without a byte-order mark.
  return WriteProfileKeys(g_userSettingsPath, changes, ProfileEncoding::kAnsi, error);
}

int GetProductSetting(const IntSettingKey& key) { return GetProductSettingInt(key.section, key.key, key.defaultValue); }

bool IsProductSettingOn(const BoolSettingKey& key)
{
  return GetProductSettingBool(key.section, key.key, key.defaultValue) != 0;
}

int GetProductSettingText(const TextSettingKey& key, wchar_t* buffer, int capacity)
{
  // The smaller capacity wins: a buffer of 100 for a key of 260 receives at most 99 characters and
  // the terminator.
  return GetProductSettingString(key.section, key.key, key.defaultValue, buffer,
                                 capacity < key.capacity ? capacity : key.capacity);
}

std::wstring GetProductSettingText(const TextSettingKey& key)
{
  // The capacity includes the terminator, so it must be at least 1; the resize then drops the
  // terminator and the unused rest.
  std::wstring text(static_cast<size_t>(key.capacity), L'\0');
  text.resize(static_cast<size_t>(GetProductSettingText(key, &text[0], key.capacity)));
  return text;
}

std::wstring GetUserSettingText(const TextSettingKey& key)
{
  std::wstring text(static_cast<size_t>(key.capacity), L'\0');
  text.resize(
      static_cast<size_t>(GetUserSettingString(key.section, key.key, key.defaultValue, &text[0], key.capacity)));
  return text;
}

int WriteUserSetting(const TextSettingKey& key, const wchar_t* value, DWORD* error)
{
  return WriteUserSettingString(key.section, key.key, value, error);
}

int GetColumnWidthSetting(const wchar_t* columnKey, int fallback)
{
  // The product file's width is read first, on every call, to serve as the default of the user's:
  // user 120 over product 90 gives 120, and without the user's key 90.
  return GetUserSettingInt(settings::kColumnWidthSection, columnKey,
                           GetProductSettingInt(settings::kColumnWidthSection, columnKey, fallback));
}
