#include "VepTestFiles.h"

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
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((m_path + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW((m_path + L"\\" + found.cFileName).c_str());
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(m_path.c_str());
}

void TempSkinFolder::Write(const std::wstring& name, const std::string& bytes) const
{
  std::ofstream out((m_path + L"\\" + name).c_str(), std::ios::binary);
  out << bytes;
}
