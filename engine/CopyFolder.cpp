// The folder of a run's copies under their temporary name.
#include "CopyFolder.h"

#include <cwchar>

#include "Files.h"
#include "MirrorPaths.h"
#include "Owners.h"
#include "Paths.h"
#include "Process.h"

void DeleteMadeFile(const std::wstring& path)
{
  const std::wstring spelled = LongPathForm(path);
  SetFileAttributesW(spelled.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(spelled.c_str());
}

void RemoveEndedCopyFolders(const wchar_t* folder)
{
  if (!folder || !folder[0])
    return;
  const std::wstring base = WithTrailingBackslash(folder);
  const size_t prefix = wcslen(kCopyFolderPrefix);
  const size_t suffix = wcslen(kCopyFolderSuffix);
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW((base + kCopyFolderPrefix + L"*" + kCopyFolderSuffix).c_str(), &data));
  if (!find.IsOpen())
    return;
  do {
    const std::wstring name = data.cFileName;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        name.size() <= prefix + suffix || _wcsnicmp(name.c_str(), kCopyFolderPrefix, prefix) != 0)
      continue;
    const wchar_t* end = nullptr;
    if (!HasStampedProcessEnded(name.c_str() + prefix, &end) || _wcsicmp(end, kCopyFolderSuffix) != 0)
      continue;
    // The folder holds the one copy that was under way; nothing else of the
    // process is in it. A link planted at its name is left, with the file
    // it leads to.
    const std::wstring copyFolder = base + name;
    DeleteOwnFile(LongPathForm(copyFolder), L"copy");
    RemoveDirectoryW(LongPathForm(copyFolder).c_str());
  } while (FindNextFileW(find.Get(), &data));
}
