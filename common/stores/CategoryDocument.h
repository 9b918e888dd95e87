// The project document of a quick or personal-documents schedule: the common
// options and, last in Option, the path of the category file it backs up.
#pragma once

#include <string>

#include "BackupProject.h"

class CCategoryDocument : public CProjectDocument {
 public:
  // kProjectQuick or kProjectPersonal.
  explicit CCategoryDocument(int projectKind);
  ~CCategoryDocument() override;

  int SaveProject(const wchar_t* path, const CBackupProject& record, const wchar_t* categoryName);
  int WriteBody() override;

 private:
  std::wstring m_categoryName;
};
