/*
 * Flattens a filter tree's extensions into one text delimited by full stops and stores its raw
 * UTF-16 bytes in the list that include selects; the path is settled first, so without a folder no
 * text is built.
 */
#include "ExtensionListFile.h"

#include <windows.h>

#include "StoredFileWrite.h"
#include "SysUtil.h"

std::wstring BuildExtensionListText(const CategoryTree& tree)
{
  std::wstring text;
  for (const CategoryNode* node = tree.Top(); node != nullptr; node = CategoryTree::NextPreOrder(node)) {
    if (node->item.tag != kCategoryTagExtension)
      continue;
    // The leading stop comes only with the first extension: JPG and PNG give ".JPG.PNG.", a tree
    // without extensions an empty text.
    if (text.empty())
      text = L".";
    text += node->item.text;
    text += L'.';
  }
  return text;
}

int WriteExtensionListFile(const CategoryTree& tree, int include, DWORD* error)
{
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  const std::wstring path = ExtensionListFilePath(include);
  if (path.empty()) {
    if (error != nullptr)
      *error = ERROR_PATH_NOT_FOUND;
    return 0;
  }
  const std::wstring text = BuildExtensionListText(tree);
  const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  return WriteStoredFile(path.c_str(), bytes, error);
}

std::wstring ExtensionListFilePath(int include)
{
  wchar_t path[MAX_PATH] = L"";
  lstrcpynW(path, include ? kIncludeListFileName : kExcludeListFileName, MAX_PATH);
  if (!RelocateToUserAppDataFolder(path))
    return std::wstring();
  return path;
}
