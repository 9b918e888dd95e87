/*
 * Turns a category set into XML and back, and finds or seeds the per-user file that holds it.
 * Loading parses the file, rebuilds one tree per category (category, file types, extensions) and
 * then picks the options out by name. Saving builds all the bytes in memory first and only then
 * hands them to the file writer. The set's fileNotRead flag ties the two together: a load that
 * could not read the file sets it, and the builder refuses such a set until a later load succeeds.
 */
#include "CategorySet.h"

#include "Paths.h"
#include "SysUtil.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "XmlIo.h"
#include "XmlStoreWriter.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

// The reader matches these names exactly, and BuildCategoriesXmlBytes spells the same names again
// as wide literals. A change in one place only would make saved options unreadable.
const char* const kOptionProgram = "Program Folder";
const char* const kOptionWindows = "Windows Folder";
const char* const kOptionLibrary = "Library Folder";
const char* const kOptionExcludeSmall = "Exclude Small";
const char* const kOptionDisks = "Selected Disk";

// The attribute as a number; false when it is absent.
bool IntAttribute(xmlNodePtr node, const char* name, int& value)
{
  // The value is left untouched when the attribute is absent, so callers set their default
  // beforehand.
  std::wstring text;
  if (!XmlGetAttribute(node, name, text))
    return false;
  value = ParseStoredInt(text.c_str());
  return true;
}

std::wstring Upper(std::wstring text)
{
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(towupper(c));
  return text;
}

bool IsElementNamed(xmlNodePtr node, const char* name)
{
  // Sibling lists in libxml2 also hold text nodes, such as the white space between elements, so
  // the type is tested before the name.
  return node != nullptr && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

}  // namespace

int ParseStoredInt(const wchar_t* text)
{
  if (text == nullptr)
    return 0;
  wchar_t* end = nullptr;
  // Text without leading digits gives 0, and "12KB" gives 12. A number too large even for long
  // long comes back as the limit of that type, so the clamping below still yields INT_MAX or
  // INT_MIN.
  long long value = wcstoll(text, &end, 10);
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

std::vector<std::wstring> SplitExtensionAttribute(const std::wstring& text)
{
  // For "*.jpg,*.jpeg" the first item runs from index 2 to the comma at 5 and gives JPG; the next
  // dot is at 7, so the second starts at 8 and gives JPEG. The first two characters are skipped
  // without a look at what they are.
  std::vector<std::wstring> items;
  if (text.size() < 2)
    return items;
  size_t start = 2;  // after the "*." of the first extension
  for (;;) {
    size_t comma = text.find(L',', start);
    const size_t end = comma == std::wstring::npos ? text.size() : comma;
    // Each item is cut to kCategoryTextChars - 1 characters, which leaves room for a terminator.
    items.push_back(Upper(text.substr(start, std::min<size_t>(end - start, kCategoryTextChars - 1))));
    if (comma == std::wstring::npos)
      return items;
    // The next extension begins after the first dot behind the comma; a
    // piece without a dot before the next comma gives no item.
    for (;;) {
      const size_t nextComma = text.find(L',', comma + 1);
      const size_t dot = text.find(L'.', comma + 1);
      // In "*.a,b,*.c" the dot at 7 lies behind the comma at 5, so the piece "b" is passed over
      // and the search goes on from that comma.
      if (dot != std::wstring::npos && (nextComma == std::wstring::npos || dot < nextComma)) {
        start = dot + 1;
        break;
      }
      if (nextComma == std::wstring::npos)
        return items;
      comma = nextComma;
    }
  }
}

std::wstring JoinExtensionItems(const CategoryNode* fileType)
{
  // The reverse of SplitExtensionAttribute. A file type without extensions gives an empty text,
  // which ReadFileTypeElement reads back as no extension items.
  std::wstring text;
  for (const CategoryNode* ext = fileType->firstChild; ext != nullptr; ext = ext->next) {
    if (!text.empty())
      text += L",";
    text += L"*.";
    text += ext->item.text;
  }
  return text;
}

xmlNodePtr FindOptionElement(xmlNodePtr first, const char* optionName)
{
  for (xmlNodePtr node = first; node != nullptr; node = node->next) {
    if (!IsElementNamed(node, "Option"))
      continue;
    // xmlGetProp returns a copy that the caller owns, so it is freed before the match is acted on.
    // The first matching element among the siblings wins.
    xmlChar* name = xmlGetProp(node, BAD_CAST "Name");
    const bool match = name != nullptr && xmlStrcmp(name, BAD_CAST optionName) == 0;
    if (name != nullptr)
      xmlFree(name);
    if (match)
      return node;
  }
  return nullptr;
}

bool ReadFileTypeElement(xmlNodePtr element, CategoryTree* tree, CategoryNode* category)
{
  // A file type without a Selected attribute counts as selected.
  int selected = 1;
  IntAttribute(element, "Selected", selected);
  std::wstring description;
  // A file type without a description is left out of the tree, yet this is no failure: the rest of
  // the category is still read.
  if (!XmlGetAttribute(element, "Description", description))
    return true;
  CategoryNode* fileType =
      tree->AppendChild(category, MakeCategoryItem(selected, kCategoryTagDescription, description.c_str(), 0));
  std::wstring extensions;
  if (XmlGetAttribute(element, "Extension", extensions) && !extensions.empty()) {
    // The file stores no selection for single extensions, so each is marked selected.
    for (const std::wstring& ext : SplitExtensionAttribute(extensions))
      tree->AppendChild(fileType, MakeCategoryItem(1, kCategoryTagExtension, ext.c_str(), 0));
  }
  return true;
}

bool ReadCategoryElement(xmlNodePtr element, CategoryTree* tree)
{
  if (element == nullptr || tree == nullptr)
    return false;
  // These defaults stand when the attributes are absent: selected, customized and, for the name,
  // "TOP".
  int selected = 1;
  int customized = 1;
  IntAttribute(element, "Selected", selected);
  IntAttribute(element, "Customized", customized);
  std::wstring name = L"TOP";
  XmlGetAttribute(element, "Name", name);
  CategoryNode* category =
      tree->InsertTop(MakeCategoryItem(selected, kCategoryTagDescription, name.c_str(), customized));
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    // The name of a child element is not checked; each one is read as a file type.
    if (child->type == XML_ELEMENT_NODE)
      ReadFileTypeElement(child, tree, category);
  }
  return true;
}

