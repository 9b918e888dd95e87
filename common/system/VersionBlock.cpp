#include "VersionBlock.h"

#include <cwchar>
#include <vector>

namespace {

using SizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using InfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

// The version library by its path in the system folder, at its first use
// and not as an import: a program that runs from a medium (the restore kit)
// would otherwise take a library of that name lying beside it.
struct VersionLibrary {
  SizeFunction size = nullptr;
  InfoFunction info = nullptr;
  QueryFunction query = nullptr;
};

const VersionLibrary& Version()
{
  static const VersionLibrary library = [] {
    VersionLibrary loaded;
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 13 >= MAX_PATH)
      return loaded;
    wcscat(path, L"\\version.dll");
    // Kept for the process's life, as an import would be.
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr)
      return loaded;
    loaded.size = reinterpret_cast<SizeFunction>(GetProcAddress(module, "GetFileVersionInfoSizeW"));
    loaded.info = reinterpret_cast<InfoFunction>(GetProcAddress(module, "GetFileVersionInfoW"));
    loaded.query = reinterpret_cast<QueryFunction>(GetProcAddress(module, "VerQueryValueW"));
    return loaded;
  }();
  return library;
}

}  // namespace

int ReadVersionString(const wchar_t* modulePath, const wchar_t* name, wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  buffer[0] = L'\0';
  if (modulePath == nullptr || modulePath[0] == L'\0')
    return 0;
  const VersionLibrary& version = Version();
  if (version.size == nullptr || version.info == nullptr || version.query == nullptr)
    return 0;
  DWORD ignored = 0;
  const DWORD size = version.size(modulePath, &ignored);
  if (size == 0)
    return 0;
  std::vector<BYTE> block(size);
  if (!version.info(modulePath, 0, size, block.data()))
    return 0;

  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!version.query(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return 0;

  wchar_t query[128];
  swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage, name);
  wchar_t* value = nullptr;
  if (!version.query(block.data(), query, reinterpret_cast<void**>(&value), &length) || value == nullptr)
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
