// "BackupInclude.dat" and "BackupExclude.dat" in the per-user product folder:
// UTF-16LE without byte-order mark or terminator, a full stop, then every
// extension of the filter tree followed by a full stop; empty for a tree
// without extensions. Other programs read these files byte for byte.
#pragma once

#include <windows.h>

#include <string>

#include "CategoryTree.h"

constexpr wchar_t kIncludeListFileName[] = L"BackupInclude.dat";
constexpr wchar_t kExcludeListFileName[] = L"BackupExclude.dat";

// The file's text for a filter tree, extensions in tree order.
std::wstring BuildExtensionListText(const CategoryTree& tree);

// Writes the include list (include nonzero) or the exclude list from its
// tree, as every file of the program is written (StoredFileWrite.h): a link
// at the name is replaced, never followed, and a write the disk refuses
// leaves the earlier list whole. 1 when the file was written; 0 with the
// system's code in *error, when given.
int WriteExtensionListFile(const CategoryTree& tree, int include, DWORD* error = nullptr);
// Where the list lies: the per-user product folder; "" when it has none.
std::wstring ExtensionListFilePath(int include);
