// The restore program's window-free core: finding and listing a backup, where
// its files go back to, and copying them back without losing a file that is
// already there.
#include <gtest/gtest.h>

#include "BackupContents.h"
#include "EngineTestKit.h"
#include "RestoreJob.h"
#include "RestoreTexts.h"

using namespace testkit;

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A backup as the engine leaves it: the mirror, the kit's files and the
// backup-set file in the target folder.
void MakeBackup(const std::wstring& target, const std::wstring& setFile, const std::wstring& saveTo)
{
  WriteBytes(target + L"W\\photos\\b.jpg", "photo b");
  WriteBytes(target + L"W\\photos\\a.jpg", "photo a");
  WriteBytes(target + L"W\\notes.txt", "notes");
  WriteBytes(target + L"C\\Docs\\letter.txt", "letter");
  WriteBytes(target + L"uFaldor.exe", "kit");
  WriteBytes(target + L"Autorun.inf", "kit");
  auto record = std::make_unique<BackupSetRecord>();
  wcscpy(record->projectName, L"Holiday");
  wcscpy(record->saveTo, saveTo.c_str());
  CBackupSetFile file;
  ASSERT_TRUE(file.Write(*record, setFile.c_str()));
}

std::vector<std::string> Listing(const CBackupContents& contents)
{
  std::vector<std::string> lines;
  for (const BackupEntry& entry : contents.Entries())
    lines.push_back(Narrow(entry.relative) + (entry.folder ? "\\" : "") + " <" + std::to_string(entry.parent) + ">");
  return lines;
}

TEST(BackupContentsTest, ListsTheMirrorBesideTheSetFileWithoutTheKit)
{
  const std::wstring target = FreshFolder(L'D');
  MakeBackup(target, target + L"set.DUD", L"X:\\gone");
  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  EXPECT_EQ(contents.MirrorRoot(), target);
  EXPECT_EQ(std::wstring(contents.Record().projectName), L"Holiday");
  const std::vector<std::string> expected = {
      "C\\ <-1>",        "C\\Docs\\ <0>",        "C\\Docs\\letter.txt <1>", "W\\ <-1>",
      "W\\photos\\ <3>", "W\\photos\\a.jpg <4>", "W\\photos\\b.jpg <4>",    "W\\notes.txt <3>",
  };
  EXPECT_EQ(Listing(contents), expected);
  EXPECT_EQ(contents.Entries()[5].size, 7);
}

TEST(BackupContentsTest, FindsTheMirrorInTheTargetFolderOfARecordLyingElsewhere)
{
  const std::wstring target = FreshFolder(L'D');
  const std::wstring elsewhere = FreshFolder(L'D', L".history");
  MakeBackup(target, elsewhere + L"copy.DUD", target);
  CBackupContents contents;
  ASSERT_EQ(contents.Load((elsewhere + L"copy.DUD").c_str()), BackupLoad::Loaded);
  EXPECT_EQ(contents.MirrorRoot(), target);
  EXPECT_EQ(contents.Entries().size(), 8u);
}

TEST(BackupContentsTest, MissingDamagedOrOrphanedSetFilesKeepWhatWasLoaded)
{
  const std::wstring target = FreshFolder(L'D');
  MakeBackup(target, target + L"set.DUD", target);
  const std::wstring other = FreshFolder(L'D', L".other");
  WriteBytes(other + L"damaged.DUD", "<BACKUPSET><BACKUP><PROJECTNAME>Hal");
  WriteBytes(other + L"text.DUD", "not xml at all");
  auto orphan = std::make_unique<BackupSetRecord>();
  wcscpy(orphan->saveTo, L"X:\\nowhere");
  CBackupSetFile file;
  ASSERT_TRUE(file.Write(*orphan, (other + L"orphan.DUD").c_str()));

  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  const struct {
    std::wstring path;
    BackupLoad expected;
  } cases[] = {
      {other + L"missing.DUD", BackupLoad::SetMissing},
      {other, BackupLoad::SetMissing},
      {L"", BackupLoad::SetMissing},
      {other + L"damaged.DUD", BackupLoad::SetDamaged},
      {other + L"text.DUD", BackupLoad::SetDamaged},
      {other + L"orphan.DUD", BackupLoad::MirrorMissing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contents.Load(c.path.c_str()), c.expected) << Narrow(c.path);
    EXPECT_EQ(contents.MirrorRoot(), target) << Narrow(c.path);
    EXPECT_EQ(contents.Entries().size(), 8u) << Narrow(c.path);
  }
}

