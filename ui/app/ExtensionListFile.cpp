#include "ExtensionListFile.h"

#include <windows.h>

#include "Owners.h"
#include "Files.h"
#include "SysUtil.h"

std::wstring BuildExtensionListText(const CategoryTree& tree)
{
  std::wstring text;
  for (const CategoryNode* node = tree.Top(); node != nullptr; node = CategoryTree::NextPreOrder(node)) {
    if (node->item.tag != kCategoryTagExtension)
      continue;
    if (text.empty())
      text = L".";
    text += node->item.text;
    text += L'.';
  }
  return text;
}

int WriteExtensionListFile(const CategoryTree& tree, int include)
{
  wchar_t path[MAX_PATH] = L"";
  lstrcpynW(path, include ? kIncludeListFileName : kExcludeListFileName, MAX_PATH);
  if (!RelocateToUserAppDataFolder(path))
    return 0;
  CFileHandle file(CreateFileForWrite(path));
  if (!file.IsOpen() || file.Get() == nullptr)
    return 0;
  std::wstring text = BuildExtensionListText(tree);
  DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  DWORD written = 0;
  BOOL ok = bytes == 0 || WriteFile(file.Get(), text.data(), bytes, &written, nullptr);
  return ok && written == bytes ? 1 : 0;
}
