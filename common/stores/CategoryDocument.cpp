/*
 * Writes a project document whose body is the common option values followed by a category name
 * kept as a member.
 */
#include "CategoryDocument.h"

CCategoryDocument::CCategoryDocument(int projectKind) : CProjectDocument(projectKind) {}

CCategoryDocument::~CCategoryDocument() = default;

int CCategoryDocument::SaveProject(const wchar_t* path, const CBackupProject& record, const wchar_t* categoryName)
{
  // Stored before the base save starts, so that WriteBody finds it; null becomes an empty name.
  m_categoryName = categoryName ? categoryName : L"";
  return CProjectDocument::SaveProject(path, record);
}

int CCategoryDocument::WriteBody()
{
  return WriteOptionValues() && AddTextElement(L"CategoryName", m_categoryName.c_str()) ? 1 : 0;
}
