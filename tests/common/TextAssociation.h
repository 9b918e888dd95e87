// Gives ".txt" files of the prefix to another program for as long as the
// object lives, then gives them back to the program they had before (the
// prefix's own association stays for the cases that follow).
#pragma once

#include <windows.h>

#include <string>

class TextFilesOpenWith {
 public:
  // command: the open command of the class, "%1" standing for the file.
  TextFilesOpenWith(const std::wstring& className, const std::wstring& command) : m_className(className)
  {
    wchar_t before[256] = L"";
    DWORD size = sizeof before;
    m_hadBefore =
        RegGetValueW(HKEY_LOCAL_MACHINE, kTextKey, nullptr, RRF_RT_REG_SZ, nullptr, before, &size) == ERROR_SUCCESS;
    if (m_hadBefore)
      m_before = before;
    const std::wstring key = L"Software\\Classes\\" + className + L"\\shell\\open\\command";
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, command.c_str(),
                    static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    SetDefault(className);
  }
  ~TextFilesOpenWith()
  {
    if (m_hadBefore)
      SetDefault(m_before);
    else
      RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTextKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + m_className).c_str());
  }
  TextFilesOpenWith(const TextFilesOpenWith&) = delete;
  TextFilesOpenWith& operator=(const TextFilesOpenWith&) = delete;

 private:
  static constexpr const wchar_t* kTextKey = L"Software\\Classes\\.txt";
  static void SetDefault(const std::wstring& value)
  {
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kTextKey, nullptr, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }

  std::wstring m_className;
  std::wstring m_before;
  bool m_hadBefore = false;
};
