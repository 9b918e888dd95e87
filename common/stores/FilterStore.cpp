/*
 * Converts the two filter lists between dialog rows, XML and category trees. Saving runs from rows
 * through SplitFileTypeText and WriteRows into bytes, which WriteFiltersXmlFile then stores.
 * Loading parses a file or bytes and passes the INCLUDE and EXCLUDE elements to AddFilterItems for
 * dialog lists or to ReadExtensionList for trees. The variants without a path ask
 * GetFiltersXmlPath first and forward to the File variants. Nothing is remembered between calls;
 * results live in the objects the caller passes in.
 */
#include "FilterStore.h"

#include "Paths.h"
#include "SysUtil.h"
#include "XmlIo.h"
#include "XmlStoreWriter.h"

#include <cwchar>
#include <cwctype>

namespace {

constexpr int kRowChars = MAX_PATH;

// Works on its by-value copy one wchar_t at a time, so the length never changes; which characters
// have an upper case follows the C runtime locale.
std::wstring Upper(std::wstring text)
{
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(towupper(c));
  return text;
}

std::wstring ChildText(xmlNodePtr element, const char* name)
{
  return XmlNodeText(FindChildElement(element, BAD_CAST name));
}

// The rows of one list control as FILTER elements.
void WriteRows(CXmlStoreWriter& w, const FilterRowList& list)
{
  // Ok() is asked before each row, so a writer that has failed ends the loop early.
  for (int i = 0, n = list.RowCount(); w.Ok() && i < n; ++i) {
    wchar_t row[kRowChars] = {};
    // A row whose text cannot be fetched is left out; the rows after it are still written.
    if (!list.RowText(i, row, kRowChars))
      continue;
    row[kRowChars - 1] = L'\0';
    std::wstring description, extension;
    // Both strings are new for each row because the split leaves an output alone when its part is
    // missing; declared outside the loop they would carry over the previous row's text.
    SplitFileTypeText(row, description, extension);
    w.Start("FILTER");
    w.Element("EXTENSION", extension);
    w.Element("DESCRIPTION", description);
    w.End();
  }
}

}  // namespace

// Cuts at the first "(", then takes the text between the first dot and the first ")" after it.
// "Photos(*.jpg;*.png)" gives "Photos" and "jpg;*.png"; "All(*)" sets only the description; a row
// without "(" sets nothing.
void SplitFileTypeText(const wchar_t* text, std::wstring& description, std::wstring& extensions)
{
  if (text == nullptr || text[0] == L'\0')
    return;
  const std::wstring row(text);
  const size_t open = row.find(L'(');
  if (open == std::wstring::npos)
    return;
  description = row.substr(0, open);
  const size_t dot = row.find(L'.', open);
  const size_t close = row.find(L')', open);
  // In "A().x" the bracket closes at 2, before the dot at 3. Without close > dot the unsigned
  // length would wrap around and take "x" as the extension.
  if (dot != std::wstring::npos && close != std::wstring::npos && close > dot)
    extensions = row.substr(dot + 1, close - dot - 1);
}

int WriteFiltersXmlFile(const wchar_t* path, const FilterRowList& include, const FilterRowList& exclude,
                        int includeMode)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  std::string bytes;
  // The file is written only after the bytes were built completely, so a failed build leaves a
  // stored file as it was.
  return BuildFiltersXmlBytes(include, exclude, includeMode, bytes) && WriteStoredFile(path, bytes) ? 1 : 0;
}

int BuildFiltersXmlBytes(const FilterRowList& include, const FilterRowList& exclude, int includeMode,
                         std::string& bytes)
{
  return CXmlStoreWriter::Build(
      [&](CXmlStoreWriter& w) {
        w.Start("FILTERS");
        // Any nonzero mode is stored as 1.
        w.Element("SELECTINCLUDE", includeMode ? L"1" : L"0");
        w.Start("INCLUDE");
        WriteRows(w, include);
        w.End();
        w.Start("EXCLUDE");
        WriteRows(w, exclude);
        w.End();
        w.End();
      },
      bytes);
}

// Appends to the rows already in the list; a caller that wants only the stored rows has to empty
// the list first.
void AddFilterItems(xmlNodePtr listElement, FilterRowList& list)
{
  if (listElement == nullptr)
    return;
  for (xmlNodePtr filter = listElement->children; filter != nullptr; filter = filter->next) {
    // Whitespace between elements is a child node too. The element's name is not checked, so any
    // element counts as a filter.
    if (filter->type != XML_ELEMENT_NODE)
      continue;
    // Rebuilds the form SplitFileTypeText takes apart: "Photos" and "jpg" become "Photos(*.jpg)".
    const std::wstring row = ChildText(filter, "DESCRIPTION") + L"(*." + ChildText(filter, "EXTENSION") + L")";
    list.AddRow(row.c_str());
  }
  if (list.RowCount() > 0)
    list.SelectRow(0);
}

void ReadExtensionList(xmlNodePtr listElement, CategoryTree& tree)
{
  tree.Clear();
  // Inserted before the null check, so a null element still leaves a tree with its TOP item.
  CategoryNode* top = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"TOP", 0));
  if (listElement == nullptr)
    return;
  for (xmlNodePtr filter = listElement->children; filter != nullptr; filter = filter->next) {
    if (filter->type != XML_ELEMENT_NODE)
      continue;
    const std::wstring extension = Upper(ChildText(filter, "EXTENSION"));
    tree.AppendChild(top, MakeCategoryItem(1, kCategoryTagExtension, extension.c_str(), 0));
  }
}

