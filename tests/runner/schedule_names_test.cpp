// Scheduled runs of advanced projects over what a user's disks really hold:
// names that end in a dot or a blank, folders that cannot be listed, and
// selected folders that the rules do not enter. Each case runs by both roads:
// the library loaded by name, and the schedule-only mode as a process of its
// own. Sources on W:, targets on D:.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "../common/FolderEntries.h"
#include "../common/HostLinks.h"
#include "../common/SpelledFiles.h"
#include "../common/UnlistableFolder.h"
#include "BackupSetFile.h"
#include "EngineTestKit.h"
#include "ProjectNames.h"
#include "ScheduleFile.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

// Each case lays out a source tree, stores a scheduled project that selects parts of it, and runs
// that project by both roads into targets of their own. ContentFor turns the selected paths into
// the project's XML, Scheduled stores it and enters it in the schedule list, and Run starts the
// backup and reads the result back from that list. The checks then compare that result and the
// log's text, and often the copies below the target, with what the case expects. The order
// matters: the project must be in the list before Run, and the log is read by the project's key
// after the run.
int WINAPI GoOn(const wchar_t*, int, void*) { return 1; }

// Cuts each character to one byte, so text beyond one byte comes out changed. That is enough for
// the failure messages, its one use here.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One element of a Content: a path below a drive, its kind and State.
struct Named {
  // Starts with drive, colon and backslash and has no backslash at its end; ContentFor cuts it by
  // position and takes what follows the last backslash as the item's name.
  std::wstring path;
  bool file;
  // The cases give 2, which selects a folder with what is below it; 3 is what ContentFor gives the
  // parents.
  int state;
};

// The Content element naming each path, its parents in State 3.
std::string ContentFor(const std::vector<Named>& named)
{
  // Each path gets its own chain of elements from the drive down, so two paths on one drive give
  // two drive elements rather than a merged tree. Names go in unescaped and must hold nothing that
  // XML reserves.
  std::string xml;
  for (const Named& item : named) {
    const std::string path(item.path.begin(), item.path.end());
    std::string opens = "<Folder Name=\"" + path.substr(0, 2) + "\" State=\"3\">", closes = "</Folder>";
    size_t begin = 3;
    // For W:\a\b.txt the backslash is found at 4: folder a is opened from position 3 with length
    // 1, and begin moves to 5. No further backslash follows, so b.txt is left for the item itself.
    for (size_t end = path.find('\\', begin); end != std::string::npos; end = path.find('\\', begin)) {
      opens += "<Folder Name=\"" + path.substr(begin, end - begin) + "\" State=\"3\">";
      // Grows in step with opens, so that as many folders are closed as were opened, the drive
      // included.
      closes += "</Folder>";
      begin = end + 1;
    }
    xml += opens + "<" + (item.file ? "File" : "Folder") + " Name=\"" + path.substr(begin) + "\" State=\"" +
           std::to_string(item.state) + "\"/>" + closes;
  }
  return xml;
}

// The line of the log that begins with the label.
std::wstring LogLine(const std::wstring& log, const std::wstring& label)
{
  // Finds the first place where three blanks stand before the label; the label may be just the
  // beginning of the line's text.
  const size_t at = log.find(L"   " + label);
  // An empty result means that the log has no such line, which the cases use to check that a line
  // is absent.
  if (at == std::wstring::npos)
    return L"";
  // Leaves out the three blanks and the line end. With the match at 0 and the carriage return at
  // 21, 18 characters from position 3 are taken: "Files copied:   12".
  return log.substr(at + 3, log.find(L'\r', at) - at - 3);
}

// The cases expect the same outcome by both roads, and the trace names the road, so a difference
// between the two shows which one failed.
enum class Road { kLibrary, kScheduleOnly };
const Road kRoads[] = {Road::kLibrary, Road::kScheduleOnly};
const char* NameOf(Road road) { return road == Road::kLibrary ? "library" : "schedule-only mode"; }
// The end of a target's name that tells the road's runs apart.
std::wstring Suffix(Road road) { return road == Road::kLibrary ? L"L" : L"S"; }

