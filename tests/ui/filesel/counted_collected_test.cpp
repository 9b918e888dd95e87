// What the advanced selection counts is what its backup takes: the size
// worker's "Files checked" and total against the collector's list and the
// engine's run of it, for folders holding links to folders, earlier backups
// and a FIFO, at the first click and by every order of clicks in the tree and
// the lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../common/HostLinks.h"
#include "../../common/ScratchFolder.h"
#include "../../common/SpelledFiles.h"
#include "BackupEngine.h"
#include "FileSelTestSupport.h"
#include "SelectionCollector.h"

using namespace filesel_test;

namespace {

// One step of the user: a click on a folder's box in the tree, a click on a
// folder's label (its list fills), a click on a file's box in its folder's
// list; or a folder's check given without opening it.
enum class Act { kBox, kLabel, kFileBox, kCheckClosed };
struct Click {
  Act act;
  const wchar_t* path;  // relative to the fixture
};

// A folder the run names, relative to the fixture, with its kind.
struct Named {
  std::wstring path;
  uint32_t kind;
  bool operator<(const Named& other) const { return path < other.path; }
  bool operator==(const Named& other) const { return path == other.path && kind == other.kind; }
};
std::ostream& operator<<(std::ostream& out, const Named& named)
{
  return out << Narrow(named.path) << " kind " << std::hex << named.kind << std::dec;
}

// One order of clicks and what the backup then takes.
struct Row {
  const char* what;
  std::vector<Click> clicks;  // from a fresh tree
  std::vector<std::wstring> files;
  uint64_t bytes;
  std::vector<Named> named;
};

// What the collector hands the engine: its files with their bytes on disk,
// and the folders it names.
struct Collection {
  std::vector<std::wstring> files;
  uint64_t bytes = 0;
  std::vector<Named> named;
};

// Data\{f1..f6.txt: 100..600 B}, Data\linkdir -> elsewhere\{in.txt 3,500 B},
// Data\oldbk\{old.txt 700 B, TovBackupedFlag};
// T2\{g.txt 1,000 B}, T2\lnk -> far\{inlink.txt 3,500 B};
// Adv\{a..e 12,900 B in all, pipe (a FIFO)}, Adv\lnk -> far;
// Mix\{m.txt 10 B}, Mix\lnk -> far2\{a.txt 20 B, b.txt 40 B},
// Mix\old\{o.txt 80 B, TovBackupedFlag}.
class CountedCollected : public TreeTest {
 protected:
  void SetUp() override
  {
    TreeTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(AttachList());
    fixture = std::make_unique<CFixtureFolder>(L"counted");
    target = std::make_unique<CFixtureFolder>(L"target");
    for (const wchar_t* folder :
         {L"Data", L"Data\\oldbk", L"elsewhere", L"T2", L"far", L"Adv", L"Mix", L"Mix\\old", L"far2"})
      fixture->Folder(folder);
    for (int i = 1; i <= 6; ++i)
      fixture->File((L"Data\\f" + std::to_wstring(i) + L".txt").c_str(), 100 * i);
    fixture->File(L"elsewhere\\in.txt", 3500);
    fixture->File(L"Data\\oldbk\\old.txt", 700);
    fixture->File(L"Data\\oldbk\\TovBackupedFlag", 0);
    fixture->File(L"T2\\g.txt", 1000);
    fixture->File(L"far\\inlink.txt", 3500);
    const std::pair<const wchar_t*, uint64_t> adv[] = {
        {L"a.txt", 1000}, {L"b.txt", 2000}, {L"c.txt", 2500}, {L"d.txt", 3400}, {L"e.txt", 4000}};
    for (const auto& [name, size] : adv)
      fixture->File((std::wstring(L"Adv\\") + name).c_str(), size);
    fixture->File(L"Mix\\m.txt", 10);
    fixture->File(L"far2\\a.txt", 20);
    fixture->File(L"far2\\b.txt", 40);
    fixture->File(L"Mix\\old\\o.txt", 80);
    fixture->File(L"Mix\\old\\TovBackupedFlag", 0);
    ASSERT_TRUE(host_links::MakeLink(*fixture / L"Data\\linkdir", *fixture / L"elsewhere"));
    ASSERT_TRUE(host_links::MakeLink(*fixture / L"T2\\lnk", *fixture / L"far"));
    ASSERT_TRUE(host_links::MakeLink(*fixture / L"Adv\\lnk", *fixture / L"far"));
    ASSERT_TRUE(host_links::MakeLink(*fixture / L"Mix\\lnk", *fixture / L"far2"));
    // The system cannot delete a FIFO: the host makes it and takes it away.
    ASSERT_TRUE(host_links::RunHost({"mkfifo", host_links::HostPath(*fixture / L"Adv\\pipe")}));
    // The links as the system shows them: folders that are reparse points.
    for (const wchar_t* link : {L"Data\\linkdir", L"T2\\lnk", L"Adv\\lnk", L"Mix\\lnk"})
      ASSERT_EQ(GetFileAttributesW((*fixture / link).c_str()), static_cast<DWORD>(0x410)) << Narrow(link);
  }
  void TearDown() override
  {
    FreeFoundLists(lists);
    if (fixture) {
      host_links::RemoveLinksBelow(fixture->Path());
      host_links::RunHost({"rm", "-f", host_links::HostPath(*fixture / L"Adv\\pipe")});
    }
    TreeTest::TearDown();
  }

