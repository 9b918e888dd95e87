/*
 * Turns a file-type node into its one-line row and a row back into description and extensions,
 * with SplitRowList cutting the comma list.
 */
#include "FileTypeRow.h"

#include "TextUtil.h"

std::wstring BuildFileTypeRowText(const CategoryNode* fileType)
{
  if (fileType == nullptr)
    return std::wstring();
  std::wstring row = fileType->item.text;
  row += L'(';
  bool first = true;
  for (const CategoryNode* child = fileType->firstChild; child != nullptr; child = child->next) {
    if (child->item.tag != kCategoryTagExtension)
      continue;
    if (!first)
      row += L',';
    row += L"*.";
    row += child->item.text;
    first = false;
  }
  row += L')';
  return row;
}

bool ParseFileTypeRow(const wchar_t* row, std::wstring& description, std::vector<std::wstring>& extensions)
{
  extensions.clear();
  if (row == nullptr)
    return false;
  const std::wstring text(row);
  const size_t open = text.find(L'(');
  // On this return extensions is already cleared, while description keeps what the caller had in
  // it.
  if (open == std::wstring::npos)
    return false;
  description = text.substr(0, open);
  size_t close = text.find(L')', open);
  // Without a ")" the list runs to the end: "Photo(*.JPG" still gives JPG.
  if (close == std::wstring::npos)
    close = text.size();
  for (std::wstring& piece : SplitRowList(text.substr(open + 1, close - open - 1))) {
    // One star and one dot go at most, so "*.tar.gz" gives "tar.gz" and a plain "JPG" passes
    // unchanged.
    if (!piece.empty() && piece[0] == L'*')
      piece.erase(0, 1);
    if (!piece.empty() && piece[0] == L'.')
      piece.erase(0, 1);
    if (!piece.empty())
      extensions.push_back(piece);
  }
  return true;
}

std::vector<std::wstring> SplitRowList(const std::wstring& list)
{
  std::vector<std::wstring> pieces;
  size_t start = 0;
  // The test includes the end position: for "a," start becomes 2, equal to the size, and one more
  // round adds the empty last piece.
  while (start <= list.size()) {
    size_t comma = list.find(L',', start);
    if (comma == std::wstring::npos)
      comma = list.size();
    std::wstring piece;
    TrimString(list.substr(start, comma - start).c_str(), piece);
    pieces.push_back(piece);
    start = comma + 1;
  }
  return pieces;
}

bool HasRowSyntaxCharacter(const std::wstring& text) { return text.find_first_of(L"(),") != std::wstring::npos; }
