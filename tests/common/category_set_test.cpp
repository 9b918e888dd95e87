/*
 * Checks how a CategorySet is stored as XML and read back, together with the user's own category
 * files. A set holds one tree per category (category, file types, extensions) plus folder options,
 * a size limit and disks. The first tests pass explicit paths in a TestFolder; the
 * UserCategoryFiles tests go through GetCategoriesXmlPath, which picks the ordinary or the
 * personal file and creates it from a predefined one when it is missing. Loading and saving are
 * linked: after a load that could not read an existing file because it was held, a save of that
 * set to it is refused until a load succeeds.
 */
#include "CategorySet.h"
#include "StoredFileWrite.h"

#include "StoreTestSupport.h"

#include <string>
#include <vector>

namespace {

// Stands in for a receiver of the per-category counters. A successful load resets it and adds one
// counter per category, so the size afterwards is the number of categories.
class CountingSink : public CategoryCounterSink {
 public:
  void ResetCategoryCounters() override { counters.clear(); }
  void AddCategoryCounter() override { counters.push_back(0); }
  // Four non-zero values to begin with, so a reset is visible and so is its absence after a failed
  // load.
  std::vector<int> counters{7, 7, 7, 7};
};

// Returns the top node of a new tree at the end of the set, as the parent for AddFileType.
CategoryNode* AddCategory(CategorySet& set, const wchar_t* name, int selected, int customized)
{
  set.categories.emplace_back();
  return set.categories.back().InsertTop(MakeCategoryItem(selected, kCategoryTagDescription, name, customized));
}

// Works on the last tree of the set, so category must be the top of the category added last; add
// its file types before the next AddCategory.
void AddFileType(CategorySet& set, CategoryNode* category, const wchar_t* description,
                 std::vector<const wchar_t*> extensions, int selected = 1)
{
  CategoryTree& tree = set.categories.back();
  CategoryNode* type = tree.AppendChild(category, MakeCategoryItem(selected, kCategoryTagDescription, description, 0));
  for (const wchar_t* ext : extensions)
    tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, ext, 0));
}

// Covers the odd shapes: names that need escaping, an unselected type, a type without extensions,
// and a category without types whose customized value is 5. windowsFolderSelected is left unset so
// that a reader which mixes up the folder options is noticed. Changes here alter the bytes
// compared with categories.xml.
CategorySet SampleSet()
{
  CategorySet set;
  CategoryNode* photos = AddCategory(set, L"Photos & \"Pics\"", 1, 0);
  AddFileType(set, photos, L"JPEG", {L"JPG", L"JPEG"});
  AddFileType(set, photos, L"Raw <camera>", {L"CR2"}, 0);
  AddFileType(set, photos, L"None", {});
  AddCategory(set, L"Mine \u00E9", 0, 5);  // a user's category without file types
  set.programFolderSelected = 1;
  set.libraryFolderSelected = 1;
  set.excludeSmallSelected = 1;
  set.excludeSmallKB = 64;
  // The disks are C to F, with D and F selected.
  for (wchar_t letter = L'C'; letter <= L'F'; ++letter)
    set.disks.push_back({letter == L'D' || letter == L'F', std::wstring(1, letter) + L":\\"});
  return set;
}

// Collects the direct children in sibling order; deeper levels need a call of their own, as with
// the extensions of a type.
std::vector<std::wstring> Texts(const CategoryNode* node)
{
  std::vector<std::wstring> texts;
  for (const CategoryNode* child = node->firstChild; child != nullptr; child = child->next)
    texts.push_back(child->item.text);
  return texts;
}

TEST(CategoryStore, WritesTheBytesOfTheCategoriesFile)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"MyCategories.xml");
  ASSERT_EQ(WriteCategoriesXmlFile(path.c_str(), SampleSet()), 1);
  ExpectGoldenBytes(path, L"categories.xml");
}

