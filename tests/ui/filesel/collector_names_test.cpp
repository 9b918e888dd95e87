// What the window's advanced backup makes of the folders a user checks in the
// tree, when they hold names that end in a dot or a blank, or cannot be
// listed: the collector's lists, copied by the engine as the window's backup
// copies them.
#include <gtest/gtest.h>

#include <map>

#include "../../common/FolderEntries.h"
#include "../../common/ScratchFolder.h"
#include "../../common/HostLinks.h"
#include "../../common/SpelledFiles.h"
#include "../../common/UnlistableFolder.h"
#include "BackupEngine.h"
#include "FileSelTestSupport.h"
#include "SelectionCollector.h"
#include "UiTextIds.h"

using namespace filesel_test;

namespace {

// What one record of the collection is, relative to the fixture.
struct Collected {
  // Records that stand for a whole folder end in a backslash, such as closed\, while file records
  // do not.
  std::wstring path;
  uint32_t kind;
  // Sorting looks at the path alone, which is enough because no expected list holds a path twice.
  // A wrong kind is still caught, since equality compares both fields.
  bool operator<(const Collected& other) const { return path < other.path; }
  bool operator==(const Collected& other) const { return path == other.path && kind == other.kind; }
};
std::ostream& operator<<(std::ostream& out, const Collected& item)
{
  return out << std::string(item.path.begin(), item.path.end()) << " kind " << std::hex << item.kind << std::dec;
}

// A test runs Check, then Collect, then BackUp. The last two share the lists member, so BackUp
// copies whatever the latest Collect left there.
class CollectorNames : public TreeTest {
 protected:
  void SetUp() override
  {
    TreeTest::SetUp();
    fixture = std::make_unique<CFixtureFolder>(L"names");
    target = std::make_unique<CFixtureFolder>(L"target");
  }
  void TearDown() override
  {
    // The lists hold plain pointers, so the records of a test's last collection have to be freed
    // here.
    FreeFoundLists(lists);
    TreeTest::TearDown();
  }

  // Checks the folders (relative to the fixture) in the tree, the folder
  // opened in the tree first when asked.
  void Check(const std::vector<std::wstring>& folders, bool expand)
  {
    // Several tests call this in a loop. Starting the tree afresh keeps a check from one pass out
    // of the next, and makes the change below start from an unchecked item.
    tree->ResetContents();
    for (const std::wstring& folder : folders) {
      HTREEITEM item = ItemForPath(*tree, *fixture / folder.c_str());
      ASSERT_NE(item, nullptr) << std::string(folder.begin(), folder.end());
      if (expand)
        tree->PopulateChildren(item);
      tree->ApplyCheckChange(item);
    }
  }
  std::vector<Collected> Collect()
  {
    // The records of the previous collection are freed before the lists are emptied, because
    // clearing the containers alone would only drop the pointers.
    FreeFoundLists(lists);
    lists.clear();
    CSelectionCollector collector(*tree);
    EXPECT_EQ(collector.CollectFiles(lists), 1);
    std::vector<Collected> collected;
    for (FoundFileRecord* record : lists.front())
      collected.push_back({std::wstring(record->path).substr(fixture->Path().size() + 1), record->kind});
    std::sort(collected.begin(), collected.end());
    return collected;
  }
  // The collection copied as the window's backup copies it.
  BackupResultRecord BackUp(ULONGLONG* copiedBytes = nullptr)
  {
    CBackupEngine engine(&lists, target->Path().c_str(), L"", 0);
    BackupResultRecord record;
    // Folders that could not be copied do not make the run itself fail. They are reported in the
    // record, which the callers examine.
    EXPECT_EQ(engine.Run(&record), kEngineSucceeded);
    if (copiedBytes)
      *copiedBytes = engine.CopiedBytes();
    return record;
  }
  std::wstring Mirror(const wchar_t* relative) const
  {
    // The drive becomes a folder named D, and substr(3) drops the "D:\" of the fixture's path. For
    // example, D:\names\odd is mirrored as <target>\D\names\odd.
    return target->Path() + L"\\D\\" + fixture->Path().substr(3) + L"\\" + relative;
  }

  std::unique_ptr<CFixtureFolder> fixture, target;
  FoundFileLists lists;
};

}  // namespace

