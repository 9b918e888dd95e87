/*
 * Checks how backup set records are written to .DUD files, read back, listed by folder and
 * deleted. Write turns a BackupSetRecord into XML, Read fills a record from one file, and
 * LoadAllFrom goes through a folder, putting whole files in one list and, when given a second,
 * damaged ones in that. Tests of writing start from SampleRecord, while most tests of reading
 * compose the XML themselves to control its order, line breaks and damage. The reader takes the
 * elements in a fixed order, so the composed texts must keep that order to reach the later fields.
 */
#include "BackupSetFile.h"

#include "Format.h"
#include "SysUtil.h"
#include "TextUtil.h"
#include "StoreTestSupport.h"

#include <cwchar>
#include <memory>

namespace {

const GUID kDriveE = {0x0F1E2D3C, 0x4B5A, 0x6978, {0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0}};

// Keeps the record, whose texts are fixed arrays, on the heap instead of the test's stack.
std::unique_ptr<BackupSetRecord> NewRecord() { return std::unique_ptr<BackupSetRecord>(new BackupSetRecord()); }

// wcscpy does not check sizes, so each text must fit its array with its terminator; projectName
// has 32 units, and the name here takes 15 plus one. A changed value also changes the bytes
// compared with backupset.DUD.
std::unique_ptr<BackupSetRecord> SampleRecord()
{
  auto r = NewRecord();
  wcscpy(r->projectName, L"Fotos & <Musik>");
  wcscpy(r->guidText, L"{11111111-2222-3333-4444-555555555555}");
  // The largest unsigned 32-bit value is 4294967295, so a size that went through 32 bits anywhere
  // would come back different.
  r->totalSize = 5000000000LL;  // past 32 bits
  r->totalFileCount = 1234;
  r->backupTime = 134105346000000000LL;
  r->backupType = 2;
  r->backupProject = 1;
  wcscpy(r->comment, L"line one\r\nline \u00E9 two");
  wcscpy(r->saveTo, L"E:\\Backup\\Fotos");
  wcscpy(r->destDudFile, L"E:\\Backup\\Fotos\\261214053000.DUD");
  // Slots count from A at 0, so 4 is drive E.
  r->driveGuids[4] = kDriveE;
  return r;
}

TEST(BackupSetFileWrite, WritesTheBytesTheRestoreProgramReads)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"261214053000.DUD");
  CBackupSetFile file;
  ASSERT_EQ(file.Write(*SampleRecord(), path.c_str()), 1);
  ExpectGoldenBytes(path, L"backupset.DUD");
}

TEST(BackupSetFileWrite, RoundTripKeepsEveryStoredField)
{
  TestFolder folder;
  // The file name has a character outside Latin-1, so the path must stay UTF-16 on its way to the
  // file system and into sourcePath.
  const std::wstring path = folder.File(L"\u65E5.DUD");
  auto written = SampleRecord();
  CBackupSetFile file;
  ASSERT_EQ(file.Write(*written, path.c_str()), 1);
  auto read = NewRecord();
  ASSERT_EQ(file.Read(path.c_str(), *read), 1);
  EXPECT_STREQ(read->projectName, written->projectName);
  EXPECT_STREQ(read->guidText, written->guidText);
  EXPECT_STREQ(read->comment, written->comment);
  EXPECT_STREQ(read->saveTo, written->saveTo);
  EXPECT_STREQ(read->destDudFile, written->destDudFile);
  // sourcePath is not stored in the file: Read sets it to the path it was given.
  EXPECT_STREQ(read->sourcePath, path.c_str());
  EXPECT_EQ(read->totalSize, written->totalSize);
  EXPECT_EQ(read->totalFileCount, 1234);
  EXPECT_EQ(read->backupTime, written->backupTime);
  EXPECT_EQ(read->backupType, 2);
  EXPECT_EQ(read->backupProject, 1);
  EXPECT_TRUE(IsEqualGUID(read->driveGuids[4], kDriveE));
  EXPECT_TRUE(IsEqualGUID(read->driveGuids[3], GUID{}));
}

