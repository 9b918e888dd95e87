/*
 * Fills a selection's system folders and excluded roots, all spelled upper case with a trailing
 * backslash. The constructor asks Windows for the folders, lets two settings add temporary
 * folders, and ends by setting a process-wide flag from the shell's settings.
 */
#include "BackupSelection.h"

#include <shlobj.h>

#include "Owners.h"
#include "Folders.h"
#include "Paths.h"
#include "Settings.h"
#include "ShellHelper.h"

namespace {

std::wstring UpperWithBackslash(const std::wstring& path)
{
  std::wstring upper = WithTrailingBackslash(path);
  if (!upper.empty())
    CharUpperW(upper.data());
  return upper;
}

void CopyUpper(wchar_t* out, const std::wstring& path)
{
  std::wstring text = UpperWithBackslash(path);
  wcsncpy(out, text.c_str(), MAX_PATH - 1);
  // wcsncpy writes no terminator when the text fills its count, so a longer path is cut at 259
  // characters and ended here.
  out[MAX_PATH - 1] = 0;
}

}  // namespace

void CBackupSelection::AddExcludedRoot(std::wstring root)
{
  if (!root.empty())
    excludedRoots.push_back(UpperWithBackslash(root));
}

CBackupSelection::CBackupSelection()
{
  wchar_t folder[MAX_PATH] = L"";
  GetProgramFilesFolder(folder);
  CopyUpper(programFilesFolder, folder);
  // Emptied so that a failed call cannot pass the Program Files path on as the Windows folder.
  folder[0] = 0;
  GetWindowsDirectoryW(folder, MAX_PATH);
  CopyUpper(windowsFolder, folder);

  wchar_t cache[MAX_PATH] = L"";
  if (SHGetSpecialFolderPathW(nullptr, cache, CSIDL_INTERNET_CACHE, FALSE) && cache[0])
    AddExcludedRoot(cache);
  if (IsProductSettingOn(settings::kFilterTemp)) {
    wchar_t temp[MAX_PATH] = L"";
    wchar_t longTemp[MAX_PATH] = L"";
    if (GetTempPathW(MAX_PATH, temp)) {
      DWORD n = GetLongPathNameW(temp, longTemp, MAX_PATH);
      // 0 means failure and MAX_PATH or more a buffer too small; either way the unexpanded path is
      // used.
      AddExcludedRoot(n > 0 && n < MAX_PATH ? longTemp : temp);
    }
  }
  if (IsProductSettingOn(settings::kFilterAllUserTemp) && windowsFolder[0]) {
    std::wstring profiles = std::wstring(windowsFolder, 3) + L"Documents and Settings\\";
    WIN32_FIND_DATAW data;
    CFindHandle find(FindFirstFileW((profiles + L"*.*").c_str(), &data));
    if (find.IsOpen()) {
      do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
          continue;
        for (const wchar_t* sub : {L"\\Local Settings\\Temp\\", L"\\Local Settings\\Temporary Internet Files\\"}) {
          std::wstring path = profiles + name + sub;
          if (IsDirectory(path.c_str()))
            AddExcludedRoot(path);
        }
      } while (FindNextFileW(find.Get(), &data));
    }
  }
  CShellSettings shell;
  shell.Read();
  g_bSkipHiddenSystemFiles.store(shell.ShowSuperHidden() ? 0 : 1);
}