TEST_F(CollectorNames, NamesEndingInADotOrABlankAreCollectedAndCopiedAsTheyAreSpelled)
{
  const std::map<std::wstring, std::string> files = OddNamedFiles();
  ULONGLONG bytes = 0;
  for (const auto& [name, content] : files) {
    WriteSpelled(*fixture / (L"odd\\" + name).c_str(), content);
    bytes += content.size();
  }
  std::vector<Collected> expected;
  for (const auto& file : files)
    expected.push_back({L"odd\\" + file.first, kFoundFile});
  std::sort(expected.begin(), expected.end());
  // A folder checked closed has no child records in the tree yet, while an opened one has. Both
  // ways must hand over the same spelled names.
  for (bool expand : {false, true}) {
    SCOPED_TRACE(expand ? "opened in the tree" : "checked closed");
    Check({L"odd"}, expand);
    EXPECT_EQ(Collect(), expected);
    // The target is emptied before each pass, so files copied in the first pass cannot make the
    // second one succeed.
    RemoveFolderTree(target->Path());
    CreateDirectoryW(target->Path().c_str(), nullptr);
    ULONGLONG copied = 0;
    const BackupResultRecord record = BackUp(&copied);
    EXPECT_EQ(record.copied, static_cast<int32_t>(files.size()));
    EXPECT_EQ(record.failed, 0);
    EXPECT_EQ(copied, bytes) << "what the mirror holds";
    // Names and contents are compared as a map, so a copy that lost its final dot or blank would
    // show up under a different key.
    EXPECT_EQ(SpelledTree(Mirror(L"odd")), files);
  }
}

