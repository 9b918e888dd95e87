// The searcher and the category selection on a small tree on S:, with the
// job, the backup selection and a recording main frame registered as the
// application would register them.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "ArchiveAttributes.h"
#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "EngineTestKit.h"
#include "Files.h"
#include "SearchFilter.h"
#include "ShellHelper.h"

using namespace testkit;

namespace {

// The main frame's side: counts notices, and like the real frame asks the
// job to stop when the search has finished; can ask for a stop after n notices.
class RecordingHost : public ISearchHost {
 public:
  explicit RecordingHost(CBackupJob& job) : m_job(job) {}
  HWND GetMainWindow() override { return nullptr; }
  // Announced entries are counted whether or not the search keeps them. A stopAfter of 0 asks for
  // no stop; otherwise the request comes during the notice with exactly that number, while the
  // search is still inside the folder.
  void OnEntryFound(SearchNotice* notice, int) override
  {
    ++notices;
    folders.insert(*notice->folder);
    if (stopAfter && notices == stopAfter)
      m_job.RequestStop();
  }
  // The stop asked for here is why a search that ran to its end also leaves the job stopped.
  // Telling the two apart takes the finished count, which stays 0 when a search was cut short.
  void OnSearchFinished() override
  {
    ++finished;
    m_job.RequestStop();
  }
  int notices = 0, finished = 0, stopAfter = 0;
  std::set<std::wstring> folders;

 private:
  CBackupJob& m_job;
};

// The tree needs its top item already, since the type is hung below it. `selected` applies to the
// type; its extensions are marked selected in any case.
CategoryNode* AddFileType(CategoryTree& tree, const wchar_t* description, std::vector<const wchar_t*> extensions,
                          int selected = 1)
{
  CategoryNode* type =
      tree.AppendChild(tree.Top(), MakeCategoryItem(selected, kCategoryTagDescription, description, 0));
  for (const wchar_t* extension : extensions)
    tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, extension, 0));
  return type;
}

// The new category's number is its place in the set, so the order of the calls fixes the numbers
// the tests use. Callers use the returned tree at once, before adding another.
CategoryTree& AddCategory(CategorySet& set, const wchar_t* name, int selected)
{
  set.categories.emplace_back();
  set.categories.back().InsertTop(MakeCategoryItem(selected, kCategoryTagDescription, name, 0));
  return set.categories.back();
}

class SearchTest : public ::testing::Test {
 protected:
  // The order matters: the links are filled before they are published, and the selection is
  // rebuilt once the categories are in place, because the map from extension to category is made
  // from them at that moment. Each category also gets its own counter, so that the same number
  // finds both.
  void SetUp() override
  {
    m_links.job = &m_job;
    m_links.selection = &m_selection;
    m_links.categories = &m_categories;
    m_links.host = &m_host;
    RegisterApplicationObject(&m_links);
    m_job.SetBackupType(kTaskQuick);
    // Photos (0): JPG, JPEG; Music (1): MP3; Documents (2), not selected: DOC.
    CategorySet& set = m_selection.quickSet;
    AddFileType(AddCategory(set, L"Photos", 1), L"Pictures", {L"JPG", L"JPEG"});
    AddFileType(AddCategory(set, L"Music", 1), L"Songs", {L"MP3"});
    AddFileType(AddCategory(set, L"Documents", 0), L"Word", {L"DOC"});
    for (size_t i = 0; i < set.categories.size(); ++i)
      m_job.AddCategoryCounter();
    m_root = FreshFolder(L'S');
    set.disks.push_back({1, m_root});
    m_categories.RebuildSelection();
    g_bSkipHiddenSystemFiles.store(1);
  }
  // The links are a member of the fixture and are about to be destroyed, so they must not stay
  // published. The attribute calls go back to the default for the tests that follow.
  void TearDown() override
  {
    RegisterApplicationObject(nullptr);
    SetArchiveAttributeCalls(nullptr);
  }

  // The paths of the found lists, list by list.
  std::vector<std::vector<std::wstring>> Found()
  {
    // The paths are copied out, so a result stays usable after the next search has replaced the
    // job's lists.
    std::vector<std::vector<std::wstring>> out;
    for (const auto& inner : m_job.FoundLists()) {
      out.emplace_back();
      for (const auto* record : inner)
        out.back().push_back(record->path);
    }
    return out;
  }

