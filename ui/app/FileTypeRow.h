// The row text of a file type in the category editor, the popup list and the
// options dialog's filter lists: the description, "(", each extension as "*."
// and its text joined by ",", and ")" (Photo(*.JPG,*.JPEG)). The characters
// "(", ")" and "," therefore cannot be part of an extension or description.
#pragma once

#include <string>
#include <vector>

#include "CategoryTree.h"

// The row of a file-type node (a description with extension children).
std::wstring BuildFileTypeRowText(const CategoryNode* fileType);

// Splits a row into its description (the text before the first "(", as it
// stands) and its extensions (the pieces between that "(" and the next ")",
// split at ",", each without its leading "*" and "." and surrounding blanks;
// empty pieces left out). An extension that holds a dot itself ("tar.gz", shown as
// "*tar.gz") keeps it. false for a text without "(".
bool ParseFileTypeRow(const wchar_t* row, std::wstring& description, std::vector<std::wstring>& extensions);

// The pieces of a comma-separated list ("*.JPG, *.JPEG"), each without the
// blanks around it; empty pieces are kept, so an empty list is one piece.
std::vector<std::wstring> SplitRowList(const std::wstring& list);

// true when the text holds a character that the row form uses itself.
bool HasRowSyntaxCharacter(const std::wstring& text);
