// The one target rule of window and scheduled runs: which folder a backup
// takes under a destination, what it makes and marks for it, what it takes
// back, and why it refuses. Every case runs on C: below the test's own folder.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BackupTargetRule.h"
#include "EngineTestKit.h"

using namespace testkit;

namespace {

// A window's side of the rule: records every question and refusal.
struct RecordedQuestions : IBackupTargetQuestions {
  // True takes the offered numbered name; the refusal cases set it to false to turn that name
  // down.
  bool answer = true;
  // First the full path of the folder in use, then the numbered name alone without its path, such
  // as "Backup0".
  std::vector<std::pair<std::wstring, std::wstring>> asked;
  std::vector<BackupTargetRefusal> refused;
  // The question is recorded before it is answered, so a case can check what was asked even where
  // the answer is no.
  bool TakeNumberedName(const std::wstring& usedFolder, const std::wstring& numberedName) override
  {
    asked.emplace_back(usedFolder, numberedName);
    return answer;
  }
  void Refused(BackupTargetRefusal why) override { refused.push_back(why); }
};

// Sets just the two fields that every case needs. The claim file, the space check and the name
// mapping keep their defaults until a case sets them on the returned request.
BackupTargetRequest Request(const std::wstring& destination, const std::wstring& name = L"Backup")
{
  BackupTargetRequest request;
  request.destination = destination;
  request.name = name;
  return request;
}

// A drive letter that names no drive of the prefix.
std::wstring MissingDrive()
{
  // Bit 0 stands for A:, bit 1 for B: and so on.
  const DWORD drives = GetLogicalDrives();
  // Tries the eight letters Q to X. When all of them are in use the result is empty, which the
  // caller has to check before building a path from it.
  for (wchar_t letter = L'Q'; letter <= L'X'; ++letter) {
    // For L'Q' the shift is 16, so bit 16 tells whether Q: exists.
    if (!(drives & (1u << (letter - L'A'))))
      return std::wstring(1, letter) + L":\\";
  }
  return std::wstring();
}

// Runs each starting state through both roads and expects the same folder from both. The roads
// differ in one thing: a window is asked before a numbered name is taken, while a scheduled run
// takes it silently.
TEST(BackupTargetRule, TheFirstFolderWithoutEntriesIsTakenByBothRoads)
{
  // FreshFolder ends its path with a backslash, so names can be appended to it directly.
  const std::wstring destination = FreshFolder(L'C');
  const std::wstring used = destination + L"Backup";
  // Each prepare step runs later, once per road, and reaches `used` by reference, so `used` has to
  // outlive the table.
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::wstring taken;  // below destination
  } cases[] = {
      {"nothing of the name", [] {}, L"Backup"},
      {"an existing empty folder is used as it is", [&] { MakeFolders(used); }, L"Backup"},
      {"a folder that holds a file", [&] { WriteBytes(used + L"\\old.txt", "old"); }, L"Backup0"},
      {"a folder that holds only a folder", [&] { MakeFolders(used + L"\\inner"); }, L"Backup0"},
      {"the numbered folder is empty",
       [&] {
         // With Backup holding a file and Backup0 empty, the walk stops at Backup0: an empty
         // numbered folder is taken as it is and not skipped.
         WriteBytes(used + L"\\old.txt", "old");
         MakeFolders(used + L"0");
       },
       L"Backup0"},
      {"two numbered folders hold files",
       [&] {
         // Both Backup and Backup0 are in use here, so the next number, 1, is the first one free.
         WriteBytes(used + L"\\old.txt", "old");
         WriteBytes(used + L"0\\old.txt", "old");
       },
       L"Backup1"},
      {"a file of the name", [&] { WriteBytes(used, "a file"); }, L"Backup0"},
      {"only the run-now page's marker of the run about to take it",
       [&] { WriteBytes(used + L"\\~TovTFR3.~$TovelinBackupTFR$", ""); }, L"Backup"},
      {"the claim of a running scheduled run", [&] { WriteBytes(used + L"\\~TovRun1-2.~$TovelinBackupRun$", ""); },
       L"Backup0"},
  };
  for (const auto& c : cases) {
    // The road is chosen by the questions pointer alone: a window passes its object, a scheduled
    // run passes null.
    for (const bool window : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (window ? " / window" : " / scheduled"));
      // The files a case prepares survive the claim, so the destination is rebuilt for each road;
      // otherwise the second road would start from the first one's leftovers.
      RemoveTree(destination);
      MakeFolders(destination);
      c.prepare();
      // Has to be read before the claim, because afterwards the folder exists in either case.
      const bool existed = Exists(destination + c.taken);
      RecordedQuestions questions;
      BackupTarget target;
      ASSERT_EQ(ClaimBackupTarget(Request(destination), window ? &questions : nullptr, target), 1);
      EXPECT_EQ(target.target, destination + c.taken);
      EXPECT_TRUE(Exists(target.target));
      EXPECT_TRUE(questions.refused.empty());
      // The question is tied to the name and not to making a folder: an existing empty Backup0 is
      // asked about too, while an existing empty Backup is not.
      if (window && c.taken != L"Backup") {
        ASSERT_EQ(questions.asked.size(), 1u) << "a used name is asked about";
        EXPECT_EQ(questions.asked[0].first, used);
        EXPECT_EQ(questions.asked[0].second, c.taken);
      } else {
        EXPECT_TRUE(questions.asked.empty());
      }
      // A folder that was there is never the run's to take back.
      EXPECT_EQ(target.made.Folders().empty(), existed);
    }
  }
}