  std::wstring m_root;
  // The job and the selection are declared before the objects that hold references to them, since
  // members are built in order of declaration.
  CBackupJob m_job;
  CBackupSelection m_selection;
  CCategorySelection m_categories{m_selection};
  RecordingHost m_host{m_job};
  ApplicationLinks m_links;
};

// The tree has one file for each way of being kept or refused: another case, a longer extension
// that begins like a selected one, no extension, an unselected category, and a marked folder whose
// subfolder "inner" must stay out as well.
TEST_F(SearchTest, CategorySearchKeepsSelectedExtensionsFolderByFolder)
{
  WriteBytes(m_root + L"a.jpg", "12345");
  WriteBytes(m_root + L"b.JPEG", "123");
  WriteBytes(m_root + L"c.jpgx", "1");
  WriteBytes(m_root + L"noext", "1");
  WriteBytes(m_root + L"d.doc", "1");
  WriteBytes(m_root + L"sub\\e.mp3", "1234567");
  WriteBytes(m_root + L"sub\\deeper\\f.jpg", "12");
  WriteBytes(m_root + L"target\\g.jpg", "1");
  WriteBytes(m_root + L"target\\TovBackupedFlag", "");
  WriteBytes(m_root + L"target\\inner\\h.jpg", "1");

  ASSERT_EQ(m_job.SearchSources(), 1);
  std::vector<std::vector<std::wstring>> expected = {
      {m_root + L"sub\\deeper\\f.jpg"}, {m_root + L"sub\\e.mp3"}, {m_root + L"a.jpg", m_root + L"b.JPEG"}};
  // A folder's list follows the lists of its subfolders; the listing order
  // within a folder is the file system's.
  auto found = Found();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], expected[0]);
  EXPECT_EQ(found[1], expected[1]);
  EXPECT_EQ(std::set<std::wstring>(found[2].begin(), found[2].end()),
            std::set<std::wstring>(expected[2].begin(), expected[2].end()));
  // Photos are a.jpg, b.JPEG and f.jpg with 5 + 3 + 2 = 10 bytes, Music is e.mp3 with 7, and
  // together they make 17. The refused files add nothing.
  EXPECT_EQ(m_job.CategoryFileCount(0), 3);
  EXPECT_EQ(m_job.CategoryBytes(0), 10u);
  EXPECT_EQ(m_job.CategoryFileCount(1), 1);
  EXPECT_EQ(m_job.CategoryBytes(1), 7u);
  EXPECT_EQ(m_job.CategoryFileCount(2), 0);
  EXPECT_EQ(m_job.CategoryByteTotal(), 17u);
  // Every file entry of the searched folders is announced, kept or not; the
  // backup target is not searched.
  EXPECT_EQ(m_host.notices, 7);
  EXPECT_EQ(m_host.folders.count(m_root + L"target\\"), 0u);
  EXPECT_EQ(m_host.finished, 1);
  EXPECT_TRUE(m_job.IsStopped());
}

TEST_F(SearchTest, PathsOfAnyLengthAreFoundWholeSoThatNoneIsLeftOutInSilence)
{
  // <root><folders>\<name>.jpg of exactly kFoundPathChars - 1 characters, one
  // character more, and a file in a folder whose own path is longer than
  // that: all three are found whole, since the copy takes them whole.
  std::wstring folder = m_root + L"deep";
  // Each turn adds a backslash and 30 letters, so every single folder name stays short while the
  // whole path passes 200 characters.
  while (folder.size() < 200)
    folder += L"\\" + std::wstring(30, L'd');
  folder += L"\\";
  // What is left for the name after the folder and the 4 characters of ".jpg", with one place of
  // kFoundPathChars kept back. A name of `room` letters therefore gives a path of exactly
  // kFoundPathChars - 1.
  const size_t room = kFoundPathChars - 1 - folder.size() - 4;
  const std::wstring fits = folder + std::wstring(room, L'f') + L".jpg";
  const std::wstring tooLong = folder + std::wstring(room + 1, L'g') + L".jpg";
  const std::wstring deeper = folder + std::wstring(room + 10, L'h') + L"\\in.jpg";
  WriteBytes(fits, "1");
  WriteBytes(tooLong, "12");
  WriteBytes(deeper, "123");
  ASSERT_EQ(fits.size(), static_cast<size_t>(kFoundPathChars - 1));
  ASSERT_EQ(GetFileSize64(tooLong.c_str()), 2u) << "the test drive takes long paths";

  ASSERT_EQ(m_job.SearchSources(), 1);
  std::vector<std::wstring> found;
  for (const auto& inner : Found())
    found.insert(found.end(), inner.begin(), inner.end());
  // The files lie in two folders and come in listing order. Sorting puts them by the first letter
  // after the shared folder, f, g and h, which is the order of the expected list.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::wstring>{fits, tooLong, deeper}));
  // 1 + 2 + 3 bytes, so the sizes of the long paths were read too and not just their names.
  EXPECT_EQ(m_job.CategoryByteTotal(), 6u);
}

