/*
 * Relocates each bare file name in its own MAX_PATH buffer, then hands both results to
 * SetSettingsFilePaths.
 */
#include "Settings.h"

#include "SysUtil.h"

#include <cwchar>

void InitSettingsFileNames()
{
  wchar_t user[MAX_PATH];
  wcscpy(user, kUserSettingsFileName);
  RelocateToUserAppDataFolder(user);
  wchar_t product[MAX_PATH];
  wcscpy(product, kProductSettingsFileName);
  RelocateToModuleFolder(product);
  SetSettingsFilePaths(product, user);
}
