/*
 * Tests how filter rows such as "Photos(*.jpg)" travel between a list control, the XML file and
 * the category trees of the settings. A small in-memory row list takes the place of the control,
 * so the same file can be loaded once as dialog rows and once as trees, and both results compared
 * with what was written. Most cases use their own temporary folder; the last one goes through the
 * functions that find the user's file themselves.
 */
#include "FilterStore.h"

#include "StoreTestSupport.h"

#include <string>
#include <vector>

namespace {

// Stands in for the dialog's list control and records what the loader does to it. A selected value
// of -1 means that no row was selected.
class RowList : public FilterRowList {
 public:
  RowList() = default;
  RowList(std::initializer_list<const wchar_t*> texts) : rows(texts.begin(), texts.end()) {}
  int RowCount() const override { return static_cast<int>(rows.size()); }
  bool RowText(int index, wchar_t* buffer, int capacity) const override
  {
    // lstrcpynW cuts the text to capacity - 1 characters and always adds the terminator. The index
    // is not checked, so callers must stay below RowCount.
    lstrcpynW(buffer, rows[index].c_str(), capacity);
    return true;
  }
  void AddRow(const wchar_t* text) override { rows.push_back(text); }
  void SelectRow(int index) override { selected = index; }
  std::vector<std::wstring> rows;
  int selected = -1;
};

// Walks the tree in pre-order and keeps just the extension nodes, so the result follows file order
// and leaves out the "TOP" node and the descriptions.
std::vector<std::wstring> Extensions(const CategoryTree& tree)
{
  std::vector<std::wstring> texts;
  for (const CategoryNode* node = tree.Top(); node != nullptr; node = CategoryTree::NextPreOrder(node)) {
    if (node->item.tag == kCategoryTagExtension)
      texts.push_back(node->item.text);
  }
  return texts;
}

TEST(SplitFileTypeText, RowForms)
{
  // The description is the text before the first "(", and the extensions run from after the first
  // dot to the first ")". "Photos(*.jpg,*.jpeg)" therefore gives "jpg,*.jpeg", with the later "*."
  // still inside. Each part is set on its own: "Open(*.txt" has no ")", so it changes the
  // description and leaves the extensions.
  const struct {
    const wchar_t* text;
    const wchar_t* description;
    const wchar_t* extensions;
  } cases[] = {
      {L"Documents(*.doc)", L"Documents", L"doc"},
      {L"Photos(*.jpg,*.jpeg)", L"Photos", L"jpg,*.jpeg"},
      {L"Odd (x) (*.a)", L"Odd ", L"keep"},  // the ")" after the first "(" precedes the dot
      {L"NoDot(abc)", L"NoDot", L"keep"},    // extensions untouched
      {L"Backwards).x(", L"Backwards).x", L"keep"},
      {L"Open(*.txt", L"Open", L"keep"},
      {L"plain", L"keep", L"keep"},
      {L"", L"keep", L"keep"},
      {nullptr, L"keep", L"keep"},
  };
  for (const auto& c : cases) {
    // Both outputs start as "keep", which tells a string left alone from one that was emptied.
    std::wstring description = L"keep", extensions = L"keep";
    SplitFileTypeText(c.text, description, extensions);
    EXPECT_EQ(description, c.description) << (c.text ? c.text : L"(null)");
    EXPECT_EQ(extensions, c.extensions) << (c.text ? c.text : L"(null)");
  }
}

TEST(FilterStore, WritesTheBytesOfTheFilterFile)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"BackupFilters.xml");
  // The rows contain a letter outside ASCII and the characters &, < and >, so the byte comparison
  // covers both the encoding and the XML escaping.
  RowList include{L"Photos(*.jpg)", L"Musik \u00FC(*.mp3)"};
  RowList exclude{L"Temporary & <junk>(*.tmp)"};
  ASSERT_EQ(WriteFiltersXmlFile(path.c_str(), include, exclude, 1), 1);
  ExpectGoldenBytes(path, L"filters.xml");
}

TEST(FilterStore, RoundTripIntoTheDialogAndTheSettings)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"f.xml");
  RowList include{L"Photos(*.jpg)", L"Music(*.mp3)"};
  RowList exclude{L"Temp(*.tmp)"};
  ASSERT_EQ(WriteFiltersXmlFile(path.c_str(), include, exclude, 0), 1);

  RowList includeRows, excludeRows;
  // Starts at 7, a value the file does not hold, so the 0 checked below must have come from
  // loading.
  int mode = 7;
  ASSERT_EQ(LoadFiltersIntoListsFile(path.c_str(), includeRows, excludeRows, &mode), 1);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(includeRows.rows, include.rows);
  EXPECT_EQ(excludeRows.rows, exclude.rows);
  EXPECT_EQ(includeRows.selected, 0);

  FilterLists lists;
  ASSERT_EQ(LoadFiltersIntoSettingsFile(path.c_str(), lists, &mode), 1);
  EXPECT_EQ(GetIncludeMode(lists), 0);
  // Trees hold the extensions in upper case, while the dialog rows above come back exactly as
  // written.
  EXPECT_EQ(Extensions(lists.includeTree), (std::vector<std::wstring>{L"JPG", L"MP3"}));
  EXPECT_STREQ(lists.includeTree.Top()->item.text, L"TOP");
  EXPECT_EQ(lists.chosenListEmpty, 0);  // the exclude list holds TMP
  std::wstring text = L"untouched";
  GetFilterExtensionList(lists, 1, text);
  // Each extension has a dot on both sides, so a search for ".JPG." matches a whole extension and
  // not part of a longer one.
  EXPECT_EQ(text, L".JPG.MP3.");
  GetFilterExtensionList(lists, 0, text);
  EXPECT_EQ(text, L".TMP.");
}