  HTREEITEM Item(const wchar_t* relative) { return ItemForPath(*tree, *fixture / relative); }

  void Do(const Click& click)
  {
    const std::wstring path = click.path;
    if (click.act == Act::kFileBox) {
      const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
      HTREEITEM item = Item(folder.c_str());
      ASSERT_NE(item, nullptr) << Narrow(folder);
      TreeView_SelectItem(tree->GetHwnd(), item);
      const std::wstring file = *fixture / click.path;
      const int rows = ListView_GetItemCount(list->GetHwnd());
      for (int row = 0; row < rows; ++row) {
        FileSelectionItem* record = list->GetRowRecord(row);
        if (record && _wcsicmp(record->path.c_str(), file.c_str()) == 0) {
          list->ToggleRow(row);
          return;
        }
      }
      FAIL() << "no row for " << Narrow(path);
    }
    HTREEITEM item = Item(click.path);
    ASSERT_NE(item, nullptr) << Narrow(path);
    if (click.act == Act::kLabel)
      TreeView_SelectItem(tree->GetHwnd(), item);
    else if (click.act == Act::kCheckClosed)
      tree->ChangeItemCheck(item);
    else
      tree->ToggleItemCheck(item);  // as a click on the box does: it selects the folder too
  }

  Collection Collect()
  {
    FreeFoundLists(lists);
    lists.clear();
    CSelectionCollector collector(*tree);
    EXPECT_EQ(collector.CollectFiles(lists), 1);
    Collection collection;
    for (FoundFileRecord* record : lists.front()) {
      const std::wstring path = record->path;
      const std::wstring relative = path.substr(fixture->Path().size() + 1);
      if (record->kind != kFoundFile) {
        collection.named.push_back({relative, record->kind});
        continue;
      }
      collection.files.push_back(relative);
      WIN32_FILE_ATTRIBUTE_DATA data = {};
      if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        collection.bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    std::sort(collection.files.begin(), collection.files.end());
    std::sort(collection.named.begin(), collection.named.end());
    return collection;
  }

  // The collection copied as the window's backup copies it.
  BackupResultRecord BackUp()
  {
    RemoveFolderTree(target->Path());
    CreateDirectoryW(target->Path().c_str(), nullptr);
    CBackupEngine engine(&lists, target->Path().c_str(), L"", 0);
    BackupResultRecord record;
    engine.Run(&record);
    return record;
  }

  // Each row from a fresh tree: the counter's figures against what the
  // collector takes, and against what the run of it copies and names.
  void ExpectCountedAsCollected(const std::vector<Row>& rows)
  {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      tree->ResetContents();
      for (const Click& click : row.clicks)
        ASSERT_NO_FATAL_FAILURE(Do(click));
      CountToEnd();
      const Collection collection = Collect();
      EXPECT_EQ(collection.files, row.files);
      EXPECT_EQ(collection.named, row.named);
      EXPECT_EQ(tree->selectedFiles.load(), collection.files.size()) << "Files checked";
      EXPECT_EQ(tree->selectedBytes.load(), collection.bytes) << "Total size";
      EXPECT_EQ(collection.bytes, row.bytes);
      EXPECT_EQ(tree->anyFilePassed.load(), collection.files.empty() ? 0u : 1u);
      // What the run copies and names of the files is what was counted.
      const BackupResultRecord record = BackUp();
      EXPECT_EQ(static_cast<uint64_t>(record.copied) + record.FailedFileCount(), tree->selectedFiles.load());
      EXPECT_EQ(record.passedOverFolders.size() + record.failedFolders.size(), row.named.size());
    }
  }