// With an empty guidText, Write puts a new GUID into the file and leaves the caller's record
// empty. The same record written twice therefore gives two different identities, which the loop
// collects from the file by reading it back.
TEST(BackupSetFileWrite, EmptyGuidGetsANewOneAtEveryWrite)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"a.DUD");
  auto record = SampleRecord();
  record->guidText[0] = L'\0';
  CBackupSetFile file;
  std::wstring seen[2];
  for (std::wstring& guid : seen) {
    ASSERT_EQ(file.Write(*record, path.c_str()), 1);
    EXPECT_EQ(record->guidText[0], L'\0');
    auto read = NewRecord();
    ASSERT_EQ(file.Read(path.c_str(), *read), 1);
    guid = read->guidText;
    EXPECT_TRUE(IsWellFormedGuidText(guid.c_str(), guid.size())) << guid.c_str();
  }
  EXPECT_NE(seen[0], seen[1]);
}

TEST(BackupSetFileWrite, FailedWriteReportsZeroAndKeepsTheEarlierFile)
{
  TestFolder folder;
  CBackupSetFile file;
  // The parent folder does not exist, so this is a failure to create the file; the read-only file
  // below is a failure to replace one.
  EXPECT_EQ(file.Write(*SampleRecord(), folder.File(L"missing\\a.DUD").c_str()), 0);
  const std::wstring locked = folder.File(L"locked.DUD");
  ASSERT_TRUE(WriteBytes(locked, "old"));
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(file.Write(*SampleRecord(), locked.c_str()), 0);
  EXPECT_EQ(ReadBytes(locked), "old");
}

struct CommentCase {
  const char* stored;  // the COMMENT element as it lies in the file
  const wchar_t* read;
};

// Two line feeds make one CR LF, and a line feed left over makes one as well: three are a pair and
// a single, so two breaks. CR and LF given as character references are not normalised by an XML
// parser, so they arrive as a real CR LF and must count as one break.
const CommentCase kComments[] = {
    {"a\n\nb", L"a\r\nb"},       {"a\nb", L"a\r\nb"}, {"a&#xD;&#xA;b", L"a\r\nb"},
    {"a\n\n\nb", L"a\r\n\r\nb"}, {"\n", L"\r\n"},     {"&amp;&lt;", L"&<"},
};

// The arguments go in unescaped, so a caller can pass entities or line feeds exactly as they
// should lie in the file. The tail starts at SAVETO, the element that follows COMMENT.
std::string BackupSetText(const std::string& guid, const std::string& comment, const std::string& tail)
{
  return "<?xml version=\"1.0\"?>\n<BACKUPSET><BACKUP GUID=\"" + guid +
         "\"><PASSWORD/><PROJECTNAME>p</PROJECTNAME><COMMENT>" + comment + "</COMMENT>" + tail +
         "</BACKUP></BACKUPSET>\n";
}

// Holds the elements from SAVETO to the end in the order the reader expects, so a test can vary
// the GUID or the comment and still have the later fields read.
const char kFullTail[] =
    "<SAVETO>E:\\</SAVETO><TOTALSIZE>10</TOTALSIZE><TOTALFILENUM>2</TOTALFILENUM>"
    "<BACKUPTYPE>0</BACKUPTYPE><BACKUPPROJECT>2</BACKUPPROJECT><SAVEINHD>0</SAVEINHD>"
    "<BACKUPTIME>77</BACKUPTIME><DestDUDFile>E:\\x.DUD</DestDUDFile><DriveInfo/>";

TEST(BackupSetFileRead, CommentLineBreaks)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"c.DUD");
  CBackupSetFile file;
  for (const CommentCase& c : kComments) {
    ASSERT_TRUE(WriteBytes(path, BackupSetText("{G}", c.stored, kFullTail)));
    auto read = NewRecord();
    ASSERT_EQ(file.Read(path.c_str(), *read), 1);
    EXPECT_STREQ(read->comment, c.read) << c.stored;
  }
}