TEST(CategoryStore, RoundTripKeepsCategoriesTypesAndOptions)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"c.xml");
  ASSERT_EQ(WriteCategoriesXmlFile(path.c_str(), SampleSet()), 1);

  CategorySet read;
  // The disk list is filled before the load, with nothing selected, since the load marks the
  // selection on the entries it finds there.
  for (wchar_t letter = L'C'; letter <= L'F'; ++letter)
    read.disks.push_back({0, std::wstring(1, letter) + L":\\"});
  CountingSink sink;
  ASSERT_EQ(LoadCategoriesXmlFile(path.c_str(), read, &sink), 1);
  ASSERT_EQ(read.categories.size(), 2u);
  // Parentheses give two elements of value 0; braces would give the elements 2 and 0.
  EXPECT_EQ(sink.counters, std::vector<int>(2, 0));

  const CategoryNode* photos = read.categories[0].Top();
  EXPECT_STREQ(photos->item.text, L"Photos & \"Pics\"");
  EXPECT_EQ(photos->item.selected, 1);
  EXPECT_EQ(photos->item.customized, 0);
  EXPECT_EQ(Texts(photos), (std::vector<std::wstring>{L"JPEG", L"Raw <camera>", L"None"}));
  EXPECT_EQ(Texts(photos->firstChild), (std::vector<std::wstring>{L"JPG", L"JPEG"}));
  EXPECT_EQ(photos->firstChild->next->item.selected, 0);
  EXPECT_EQ(photos->firstChild->firstChild->item.tag, kCategoryTagExtension);
  EXPECT_EQ(photos->lastChild->firstChild, nullptr);

  // The user's category without file types comes back.
  const CategoryNode* mine = read.categories[1].Top();
  EXPECT_STREQ(mine->item.text, L"Mine \u00E9");
  EXPECT_EQ(mine->item.customized, 1);  // written as 1 whatever was held
  EXPECT_EQ(mine->firstChild, nullptr);

  EXPECT_EQ(read.programFolderSelected, 1);
  EXPECT_EQ(read.windowsFolderSelected, 0);
  EXPECT_EQ(read.libraryFolderSelected, 1);
  EXPECT_EQ(read.excludeSmallSelected, 1);
  EXPECT_EQ(read.excludeSmallKB, 64);
  std::vector<int> disks;
  // Reduced to 0 or 1, because a selection may be stored as some other non-zero value.
  for (const CategoryDiskEntry& disk : read.disks)
    disks.push_back(disk.selected != 0);
  EXPECT_EQ(disks, (std::vector<int>{0, 1, 0, 1}));
}

// 1 needs both the exact name and a customized category: a predefined one, the same name in
// another case and a missing file each give 0.
TEST(CategoryStore, CustomizedFlagByExactName)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"c.xml");
  ASSERT_EQ(WriteCategoriesXmlFile(path.c_str(), SampleSet()), 1);
  EXPECT_EQ(GetCategoryCustomizedInFile(L"Mine \u00E9", path.c_str()), 1);
  EXPECT_EQ(GetCategoryCustomizedInFile(L"Photos & \"Pics\"", path.c_str()), 0);
  EXPECT_EQ(GetCategoryCustomizedInFile(L"mine \u00E9", path.c_str()), 0);
  EXPECT_EQ(GetCategoryCustomizedInFile(L"Mine \u00E9", folder.File(L"none.xml").c_str()), 0);
}