  std::unique_ptr<CFixtureFolder> fixture, target;
  FoundFileLists lists;
};

using Files = std::vector<std::wstring>;
using NamedFolders = std::vector<Named>;

const std::vector<std::wstring> kDataFiles = {L"Data\\f1.txt", L"Data\\f2.txt", L"Data\\f3.txt",
                                              L"Data\\f4.txt", L"Data\\f5.txt", L"Data\\f6.txt"};
const Named kDataLink = {L"Data\\linkdir\\", kFoundLinkBelow};
const Named kDataOld = {L"Data\\oldbk\\", kFoundEarlierBackupBelow};

}  // namespace

// C:\Data of the report: six files, a link to a folder elsewhere, an earlier
// backup; the lists of the link and the backup filled, each unchecked and
// checked again.
TEST_F(CountedCollected, DataCountsItsOwnFilesByEveryOrderOfClicks)
{
  ExpectCountedAsCollected({
      {"Data: one click on its box", {{Act::kBox, L"Data"}}, kDataFiles, 2100, {kDataLink, kDataOld}},
      {"Data checked, never opened", {{Act::kCheckClosed, L"Data"}}, kDataFiles, 2100, {kDataLink, kDataOld}},
      {"Data checked, then the labels of linkdir and oldbk (their lists fill)",
       {{Act::kBox, L"Data"}, {Act::kLabel, L"Data\\linkdir"}, {Act::kLabel, L"Data\\oldbk"}},
       kDataFiles,
       2100,
       {kDataLink, kDataOld}},
      {"... then linkdir unchecked",
       {{Act::kBox, L"Data"},
        {Act::kLabel, L"Data\\linkdir"},
        {Act::kLabel, L"Data\\oldbk"},
        {Act::kBox, L"Data\\linkdir"}},
       kDataFiles,
       2100,
       {kDataOld}},
      {"... then linkdir checked again and oldbk unchecked",
       {{Act::kBox, L"Data"},
        {Act::kLabel, L"Data\\linkdir"},
        {Act::kLabel, L"Data\\oldbk"},
        {Act::kBox, L"Data\\linkdir"},
        {Act::kBox, L"Data\\linkdir"},
        {Act::kBox, L"Data\\oldbk"}},
       kDataFiles,
       2100,
       {kDataLink}},
      {"... then oldbk checked again: the whole of Data",
       {{Act::kBox, L"Data"},
        {Act::kLabel, L"Data\\linkdir"},
        {Act::kLabel, L"Data\\oldbk"},
        {Act::kBox, L"Data\\linkdir"},
        {Act::kBox, L"Data\\linkdir"},
        {Act::kBox, L"Data\\oldbk"},
        {Act::kBox, L"Data\\oldbk"}},
       kDataFiles,
       2100,
       {kDataLink, kDataOld}},
      {"Data: one of its own files unchecked in its list",
       {{Act::kBox, L"Data"}, {Act::kFileBox, L"Data\\f6.txt"}},
       {L"Data\\f1.txt", L"Data\\f2.txt", L"Data\\f3.txt", L"Data\\f4.txt", L"Data\\f5.txt"},
       1500,
       {kDataLink, kDataOld}},
  });
}