int LoadCategoriesXmlFile(const wchar_t* path, CategorySet& set, CategoryCounterSink* counters)
{
  xmlNodePtr root = nullptr;
  bool notReadNow = false;
  // The document owns the nodes that root and the searches below point to, so it has to live until
  // the last option is read.
  const CXmlDoc document = LoadXmlDocument(path, root, &notReadNow);
  if (!document) {
    // What the set holds now is not what the file holds: a save of it would
    // replace the user's categories.
    if (notReadNow)
      set.fileNotRead = true;
    return 0;
  }
  // The old categories are dropped only now that the file has been parsed, so a failed load leaves
  // them in place. The counters are reset at the same moment and grow by one with each category
  // added, which keeps them in step with the deque.
  set.fileNotRead = false;
  set.categories.clear();
  if (counters != nullptr)
    counters->ResetCategoryCounters();

  int found = 0;
  // The loop covers the first Category and the siblings after it. A file with none leaves the set
  // without categories and still counts as loaded.
  xmlNodePtr first = FindXmlElement(root, &found, BAD_CAST "Category", nullptr, nullptr);
  for (xmlNodePtr node = first; node != nullptr; node = node->next) {
    // A category without file types is the user's too: it is kept.
    if (!IsElementNamed(node, "Category"))
      continue;
    CategoryTree tree;
    if (!ReadCategoryElement(node, &tree))
      continue;
    set.categories.push_back(std::move(tree));
    if (counters != nullptr)
      counters->AddCategoryCounter();
  }

  // An option or attribute missing from the file leaves the set's present value as it is.
  xmlNodePtr options = root->children;
  int value = 0;
  xmlNodePtr option;
  if ((option = FindOptionElement(options, kOptionProgram)) && IntAttribute(option, "Selected", value))
    set.programFolderSelected = value;
  if ((option = FindOptionElement(options, kOptionWindows)) && IntAttribute(option, "Selected", value))
    set.windowsFolderSelected = value;
  if ((option = FindOptionElement(options, kOptionLibrary)) && IntAttribute(option, "Selected", value))
    set.libraryFolderSelected = value;
  if ((option = FindOptionElement(options, kOptionExcludeSmall)) != nullptr) {
    if (IntAttribute(option, "Selected", value))
      set.excludeSmallSelected = value;
    if (IntAttribute(option, "Customized", value))
      set.excludeSmallKB = value;
  }
  if ((option = FindOptionElement(options, kOptionDisks)) && IntAttribute(option, "Customized", value)) {
    // A stored 5 selects disks 0 and 2. The second gets the value 4, not 1, so selected is to be
    // tested for nonzero. The cast to unsigned keeps bit 31 usable when the stored number is
    // negative, and disks from index 32 on are not touched.
    const unsigned mask = static_cast<unsigned>(value);
    for (size_t i = 0; i < set.disks.size() && i < 32; ++i)
      set.disks[i].selected = static_cast<int>(mask & (1u << i));
  }
  return 1;
}

