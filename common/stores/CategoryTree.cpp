/*
 * Builds, copies, walks and frees an n-ary tree whose nodes hang on doubly linked sibling chains.
 * The tree object holds the ends of the top-level chain, and a parent holds the ends of its
 * children's chain, so appending never walks siblings. Every node is allocated here and freed
 * through FreeNode, which Clear and Remove both use. Copying runs from CopyFrom through the
 * recursive CopyNode, while moving hands over the chain ends alone.
 */
#include "CategoryTree.h"

#include <cwchar>

CategoryItem MakeCategoryItem(int selected, DWORD tag, const wchar_t* text, int customized)
{
  CategoryItem item = {};
  item.selected = selected;
  item.tag = tag;
  item.customized = customized;
  if (text != nullptr) {
    // wcsncpy writes no terminator when the source fills the count, so the last slot is set by
    // hand. A null text leaves the zeroed, empty string.
    wcsncpy(item.text, text, kCategoryTextChars - 1);
    item.text[kCategoryTextChars - 1] = L'\0';
  }
  return item;
}

CategoryTree::~CategoryTree() { Clear(); }

CategoryTree::CategoryTree(const CategoryTree& other) { CopyFrom(other); }

CategoryTree& CategoryTree::operator=(const CategoryTree& other)
{
  // Without this test, Clear would free the very nodes that are about to be copied.
  if (this != &other) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

CategoryTree::CategoryTree(CategoryTree&& other) noexcept : m_first(other.m_first), m_last(other.m_last)
{
  // The source must give up its chain, or its destructor would free nodes that now belong here.
  other.m_first = other.m_last = nullptr;
}

CategoryTree& CategoryTree::operator=(CategoryTree&& other) noexcept
{
  if (this != &other) {
    Clear();
    m_first = other.m_first;
    m_last = other.m_last;
    other.m_first = other.m_last = nullptr;
  }
  return *this;
}

CategoryNode* CategoryTree::InsertTop(const CategoryItem& item)
{
  CategoryNode* node = new CategoryNode();
  node->item = item;
  node->prev = m_last;
  if (m_last != nullptr)
    m_last->next = node;
  else
    m_first = node;
  m_last = node;
  return node;
}

CategoryNode* CategoryTree::AppendChild(CategoryNode* parent, const CategoryItem& item)
{
  if (parent == nullptr)
    return InsertTop(item);
  CategoryNode* node = new CategoryNode();
  node->item = item;
  node->parent = parent;
  node->prev = parent->lastChild;
  if (parent->lastChild != nullptr)
    parent->lastChild->next = node;
  else
    parent->firstChild = node;
  parent->lastChild = node;
  return node;
}

void CategoryTree::Remove(CategoryNode* node)
{
  if (node == nullptr)
    return;
  // These are references to the chain ends themselves, so one unlinking path serves top-level
  // nodes and children alike. Removing an only child sets both ends to null.
  CategoryNode*& first = node->parent != nullptr ? node->parent->firstChild : m_first;
  CategoryNode*& last = node->parent != nullptr ? node->parent->lastChild : m_last;
  if (node->prev != nullptr)
    node->prev->next = node->next;
  else
    first = node->next;
  if (node->next != nullptr)
    node->next->prev = node->prev;
  else
    last = node->prev;
  FreeNode(node);
}

void CategoryTree::Clear()
{
  CategoryNode* node = m_first;
  while (node != nullptr) {
    // The sibling link is read first because FreeNode deletes the node that holds it.
    CategoryNode* next = node->next;
    FreeNode(node);
    node = next;
  }
  m_first = m_last = nullptr;
}

// Frees children before their parent and adjusts no links outside the subtree. The caller must
// already have unlinked the node or be dropping the whole chain.
void CategoryTree::FreeNode(CategoryNode* node)
{
  CategoryNode* child = node->firstChild;
  while (child != nullptr) {
    CategoryNode* next = child->next;
    FreeNode(child);
    child = next;
  }
  delete node;
}

// The returned copy has null sibling links; the caller chains it in, as the loop below does for
// the children.
CategoryNode* CategoryTree::CopyNode(const CategoryNode* source, CategoryNode* parent)
{
  CategoryNode* node = new CategoryNode();
  node->item = source->item;
  node->parent = parent;
  for (const CategoryNode* child = source->firstChild; child != nullptr; child = child->next) {
    CategoryNode* copy = CopyNode(child, node);
    copy->prev = node->lastChild;
    if (node->lastChild != nullptr)
      node->lastChild->next = copy;
    else
      node->firstChild = copy;
    node->lastChild = copy;
  }
  return node;
}

void CategoryTree::CopyFrom(const CategoryTree& other)
{
  for (const CategoryNode* top = other.m_first; top != nullptr; top = top->next) {
    CategoryNode* copy = CopyNode(top, nullptr);
    copy->prev = m_last;
    if (m_last != nullptr)
      m_last->next = copy;
    else
      m_first = copy;
    m_last = copy;
  }
}

CategoryNode* CategoryTree::NextPreOrder(const CategoryNode* node)
{
  if (node == nullptr)
    return nullptr;
  if (node->firstChild != nullptr)
    return node->firstChild;
  // With no child to enter, climb until some ancestor has a next sibling. For A with children B
  // and D, and C under B, the order is A, B, C, D: from C the climb reaches B and yields D. A walk
  // begun inside a subtree therefore runs on past its end.
  for (const CategoryNode* up = node; up != nullptr; up = up->parent) {
    if (up->next != nullptr)
      return up->next;
  }
  return nullptr;
}

bool CategoryTree::HasExtensionItem() const
{
  for (const CategoryNode* node = m_first; node != nullptr; node = NextPreOrder(node)) {
    if (node->item.tag == kCategoryTagExtension)
      return true;
  }
  return false;
}