// The folders m_source and m_destination end in a backslash; the cases append names to them
// directly.
class ScheduleNames : public LibraryCase {
 protected:
  StoredProject Scheduled(const std::vector<Named>& named)
  {
    StoredProject project = WriteContentProject(m_stores, L"Nightly", ContentFor(named));
    AddSchedule(project);
    return project;
  }
  // Runs the project into the target by the road; the result the schedule
  // list holds afterwards. asUser: on a thread that reads only what a user may.
  int Run(Road road, const StoredProject& project, const std::wstring& target, bool asUser = false)
  {
    const std::wstring line = CommandLineFor(project, target);
    // Holds its surroundings by reference and may run on another thread, so it must have ended
    // before the record is read below.
    const auto run = [&] {
      if (road == Road::kLibrary) {
        // Stands inside the lambda because COM is set up per thread, and with asUser the lambda
        // runs on a different thread from the test.
        ScopedCom com;
        ScheduleRunCallbacks block = CallerBlock(&GoOn, nullptr);
        m_run(line.c_str(), &block);
      } else {
        Process host(BinFile(L"uv_schedule_host.exe"), L" " + line);
        // The wait is at most two minutes, and the exit code is not looked at.
        if (host.Started())
          host.Wait(120000);
      }
    };
    if (asUser)
      EXPECT_TRUE(unlistable::RunAsUser(run));
    else
      run();
    ScheduleRecord record;
    return ReadSchedule(project.key, record) ? record.lastResult : -1;
  }
  std::wstring Mirror(const std::wstring& target, const std::wstring& source)
  {
    return target + L"\\W\\" + source.substr(3);
  }
  // The backup-set file the run left in the target.
  BackupSetRecord SetRecordIn(const std::wstring& target)
  {
    // Starts at zero, so a target without a backup-set file gives counts of 0 and fails the
    // caller's comparison.
    BackupSetRecord record = {};
    for (const FolderEntry& entry : ListFolder(target, L"*.DUD")) {
      CBackupSetFile reader;
      EXPECT_TRUE(reader.Read((target + L"\\" + entry.name).c_str(), record));
    }
    return record;
  }
};

}  // namespace

TEST_F(ScheduleNames, NamesEndingInADotOrABlankAreBackedUpUnderTheirOwnNames)
{
  // Beside each odd name its plain twin, with other bytes.
  const std::wstring odd = m_source + L"odd\\";
  // Windows drops dots and blanks at the end of a name in an ordinary path, so "pick." would reach
  // "pick". The twins' different bytes make such a mix-up visible in the comparison.
  const std::map<std::wstring, std::string> files = OddNamedFiles();
  for (const auto& [name, bytes] : files)
    WriteSpelled(odd + name, bytes);
  // A folder in State 3 names one file and one folder of the odd kind; their
  // plain twins are not selected.
  const std::wstring some = m_source + L"some\\";
  // Written before its twin: if the dot were lost, the second write would replace this text and
  // the mirror would not hold "picked".
  WriteSpelled(some + L"pick.", "picked");
  WriteSpelled(some + L"pick", "not picked");
  WriteSpelled(some + L"Sub.\\x.txt", "sub x");
  WriteSpelled(some + L"Sub\\y.txt", "not picked either");
  StoredProject project = Scheduled(
      {{m_source + L"odd", false, 2}, {m_source + L"some\\pick.", true, 2}, {m_source + L"some\\Sub.", false, 2}});
  size_t bytes = 0;
  for (const auto& file : files)
    bytes += file.second.size();
  // The two picked files add 6 and 5 bytes. The unselected twins are left out, so copying one of
  // them would upset the total as well as the count.
  bytes += std::string("picked").size() + std::string("sub x").size();

  for (Road road : kRoads) {
    SCOPED_TRACE(NameOf(road));
    const std::wstring target = m_destination + (road == Road::kLibrary ? L"ByLibrary" : L"ByMode");
    EXPECT_EQ(Run(road, project, target), kScheduleRunSucceeded);
    EXPECT_EQ(SpelledTree(Mirror(target, m_source) + L"odd"), files);
    // The whole tree is compared, so an unselected twin in the mirror fails the case just as a
    // missing file does.
    EXPECT_EQ(SpelledTree(Mirror(target, m_source) + L"some"),
              (std::map<std::wstring, std::string>{{L"pick.", "picked"}, {L"Sub.\\x.txt", "sub x"}}));
    const std::wstring log = LogText(project.key);
    // Ten files of OddNamedFiles and the two picked from the other folder.
    EXPECT_EQ(LogLine(log, L"Files copied:"), L"Files copied:   12");
    EXPECT_EQ(LogLine(log, L"Files not copied:"), L"Files not copied:   0");
    const BackupSetRecord record = SetRecordIn(target);
    EXPECT_EQ(record.totalFileCount, 12);
    EXPECT_EQ(record.totalSize, static_cast<LONGLONG>(bytes)) << "what the mirror holds";
  }
}

