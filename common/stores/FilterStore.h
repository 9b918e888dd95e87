// The extension filters of the advanced backup: an include list and an
// exclude list of file-name extensions and the choice between them, stored in
// "BackupFilters.xml" in the per-user product folder (UTF-16 XML).
#pragma once

#include "CategoryTree.h"

#include <libxml/tree.h>

#include <string>

// Splits a file-type row "Documents(*.doc)" into "Documents" and "doc"; see the
// definition for the exact rule. Outputs stay as they were where the text
// lacks the part.
void SplitFileTypeText(const wchar_t* text, std::wstring& description, std::wstring& extensions);

// The rows of one list control of the options dialog, as the skinned list
// offers them ("Photos(*.jpg)"). Implemented by the dialog over its control.
class FilterRowList {
 public:
  virtual int RowCount() const = 0;
  // Copies row index into buffer (capacity characters, terminated).
  virtual bool RowText(int index, wchar_t* buffer, int capacity) const = 0;
  virtual void AddRow(const wchar_t* text) = 0;
  virtual void SelectRow(int index) = 0;

 protected:
  ~FilterRowList() = default;
};

// The application's filter lists: each tree has one top-level item "TOP"
// whose children are the extension items (upper case).
struct FilterLists {
  CategoryTree includeTree;
  CategoryTree excludeTree;
  int includeMode = 1;      // 1 back up only the include list, 0 leave out the exclude list
  int chosenListEmpty = 1;  // the list chosen by includeMode holds no extension
};

// The filter file's path in the per-user product folder; nonzero on success.
int GetFiltersXmlPath(std::wstring& path);

int WriteFiltersXml(const FilterRowList& include, const FilterRowList& exclude, int includeMode);
// *notReadNow (when given) is true when the file stood but could not be read
// now (held by another program, locked, a read error): the lists then do not
// show what the file holds, and the caller must not write them over it.
int LoadFiltersIntoLists(FilterRowList& include, FilterRowList& exclude, int* includeMode, bool* notReadNow = nullptr);
int LoadFiltersIntoSettings(FilterLists& lists, int* includeMode);

// The same over a given file.
int WriteFiltersXmlFile(const wchar_t* path, const FilterRowList& include, const FilterRowList& exclude,
                        int includeMode);
int LoadFiltersIntoListsFile(const wchar_t* path, FilterRowList& include, FilterRowList& exclude, int* includeMode,
                             bool* notReadNow = nullptr);
int LoadFiltersIntoSettingsFile(const wchar_t* path, FilterLists& lists, int* includeMode);

// The bytes WriteFiltersXmlFile writes, and the lists they hold, for a save
// of several stores at once (StoredFileBatch.h).
int BuildFiltersXmlBytes(const FilterRowList& include, const FilterRowList& exclude, int includeMode,
                         std::string& bytes);
int LoadFiltersIntoSettingsBytes(const std::string& bytes, FilterLists& lists, int* includeMode);

// The rows of one FILTER list element into a list control.
void AddFilterItems(xmlNodePtr listElement, FilterRowList& list);
// One FILTER list element into a filter tree (emptied first).
void ReadExtensionList(xmlNodePtr listElement, CategoryTree& tree);

// ".JPG.MP3." of the include list (flag nonzero) or the exclude list; text is
// left as it was when that list holds no extension. 1.
int GetFilterExtensionList(const FilterLists& lists, int include, std::wstring& text);
int GetIncludeMode(const FilterLists& lists);
