// The entries of one folder as the tests look at what a program left there:
// every entry but "." and "..", with what the search tells of it.
#pragma once

#include <windows.h>

#include <owners/HandleOwners.h>

#include <string>
#include <vector>

// The folder with a closing backslash; an empty folder stays empty.
inline std::wstring WithBackslash(std::wstring folder)
{
  if (!folder.empty() && folder.back() != L'\\')
    folder += L'\\';
  return folder;
}

struct FolderEntry {
  std::wstring name;
  DWORD attributes = 0;
  ULONGLONG size = 0;
  ULONGLONG lastWrite = 0;  // FILETIME as one number

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// The entries of the folder (with or without a closing backslash) whose names
// match the pattern, in the order the system gives them; none when the folder
// cannot be read. verbatim passes the path on with "\\?\", so that names the
// system would otherwise change or refuse (a closing dot or space, a device
// name) are listed as they stand; the folder must then be a full path.
inline std::vector<FolderEntry> ListFolder(const std::wstring& folder, const std::wstring& pattern = L"*",
                                           bool verbatim = false)
{
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW data;
  const std::wstring query = (verbatim ? L"\\\\?\\" : L"") + WithBackslash(folder) + pattern;
  const CFindHandle search(FindFirstFileW(query.c_str(), &data));
  if (!search)
    return entries;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    FolderEntry entry;
    entry.name = name;
    entry.attributes = data.dwFileAttributes;
    entry.size = static_cast<ULONGLONG>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    entry.lastWrite =
        static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    entries.push_back(entry);
  } while (FindNextFileW(search.Get(), &data));
  return entries;
}

// The names of those entries.
inline std::vector<std::wstring> FolderEntryNames(const std::wstring& folder, const std::wstring& pattern = L"*",
                                                  bool verbatim = false)
{
  std::vector<std::wstring> names;
  for (const FolderEntry& entry : ListFolder(folder, pattern, verbatim))
    names.push_back(entry.name);
  return names;
}
