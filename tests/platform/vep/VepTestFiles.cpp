/*
 * Makes a temporary folder, named after the process and a counter so that folders never clash
 * within a run, fills it with files and deletes it again.
 */
#include "VepTestFiles.h"

#include "../../common/FolderEntries.h"

#include <windows.h>

#include <fstream>

TempSkinFolder::TempSkinFolder()
{
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  m_path = std::wstring(temp) + L"vep-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
  CreateDirectoryW(m_path.c_str(), nullptr);
}

TempSkinFolder::~TempSkinFolder()
{
  // RemoveDirectoryW removes just an empty folder, so its files go first.
  for (const FolderEntry& entry : ListFolder(m_path))
    if (!entry.IsFolder())
      DeleteFileW((m_path + L"\\" + entry.name).c_str());
  RemoveDirectoryW(m_path.c_str());
}

void TempSkinFolder::Write(const std::wstring& name, const std::string& bytes) const
{
  std::ofstream out((m_path + L"\\" + name).c_str(), std::ios::binary);
  out << bytes;
}