// With the setting at 0 the same marker that closes a folder elsewhere has no effect, and the root
// gives its one list.
TEST_F(SearchTest, MarkerIsIgnoredWhenTheSettingIsOff)
{
  ScopedSettings settings({"[USER]", "SupportBackupedFlag=0"});
  WriteBytes(m_root + L"TovBackupedFlag", "");
  WriteBytes(m_root + L"a.jpg", "1");
  m_job.SearchSources();
  ASSERT_EQ(Found().size(), 1u);
}

// The marker as finishing writes it with [USER] HideBackupedFlag=1 (hidden and
// system), and in another case, keeps the search out all the same.
TEST_F(SearchTest, HiddenOrOtherCaseMarkerKeepsTheSearchOut)
{
  WriteBytes(m_root + L"hidden\\a.jpg", "1");
  WriteBytes(m_root + L"hidden\\TovBackupedFlag", "");
  // The setup has the search skip hidden system files, so a marker with these attributes would be
  // passed over if it were looked for among the files that the search accepts.
  SetFileAttributesW((m_root + L"hidden\\TovBackupedFlag").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  WriteBytes(m_root + L"upper\\a.jpg", "1");
  WriteBytes(m_root + L"upper\\TOVBACKUPEDFLAG", "");
  WriteBytes(m_root + L"plain\\a.jpg", "1");
  m_job.SearchSources();
  auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], std::vector<std::wstring>{m_root + L"plain\\a.jpg"});
  // The one notice is for plain\a.jpg. The files of a marked folder are not even announced.
  EXPECT_EQ(m_host.notices, 1);
  SetFileAttributesW((m_root + L"hidden\\TovBackupedFlag").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SearchTest, ExtensionInNoCategoryCountsInTheTotalOnly)
{
  // Marked selected without a rebuild: the filter takes PNG, the map does not know it.
  AddFileType(AddCategory(m_selection.quickSet, L"Extra", 0), L"Pictures", {L"PNG"});
  m_job.AddCategoryCounter();
  m_categories.RebuildSelection();
  // This has to come after the rebuild: marking changes what the filter accepts and leaves the map
  // alone. Category 3 is the "Extra" added above, behind the three of the setup.
  m_categories.MarkCategorySelected(3, 1);
  WriteBytes(m_root + L"x.png", "1234");
  m_job.SearchSources();
  ASSERT_EQ(Found().size(), 1u);
  // The file is kept and its 4 bytes enter the total, but with no entry for PNG in the map there
  // is no category to count it for.
  EXPECT_EQ(m_job.CategoryFileCount(3), 0);
  EXPECT_EQ(m_job.CategoryByteTotal(), 4u);
}

TEST_F(SearchTest, SmallFilesAreLeftOutBelowTheLimit)
{
  m_selection.quickSet.excludeSmallSelected = 1;
  m_selection.quickSet.excludeSmallKB = 10;
  // The limit of 10 KB is 10240 bytes. A file one byte smaller is left out, and a file of exactly
  // that size is kept.
  WriteBytes(m_root + L"small.jpg", std::string(10239, 'x'));
  WriteBytes(m_root + L"enough.jpg", std::string(10240, 'x'));
  m_job.SearchSources();
  auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], std::vector<std::wstring>{m_root + L"enough.jpg"});

  // A limit of 4 GiB and 1 KiB is above every file here; in 32 bits it
  // would wrap to 1 KiB and keep both.
  m_selection.quickSet.excludeSmallKB = 4 * 1024 * 1024 + 1;
  // The second search starts from empty lists, or enough.jpg from the first would still be there.
  m_job.SearchSources();
  EXPECT_TRUE(Found().empty());
}

