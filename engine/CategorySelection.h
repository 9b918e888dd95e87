// The application object's choice of the current category set and the map of
// the file types selected in it, which the searcher looks every extension up
// in. The application object owns one (beside its backup selection) and the
// pages and dialogs change it on the UI thread; the searcher reads the map on
// the search thread while no page changes it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "BackupSelection.h"

class CCategorySelection {
 public:
  explicit CCategorySelection(CBackupSelection& selection) : m_selection(selection) {}

  // The quick set for the quick backup types, the personal set for the
  // personal ones, else null; also kept as the current set.
  CategorySet* GetCategorySetOf(int backupType);
  // The same for the published application's job.
  CategorySet* GetCurrentCategorySet();
  CategorySet* CurrentSet() const { return m_current; }
  // Enters every selected file type of every selected category with its
  // extension as key and the category's index as value; the first entry of a
  // key stays.
  void RebuildSelection();
  int HasSelection();
  int IsCategorySelected(size_t index);
  void SetCategorySelected(size_t index, int flag);
  void MarkCategorySelected(size_t index, int flag);

  // The category index of an extension (upper case, without dot); -1 when
  // none. Asked for every kept file of a search, without a string made for it.
  int CategoryOfExtension(std::wstring_view extension) const;
  // Ordered by the extension, looked up by any text without a copy of it.
  using ExtensionMap = std::map<std::wstring, int, std::less<>>;
  const ExtensionMap& SelectionMap() const { return m_map; }

 private:
  void AddCategoryToSelection(const CategoryNode* category, int index);

  CBackupSelection& m_selection;
  ExtensionMap m_map;
  CategorySet* m_current = nullptr;
};
