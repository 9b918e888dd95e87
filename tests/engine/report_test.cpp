// The backup report and the file list, byte for byte from fixed inputs. No
// application object runs here, so every caption (a UI text) is empty.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <vector>

#include "BackupSetFile.h"
#include "EngineTestKit.h"
#include "Format.h"
#include "Reports.h"
#include "UiTextIds.h"

using namespace testkit;

namespace {

// Copies the memory of the characters as it stands, two bytes each on Windows with the low byte
// first, so "A" becomes 41 00. The terminator is left out and no byte order mark is put in front;
// the callers add FF FE themselves.
std::string Utf16(const std::wstring& text)
{
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// The expected time comes from the engine's own formatter, so these tests check where a time
// stands in a report and not how it is spelled.
std::wstring Time(const FILETIME& time)
{
  wchar_t text[kFormatBufferChars] = L"";
  FormatFileTime(time, text);
  return text;
}

// The zero after the month is the day of the week, which SystemTimeToFileTime ignores. The date
// must exist, because the result of the conversion is not looked at and the caller gets whatever
// stands in the time.
FILETIME MakeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
  SYSTEMTIME system = {year, month, 0, day, hour, minute, 0, 0};
  FILETIME time;
  SystemTimeToFileTime(&system, &time);
  return time;
}

TEST(BackupReportTest, LinesPaddingAndClosingRule)
{
  std::wstring folder = FreshFolder(L'D');
  BackupResultRecord record;
  wcscpy(record.backupName, L"15.01.2009");
  wcscpy(record.targetFolder, L"E:\\Backups\\15.01.2009");
  record.startTime = MakeTime(2009, 1, 15, 10, 20);
  record.endTime = MakeTime(2009, 1, 15, 10, 25);
  record.diskCount = 2;
  record.copied = 12;
  record.failed = 1;
  // The list of failed files holds pointers and not texts, so the path has to outlive the record;
  // a literal does.
  const wchar_t* failed = L"C:\\Docs\\locked.doc";
  record.failedFiles.push_back(failed);
  ASSERT_EQ(WriteBackupReportW((folder + L"BackupReport.txt").c_str(), record), 1);

  std::wstring rule(146, L'-');
  // With empty captions, what is left of each line is its indent and its value: six blanks for a
  // field, eight for the path of a failed file. The closing rule is followed by a lone line feed
  // and then a full line end, unlike the opening rule, so the two cannot be built from one shared
  // text.
  std::wstring expected = rule + L"\r\n" + L"\r\n" + L"      15.01.2009\r\n" + L"      E:\\Backups\\15.01.2009\r\n" +
                          L"      " + Time(record.startTime) + L"\r\n" + L"      2\r\n" + L"      12\r\n" +
                          L"      1\r\n" + L"        C:\\Docs\\locked.doc\r\n" + L"      " + Time(record.endTime) +
                          L"\r\n" + rule + L"\n\r\n";
  // FF FE is the byte order mark of little-endian UTF-16. The whole file is compared, so a changed
  // blank or line end anywhere fails here.
  EXPECT_EQ(ReadBytes(folder + L"BackupReport.txt"), "\xFF\xFE" + Utf16(expected));

  ASSERT_EQ(WriteBackupReportA((folder + L"ansi.txt").c_str(), record), 1);
  std::string ansi = ReadBytes(folder + L"ansi.txt");
  // 148 bytes are the 146 dashes and the two of the line end. That the file begins with them also
  // shows that the narrow report carries no byte order mark.
  EXPECT_EQ(ansi.substr(0, 148), std::string(146, '-') + "\r\n");
  EXPECT_EQ(ansi.substr(ansi.size() - 148), std::string(146, '-') + "\r\n");  // no line feed of its own
}

// The file count is written even when it is 0, while a folder count appears only when there are
// folders to name. In the case "both" the record's failed number is 2, yet the report shows 1 for
// files and 1 for folders. Folders passed over are not part of that number: with failed at 0, two
// of them still give a count of 2 and their paths.
TEST(BackupReportTest, FoldersAreCountedApartFromFilesAndPassedOverFoldersNamedWithoutFailure)
{
  const std::wstring folder = FreshFolder(L'D');
  const std::wstring rule(146, L'-');
  // The record's times are left unset below, and the report is expected to show them as a zero
  // FILETIME. The 1 and the 4 are the disk count and the copied count that every row shares.
  const std::wstring head =
      rule + L"\r\n\r\n      Photos\r\n      E:\\Photos\r\n      " + Time(FILETIME{}) + L"\r\n      1\r\n      4\r\n";
  const std::wstring tail = L"      " + Time(FILETIME{}) + L"\r\n" + rule + L"\n\r\n";
  const wchar_t* locked = L"C:\\Docs\\locked.doc";
  // A row gives just the lines between the copied count and the end time. The two blanks after a
  // folder's path are followed by nothing because the text of its reason is empty here.
  const struct {
    const char* what;
    std::vector<const wchar_t*> files;
    std::vector<std::wstring> unread;
    std::vector<std::wstring> passedOver;
    std::wstring middle;  // after the copied count, before the end time
  } cases[] = {
      {"nothing failed", {}, {}, {}, L"      0\r\n"},
      {"a file", {locked}, {}, {}, L"      1\r\n        C:\\Docs\\locked.doc\r\n"},
      {"a folder not read", {}, {L"C:\\Closed\\"}, {}, L"      0\r\n      1\r\n        C:\\Closed\\  \r\n"},
      {"both",
       {locked},
       {L"C:\\Closed\\"},
       {},
       L"      1\r\n        C:\\Docs\\locked.doc\r\n      1\r\n        C:\\Closed\\  \r\n"},
      {"passed over only",
       {},
       {},
       {L"C:\\Sel\\inner\\", L"C:\\Sel\\old\\"},
       L"      0\r\n      2\r\n        C:\\Sel\\inner\\  \r\n        C:\\Sel\\old\\  \r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // A new record for each row keeps the lists of one case out of the next.
    BackupResultRecord record;
    wcscpy(record.backupName, L"Photos");
    wcscpy(record.targetFolder, L"E:\\Photos");
    record.diskCount = 1;
    record.copied = 4;
    record.failedFiles = row.files;
    for (const std::wstring& path : row.unread)
      record.failedFolders.push_back({path, kFolderUnlistedText});
    for (const std::wstring& path : row.passedOver)
      record.passedOverFolders.push_back({path, kFolderLinkText});
    // Files and unread folders are added up here, so the report has to take the folders out again
    // to print the number of files.
    record.failed = static_cast<int32_t>(row.files.size() + row.unread.size());
    // Every row writes to the same name, so the comparison of all bytes also shows that a report
    // replaces the earlier one and is not appended to it.
    ASSERT_EQ(WriteBackupReportW((folder + L"BackupReport.txt").c_str(), record), 1);
    EXPECT_EQ(ReadBytes(folder + L"BackupReport.txt"), "\xFF\xFE" + Utf16(head + row.middle + tail));
  }
}

TEST(FileListTest, ColumnsArePaddedAndLongNamesWrittenWhole)
{
  std::wstring folder = FreshFolder(L'S');
  std::wstring shortName = folder + L"a.txt";
  // 41 characters and the 4 of ".txt" make 45, five more than the 40 of the name column.
  std::wstring longName = folder + std::wstring(41, L'n') + L".txt";  // 45 characters
  WriteBytes(shortName, "12345");
  WriteBytes(longName, "1");
  FILETIME written = MakeTime(2009, 1, 15, 10, 20);
  for (const auto& path : {shortName, longName}) {
    // Write access is what SetFileTime needs. The handle closes at the end of each turn, before
    // the lists are built from the files, and the two null times leave creation and last access as
    // they are.
    const CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    SetFileTime(file.Get(), nullptr, nullptr, &written);
  }
  TestLists lists;
  lists.Add({shortName, longName});
  std::wstring report = FreshFolder(L'D') + L"FileList.txt";
  ASSERT_EQ(WriteFileListW(report.c_str(), lists.lists), 1);

  wchar_t local[kFormatBufferChars] = L"";
  FormatFileTimeLocal(written, local);
  // Fills up but never cuts: "a.txt" gets 35 blanks to reach 40, while the name of 45 characters
  // comes back unchanged, and its size then follows without a blank between them.
  auto pad = [](std::wstring text, size_t width) {
    return text.size() < width ? text + std::wstring(width - text.size(), L' ') : text;
  };
  wchar_t five[MAX_PATH], one[MAX_PATH];
  FormatByteSize(5, five);
  FormatByteSize(1, one);
  // The folder keeps its closing backslash, as the last column of the list shows it.
  std::wstring dir = folder.substr(0, folder.size());
  // The heading line is three empty captions padded to 36, 11 and 27, then one more blank. The
  // rows use other widths, 40, 15 and 40, so the folder begins at character 95 when the name fits
  // its column.
  std::wstring expected = std::wstring(36, L' ') + std::wstring(11, L' ') + std::wstring(27, L' ') + L" \r\n" +
                          std::wstring(146, L'-') + L"\r\n" + pad(L"a.txt", 40) + pad(five, 15) + pad(local, 40) + dir +
                          L"\r\n" + std::wstring(41, L'n') + L".txt" + pad(one, 15) + pad(local, 40) + dir + L"\r\n" +
                          std::wstring(146, L'-') + L"\r\n";
  EXPECT_EQ(ReadBytes(report), "\xFF\xFE" + Utf16(expected));
}

BackupSetRecord MakeSetRecord(const wchar_t* name, const wchar_t* saveTo, const FILETIME& time)
{
  BackupSetRecord record = {};
  wcscpy(record.projectName, name);
  wcscpy(record.saveTo, saveTo);
  // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
  // undefined.
  record.backupTime = static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return record;
}

// The time goes through the record's single 64-bit number and comes back as two halves, and
// CompareFileTime gives 0 when nothing was lost on the way. After the time line come a blank line
// and the note, whose text is empty here, which leaves three line ends in a row.
TEST(RestoreReportTest, NameFolderTimeBlankLineAndNote)
{
  FILETIME time = MakeTime(2009, 1, 15, 22, 5);
  BackupSetRecord record = MakeSetRecord(L"15.01.2009", L"E:\\Backups\\15.01.2009", time);
  RestoreReportFields fields = RestoreReportFieldsOf(record);
  EXPECT_EQ(CompareFileTime(&fields.backupTime, &time), 0);
  std::wstring folder = FreshFolder(L'D');
  ASSERT_EQ(WriteRestoreReportW((folder + L"Restore.txt").c_str(), fields), 1);
  std::wstring expected = L"   15.01.2009\r\n   E:\\Backups\\15.01.2009\r\n   " + Time(time) + L"\r\n\r\n\r\n";
  EXPECT_EQ(ReadBytes(folder + L"Restore.txt"), "\xFF\xFE" + Utf16(expected));
  ASSERT_EQ(WriteRestoreReportA((folder + L"ansi.txt").c_str(), fields), 1);
  // Each wide character is cut to one byte for the narrow report, which holds as long as the
  // formatted time is plain ASCII.
  std::wstring time8 = Time(time);
  EXPECT_EQ(ReadBytes(folder + L"ansi.txt"), "   15.01.2009\r\n   E:\\Backups\\15.01.2009\r\n   " +
                                                 std::string(time8.begin(), time8.end()) + "\r\n\r\n\r\n");
}

// The opener is a plain function pointer, so its lambda cannot capture anything and has to record
// into a global. Each step clears the list first.
std::vector<std::wstring> g_opened;
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
TEST(ReportOpenTest, OnlyAWrittenReportIsOpened)
{
  SetReportOpener([](const wchar_t* path) {
    g_opened.push_back(path);
    return 1;
  });
  BackupResultRecord record;
  g_opened.clear();
  ReportOutcome outcome;
  EXPECT_EQ(WriteBackupReportAndOpen(record, &outcome), 1);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], GetReportFolder() + L"BackupReport.txt");
  EXPECT_EQ(outcome.path, g_opened[0]);
  EXPECT_EQ(outcome.written, 1);
  EXPECT_EQ(outcome.opened, 1);
  // A report that cannot be written (its name is taken by a folder) stays closed.
  std::wstring blocked = GetReportFolder() + L"BackupReport.txt";
  // The file of the first half has to go first, because a folder cannot be created under a name
  // that a file holds.
  DeleteFileW(blocked.c_str());
  CreateDirectoryW(blocked.c_str(), nullptr);
  g_opened.clear();
  outcome = ReportOutcome();
  EXPECT_EQ(WriteBackupReportAndOpen(record, &outcome), 0);
  EXPECT_TRUE(g_opened.empty());
  // The path is reported even though nothing was written, so a caller can name the file that
  // failed.
  EXPECT_EQ(outcome.path, blocked);
  EXPECT_EQ(outcome.written, 0);
  EXPECT_EQ(outcome.opened, 0);
  // The later tests write reports of this name into the same folder, so the blocking folder must
  // not stay.
  RemoveDirectoryW(blocked.c_str());