TEST(BackupSetFileRead, ExpansionAndLongValuesStayInsideTheirFields)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"long.DUD");
  // Single line feeds grow by one character each when they become CR LF.
  std::string comment;
  // 500 lines of 3 characters are 1500 as stored and would be 2000 with CR LF, well past the
  // field.
  for (int i = 0; i < 500; ++i)
    comment += "ab\n";
  const std::string guid(400, 'G');
  ASSERT_TRUE(WriteBytes(path, BackupSetText(guid, comment, kFullTail)));
  auto read = NewRecord();
  CBackupSetFile file;
  ASSERT_EQ(file.Read(path.c_str(), *read), 1);
  // Each line becomes 4 units: 255 lines give 1020, and "ab" of the next gives 1022. One more unit
  // would be a CR without its LF, so the text ends there.
  EXPECT_EQ(wcslen(read->comment), 1022u);  // whole CR LF pairs only
  // 400 letters are cut to 127, which leaves room for the terminator.
  EXPECT_EQ(wcslen(read->guidText), 127u);
  // BACKUPTIME comes after both long values, so reading went on past them and the cut texts did
  // not spill into this field.
  EXPECT_EQ(read->backupTime, 77);
}

TEST(BackupSetFileRead, ANameCutToItsFieldKeepsSurrogatePairsWhole)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"pair.DUD");
  auto record = NewRecord();
  // 30 letters, then a pair that would straddle the 31-unit cut.
  const std::wstring name = std::wstring(30, L'a') + L"\xD83D\xDE00" + L"b";
  // A size of 32 leaves 31 units before the terminator. The 30 letters and the first half of the
  // pair would fill them exactly, so the whole pair is dropped and 30 remain.
  CopyTextCut(record->projectName, 32, name.c_str());
  EXPECT_EQ(std::wstring(record->projectName), std::wstring(30, L'a')) << "the writer's field";
  // A file written elsewhere with the whole name is cut the same way.
  wcscpy(record->projectName, L"x");
  // The record's own field cannot hold the long name, so a file with the name "x" is written first
  // and its bytes are changed afterwards.
  CBackupSetFile file;
  ASSERT_TRUE(file.Write(*record, path.c_str()));
  std::string bytes = ReadBytes(path);
  const size_t at = bytes.find("<PROJECTNAME>x</PROJECTNAME>");
  ASSERT_NE(at, std::string::npos);
  // 28 is the length of the element found: 13 for the start tag, 1 for x, 14 for the end tag. The
  // four bytes are the same pair in UTF-8 (U+1F600). The b has its own literal because a hex
  // escape would take it as another digit.
  bytes.replace(at, 28, "<PROJECTNAME>" + std::string(30, 'a') + "\xF0\x9F\x98\x80" + "b</PROJECTNAME>");
  ASSERT_TRUE(WriteBytes(path, bytes));
  auto read = NewRecord();
  ASSERT_EQ(file.Read(path.c_str(), *read), 1);
  EXPECT_EQ(std::wstring(read->projectName), std::wstring(30, L'a'));
}

// NEXT is merged although it is not called BACKUP, while OTHER, with an empty GUID and no
// PASSWORD, adds nothing. Values of the second element replace those of the first where they are
// present and not empty.
TEST(BackupSetFileRead, TwoBackupElementsMergeIntoOneRecord)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"two.DUD");
  const std::string text =
      "<BACKUPSET><BACKUP GUID=\"{first}\"><PASSWORD/><PROJECTNAME>one</PROJECTNAME>"
      "<COMMENT>c1</COMMENT><SAVETO>D:\\</SAVETO></BACKUP>"
      "<OTHER GUID=\"\"><PROJECTNAME>ignored</PROJECTNAME></OTHER>"
      "<NEXT GUID=\"{second}\"><PASSWORD/><PROJECTNAME>two</PROJECTNAME><COMMENT/></NEXT>"
      "</BACKUPSET>";
  ASSERT_TRUE(WriteBytes(path, text));
  auto read = NewRecord();
  CBackupSetFile file;
  ASSERT_EQ(file.Read(path.c_str(), *read), 1);
  EXPECT_STREQ(read->guidText, L"{second}");
  EXPECT_STREQ(read->projectName, L"two");
  EXPECT_STREQ(read->comment, L"c1");   // an empty value keeps the earlier one
  EXPECT_STREQ(read->saveTo, L"D:\\");  // the second stopped before SAVETO
}