TEST_F(ScheduleNames, AFolderThatCannotBeListedIsNamedAndFailsTheRun)
{
  const std::wstring closed = m_source + L"closed";
  WriteBytes(closed + L"\\one.txt", "one");
  WriteBytes(closed + L"\\two.txt", "two");
  const std::wstring open = m_source + L"open";
  WriteBytes(open + L"\\here.txt", "here");
  // Lies in the folder that the second row closes, so that row expects one file copied: here.txt.
  WriteBytes(open + L"\\inner\\hidden.txt", "inner");
  const std::wstring empty = m_source + L"empty";
  MakeFolders(empty);
  const std::wstring reason = L"(this folder could not be read: nothing in it was backed up)";
  struct Case {
    const char* what;
    std::wstring selected;
    // Empty when the row closes no folder; then no guard is made and the log must have no line for
    // unread folders.
    std::wstring unlisted;
    int result;
    std::vector<std::wstring> mirrored;  // relative to the selected folder
    int copied;
  } cases[] = {
      {"the selected folder", closed, closed, kScheduleRunFailed, {}, 0},
      {"a folder below it", open, open + L"\\inner", kScheduleRunFailed, {L"here.txt"}, 1},
      {"an empty folder lists", empty, L"", kScheduleRunSucceeded, {}, 0},
  };
  for (const Case& row : cases) {
    for (Road road : kRoads) {
      SCOPED_TRACE(std::string(row.what) + " by the " + NameOf(road));
      const StoredProject project = Scheduled({{row.selected, false, 2}});
      // The row's index comes from its address, so row must stay a reference into cases. The first
      // row gives Run0L and Run0S.
      const std::wstring target = m_destination + L"Run" + std::to_wstring(&row - cases) + Suffix(road);
      int result = -1;
      if (!row.unlisted.empty()) {
        // Lives to the end of this block, so the folder is closed during the run and released
        // before the checks.
        unlistable::CUnlistableFolder guard(row.unlisted);
        ASSERT_TRUE(guard.Made());
        // Makes sure that the listing really is denied to a user's thread here, so that a wrong
        // result below points to the run and not to the set-up.
        ASSERT_EQ(unlistable::ListingErrorAsUser(row.unlisted), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        result = Run(road, project, target, true);
      } else {
        // Also run as a user, so that this row differs from the others in the closed folder alone.
        result = Run(road, project, target, true);
      }
      EXPECT_EQ(result, row.result);
      const std::wstring log = LogText(project.key);
      EXPECT_EQ(LogLine(log, L"Files copied:"), L"Files copied:   " + std::to_wstring(row.copied));
      // A folder is counted apart from the files.
      EXPECT_EQ(LogLine(log, L"Files not copied:"), L"Files not copied:   0");
      // The line is left out when there is nothing to report, unlike the line for files, which is
      // written with a 0.
      EXPECT_EQ(LogLine(log, L"Folders not read:"), row.unlisted.empty() ? L"" : L"Folders not read:   1");
      if (!row.unlisted.empty()) {
        EXPECT_NE(log.find(L"        " + row.unlisted + L"\\  " + reason + L"\r\n"), std::wstring::npos) << Narrow(log);
        EXPECT_NE(log.find(L"Result:   The backup ended, but some files could not be copied."), std::wstring::npos);
      } else {
        EXPECT_NE(log.find(L"Result:   The backup is complete."), std::wstring::npos) << Narrow(log);
      }
      std::vector<std::wstring> mirrored;
      for (const auto& file : SpelledTree(Mirror(target, row.selected)))
        mirrored.push_back(file.first);
      EXPECT_EQ(mirrored, row.mirrored);
    }
  }
}

TEST_F(ScheduleNames, ASelectedEarlierBackupIsNamedWithItsReasonAndOneBelowASelectedFolderIsPassedOverWithoutFailure)
{
  // An earlier backup among the user's files: its marker, and a file in it.
  const std::wstring earlier = m_source + L"old backup";
  // The empty marker is enough: its presence makes the folder an earlier backup.
  WriteBytes(earlier + L"\\TovBackupedFlag", "");
  WriteBytes(earlier + L"\\kept.txt", "an old copy");
  WriteBytes(m_source + L"mine\\letter.txt", "a letter");
  WriteBytes(m_source + L"mine\\old\\TovBackupedFlag", "");
  WriteBytes(m_source + L"mine\\old\\copy.txt", "an old copy");
  const std::wstring reason = L"(this folder holds an earlier backup, which is never backed up again)";
  for (Road road : kRoads) {
    SCOPED_TRACE(NameOf(road));
    {
      // Two earlier backups in one run: the one selected itself makes the run fail, the one below
      // "mine" does not. The one file copied is letter.txt.
      const StoredProject project = Scheduled({{earlier, false, 2}, {m_source + L"mine", false, 2}});
      const std::wstring target = m_destination + L"Both" + Suffix(road);
      EXPECT_EQ(Run(road, project, target), kScheduleRunFailed);
      const std::wstring log = LogText(project.key);
      EXPECT_EQ(LogLine(log, L"Files copied:"), L"Files copied:   1");
      EXPECT_EQ(LogLine(log, L"Files not copied:"), L"Files not copied:   0");
      EXPECT_EQ(LogLine(log, L"Folders not read:"), L"Folders not read:   1");
      EXPECT_NE(log.find(L"        " + earlier + L"\\  " + reason + L"\r\n"), std::wstring::npos) << Narrow(log);
      // Below a selected folder it is passed over by rule, and named so.
      EXPECT_EQ(LogLine(log, L"Folders passed over"), L"Folders passed over (not part of a backup, no failure):   1");
      EXPECT_NE(log.find(L"        " + m_source + L"mine\\old\\  " + reason + L"\r\n"), std::wstring::npos);
      EXPECT_EQ(ReadBytes(Mirror(target, m_source) + L"mine\\letter.txt"), "a letter");
      EXPECT_FALSE(Exists(Mirror(target, m_source) + L"mine\\old\\copy.txt"));
    }
    {
      // The same folder without the selected earlier backup: the run now succeeds, which shows
      // that the one passed over was not the cause of the failure.
      const StoredProject project = Scheduled({{m_source + L"mine", false, 2}});
      const std::wstring target = m_destination + L"Mine" + Suffix(road);
      EXPECT_EQ(Run(road, project, target), kScheduleRunSucceeded);
      const std::wstring log = LogText(project.key);
      EXPECT_EQ(LogLine(log, L"Files not copied:"), L"Files not copied:   0");
      EXPECT_NE(log.find(L"Result:   The backup is complete."), std::wstring::npos) << Narrow(log);
      EXPECT_NE(log.find(L"        " + m_source + L"mine\\old\\  " + reason + L"\r\n"), std::wstring::npos);
    }
  }
}

TEST_F(ScheduleNames, ASelectedProtectedSystemFolderIsNamedWhileSuchFoldersAreHidden)
{
  // The shell of the test prefix hides protected operating-system files.
  const std::wstring protectedFolder = m_source + L"system";
  WriteBytes(protectedFolder + L"\\inside.txt", "inside");
  // Both attributes together make a folder a protected one. They are set after the file has been
  // written into it.
  ASSERT_TRUE(SetFileAttributesW(protectedFolder.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  const std::wstring reason =
      L"(this folder is a protected operating system folder, which is hidden and never backed up)";
  for (Road road : kRoads) {
    SCOPED_TRACE(NameOf(road));
    const StoredProject project = Scheduled({{protectedFolder, false, 2}});
    const std::wstring target = m_destination + L"System" + Suffix(road);
    EXPECT_EQ(Run(road, project, target), kScheduleRunFailed);
    const std::wstring log = LogText(project.key);
    EXPECT_EQ(LogLine(log, L"Files not copied:"), L"Files not copied:   0");
    EXPECT_EQ(LogLine(log, L"Folders not read:"), L"Folders not read:   1");
    EXPECT_NE(log.find(L"        " + protectedFolder + L"\\  " + reason + L"\r\n"), std::wstring::npos) << Narrow(log);
  }
  // The loop above uses no ASSERT, so this line is reached even when a check in it fails, and the
  // folder does not stay hidden.
  SetFileAttributesW(protectedFolder.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ScheduleNames, LinksAndEarlierBackupsBelowASelectedFolderArePassedOverAndNamedOnce)
{
  const std::wstring sel = m_source + L"sel4";
  WriteBytes(sel + L"\\p.txt", "p");
  // Lies beside the selected folder, not below it, so q.txt can be reached from there through the
  // link alone.
  WriteBytes(m_source + L"real2\\q.txt", "q");
  ASSERT_TRUE(host_links::MakeLink(sel + L"\\inner", m_source + L"real2"));
  // If the link did not show as a reparse point, the run would see an ordinary folder, and the
  // first row would fail for a reason of the set-up.
  ASSERT_EQ(GetFileAttributesW((sel + L"\\inner").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT,
            static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  WriteBytes(sel + L"\\old\\TovBackupedFlag", "");
  WriteBytes(sel + L"\\old\\copy.txt", "an old copy");
  // Three levels down, below folders that hold no files of their own, so the rule is tested at
  // depth too.
  WriteBytes(sel + L"\\one\\two\\three\\TovBackupedFlag", "");
  WriteBytes(sel + L"\\one\\two\\three\\deep.txt", "a deep old copy");
  const std::wstring linkReason = L"(a link to another folder: links below a selected folder are not followed)";
  const std::wstring backupReason = L"(this folder holds an earlier backup, which is never backed up again)";
  const struct {
    const char* what;
    std::vector<Named> named;
    std::vector<std::pair<std::wstring, std::wstring>> passedOver;  // path, reason
    std::vector<std::wstring> mirrored;                             // below the source
  } cases[] = {
      {"the folder selected",
       {{sel, false, 2}},
       {{sel + L"\\inner\\", linkReason},
        {sel + L"\\old\\", backupReason},
        {sel + L"\\one\\two\\three\\", backupReason}},
       {L"sel4\\p.txt"}},
      // The link itself selected is the selection: it is followed.
      {"the link selected", {{sel + L"\\inner", false, 2}}, {}, {L"sel4\\inner\\q.txt"}},
  };
  for (const auto& row : cases) {
    for (Road road : kRoads) {
      SCOPED_TRACE(std::string(row.what) + " by the " + NameOf(road));
      const StoredProject project = Scheduled(row.named);
      const std::wstring target = m_destination + L"Links" + std::to_wstring(&row - cases) + Suffix(road);
      EXPECT_EQ(Run(road, project, target), kScheduleRunSucceeded) << "what is passed over is no failure";
      const std::wstring log = LogText(project.key);
      EXPECT_NE(log.find(L"Result:   The backup is complete."), std::wstring::npos) << Narrow(log);
      EXPECT_EQ(LogLine(log, L"Files copied:"), L"Files copied:   1");
      EXPECT_EQ(LogLine(log, L"Files not copied:"), L"Files not copied:   0");
      EXPECT_EQ(LogLine(log, L"Folders not read:"), L"");
      // The label is just the start of the line; LogLine returns it whole, with the count at its
      // end: 3 for the first row.
      EXPECT_EQ(LogLine(log, L"Folders passed over"),
                row.passedOver.empty() ? L""
                                       : L"Folders passed over (not part of a backup, no failure):   " +
                                             std::to_wstring(row.passedOver.size()));
      for (const auto& [path, reason] : row.passedOver) {
        const std::wstring line = L"        " + path + L"  " + reason + L"\r\n";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::wstring::npos) << Narrow(line) << Narrow(log);
        // Searches on from one character past the first match. If there was none, at + 1 wraps
        // round to 0, this search finds nothing either, and the check above alone reports the
        // failure.
        EXPECT_EQ(log.find(line, at + 1), std::wstring::npos) << "named once";
      }
      std::vector<std::wstring> mirrored;
      // Lists from the drive's folder and not from the mirror of the selection, so a file copied
      // to another place below it would show too.
      for (const auto& file : SpelledTree(target + L"\\W"))
        mirrored.push_back(file.first);
      std::vector<std::wstring> expected;
      // The tree's names start below the drive, so the source's path without its first three
      // characters goes before each expected name.
      for (const std::wstring& file : row.mirrored)
        expected.push_back(m_source.substr(3) + file);
      EXPECT_EQ(mirrored, expected);
    }
  }
  ASSERT_TRUE(host_links::RemoveLinksBelow(m_source));
}

TEST_F(ScheduleNames, ADestinationWhoseFolderNamesHoldACharacterNoNameCanIsRefusedBeforeAnythingIsMade)
{
  WriteBytes(m_source + L"docs\\letter.txt", "a letter");
  // One project serves all rows, so the last row passes only if its log no longer holds the
  // refusals of the runs before it.
  const StoredProject project = Scheduled({{m_source + L"docs", false, 2}});
  const struct {
    const char* what;
    // Joined to the destination as typed, so the first row has a second drive's colon in the
    // middle of the path.
    std::wstring folder;  // below the destination
    bool refused;
  } cases[] = {
      {"another drive typed after the default", L"D:\\Backups", true},
      {"a colon in the last name", L"To:Day", true},
      {"a star", L"now*", true},
      {"a bar in a middle name", L"a|b\\Backups", true},
      {"dots and blanks fit", L"a.b c\\Backups", false},
  };
  for (const auto& row : cases) {
    for (Road road : kRoads) {
      SCOPED_TRACE(std::string(row.what) + " by the " + NameOf(road));
      // Fresh for each run, because the last check asks whether this folder was made. Its own name
      // is valid, so a run that made folders one by one before checking the whole path would leave
      // it behind.
      const std::wstring destination = m_destination + L"Typed" + std::to_wstring(&row - cases) + Suffix(road);
      const std::wstring target = destination + L"\\" + row.folder;
      EXPECT_EQ(Run(road, project, target), row.refused ? kScheduleRunFailed : kScheduleRunSucceeded);
      const std::wstring log = LogText(project.key);
      // Compares two truth values, so the row that fits must also be free of the refusal's text.
      EXPECT_EQ(log.find(L"no folder can have") != std::wstring::npos, row.refused) << Narrow(log);
      // Nothing was made: not the destination, nor a folder of part of the name.
      EXPECT_EQ(Exists(destination), !row.refused);
    }
  }
}
