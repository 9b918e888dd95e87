// Malformed and truncated documents for every reader of the stored documents:
// every prefix of each golden file, and seeded random byte changes of it. A
// reader may refuse an input but must not crash, hang or write past a field.
#include "BackupProject.h"
#include "BackupSetFile.h"
#include "CategorySet.h"
#include "CommandLine.h"
#include "DriveGuidText.h"
#include "FilterStore.h"
#include "ScheduleFile.h"

#include "StoreTestSupport.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <random>

namespace {

class NullRows : public FilterRowList {
 public:
  int RowCount() const override { return rows; }
  bool RowText(int, wchar_t* buffer, int capacity) const override
  {
    buffer[0] = L'\0';
    return capacity > 0;
  }
  void AddRow(const wchar_t*) override { ++rows; }
  void SelectRow(int) override {}
  int rows = 0;
};

// The elements an input can hold at most: one per '<' (in UTF-8 and UTF-16).
size_t ElementBound(const std::string& bytes)
{
  return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '<'));
}

bool Terminated(const wchar_t* field, size_t capacity) { return std::wmemchr(field, L'\0', capacity) != nullptr; }

// Every node's text ends within its field, its tag is a known kind and its
// links agree with each other; the count of nodes goes into `nodes`.
void ExpectSoundTree(const CategoryTree& tree, size_t& nodes)
{
  for (const CategoryNode* node = tree.Top(); node; node = CategoryTree::NextPreOrder(node)) {
    ++nodes;
    EXPECT_TRUE(Terminated(node->item.text, kCategoryTextChars));
    EXPECT_TRUE(node->item.tag == kCategoryTagDescription || node->item.tag == kCategoryTagExtension);
    for (const CategoryNode* child = node->firstChild; child; child = child->next) {
      EXPECT_EQ(child->parent, node);
      if (!child->next) {
        EXPECT_EQ(node->lastChild, child);
      }
    }
    if (nodes > (1u << 20))
      break;  // a cycle: reported by the count below
  }
}

std::wstring Lower(std::wstring text)
{
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
  return text;
}

// Every prefix of bytes (step 1 up to 600 bytes, then wider steps), then
// `mutations` copies with 1 to 8 bytes changed, inserted or removed.
std::vector<std::string> Variants(const std::string& bytes, int mutations, unsigned seed)
{
  std::vector<std::string> inputs;
  for (size_t n = 0; n < bytes.size(); n += (n < 600 ? 1 : 7))
    inputs.push_back(bytes.substr(0, n));
  std::mt19937 random(seed);
  const char specials[] = "<>&\"'/=?!\0\xFF\xFE\n";
  for (int i = 0; i < mutations; ++i) {
    std::string m = bytes;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !m.empty(); ++e) {
      const size_t at = random() % m.size();
      const char c = (random() % 2) ? specials[random() % (sizeof specials - 1)] : static_cast<char>(random());
      switch (random() % 3) {
        case 0:
          m[at] = c;
          break;
        case 1:
          m.insert(m.begin() + static_cast<long>(at), c);
          break;
        default:
          m.erase(at, 1 + random() % 16);
          break;
      }
    }
    inputs.push_back(m);
  }
  return inputs;
}

// The bytes FeedFile hands to the reader at the moment.
const std::string* g_input = nullptr;

void FeedFile(const wchar_t* golden, int mutations, const std::function<void(const std::wstring&)>& read)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"input.xml");
  const std::string bytes = ReadBytes(GoldenPath(golden));
  ASSERT_FALSE(bytes.empty()) << golden;
  const std::vector<std::string> inputs = Variants(bytes, mutations, 1234);
  for (const std::string& input : inputs) {
    ASSERT_TRUE(WriteBytes(path, input));
    g_input = &input;
    read(path);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "input of " << input.size() << " bytes";
      break;
    }
  }
  g_input = nullptr;
  std::printf("%ls: %zu inputs\n", golden, inputs.size());
}

TEST(StoreFuzz, BackupSetReader)
{
  FeedFile(L"backupset.DUD", 3000, [](const std::wstring& path) {
    std::unique_ptr<BackupSetRecord> record(new BackupSetRecord());
    CBackupSetFile file;
    file.Read(path.c_str(), *record);
    EXPECT_LT(wcslen(record->comment), 1024u);
    EXPECT_LT(wcslen(record->guidText), 128u);
  });
}