int WriteCategoriesXmlFile(const wchar_t* path, const CategorySet& set, DWORD* error)
{
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  std::string bytes;
  // The bytes are complete before the file is touched, so a set that cannot be built leaves the
  // old file alone. The path is tested first, and a missing one is reported ahead of any fault of
  // the set.
  if (path == nullptr || path[0] == L'\0' || !BuildCategoriesXmlBytes(set, bytes)) {
    if (error != nullptr)
      *error = path == nullptr || path[0] == L'\0' ? ERROR_PATH_NOT_FOUND
                                                   : (set.fileNotRead ? ERROR_READ_FAULT : ERROR_INVALID_DATA);
    return 0;
  }
  return WriteStoredFile(path, bytes, error) ? 1 : 0;
}

int BuildCategoriesXmlBytes(const CategorySet& set, std::string& bytes)
{
  bytes.clear();
  if (set.fileNotRead)
    return 0;
  // Selection flags are written as 1 or 0 whatever nonzero value they hold in memory;
  // excludeSmallKB is written as it is.
  return CXmlStoreWriter::Build(
      [&set](CXmlStoreWriter& w) {
        w.Start("Backup");
        for (const CategoryTree& tree : set.categories) {
          const CategoryNode* category = tree.Top();
          if (category == nullptr)
            continue;
          w.Start("Category");
          w.Attribute("Name", category->item.text);
          w.Attribute("Selected", category->item.selected ? 1 : 0);
          w.Attribute("Customized", category->item.customized ? 1 : 0);
          for (const CategoryNode* type = category->firstChild; type != nullptr; type = type->next) {
            w.Start("FileType");
            w.Attribute("Description", type->item.text);
            w.Attribute("Extension", JoinExtensionItems(type).c_str());
            w.Attribute("Selected", type->item.selected ? 1 : 0);
            w.End();
          }
          w.End();
        }
        // Bit i stands for disks[i], so disks 0 and 2 give 1 + 4 = 5. The mask depends on the
        // order of the disks, and those beyond the first 32 are not stored.
        unsigned mask = 0;
        for (size_t i = 0; i < set.disks.size() && i < 32; ++i) {
          if (set.disks[i].selected)
            mask |= 1u << i;
        }
        const struct {
          const wchar_t* name;
          int selected;
        } flags[] = {{L"Program Folder", set.programFolderSelected},
                     {L"Windows Folder", set.windowsFolderSelected},
                     {L"Library Folder", set.libraryFolderSelected}};
        for (const auto& flag : flags) {
          w.Start("Option");
          w.Attribute("Name", flag.name);
          w.Attribute("Selected", flag.selected ? 1 : 0);
          w.End();
        }
        w.Start("Option");
        w.Attribute("Name", L"Exclude Small");
        w.Attribute("Selected", set.excludeSmallSelected ? 1 : 0);
        w.Attribute("Customized", set.excludeSmallKB);
        w.End();
        w.Start("Option");
        w.Attribute("Name", L"Selected Disk");
        w.Attribute("Customized", static_cast<int>(mask));
        w.End();
        w.End();
      },
      bytes);
}

