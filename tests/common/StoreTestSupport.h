// Temporary folders and whole-file helpers for the tests of the stored documents.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "FilterStore.h"
#include "TestFiles.h"

// A fresh folder under the prefix's temporary folder, deleted with its files.
class TestFolder {
 public:
  TestFolder()
  {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    wchar_t name[MAX_PATH];
    swprintf(name, MAX_PATH, L"%lsuvstore-%lu-%lu", base, GetCurrentProcessId(), ++Counter());
    m_path = name;
    CreateDirectoryW(m_path.c_str(), nullptr);
  }
  ~TestFolder() { RemoveTree(m_path); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::wstring& Path() const { return m_path; }
  std::wstring File(const wchar_t* name) const { return m_path + L"\\" + name; }

  // Names of the entries of the folder (neither "." nor "..").
  std::vector<std::wstring> Entries() const { return FolderEntryNames(m_path); }

  static void RemoveTree(const std::wstring& path) { RemoveFolderTree(path); }

 private:
  static unsigned long& Counter()
  {
    static unsigned long counter = 0;
    return counter;
  }
  std::wstring m_path;
};

inline bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (f == nullptr)
    return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

// The bytes of a text in UTF-16LE, with a byte-order mark when bom is set.
inline std::string Utf16Bytes(const std::wstring& text, bool bom)
{
  std::string bytes;
  if (bom)
    bytes += "\xFF\xFE";
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return bytes;
}

inline bool FileExistsAt(const std::wstring& path)
{
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Golden files lie in the folder "testdata\common" beside the test programs.
inline std::wstring GoldenPath(const wchar_t* name) { return BinFile(L"testdata\\common\\") + name; }

// The file at `path` holds the bytes of the golden file of that name.
inline void ExpectGoldenBytes(const std::wstring& path, const wchar_t* golden)
{
  const std::string expected = ReadBytes(GoldenPath(golden));
  ASSERT_FALSE(expected.empty()) << "no golden file " << std::string(golden, golden + wcslen(golden));
  EXPECT_EQ(ReadBytes(path), expected);
}

// The rows the filter store reads into and writes from, as a list of texts.
class CollectedRows : public FilterRowList {
 public:
  int RowCount() const override { return static_cast<int>(rows.size()); }
  bool RowText(int index, wchar_t* buffer, int capacity) const override
  {
    lstrcpynW(buffer, rows[static_cast<size_t>(index)].c_str(), capacity);
    return true;
  }
  void AddRow(const wchar_t* text) override { rows.push_back(text); }
  void SelectRow(int) override {}
  std::vector<std::wstring> rows;
};
