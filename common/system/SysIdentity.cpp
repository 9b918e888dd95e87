/*
 * Reads the program's product name and version from its version block, shapes version text for use
 * as a folder name, and tests the Windows version. GetProductVersion already cuts what it reads,
 * while sanitising is a separate step left to the caller. The system tests start from
 * QuerySystemVersion and answer no when it fails.
 */
#include "SysUtil.h"

#include "VersionBlock.h"

#include <cwchar>
#include <cwctype>

int GetMakerName(wchar_t* buffer)
{
  if (buffer == nullptr)
    return 0;
  wcscpy(buffer, kMakerName);
  return 1;
}

int GetProductName(wchar_t* buffer)
{
  if (buffer == nullptr)
    return 0;
  ReadProgramVersionString(L"ProductName", buffer, 256);
  return 1;
}

// A comma anywhere makes commas the separators, and dots then do not count: "1, 0, 2, 25" ends at
// its second comma and becomes "1, 0".
void CutVersionToDepth(wchar_t* version)
{
  if (version == nullptr)
    return;
  const wchar_t separator = wcschr(version, L',') != nullptr ? L',' : L'.';
  int seen = 0;
  for (wchar_t* p = version; *p; ++p) {
    if (*p == separator && ++seen == kVersionDepth) {
      *p = L'\0';
      return;
    }
  }
}

int GetProductVersion(wchar_t* buffer)
{
  if (buffer == nullptr)
    return 0;
  ReadProgramVersionString(L"ProductVersion", buffer, 256);
  CutVersionToDepth(buffer);
  return 1;
}

void SanitiseVersion(wchar_t* text)
{
  if (text == nullptr)
    return;
  int replaced = 0;
  // A dot is replaced by a dot but still counted, so "1,0,2" and "1.0.2" both become "1.0".
  for (wchar_t* p = text; *p; ++p) {
    if (*p == L' ' || iswdigit(*p) || iswalpha(*p))
      continue;
    if (++replaced == kVersionDepth) {
      *p = L'\0';
      return;
    }
    *p = L'.';
  }
}

bool QuerySystemVersion(OSVERSIONINFOW& info)
{
  info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  // Deprecated, but the one call that tells the 9x family apart and gives
  // the service-pack text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const bool read = GetVersionExW(&info) != FALSE;
#pragma GCC diagnostic pop
  if (!read) {
    info = {};
    info.dwOSVersionInfoSize = sizeof(info);
  }
  return read;
}

bool IsWindows9xFamily()
{
  OSVERSIONINFOW info;
  return QuerySystemVersion(info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMajorVersion == 4;
}

int IsWindowsVersionAtLeast(DWORD major9x, DWORD minor9x, DWORD majorNT, DWORD minorNT, DWORD servicePackNT)
{
  OSVERSIONINFOW info;
  if (!QuerySystemVersion(info))
    return 0;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
    return info.dwMajorVersion > major9x || (info.dwMajorVersion == major9x && info.dwMinorVersion >= minor9x) ? 1 : 0;
  if (info.dwPlatformId != VER_PLATFORM_WIN32_NT)
    return 0;
  // The first number that differs decides alone; the service pack counts only when major and minor
  // are both equal.
  if (info.dwMajorVersion != majorNT)
    return info.dwMajorVersion > majorNT ? 1 : 0;
  if (info.dwMinorVersion != minorNT)
    return info.dwMinorVersion > minorNT ? 1 : 0;
  DWORD servicePack = 0;
  if (info.szCSDVersion[0] != L'\0') {
    unsigned int read = 0;
    // "Service Pack 3" gives 3; a text worded otherwise leaves 0, as an empty one does.
    if (swscanf(info.szCSDVersion, L"Service Pack %u", &read) == 1)
      servicePack = read;
  }
  return servicePack >= servicePackNT ? 1 : 0;
}