// The list is split at commas; in each piece the part up to the dot is dropped and the rest is put
// in capitals, so ", *.png" gives PNG. A piece without a dot gives no item, whereas "*." gives an
// empty one.
TEST(CategoryStore, ExtensionAttributeForms)
{
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> items;
  } cases[] = {
      {L"*.jpg,*.jpeg", {L"JPG", L"JPEG"}},
      {L"*.jpg, *.png,.gif", {L"JPG", L"PNG", L"GIF"}},
      {L"*.a,*.", {L"A", L""}},
      {L"*.a,bad,*.c", {L"A", L"C"}},
      {L"*.a,nodot", {L"A"}},
      {L"*", {}},
      {L"*.", {L""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitExtensionAttribute(c.text), c.items) << std::wstring(c.text).c_str();
  // 400 characters are cut to 260.
  EXPECT_EQ(SplitExtensionAttribute(std::wstring(L"*.") + std::wstring(400, L'x'))[0].size(), 260u);
}

TEST(CategoryStore, TolerantReadingOfHandMadeFiles)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"hand.xml");
  // The category lies inside a Group and has no attributes, so its defaults show: the name TOP,
  // selected and customized 1. The FileType without a Description is passed over, while Other is
  // taken as a file type because it has one.
  const std::string xml =
      "<Backup><Group><Category><FileType Description=\"d\" Extension=\"*.x\"/><FileType Extension=\"*.y\"/>"
      "<Other Description=\"o\" Selected=\"0\"/></Category><Note/></Group>"
      "<Option Name=\"Exclude Small\" Customized=\"12kb\"/><Option Name=\"Windows Folder\"/></Backup>";
  ASSERT_TRUE(WriteBytes(path, xml));
  CategorySet read;
  // Set beforehand, as the options in this file have no Selected attribute and must leave these
  // values as they are.
  read.windowsFolderSelected = 1;
  read.excludeSmallSelected = 1;
  ASSERT_EQ(LoadCategoriesXmlFile(path.c_str(), read, nullptr), 1);
  // Categories are found below the root too; text and other elements are passed over.
  ASSERT_EQ(read.categories.size(), 1u);
  const CategoryNode* top = read.categories[0].Top();
  ASSERT_NE(top, nullptr);
  EXPECT_STREQ(top->item.text, L"TOP");
  EXPECT_EQ(top->item.selected, 1);
  EXPECT_EQ(top->item.customized, 1);
  EXPECT_EQ(Texts(top), (std::vector<std::wstring>{L"d", L"o"}));
  ASSERT_NE(top->lastChild, nullptr);
  EXPECT_EQ(top->lastChild->item.selected, 0);
  // The number is read up to the first character that is not a digit: "12kb" gives 12.
  EXPECT_EQ(read.excludeSmallKB, 12);
  EXPECT_EQ(read.excludeSmallSelected, 1);  // attribute missing: kept
  EXPECT_EQ(read.windowsFolderSelected, 1);

  // Text that is no number gives 0, and a number past the int range stops at 2147483647.
  const std::string overflow = "<Backup><Category Name=\"n\" Selected=\"abc\" Customized=\"99999999999\"/></Backup>";
  ASSERT_TRUE(WriteBytes(path, overflow));
  ASSERT_EQ(LoadCategoriesXmlFile(path.c_str(), read, nullptr), 1);
  // Still one category after loading into the same set again: a load replaces the categories and
  // does not add to them.
  ASSERT_EQ(read.categories.size(), 1u);
  EXPECT_EQ(read.categories[0].Top()->item.selected, 0);
  EXPECT_EQ(read.categories[0].Top()->item.customized, 2147483647);
}

TEST(CategoryStore, BrokenFilesLeaveTheSetUnchanged)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"bad.xml");
  CategorySet set = SampleSet();
  CountingSink sink;
  EXPECT_EQ(LoadCategoriesXmlFile(folder.File(L"missing.xml").c_str(), set, &sink), 0);
  // The last text passes as a C string, which ends at its first zero byte, so the file gets FF FE
  // 3C: a byte-order mark and half a character.
  const char* broken[] = {"", "<Backup><Category Name=\"x\">", "\xFF\xFE<\0B\0"};
  for (const char* bytes : broken) {
    ASSERT_TRUE(WriteBytes(path, bytes));
    EXPECT_EQ(LoadCategoriesXmlFile(path.c_str(), set, &sink), 0);
    EXPECT_EQ(set.categories.size(), 2u);
    // The four starting counters are still there, so the sink is not reset before the file has
    // been parsed.
    EXPECT_EQ(sink.counters.size(), 4u);
  }
}

TEST(CategoryStore, FailedWriteKeepsTheEarlierFile)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"c.xml");
  ASSERT_TRUE(WriteBytes(path, "old"));
  // The read-only attribute makes replacing the file fail; the last call fails because its folder
  // is missing.
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteCategoriesXmlFile(path.c_str(), SampleSet()), 0);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(WriteCategoriesXmlFile(folder.File(L"none\\c.xml").c_str(), SampleSet()), 0);
}