// TOTALFILENUM is left out of the tail. TOTALSIZE before it is read, while BACKUPTYPE after it is
// present in the file but not taken, so the 9 set beforehand stays.
TEST(BackupSetFileRead, AMissingElementStopsTheFieldsAfterIt)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"part.DUD");
  ASSERT_TRUE(WriteBytes(path, BackupSetText("{G}", "c",
                                             "<SAVETO>E:\\</SAVETO><TOTALSIZE>10</TOTALSIZE>"
                                             "<BACKUPTYPE>2</BACKUPTYPE>")));
  auto read = NewRecord();
  read->backupType = 9;
  read->savedInHd = 5;
  CBackupSetFile file;
  ASSERT_EQ(file.Read(path.c_str(), *read), 1);
  EXPECT_EQ(read->totalSize, 10);
  EXPECT_EQ(read->backupType, 9);  // after the missing TOTALFILENUM
  // Unlike backupType, this field does not keep its earlier value: it is 0 after the read although
  // the file has no SAVEINHD.
  EXPECT_EQ(read->savedInHd, 0);
}

TEST(BackupSetFileRead, UnreadableFilesGiveZeroAndOnlyTheSourcePath)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"bad.DUD");
  CBackupSetFile file;
  // The last text breaks off inside PROJECTNAME; the partial "cut" must not reach the record.
  const char* broken[] = {"", "\x01\x02\x03", "<BACKUPSET><BACKUP GUID=\"x\"><PROJECTNAME>cut"};
  for (const char* bytes : broken) {
    ASSERT_TRUE(WriteBytes(path, bytes));
    auto read = NewRecord();
    EXPECT_EQ(file.Read(path.c_str(), *read), 0);
    EXPECT_STREQ(read->sourcePath, path.c_str());
    EXPECT_EQ(read->projectName[0], L'\0');
  }
  auto read = NewRecord();
  EXPECT_EQ(file.Read(nullptr, *read), 0);
  EXPECT_EQ(file.Read(L"", *read), 0);
}

TEST(BackupSetFileLoadAll, ListsTheReadableFilesOfAFolder)
{
  TestFolder folder;
  CBackupSetFile file;
  std::deque<BackupSetRecord> records;
  // An existing folder without sets is a success with an empty list; a missing folder, below,
  // gives 0.
  EXPECT_EQ(file.LoadAllFrom(folder.Path().c_str(), records), 1);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(file.LoadAllFrom(folder.File(L"missing").c_str(), records), 0);

  ASSERT_EQ(file.Write(*SampleRecord(), folder.File(L"good.DUD").c_str()), 1);
  ASSERT_TRUE(WriteBytes(folder.File(L"broken.DUD"), "<BACKUPSET"));
  ASSERT_TRUE(WriteBytes(folder.File(L"other.txt"), "<BACKUPSET/>"));
  ASSERT_EQ(file.LoadAllFrom(folder.Path().c_str(), records), 1);
  ASSERT_EQ(records.size(), 1u);
  // foundPath is where the listing met the file, unlike destDudFile, which is a text stored in it.
  EXPECT_STREQ(records[0].foundPath, folder.File(L"good.DUD").c_str());
  EXPECT_STREQ(records[0].projectName, L"Fotos & <Musik>");

  BackupSetRecord& first = records[0];
  EXPECT_TRUE(BackupSetRecord::DeleteFile(first));
  EXPECT_FALSE(FileExistsAt(folder.File(L"good.DUD")));
}

