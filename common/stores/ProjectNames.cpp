/*
 * Builds paths for files stored under the user's product folder or a folder the caller names. The
 * functions that make new names all end in MakeTimestampFileNameAt, which creates the folder if
 * needed and tries names until FileExists finds none. They only choose a name and create no file,
 * so a second call within the same second can return the same path if the first has not been used
 * yet.
 */
#include "ProjectNames.h"

#include "Files.h"
#include "Folders.h"
#include "Paths.h"
#include "SysUtil.h"
#include "UiText.h"

#include <shlwapi.h>

int GetUserDataFolder(std::wstring& folder, const wchar_t* subfolder)
{
  wchar_t productFolder[MAX_PATH] = {};
  GetUserAppDataProductFolder(productFolder);
  folder = productFolder;
  EnsureTrailingBackslash(folder, 1);
  folder += subfolder != nullptr && subfolder[0] != L'\0' ? subfolder : kDefaultUserDataSubfolder;
  return 1;
}

int MakeTimestampFileNameAt(std::wstring& path, std::wstring folder, const wchar_t* extension,
                            const SYSTEMTIME& localTime)
{
  EnsureTrailingBackslash(folder, 1);
  if (!PathIsDirectoryW(folder.c_str()))
    CreateDirectoryPath(folder.c_str());

  wchar_t date[32] = {};
  wchar_t time[32] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_USE_CP_ACP, &localTime, L"yyMMdd", date, 32);
  GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_USE_CP_ACP, &localTime, L"HHmmss", time, 32);
  // 5 March 2024, 14:07:09 gives "240305140709".
  const std::wstring name = folder + date + time;
  const wchar_t* ext = extension != nullptr ? extension : kDefaultProjectExtension;

  path = name + ext;
  for (int counter = 1; FileExists(path.c_str()); ++counter) {
    if (counter > kMaxTimestampCounter)
      return 0;
    // The counter follows the seconds without a separator: after "240305140709.xml" comes
    // "2403051407091.xml".
    path = name + std::to_wstring(counter) + ext;
  }
  return 1;
}

int MakeTimestampFileName(std::wstring& path, std::wstring folder, const wchar_t* extension)
{
  SYSTEMTIME now;
  GetLocalTime(&now);
  return MakeTimestampFileNameAt(path, std::move(folder), extension, now);
}

int MakeUserDataFilePath(std::wstring& path, const wchar_t* subfolder, const wchar_t* extension)
{
  std::wstring folder;
  GetUserDataFolder(folder, subfolder);
  return MakeTimestampFileName(path, folder, extension);
}

int MakeFolderFilePath(std::wstring& path, const CTextArgument& folderArgument, const wchar_t* extension)
{
  const std::wstring folder = folderArgument.Resolve();
  // An empty text stops here, before a name would be built without a folder.
  if (folder.empty())
    return 0;
  return MakeTimestampFileName(path, folder, extension);
}

int ResolveUserDataFolder(std::wstring& path, const wchar_t* subfolder, const wchar_t* file)
{
  std::wstring folder;
  GetUserDataFolder(folder, subfolder);
  // CreateDirectoryPath is taken to have succeeded when it returns 0, the reverse of the functions
  // here.
  if (!IsDirectory(folder.c_str()) && CreateDirectoryPath(folder.c_str()) != 0)
    return 0;
  wchar_t nameAndExt[MAX_PATH];
  GetFileNameAndExt(file, nameAndExt);
  path = JoinPath(folder, nameAndExt);
  return 1;
}