// Wine reports every file with its archive attribute set, so the rule is
// observed through the attribute seam: files named old* are unchanged.
TEST_F(SearchTest, IncrementalSearchKeepsOnlyChangedFiles)
{
  // The second call answers 1 for an unchanged file and 0 for a changed one. The table is static,
  // so it still exists until TearDown withdraws it.
  static const ArchiveAttributeCalls calls = {
      [](const wchar_t*, DWORD) { return true; },
      [](const wchar_t* path, DWORD) { return wcsstr(path, L"\\old") ? 1 : 0; }};
  SetArchiveAttributeCalls(&calls);
  WriteBytes(m_root + L"old.jpg", "1");
  WriteBytes(m_root + L"new.jpg", "1");
  m_job.SetFullBackup(false);
  m_job.SearchSources();
  ASSERT_EQ(Found().size(), 1u);
  EXPECT_EQ(Found()[0], std::vector<std::wstring>{m_root + L"new.jpg"});
  // A full backup does not ask whether a file changed, so the same tree now gives both files, in
  // the one list of the root.
  m_job.SetFullBackup(true);
  m_job.SearchSources();
  ASSERT_EQ(Found().size(), 1u);
  EXPECT_EQ(Found()[0].size(), 2u);
}

TEST_F(SearchTest, ProtectedFilesAreSkippedOnlyWhileTheShellHidesThem)
{
  WriteBytes(m_root + L"p.jpg", "1");
  SetFileAttributesW((m_root + L"p.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  WriteBytes(m_root + L"hs\\q.jpg", "1");
  SetFileAttributesW((m_root + L"hs").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  m_job.SearchSources();
  EXPECT_TRUE(Found().empty());
  // The flag is global and outlives this test; SetUp turns it on again for the next one.
  g_bSkipHiddenSystemFiles.store(0);
  m_job.SearchSources();
  // Two lists, one for hs and one for the root, each with its single file.
  EXPECT_EQ(Found().size(), 2u);
  SetFileAttributesW((m_root + L"p.jpg").c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesW((m_root + L"hs").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The list of folder a is complete when the stop comes and is kept. The file of folder b that
// raised the second notice is dropped together with its folder's list, and z.jpg in the root is
// not reached.
TEST_F(SearchTest, StopEndsTheSearchAndDropsTheUnfinishedFolder)
{
  WriteBytes(m_root + L"a\\1.jpg", "1");
  WriteBytes(m_root + L"b\\1.jpg", "1");
  WriteBytes(m_root + L"b\\2.jpg", "1");
  WriteBytes(m_root + L"z.jpg", "1");
  m_host.stopAfter = 2;  // the first file of the second folder
  m_job.SearchSources();
  auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].size(), 1u);
  EXPECT_EQ(m_host.notices, 2);
  // A search that was stopped does not report that it finished.
  EXPECT_EQ(m_host.finished, 0);
}

TEST_F(SearchTest, UnselectedDisksAndAdvancedTypesSearchNothing)
{
  WriteBytes(m_root + L"a.jpg", "1");
  m_selection.quickSet.disks[0].selected = 0;
  m_job.SearchSources();
  EXPECT_TRUE(Found().empty());
  // Having nothing to search still counts as a finished search, so the host is told.
  EXPECT_EQ(m_host.finished, 1);

  m_selection.quickSet.disks[0].selected = 1;
  m_job.SetBackupType(kTaskQuick);
  m_job.SearchSources();
  EXPECT_EQ(m_job.CategoryByteTotal(), 1u);
  m_job.SetBackupType(kTaskAdvanced);
  m_job.SearchSources();
  EXPECT_TRUE(Found().empty());
  EXPECT_EQ(m_job.CategoryByteTotal(), 0u);  // no count of the earlier kind is left over
  EXPECT_EQ(m_job.FileCount(), 0);
  // One notice of the end for each of the three searches: no disk selected, quick, and advanced.
  EXPECT_EQ(m_host.finished, 3);
}

// The job finds its selection and host through the published links. Without them the search gives
// up with empty lists and leaves the job stopped, so nobody waits for it.
TEST_F(SearchTest, WithoutApplicationNothingIsSearched)
{
  WriteBytes(m_root + L"a.jpg", "1");
  RegisterApplicationObject(nullptr);
  m_job.SearchSources();
  EXPECT_TRUE(Found().empty());
  EXPECT_TRUE(m_job.IsStopped());
}

// includeMode says which of the two lists counts, 1 for the include list and 0 for the exclude
// list; the other list is filled as well to show that it is ignored. `kept` names the files, out
// of the three tried, that must pass.
struct FilterCase {
  const char* name;
  int includeMode;
  std::vector<const wchar_t*> includeList, excludeList;
  std::vector<const wchar_t*> kept;
};

// The parameter comes through WithParamInterface because SearchTest already derives from Test;
// TestWithParam would bring in that base a second time.
class FilterModeTest : public SearchTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterModeTest, KeepsWhatTheChosenListSays)
{
  const FilterCase& c = GetParam();
  m_job.SetBackupType(kTaskAdvanced);
  FilterLists& filters = m_selection.filters;
  filters.includeMode = c.includeMode;
  // Each tree gets its top item before anything is hung below it, even when its list stays empty.
  filters.includeTree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"TOP", 0));
  filters.excludeTree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"TOP", 0));
  for (auto* e : c.includeList)
    filters.includeTree.AppendChild(filters.includeTree.Top(), MakeCategoryItem(1, kCategoryTagExtension, e, 0));
  for (auto* e : c.excludeList)
    filters.excludeTree.AppendChild(filters.excludeTree.Top(), MakeCategoryItem(1, kCategoryTagExtension, e, 0));
  // Taken from the tree that the mode chooses, and only after both are filled. In the case of the
  // empty include list this gives 1, and the JPG in the other list does not change that.
  filters.chosenListEmpty = (c.includeMode ? filters.includeTree : filters.excludeTree).HasExtensionItem() ? 0 : 1;
  // The filter gathers its lists when it is built, so it has to be made after the trees and the
  // backup type are set.
  CSearchFilter filter(&m_links);
  EXPECT_EQ(filter.mode, 1);
  std::set<std::wstring> kept;
  for (const wchar_t* name : {L"a.jpg", L"b.txt", L"c"}) {
    // The key is a new array that belongs to the caller, hence the delete[] on every turn. The
    // name "c" has no extension and gives "::", which an include list refuses and an exclude list
    // lets through.
    wchar_t* key = MakeExtensionKey(name);
    if (filter.Matches(key, filters.chosenListEmpty != 0))
      kept.insert(name);
    delete[] key;
  }
  std::set<std::wstring> expected(c.kept.begin(), c.kept.end());
  EXPECT_EQ(kept, expected);
}