// A history file as the user's disk may hold it, and what the history makes
// of it: listed whole, or listed as damaged with what could be read of it
// (never a text cut by the damage), or no record at all.
struct DamageCase {
  const char* name;
  std::string bytes;  // empty with folder: a folder named like a record
  bool folder;
  int whole;    // records listed whole
  int damaged;  // records listed as damaged
  // May be 1 for a file that is listed as damaged: XML that parses but has no backup, or lacks
  // later fields, satisfies Read and still does not count as whole.
  int read;     // what Read alone gives
  // This text and the three below are expected in whichever list holds the record; empty means
  // nothing was recovered. With no record listed they are not compared.
  const wchar_t* projectName;
  const wchar_t* guidText;
  const wchar_t* saveTo;
  const wchar_t* destDudFile;
};

// The bytes of a whole file up to (not with) the first occurrence of marker
// plus extra bytes of it.
std::string CutAt(const std::string& whole, const char* marker, size_t extra)
{
  // The marker's own length counts towards extra: 12 from "<SAVETO>" keeps its 8 characters and 4
  // of the folder, and 12 from "GUID=" keeps the quote and 6 characters of the GUID. A marker that
  // is not found gives an empty text.
  const size_t at = whole.find(marker);
  return at == std::string::npos ? std::string() : whole.substr(0, at + extra);
}

TEST(BackupSetFileLoadAll, AFileThatDoesNotReadWholeIsListedAsDamagedWithWhatCanBeRead)
{
  TestFolder source;
  ASSERT_EQ(CBackupSetFile().Write(*SampleRecord(), source.File(L"whole.DUD").c_str()), 1);
  const std::string whole = ReadBytes(source.File(L"whole.DUD"));
  ASSERT_GT(whole.size(), 1000u);
  const wchar_t* kName = L"Fotos & <Musik>";
  const wchar_t* kGuid = L"{11111111-2222-3333-4444-555555555555}";
  const wchar_t* kSaveTo = L"E:\\Backup\\Fotos";
  const wchar_t* kSetFile = L"E:\\Backup\\Fotos\\261214053000.DUD";
  const std::string missingFields =
      "<?xml version=\"1.0\"?>\n<BACKUPSET><BACKUP GUID=\"{22222222-2222-3333-4444-555555555555}\"><PASSWORD/>"
      "<PROJECTNAME>Half</PROJECTNAME><COMMENT/><SAVETO>F:\\Half\\</SAVETO></BACKUP></BACKUPSET>";
  // The numbers are whole, damaged and read, in that order. A damaged file gives up a value only
  // when it was complete before the cut: the cut inside the folder keeps name and GUID but leaves
  // saveTo empty, though 4 of its characters are there. A cut in the last end tag loses no text,
  // yet Read gives 0 because the XML does not parse.
  const DamageCase cases[] = {
      {"whole", whole, false, 1, 0, 1, kName, kGuid, kSaveTo, kSetFile},
      // The drive identities take most of the file: a cut at half lies in them.
      {"cut at half", whole.substr(0, whole.size() / 2), false, 0, 1, 0, kName, kGuid, kSaveTo, kSetFile},
      {"cut in the last end tag", CutAt(whole, "</BACKUPSET>", 5), false, 0, 1, 0, kName, kGuid, kSaveTo, kSetFile},
      {"cut inside the folder", CutAt(whole, "<SAVETO>", 12), false, 0, 1, 0, kName, kGuid, L"", L""},
      {"cut inside the GUID", CutAt(whole, "GUID=", 12), false, 0, 1, 0, L"", L"", L"", L""},
      {"cut after one byte", whole.substr(0, 1), false, 0, 1, 0, L"", L"", L"", L""},
      {"empty", "", false, 0, 1, 0, L"", L"", L"", L""},
      {"not XML", "This is not a backup set.\r\n\x01\x02\xFF", false, 0, 1, 0, L"", L"", L"", L""},
      {"XML without a backup", "<?xml version=\"1.0\"?>\n<BACKUPSET/>", false, 0, 1, 1, L"", L"", L"", L""},
      {"a backup without its later fields", missingFields, false, 0, 1, 1, L"Half",
       L"{22222222-2222-3333-4444-555555555555}", L"F:\\Half\\", L""},
      {"a folder named like a record", "", true, 0, 0, 0, L"", L"", L"", L""},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so the counts below concern one file.
    TestFolder folder;
    const std::wstring path = folder.File(L"261214053000.DUD");
    if (c.folder) {
      ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
      // The file inside shows later that neither listing nor reading touched a folder that merely
      // has a record's name.
      ASSERT_TRUE(WriteBytes(path + L"\\inside.txt", "kept"));
    } else {
      ASSERT_TRUE(WriteBytes(path, c.bytes));
    }
    std::deque<BackupSetRecord> records;
    std::deque<BackupSetRecord> damaged;
    CBackupSetFile file;
    ASSERT_EQ(file.LoadAllFrom(folder.Path().c_str(), records, &damaged), 1);
    EXPECT_EQ(static_cast<int>(records.size()), c.whole);
    ASSERT_EQ(static_cast<int>(damaged.size()), c.damaged);
    // A file lands in one list at most, so the first record of whichever is filled is the one to
    // compare; for the folder case both are empty and this is null.
    const BackupSetRecord* listed = !records.empty() ? &records[0] : (!damaged.empty() ? &damaged[0] : nullptr);
    if (listed != nullptr) {
      EXPECT_STREQ(listed->foundPath, path.c_str());
      EXPECT_STREQ(listed->sourcePath, path.c_str());
      EXPECT_STREQ(listed->projectName, c.projectName);
      EXPECT_STREQ(listed->guidText, c.guidText);
      EXPECT_STREQ(listed->saveTo, c.saveTo);
      EXPECT_STREQ(listed->destDudFile, c.destDudFile);
    }
    // Without a place for damaged records only whole ones are listed.
    std::deque<BackupSetRecord> wholeOnly;
    ASSERT_EQ(file.LoadAllFrom(folder.Path().c_str(), wholeOnly), 1);
    EXPECT_EQ(static_cast<int>(wholeOnly.size()), c.whole);
    if (!c.folder) {
      auto read = NewRecord();
      // Read alone is stricter or looser than the listing depending on the damage, so it has its
      // own column.
      EXPECT_EQ(file.Read(path.c_str(), *read), c.read);
      EXPECT_EQ(ReadBytes(path), c.bytes) << "reading changes nothing";
    }
    // Deleting a damaged record takes only its file.
    for (const BackupSetRecord& record : damaged) {
      EXPECT_TRUE(BackupSetRecord::DeleteFile(record));
      EXPECT_FALSE(FileExistsAt(path));
      EXPECT_EQ(folder.Entries().size(), 0u);
    }
    if (c.folder) {
      EXPECT_TRUE(FileExistsAt(path + L"\\inside.txt"));
    }
  }
}