int LoadFiltersIntoListsFile(const wchar_t* path, FilterRowList& include, FilterRowList& exclude, int* includeMode,
                             bool* notReadNow)
{
  xmlNodePtr root = nullptr;
  // root points into document, which must stay in scope until the last element has been read.
  const CXmlDoc document = LoadXmlDocument(path, root, notReadNow);
  if (!document)
    return 0;
  const std::wstring mode = ChildText(root, "SELECTINCLUDE");
  // Without a stored mode the caller's value stays. Text that is no number reads as 0, the exclude
  // mode.
  if (!mode.empty() && includeMode != nullptr)
    *includeMode = _wtoi(mode.c_str());
  AddFilterItems(FindChildElement(root, BAD_CAST "INCLUDE"), include);
  AddFilterItems(FindChildElement(root, BAD_CAST "EXCLUDE"), exclude);
  return 1;
}

namespace {

int LoadFiltersIntoSettingsFrom(xmlNodePtr root, FilterLists& lists, int* includeMode)
{
  const std::wstring mode = ChildText(root, "SELECTINCLUDE");
  if (!mode.empty()) {
    lists.includeMode = _wtoi(mode.c_str());
    if (includeMode != nullptr)
      *includeMode = lists.includeMode;
  }
  xmlNodePtr includeList = FindChildElement(root, BAD_CAST "INCLUDE");
  xmlNodePtr excludeList = FindChildElement(root, BAD_CAST "EXCLUDE");
  // An absent element empties the tree without putting a TOP item back, unlike an element that is
  // there but has no filters.
  if (includeList != nullptr)
    ReadExtensionList(includeList, lists.includeTree);
  else
    lists.includeTree.Clear();
  if (excludeList != nullptr)
    ReadExtensionList(excludeList, lists.excludeTree);
  else
    lists.excludeTree.Clear();
  // Has to come after the mode and both trees are set. If the XML names no mode, the one already
  // in lists picks the tree.
  lists.chosenListEmpty = (lists.includeMode ? lists.includeTree : lists.excludeTree).HasExtensionItem() ? 0 : 1;
  return 1;
}

}  // namespace

int LoadFiltersIntoSettingsFile(const wchar_t* path, FilterLists& lists, int* includeMode)
{
  xmlNodePtr root = nullptr;
  const CXmlDoc document = LoadXmlDocument(path, root);
  if (!document)
    return 0;
  return LoadFiltersIntoSettingsFrom(root, lists, includeMode);
}

int LoadFiltersIntoSettingsBytes(const std::string& bytes, FilterLists& lists, int* includeMode)
{
  const CXmlDoc document(ParseXmlBytes(bytes, nullptr, 0));
  // The root is asked for only when parsing gave a document; a null root returns 0 before lists is
  // touched.
  xmlNodePtr root = document ? xmlDocGetRootElement(document.Get()) : nullptr;
  if (root == nullptr)
    return 0;
  return LoadFiltersIntoSettingsFrom(root, lists, includeMode);
}

int GetFilterExtensionList(const FilterLists& lists, int include, std::wstring& text)
{
  const CategoryTree& tree = include ? lists.includeTree : lists.excludeTree;
  // The leading dot and one dot after each item put every extension between two dots: "." grows to
  // ".JPG." and then ".JPG.MP3.".
  std::wstring list = L".";
  bool any = false;
  for (const CategoryNode* node = tree.Top(); node != nullptr; node = CategoryTree::NextPreOrder(node)) {
    // Skips nodes with another tag, such as the TOP item.
    if (node->item.tag != kCategoryTagExtension)
      continue;
    list += node->item.text;
    list += L".";
    any = true;
  }
  if (any)
    text = list;
  return 1;
}

int GetIncludeMode(const FilterLists& lists) { return lists.includeMode; }

int GetFiltersXmlPath(std::wstring& path)
{
  wchar_t folder[MAX_PATH] = {};
  if (!GetUserAppDataProductFolder(folder) || folder[0] == L'\0')
    return 0;
  path = JoinPath(folder, L"BackupFilters.xml");
  return 1;
}

int WriteFiltersXml(const FilterRowList& include, const FilterRowList& exclude, int includeMode)
{
  std::wstring path;
  return GetFiltersXmlPath(path) ? WriteFiltersXmlFile(path.c_str(), include, exclude, includeMode) : 0;
}

int LoadFiltersIntoLists(FilterRowList& include, FilterRowList& exclude, int* includeMode, bool* notReadNow)
{
  // Set before the path is looked up: without a path no load runs, and the caller would otherwise
  // read its own old value.
  if (notReadNow != nullptr)
    *notReadNow = false;
  std::wstring path;
  return GetFiltersXmlPath(path) ? LoadFiltersIntoListsFile(path.c_str(), include, exclude, includeMode, notReadNow)
                                 : 0;
}

int LoadFiltersIntoSettings(FilterLists& lists, int* includeMode)
{
  std::wstring path;
  return GetFiltersXmlPath(path) ? LoadFiltersIntoSettingsFile(path.c_str(), lists, includeMode) : 0;
}