// Follows the record of made folders through its three ends: an explicit release, the destructor,
// and a release that keeps them. Then it checks the recorder by itself.
TEST(BackupTargetRule, TheFoldersARunMadeGoUnlessItKeepsThem)
{
  const std::wstring destination = FreshFolder(L'C');
  // Neither "new" nor "levels" exists yet, so a claim has to make three folders, counting Backup.
  const std::wstring nested = destination + L"new\\levels";
  {
    BackupTarget target;
    ASSERT_EQ(ClaimBackupTarget(Request(nested), nullptr, target), 1);
    // The outermost level comes first. A folder can be removed only once it is empty, so taking
    // them back has to start from the other end.
    EXPECT_EQ(target.made.Folders(), (std::vector<std::wstring>{destination + L"new", nested, nested + L"\\Backup"}));
    target.Release(false);
    EXPECT_FALSE(Exists(destination + L"new")) << "every level the run made goes";
    EXPECT_TRUE(Exists(destination)) << "the folder that was there stays";
  }
  {
    BackupTarget target;
    ASSERT_EQ(ClaimBackupTarget(Request(nested), nullptr, target), 1);
    // The file lies beside Backup, not in it. At the end of the block Backup is empty and goes,
    // but "levels" holds user.txt and stays, and so does "new" above it.
    WriteBytes(nested + L"\\user.txt", "put there meanwhile");
  }
  EXPECT_FALSE(Exists(nested + L"\\Backup")) << "the owner's end takes back what it made";
  EXPECT_EQ(ReadBytes(nested + L"\\user.txt"), "put there meanwhile") << "a folder that holds something stays";
  {
    BackupTarget target;
    // "new\levels" is left from the block before, so this claim has just Backup to make.
    ASSERT_EQ(ClaimBackupTarget(Request(nested), nullptr, target), 1);
    // After keeping, the destructor that runs at the end of the block must not take the folder
    // back either.
    target.Release(true);
  }
  EXPECT_TRUE(Exists(nested + L"\\Backup")) << "a kept folder stays, empty as it is";

  // Made by the engine's mirror, one level at a time or several.
  RemoveTree(destination);
  MakeFolders(destination);
  {
    // Used without a claim here: the object itself records what it makes and removes it when
    // destroyed.
    CMadeFolders made;
    // The trailing backslash adds no level: "a\b\" records "a" and "a\b", nothing more.
    EXPECT_TRUE(made.MakePath(destination + L"a\\b\\"));
    // "a" is already there and on record, so this adds "a\c" alone and the list holds no
    // duplicate.
    EXPECT_TRUE(made.MakePath(destination + L"a\\c"));
    EXPECT_EQ(made.Folders(),
              (std::vector<std::wstring>{destination + L"a", destination + L"a\\b", destination + L"a\\c"}));
    WriteBytes(destination + L"x.txt", "x");
    // A failed path adds nothing to the record, which the checks above and below would otherwise
    // show as a leftover folder.
    EXPECT_FALSE(made.MakePath(destination + L"x.txt\\d")) << "no folder where a file is";
  }
  EXPECT_FALSE(Exists(destination + L"a"));
}