TEST(BackupSetFileLoadAll, ReadsTheUserHistoryFolder)
{
  wchar_t product[MAX_PATH];
  ASSERT_TRUE(GetUserAppDataProductFolder(product));
  const std::wstring history = std::wstring(product) + L"\\MyBackup";
  // The history lies in the user's product folder and not in a TestFolder, so it is removed before
  // the test, which counts on its absence, and again at the end.
  TestFolder::RemoveTree(history);
  CBackupSetFile file;
  std::deque<BackupSetRecord> records;
  EXPECT_EQ(file.LoadAll(records), 0);  // no history folder yet
  ASSERT_TRUE(CreateDirectoryW(history.c_str(), nullptr));
  ASSERT_EQ(file.Write(*SampleRecord(), (history + L"\\261214053000.DUD").c_str()), 1);
  // Without a path the record goes to a new name in the history folder.
  ASSERT_EQ(file.Write(*SampleRecord(), nullptr), 1);
  ASSERT_EQ(file.LoadAll(records), 1);
  ASSERT_EQ(records.size(), 2u);
  // Both records come from the same sample, so the checks hold in whatever order the folder lists
  // the two files.
  EXPECT_EQ(records[0].totalFileCount, 1234);
  EXPECT_EQ(records[1].totalFileCount, 1234);
  TestFolder::RemoveTree(history);
}

}  // namespace
