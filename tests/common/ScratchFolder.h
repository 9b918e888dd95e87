// A fresh folder below the temporary folder of the test prefix, removed with
// everything in it when the test ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFiles.h"

class CScratchFolder {
 public:
  CScratchFolder()
  {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    for (;;) {
      m_path = std::wstring(temp) + L"uvf" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
      if (CreateDirectoryW(m_path.c_str(), nullptr))
        break;
    }
  }
  ~CScratchFolder() { RemoveTree(m_path); }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  // The folder, without a trailing backslash.
  const std::wstring& Path() const { return m_path; }
  std::wstring operator/(const std::wstring& relative) const { return m_path + L"\\" + relative; }

  // Writes a file (and its folders) below the scratch folder; returns its full path.
  std::wstring Write(const std::wstring& relative, const std::string& bytes = "x") const
  {
    const std::filesystem::path path(*this / relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.wstring();
  }
  std::wstring MakeFolder(const std::wstring& relative) const
  {
    std::filesystem::create_directories(std::filesystem::path(*this / relative));
    return *this / relative;
  }

  // Removes the folder with everything below it (RemoveFolderTree).
  static void RemoveTree(const std::wstring& folder) { RemoveFolderTree(folder); }

 private:
  std::wstring m_path;
};

inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