TEST_F(CollectorNames, AFolderThatCannotBeListedIsCollectedAsOneNotToCopy)
{
  WriteSpelled(*fixture / L"closed\\one.txt", "one");
  WriteSpelled(*fixture / L"closed\\two.txt", "two");
  WriteSpelled(*fixture / L"open\\here.txt", "here");
  WriteSpelled(*fixture / L"open\\inner\\deep.txt", "deep");
  fixture->Folder(L"empty");
  const struct {
    const char* what;
    const wchar_t* checked;
    const wchar_t* unlisted;
    std::vector<Collected> expected;
  } cases[] = {
      {"the checked folder", L"closed", L"closed", {{L"closed\\", kFoundUnlistedFolder}}},
      {"a folder below it",
       L"open",
       L"open\\inner",
       {{L"open\\here.txt", kFoundFile}, {L"open\\inner\\", kFoundUnlistedFolder}}},
      {"an empty folder lists", L"empty", nullptr, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // The folder is checked while it can still be listed. The refusal is set up afterwards, so it
    // is the collection that meets it and not the tree's lookup.
    Check({row.checked}, false);
    std::vector<Collected> collected;
    {
      // This scope limits the refusal and the dropped rights to the collection. The two objects
      // are destroyed in reverse order, the rights object first, and the backup below runs after
      // both are gone.
      std::unique_ptr<unlistable::CUnlistableFolder> guard;
      if (row.unlisted) {
        guard = std::make_unique<unlistable::CUnlistableFolder>(*fixture / row.unlisted);
        ASSERT_TRUE(guard->Made());
        // Confirms that listing really is refused to an ordinary user. Without this, a folder that
        // could still be listed would make the case test something else.
        ASSERT_EQ(unlistable::ListingErrorAsUser(*fixture / row.unlisted), static_cast<DWORD>(ERROR_ACCESS_DENIED));
      }
      unlistable::CScopedUserRights user;
      ASSERT_TRUE(user.Dropped());
      collected = Collect();
    }
    EXPECT_EQ(collected, row.expected);
    const BackupResultRecord record = BackUp();
    const bool unlisted = row.unlisted != nullptr;
    // An unlisted folder counts as one failure whatever it holds: closed has two files, yet failed
    // is 1 and no file is named.
    EXPECT_EQ(record.failed, unlisted ? 1 : 0);
    EXPECT_TRUE(record.failedFiles.empty());
    ASSERT_EQ(record.failedFolders.size(), unlisted ? 1u : 0u);
    if (unlisted) {
      EXPECT_EQ(record.failedFolders[0].path, *fixture / row.unlisted + L"\\");
      EXPECT_EQ(record.failedFolders[0].reason, static_cast<UINT>(kFolderUnlistedText));
    }
  }
}

TEST_F(CollectorNames, LinksAndEarlierBackupsBelowACheckedFolderArePassedOverAndNamedWhateverTheTreeShowed)
{
  // sel4 holds a file, a link to a folder beside it, and earlier backups one
  // and three levels down; the folder the link leads to holds q.txt.
  WriteSpelled(*fixture / L"sel4\\p.txt", "p");
  WriteSpelled(*fixture / L"real2\\q.txt", "q");
  ASSERT_TRUE(host_links::MakeLink(*fixture / L"sel4\\inner", *fixture / L"real2"));
  // Makes sure the link is seen as a reparse point on this side, so that the cases below speak of
  // a link and not of a plain folder.
  ASSERT_EQ(GetFileAttributesW((*fixture / L"sel4\\inner").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT,
            static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  // An empty file of this name is what marks its folder as an earlier backup. The folders one and
  // one\two have no such file, so the walk has to go through them to find three.
  WriteSpelled(*fixture / L"sel4\\old\\TovBackupedFlag", "");
  WriteSpelled(*fixture / L"sel4\\old\\copy.txt", "an old copy");
  WriteSpelled(*fixture / L"sel4\\one\\two\\three\\TovBackupedFlag", "");
  WriteSpelled(*fixture / L"sel4\\one\\two\\three\\deep.txt", "a deep old copy");
  // Written in sorted order, because Collect sorts its result and the vectors are compared element
  // by element.
  const std::vector<Collected> passedOver = {
      {L"sel4\\inner\\", kFoundLinkBelow},
      {L"sel4\\old\\", kFoundEarlierBackupBelow},
      {L"sel4\\one\\two\\three\\", kFoundEarlierBackupBelow},
      {L"sel4\\p.txt", kFoundFile},
  };
  const struct {
    const char* what;
    std::vector<const wchar_t*> opened;  // folders opened in the tree before sel4 is checked
    const wchar_t* checked;
    std::vector<Collected> expected;
  } cases[] = {
      {"sel4 checked closed", {}, L"sel4", passedOver},
      {"sel4 opened, then checked", {L"sel4"}, L"sel4", passedOver},
      {"every level opened, then sel4 checked",
       {L"sel4\\one\\two\\three", L"sel4\\inner", L"sel4\\old"},
       L"sel4",
       passedOver},
      // The link itself checked is the selection: it is followed.
      {"the link itself checked", {L"sel4"}, L"sel4\\inner", {{L"sel4\\inner\\q.txt", kFoundFile}}},
      // An earlier backup checked itself is not copied, and that is a failure.
      {"an earlier backup itself checked", {L"sel4"}, L"sel4\\old", {{L"sel4\\old\\", kFoundEarlierBackup}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    tree->ResetContents();
    for (const wchar_t* opened : row.opened) {
      HTREEITEM item = ItemForPath(*tree, *fixture / opened);
      ASSERT_NE(item, nullptr);
      tree->PopulateChildren(item);
    }
    HTREEITEM checked = ItemForPath(*tree, *fixture / row.checked);
    ASSERT_NE(checked, nullptr);
    tree->ApplyCheckChange(checked);
    EXPECT_EQ(Collect(), row.expected);

    RemoveFolderTree(target->Path());
    CreateDirectoryW(target->Path().c_str(), nullptr);
    const BackupResultRecord record = BackUp();
    // Looking at the first record is enough, since the case with a checked earlier backup expects
    // just that one record.
    const bool earlierChecked = row.expected.front().kind == kFoundEarlierBackup;
    EXPECT_EQ(record.failed, earlierChecked ? 1 : 0) << "what the rules pass over below a selection is no failure";
    EXPECT_EQ(record.FailedFileCount(), 0);
    // Each of the other cases copies exactly one file: p.txt when sel4 is checked, or q.txt when
    // the link is.
    EXPECT_EQ(record.copied, earlierChecked ? 0 : 1);
    std::vector<std::pair<std::wstring, UINT>> named;
    for (const BackupResultRecord::PassedOverFolder& folder : record.passedOverFolders)
      named.push_back({folder.path.substr(fixture->Path().size() + 1), folder.reason});
    std::sort(named.begin(), named.end());
    // True for the three cases that check sel4 itself. In the other two nothing is passed over:
    // the link is followed, and the checked earlier backup is reported as a failure instead.
    const bool rulesApply = row.expected == passedOver;
    const std::vector<std::pair<std::wstring, UINT>> expectedNamed = {
        {L"sel4\\inner\\", kFolderLinkText},
        {L"sel4\\old\\", kFolderEarlierBackupText},
        {L"sel4\\one\\two\\three\\", kFolderEarlierBackupText},
    };
    using NamedFolders = std::vector<std::pair<std::wstring, UINT>>;
    EXPECT_EQ(named, rulesApply ? expectedNamed : NamedFolders());
    EXPECT_EQ(Exists(Mirror(L"sel4\\p.txt")), rulesApply);
    // The file reached through the link is stored below the link's own path, not below real2.
    EXPECT_EQ(Exists(Mirror(L"sel4\\inner\\q.txt")), row.checked == std::wstring(L"sel4\\inner"));
    EXPECT_FALSE(Exists(Mirror(L"sel4\\old\\copy.txt")));
    EXPECT_FALSE(Exists(Mirror(L"sel4\\one\\two\\three\\deep.txt")));
  }
  // The links are removed while the fixture's folder still exists, and a link that stays behind
  // fails the test.
  ASSERT_TRUE(host_links::RemoveLinksBelow(fixture->Path()));
}
