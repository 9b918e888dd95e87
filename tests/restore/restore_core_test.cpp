// The restore program's window-free core: finding and listing a backup, where
// its files go back to, and copying them back without losing a file that is
// already there.
#include <gtest/gtest.h>

#include "BackupContents.h"
#include "EngineTestKit.h"
#include "HostEntries.h"
#include "Paths.h"
#include "RestoreJob.h"
#include "RestorePaths.h"
#include "RestoreTexts.h"
#include "../common/TestWaits.h"

#include <algorithm>

using namespace testkit;
using namespace restoretest;

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The restore's temporary copies in the folder of a target.
std::vector<std::wstring> TemporaryCopiesBeside(const std::wstring& target)
{
  std::vector<std::wstring> copies;
  for (const std::wstring& name : NamesIn(target.substr(0, target.find_last_of(L'\\')))) {
    if (_wcsnicmp(name.c_str(), L"~uFr", 4) == 0)
      copies.push_back(name);
  }
  return copies;
}

// A backup-set file at path, as the engine writes it, of a backup named
// projectName that was saved to saveTo (either may be empty).
bool WriteSet(const std::wstring& path, const wchar_t* projectName, const std::wstring& saveTo = L"")
{
  auto record = std::make_unique<BackupSetRecord>();
  wcscpy(record->projectName, projectName);
  wcscpy(record->saveTo, saveTo.c_str());
  CBackupSetFile file;
  return file.Write(*record, path.c_str());
}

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
  ASSERT_TRUE(WriteSet(setFile, L"Holiday", saveTo));
}

// A folder of this process's own on D: for a crafted tree: such a tree
// cannot be removed by a Windows program, and a run after this one in the
// same prefix finds it.
std::wstring OwnCraftedFolder()
{
  return FreshFolder(L'D') + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) + L"\\";
}

// The indexes of the listed files (not the folders), as a user who chose all
// of them gives them.
std::vector<int> FileEntries(const CBackupContents& contents)
{
  std::vector<int> files;
  for (size_t i = 0; i < contents.Entries().size(); ++i) {
    if (!contents.Entries()[i].folder)
      files.push_back(static_cast<int>(i));
  }
  return files;
}

// Answers no to every question of replacing a file.
class NoQuestions : public RestoreSink {
  ReplaceAnswer AskReplace(const ReplaceQuestion&) override { return ReplaceAnswer::No; }
  void OnProgress(int, int, const RestoreItem&) override {}
};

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
  // As a backup is recorded: its set file in the target, a copy in the history.
  const std::wstring target = FreshFolder(L'D');
  const std::wstring elsewhere = FreshFolder(L'D', L".history");
  MakeBackup(target, target + L"set.DUD", target);
  ASSERT_TRUE(CopyFileW((target + L"set.DUD").c_str(), (elsewhere + L"copy.DUD").c_str(), TRUE));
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
  ASSERT_TRUE(WriteSet(other + L"orphan.DUD", L"", L"X:\\nowhere"));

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

// A file that is not a backup-set record is damaged, even where the folder
// beside it holds subfolders that look like a mirror.
TEST(BackupContentsTest, OnlyABackupSetRecordOpens)
{
  const std::wstring target = FreshFolder(L'D');
  MakeBackup(target, target + L"good.DUD", target);
  const std::string guid = "GUID=\"{11111111-2222-3333-4444-555555555555}\"";
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"foo.DUD", "<foo/>"},
      {"named.DUD", "<BACKUPSET><BACKUP " + guid + "><PROJECTNAME>Only a name</PROJECTNAME></BACKUP></BACKUPSET>"},
      {"noguid.DUD", "<BACKUPSET><BACKUP><PASSWORD/><PROJECTNAME>x</PROJECTNAME></BACKUP></BACKUPSET>"},
      {"otherroot.DUD", "<OTHER><BACKUP " + guid + "/></OTHER>"},
      {"empty.DUD", "<BACKUPSET/>"},
  };
  for (const auto& c : cases) {
    const std::wstring path = target + std::wstring(c.file, c.file + strlen(c.file));
    WriteBytes(path, c.bytes);
    CBackupContents contents;
    EXPECT_EQ(contents.Load(path.c_str()), BackupLoad::SetDamaged) << c.file;
    EXPECT_TRUE(contents.Entries().empty()) << c.file;
  }
  // A whole record written twice over is two backups in one file: not one record.
  std::string good = ReadBytes(target + L"good.DUD");
  const size_t open = good.find("<BACKUP "), close = good.find("</BACKUP>");
  ASSERT_NE(close, std::string::npos);
  const std::string twice = good.substr(0, close + 9) + good.substr(open, close + 9 - open) + good.substr(close + 9);
  WriteBytes(target + L"twice.DUD", twice);
  CBackupContents contents;
  EXPECT_EQ(contents.Load((target + L"twice.DUD").c_str()), BackupLoad::SetDamaged);
  EXPECT_EQ(contents.Load((target + L"good.DUD").c_str()), BackupLoad::Loaded);
}