// A categories file another program holds while the set is loaded: the set
// (empty, as at the program's start) is not the file's, and no save puts it
// in the file's place, even once the other program let go. A load that
// reads the file lets saves through again; a missing or broken file never
// held them back.
TEST(CategoryStore, ASetWhoseFileCouldNotBeReadIsNeverWrittenOverIt)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"c.xml");
  ASSERT_EQ(WriteCategoriesXmlFile(path.c_str(), SampleSet()), 1);
  const std::string stored = ReadBytes(path);
  for (const FileHolder& holder : kFileHolders) {
    // A new set for each holder, so that the refusal of one round does not carry over to the next.
    CategorySet set;
    CFileHandle held(HoldFile(path, holder));
    ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE) << holder.how;
    EXPECT_EQ(LoadCategoriesXmlFile(path.c_str(), set, nullptr), 0) << holder.how;
    // Released before the save, so the 0 that follows comes from the failed load and not from a
    // file still in use.
    held.Close();
    EXPECT_EQ(WriteCategoriesXmlFile(path.c_str(), set), 0) << holder.how;
    EXPECT_EQ(ReadBytes(path), stored) << holder.how;
    ASSERT_EQ(LoadCategoriesXmlFile(path.c_str(), set, nullptr), 1) << holder.how;
    EXPECT_EQ(WriteCategoriesXmlFile(path.c_str(), set), 1) << holder.how;
    // The save before this wrote a set that was loaded without disks. Writing the sample again
    // restores the bytes that the next round compares with stored.
    ASSERT_EQ(WriteCategoriesXmlFile(path.c_str(), SampleSet()), 1);
  }
  // Null stands for a file that is not created. It comes first, because the save in that round
  // creates other.xml, which the broken text then replaces. The cast gives both entries one type,
  // which the braced list needs.
  for (const char* bytes : {static_cast<const char*>(nullptr), "<Backup><Category Name=\"x\">"}) {
    const std::wstring other = folder.File(L"other.xml");
    if (bytes != nullptr) {
      ASSERT_TRUE(WriteBytes(other, bytes));
    }
    CategorySet set = SampleSet();
    EXPECT_EQ(LoadCategoriesXmlFile(other.c_str(), set, nullptr), 0);
    EXPECT_EQ(WriteCategoriesXmlFile(other.c_str(), set), 1) << (bytes != nullptr ? "broken" : "missing");
  }
}

TEST(CategoryStore, PredefinedFilesBesideTheProgramAreReadable)
{
  const struct {
    const wchar_t* name;
    std::vector<std::wstring> categories;
  } files[] = {
      {L"PredefinedCategoriesQ.xml", {L"Photos", L"Video", L"Music"}},
      {L"PredefinedCategoriesS.xml",
       {L"Documents", L"Spreadsheets", L"Presentations", L"E-mail and contacts", L"Favorites", L"Finance"}},
  };
  for (const auto& file : files) {
    const std::wstring path = BinFile(file.name);
    const std::string bytes = ReadBytes(path);
    // Stops the test for a file too short to hold the mark.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "UTF-16 with byte-order mark";
    CategorySet set;
    ASSERT_EQ(LoadCategoriesXmlFile(path.c_str(), set, nullptr), 1);
    std::vector<std::wstring> names;
    for (const CategoryTree& tree : set.categories) {
      names.push_back(tree.Top()->item.text);
      // Each predefined category must bring at least one extension and count as not customized.
      EXPECT_TRUE(tree.HasExtensionItem()) << tree.Top()->item.text;
      EXPECT_EQ(tree.Top()->item.customized, 0);
    }
    EXPECT_EQ(names, file.categories);
    EXPECT_EQ(set.programFolderSelected, 1);
    EXPECT_EQ(set.windowsFolderSelected, 1);
  }
}

