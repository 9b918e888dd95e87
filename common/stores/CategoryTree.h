// The category trees of the quick and personal-documents backups and of the
// extension filters: an n-ary tree of CategoryItem nodes linked to parent,
// first and last child, previous and next sibling.
#pragma once

#include <windows.h>

#include <string>

// Kind tags of CategoryItem::tag: a category or file-type description, and a
// file-name extension.
constexpr DWORD kCategoryTagDescription = 0x44455325;  // 'DES%'
constexpr DWORD kCategoryTagExtension = 0x45585440;    // 'EXT@'
constexpr int kCategoryTextChars = 261;                // 260 characters and the terminator

struct CategoryItem {
  int selected;
  DWORD tag;
  wchar_t text[kCategoryTextChars];
  int customized;
};

// An item with the text cut to 260 characters.
CategoryItem MakeCategoryItem(int selected, DWORD tag, const wchar_t* text, int customized);

struct CategoryNode {
  CategoryItem item;
  CategoryNode* parent = nullptr;
  CategoryNode* firstChild = nullptr;
  CategoryNode* lastChild = nullptr;
  CategoryNode* prev = nullptr;
  CategoryNode* next = nullptr;
};

// One tree. A category tree has exactly one top-level node; copies are deep.
class CategoryTree {
 public:
  CategoryTree() = default;
  ~CategoryTree();
  CategoryTree(const CategoryTree& other);
  CategoryTree& operator=(const CategoryTree& other);
  CategoryTree(CategoryTree&& other) noexcept;
  CategoryTree& operator=(CategoryTree&& other) noexcept;

  // The first top-level node, null for an empty tree.
  CategoryNode* Top() const { return m_first; }
  // Appends a top-level node.
  CategoryNode* InsertTop(const CategoryItem& item);
  // Appends item as the last child of parent (a node of this tree).
  CategoryNode* AppendChild(CategoryNode* parent, const CategoryItem& item);
  // Unlinks and frees node with everything below it.
  void Remove(CategoryNode* node);
  void Clear();
  bool Empty() const { return m_first == nullptr; }

  // Pre-order successor of node within the tree, null at the end.
  static CategoryNode* NextPreOrder(const CategoryNode* node);
  // true when any node of the tree is an extension item.
  bool HasExtensionItem() const;

 private:
  static void FreeNode(CategoryNode* node);
  static CategoryNode* CopyNode(const CategoryNode* source, CategoryNode* parent);
  void CopyFrom(const CategoryTree& other);

  CategoryNode* m_first = nullptr;
  CategoryNode* m_last = nullptr;
};
