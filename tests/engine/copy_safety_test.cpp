// What the copy engine must never do to a target: take away files it did not
// make, leave a partial file under a real name, let two sources end as one
// file, or clear the archive attribute of a file that changed meanwhile.
#include <gtest/gtest.h>

#include <map>

#include "ArchiveAttributes.h"
#include "BackupEngine.h"
#include "CopyFolder.h"
#include "EngineTestKit.h"
#include "MirrorPaths.h"
#include "Process.h"
#include "../common/HostLinks.h"

using namespace testkit;

namespace {

const std::vector<std::string> kPlainSettings = {"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "CopyRestore=0"};

// Every file below a folder (relative path) with its bytes.
std::map<std::wstring, std::string> Snapshot(const std::wstring& folder)
{
  std::map<std::wstring, std::string> out;
  for (const std::wstring& file : FilesBelow(folder))
    out[file] = ReadBytes(folder + L"\\" + file);
  return out;
}

class CopySafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { m_source = FreshFolder(L'S', L".src"); }
  std::wstring m_source;
};

TEST_F(CopySafetyTest, ARunIntoAnEarlierBackupTakesBackOnlyWhatItMade)
{
  ScopedSettings settings(kPlainSettings);
  const std::wstring a = m_source + L"a.txt", b = m_source + L"sub\\b.bin";
  WriteBytes(a, "first a");
  WriteBytes(b, Pattern(25000));
  const std::wstring target = FreshFolder(L'D') + L"Backup";
  {
    TestLists lists;
    lists.Add({a, b});
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    ASSERT_EQ(engine.Run(nullptr), kEngineSucceeded);
  }
  const auto earlier = Snapshot(target);
  ASSERT_EQ(earlier.size(), 3u);  // a, b and the marker

  // The next run into the same folder: a is locked (its copy fails), a new
  // file in a new folder is copied, and the run is stopped after it.
  const std::wstring c = m_source + L"new\\deeper\\c.txt";
  WriteBytes(c, "new c");
  CFileHandle hold(CreateFileW(a.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(hold.Get(), INVALID_HANDLE_VALUE);
  TestLists lists;
  lists.Add({a, c, b});
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  RecordingCallback callback;
  callback.StopAt(kEventProgress, 3);  // a failed (1), c's chunk (2), after c (3)
  engine.SetCallback(&RecordingCallback::Call, &callback);
  BackupResultRecord record;
  EXPECT_EQ(engine.Run(&record), 0xFF80);
  hold.Close();
  EXPECT_EQ(record.failed, 1);
  // c was copied and taken back: the stopped run kept nothing.
  EXPECT_EQ(record.copied, 0);
  // The earlier backup is as it was: a's good copy stays, c and its folders go.
  EXPECT_EQ(Snapshot(target), earlier);
  EXPECT_FALSE(Exists(target + L"\\S\\" + m_source.substr(3) + L"new"));
}

// The run's copies are made under a name of its own folder in the target: a
// link planted at that name (the folder planted before the run) is never
// opened, written or deleted through, and the file it leads to stays.
TEST_F(CopySafetyTest, ALinkAtTheRunsCopyNameIsNeverWrittenOrDeletedThrough)
{
  ScopedSettings settings(kPlainSettings);
  const std::wstring a = m_source + L"a.txt";
  WriteBytes(a, "first a");
  const std::wstring notes = FreshFolder(L'D', L".user") + L"notes.txt";
  WriteBytes(notes, "the user's notes");
  const std::wstring target = FreshFolder(L'D') + L"Backup";
  const std::wstring copy = target + L"\\" + kCopyFolderPrefix + CurrentProcessStamp() + kCopyFolderSuffix + L"\\copy";
  WriteBytes(copy, "");
  DeleteFileW(copy.c_str());
  if (!host_links::MakeLink(copy, notes))
    GTEST_SKIP() << "no host to plant a link";
  TestLists lists;
  lists.Add({a});
  BackupResultRecord record;
  {
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    engine.Run(&record);
  }
  EXPECT_EQ(record.failed, 1) << "the file is told as not copied";
  EXPECT_EQ(ReadBytes(notes), "the user's notes");
  EXPECT_EQ(ReadBytes(copy), "the user's notes") << "the link stays where it was planted";
  EXPECT_FALSE(Exists(target + L"\\S\\" + m_source.substr(3) + L"a.txt"));
}

TEST_F(CopySafetyTest, CopiesUpToTheLongestDestinationAreWholeOrGone)
{
  ScopedSettings settings(kPlainSettings);
  const std::wstring target = FreshFolder(L'D') + L"L";
  // The mirror path is the target, "\S" and the source without its colon.
  const size_t nameLength = 259 - (target.size() + m_source.size());
  const std::wstring longFile = m_source + std::wstring(nameLength - 4, L'n') + L".txt";
  WriteBytes(longFile, Pattern(30000));
  const std::wstring other = m_source + L"z.txt";
  WriteBytes(other, "z");
  ASSERT_EQ(MakeMirrorPath(target.c_str(), longFile.c_str()).size(), 259u);

  for (bool stop : {true, false}) {
    TestLists lists;
    lists.Add({longFile, other});
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    RecordingCallback callback;
    if (stop)
      callback.StopAt(kEventProgress, 4);  // three chunks, then after the file
    engine.SetCallback(&RecordingCallback::Call, &callback);
    BackupResultRecord record;
    const WORD result = engine.Run(&record);
    if (stop) {
      EXPECT_EQ(result, 0xFF80);
      // Everything the run made is gone, the target folder with it.
      EXPECT_FALSE(Exists(target));
    } else {
      EXPECT_EQ(result, kEngineSucceeded);
      EXPECT_EQ(record.failed, 0);
      const auto files = Snapshot(target);
      const std::wstring mirror = MakeMirrorPath(target.c_str(), longFile.c_str()).substr(target.size() + 1);
      ASSERT_EQ(files.count(mirror), 1u);
      EXPECT_EQ(files.at(mirror), Pattern(30000));
      // No temporary copy is left beside it.
      EXPECT_EQ(files.size(), 3u);
    }
  }
}

TEST_F(CopySafetyTest, SourcesThatMapToOneNameFailTheSecond)
{
  ScopedSettings settings(kPlainSettings);
  WriteBytes(m_source + L"README.TXT", "upper");
  const std::wstring upper = m_source + L"README.TXT", mixed = m_source + L"Readme.txt";
  const std::wstring target = FreshFolder(L'D') + L"C";
  TestLists lists;
  lists.Add({upper, mixed});
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  BackupResultRecord record;
  ASSERT_EQ(engine.Run(&record), kEngineSucceeded);
  EXPECT_EQ(record.copied, 1);
  ASSERT_EQ(record.failed, 1);
  EXPECT_EQ(std::wstring(record.failedFiles[0]), mixed);
  EXPECT_EQ(ReadBytes(MakeMirrorPath(target.c_str(), upper.c_str())), "upper");
}

// Wine reports every file with its archive attribute and does not keep it
// cleared: the clearing itself is observed through the attribute seam.
std::map<std::wstring, DWORD> g_cleared;
TEST_F(CopySafetyTest, ArchiveBitIsClearedOnlyOnFilesUnchangedSinceTheirCopy)
{
  ScopedSettings settings(kPlainSettings);
  static const ArchiveAttributeCalls recording = {[](const wchar_t* path, DWORD attributes) {
                                                    g_cleared[path] = attributes;
                                                    return true;
                                                  },
                                                  [](const wchar_t*, DWORD) { return 0; }};
  const ScopedArchiveAttributeCalls seam(recording);
  g_cleared.clear();
  const std::wstring kept = m_source + L"kept.txt", grown = m_source + L"grown.txt",
                     touched = m_source + L"touched.txt", marked = m_source + L"marked.txt";
  for (const std::wstring& file : {kept, grown, touched, marked})
    WriteBytes(file, "as copied");

  // After the last file (four progress events in), the user changes files
  // that were copied already.
  struct Changer {
    std::wstring grown, touched, marked;
    int progress = 0;
    static short Call(int event, LPARAM, void* user)
    {
      auto* self = static_cast<Changer*>(user);
      if (event == kEventProgress && ++self->progress == 8) {
        WriteBytes(self->grown, "as copied, and more");
        const CFileHandle file(CreateFileW(self->touched.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        FILETIME later;
        GetSystemTimeAsFileTime(&later);
        later.dwHighDateTime += 1;
        SetFileTime(file.Get(), nullptr, nullptr, &later);
        SetFileAttributesW(self->marked.c_str(), FILE_ATTRIBUTE_READONLY);
      }
      return 0;
    }
  } changer{grown, touched, marked};
  TestLists lists;
  lists.Add({kept, grown, touched, marked});
  CBackupEngine engine(&lists.lists, (FreshFolder(L'D') + L"A").c_str(), L"", 0);
  engine.SetCallback(&Changer::Call, &changer);
  ASSERT_EQ(engine.Run(nullptr), kEngineSucceeded);
  SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_GE(changer.progress, 8);

  // Changed files keep their bit for the next incremental run; an attribute
  // set meanwhile is written back with the cleared bit, not undone.
  EXPECT_EQ(g_cleared.count(grown), 0u);
  EXPECT_EQ(g_cleared.count(touched), 0u);
  ASSERT_EQ(g_cleared.count(kept), 1u);
  ASSERT_EQ(g_cleared.count(marked), 1u);
  EXPECT_TRUE(g_cleared[marked] & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(g_cleared[kept] & FILE_ATTRIBUTE_READONLY);
}

// The archive pass through the seam: files named "refuses" do not take the
// change (no right to write their attributes); on the volume of "gone*"
// files a cleared bit reads set again, as on Wine's drives.
TEST_F(CopySafetyTest, AFileThatRefusesTheClearLeavesItsBitAndTheVolumeIsStillCleared)
{
  ScopedSettings settings(kPlainSettings);
  ScopedArchiveVolumes volumes([](const wchar_t* path) { return wcsstr(path, L"refuses") != nullptr; },
                               [](const wchar_t* path) { return !wcsstr(path, L"gone"); });
  const struct {
    const char* what;
    std::vector<std::wstring> names;  // in copy order
    std::vector<std::wstring> cleared;
    std::vector<std::wstring> passedOver;
  } cases[] = {
      {"the volume's first file refuses", {L"refuses.txt", L"b.txt", L"c.txt"}, {L"b.txt", L"c.txt"}, {}},
      {"two files refuse, one in the middle",
       {L"refuses1.txt", L"b.txt", L"refuses2.txt", L"c.txt"},
       {L"b.txt", L"c.txt"},
       {}},
      {"the first clear that succeeds does not stay", {L"refuses-gone.txt", L"gone1.txt", L"gone2.txt"}, {}, {L"S:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring source = FreshFolder(L'S', L".src");
    TestLists lists;
    std::vector<std::wstring> paths;
    for (const std::wstring& name : c.names) {
      WriteBytes(source + name, "bytes");
      paths.push_back(source + name);
    }
    lists.Add(paths);
    volumes.Forget();
    CBackupEngine engine(&lists.lists, (FreshFolder(L'D') + L"A").c_str(), L"", 0);
    ASSERT_EQ(engine.Run(nullptr), kEngineSucceeded);
    std::vector<std::wstring> cleared;
    for (const auto& now : volumes.kept)
      cleared.push_back(now.first.substr(source.size()));
    EXPECT_EQ(cleared, c.cleared);
    EXPECT_EQ(engine.ArchivePassedOver(), c.passedOver);
    // Every file was tried until the volume was known not to keep a clear.
    if (c.passedOver.empty()) {
      for (const std::wstring& path : paths)
        EXPECT_EQ(volumes.clears[path], 1) << std::string(path.begin(), path.end());
    }
  }
}

TEST_F(CopySafetyTest, AStoppedRunsRecordCountsOnlyWhatItKept)
{
  const struct {
    const char* what;
    const char* deleteSetting;
    int kept;
  } cases[] = {
      {"what the run made is taken back", "DeleteTempFile=1", 0},
      {"the settings keep what was copied", "DeleteTempFile=0", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "CopyRestore=0", c.deleteSetting});
    const std::wstring source = FreshFolder(L'S', L".src");
    TestLists lists;
    lists.Add({source + L"a.txt", source + L"b.txt", source + L"c.txt"});
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
      WriteBytes(source + name, "bytes");
    const std::wstring target = FreshFolder(L'D') + L"A";
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    RecordingCallback callback;
    callback.StopAt(kEventProgress, 5);  // after a (2) and b (2), at c's chunk
    engine.SetCallback(&RecordingCallback::Call, &callback);
    BackupResultRecord record;
    EXPECT_EQ(engine.Run(&record), static_cast<WORD>(kStopAnswer));
    EXPECT_EQ(record.copied, c.kept);
    EXPECT_EQ(static_cast<int>(FilesBelow(target).size()), c.kept);
  }
}

TEST_F(CopySafetyTest, TheRecordedSizeIsWhatWasWritten)
{
  ScopedSettings settings(kPlainSettings);
  WriteBytes(m_source + L"a.txt", "seven b");
  WriteBytes(m_source + L"b.bin", Pattern(25000));
  TestLists lists;
  lists.Add({m_source + L"a.txt", m_source + L"gone.txt", m_source + L"b.bin"});
  // The size the caller found is not what the run wrote (a file went).
  CBackupEngine engine(&lists.lists, (FreshFolder(L'D') + L"A").c_str(), L"", (1ULL << 32) | 99999);
  ASSERT_EQ(engine.Run(nullptr), kEngineSucceeded);
  const EngineResultBlock& block = engine.GetResultBlock();
  EXPECT_EQ((static_cast<ULONGLONG>(block.totalSizeHigh) << 32) | block.totalSizeLow, 25007u);
  EXPECT_EQ(engine.CopiedBytes(), 25007u);
}

// Paths past MAX_PATH, on the source's side or only in the mirror, are
// copied whole through their long forms, and a stopped run takes them back;
// only a name longer than a file system holds is counted and listed as not
// copied, never left out in silence.
TEST_F(CopySafetyTest, PathsLongerThanMaxPathAreCopiedAndOnlyANameTooLongIsNotCopied)
{
  ScopedSettings settings(kPlainSettings);
  std::wstring deep = m_source + L"longpath";
  while (deep.size() < 240)
    deep += L"\\" + std::wstring(30, L'd');
  const std::wstring target = FreshFolder(L'D') + std::wstring(40, L't');
  struct {
    const char* name;
    std::wstring source;
  } cases[] = {
      {"a source deeper than MAX_PATH", deep + L"\\" + std::wstring(40, L'x') + L".txt"},
      {"a source that fits, its mirror not", m_source + std::wstring(259 - m_source.size() - 4, L'm') + L".txt"},
      {"a name of the longest length", m_source + std::wstring(251, L'q') + L".txt"},
      {"a folder name of the longest length", m_source + std::wstring(255, L'f') + L"\\in.txt"},
  };
  std::vector<std::wstring> sources;
  for (const auto& c : cases) {
    WriteBytes(c.source, c.name);
    ASSERT_EQ(ReadBytes(L"\\\\?\\" + c.source), c.name) << "the test drive takes long paths";
    ASSERT_GE(MakeMirrorPath(target.c_str(), c.source.c_str()).size(), static_cast<size_t>(MAX_PATH)) << c.name;
    sources.push_back(c.source);
  }
  const std::wstring tooLongName = m_source + std::wstring(252, L'z') + L".txt";
  sources.push_back(tooLongName);

  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "whole");
    TestLists lists;
    lists.Add(sources);
    CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
    RecordingCallback callback;
    if (stop)
      callback.StopAt(kEventProgress, 5);  // each file sends two: in the third file
    engine.SetCallback(&RecordingCallback::Call, &callback);
    BackupResultRecord record;
    const WORD result = engine.Run(&record);
    if (stop) {
      EXPECT_EQ(result, 0xFF80);
      EXPECT_FALSE(Exists(target)) << "the long copies and their folders are taken back";
      continue;
    }
    ASSERT_EQ(result, kEngineSucceeded);
    EXPECT_EQ(record.copied, static_cast<int>(std::size(cases)));
    for (const auto& c : cases)
      EXPECT_EQ(ReadBytes(L"\\\\?\\" + MakeMirrorPath(target.c_str(), c.source.c_str())), c.name) << c.name;
    EXPECT_EQ(record.failed, 1);
    ASSERT_EQ(record.failedFiles.size(), 1u);
    EXPECT_EQ(std::wstring(record.failedFiles[0]), tooLongName);
  }
}

}  // namespace