// The name of each row becomes part of the test's name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Lists, FilterModeTest,
                         ::testing::Values(FilterCase{"Include", 1, {L"JPG"}, {L"TXT"}, {L"a.jpg"}},
                                           FilterCase{"Exclude", 0, {L"JPG"}, {L"JPG"}, {L"b.txt", L"c"}},
                                           FilterCase{
                                               "EmptyChosenListKeepsAll", 1, {}, {L"JPG"}, {L"a.jpg", L"b.txt", L"c"}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SearchTest, FilterFileReadIntoTheSelectionBuildsTheFilter)
{
  std::wstring file = m_root + L"BackupFilters.xml";
  WriteBytes(file,
             "<?xml version=\"1.0\"?><FILTERS><SELECTINCLUDE>0</SELECTINCLUDE>"
             "<INCLUDE><FILTER><EXTENSION>jpg</EXTENSION><DESCRIPTION>Photos</DESCRIPTION></FILTER></INCLUDE>"
             "<EXCLUDE><FILTER><EXTENSION>tmp</EXTENSION><DESCRIPTION>Scratch</DESCRIPTION></FILTER>"
             "<FILTER><EXTENSION>Bak</EXTENSION><DESCRIPTION>Old</DESCRIPTION></FILTER></EXCLUDE></FILTERS>");
  // The start value -1 is neither of the two modes, so the 0 checked below must have come from the
  // file.
  int mode = -1;
  ASSERT_EQ(LoadFiltersIntoSettingsFile(file.c_str(), m_selection.filters, &mode), 1);
  EXPECT_EQ(mode, 0);
  m_job.SetBackupType(kTaskAdvancedSchedule);
  CSearchFilter filter(&m_links);
  EXPECT_EQ(filter.mode, 1);
  EXPECT_EQ(filter.includeSelected, 0);
  // Extensions are raised to upper case, kept in the order of the file, and neighbours share one
  // colon: tmp and Bak become ":TMP:BAK:". A key such as ":BAK:" can then be looked for as a plain
  // substring.
  EXPECT_EQ(filter.excludeText, L":TMP:BAK:");
  bool chosenListEmpty = m_selection.filters.chosenListEmpty != 0;
  EXPECT_FALSE(chosenListEmpty);
  // JPG stands in the include list, but the exclude list is the chosen one, and passing means not
  // being in it.
  EXPECT_TRUE(filter.Matches(L":JPG:", chosenListEmpty));
  EXPECT_FALSE(filter.Matches(L":BAK:", chosenListEmpty));
}

TEST(SearchPathTest, ExtensionKeys)
{
  // The key is what follows the last dot of the file name, in upper case between colons. A dot in
  // a folder name does not count, with either kind of slash, and a name that ends in a dot has an
  // empty extension. A name that begins with its only dot is all extension.
  struct {
    const wchar_t* path;
    const wchar_t* key;
  } cases[] = {
      {L"C:\\a.jpg", L":JPG:"},     {L"C:\\a.JpEg", L":JPEG:"},      {L"C:\\noext", L"::"},
      {L"C:\\dir.x\\noext", L"::"}, {L"C:\\a.tar.gz", L":GZ:"},      {L"C:\\a.", L"::"},
      {L"C:/d.x/noext", L"::"},     {L"S:\\.profile", L":PROFILE:"}, {L"C:\\\u00e9t\u00e9.\u00e9x", L":\u00c9X:"}};
  for (const auto& c : cases) {
    wchar_t* key = MakeExtensionKey(c.path);
    EXPECT_STREQ(key, c.key) << c.path;
    delete[] key;
  }
  // The substring test that matching is: a.jpgx is no JPG.
  EXPECT_EQ(std::wstring(L":JPG:PNG:").find(L":JPGX:"), std::wstring::npos);
}

TEST(SearchPathTest, PrefixAndRecycleBins)
{
  // A result of 0 means the path lies below the folder and -1 that it does not; case makes no
  // difference. A recycle bin directly below a drive gives 0 whatever folder is asked about, which
  // is why the D: paths match a folder on C:, but one deeper in the tree does not.
  struct {
    const wchar_t* path;
    const wchar_t* folder;
    short result;
  } cases[] = {{L"c:\\program files\\x\\", L"C:\\PROGRAM FILES\\", 0},
               {L"C:\\Programs\\", L"C:\\PROGRAM FILES\\", -1},
               {L"C:\\", L"C:\\PROGRAM FILES\\", -1},
               {L"D:\\recycler\\S-1\\", L"C:\\WINDOWS\\", 0},
               {L"D:\\Recycled\\", L"C:\\WINDOWS\\", 0},
               {L"D:\\data\\RECYCLER\\", L"C:\\WINDOWS\\", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(PathHasPrefix(c.path, c.folder), c.result) << c.path;
}

TEST_F(SearchTest, TheFilterAndTheFolderRulesReadTheContextTheyAreGiven)
{
  m_selection.AddExcludedRoot(L"s:\\Temp");
  RegisterApplicationObject(nullptr);  // nothing published: only the argument tells
  CSearchFilter filter(&m_links);
  // The setup chose the quick type, so mode 0 stands for filtering by selected categories. JPG and
  // MP3 belong to selected ones and DOC does not.
  EXPECT_EQ(filter.mode, 0);
  EXPECT_TRUE(filter.Matches(L":JPG:", false));
  EXPECT_TRUE(filter.Matches(L":MP3:", false));
  EXPECT_FALSE(filter.Matches(L":DOC:", false));
  EXPECT_EQ(IsFolderSearchable(&m_links, L"S:\\TEMP\\x\\"), 0);

  // Without an application object the filter keeps nothing.
  RegisterApplicationObject(&m_links);
  // The links are published again at this point, so refusing everything shows that a null context
  // is not replaced by the published one.
  CSearchFilter none(nullptr);
  EXPECT_FALSE(none.hasInclude);
  EXPECT_FALSE(none.Matches(L":JPG:", false));
  // The same folder was refused with the links given. Without a context there are no excluded
  // roots to compare it with, so the search may enter.
  EXPECT_EQ(IsFolderSearchable(nullptr, L"S:\\TEMP\\x\\"), 1);
}

// The destructor of the scope does the withdrawing, so leaving the block normally and leaving it
// by an exception must both end with nothing published.
TEST(ApplicationLinksScopeTest, WithdrawsThePublishedLinksOnEveryWayOut)
{
  ApplicationLinks links;
  {
    CApplicationLinksScope published(&links);
    EXPECT_EQ(GetApplicationLinks(), &links);
  }
  EXPECT_EQ(GetApplicationLinks(), nullptr);
  try {
    CApplicationLinksScope published(&links);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(GetApplicationLinks(), nullptr);
}

TEST_F(SearchTest, ExcludedRootsAndRecycleBinsAreNotSearchable)
{
  // The root is given in lower case and without a closing backslash, and still covers
  // "S:\TEMP\x\". It ends at a folder boundary, so "S:\Temporary\" is not taken for a part of it.
  m_selection.AddExcludedRoot(L"s:\\Temp");
  EXPECT_EQ(IsFolderSearchable(&m_links, L"S:\\TEMP\\x\\"), 0);
  EXPECT_EQ(IsFolderSearchable(&m_links, L"S:\\Temporary\\"), 1);
  EXPECT_EQ(IsFolderSearchable(&m_links, L"S:\\RECYCLER\\"), 0);
  EXPECT_EQ(IsFolderSearchable(&m_links, L"S:\\docs\\RECYCLER\\"), 1);
}

// Brings a path into the form the excluded roots are held in: upper case with a closing backslash.
// An empty path stays empty and does not turn into a bare backslash.
std::wstring UpperFolder(std::wstring path)
{
  if (!path.empty() && path.back() != L'\\')
    path += L'\\';
  CharUpperW(path.data());
  return path;
}

// Compares whole texts, so a root has to be passed through UpperFolder first to be found.
bool Holds(const std::deque<std::wstring>& roots, const std::wstring& root)
{
  return std::find(roots.begin(), roots.end(), root) != roots.end();
}

// The roots the search never enters, by the settings that choose them. A
// user of "Documents and Settings" of our own has only a temporary folder.
TEST(BackupSelectionTest, ExcludedRootsFollowTheSettings)
{
  wchar_t windows[MAX_PATH] = L"";
  GetWindowsDirectoryW(windows, MAX_PATH);
  // The first three characters of the Windows folder are its drive, as in "C:\". The process
  // number keeps the made-up user apart from real ones and from another run.
  std::wstring profile =
      std::wstring(windows, 3) + L"Documents and Settings\\uvsearch-" + std::to_wstring(GetCurrentProcessId());
  MakeFolders(profile + L"\\Local Settings\\Temp\\");
  wchar_t temp[MAX_PATH] = L"", longTemp[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, temp);
  // The temporary path can come with short 8.3 names, while the roots are compared in their long
  // form.
  GetLongPathNameW(temp, longTemp, MAX_PATH);
  const std::wstring userTemp = UpperFolder(profile + L"\\Local Settings\\Temp");
  const std::wstring userCache = UpperFolder(profile + L"\\Local Settings\\Temporary Internet Files");
  // FilterTemp decides about the temporary folder of the running user and FilterAllUserTemp about
  // those found in the profiles. Each row sets one of them and leaves the other at its default, so
  // the second row still holds the profile's folder and the third still holds the running user's.
  struct {
    const char* setting;
    bool tempFolder, profileTemp;
  } cases[] = {{"FilterTemp=1", true, true}, {"FilterTemp=0", false, true}, {"FilterAllUserTemp=0", true, false}};
  for (const auto& c : cases) {
    ScopedSettings settings({"[USER]", c.setting});
    // Built inside the loop, because the roots are chosen from the settings when the object is
    // constructed.
    CBackupSelection selection;
    EXPECT_EQ(Holds(selection.excludedRoots, UpperFolder(longTemp)), c.tempFolder) << c.setting;
    EXPECT_EQ(Holds(selection.excludedRoots, userTemp), c.profileTemp) << c.setting;
    EXPECT_FALSE(Holds(selection.excludedRoots, userCache)) << c.setting;  // no such folder
    EXPECT_EQ(std::wstring(selection.windowsFolder), UpperFolder(windows));
    std::wstring programFiles = selection.programFilesFolder;
    EXPECT_EQ(programFiles, UpperFolder(programFiles));
    // Three characters would be a bare drive such as "C:\", which as a prefix would cover
    // everything on it.
    EXPECT_GT(programFiles.size(), 3u);
    EXPECT_TRUE(selection.filters.includeMode == 1 && selection.filters.chosenListEmpty == 1);
  }
  RemoveTree(profile);
}

TEST_F(SearchTest, CategorySelectionFollowsTheBackupType)
{
  EXPECT_EQ(m_categories.GetCurrentCategorySet(), &m_selection.quickSet);
  EXPECT_EQ(m_categories.HasSelection(), 1);
  EXPECT_EQ(m_categories.CategoryOfExtension(L"JPEG"), 0);
  EXPECT_EQ(m_categories.CategoryOfExtension(L"DOC"), -1);

  // A selected category without file types enters nothing; a repeated
  // extension keeps its first category.
  AddCategory(m_selection.quickSet, L"Empty", 1);
  AddFileType(AddCategory(m_selection.quickSet, L"Again", 1), L"More", {L"MP3", L"WAV"});
  // Unlike MarkCategorySelected, this also brings the map up to date: WAV is found right after it
  // without a separate rebuild. The numbers are 3 for "Empty" and 4 for "Again", and MP3 stays
  // with Music, number 1.
  m_categories.SetCategorySelected(2, 1);
  EXPECT_EQ(m_categories.CategoryOfExtension(L"MP3"), 1);
  EXPECT_EQ(m_categories.CategoryOfExtension(L"WAV"), 4);
  EXPECT_EQ(m_categories.CategoryOfExtension(L"DOC"), 2);
  EXPECT_EQ(m_categories.IsCategorySelected(2), 1);
  // A number beyond the last category is answered with 0, so callers need not check the range
  // first.
  EXPECT_EQ(m_categories.IsCategorySelected(99), 0);

  m_job.SetBackupType(kTaskPersonal);
  EXPECT_EQ(m_categories.GetCurrentCategorySet(), &m_selection.personalSet);
  EXPECT_EQ(m_categories.HasSelection(), 0);
  m_job.SetBackupType(kTaskAdvancedSchedule);
  // The schedule type has no category set. A rebuild then leaves the map as it was, and it is
  // HasSelection that says nothing is selected.
  size_t before = m_categories.SelectionMap().size();
  m_categories.RebuildSelection();
  EXPECT_EQ(m_categories.GetCurrentCategorySet(), nullptr);
  EXPECT_EQ(m_categories.HasSelection(), 0);
  EXPECT_EQ(m_categories.SelectionMap().size(), before);
}

TEST_F(SearchTest, ResetGivesTodaysNameAndAFreshJob)
{
  // The job is first given found files, an incremental mode and a comment, so that each check
  // after the reset looks at something that really had to change.
  WriteBytes(m_root + L"a.jpg", "1");
  m_job.SearchSources();
  m_job.SetFullBackup(false);
  m_job.Comment() = L"old comment";
  m_job.Reset();
  EXPECT_TRUE(m_job.FoundLists().empty());
  EXPECT_TRUE(m_job.IsFullBackup());
  EXPECT_TRUE(m_job.IsStopped());
  EXPECT_TRUE(m_job.Comment().empty());
  wchar_t today[MAX_PATH];
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, today, MAX_PATH);
  std::wstring expected = today;
  // A slash cannot stand in a Windows file name, so a short date like 1/15/2009 becomes 1-15-2009.
  // Other separators, such as the dots of 15.01.2009, stay as the user's locale writes them.
  for (auto& c : expected) {
    if (c == L'/')
      c = L'-';
  }
  EXPECT_EQ(m_job.BackupName(), expected);
  EXPECT_EQ(m_job.BackupName().find(L'/'), std::wstring::npos);
}

}  // namespace