// A record in the history names its backup's folder; that folder is taken
// only when it says it is the backup's: by the marker a finished backup
// leaves, or by a set file of the record's GUID, beside the mirror. A user's
// profile named there is no backup, whatever folders it holds.
TEST(BackupContentsTest, TheFolderARecordNamesIsTakenOnlyWhenItHoldsThatBackup)
{
  enum Holds { Marker = 1, SameSetFile = 2, OtherSetFile = 4, MarkerFolder = 8, Mirror = 16 };
  const struct {
    const char* what;
    int holds;
    BackupLoad expected;
  } cases[] = {
      {"a profile", Mirror, BackupLoad::NotABackupFolder},
      {"a profile with another backup's set file", Mirror | OtherSetFile, BackupLoad::NotABackupFolder},
      {"a profile with a folder of the marker's name", Mirror | MarkerFolder, BackupLoad::NotABackupFolder},
      {"an empty folder", 0, BackupLoad::NotABackupFolder},
      {"the marker beside a mirror", Mirror | Marker, BackupLoad::Loaded},
      {"its set file beside a mirror", Mirror | SameSetFile, BackupLoad::Loaded},
      {"both beside a mirror", Mirror | Marker | SameSetFile | OtherSetFile, BackupLoad::Loaded},
      {"the marker without a mirror", Marker, BackupLoad::MirrorMissing},
      {"its set file without a mirror", SameSetFile, BackupLoad::MirrorMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring history = FreshFolder(L'D', L".MyBackup");
    const std::wstring folder = FreshFolder(L'D', L".profile");
    // What a profile holds: the user's folders, the program's lists and logs.
    if (c.holds & Mirror) {
      WriteBytes(folder + L"Desktop\\notes.txt", "desktop");
      WriteBytes(folder + L"AppData\\Roaming\\Halvenor\\uVelmora\\Schedule.xml", "<schedules/>");
      WriteBytes(folder + L"AppData\\Roaming\\Halvenor\\uVelmora\\MyBackup\\261201101010.DUD", "history");
      fixture::MakeFolders(folder + L"Documents");
    }
    if (c.holds & Marker)
      WriteBytes(folder + kBackupMarkerFile, "");
    if (c.holds & MarkerFolder)
      fixture::MakeFolders(folder + kBackupMarkerFile);
    auto record = std::make_unique<BackupSetRecord>();
    wcscpy(record->projectName, L"Lone");
    wcscpy(record->saveTo, folder.substr(0, folder.size() - 1).c_str());
    CBackupSetFile file;
    ASSERT_TRUE(file.Write(*record, (history + L"lone.DUD").c_str()));
    if (c.holds & SameSetFile) {
      ASSERT_TRUE(CopyFileW((history + L"lone.DUD").c_str(), (folder + L"261216101010.DUD").c_str(), TRUE));
    }
    if (c.holds & OtherSetFile) {
      ASSERT_TRUE(file.Write(*record, (folder + L"261215101010.DUD").c_str())) << "a GUID of its own";
    }
    CBackupContents contents;
    EXPECT_EQ(contents.Load((history + L"lone.DUD").c_str()), c.expected);
    if (c.expected == BackupLoad::Loaded) {
      EXPECT_EQ(contents.MirrorRoot(), folder);
      EXPECT_FALSE(contents.Entries().empty());
    } else {
      EXPECT_TRUE(contents.Entries().empty());
      EXPECT_EQ(contents.MissingTargetFolder(), folder.substr(0, folder.size() - 1));
    }
  }
}

TEST(BackupContentsTest, AMissingMirrorNamesTheFolderTheRecordGives)
{
  const std::wstring other = FreshFolder(L'D');
  for (const wchar_t* saveTo : {L"X:\\nowhere", L""}) {
    ASSERT_TRUE(WriteSet(other + L"orphan.DUD", L"", saveTo));
    CBackupContents contents;
    EXPECT_EQ(contents.Load((other + L"orphan.DUD").c_str()), BackupLoad::MirrorMissing);
    EXPECT_EQ(contents.MissingTargetFolder(), saveTo);
  }
}

TEST(BackupContentsTest, TheOneSetFileOfAFolder)
{
  const std::wstring folder = FreshFolder(L'D');
  EXPECT_EQ(OnlySetFileIn(folder), L"");
  WriteBytes(folder + L"uFaldor.exe", "kit");
  WriteBytes(folder + L"261216101010.DUD", "x");
  EXPECT_EQ(OnlySetFileIn(folder), folder + L"261216101010.DUD");
  EXPECT_EQ(OnlySetFileIn(folder.substr(0, folder.size() - 1)), folder + L"261216101010.DUD");
  WriteBytes(folder + L"261217101010.DUD", "y");
  EXPECT_EQ(OnlySetFileIn(folder), L"") << "two backups: the user chooses";
}

TEST(RestorePathsTest, NamesTakenFromABackup)
{
  const struct {
    const wchar_t* name;
    NameProblem expected;
  } cases[] = {
      {L"a.txt", NameProblem::None},
      {L"\u00dcber n\u00e4chste.txt", NameProblem::None},
      {L".hidden", NameProblem::None},
      {L"a..b", NameProblem::None},
      {L"NULL.txt", NameProblem::None},
      {L"COM10", NameProblem::None},
      {L"console", NameProblem::None},
      {L"", NameProblem::Invalid},
      {L".", NameProblem::Invalid},
      {L"..", NameProblem::Invalid},
      {L"...", NameProblem::Invalid},
      {L" ..", NameProblem::Invalid},
      {L"a.", NameProblem::Invalid},
      {L"a ", NameProblem::Invalid},
      {L"..\\..\\escape-file.txt", NameProblem::Invalid},
      {L"\\Windows", NameProblem::Invalid},
      {L"etc/passwd", NameProblem::Invalid},
      {L"C:", NameProblem::Invalid},
      {L"a.txt:stream", NameProblem::Invalid},
      {L"a*b", NameProblem::Invalid},
      {L"a\tb", NameProblem::Invalid},
      {L"NUL", NameProblem::Device},
      {L"nul", NameProblem::Device},
      {L"AUX", NameProblem::Device},
      {L"COM1.txt", NameProblem::Device},
      {L"lpt9.log", NameProblem::Device},
      {L"con .txt", NameProblem::Device},
      {L"CONIN$", NameProblem::Device},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckName(c.name), c.expected) << Narrow(c.name);

  EXPECT_TRUE(IsAbsolutePath(L"D:\\Out"));
  EXPECT_TRUE(IsAbsolutePath(L"\\\\server\\share"));
  for (const wchar_t* relative :
       {L"Restored", L"\\Restored", L"D:Restored", L"D:", L"\\\\server", L"\\\\?\\D:\\x", L""})
    EXPECT_FALSE(IsAbsolutePath(relative)) << Narrow(relative);

  EXPECT_EQ(SystemPath(L"D:\\Out\\a.txt"), L"\\\\?\\D:\\Out\\a.txt");
  EXPECT_EQ(SystemPath(L"\\\\server\\share\\a.txt"), L"\\\\?\\UNC\\server\\share\\a.txt");
  EXPECT_EQ(SystemPath(L"\\\\?\\D:\\x"), L"\\\\?\\D:\\x");

  EXPECT_TRUE(LiesBelow(L"D:\\Out\\C\\a.txt", L"D:\\Out"));
  EXPECT_TRUE(LiesBelow(L"d:\\out\\C\\a.txt", L"D:\\Out\\"));
  EXPECT_FALSE(LiesBelow(L"D:\\Out", L"D:\\Out"));
  EXPECT_FALSE(LiesBelow(L"D:\\Outside\\a.txt", L"D:\\Out"));
  EXPECT_FALSE(LiesBelow(L"D:\\Out\\C\\..\\..\\a.txt", L"D:\\Out"));
  EXPECT_FALSE(LiesBelow(L"D:\\Out\\C\\NUL", L"D:\\Out"));
  EXPECT_FALSE(LiesBelow(L"D:\\Out\\C\\\\a.txt", L"D:\\Out"));
  EXPECT_EQ(OriginalRootOf(L"C:\\Docs\\a.txt"), L"C:");
  EXPECT_EQ(OriginalRootOf(L"\\\\server\\share\\a.txt"), L"\\\\server\\share");
  EXPECT_EQ(OriginalRootOf(L"\\\\server"), L"");
}

// A name found in a mirror is handed on only in the spelled form, where every
// name but "." and ".." is one of its own, and a device's name is a file when
// the plain form, which would open the device, could not have written it.
TEST(RestorePathsTest, NamesFoundInAMirror)
{
  const struct {
    const wchar_t* name;
    NameProblem expected;
  } cases[] = {
      {L"a.txt", NameProblem::None},     {L"a.", NameProblem::None},         {L"b ", NameProblem::None},
      {L"...", NameProblem::None},       {L"....", NameProblem::None},       {L". .", NameProblem::None},
      {L".. ", NameProblem::None},       {L" ..", NameProblem::None},        {L" ", NameProblem::None},
      {L"CON.", NameProblem::None},      {L"nul ", NameProblem::None},       {L"COM1.txt.", NameProblem::None},
      {L"", NameProblem::Invalid},       {L".", NameProblem::Invalid},       {L"..", NameProblem::Invalid},
      {L"..\\a", NameProblem::Invalid},  {L"a/b", NameProblem::Invalid},     {L"a:b", NameProblem::Invalid},
      {L"CON", NameProblem::Device},     {L"COM1.txt", NameProblem::Device}, {L"con .txt", NameProblem::Device},
      {L"AUX.c.d", NameProblem::Device},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckMirrorName(c.name), c.expected) << "[" << Narrow(c.name) << "]";

  const struct {
    const wchar_t* path;
    bool below;
  } paths[] = {
      {L"D:\\Out\\...\\a.txt", true}, {L"D:\\Out\\ ..\\a.txt", true}, {L"D:\\Out\\C\\CON.", true},
      {L"D:\\Out\\..\\a.txt", false}, {L"D:\\Out\\.\\a.txt", false},  {L"D:\\Out\\C\\..", false},
      {L"D:\\Out\\C\\CON", false},
  };
  for (const auto& c : paths)
    EXPECT_EQ(LiesBelow(c.path, L"D:\\Out"), c.below) << "[" << Narrow(c.path) << "]";
}

// A folder typed as the destination, checked part by part with the rule of
// the backup's own names before anything is made.
TEST(RestorePathsTest, TypedFoldersAreCheckedPartByPart)
{
  const struct {
    const wchar_t* typed;
    TypedFolderProblem problem;
    const wchar_t* result;  // the folder, or the part refused
  } cases[] = {
      {L"D:\\Out", TypedFolderProblem::None, L"D:\\Out"},
      {L"D:/Out", TypedFolderProblem::None, L"D:\\Out"},
      {L"d:/Out/deep/", TypedFolderProblem::None, L"d:\\Out\\deep"},
      {L"D:\\Out\\\\x  ", TypedFolderProblem::None, L"D:\\Out\\x"},
      {L"D:\\", TypedFolderProblem::None, L"D:\\"},
      {L"D:/", TypedFolderProblem::None, L"D:\\"},
      {L"\\\\server\\share\\Out", TypedFolderProblem::None, L"\\\\server\\share\\Out"},
      {L"//server/share", TypedFolderProblem::None, L"\\\\server\\share"},
      {L"D:\\Out\\NUL", TypedFolderProblem::BadPart, L"NUL"},
      {L"D:\\Out\\con.txt", TypedFolderProblem::BadPart, L"con.txt"},
      {L"D:\\Out\\lpt1\\x", TypedFolderProblem::BadPart, L"lpt1"},
      {L"D:\\Out\\CONIN$", TypedFolderProblem::BadPart, L"CONIN$"},
      {L"D:\\Out\\clock$\\x", TypedFolderProblem::BadPart, L"clock$"},
      {L"D:\\Out\\a*b", TypedFolderProblem::BadPart, L"a*b"},
      {L"D:\\Out\\..\\x", TypedFolderProblem::BadPart, L".."},
      {L"D:\\Out.\\x", TypedFolderProblem::BadPart, L"Out."},
      {L"D:\\Out\\a:b", TypedFolderProblem::BadPart, L"a:b"},
      {L"\\\\server\\nul\\x", TypedFolderProblem::BadPart, L"nul"},
      {L"Restored", TypedFolderProblem::NotAbsolute, L""},
      {L"\\Restored", TypedFolderProblem::NotAbsolute, L""},
      {L"D:Restored", TypedFolderProblem::NotAbsolute, L""},
      {L"D:", TypedFolderProblem::NotAbsolute, L""},
      {L"\\\\?\\D:\\x", TypedFolderProblem::NotAbsolute, L""},
      {L"", TypedFolderProblem::NotAbsolute, L""},
  };
  for (const auto& c : cases) {
    const TypedFolder folder = CheckTypedFolder(c.typed);
    EXPECT_EQ(folder.problem, c.problem) << Narrow(c.typed);
    EXPECT_EQ(c.problem == TypedFolderProblem::BadPart ? folder.part : folder.folder, c.result) << Narrow(c.typed);
  }
}

// A name with a mark that turns what follows around, or one that shows
// nothing, is shown with the mark spelled out.
TEST(RestorePathsTest, DirectionMarksAreSpelledOut)
{
  const struct {
    const wchar_t* name;
    const wchar_t* shown;
  } cases[] = {
      {L"invoice-\u202Efdp.exe", L"invoice-[U+202E]fdp.exe"},
      {L"a\u200Fb\u2066c\u2069", L"a[U+200F]b[U+2066]c[U+2069]"},
      {L"zero\u200Bwidth\uFEFF", L"zero[U+200B]width[U+FEFF]"},
      {L"\u00dcber n\u00e4chste \u05e9\u05dc\u05d5\u05dd.txt", L"\u00dcber n\u00e4chste \u05e9\u05dc\u05d5\u05dd.txt"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VisibleName(c.name), c.shown) << Narrow(c.shown);
}

// Every file is read from its place in the mirror: a file link to outside
// every drive (which Wine lists as a plain file), and a folder of the mirror
// swapped for a link after the listing, are links at the copy and nothing
// behind them is read; the rest restores.
TEST(RestoreLinksTest, NothingIsReadThroughALinkPutThereBeforeOrAfterTheListing)
{
  const std::wstring drive = OwnCraftedFolder();
  CHostTreeRemover remover(drive);
  const std::wstring target = drive + L"Backup\\";
  MakeBackup(target, target + L"set.DUD", target);
  WriteBytes(drive + L"seed-outside.txt", "on no drive");
  const std::wstring outside = HostFolderOnNoDrive(drive, L"seed-outside.txt", 2);
  ASSERT_FALSE(outside.empty());
  WriteBytes(target + L"C\\src\\kept.txt", "in the mirror");
  ASSERT_TRUE(HostSymlink(target + L"C\\src", L"../../../" + outside + L"/secret.txt", L"passwd"));
  ASSERT_EQ(ReadBytes(target + L"C\\src\\passwd"), "on no drive");
  WriteBytes(target + L"C\\swap\\secret.txt", "in the mirror");
  // A link into the mirror itself reads a file of the backup, but not from its place.
  ASSERT_TRUE(HostSymlink(target + L"C\\src", L"kept.txt", L"again.txt"));

  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  const std::vector<int> files = FileEntries(contents);
  const std::wstring out = FreshFolder(L'E') + L"Out";
  const RestorePlan plan = MakeRestorePlan(contents, files, {}, true, out);
  // After the listing: the folder goes aside and a link to outside takes its name.
  ASSERT_TRUE(MoveFileW((target + L"C\\swap").c_str(), (target + L"C\\swapped-aside").c_str()));
  ASSERT_TRUE(HostSymlink(target + L"C", L"../../" + outside, L"swap"));
  ASSERT_EQ(ReadBytes(target + L"C\\swap\\secret.txt"), "on no drive");

  std::atomic<bool> stop{false};
  NoQuestions sink;
  const RestoreOutcome outcome = RunRestore(plan.items, sink, stop, plan.leftOut);
  std::vector<std::string> failed;
  for (const RestoreFailure& failure : outcome.failures)
    failed.push_back(Narrow(failure.target.substr(out.size())) + " " + std::to_string(static_cast<int>(failure.kind)));
  std::sort(failed.begin(), failed.end());
  const std::string link = std::to_string(static_cast<int>(RestoreFailureKind::Link));
  EXPECT_EQ(failed, (std::vector<std::string>{"\\C\\src\\again.txt " + link, "\\C\\src\\passwd " + link,
                                              "\\C\\swap\\secret.txt " + link}));
  EXPECT_EQ(outcome.restored, 5);
  EXPECT_EQ(ReadBytes(out + L"\\C\\src\\kept.txt"), "in the mirror");
  for (const std::wstring& file : FilesBelow(out))
    EXPECT_NE(ReadBytes(out + L"\\" + file), "on no drive") << Narrow(file);
}

// A backup folder as someone who hands it over may have prepared it: names
// that leave the mirror or the destination, device names, a stream name, a
// link to a folder on no drive. Each is left out with its reason; nothing
// outside the mirror is listed, read or written.
TEST(BackupContentsTest, CraftedEntriesAreLeftOutWithTheirReason)
{
  const std::wstring drive = OwnCraftedFolder();
  CHostTreeRemover remover(drive);
  const std::wstring target = drive + L"Backup\\";
  MakeBackup(target, target + L"set.DUD", target);
  // Outside the mirror, where the crafted names lead.
  WriteBytes(drive + L"escape-file.txt", "outside the mirror");
  WriteBytes(drive + L"escape-dir\\stolen.txt", "outside the mirror");
  const std::wstring evil = target + L"C\\evil\\";
  WriteBytes(evil + L"seed.txt", "crafted");
  WriteBytes(target + L"C\\odd\\seed.txt", "crafted");
  ASSERT_TRUE(HostHardLink(evil, L"seed.txt", L"..\\..\\..\\escape-file.txt"));
  ASSERT_TRUE(HostFolder(evil, L"..\\..\\..\\escape-dir"));
  ASSERT_TRUE(HostHardLink(evil, L"seed.txt", L"NUL"));
  ASSERT_TRUE(HostHardLink(evil, L"seed.txt", L"COM1.txt"));
  ASSERT_TRUE(HostHardLink(evil, L"seed.txt", L"a.txt:evil"));
  ASSERT_TRUE(HostHardLink(evil, L"seed.txt", L"\\Windows\\win.ini"));
  // Names of dots and blanks, which are names in the spelled form: listed.
  ASSERT_TRUE(HostFolder(target + L"C\\odd", L"..."));
  ASSERT_TRUE(HostFolder(target + L"C\\odd", L" .."));
  // A link to a folder on no drive (evil lies five folders below D:).
  WriteBytes(drive + L"seed-outside.txt", "on no drive");
  const std::wstring outside = HostFolderOnNoDrive(drive, L"seed-outside.txt", 2);
  ASSERT_FALSE(outside.empty());
  ASSERT_TRUE(HostSymlink(evil, L"../../../../../../outside-of-drives", L"link"));
  ASSERT_EQ(ReadBytes(evil + L"link\\secret.txt"), "on no drive");
  ASSERT_TRUE(HostFolder(target, L"..\\top"));

  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  std::vector<std::string> listed;
  for (const BackupEntry& entry : contents.Entries())
    listed.push_back(Narrow(entry.relative));
  const std::vector<std::string> expected = {
      "C",         "C\\Docs",          "C\\Docs\\letter.txt", "C\\evil",          "C\\evil\\seed.txt",
      "C\\odd",    "C\\odd\\ ..",      "C\\odd\\...",         "C\\odd\\seed.txt", "W",
      "W\\photos", "W\\photos\\a.jpg", "W\\photos\\b.jpg",    "W\\notes.txt"};
  EXPECT_EQ(listed, expected);
  std::vector<std::string> leftOut;
  for (const LeftOutEntry& entry : contents.LeftOut())
    leftOut.push_back(Narrow(entry.relative) + " " + std::to_string(static_cast<int>(entry.reason)));
  std::sort(leftOut.begin(), leftOut.end());
  const std::vector<std::string> expectedLeftOut = {
      "..\\top 0",
      "C\\evil\\..\\..\\..\\escape-dir 0",
      "C\\evil\\..\\..\\..\\escape-file.txt 0",
      "C\\evil\\COM1.txt 1",
      "C\\evil\\NUL 1",
      "C\\evil\\\\Windows\\win.ini 0",
      "C\\evil\\a.txt:evil 0",
      "C\\evil\\link 2",
  };
  EXPECT_EQ(leftOut, expectedLeftOut);

  // Restored to a folder: only the listed files arrive, the left-out ones are
  // failures with their reason, and nothing lands beside the folder.
  const std::wstring outDrive = FreshFolder(L'E');
  const std::wstring out = outDrive + L"Out\\Deep";
  const std::vector<int> all = FileEntries(contents);
  std::vector<int> allLeftOut;
  for (size_t i = 0; i < contents.LeftOut().size(); ++i)
    allLeftOut.push_back(static_cast<int>(i));
  const RestorePlan plan = MakeRestorePlan(contents, all, allLeftOut, true, out);
  EXPECT_EQ(plan.items.size(), 6u);
  std::atomic<bool> stop{false};
  NoQuestions sink;
  const RestoreOutcome outcome = RunRestore(plan.items, sink, stop, plan.leftOut);
  EXPECT_EQ(outcome.restored, 6);
  EXPECT_EQ(outcome.total, 14);
  ASSERT_EQ(outcome.failures.size(), 8u);
  EXPECT_EQ(outcome.failures[0].target, ChosenFolderPathOf(contents.LeftOut()[0].relative, out));
  const std::vector<std::wstring> below = FilesBelow(outDrive);
  EXPECT_EQ(below.size(), 6u);
  for (const std::wstring& file : below)
    EXPECT_EQ(file.compare(0, 9, L"Out\\Deep\\"), 0) << Narrow(file);
  EXPECT_EQ(ReadBytes(drive + L"escape-file.txt"), "outside the mirror");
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
  // The question shows both copies: a copy cut short shows as the smaller one.
  EXPECT_EQ(sink.asked[0].backupSize, 6);
  EXPECT_EQ(sink.asked[0].destinationSize, 26);
  const FILETIME backupTime = LastWriteTime(items[0].source);
  EXPECT_EQ(CompareFileTime(&sink.asked[0].backupTime, &backupTime), 0);
  EXPECT_LT(CompareFileTime(&sink.asked[0].destinationTime, &sink.asked[0].backupTime), 0);
  EXPECT_EQ(outcome.restored, 1);
  EXPECT_EQ(outcome.kept, 1);
  EXPECT_EQ(outcome.keptFiles, std::vector<std::wstring>{items[1].target});
  EXPECT_EQ(outcome.restoredFiles, std::vector<std::wstring>{items[0].target});
  EXPECT_EQ(ReadBytes(items[0].target), "backup");
  EXPECT_EQ(ReadBytes(items[1].target), "changed at the destination");
  EXPECT_EQ(ReadBytes(m_out + L"deep\\er\\other.txt"), "not in the backup") << "nothing is deleted";
  EXPECT_TRUE(TemporaryCopiesBeside(items[0].target).empty());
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
    EXPECT_EQ(outcome.keptFiles.size(), replace ? 0u : 3u);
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
  EXPECT_TRUE(TemporaryCopiesBeside(items[1].target).empty());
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

// A restore that ended before its rename (a process that was killed) leaves
// its copy under its temporary name; the next restore into that folder
// removes it, for a new file and for one that is replaced. A file of the
// same pattern whose restore still runs, and a user's file named like the
// target with a suffix, stay as they are, read-only or not.
TEST_F(RestoreJobTest, ALeftoverPartialCopyIsReplacedNeverAReasonToFail)
{
  const std::vector<RestoreItem> items = {Item("new.bin", Pattern(70000)), Item("old.bin", Pattern(70000, 'k'))};
  WriteBytes(items[1].target, "old");
  const std::wstring folder = m_out + L"deep\\er\\";
  const std::wstring killed = folder + L"~uFr4000000-1-0.tmp";
  WriteBytes(killed, "cut short");
  const std::wstring running = TemporaryCopyName(items[0].target, 77);
  WriteBytes(running, "another restore's copy under way");
  for (const RestoreItem& item : items) {
    WriteBytes(item.target + L".restoring", "the user's own");
    SetFileAttributesW((item.target + L".restoring").c_str(), FILE_ATTRIBUTE_READONLY);
  }
  ScriptedSink sink({ReplaceAnswer::Yes});
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  EXPECT_EQ(outcome.restored, 2);
  EXPECT_TRUE(outcome.failures.empty()) << (outcome.failures.empty() ? 0 : outcome.failures[0].error);
  EXPECT_EQ(sink.asked.size(), 1u) << "only the existing file is asked about";
  for (const RestoreItem& item : items) {
    EXPECT_EQ(ReadBytes(item.target), ReadBytes(item.source));
    EXPECT_EQ(ReadBytes(item.target + L".restoring"), "the user's own");
  }
  EXPECT_FALSE(Exists(killed));
  EXPECT_EQ(ReadBytes(running), "another restore's copy under way");
}

// The temporary copy's name: the restore's own, never a user's file, short
// enough for every valid name; a leftover is a killed restore's only by its
// whole pattern.
TEST(RestorePathsTest, TemporaryNamesBelongToTheRestore)
{
  const std::wstring name = TemporaryCopyName(L"D:\\Out\\" + std::wstring(255, L'n'), 3);
  ASSERT_EQ(name.compare(0, 7, L"D:\\Out\\"), 0);
  EXPECT_LE(name.size() - 7, 64u);
  EXPECT_FALSE(IsEndedRestoresCopy(name.substr(7))) << "this process runs";
  const struct {
    const wchar_t* name;
    bool ended;
  } cases[] = {
      {L"~uFr4000000-1-0.tmp", true},   {L"~UFR4000000-1-12.TMP", true},
      {L"~uFr4000000-1-0.tmpx", false}, {L"~uFr4000000-1-.tmp", false},
      {L"~uFr4000000-1.tmp", false},    {L"~uFrx-1-0.tmp", false},
      {L"report.doc.restoring", false}, {L"~uFr", false},
      {L"a~uFr4000000-1-0.tmp", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsEndedRestoresCopy(c.name), c.ended) << Narrow(c.name);
}

// Names of up to 255 characters restore, to a new file and over an existing
// one, in a folder deeper than MAX_PATH allows a path to be.
TEST_F(RestoreJobTest, NamesOfTheLongestValidLengthRestore)
{
  std::vector<RestoreItem> items;
  for (size_t length : {250u, 255u}) {
    const std::wstring name = std::wstring(length - 4, static_cast<wchar_t>(L'a' + length % 26)) + L".txt";
    const std::wstring source = L"\\\\?\\" + m_mirror + name;
    WriteBytes(source, "long " + std::to_string(length));
    items.push_back({source.substr(4), m_out + L"deep\\er\\" + name});
  }
  WriteBytes(L"\\\\?\\" + items[1].target, "old");
  ScriptedSink sink({ReplaceAnswer::Yes});
  const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
  EXPECT_EQ(outcome.restored, 2);
  EXPECT_TRUE(outcome.failures.empty()) << (outcome.failures.empty() ? 0 : outcome.failures[0].error);
  EXPECT_EQ(ReadBytes(L"\\\\?\\" + items[0].target), "long 250");
  EXPECT_EQ(ReadBytes(L"\\\\?\\" + items[1].target), "long 255");
  EXPECT_EQ(NamesIn(m_out + L"deep\\er").size(), 2u) << "no temporary copy is left";
}

// Two entries that are one file where letter case does not count: the second
// is a clash, whatever the answers, and never replaces what the first wrote.
// A short name in the backup never leads into the long-named folder it
// stands for at the destination.
TEST_F(RestoreJobTest, NamesThatDifferOnlyInCaseOrByShortNameClash)
{
  WriteBytes(m_mirror + L"first.txt", "first");
  WriteBytes(m_mirror + L"second.txt", "second");
  const std::wstring longFolder = m_out + L"A folder with a long name";
  WriteBytes(longFolder + L"\\x.txt", "the user's");
  wchar_t shortPath[MAX_PATH] = L"";
  ASSERT_NE(GetShortPathNameW(longFolder.c_str(), shortPath, MAX_PATH), 0u);
  // The folder by its short name, in the same folder as every other target.
  const std::wstring shortName = std::wstring(shortPath).substr(std::wstring(shortPath).find_last_of(L'\\') + 1);
  const std::wstring shortFolder = m_out + shortName;
  ASSERT_NE(shortName.find(L'~'), std::wstring::npos) << Narrow(shortPath);
  const std::vector<RestoreItem> items = {
      {m_mirror + L"first.txt", m_out + L"a.txt"},          {m_mirror + L"second.txt", m_out + L"A.txt"},
      {m_mirror + L"first.txt", m_out + L"Dir\\b.txt"},     {m_mirror + L"second.txt", m_out + L"dir\\B.TXT"},
      {m_mirror + L"second.txt", shortFolder + L"\\x.txt"}, {m_mirror + L"second.txt", shortFolder + L"\\new.txt"},
  };
  for (ReplaceAnswer answer : {ReplaceAnswer::YesToAll, ReplaceAnswer::No}) {
    ScriptedSink sink({answer, answer});
    const RestoreOutcome outcome = RunRestore(items, sink, m_stop);
    std::vector<std::string> failed;
    for (const RestoreFailure& failure : outcome.failures)
      failed.push_back(Narrow(failure.target.substr(m_out.size())) + " " +
                       std::to_string(static_cast<int>(failure.kind)));
    const std::string clash = std::to_string(static_cast<int>(RestoreFailureKind::Clash));
    const std::string shortNameKind = std::to_string(static_cast<int>(RestoreFailureKind::ShortName));
    const std::string shortPart = Narrow(shortFolder.substr(m_out.size()));
    EXPECT_EQ(failed,
              (std::vector<std::string>{"A.txt " + clash, "dir\\B.TXT " + clash, shortPart + "\\x.txt " + shortNameKind,
                                        shortPart + "\\new.txt " + shortNameKind}));
    EXPECT_EQ(ReadBytes(m_out + L"a.txt"), "first");
    EXPECT_EQ(ReadBytes(m_out + L"Dir\\b.txt"), "first");
    EXPECT_EQ(ReadBytes(longFolder + L"\\x.txt"), "the user's");
    EXPECT_FALSE(Exists(longFolder + L"\\new.txt"));
  }
}

// What a summary counts: a folder left out with all it holds is no file, and
// what was left out by rule is no failure.
TEST(RestoreCountsTest, LeftOutItemsAreCountedApartFromFailures)
{
  RestoreOutcome outcome;
  outcome.total = 26;
  outcome.restored = 1;
  for (int i = 0; i < 22; ++i)
    outcome.failures.push_back({L"D:\\Out\\f" + std::to_wstring(i),
                                i % 2 ? RestoreFailureKind::InvalidName : RestoreFailureKind::DeviceName, 0, false});
  for (int i = 0; i < 3; ++i)
    outcome.failures.push_back({L"D:\\Out\\d" + std::to_wstring(i), RestoreFailureKind::Link, 0, true});
  RestoreCounts counts = CountOutcome(outcome);
  EXPECT_EQ(counts.files, 23);
  EXPECT_EQ(counts.failed, 0);
  EXPECT_EQ(counts.leftOut, 25);
  outcome.failures.push_back({L"D:\\Out\\x", RestoreFailureKind::Copy, ERROR_ACCESS_DENIED, false});
  outcome.failures.push_back({L"D:\\Out\\y", RestoreFailureKind::Clash, 0, false});
  outcome.total += 2;
  counts = CountOutcome(outcome);
  EXPECT_EQ(counts.files, 25);
  EXPECT_EQ(counts.failed, 2);
  EXPECT_EQ(counts.leftOut, 25);
  for (RestoreFailureKind kind :
       {RestoreFailureKind::Folder, RestoreFailureKind::IsFolder, RestoreFailureKind::Copy,
        RestoreFailureKind::Unreadable, RestoreFailureKind::Clash, RestoreFailureKind::ShortName})
    EXPECT_FALSE(IsLeftOutByRule(kind)) << static_cast<int>(kind);
}

// A backup moved deeper than MAX_PATH allows: every file is listed and comes back.
TEST(BackupContentsTest, PathsLongerThanMaxPathAreListedAndRestored)
{
  const std::wstring deep = FreshFolder(L'D') + std::wstring(90, L'a') + L"\\" + std::wstring(90, L'b') + L"\\";
  const std::wstring inner = L"C\\Docs\\" + std::wstring(70, L'c') + L"\\";
  fixture::MakeFolders(L"\\\\?\\" + deep + inner);
  WriteBytes(L"\\\\?\\" + deep + inner + L"one.txt", "one");
  WriteBytes(L"\\\\?\\" + deep + inner + L"two.txt", "two");
  ASSERT_GT(deep.size() + inner.size(), static_cast<size_t>(MAX_PATH));
  ASSERT_TRUE(WriteSet(deep + L"set.DUD", L"Long"));
  CBackupContents contents;
  ASSERT_EQ(contents.Load((deep + L"set.DUD").c_str()), BackupLoad::Loaded);
  const std::vector<int> files = FileEntries(contents);
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(contents.LeftOut().empty());
  const std::wstring out = FreshFolder(L'E') + std::wstring(120, L'o');
  const RestorePlan plan = MakeRestorePlan(contents, files, {}, true, out);
  std::atomic<bool> stop{false};
  ScriptedSink sink;
  const RestoreOutcome outcome = RunRestore(plan.items, sink, stop, plan.leftOut);
  EXPECT_EQ(outcome.restored, 2);
  EXPECT_TRUE(outcome.failures.empty());
  EXPECT_EQ(ReadBytes(L"\\\\?\\" + out + L"\\" + inner + L"two.txt"), "two");
}

TEST(BackupContentsTest, NamesEndingInADotOrABlankAreListedAndRestoredAsSpelled)
{
  // Beside each such name its plain twin, with other bytes; the mirror as a
  // backup writes it, made through the spelled form.
  const std::wstring target = FreshFolder(L'D');
  const std::vector<std::pair<std::wstring, std::string>> files = {
      {L"C\\odd\\report", "plain"},
      {L"C\\odd\\report.", "dotted"},
      {L"C\\odd\\notes.txt ", "blank end"},
      {L"C\\odd\\many...", "dots"},
      {L"C\\odd\\Docs\\a.txt", "docs"},
      {L"C\\odd\\Docs.\\a.txt", "dotted docs"},
      {L"C\\odd\\Blank \\b.txt", "blank folder"},
  };
  for (const auto& [relative, bytes] : files) {
    fixture::MakeFolders(L"\\\\?\\" + target + relative.substr(0, relative.find_last_of(L'\\')));
    WriteBytes(L"\\\\?\\" + target + relative, bytes);
  }
  ASSERT_TRUE(WriteSet(target + L"set.DUD", L"Odd"));
  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  EXPECT_TRUE(contents.LeftOut().empty());
  std::vector<int> chosen;
  std::vector<std::wstring> listed;
  for (size_t i = 0; i < contents.Entries().size(); ++i) {
    if (contents.Entries()[i].folder)
      continue;
    chosen.push_back(static_cast<int>(i));
    listed.push_back(contents.Entries()[i].relative);
  }
  std::sort(listed.begin(), listed.end());
  std::vector<std::wstring> expected;
  for (const auto& entry : files)
    expected.push_back(entry.first);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  const std::wstring out = FreshFolder(L'E');
  const RestorePlan plan = MakeRestorePlan(contents, chosen, {}, true, out);
  std::atomic<bool> stop{false};
  ScriptedSink sink;
  const RestoreOutcome outcome = RunRestore(plan.items, sink, stop, plan.leftOut);
  EXPECT_EQ(outcome.restored, static_cast<int>(files.size()));
  for (const RestoreFailure& failure : outcome.failures)
    ADD_FAILURE() << Narrow(failure.target) << " failed: kind " << static_cast<int>(failure.kind) << " error "
                  << failure.error;
  for (const auto& [relative, bytes] : files)
    EXPECT_EQ(ReadBytesOrMissing(L"\\\\?\\" + out + relative), bytes) << Narrow(relative);
}

// Names of dots and blanks alone, and a device's name with a dot at its end,
// are names of their own where a backup keeps them: each, as a file and as a
// folder, comes back under its own name below the destination, by either
// road, and nothing else arrives.
TEST(BackupContentsTest, NamesOfDotsAndBlanksAndDottedDevicesRestoreUnderTheirOwnNames)
{
  const std::vector<std::wstring> names = DottedNames();
  const COwnHostFolder medium(FreshFolder(L'D'));
  const COwnHostFolder original(FreshFolder(L'E', L".orig"));
  const COwnHostFolder chosen(FreshFolder(L'E', L".out"));
  // The mirror, as a backup of E:\<original>\ left it; made with the host's
  // tools, as the backup folder is outside input.
  const std::wstring backup = medium.Path() + L"Backup\\";
  const std::wstring top = original.Path().substr(3, original.Path().size() - 4);
  const std::wstring mirrorTop = backup + L"E\\" + top + L"\\";
  fixture::MakeFolders(mirrorTop + L"files");
  fixture::MakeFolders(mirrorTop + L"dirs");
  std::map<std::wstring, std::string> made;
  std::wstring failed;
  ASSERT_TRUE(MakeDottedMirror(mirrorTop, names, made, failed)) << Narrow(failed);
  std::vector<std::wstring> expected;  // sorted, as the map is
  for (const auto& entry : made)
    expected.push_back(entry.first);
  ASSERT_EQ(SpelledFilesBelow(mirrorTop), expected);
  ASSERT_TRUE(WriteSet(backup + L"set.DUD", L"Dots"));

  CBackupContents contents;
  ASSERT_EQ(contents.Load((backup + L"set.DUD").c_str()), BackupLoad::Loaded);
  for (const LeftOutEntry& entry : contents.LeftOut())
    ADD_FAILURE() << "left out: " << Narrow(entry.relative) << " reason " << static_cast<int>(entry.reason);
  const std::vector<int> files = FileEntries(contents);
  EXPECT_EQ(files.size(), expected.size());

  const struct {
    const char* road;
    bool toFolder;
    std::wstring folder, restoredBelow, watched;
  } roads[] = {
      {"This folder", true, chosen.Path() + L"Out", chosen.Path() + L"Out\\E\\" + top + L"\\", chosen.Path()},
      {"Their original places", false, L"", original.Path(), original.Path()},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    const RestorePlan plan = MakeRestorePlan(contents, files, {}, road.toFolder, road.folder);
    EXPECT_TRUE(plan.leftOut.empty());
    std::atomic<bool> stop{false};
    ScriptedSink sink;
    const RestoreOutcome outcome = RunRestore(plan.items, sink, stop, plan.leftOut);
    EXPECT_EQ(outcome.restored, static_cast<int>(expected.size()));
    for (const RestoreFailure& failure : outcome.failures)
      ADD_FAILURE() << Narrow(failure.target) << ": kind " << static_cast<int>(failure.kind) << " error "
                    << failure.error;
    for (const std::wstring& name : names) {
      const std::string bytes(name.begin(), name.end());
      EXPECT_EQ(ReadBytesOrMissing(L"\\\\?\\" + road.restoredBelow + L"files\\" + name), "file " + bytes)
          << Narrow(name);
      EXPECT_EQ(ReadBytesOrMissing(L"\\\\?\\" + road.restoredBelow + L"dirs\\" + name + L"\\in.txt"), "folder " + bytes)
          << Narrow(name);
    }
    // Every file below the folder the destination lies in is one of these,
    // in its place: none came to a step up nor under a shortened name.
    std::vector<std::wstring> arrived;
    const std::wstring prefix = road.restoredBelow.substr(road.watched.size());
    for (const std::wstring& below : expected)
      arrived.push_back(prefix + below);
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(SpelledFilesBelow(road.watched), arrived);
  }
}

// At the top of a mirror lie drives and servers. A folder put beside the
// backup-set file, named like one or holding files of its own, is no server
// and shows by its own name.
TEST(BackupContentsTest, TopFoldersShowAsDrivesServersOrByTheirOwnName)
{
  const std::wstring target = FreshFolder(L'D');
  MakeBackup(target, target + L"set.DUD", target);
  WriteBytes(target + L"server\\share\\a.txt", "on a share");
  ASSERT_TRUE(CreateDirectoryW((target + L"dir.DUD").c_str(), nullptr));
  WriteBytes(target + L"plain\\x.txt", "beside the backup");
  WriteBytes(target + L"mixed\\share\\b.txt", "on a share");
  WriteBytes(target + L"mixed\\y.txt", "beside the shares");
  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  std::vector<std::string> titles;
  for (size_t i = 0; i < contents.Entries().size(); ++i) {
    if (contents.Entries()[i].parent < 0)
      titles.push_back(Narrow(contents.TopFolderTitleOf(i)));
  }
  const std::vector<std::string> expected = {"C:", "dir.DUD", "mixed", "plain", "\\\\server", "W:"};
  EXPECT_EQ(titles, expected);
}

// Original places that name no drive and share ("server\a.txt" would be
// "\\server\a.txt") are left out as leading outside.
TEST(BackupContentsTest, AFileThatNamesNoShareIsLeftOut)
{
  const std::wstring target = FreshFolder(L'D');
  MakeBackup(target, target + L"set.DUD", target);
  WriteBytes(target + L"server\\a.txt", "no share");
  CBackupContents contents;
  ASSERT_EQ(contents.Load((target + L"set.DUD").c_str()), BackupLoad::Loaded);
  const std::vector<int> files = FileEntries(contents);
  const RestorePlan plan = MakeRestorePlan(contents, files, {}, false, L"");
  EXPECT_EQ(plan.items.size(), 4u);
  ASSERT_EQ(plan.leftOut.size(), 1u);
  EXPECT_EQ(plan.leftOut[0].target, L"\\\\server\\a.txt");
  EXPECT_EQ(plan.leftOut[0].kind, RestoreFailureKind::Outside);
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
  EXPECT_TRUE(TemporaryCopiesBeside(items[0].target).empty());
}

}  // namespace
