#include "VersionBlock.h"

#include <cwchar>
#include <vector>

int ReadVersionString(const wchar_t* modulePath, const wchar_t* name, wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  buffer[0] = L'\0';
  if (modulePath == nullptr || modulePath[0] == L'\0')
    return 0;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(modulePath, &ignored);
  if (size == 0)
    return 0;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(modulePath, 0, size, block.data()))
    return 0;

  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return 0;

  wchar_t query[128];
  swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage, name);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length) || value == nullptr)
    return 0;
  // The length counts characters and may or may not include the terminator.
  size_t count = wcsnlen(value, length);
  if (count > static_cast<size_t>(capacity) - 1)
    count = static_cast<size_t>(capacity) - 1;
  wmemcpy(buffer, value, count);
  buffer[count] = L'\0';
  return 1;
}

int ReadProgramVersionString(const wchar_t* name, wchar_t* buffer, int capacity)
{
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    if (buffer != nullptr && capacity > 0)
      buffer[0] = L'\0';
    return 0;
  }
  return ReadVersionString(path, name, buffer, capacity);
}
