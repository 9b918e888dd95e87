// The copy engine end to end on real files: a source tree on S:, targets on
// D:, events recorded and answered by a script.
#include <gtest/gtest.h>

#include <map>

#include "ArchiveAttributes.h"
#include "BackupEngine.h"
#include "BackupJob.h"
#include "CopyFileChunked.h"
#include "EngineApp.h"
#include "EngineTestKit.h"
#include "MirrorPaths.h"
#include "../common/FolderEntries.h"

using namespace testkit;

namespace {

// No shadow copies and no restore kit unless a case asks: the cases then see
// only what they test.
const std::vector<std::string> kPlainSettings = {"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "CopyRestore=0"};

// files[i] is the full path of the file that holds contents[i]. The cases pick files by index: 0
// is a.txt, 1 is b.bin, 2 is c.txt and 3 is r.txt, so a new file belongs at the end. The root ends
// with a backslash, which lets names be appended directly.
struct SourceTree {
  std::wstring root;
  std::vector<std::wstring> files;
  std::vector<std::string> contents;
};

// a.txt (5 bytes), sub\b.bin (25000 bytes: three chunks), sub\deep\c.txt (empty), r.txt read-only.
SourceTree MakeSourceTree()
{
  SourceTree tree;
  tree.root = FreshFolder(L'S', L".src");
  struct {
    const wchar_t* name;
    std::string bytes;
  } files[] = {
      {L"a.txt", "hello"}, {L"sub\\b.bin", Pattern(25000)}, {L"sub\\deep\\c.txt", ""}, {L"r.txt", "read only"}};
  for (const auto& file : files) {
    tree.files.push_back(tree.root + file.name);
    tree.contents.push_back(file.bytes);
    WriteBytes(tree.files.back(), file.bytes);
  }
  // Set after the bytes are written, since a read-only file cannot be opened for writing.
  SetFileAttributesW(tree.files[3].c_str(), FILE_ATTRIBUTE_READONLY);
  return tree;
}

// The expected form of a progress event: the percentage is the event's value, and the index is the
// number of files handled so far.
RecordedEvent Progress(int percent, int index) { return {kEventProgress, percent, index}; }

class CopyEngineTest : public ::testing::Test {
 protected:
  // Windows refuses to delete or overwrite a read-only file, so r.txt gets normal attributes back
  // for whatever clears the folder next. A case that made no tree has an empty list here and
  // nothing happens.
  void TearDown() override
  {
    for (const auto& file : m_tree.files)
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  SourceTree m_tree;
};

TEST_F(CopyEngineTest, MirrorsTheTreeWithContentsTimesAndAttributes)
{
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  std::wstring target = FreshFolder(L'D') + L"Backup 15.01.2009";
  TestLists lists;
  // The lists are copied one after the other, so the run's order is a.txt, r.txt, b.bin, c.txt.
  // The expected events further down depend on this order, not on the order in the tree.
  lists.Add({m_tree.files[0], m_tree.files[3]});
  lists.Add({m_tree.files[1], m_tree.files[2]});

  // The total handed in has a nonzero high half and is far from the 25014 bytes of the tree, so a
  // result block that merely repeated it would fail the size checks at the end.
  CBackupEngine engine(&lists.lists, target.c_str(), L"a comment", (5ULL << 32) | 1234);
  RecordingCallback callback;
  engine.SetCallback(&RecordingCallback::Call, &callback);
  BackupResultRecord record;
  ASSERT_EQ(engine.Run(&record), kEngineSucceeded);

  for (size_t i = 0; i < m_tree.files.size(); ++i) {
    std::wstring mirror = MakeMirrorPath(target.c_str(), m_tree.files[i].c_str());
    EXPECT_EQ(ReadBytes(mirror), m_tree.contents[i]) << i;
    FILETIME a = LastWriteTime(m_tree.files[i]), b = LastWriteTime(mirror);
    EXPECT_EQ(CompareFileTime(&a, &b), 0) << i;
  }
  std::wstring readOnlyCopy = MakeMirrorPath(target.c_str(), m_tree.files[3].c_str());
  EXPECT_TRUE(GetFileAttributesW(readOnlyCopy.c_str()) & FILE_ATTRIBUTE_READONLY);
  // The substr(3) drops "S:\" from the root: the drive survives in the mirror as a plain folder
  // named S.
  EXPECT_EQ(readOnlyCopy, target + L"\\S\\" + m_tree.root.substr(3) + L"r.txt");
  EXPECT_TRUE(Exists(target + L"\\TovBackupedFlag"));
  EXPECT_FALSE(Exists(target + L"\\TovBackup.diz"));  // no category backup runs

  // Total 6 (4 files + 2); every chunk reports the files handled before it.
  std::vector<RecordedEvent> expected = {{kEventBegin, 4, 0}, Progress(0, 0),   Progress(16, 1),  // a.txt: one chunk
                                         Progress(16, 1),     Progress(33, 2),                    // r.txt
                                         Progress(33, 2),     Progress(33, 2),  Progress(33, 2),  // b.bin: three chunks
                                         Progress(50, 3),     Progress(66, 4),                    // c.txt: no chunk
                                         Progress(83, 4),     Progress(100, 4), {kEventEnd, 100, 0}};
  // The percentage is steps done * 100 / 6, rounded down: one file gives 16, two give 33, three
  // give 50. The two steps beyond the files give 83 and 100 while the index stays at 4. The
  // comparison is exact, so an added, lost or reordered event fails the case.
  EXPECT_EQ(callback.events, expected);

  EXPECT_STREQ(record.backupName, L"Backup 15.01.2009");
  EXPECT_EQ(std::wstring(record.targetFolder), target);
  EXPECT_EQ(record.copied, 4);
  EXPECT_EQ(record.failed, 0);
  EXPECT_EQ(CompareFileTime(&record.endTime, &engine.GetResultBlock().completionTime), 0);
  EXPECT_LE(CompareFileTime(&record.startTime, &record.endTime), 0);
  const EngineResultBlock& block = engine.GetResultBlock();
  EXPECT_EQ(std::wstring(block.path), target + L"\\Backup 15.01.2009");
  EXPECT_STREQ(block.comment, L"a comment");
  // The size is what the run wrote, not the total it was given.
  ULONGLONG written = 0;
  // 5 + 25000 + 0 + 9 = 25014 bytes, which fits the low half, so the high half has to be 0.
  for (const std::string& content : m_tree.contents)
    written += content.size();
  EXPECT_EQ(block.totalSizeLow, written);
  EXPECT_EQ(block.totalSizeHigh, 0u);
  EXPECT_FALSE(engine.WasCancelled());
}

// With no files the total is just the two closing steps, which gives 50 and then 100 percent with
// an index of 0. The target folder exists beforehand, and the marker is still written into it. Run
// also accepts a null record.
TEST_F(CopyEngineTest, EmptyListsStillFinishTheTarget)
{
  ScopedSettings settings(kPlainSettings);
  std::wstring target = FreshFolder(L'D') + L"Empty";
  CreateDirectoryW(target.c_str(), nullptr);
  FoundFileLists empty;
  CBackupEngine engine(&empty, target.c_str(), L"", 0);
  RecordingCallback callback;
  engine.SetCallback(&RecordingCallback::Call, &callback);
  EXPECT_EQ(engine.Run(nullptr), kEngineSucceeded);
  std::vector<RecordedEvent> expected = {{kEventBegin, 0, 0}, Progress(50, 0), Progress(100, 0), {kEventEnd, 100, 0}};
  EXPECT_EQ(callback.events, expected);
  EXPECT_TRUE(Exists(target + L"\\TovBackupedFlag"));
}

TEST_F(CopyEngineTest, MissingListsOrTargetFailWithoutEvents)
{
  ScopedSettings settings(kPlainSettings);
  FoundFileLists empty;
  // Both engines report to this one callback, so the single check at the end covers both: neither
  // failure may send even the begin event.
  RecordingCallback callback;
  CBackupEngine noLists(nullptr, L"D:\\x", L"", 0);
  noLists.SetCallback(&RecordingCallback::Call, &callback);
  EXPECT_EQ(noLists.Run(nullptr), kEngineFailed);
  CBackupEngine noTarget(&empty, L"", L"", 0);
  noTarget.SetCallback(&RecordingCallback::Call, &callback);
  EXPECT_EQ(noTarget.Run(nullptr), kEngineFailed);
  EXPECT_TRUE(callback.events.empty());
}

// One stop and what has to follow from it. The last three fields hang together: a stop before the
// target is finished gives the stop answer as the result and removes the target, while a later one
// leaves both the target and the success result.
struct StopCase {
  const char* name;
  int event;        // the event answered with a stop
  int nth;          // its n-th occurrence
  WORD result;      // what Run returns
  bool targetKept;  // a finished target survives the stop
  int lastEvent;    // the last event the callback saw
};

class StopTest : public CopyEngineTest, public ::testing::WithParamInterface<StopCase> {};

// Runs the same two-file backup for each row of the table and varies just the event at which the
// callback answers with a stop. The sources are read again at the end, because taking back the
// target must not reach them.
TEST_P(StopTest, StopsWhereAnswered)
{
  const StopCase& c = GetParam();
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  std::wstring target = FreshFolder(L'D') + L"Stopped";
  TestLists lists;
  lists.Add({m_tree.files[1], m_tree.files[0]});  // b.bin first: its chunks come first
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  RecordingCallback callback;
  callback.StopAt(c.event, c.nth);
  engine.SetCallback(&RecordingCallback::Call, &callback);
  BackupResultRecord record;

  EXPECT_EQ(engine.Run(&record), c.result);
  EXPECT_EQ(Exists(target), c.targetKept);
  // A stop answered after the target was finished does not count as a cancelled run.
  EXPECT_EQ(engine.WasCancelled(), !c.targetKept);
  // Asserted rather than expected, as back() on an empty vector is undefined.
  ASSERT_FALSE(callback.events.empty());
  EXPECT_EQ(callback.events.back().event, c.lastEvent);
  for (const auto& e : callback.events)
    EXPECT_NE(e.event, kEventError) << "a stop is no failed file";
  for (size_t i = 0; i < m_tree.files.size(); ++i)
    EXPECT_EQ(ReadBytes(m_tree.files[i]), m_tree.contents[i]);
}

// Progress events are counted over the whole run: 1 to 3 are b.bin's chunks, 4 follows that file,
// 5 is a.txt's chunk, 6 follows it, and 7 is the first of the two closing steps (3 of 4, 75
// percent). Changing the files, their order or the chunk size moves these numbers.
INSTANTIATE_TEST_SUITE_P(Answers, StopTest,
                         ::testing::Values(StopCase{"AtBegin", kEventBegin, 1, 0xFF80, false, kEventBegin},
                                           // The second chunk of b.bin.
                                           StopCase{"InsideAChunk", kEventProgress, 2, 0xFF80, false, kEventProgress},
                                           StopCase{"AfterAFile", kEventProgress, 4, 0xFF80, false, kEventProgress},
                                           // Events after the target was finished.
                                           StopCase{"AtTheLastProgress", kEventProgress, 7, kEngineSucceeded, true,
                                                    kEventProgress},
                                           StopCase{"AtTheEnd", kEventEnd, 1, kEngineSucceeded, true, kEventEnd}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CopyEngineTest, AnyNonzeroLowWordStops)
{
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  std::wstring target = FreshFolder(L'D') + L"T";
  TestLists lists;
  lists.Add({m_tree.files[0]});
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  RecordingCallback callback;
  // The third argument replaces the usual stop answer. Run hands the callback's value back
  // unchanged, so a caller can tell which answer ended the run.
  callback.StopAt(kEventBegin, 1, 7);
  engine.SetCallback(&RecordingCallback::Call, &callback);
  EXPECT_EQ(engine.Run(nullptr), 7);
  EXPECT_FALSE(Exists(target));
}

// Three sources fail for different reasons, and the good one comes last, so it is copied only if
// the run goes on after each failure. Failed files do not change the result word: a caller has to
// look at the record to learn of them.
TEST_F(CopyEngineTest, FailedFilesAreReportedAndTheRunGoesOn)
{
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  std::wstring target = FreshFolder(L'D') + L"T";
  std::wstring missing = m_tree.root + L"gone.txt";
  // A source whose name is longer than the target's file system holds.
  std::wstring deep = m_tree.root + std::wstring(256, L'y') + L".txt";
  std::wstring locked = m_tree.root + L"locked.txt";
  WriteBytes(locked, "locked");
  // A share mode of 0 makes other attempts to open the file fail until the handle is closed, so it
  // has to stay open across the whole run.
  CFileHandle hold(CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(hold.Get(), INVALID_HANDLE_VALUE);

  TestLists lists;
  lists.Add({missing, deep, locked, m_tree.files[0]});
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  RecordingCallback callback;
  engine.SetCallback(&RecordingCallback::Call, &callback);
  BackupResultRecord record;
  EXPECT_EQ(engine.Run(&record), kEngineSucceeded);
  hold.Close();

  EXPECT_EQ(record.copied, 1);
  // The count and the list are asserted because the lines below index into the list. Failures are
  // listed in the order of the sources.
  ASSERT_EQ(record.failed, 3);
  ASSERT_EQ(record.failedFiles.size(), 3u);
  EXPECT_EQ(std::wstring(record.failedFiles[0]), missing);
  EXPECT_EQ(std::wstring(record.failedFiles[1]), deep);
  EXPECT_EQ(std::wstring(record.failedFiles[2]), locked);
  int errors = 0;
  for (const auto& e : callback.events) {
    if (e.event == kEventError) {
      ++errors;
      EXPECT_EQ(e.value, -1);
    }
  }
  EXPECT_EQ(errors, 3);
  EXPECT_FALSE(Exists(MakeMirrorPath(target.c_str(), locked.c_str())));  // no partial copy stays
  EXPECT_EQ(ReadBytes(MakeMirrorPath(target.c_str(), m_tree.files[0].c_str())), "hello");
}

// Folders made in the mirror for a file that then fails must go again, up through the levels that
// are left empty, but not when they hold another copied file. The last two rows put the failing
// file before and after the copied one, since the folder is new in one case and already filled in
// the other.
TEST_F(CopyEngineTest, AFileThatIsNotCopiedLeavesNoFolderOfItsOwnInTheMirror)
{
  ScopedSettings settings(kPlainSettings);
  const std::wstring root = FreshFolder(L'S', L".src");
  WriteBytes(root + L"kept\\here.txt", "here");
  WriteBytes(root + L"both\\here.txt", "here");
  // A folder read by a Linux disk's listing as "a\b.txt" names a file whose
  // folder "a" is not there, as do a file gone since it was found and a
  // file locked by another program.
  WriteBytes(root + L"locked\\in.txt", "locked");
  CFileHandle hold(
      CreateFileW((root + L"locked\\in.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold.IsOpen());
  const struct {
    const char* what;
    std::vector<std::wstring> sources;
    std::vector<std::wstring> folders;  // mirror folders below the source root afterwards
  } cases[] = {
      {"a name whose folder is not there", {root + L"a\\b.txt", root + L"kept\\here.txt"}, {L"kept"}},
      {"a file gone below two missing folders", {root + L"x\\y\\gone.txt"}, {}},
      {"a file that cannot be read", {root + L"locked\\in.txt"}, {}},
      // A folder that holds another file of the run stays.
      {"beside a copied file", {root + L"both\\gone.txt", root + L"both\\here.txt"}, {L"both"}},
      {"after a copied file", {root + L"both\\here.txt", root + L"both\\gone.txt"}, {L"both"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // A fresh target for each row, so folders left by an earlier row cannot be mistaken for this
    // one's.
    const std::wstring target = FreshFolder(L'D') + L"T";
    TestLists lists;
    lists.Add(row.sources);
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    BackupResultRecord record;
    EXPECT_EQ(engine.Run(&record), kEngineSucceeded);
    const std::wstring mirrorRoot = MakeMirrorPath(target.c_str(), root.c_str());
    std::vector<std::wstring> folders;
    // Looks one level below the mirrored root, which is enough: a leftover of x\y\gone.txt would
    // show as x. Files are skipped, as the rows name folders.
    for (const FolderEntry& entry : ListFolder(mirrorRoot, L"*"))
      if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
        folders.push_back(entry.name);
    EXPECT_EQ(folders, row.folders);
  }
}

// S:\hostile-names (made on the host side before the cases run) holds
// "a:b.jpg" beside "ab.jpg", and "c:d.jpg" alone: a colon that is not the
// drive's fails as it is, and takes no other file's name.
TEST_F(CopyEngineTest, ANameTheTargetCannotHoldFailsAndTakesNoOtherName)
{
  ScopedSettings settings(kPlainSettings);
  const std::wstring folder = L"S:\\hostile-names\\";
  ASSERT_EQ(ReadBytes(folder + L"ab.jpg"), "a b") << "made by the drive's set-up";
  const std::wstring target = FreshFolder(L'D') + L"T";
  // Both orders are run. If the colon were dropped from "a:b.jpg", it would land on ab.jpg: in the
  // first order it would take the name before the real file, in the second it would come after it.
  for (const auto& order : std::vector<std::vector<std::wstring>>{{L"a:b.jpg", L"ab.jpg", L"c:d.jpg"},
                                                                  {L"ab.jpg", L"a:b.jpg", L"c:d.jpg"}}) {
    // Both rounds use one target path, so the first round's copy has to go before the second is
    // counted.
    RemoveTree(target);
    TestLists lists;
    lists.Add({folder + order[0], folder + order[1], folder + order[2]});
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    BackupResultRecord record;
    EXPECT_EQ(engine.Run(&record), kEngineSucceeded);
    EXPECT_EQ(record.copied, 1);
    ASSERT_EQ(record.failedFiles.size(), 2u);
    // The search starts at index 2 to step over the drive's own colon at index 1; a hit beyond it
    // shows that the failed file is one of the two with a colon in the name.
    for (const wchar_t* failed : record.failedFiles)
      EXPECT_NE(std::wstring(failed).find(L':', 2), std::wstring::npos) << failed;
    EXPECT_EQ(FilesBelow(target + L"\\S\\hostile-names"), std::vector<std::wstring>{L"ab.jpg"});
    EXPECT_EQ(ReadBytes(target + L"\\S\\hostile-names\\ab.jpg"), "a b");
    // Just the three bytes of "a b": the failed files add nothing to the total.
    EXPECT_EQ(engine.CopiedBytes(), 3u);
  }
}

// The tests run as a user whom no folder permission stops, so the destination
// that cannot be written to lies below a file.
TEST_F(CopyEngineTest, UnwritableDestinationFailsEveryFileAndLeavesTheSources)
{
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  std::wstring blocker = FreshFolder(L'D') + L"file";
  WriteBytes(blocker, "not a folder");
  // A folder cannot be made below a file, whatever rights the user has, so each copy fails at its
  // destination.
  std::wstring target = blocker + L"\\T";
  TestLists lists;
  lists.Add(m_tree.files);
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  RecordingCallback callback;
  engine.SetCallback(&RecordingCallback::Call, &callback);
  BackupResultRecord record;
  engine.Run(&record);
  EXPECT_EQ(record.copied, 0);
  EXPECT_EQ(record.failed, static_cast<int>(m_tree.files.size()));
  int errors = 0;
  for (const auto& e : callback.events)
    errors += e.event == kEventError;
  EXPECT_EQ(errors, static_cast<int>(m_tree.files.size()));
  EXPECT_FALSE(Exists(target));
  for (size_t i = 0; i < m_tree.files.size(); ++i)
    EXPECT_EQ(ReadBytes(m_tree.files[i]), m_tree.contents[i]);
}

TEST_F(CopyEngineTest, SecondRunIntoTheSameTargetReplacesEverything)
{
  // Unlike the plain settings, these do not turn CopyRestore off, so the restore program and its
  // companions are expected in the target. HideBackupedFlag gives the marker the hidden and system
  // attributes, which the second run then has to cope with.
  ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "HideBackupedFlag=1"});
  m_tree = MakeSourceTree();
  std::wstring target = FreshFolder(L'D') + L"T";
  TestLists lists;
  lists.Add(m_tree.files);
  // The first run leaves a read-only copy of r.txt and a hidden system marker, and Windows refuses
  // to simply overwrite such files. The second run must replace them without a failure, and must
  // bring over the new bytes of a.txt, changed in between.
  for (int run = 0; run < 2; ++run) {
    if (run == 1)
      WriteBytes(m_tree.files[0], "changed");
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    BackupResultRecord record;
    ASSERT_EQ(engine.Run(&record), kEngineSucceeded) << run;
    EXPECT_EQ(record.failed, 0) << run;  // the read-only copy and the hidden marker are replaced
  }
  EXPECT_EQ(ReadBytes(MakeMirrorPath(target.c_str(), m_tree.files[0].c_str())), "changed");
  DWORD marker = GetFileAttributesW((target + L"\\TovBackupedFlag").c_str());
  ASSERT_NE(marker, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(marker & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  EXPECT_TRUE(Exists(target + L"\\Autorun.inf"));
  EXPECT_EQ(ReadBytes(target + L"\\uFaldor.exe"), ReadBytes(L"P:\\uFaldor.exe"));
  EXPECT_TRUE(Exists(target + L"\\FaldorRes.dll"));
}

// Wine reports every file with its archive attribute set and does not keep it
// cleared, so the attribute calls are observed through their seam.
std::vector<std::wstring> g_cleared;
TEST_F(CopyEngineTest, ArchiveAttributesOfCopiedSourcesAreClearedAfterACompleteRun)
{
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  // The function notes each path whose attributes are written; it captures nothing, so it reports
  // through the global list. The second one answers 0, which reads as a bit that stayed cleared,
  // so the volume is not passed over.
  static const ArchiveAttributeCalls recording = {[](const wchar_t* path, DWORD) {
                                                    g_cleared.push_back(path);
                                                    return true;
                                                  },
                                                  [](const wchar_t*, DWORD) { return 0; }};
  const ScopedArchiveAttributeCalls seam(recording);
  std::wstring missing = m_tree.root + L"gone.txt";
  TestLists lists;
  lists.Add({m_tree.files[1], missing, m_tree.files[0]});

  // The list is global and keeps its entries between runs, so it is emptied before the first one.
  g_cleared.clear();
  CBackupEngine stopped(&lists.lists, (FreshFolder(L'D') + L"A").c_str(), L"", 0);
  RecordingCallback stopAtEnd;
  // b.bin sends three chunk events and one after the file, and the missing file sends just the one
  // after it, which is the fifth. b.bin was copied by then, yet a stopped run may not clear its
  // bit: the next incremental backup would miss it.
  stopAtEnd.StopAt(kEventProgress, 5);  // after the missing file
  stopped.SetCallback(&RecordingCallback::Call, &stopAtEnd);
  EXPECT_EQ(stopped.Run(nullptr), 0xFF80);
  EXPECT_TRUE(g_cleared.empty());

  CBackupEngine engine(&lists.lists, (FreshFolder(L'D') + L"B").c_str(), L"", 0);
  EXPECT_EQ(engine.Run(nullptr), kEngineSucceeded);
  // The order of copying, without the missing file: a source that was not copied keeps its bit.
  std::vector<std::wstring> expected = {m_tree.files[1], m_tree.files[0]};
  EXPECT_EQ(g_cleared, expected);
}

// Global because the function that builds the categories path captures nothing.
std::wstring g_categoriesFolder;
// Two volumes through the attribute seam: S: keeps a cleared bit, D: does
// not (as Wine's drives: the bit reads set again at once).
TEST_F(CopyEngineTest, AVolumeThatDoesNotKeepAClearedBitIsPassedOverAfterItsFirstFile)
{
  ScopedSettings settings(kPlainSettings);
  m_tree = MakeSourceTree();
  // The first function would name files that refuse the change; null means none do. The second
  // says whether a path's volume keeps a cleared bit.
  ScopedArchiveVolumes volumes(nullptr, [](const wchar_t* path) { return path[0] == L'S'; });
  const std::wstring other = FreshFolder(L'D', L".src");
  const std::wstring d1 = other + L"one.txt", d2 = other + L"two.txt", d3 = other + L"sub\\three.txt";
  for (const std::wstring& file : {d1, d2, d3})
    WriteBytes(file, "on D");
  TestLists lists;
  // The volumes alternate within the first list and again across the two. Giving up on D: after
  // one.txt must therefore hold for later files and the next list, without stopping the files of
  // S: in between.
  lists.Add({m_tree.files[0], d1, m_tree.files[1], d2});
  lists.Add({d3, m_tree.files[2]});
  CBackupEngine engine(&lists.lists, (FreshFolder(L'D') + L"A").c_str(), L"", 0);
  ASSERT_EQ(engine.Run(nullptr), kEngineSucceeded);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(volumes.clears[m_tree.files[i]], 1) << i;
  EXPECT_EQ(volumes.clears[d1], 1);
  // Looked up with count, since the map's [] would add an entry for a path that was never tried.
  EXPECT_EQ(volumes.clears.count(d2), 0u);
  EXPECT_EQ(volumes.clears.count(d3), 0u);
  EXPECT_EQ(engine.ArchivePassedOver(), std::vector<std::wstring>{L"D:"});
}

TEST_F(CopyEngineTest, CategoryBackupsCarryTheirCategoriesFile)
{
  ScopedSettings settings(kPlainSettings);
  g_categoriesFolder = FreshFolder(L'S', L".categories");
  WriteBytes(g_categoriesFolder + L"quick.xml", "quick categories");
  WriteBytes(g_categoriesFolder + L"personal.xml", "personal categories");
  CBackupJob job;
  ApplicationLinks links;
  links.job = &job;
  links.categoriesFilePath = [](bool personal) {
    return g_categoriesFolder + (personal ? L"personal.xml" : L"quick.xml");
  };
  // Declared after the job and the links, so it is destroyed before them and the published pointer
  // does not outlive what it points to.
  CApplicationLinksScope published(&links);
  ExpectEachTaskTypeCarriesItsCategoriesFile(job, "quick categories", "personal categories");
}

// The alternate is a second path to read from when the first cannot be opened; while the source
// opens, its bytes win. The size is that of the bytes copied, 6 for "source", and may be left out.
// With no readable input the answer is 0 and no output file appears.
TEST(CopyFileChunkedTest, ReadsTheAlternateOnlyWhenTheSourceCannotBeOpened)
{
  std::wstring folder = FreshFolder(L'S');
  WriteBytes(folder + L"src", "source");
  WriteBytes(folder + L"alt", "alternate");
  ULONGLONG size = 0;
  ASSERT_EQ(CopyFileChunked((folder + L"src").c_str(), (folder + L"alt").c_str(), (folder + L"out1").c_str(), nullptr,
                            nullptr, &size),
            1);
  EXPECT_EQ(ReadBytes(folder + L"out1"), "source");
  EXPECT_EQ(size, 6u);
  ASSERT_EQ(CopyFileChunked((folder + L"none").c_str(), (folder + L"alt").c_str(), (folder + L"out2").c_str(), nullptr,
                            nullptr),
            1);
  EXPECT_EQ(ReadBytes(folder + L"out2"), "alternate");
  EXPECT_EQ(CopyFileChunked((folder + L"none").c_str(), L"", (folder + L"out3").c_str(), nullptr, nullptr), 0);
  EXPECT_FALSE(Exists(folder + L"out3"));
}

TEST(CopyFileChunkedTest, ProgressSeesEveryChunkAndCanEndTheCopy)
{
  std::wstring folder = FreshFolder(L'S');
  // Two full chunks and one byte more, so the last of the three calls covers a chunk of a single
  // byte.
  WriteBytes(folder + L"src", Pattern(kCopyChunkBytes * 2 + 1));
  std::vector<ULONGLONG> seen;
  // The function gets the running total in two halves, not the size of the chunk, and the context
  // pointer as it was given. Answering 1 goes on; 0 ends the copy, which then answers 0 itself.
  auto record = [](DWORD low, DWORD high, void* context) {
    static_cast<std::vector<ULONGLONG>*>(context)->push_back((ULONGLONG(high) << 32) | low);
    return 1;
  };
  ASSERT_EQ(CopyFileChunked((folder + L"src").c_str(), nullptr, (folder + L"out").c_str(), record, &seen), 1);
  std::vector<ULONGLONG> expected = {kCopyChunkBytes, kCopyChunkBytes * 2, kCopyChunkBytes * 2 + 1};
  EXPECT_EQ(seen, expected);
  auto refuse = [](DWORD, DWORD, void*) { return 0; };
  EXPECT_EQ(CopyFileChunked((folder + L"src").c_str(), nullptr, (folder + L"out2").c_str(), refuse, nullptr), 0);
}

// The drive letter or the server's name becomes the first folder below the target, so files from
// different drives or shares do not meet in the mirror.
TEST(MirrorPathTest, Table)
{
  struct {
    const wchar_t* target;
    const wchar_t* source;
    const wchar_t* mirror;
  } cases[] = {
      {L"E:\\Backup\\2009-01-15", L"C:\\Docs\\a.txt", L"E:\\Backup\\2009-01-15\\C\\Docs\\a.txt"},
      {L"E:\\B", L"C:\\a.txt", L"E:\\B\\C\\a.txt"},
      {L"E:\\B\\", L"C:\\a.txt", L"E:\\B\\C\\a.txt"},
      {L"E:\\B", L"\\\\server\\share\\a.txt", L"E:\\B\\server\\share\\a.txt"},
      // Only the drive's colon goes: a name keeps its own.
      {L"E:\\B", L"W:\\hostile\\colon:name.txt", L"E:\\B\\W\\hostile\\colon:name.txt"},
      {L"E:\\B", L"\\\\server\\share\\a:b", L"E:\\B\\server\\share\\a:b"},
      // A target spelled with a trailing "/" gets one separator; no target is
      // the current drive's root.
      {L"E:\\B/", L"C:\\a.txt", L"E:\\B\\C\\a.txt"},
      {L"", L"C:\\a.txt", L"\\C\\a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeMirrorPath(c.target, c.source), c.mirror) << c.source;
}

// The check covers the names behind the given prefix length, here 5 for "E:\B\", so the colon of
// the target's own drive is not held against it. Names of just "." or ".." are refused because
// they would lead out of or around the mirror; dots inside a longer name, as in "..x", are fine.
TEST(MirrorPathTest, OnlyNamesTheTargetCanHoldFit)
{
  const std::wstring target = L"E:\\B\\";
  struct {
    const wchar_t* mirror;  // below the target
    bool fits;
  } cases[] = {
      {L"C\\Docs\\a.txt", true},     {L"server\\share\\a b.txt", true},
      {L"W\\colon:name.txt", false}, {L"W\\a*b", false},
      {L"W\\q?\\x", false},          {L"W\\..\\..\\x", false},
      {L"W\\.\\x", false},           {L"W\\a|b", false},
      {L"W\\\x01name", false},       {L"W\\..x\\x..", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MirrorNamesFit(target + c.mirror, target.size()), c.fits) << c.mirror;
  // A name holds up to 255 characters, folder or file; the whole path has no
  // such limit.
  const std::wstring longest(255, L'n');
  // This folder part alone is 403 characters long, so the row that fits shows that no limit is put
  // on the whole path, while one letter more on a 255-letter name fails.
  const std::wstring deep = L"D\\" + std::wstring(200, L'd') + L"\\" + std::wstring(200, L'e');
  const std::vector<std::pair<std::wstring, bool>> lengths = {
      {deep + L"\\" + longest, true},
      {deep + L"\\" + longest + L"n", false},
      {L"D\\" + longest + L"n\\a.txt", false},
      {L"D\\" + longest + L"\\a.txt", true},
  };
  for (const auto& [mirror, fits] : lengths)
    EXPECT_EQ(MirrorNamesFit(target + mirror, target.size()), fits) << mirror.size();
}

// The name is not cut at a dot, or a date such as 15.01.2009 would lose its year. A closing
// backslash is ignored, and an empty path gives an empty name.
TEST(BackupNameTest, IsTheWholeLastComponent)
{
  struct {
    const wchar_t* path;
    const wchar_t* name;
  } cases[] = {{L"E:\\Backups\\15.01.2009", L"15.01.2009"},
               {L"E:\\Backups\\Mine\\", L"Mine"},
               {L"E:\\Plain", L"Plain"},
               {L"", L""}};
  for (const auto& c : cases)
    EXPECT_EQ(CBackupEngine::GetBackupName(c.path), c.name) << c.path;
}

// The folder comes back with its closing backslash. A path without a folder answers 0, and so does
// a folder part of 304 characters, which does not fit the MAX_PATH buffer and must not be returned
// cut short.
TEST(TargetDirectoryTest, Table)
{
  wchar_t out[MAX_PATH];
  ASSERT_EQ(GetTargetDirectory(L"C:\\a\\b.txt", out), 1);
  EXPECT_STREQ(out, L"C:\\a\\");
  ASSERT_EQ(GetTargetDirectory(L"\\\\srv\\share\\d\\f", out), 1);
  EXPECT_STREQ(out, L"\\\\srv\\share\\d\\");
  EXPECT_EQ(GetTargetDirectory(L"nofolder", out), 0);
  std::wstring longPath = L"C:\\" + std::wstring(300, L'a') + L"\\f";
  EXPECT_EQ(GetTargetDirectory(longPath.c_str(), out), 0);
}

// When the volume cannot be asked, the answer is 1: for an empty path, a server that is not there
// and a drive that does not exist.
TEST(TargetNtfsTest, UnknownVolumesCountAsNtfs)
{
  EXPECT_EQ(CBackupEngine::IsTargetNtfs(L""), 1);
  EXPECT_EQ(CBackupEngine::IsTargetNtfs(L"\\\\nosuchserver\\share\\x"), 1);
  EXPECT_EQ(CBackupEngine::IsTargetNtfs(L"Q:\\nothing"), 1);
}

}  // namespace
