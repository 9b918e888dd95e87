/*
 * Flattens the selection marks of a category set's trees into a map from extension to category
 * index, so that a lookup walks no tree. The methods that read or change marks pick the set anew
 * from the current backup type on each call. The map is refilled only by RebuildSelection, so a
 * new mark or backup type reaches lookups only after it has run.
 */
#include "CategorySelection.h"

#include "EngineApp.h"
#include "FoundFiles.h"

CategorySet* CCategorySelection::GetCurrentCategorySet() { return GetCategorySetOf(GetCurrentBackupType()); }

CategorySet* CCategorySelection::GetCategorySetOf(int type)
{
  if (type == kTaskQuick || type == kTaskQuickSchedule)
    m_current = &m_selection.quickSet;
  else if (IsPersonalTask(type))
    m_current = &m_selection.personalSet;
  else
    m_current = nullptr;
  // The choice is stored too, so even a query such as HasSelection moves CurrentSet, to null for a
  // type without a set.
  return m_current;
}

void CCategorySelection::AddCategoryToSelection(const CategoryNode* category, int index)
{
  for (const CategoryNode* fileType = category->firstChild; fileType; fileType = fileType->next) {
    if (!fileType->item.selected)
      continue;
    for (const CategoryNode* extension = fileType->firstChild; extension; extension = extension->next) {
      // The same items the search filter gathers: an unselected one is left out.
      if (extension->item.tag == kCategoryTagExtension && extension->item.selected)
        m_map.emplace(extension->item.text, index);
    }
  }
}

void CCategorySelection::RebuildSelection()
{
  CategorySet* set = GetCurrentCategorySet();
  if (!set)
    return;
  // A set without categories selects nothing: no entry of an earlier set may stay.
  m_map.clear();
  int index = 0;
  for (const CategoryTree& tree : set->categories) {
    const CategoryNode* category = tree.Top();
    if (category && category->item.selected && category->firstChild)
      AddCategoryToSelection(category, index);
    // Skipped categories count too, keeping the value a position in set->categories: with 0
    // unselected and 1 and 2 both holding "DOC", emplace keeps 1.
    ++index;
  }
}

// Asks the trees, not the map, so marks made since the last rebuild count.
int CCategorySelection::HasSelection()
{
  CategorySet* set = GetCurrentCategorySet();
  if (!set)
    return 0;
  for (const CategoryTree& tree : set->categories) {
    const CategoryNode* category = tree.Top();
    if (!category || !category->item.selected)
      continue;
    for (const CategoryNode* fileType = category->firstChild; fileType; fileType = fileType->next) {
      if (fileType->item.selected)
        return 1;
    }
  }
  return 0;
}

int CCategorySelection::IsCategorySelected(size_t index)
{
  CategorySet* set = GetCurrentCategorySet();
  if (!set || index >= set->categories.size() || !set->categories[index].Top())
    return 0;
  return set->categories[index].Top()->item.selected ? 1 : 0;
}

// Leaves the map as it is; several marks can share one RebuildSelection afterwards.
void CCategorySelection::MarkCategorySelected(size_t index, int flag)
{
  CategorySet* set = GetCurrentCategorySet();
  if (!set || index >= set->categories.size() || !set->categories[index].Top())
    return;
  set->categories[index].Top()->item.selected = flag;
}

void CCategorySelection::SetCategorySelected(size_t index, int flag)
{
  CategorySet* set = GetCurrentCategorySet();
  if (!set || index >= set->categories.size())
    return;
  MarkCategorySelected(index, flag);
  RebuildSelection();
}

int CCategorySelection::CategoryOfExtension(std::wstring_view extension) const
{
  // Keys match exactly, letter case included.
  auto found = m_map.find(extension);
  return found == m_map.end() ? -1 : found->second;
}