int GetCategoryCustomizedInFile(const wchar_t* name, const wchar_t* path)
{
  if (name == nullptr)
    return 0;
  xmlNodePtr root = nullptr;
  const CXmlDoc document = LoadXmlDocument(path, root);
  if (!document)
    return 0;
  // libxml2 keeps attribute values as UTF-8, so the name is converted once and compared byte for
  // byte, with case.
  const std::string wanted = WideToUtf8String(name);
  int customized = 0;
  int found = 0;
  for (xmlNodePtr node = FindXmlElement(root, &found, BAD_CAST "Category", nullptr, nullptr); node != nullptr;
       node = node->next) {
    if (!IsElementNamed(node, "Category"))
      continue;
    xmlChar* categoryName = xmlGetProp(node, BAD_CAST "Name");
    const bool match = categoryName != nullptr && xmlStrcmp(categoryName, BAD_CAST wanted.c_str()) == 0;
    if (categoryName != nullptr)
      xmlFree(categoryName);
    if (match) {
      IntAttribute(node, "Customized", customized);
      break;
    }
  }
  return customized;
}

namespace {

// kCategoryFileSuffixText names the language of the category files. It becomes part of a
// file name, so a text that would lead out of the folder is not used.
std::wstring CategoryFileSuffix()
{
  wchar_t text[MAX_PATH] = {};
  LoadUiString(kCategoryFileSuffixText, text, MAX_PATH);
  const std::wstring suffix(text);
  // Without a usable text the underscore is dropped too, and the file name has no suffix at all.
  if (suffix.empty() || suffix.find_first_of(kFileNameForbiddenCharacters) != std::wstring::npos ||
      suffix.find(L"..") != std::wstring::npos)
    return std::wstring();
  return L"_" + suffix;
}

}  // namespace

int GetCategoriesXmlPath(std::wstring& path, int personal, DWORD* seedError)
{
  if (seedError != nullptr)
    *seedError = ERROR_SUCCESS;
  wchar_t folder[MAX_PATH] = {};
  if (!GetUserAppDataProductFolder(folder) || folder[0] == L'\0')
    return 0;
  std::wstring full = JoinPath(folder, personal ? L"MyPersonalCategories" : L"MyCategories");
  full += CategoryFileSuffix();
  full += L".xml";
  // Seeding happens only while the user's file is missing, so an existing set is never replaced by
  // the predefined one. A missing seed is not reported in seedError; the return value alone tells
  // that no file exists.
  if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
    wchar_t program[MAX_PATH] = {};
    GetProgramFolder(program, MAX_PATH);
    const std::wstring seed =
        std::wstring(program) + (personal ? L"PredefinedCategoriesS.xml" : L"PredefinedCategoriesQ.xml");
    // Made new beside its name and put in place whole: a copy cut short
    // (a full disk) never stands as the user's set.
    DWORD error = ERROR_SUCCESS;
    if (GetFileAttributesW(seed.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !CopyStoredFile(seed.c_str(), full.c_str(), &error) && seedError != nullptr)
      *seedError = error;
  }
  // A copy keeps the read-only attribute the predefined file may carry.
  SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  // The path is handed out even when no file exists there, which lets WriteCategoriesXml create a
  // new one.
  path = full;
  return GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int LoadCategoriesXml(CategorySet& set, int personal, CategoryCounterSink* counters)
{
  std::wstring path;
  // Without a file, not even a seeded one, the set stays as it was.
  if (!GetCategoriesXmlPath(path, personal))
    return 0;
  return LoadCategoriesXmlFile(path.c_str(), set, counters);
}

int WriteCategoriesXml(const CategorySet& set, int personal, DWORD* error)
{
  std::wstring path;
  // The result is ignored because a missing file is no obstacle to a save. If the folder is not
  // found, path stays empty and the write below fails with ERROR_PATH_NOT_FOUND.
  GetCategoriesXmlPath(path, personal);
  return WriteCategoriesXmlFile(path.c_str(), set, error);
}

int GetCategoryCustomized(const wchar_t* name, const wchar_t* path)
{
  // Declared outside the block because path may point into its buffer until the call at the end.
  std::wstring quick;
  if (path == nullptr) {
    if (!GetCategoriesXmlPath(quick, 0))
      return 0;
    path = quick.c_str();
  }
  return GetCategoryCustomizedInFile(name, path);
}
