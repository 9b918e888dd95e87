// The files of the tests: the folder of the built programs, the whole
// content of a file as the tests read back what a program wrote, and the
// removal of a test's folder. The file is opened beside its writers and
// deleters, so that a file a program still holds open reads as it stands.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "FolderEntries.h"

// The folder of the running test program, without a closing backslash: the
// build puts every program, library and skin folder there.
inline std::wstring BinFolder()
{
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// A file or folder of that folder.
inline std::wstring BinFile(const std::wstring& name) { return BinFolder() + L"\\" + name; }

// Once the system took an entry's removal: waits until the name is free.
// Another handle open on the entry with delete sharing (a program's clean-up
// listing the folder, say) keeps it in place, delete pending, until that
// handle closes; a folder or file made there meanwhile would fail.
inline void WaitUntilRemoved(const std::wstring& path)
{
  const ULONGLONG until = GetTickCount64() + 10000;
  while (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
         (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)) {
    if (GetTickCount64() >= until)
      return;
    Sleep(5);
  }
}

// Removes the folder (its path with or without a closing backslash) and
// everything below it, read-only entries as well, and returns once the names
// are free. A link is removed, never entered: what it leads to stays (where
// the system cannot remove a link, it and the folders above it stay).
inline void RemoveFolderTree(std::wstring folder)
{
  if (folder.size() > 3 && folder.back() == L'\\')
    folder.pop_back();
  // A full path is taken as it is spelled: "report." is not "report".
  const bool full = folder.size() > 2 && folder[1] == L':' && folder[2] == L'\\';
  const std::wstring spelled = full ? L"\\\\?\\" : L"";
  for (const FolderEntry& entry : ListFolder(folder, L"*", full)) {
    const std::wstring path = folder + L"\\" + entry.name;
    if (entry.IsLink()) {
      if (DeleteFileW((spelled + path).c_str()) || RemoveDirectoryW((spelled + path).c_str()))
        WaitUntilRemoved(spelled + path);
    } else if (entry.IsFolder()) {
      RemoveFolderTree(path);
    } else {
      SetFileAttributesW((spelled + path).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (DeleteFileW((spelled + path).c_str()))
        WaitUntilRemoved(spelled + path);
    }
  }
  SetFileAttributesW((spelled + folder).c_str(), FILE_ATTRIBUTE_NORMAL);
  if (RemoveDirectoryW((spelled + folder).c_str()))
    WaitUntilRemoved(spelled + folder);
}

// The bytes of the whole file; nothing when it cannot be opened.
inline std::optional<std::string> ReadWholeFile(const std::wstring& path)
{
  const CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file)
    return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

// The bytes of the whole file; empty when it cannot be opened.
inline std::string ReadBytes(const std::wstring& path) { return ReadWholeFile(path).value_or(std::string()); }

// The bytes of the whole file, or "<missing>" when it cannot be opened, for
// the checks that tell an empty file from none.
inline std::string ReadBytesOrMissing(const std::wstring& path) { return ReadWholeFile(path).value_or("<missing>"); }

// Writes the bytes as the whole file (made or emptied first); false when
// the file cannot be opened or not every byte was written.
inline bool WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

// The ways another program holds a file so that this one cannot read it now.
struct FileHolder {
  const char* how;
  DWORD share;
};
constexpr FileHolder kFileHolders[] = {
    {"held without sharing", 0},
    {"held sharing all but reading", FILE_SHARE_WRITE | FILE_SHARE_DELETE},
};

// The file opened as the holder holds it; INVALID_HANDLE_VALUE when it cannot be.
inline HANDLE HoldFile(const std::wstring& path, const FileHolder& holder)
{
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, holder.share, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}