// The first run claims an empty folder with a marker file in it; that file alone makes the folder
// count as used for the next run. Releasing removes the marker but not the folder, because the
// folder was there before the claim.
TEST(BackupTargetRule, AClaimMarksTheFolderForEveryOtherRunUntilItIsReleased)
{
  const std::wstring destination = FreshFolder(L'C');
  MakeFolders(destination + L"Backup");
  BackupTargetRequest request = Request(destination);
  // Without a claim file name the folder would stay empty, and a second run could take it as well.
  request.claimFileName = L"~TovRun1-2.~$TovelinBackupRun$";
  BackupTarget first;
  ASSERT_EQ(ClaimBackupTarget(request, nullptr, first), 1);
  EXPECT_EQ(first.target, destination + L"Backup") << "the empty folder itself";
  ASSERT_EQ(first.claimFile, destination + L"Backup\\" + request.claimFileName);
  const DWORD attributes = GetFileAttributesW(first.claimFile.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without this check a missing file would pass as
  // hidden.
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);

  // The second run asks for no marker of its own, and its default answer accepts the numbered
  // name.
  RecordedQuestions window;
  BackupTarget second;
  ASSERT_EQ(ClaimBackupTarget(Request(destination), &window, second), 1);
  EXPECT_EQ(second.target, destination + L"Backup0") << "a claimed folder is used";

  // The first target is released while the second still holds Backup0, so each gives back only
  // what belongs to it.
  first.Release(false);
  EXPECT_FALSE(Exists(first.claimFile));
  EXPECT_TRUE(Exists(destination + L"Backup")) << "the folder that was there stays";
}

// Each case must give exactly one reason, leave the target empty and change nothing on disk.
// Several rows could fail for more than one reason and so fix which reason wins.
TEST(BackupTargetRule, RefusalsMakeNothingAndSayWhy)
{
  const std::wstring destination = FreshFolder(L'C');
  WriteBytes(destination + L"file.txt", "a file");
  // Makes "Used" a name in use, so that the numbered name has to be asked about and can be turned
  // down.
  WriteBytes(destination + L"Used\\old.txt", "old");
  const std::wstring missing = MissingDrive();
  // An empty result would turn the missing-drive row into the relative path "backups" and test
  // another refusal.
  ASSERT_FALSE(missing.empty());
  const struct {
    const char* what;
    std::wstring destination, name;
    bool checkSpace;
    BackupTargetRefusal why;
  } cases[] = {
      {"an empty name", destination, L"", false, BackupTargetRefusal::kEmptyName},
      {"a relative destination", L"backups", L"B", false, BackupTargetRefusal::kRelativeDestination},
      {"a drive-relative destination", L"C:backups", L"B", false, BackupTargetRefusal::kRelativeDestination},
      {"a device path", L"\\\\?\\C:\\backups", L"B", false, BackupTargetRefusal::kRelativeDestination},
      {"a share without its share", L"\\\\server", L"B", false, BackupTargetRefusal::kRelativeDestination},
      // A destination that cannot be reached is no lack of space.
      {"a drive that is not there", missing + L"backups", L"B", true, BackupTargetRefusal::kUnreachable},
      {"a file where a folder should be", destination + L"file.txt\\sub", L"B", true,
       BackupTargetRefusal::kUnreachable},
      {"no numbered name taken", destination, L"Used", false, BackupTargetRefusal::kNumberedNameRefused},
      {"not enough free space", destination + L"more\\levels", L"B", true, BackupTargetRefusal::kNoFreeSpace},
      // Typed after the default: Wine would make a folder named "D:".
      {"another drive after the default", destination + L"D:\\Backups", L"B", true,
       BackupTargetRefusal::kUnfitDestination},
      {"a colon at the end", destination + L"more:", L"B", false, BackupTargetRefusal::kUnfitDestination},
      {"a star", destination + L"more\\*", L"B", false, BackupTargetRefusal::kUnfitDestination},
      {"a question mark", destination + L"more?", L"B", false, BackupTargetRefusal::kUnfitDestination},
      {"a double quote", destination + L"\"more\"", L"B", false, BackupTargetRefusal::kUnfitDestination},
      {"angle brackets", destination + L"<more>", L"B", false, BackupTargetRefusal::kUnfitDestination},
      {"a bar", destination + L"more|levels", L"B", false, BackupTargetRefusal::kUnfitDestination},
      {"on a share", L"\\\\server\\share\\a:b", L"B", false, BackupTargetRefusal::kUnfitDestination},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BackupTargetRequest request = Request(c.destination, c.name);
    request.checkFreeSpace = c.checkSpace;
    // 2^62 bytes is about 4.6 exabytes, more than the disk has free, so the space check fails
    // wherever it is reached. Rows that ask for the check but expect another reason show that the
    // other reason is found first.
    request.neededBytes = 1ULL << 62;
    RecordedQuestions questions;
    // Matters to the row with the used name; the other rows are refused without needing an answer.
    questions.answer = false;
    BackupTarget target;
    EXPECT_EQ(ClaimBackupTarget(request, &questions, target), 0);
    // Compares the whole list, so a second refusal for the same request would fail as well.
    EXPECT_EQ(questions.refused, std::vector<BackupTargetRefusal>{c.why});
    EXPECT_TRUE(target.target.empty());
    EXPECT_TRUE(target.made.Folders().empty());
    // This lists files only and cannot show an empty folder, hence the folder checks that follow.
    // "Used" sorts before "file.txt" because capitals come first in code order.
    EXPECT_EQ(FilesBelow(destination), (std::vector<std::wstring>{L"Used\\old.txt", L"file.txt"}));
    EXPECT_FALSE(Exists(destination + L"more")) << "nothing is made before the space is known";
    EXPECT_FALSE(Exists(destination + L"Used0"));
  }
  // The drive-relative and device-path rows could have ended up here, outside the test's own
  // folder, where the listing does not look.
  EXPECT_FALSE(Exists(L"C:\\backups"));
}