// The user's own files in the per-user product folder of the test prefix.
class UserCategoryFiles : public ::testing::Test {
 protected:
  void SetUp() override { RemoveUserFiles(); }
  void TearDown() override { RemoveUserFiles(); }
  // Asking for the path creates a missing file, so the deletion comes after it and leaves neither
  // file behind. The attributes are reset first because DeleteFileW refuses a read-only file.
  static void RemoveUserFiles()
  {
    for (int personal = 0; personal < 2; ++personal) {
      std::wstring path;
      GetCategoriesXmlPath(path, personal);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  }
};

TEST_F(UserCategoryFiles, FirstUseSeedsFromThePredefinedFiles)
{
  for (int personal = 0; personal < 2; ++personal) {
    std::wstring path;
    ASSERT_EQ(GetCategoriesXmlPath(path, personal), 1);
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    EXPECT_EQ(name, personal ? L"MyPersonalCategories.xml" : L"MyCategories.xml");
    // The seeded file must be open to later saves. A missing file fails here too:
    // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit among them.
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    CategorySet set;
    ASSERT_EQ(LoadCategoriesXml(set, personal, nullptr), 1);
    ASSERT_FALSE(set.categories.empty());
    EXPECT_STREQ(set.categories[0].Top()->item.text, personal ? L"Documents" : L"Photos");
  }
}

// The seed copy is written as every stored file is: a copy the disk refuses
// never stands as the user's set, and the reason is given.
TEST_F(UserCategoryFiles, ASeedCopyTheDiskRefusesLeavesNoFileAndTellsWhy)
{
  for (int personal = 0; personal < 2; ++personal) {
    std::wstring path;
    DWORD error = 0;
    // A limit of 0 makes the seed copy fail as on a full disk. It is lifted straight after the
    // call, before any check, because it would otherwise apply to later writes as well.
    SetStoredWriteLimit(0);
    const int seeded = GetCategoriesXmlPath(path, personal, &error);
    SetStoredWriteLimit(SIZE_MAX);
    EXPECT_EQ(seeded, 0) << personal;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL)) << personal;
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << personal;
    // The next look seeds it.
    EXPECT_EQ(GetCategoriesXmlPath(path, personal, &error), 1) << personal;
    // error still held ERROR_DISK_FULL from the first call, so success has to overwrite it.
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS)) << personal;
    CategorySet set;
    EXPECT_EQ(LoadCategoriesXml(set, personal, nullptr), 1) << personal;
  }
}

// Index 0 is the ordinary file and 1 the personal one. Saving to the first must leave the second
// as it was seeded, with Documents in front.
TEST_F(UserCategoryFiles, SavedSetIsWhatTheNextStartLoads)
{
  CategorySet set = SampleSet();
  ASSERT_EQ(WriteCategoriesXml(set, 0), 1);
  CategorySet read;
  ASSERT_EQ(LoadCategoriesXml(read, 0, nullptr), 1);
  ASSERT_EQ(read.categories.size(), 2u);
  EXPECT_STREQ(read.categories[1].Top()->item.text, L"Mine \u00E9");
  EXPECT_EQ(GetCategoryCustomized(L"Mine \u00E9", nullptr), 1);
  // The personal file is its own and still the seeded one.
  CategorySet personal;
  ASSERT_EQ(LoadCategoriesXml(personal, 1, nullptr), 1);
  EXPECT_STREQ(personal.categories[0].Top()->item.text, L"Documents");
}

TEST(CategoryTreeCopy, CopiesAreDeep)
{
  CategorySet set = SampleSet();
  CategoryTree copy = set.categories[0];
  // The original is changed after the copy was made, once in a text and once by removing the type
  // "None"; shared nodes would show either change in the copy.
  set.categories[0].Top()->firstChild->item.text[0] = L'X';
  set.categories[0].Remove(set.categories[0].Top()->lastChild);
  EXPECT_STREQ(copy.Top()->firstChild->item.text, L"JPEG");
  EXPECT_EQ(Texts(copy.Top()).size(), 3u);
  EXPECT_EQ(Texts(set.categories[0].Top()).size(), 2u);
  // The parent links must lead into the copy's own tree; copied as they were, they would point at
  // nodes of the original.
  EXPECT_EQ(copy.Top()->lastChild->parent, copy.Top());
}

}  // namespace