TEST(StoreFuzz, CategoryAndFilterReaders)
{
  FeedFile(L"categories.xml", 2000, [](const std::wstring& path) {
    CategorySet set;
    set.disks.push_back({0, L"C:\\"});
    LoadCategoriesXmlFile(path.c_str(), set, nullptr);
    GetCategoryCustomizedInFile(L"Photos", path.c_str());
    size_t nodes = 0;
    for (const CategoryTree& category : set.categories) {
      ASSERT_NE(category.Top(), nullptr) << "a category has its one top node";
      EXPECT_EQ(category.Top()->next, nullptr) << "and only one";
      ExpectSoundTree(category, nodes);
    }
    EXPECT_LE(nodes, ElementBound(*g_input));
    EXPECT_LE(set.categories.size(), ElementBound(*g_input));
  });
  FeedFile(L"filters.xml", 2000, [](const std::wstring& path) {
    FilterLists lists;
    NullRows include, exclude;
    int mode = 0;
    LoadFiltersIntoSettingsFile(path.c_str(), lists, &mode);
    size_t nodes = 0;
    ExpectSoundTree(lists.includeTree, nodes);
    ExpectSoundTree(lists.excludeTree, nodes);
    EXPECT_LE(nodes, ElementBound(*g_input));
    const CategoryTree& chosen = lists.includeMode ? lists.includeTree : lists.excludeTree;
    EXPECT_EQ(lists.chosenListEmpty, chosen.HasExtensionItem() ? 0 : 1);
    LoadFiltersIntoListsFile(path.c_str(), include, exclude, &mode);
    EXPECT_LE(static_cast<size_t>(include.rows + exclude.rows), ElementBound(*g_input));
  });
}

TEST(StoreFuzz, ProjectReader)
{
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  FeedFile(L"project-advanced.xml", 300, [](const std::wstring& path) {
    CBackupProject project;
    CProjectReader reader;
    reader.LoadFile(path.c_str(), project, nullptr);
  });
  CoUninitialize();
}

TEST(StoreFuzz, PackedTextsGuidListsAndCommandLines)
{
  std::mt19937 random(99);
  const std::wstring packed = L"<2><2026><12><1><14><5><0><0><0><0><0><0><0><0><0><0><0><1><C:\\p.xml><1><{K}><0>";
  const std::wstring alphabet = L"<>0123456789-{}ABCDEF\"/:\\ \t";
  GUID guids[kDriveGuidSlots];
  for (int i = 0; i < 20000; ++i) {
    std::wstring text = i % 2 ? packed.substr(0, random() % (packed.size() + 1)) : std::wstring();
    for (size_t n = random() % 80; n > 0; --n)
      text.insert(text.begin() + static_cast<long>(random() % (text.size() + 1)), alphabet[random() % alphabet.size()]);
    ScheduleRecord record;
    ParseScheduleRecord(text.c_str(), record);
    ASSERT_TRUE(Terminated(record.projectPath, kScheduleProjectPathChars)) << i;
    ASSERT_TRUE(Terminated(record.key, kScheduleKeyChars)) << i;
    EXPECT_NE(Lower(text).find(Lower(record.projectPath)), std::wstring::npos) << "the path comes from the text";

    // A slot is either zero or the GUID whose text stands at its place.
    ParseDriveGuidList(text.c_str(), guids);
    const std::wstring formatted = FormatDriveGuidList(guids);
    for (int slot = 0; slot < kDriveGuidSlots; ++slot) {
      if (guids[slot] == GUID{})
        continue;
      const size_t at = static_cast<size_t>(slot) * kGuidTextLength;
      ASSERT_LE(at + kGuidTextLength, text.size()) << i;
      EXPECT_EQ(Lower(formatted.substr(at, kGuidTextLength)), Lower(text.substr(at, kGuidTextLength))) << i;
    }

    // Every token ends within its buffer; every entry comes from the
    // text, one at most per token.
    wchar_t token[kCommandLineTokenCapacity + 1];
    const wchar_t* cursor = text.c_str();
    size_t tokens = 0;
    for (;;) {
      token[kCommandLineTokenCapacity] = L'#';
      if (NextCommandLineToken(token, &cursor) == kNoMoreTokens)
        break;
      ASSERT_TRUE(Terminated(token, kCommandLineTokenCapacity)) << i;
      ASSERT_EQ(token[kCommandLineTokenCapacity], L'#') << "no write past the buffer";
      ASSERT_LE(++tokens, text.size()) << "the tokens end";
    }
    CCommandLine line(text.c_str());
    EXPECT_LE(line.Entries().size(), tokens) << i;
    for (const auto& [key, value] : line.Entries()) {
      EXPECT_NE(Lower(text).find(Lower(key)), std::wstring::npos) << i;
      EXPECT_NE(Lower(text).find(Lower(value)), std::wstring::npos) << i;
    }
  }
  std::printf("packed texts, GUID lists, command lines: 20000 inputs each\n");
}

}  // namespace
