// Skin files written for a test into its own temporary folder.
#pragma once

#include <string>

class TempSkinFolder {
 public:
  TempSkinFolder();
  ~TempSkinFolder();
  const std::wstring& Path() const { return m_path; }
  // Writes the bytes as they are (UTF-8 for skins).
  void Write(const std::wstring& name, const std::string& bytes) const;

 private:
  std::wstring m_path;
};
