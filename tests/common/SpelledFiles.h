// Files made, read and listed as they are spelled, through the verbatim form:
// the plain form would make "report" of "report." and "notes.txt" of
// "notes.txt ". For the tests of names that end in a dot or a blank.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <owners/HandleOwners.h>

#include <map>
#include <string>

#include "FolderEntries.h"

// Writes the file with its folders, each made as spelled.
inline void WriteSpelled(const std::wstring& path, const std::string& bytes)
{
  const size_t slash = path.find_last_of(L'\\');
  for (size_t at = path.find(L'\\', 3); at != std::wstring::npos && at <= slash; at = path.find(L'\\', at + 1))
    CreateDirectoryW((L"\\\\?\\" + path.substr(0, at)).c_str(), nullptr);
  CFileHandle file(CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.IsOpen()) << std::string(path.begin(), path.end());
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
}

// The file's bytes (up to 4 KiB), or "<missing>".
inline std::string ReadSpelled(const std::wstring& path)
{
  CFileHandle file(CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen())
    return "<missing>";
  std::string bytes(4096, '\0');
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  return bytes;
}

inline void CollectSpelled(const std::wstring& folder, const std::wstring& relative,
                           std::map<std::wstring, std::string>& out)
{
  for (const FolderEntry& entry : ListFolder(folder + relative, L"*", true)) {
    const std::wstring path = relative + entry.name;
    if (entry.IsFolder())
      CollectSpelled(folder, path + L"\\", out);
    else
      out[path] = ReadSpelled(folder + path);
  }
}

// Every file below the folder, relative, with its bytes, listed as spelled.
inline std::map<std::wstring, std::string> SpelledTree(const std::wstring& folder)
{
  std::map<std::wstring, std::string> files;
  CollectSpelled(WithBackslash(folder), L"", files);
  return files;
}

// Names that end in a dot or a blank, each beside its plain twin with other
// bytes (and one without a twin), relative to a folder, with their bytes.
inline std::map<std::wstring, std::string> OddNamedFiles()
{
  return {
      {L"report", "plain report"},
      {L"report.", "the dotted report"},
      {L"notes.txt", "notes"},
      {L"notes.txt ", "notes with a blank"},
      {L"lonely.", "no twin"},
      {L"many...", "several dots"},
      {L"Docs\\a.txt", "docs a"},
      {L"Docs.\\a.txt", "dotted docs a"},
      {L"Docs.\\b.txt", "dotted docs b"},
      {L"Blank \\c.txt", "blank folder c"},
  };
}