TEST(FilterStore, MissingListsAndEmptyChoices)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"f.xml");
  ASSERT_TRUE(WriteBytes(path,
                         "<FILTERS><SELECTINCLUDE>1</SELECTINCLUDE><EXCLUDE><FILTER>"
                         "<EXTENSION>bak</EXTENSION></FILTER><FILTER/></EXCLUDE></FILTERS>"));
  FilterLists lists;
  // The include tree is filled beforehand, since only an old entry can show that loading empties
  // it.
  lists.includeTree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"TOP", 0));
  lists.includeTree.AppendChild(lists.includeTree.Top(), MakeCategoryItem(1, kCategoryTagExtension, L"OLD", 0));
  ASSERT_EQ(LoadFiltersIntoSettingsFile(path.c_str(), lists, nullptr), 1);
  EXPECT_TRUE(lists.includeTree.Empty());  // INCLUDE missing: emptied
  // The FILTER element with no children still yields an entry, with an empty extension; in the
  // dialog it becomes "(*.)".
  EXPECT_EQ(Extensions(lists.excludeTree), (std::vector<std::wstring>{L"BAK", L""}));
  // SELECTINCLUDE is 1, so the chosen list is the include list, which is empty even though the
  // exclude list has entries. Asking for the extensions of an empty list leaves the caller's
  // string as it was.
  EXPECT_EQ(lists.chosenListEmpty, 1);
  std::wstring text = L"untouched";
  GetFilterExtensionList(lists, 1, text);
  EXPECT_EQ(text, L"untouched");

  // The dialog's include control is left alone when INCLUDE is missing.
  RowList includeRows{L"Kept(*.x)"}, excludeRows;
  ASSERT_EQ(LoadFiltersIntoListsFile(path.c_str(), includeRows, excludeRows, nullptr), 1);
  EXPECT_EQ(includeRows.rows, (std::vector<std::wstring>{L"Kept(*.x)"}));
  EXPECT_EQ(excludeRows.rows, (std::vector<std::wstring>{L"(*.bak)", L"(*.)"}));
}

TEST(FilterStore, BrokenFilesChangeNothing)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"f.xml");
  FilterLists lists;
  // Set to 0 because a broken file below names mode 1; a loader that applied values before the
  // parse had succeeded would change it.
  lists.includeMode = 0;
  RowList rows{L"a(*.b)"}, other;
  EXPECT_EQ(LoadFiltersIntoSettingsFile(folder.File(L"none.xml").c_str(), lists, nullptr), 0);
  const char* broken[] = {"", "<FILTERS><SELECTINCLUDE>1</SELECT", "\xFE\xFF\x00<"};
  for (const char* bytes : broken) {
    ASSERT_TRUE(WriteBytes(path, bytes));
    EXPECT_EQ(LoadFiltersIntoSettingsFile(path.c_str(), lists, nullptr), 0);
    EXPECT_EQ(LoadFiltersIntoListsFile(path.c_str(), rows, other, nullptr), 0);
  }
  EXPECT_EQ(lists.includeMode, 0);
  EXPECT_EQ(rows.rows.size(), 1u);

  ASSERT_TRUE(WriteBytes(path, "old"));
  // A read-only target makes the write fail, and the earlier content must survive that failure.
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteFiltersXmlFile(path.c_str(), rows, other, 1), 0);
  EXPECT_EQ(ReadBytes(path), "old");
}

TEST(FilterStore, UserFileInTheProductFolder)
{
  std::wstring path;
  ASSERT_EQ(GetFiltersXmlPath(path), 1);
  EXPECT_EQ(path.substr(path.find_last_of(L'\\') + 1), L"BackupFilters.xml");
  // This path lies outside the temporary folders, so the file is deleted before the case, to test
  // loading without one, and again at the end.
  DeleteFileW(path.c_str());
  FilterLists lists;
  EXPECT_EQ(LoadFiltersIntoSettings(lists, nullptr), 0);
  RowList include{L"Photos(*.jpg)"}, exclude;
  ASSERT_EQ(WriteFiltersXml(include, exclude, 1), 1);
  ASSERT_EQ(LoadFiltersIntoSettings(lists, nullptr), 1);
  EXPECT_EQ(Extensions(lists.includeTree), (std::vector<std::wstring>{L"JPG"}));
  RowList includeRows, excludeRows;
  ASSERT_EQ(LoadFiltersIntoLists(includeRows, excludeRows, nullptr), 1);
  EXPECT_EQ(includeRows.rows, include.rows);
  DeleteFileW(path.c_str());
}

}  // namespace