  // The restore report that the backup history writes in place of a restore.
  BackupSetRecord set = MakeSetRecord(L"Mine", L"E:\\Mine", MakeTime(2010, 2, 3, 4, 5));
  std::wstring restore = GetReportFolder() + L"Restore.txt";
  g_opened.clear();
  EXPECT_EQ(WriteRestoreReportAndOpen(set), 1);
  EXPECT_EQ(g_opened, std::vector<std::wstring>{restore});
  EXPECT_NE(ReadBytes(restore).find(Utf16(L"E:\\Mine")), std::string::npos);
  DeleteFileW(restore.c_str());
  CreateDirectoryW(restore.c_str(), nullptr);
  g_opened.clear();
  EXPECT_EQ(WriteRestoreReportAndOpen(set), 0);
  EXPECT_TRUE(g_opened.empty());
  RemoveDirectoryW(restore.c_str());
  SetReportOpener(nullptr);
}

// A written report that nothing opens is told apart from one that was opened,
// for each report.
TEST(ReportOpenTest, AReportNothingOpensIsToldApart)
{
  // The opener answers 0, meaning nothing opened the report. Writing still counts as success, so
  // each function returns 1 and just the opened field tells the difference.
  SetReportOpener([](const wchar_t*) { return 0; });
  BackupResultRecord record;
  FoundFileLists lists;
  BackupSetRecord set = MakeSetRecord(L"Mine", L"E:\\Mine", MakeTime(2010, 2, 3, 4, 5));
  const struct {
    const wchar_t* name;
    std::function<int(ReportOutcome*)> write;
  } cases[] = {
      {L"BackupReport.txt", [&](ReportOutcome* o) { return WriteBackupReportAndOpen(record, o); }},
      {L"FileList.txt", [&](ReportOutcome* o) { return WriteFileListReportAndOpen(lists, o); }},
      {L"Restore.txt", [&](ReportOutcome* o) { return WriteRestoreReportAndOpen(set, o); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    ReportOutcome outcome;
    EXPECT_EQ(c.write(&outcome), 1);
    EXPECT_EQ(outcome.path, GetReportFolder() + c.name);
    EXPECT_EQ(outcome.written, 1);
    EXPECT_EQ(outcome.opened, 0);
  }
  SetReportOpener(nullptr);
}

// The shell opens a text report (the prefix gives ".txt" files to Notepad, as
// a Windows installation does).
TEST(ReportOpenTest, TheShellOpensATextReport)
{
  const std::wstring path = GetReportFolder() + L"BackupReport.txt";
  ASSERT_EQ(WriteBackupReportW(path.c_str(), BackupResultRecord()), 1);
  wchar_t program[MAX_PATH] = L"";
  // FindExecutableW reports success by a value above 32; smaller values are error codes.
  ASSERT_GT(reinterpret_cast<INT_PTR>(FindExecutableW(path.c_str(), nullptr, program)), 32);
  CharLowerW(program);
  EXPECT_NE(Narrow(program).find("notepad.exe"), std::string::npos) << Narrow(program);
  SHELLEXECUTEINFOW info = {sizeof(info)};
  // The first flag makes the shell hand over the process handle, which must then be closed here;
  // the second keeps an error box from holding up the test.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWMINNOACTIVE;
  ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
  ASSERT_NE(info.hProcess, nullptr);
  // Ending a process is not immediate, so the wait gives it up to ten seconds to be gone before
  // the handle is closed.
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hProcess);
}

}  // namespace