TEST(BackupContentsTest, WhereFilesGoBack)
{
  EXPECT_EQ(OriginalPathOf(L"C\\Docs\\a.txt"), L"C:\\Docs\\a.txt");
  EXPECT_EQ(OriginalPathOf(L"w\\a.txt"), L"w:\\a.txt");
  EXPECT_EQ(OriginalPathOf(L"server\\share\\a.txt"), L"\\\\server\\share\\a.txt");
  EXPECT_EQ(ChosenFolderPathOf(L"C\\Docs\\a.txt", L"F:\\Out"), L"F:\\Out\\C\\Docs\\a.txt");
  EXPECT_EQ(ChosenFolderPathOf(L"C\\Docs\\a.txt", L"F:\\"), L"F:\\C\\Docs\\a.txt");
  EXPECT_EQ(TopFolderTitle(L"C"), L"C:");
  EXPECT_EQ(TopFolderTitle(L"server"), L"\\\\server");
}

TEST(BackupContentsTest, SetFileFromTheCommandLine)
{
  wchar_t current[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, current);
  std::wstring here = current;
  if (here.back() != L'\\')
    here += L'\\';
  const struct {
    const wchar_t* line;
    std::wstring expected;
  } cases[] = {
      {L"\"P:\\uFaldor.exe\" /F:\"E:\\My Backup\\a b.DUD\"", L"E:\\My Backup\\a b.DUD"},
      {L"uFaldor.exe /f:E:\\B\\x.DUD", L"E:\\B\\x.DUD"},
      {L"uFaldor.exe /F:\"x.DUD\"", here + L"x.DUD"},
      {L"uFaldor.exe", L""},
      {L"uFaldor.exe /X:E:\\a.DUD", L""},
      {L"/F:E:\\self.DUD", L""},  // the first argument is the program
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetFileFromCommandLine(c.line), c.expected) << Narrow(c.line);
}

TEST(RestoreTextsTest, PlaceholdersTakeTheArgumentsInAnyOrder)
{
  EXPECT_EQ(FillPlaceholders(L"%2 of %1: %3%", {L"10", L"3", L"a.txt"}), L"3 of 10: a.txt%");
  EXPECT_EQ(FillPlaceholders(L"100% %4", {L"x"}), L"100% ");
}

// A sink with an answer per question, in order; it records what it was asked.
class ScriptedSink : public RestoreSink {
 public:
  explicit ScriptedSink(std::vector<ReplaceAnswer> answers = {}) : m_answers(std::move(answers)) {}
  ReplaceAnswer AskReplace(const ReplaceQuestion& question) override
  {
    asked.push_back(question);
    if (stopOnQuestion)
      stop->store(true);
    return asked.size() <= m_answers.size() ? m_answers[asked.size() - 1] : ReplaceAnswer::No;
  }
  void OnProgress(int done, int total, const RestoreItem&) override { progress.push_back({done, total}); }

  std::vector<ReplaceQuestion> asked;
  std::vector<std::pair<int, int>> progress;
  bool stopOnQuestion = false;
  std::atomic<bool>* stop = nullptr;

 private:
  std::vector<ReplaceAnswer> m_answers;
};

class RestoreJobTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_mirror = FreshFolder(L'D');
    m_out = FreshFolder(L'D', L".out");
  }
  RestoreItem Item(const std::string& name, const std::string& bytes)
  {
    WriteBytes(m_mirror + Wide(name), bytes);
    return {m_mirror + Wide(name), m_out + L"deep\\er\\" + Wide(name)};
  }
  static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
  static void SetWriteTime(const std::wstring& path, int daysFromNow)
  {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value{{now.dwLowDateTime, now.dwHighDateTime}};
    value.QuadPart += static_cast<LONGLONG>(daysFromNow) * 864000000000LL;
    const FILETIME time{value.LowPart, value.HighPart};
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
  }

  std::wstring m_mirror, m_out;
  std::atomic<bool> m_stop{false};
};