// At the first click on a folder's box, nothing opened: the click opens the
// folder, and its link is a child item that was never opened.
TEST_F(CountedCollected, AFirstClickCountsWhatTheBackupTakesUpWithoutTheLinksFiles)
{
  ExpectCountedAsCollected({
      {"T2: one click on its box", {{Act::kBox, L"T2"}}, {L"T2\\g.txt"}, 1000, {{L"T2\\lnk\\", kFoundLinkBelow}}},
      // The FIFO is listed as a file: the backup takes it up, and names it
      // when it cannot be copied, as the quick and personal roads do.
      {"Adv: one click on its box",
       {{Act::kBox, L"Adv"}},
       {L"Adv\\a.txt", L"Adv\\b.txt", L"Adv\\c.txt", L"Adv\\d.txt", L"Adv\\e.txt", L"Adv\\pipe"},
       12900,
       {{L"Adv\\lnk\\", kFoundLinkBelow}}},
      {"Adv checked, never opened",
       {{Act::kCheckClosed, L"Adv"}},
       {L"Adv\\a.txt", L"Adv\\b.txt", L"Adv\\c.txt", L"Adv\\d.txt", L"Adv\\e.txt", L"Adv\\pipe"},
       12900,
       {{L"Adv\\lnk\\", kFoundLinkBelow}}},
  });
}

TEST_F(CountedCollected, ChecksMadeInsideALinkOrAnEarlierBackupAreTheUsersOwn)
{
  ExpectCountedAsCollected({
      // Inside a link passed over, an uncheck keeps it passed over; a check
      // made there after the link was unchecked is the user's own and counts.
      {"Mix checked, a file unchecked in the link's list",
       {{Act::kBox, L"Mix"}, {Act::kFileBox, L"Mix\\lnk\\a.txt"}},
       {L"Mix\\m.txt"},
       10,
       {{L"Mix\\lnk\\", kFoundLinkBelow}, {L"Mix\\old\\", kFoundEarlierBackupBelow}}},
      {"Mix checked, the link unchecked, then a file checked in its list",
       {{Act::kBox, L"Mix"}, {Act::kBox, L"Mix\\lnk"}, {Act::kFileBox, L"Mix\\lnk\\b.txt"}},
       {L"Mix\\lnk\\b.txt", L"Mix\\m.txt"},
       50,
       {{L"Mix\\old\\", kFoundEarlierBackupBelow}}},
      {"Mix checked, its own file unchecked: the link stays passed over",
       {{Act::kBox, L"Mix"}, {Act::kFileBox, L"Mix\\m.txt"}},
       {},
       0,
       {{L"Mix\\lnk\\", kFoundLinkBelow}, {L"Mix\\old\\", kFoundEarlierBackupBelow}}},
      {"the link checked itself is followed",
       {{Act::kBox, L"Mix\\lnk"}},
       {L"Mix\\lnk\\a.txt", L"Mix\\lnk\\b.txt"},
       60,
       {}},
      {"an earlier backup checked itself is not read",
       {{Act::kBox, L"Mix\\old"}},
       {},
       0,
       {{L"Mix\\old\\", kFoundEarlierBackup}}},
      {"a file checked inside an earlier backup", {{Act::kFileBox, L"Mix\\old\\o.txt"}}, {L"Mix\\old\\o.txt"}, 80, {}},
  });
}
