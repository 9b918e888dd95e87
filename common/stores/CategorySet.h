// The quick and personal-documents category sets: categories of file types,
// the folder options of their backup kind and the disks to search, with their
// XML store ("MyCategories.xml", "MyPersonalCategories.xml" in the per-user
// product folder, seeded from the predefined files beside the program).
// The sets belong to the application object and are used on the UI thread.
#pragma once

#include "CategoryTree.h"

#include <libxml/tree.h>

#include <deque>
#include <string>
#include <vector>

struct CategoryDiskEntry {
  int selected;
  std::wstring root;  // "C:\"
};

struct CategorySet {
  std::vector<CategoryDiskEntry> disks;  // bit i of the stored mask is disks[i]
  int windowsFolderSelected = 0;
  int programFolderSelected = 0;
  int libraryFolderSelected = 0;
  int extraOption = 0;  // kept in the drive settings only
  int excludeSmallSelected = 0;
  int excludeSmallKB = 0;
  std::deque<CategoryTree> categories;
  // The set's file stood at its last load but could not be read then (held
  // by another program, locked, a read error): the set does not hold what the
  // file does, and is never written over it. A load that reads the file
  // clears it.
  bool fileNotRead = false;
};

// The per-category file counts and byte totals of the backup job, which
// follow the categories of the set loaded last.
class CategoryCounterSink {
 public:
  virtual void ResetCategoryCounters() = 0;
  virtual void AddCategoryCounter() = 0;

 protected:
  ~CategoryCounterSink() = default;
};

// The set's file in the per-user product folder ("MyCategories", or
// "MyPersonalCategories", then "_" and kCategoryFileSuffixText when there is one, then
// ".xml"), seeded from the predefined file beside the program when missing.
// Nonzero when the file exists afterwards; path is set either way. A seed
// that stands but could not be copied leaves no file and gives the system's
// code in *seedError (ERROR_SUCCESS otherwise).
int GetCategoriesXmlPath(std::wstring& path, int personal, DWORD* seedError = nullptr);
// 0 when the set's file is missing or cannot be parsed (set unchanged), or
// cannot be read now (set unchanged, and marked fileNotRead).
int LoadCategoriesXml(CategorySet& set, int personal, CategoryCounterSink* counters);
// 1 when the whole document was written and saved; a set whose predefined
// file is missing gets a new file. 0, and the file untouched, for a set
// marked fileNotRead or a write the disk refused: the system's code (or
// ERROR_READ_FAULT for a set not read) in *error when given.
int WriteCategoriesXml(const CategorySet& set, int personal, DWORD* error = nullptr);
// GetCategoryCustomizedInFile; a null path is the quick set's file.
int GetCategoryCustomized(const wchar_t* name, const wchar_t* path);

// The same over a given file.
int LoadCategoriesXmlFile(const wchar_t* path, CategorySet& set, CategoryCounterSink* counters);
int WriteCategoriesXmlFile(const wchar_t* path, const CategorySet& set, DWORD* error = nullptr);
// The bytes WriteCategoriesXmlFile writes, for a save of several stores at
// once (StoredFileBatch.h); 0 for a set marked fileNotRead.
int BuildCategoriesXmlBytes(const CategorySet& set, std::string& bytes);
// Customized of the first category named name (exactly); 0 when none or the
// file cannot be read.
int GetCategoryCustomizedInFile(const wchar_t* name, const wchar_t* path);

// Reader helpers.
xmlNodePtr FindOptionElement(xmlNodePtr first, const char* optionName);
bool ReadCategoryElement(xmlNodePtr element, CategoryTree* tree);
bool ReadFileTypeElement(xmlNodePtr element, CategoryTree* tree, CategoryNode* category);
// The extension items of an "Extension" attribute ("*.jpg,*.jpeg"), upper case.
std::vector<std::wstring> SplitExtensionAttribute(const std::wstring& text);
// "*.JPG,*.JPEG" of a file type's extension items.
std::wstring JoinExtensionItems(const CategoryNode* fileType);

// A decimal integer from the leading digits of text ("abc" gives 0), clamped
// to the range of int.
int ParseStoredInt(const wchar_t* text);
