// "BackupInclude.dat" and "BackupExclude.dat" in the per-user product folder:
// UTF-16LE without byte-order mark or terminator, a full stop, then every
// extension of the filter tree followed by a full stop; empty for a tree
// without extensions. Other programs read these files byte for byte.
#pragma once

#include <string>

#include "CategoryTree.h"

constexpr wchar_t kIncludeListFileName[] = L"BackupInclude.dat";
constexpr wchar_t kExcludeListFileName[] = L"BackupExclude.dat";

// The file's text for a filter tree, extensions in tree order.
std::wstring BuildExtensionListText(const CategoryTree& tree);

// Writes the include list (include nonzero) or the exclude list from its
// tree. 1 when the file was written; a file that cannot be created is skipped.
int WriteExtensionListFile(const CategoryTree& tree, int include);
