// The whole content of a file, as the tests read back what a program wrote.
// The file is opened beside its writers and deleters, so that a file a
// program still holds open reads as it stands.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The bytes of the whole file; nothing when it cannot be opened.
inline std::optional<std::string> ReadWholeFile(const std::wstring& path)
{
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// The bytes of the whole file; empty when it cannot be opened.
inline std::string ReadBytes(const std::wstring& path) { return ReadWholeFile(path).value_or(std::string()); }

// The bytes of the whole file, or "<missing>" when it cannot be opened, for
// the checks that tell an empty file from none.
inline std::string ReadBytesOrMissing(const std::wstring& path) { return ReadWholeFile(path).value_or("<missing>"); }