// An earlier backup as a backup leaves it, prepared by hand: its marker (in
// some cases hidden and system, as finishing may write it), its backup-set
// file and a mirror tree below it.
void WriteEarlierBackup(const std::wstring& folder, bool hiddenMarker)
{
  // The folder is passed without a trailing backslash. Writing a file makes the folders above it,
  // so no folder is made by hand.
  WriteBytes(folder + L"\\TovBackupedFlag", "");
  WriteBytes(folder + L"\\2026-12-01 10-00-00.DUD", "<BACKUP/>");
  WriteBytes(folder + L"\\C\\src\\docs\\a.txt", "a");
  if (hiddenMarker)
    SetFileAttributesW((folder + L"\\TovBackupedFlag").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

// Each unfit character is reported once, in the order of its first appearance: "C:\a::b**" gives
// ":*". The colon of the drive is not counted, and slashes of either direction separate names.
TEST(BackupTargetRule, OnlyTheCharactersNoFolderNameCanHoldAfterTheDriveOrShareAreUnfit)
{
  const struct {
    std::wstring destination;
    std::wstring unfit;
  } cases[] = {
      {L"C:\\users\\root\\Documents\\D:\\Backups", L":"},
      {L"C:\\Backups", L""},
      {L"C:\\", L""},
      {L"C:", L""},
      {L"C:/Backups/new", L""},
      {L"\\\\server\\share\\Backups", L""},
      {L"\\\\server\\share", L""},
      {L"C:\\a.b\\c d\\e-f_g", L""},
      {L"C:\\a*b?c\\<d>|e\"f:g", L"*?<>|\":"},
      {L"C:\\a::b**", L":*"},
      {L"\\\\server\\share/x:y", L":"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DestinationUnfitCharacters(c.destination), c.unfit)
        << std::string(c.destination.begin(), c.destination.end());
}

// Whatever depth of an earlier backup the destination points to, the claim has to find that backup
// above it and refuse. Seven cases, each with a plain and a hidden marker and on both roads, make
// 28 claims.
TEST(BackupTargetRule, NoFolderIsMadeInsideAnEarlierBackupByEitherRoad)
{
  const std::wstring destination = FreshFolder(L'C');
  const std::wstring old = destination + L"Old";
  const struct {
    const char* what;
    std::wstring destination, name;
  } cases[] = {
      {"the backup's own folder", old, L"New"},
      {"a folder of its mirror", old + L"\\C", L"New"},
      {"a deep folder of its mirror", old + L"\\C\\src\\docs", L"New"},
      {"a folder of its mirror that is not there yet", old + L"\\C\\src\\more", L"New"},
      {"the name of its marker", old, L"TovBackupedFlag"},
      {"the name of its backup-set file", old, L"2026-12-01 10-00-00.DUD"},
      {"a trailing backslash", old + L"\\C\\", L"New"},
  };
  for (const bool hidden : {false, true}) {
    for (const auto& c : cases) {
      for (const bool window : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + (hidden ? " / hidden marker" : "") +
                     (window ? " / window" : " / scheduled"));
        // Rebuilt for each claim, so that a folder wrongly made by one of them cannot affect the
        // next.
        RemoveTree(destination);
        WriteEarlierBackup(old, hidden);
        // Has to come after the files are written, since writing them updates the folder times,
        // and before the times are read below.
        AgeFoldersBelow(old);
        const std::vector<std::wstring> before = FilesBelow(destination);
        const auto times = FolderTimesBelow(old);
        RecordedQuestions questions;
        BackupTarget target;
        // Starts with a reason that is not expected, so the check passes only if the claim really
        // writes its own.
        BackupTargetRefusal why = BackupTargetRefusal::kEmptyName;
        // The last argument is how a scheduled run learns the reason, as it has no questions
        // object to be told through.
        EXPECT_EQ(ClaimBackupTarget(Request(c.destination, c.name), window ? &questions : nullptr, target, &why), 0);
        EXPECT_EQ(why, BackupTargetRefusal::kInsideEarlierBackup);
        if (window) {
          EXPECT_EQ(questions.refused, std::vector<BackupTargetRefusal>{BackupTargetRefusal::kInsideEarlierBackup});
        }
        // The refusal comes before any question: nobody is offered "New0" inside an earlier
        // backup.
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_TRUE(target.target.empty());
        EXPECT_EQ(FilesBelow(destination), before);
        // Nothing was made and removed again in any of its folders either.
        EXPECT_EQ(FolderTimesBelow(old), times);
        // One row names this missing folder as its destination, and a listing of files would not
        // show it if it were made empty.
        EXPECT_FALSE(Exists(old + L"\\C\\src\\more"));
      }
    }
  }
  // Backups side by side in one destination, and a name of an earlier one
  // beside it, work as ever.
  RemoveTree(destination);
  WriteEarlierBackup(old, false);
  // "New" is free beside the old backup. "Old" is the backup itself and holds files, so the rule
  // moves on to "Old0" instead of refusing.
  for (const std::wstring& name : {std::wstring(L"New"), std::wstring(L"Old")}) {
    SCOPED_TRACE(name);
    BackupTarget target;
    ASSERT_EQ(ClaimBackupTarget(Request(destination, name), nullptr, target), 1);
    EXPECT_EQ(target.target, destination + (name == L"Old" ? L"Old0" : L"New"));
  }
}

// A window refuses an unfit name and reports what is wrong with it, while a schedule runs with a
// mapped name. In the mapping a forbidden character becomes "-", a device name gets a 0 after its
// stem ("lpt1.txt" gives "lpt10.txt"), and trailing dots and blanks are dropped.
TEST(BackupTargetRule, ANameThatIsNoFolderNameIsToldOrMapped)
{
  const struct {
    std::wstring name;
    BackupFolderNameCheck::Kind kind;
    std::wstring detail;
    std::wstring mapped;  // a schedule's folder
  } cases[] = {
      {L"Nightly", BackupFolderNameCheck::kFits, L"", L"Nightly"},
      {L"15.01.2009", BackupFolderNameCheck::kFits, L"", L"15.01.2009"},
      {L"CON", BackupFolderNameCheck::kDeviceName, L"CON", L"CON0"},
      {L"lpt1.txt", BackupFolderNameCheck::kDeviceName, L"lpt1", L"lpt10.txt"},
      {L"a:b", BackupFolderNameCheck::kForbiddenCharacters, L":", L"a-b"},
      {L"a?b*c?d", BackupFolderNameCheck::kForbiddenCharacters, L"?*", L"a-b-c-d"},
      {std::wstring(L"tab\there"), BackupFolderNameCheck::kForbiddenCharacters, L"?", L"tab-here"},
      {L"Backup.", BackupFolderNameCheck::kTrailingDotOrBlank, L"Backup", L"Backup"},
      {L"Backup . ", BackupFolderNameCheck::kTrailingDotOrBlank, L"Backup", L"Backup"},
      {L"..", BackupFolderNameCheck::kNothing, L"", L""},
  };
  const std::wstring destination = FreshFolder(L'C');
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    const BackupFolderNameCheck check = CheckBackupFolderName(c.name);
    EXPECT_EQ(check.kind, c.kind);
    // The detail names each forbidden character once, "?*" for "a?b*c?d", and shows a control
    // character such as a tab as "?".
    EXPECT_EQ(check.detail, c.detail);
    EXPECT_EQ(BackupFolderName(c.name), c.mapped);

    // The window is told before anything is made; a schedule takes the mapped name.
    RemoveTree(destination);
    MakeFolders(destination);
    RecordedQuestions questions;
    BackupTarget told;
    // "sub" does not exist yet, so a claim that made folders before checking the name would leave
    // it behind.
    const int taken = ClaimBackupTarget(Request(destination + L"sub", c.name), &questions, told);
    EXPECT_EQ(taken, c.kind == BackupFolderNameCheck::kFits ? 1 : 0);
    if (c.kind != BackupFolderNameCheck::kFits) {
      EXPECT_EQ(questions.refused, std::vector<BackupTargetRefusal>{BackupTargetRefusal::kUnfitName});
      EXPECT_FALSE(Exists(destination + L"sub"));
    }
    // For a name that fits, this takes back the folders the window's claim just made, so the
    // scheduled claim starts from the same empty destination.
    told.Release(false);
    BackupTargetRequest mapped = Request(destination + L"sub", c.name);
    mapped.mapName = true;
    BackupTarget scheduled;
    // Starts as a reason that the mapped road is not expected to give. The name ".." maps to
    // nothing and has to come back as an empty name.
    BackupTargetRefusal why = BackupTargetRefusal::kUnfitName;
    EXPECT_EQ(ClaimBackupTarget(mapped, nullptr, scheduled, &why), c.mapped.empty() ? 0 : 1);
    if (!c.mapped.empty())
      EXPECT_EQ(scheduled.target, destination + L"sub\\" + c.mapped);
    else
      EXPECT_EQ(why, BackupTargetRefusal::kEmptyName);
  }
}

// The walk visits the bare name first and then 0, 1, 2 and so on, and ends at the first number
// that is not a folder.
TEST(BackupTargetRule, TheNumberedFoldersAreWalkedUntilTheFirstGap)
{
  const std::wstring destination = FreshFolder(L'C');
  MakeFolders(destination + L"B");
  MakeFolders(destination + L"B0");
  MakeFolders(destination + L"B1");
  MakeFolders(destination + L"B3");
  // A file counts as a gap: B2 ends the walk, so B3 is not visited although it is a folder.
  WriteBytes(destination + L"B2", "a file, no folder");
  std::vector<std::wstring> visited;
  ForEachNumberedFolder(destination, L"B", 100, [&](const std::wstring& folder) { visited.push_back(folder); });
  EXPECT_EQ(visited, (std::vector<std::wstring>{destination + L"B", destination + L"B0", destination + L"B1"}));
  visited.clear();
  // The limit counts numbered folders and not the bare one: with 1, both B and B0 are visited.
  ForEachNumberedFolder(destination, L"B", 1, [&](const std::wstring& folder) { visited.push_back(folder); });
  EXPECT_EQ(visited, (std::vector<std::wstring>{destination + L"B", destination + L"B0"}));
  // -1 stands for the bare name without a number.
  EXPECT_EQ(NumberedFolderName(L"B", -1), L"B");
  EXPECT_EQ(NumberedFolderName(L"B", 12), L"B12");
}

}  // namespace