TEST_F(RestoreJobTest, NewFilesArriveWithTheirFoldersAndBytes)
{
  const std::vector<RestoreItem> items = {Item("a.txt", "alpha"), Item("b.bin", Pattern(300000))};
  ScriptedSink sink;
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  EXPECT_EQ(outcome.total, 2);
  EXPECT_EQ(outcome.restored, 2);
  EXPECT_EQ(outcome.restoredFiles, (std::vector<std::wstring>{items[0].target, items[1].target}));
  EXPECT_TRUE(outcome.failures.empty());
  EXPECT_FALSE(outcome.stopped);
  EXPECT_TRUE(sink.asked.empty());
  EXPECT_EQ(ReadBytes(items[0].target), "alpha");
  EXPECT_EQ(ReadBytes(items[1].target), Pattern(300000));
  const FILETIME source = LastWriteTime(items[1].source), target = LastWriteTime(items[1].target);
  EXPECT_EQ(CompareFileTime(&source, &target), 0);
  EXPECT_EQ(sink.progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
}

TEST_F(RestoreJobTest, AnExistingFileIsReplacedOnlyAfterYesAndTheNewerIsNamed)
{
  const std::vector<RestoreItem> items = {Item("yes.txt", "backup"), Item("no.txt", "backup")};
  for (const RestoreItem& item : items)
    WriteBytes(item.target, "changed at the destination");
  SetWriteTime(items[0].target, -3);  // the backup's copy is newer
  SetWriteTime(items[1].target, +3);  // the destination is newer
  WriteBytes(m_out + L"deep\\er\\other.txt", "not in the backup");
  ScriptedSink sink({ReplaceAnswer::Yes, ReplaceAnswer::No});
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  ASSERT_EQ(sink.asked.size(), 2u);
  EXPECT_EQ(sink.asked[0].target, items[0].target);
  EXPECT_EQ(sink.asked[0].newer, NewerFile::Backup);
  EXPECT_EQ(sink.asked[1].newer, NewerFile::Destination);
  EXPECT_EQ(outcome.restored, 1);
  EXPECT_EQ(outcome.kept, 1);
  EXPECT_EQ(ReadBytes(items[0].target), "backup");
  EXPECT_EQ(ReadBytes(items[1].target), "changed at the destination");
  EXPECT_EQ(ReadBytes(m_out + L"deep\\er\\other.txt"), "not in the backup") << "nothing is deleted";
  EXPECT_FALSE(Exists(items[0].target + L".restoring"));
}

TEST_F(RestoreJobTest, ToAllAnswersAreAskedOnceAndHoldForTheRest)
{
  for (ReplaceAnswer answer : {ReplaceAnswer::YesToAll, ReplaceAnswer::NoToAll}) {
    SetUp();
    const std::vector<RestoreItem> items = {Item("1.txt", "new"), Item("2.txt", "new"), Item("3.txt", "new")};
    for (const RestoreItem& item : items)
      WriteBytes(item.target, "old");
    ScriptedSink sink({answer});
    const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
    EXPECT_EQ(sink.asked.size(), 1u);
    const bool replace = answer == ReplaceAnswer::YesToAll;
    EXPECT_EQ(outcome.restored, replace ? 3 : 0);
    EXPECT_EQ(outcome.kept, replace ? 0 : 3);
    for (const RestoreItem& item : items)
      EXPECT_EQ(ReadBytes(item.target), replace ? "new" : "old");
  }
}

TEST_F(RestoreJobTest, FailuresAreReportedWithTheirReasonAndLeaveTheDestinationWhole)
{
  const std::vector<RestoreItem> items = {Item("folder.txt", "x"),
                                          Item("locked.txt", "new"),
                                          Item("ok.txt", "ok"),
                                          {m_mirror + L"vanished.txt", m_out + L"vanished.txt"}};
  WriteBytes(items[1].target, "old");
  CreateDirectoryW(items[0].target.c_str(), nullptr);  // a folder in the way
  // Open elsewhere without sharing: it can be neither read nor replaced.
  HANDLE busy = CreateFileW(items[1].target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  ScriptedSink sink({ReplaceAnswer::Yes});
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  CloseHandle(busy);
  EXPECT_EQ(outcome.restored, 1);
  ASSERT_EQ(outcome.failures.size(), 3u);
  EXPECT_EQ(outcome.failures[0].kind, RestoreFailureKind::IsFolder);
  EXPECT_EQ(outcome.failures[1].kind, RestoreFailureKind::Copy);
  EXPECT_EQ(outcome.failures[1].target, items[1].target);
  EXPECT_NE(outcome.failures[1].error, 0u);
  EXPECT_EQ(outcome.failures[2].kind, RestoreFailureKind::Copy);
  EXPECT_EQ(outcome.failures[2].error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ReadBytes(items[1].target), "old");
  EXPECT_FALSE(Exists(items[1].target + L".restoring"));
  EXPECT_FALSE(ErrorText(outcome.failures[1].error).empty());
}

TEST_F(RestoreJobTest, AFolderThatCannotBeMadeFailsItsFiles)
{
  WriteBytes(m_out + L"blocker", "a file where a folder should be");
  const std::vector<RestoreItem> items = {{Item("a.txt", "a").source, m_out + L"blocker\\a.txt"}};
  ScriptedSink sink;
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0].kind, RestoreFailureKind::Folder);
  EXPECT_EQ(ReadBytes(m_out + L"blocker"), "a file where a folder should be");
}

TEST_F(RestoreJobTest, StopEndsAfterTheCurrentFile)
{
  const std::vector<RestoreItem> items = {Item("1.txt", "new"), Item("2.txt", "new"), Item("3.txt", "new")};
  WriteBytes(items[0].target, "old");
  ScriptedSink sink({ReplaceAnswer::Yes});
  sink.stopOnQuestion = true;
  sink.stop = &m_stop;
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_FALSE(Exists(items[1].target));
  EXPECT_FALSE(Exists(items[2].target));
  EXPECT_NE(ReadBytes(items[0].target), "") << "the file being replaced is whole, old or new";
  EXPECT_FALSE(Exists(items[0].target + L".restoring"));
}

}  // namespace
