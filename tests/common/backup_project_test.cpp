/*
 * Saves project records as XML files, reads them back, and checks the stored bytes, the field
 * values and the handling of damaged input. Writing goes from SampleRecord through an
 * OptionsOnlyDocument and SaveProject to a file in the fixture's folder; reading goes from a file
 * through CProjectReader::LoadFile into a CBackupProject. Tests of unusual or broken input write
 * the XML text themselves and use the reader alone. The fixture initialises COM on the test's
 * thread before a test body runs and ends it afterwards; the closing comment test needs neither
 * COM nor a file.
 */
#include "BackupProject.h"

#include "Format.h"
#include "StoreTestSupport.h"

#include <objbase.h>

#include <cstring>

namespace {

// A document that writes the common options, as the concrete project
// documents do before their own part.
class OptionsOnlyDocument : public CProjectDocument {
 public:
  using CProjectDocument::CProjectDocument;
  // Writes the common options and nothing else, so a saved file holds no part that belongs to one
  // concrete project type.
  int WriteBody() override { return WriteOptionValues(); }
};

class BackupProjectFile : public ::testing::Test {
 protected:
  // S_FALSE (COM was already initialised on this thread) passes SUCCEEDED too, and it also needs
  // its matching CoUninitialize.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
  // GoogleTest builds a new fixture object for each test, so tests share no folder object, and
  // this one is destroyed after TearDown.
  TestFolder folder;
};

const GUID kProjectGuid = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
const GUID kDriveC = {0xA1B2C3D4, 0x0001, 0x0002, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}};

// The name needs XML escaping (&, <, >) and holds a character outside Latin-1, and the comment has
// a CR LF, so one record exercises the conversions of a save. Slot 2 of driveGuids is drive C,
// counting from A at 0. Changing a value here changes the bytes compared with
// project-advanced.xml.
CBackupProject SampleRecord()
{
  CBackupProject r;
  r.projectName = L"Photos & <Music> \u65E5";
  r.projectGuid = kProjectGuid;
  r.backupType = 2;
  r.comment = L"first line\r\nsecond";
  r.destType = 1;
  r.path = L"E:\\Backups\\";
  r.driveGuids[2] = kDriveC;
  r.filterHiddenFile = 1;
  return r;
}

// The StopID is new at every save: the golden file holds a placeholder.
std::string WithStopIdPlaceholder(std::string bytes, std::wstring* stopId)
{
  // The search runs on raw UTF-16 bytes, so the key is encoded the same way; false because it is a
  // fragment and not the start of a file.
  const std::string key = Utf16Bytes(L"StopID=\"", false);
  size_t at = bytes.find(key);
  if (at == std::string::npos)
    return bytes;
  at += key.size();
  std::wstring id;
  // A GUID in braces is 38 characters (32 digits, 4 hyphens, 2 braces), here 76 bytes with the low
  // byte first: 7B 00 gives '{'. The unsigned casts keep a byte of 0x80 or more from spreading its
  // sign over the high half, and the bound stops at the end of a short file.
  for (size_t i = 0; i < 38 * 2 && at + i + 1 < bytes.size(); i += 2)
    id.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[at + i]) |
                                      (static_cast<unsigned char>(bytes[at + i + 1]) << 8)));
  if (stopId != nullptr)
    *stopId = id;
  // The placeholder also has 38 characters, so the file keeps its length and what follows stays in
  // place.
  bytes.replace(at, 38 * 2, Utf16Bytes(L"{STOPID-PLACEHOLDER-0000-000000000000}", false));
  return bytes;
}

TEST_F(BackupProjectFile, WritesTheBytesTheScheduleRunnerReads)
{
  const std::wstring path = folder.File(L"261214053000.xml");
  OptionsOnlyDocument document(kProjectAdvanced);
  ASSERT_EQ(document.SaveProject(path.c_str(), SampleRecord()), 1);
  std::wstring stopId;
  const std::string bytes = WithStopIdPlaceholder(ReadBytes(path), &stopId);
  // The placeholder hides the saved value from the byte comparison, so its form is checked
  // separately.
  EXPECT_TRUE(IsWellFormedGuidText(stopId.c_str(), stopId.size())) << "StopID";
  const std::string golden = ReadBytes(GoldenPath(L"project-advanced.xml"));
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(bytes, golden);
  // A temporary file left beside the project by the save would count as a second entry.
  EXPECT_EQ(folder.Entries().size(), 1u);
}

TEST_F(BackupProjectFile, RoundTripKeepsEveryStoredField)
{
  const std::wstring path = folder.File(L"p.xml");
  const CBackupProject written = SampleRecord();
  OptionsOnlyDocument document(kProjectPersonal);
  ASSERT_EQ(document.SaveProject(path.c_str(), written), 1);

  CBackupProject read;
  CProjectReader reader;
  ASSERT_EQ(reader.LoadFile(path.c_str(), read, nullptr), 1);
  EXPECT_EQ(read.projectName, written.projectName);
  EXPECT_EQ(read.comment, written.comment);
  EXPECT_EQ(read.path, written.path);
  EXPECT_EQ(read.backupType, 2);
  EXPECT_EQ(read.destType, 1);
  EXPECT_EQ(read.filterHiddenFile, 1);
  // SampleRecord leaves backupProject alone; the value read comes from the kind given to the
  // document's constructor.
  EXPECT_EQ(read.backupProject, kProjectPersonal);
  EXPECT_EQ(read.prjId, FormatGuidStr(kProjectGuid));
  EXPECT_EQ(read.stopId.size(), 38u);
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[2], kDriveC));
  // Slot 3 was never set, which shows that the GUID in slot 2 did not move into its neighbour.
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[3], GUID{}));
  // Never written, so still as constructed.
  EXPECT_EQ(read.compression, 0);
  EXPECT_EQ(read.verify, 0);
  EXPECT_TRUE(read.includeFilter.empty());
  EXPECT_TRUE(read.excludeFilter.empty());
}

// Both saves go through the same document object to the same path, so the second also replaces an
// existing file.
TEST_F(BackupProjectFile, EverySaveMakesANewStopIdButKeepsThePrjId)
{
  const std::wstring path = folder.File(L"p.xml");
  CBackupProject first, second;
  CProjectReader reader;
  OptionsOnlyDocument document(kProjectQuick);
  ASSERT_EQ(document.SaveProject(path.c_str(), SampleRecord()), 1);
  ASSERT_EQ(reader.LoadFile(path.c_str(), first, nullptr), 1);
  ASSERT_EQ(document.SaveProject(path.c_str(), SampleRecord()), 1);
  ASSERT_EQ(reader.LoadFile(path.c_str(), second, nullptr), 1);
  EXPECT_EQ(first.prjId, second.prjId);
  EXPECT_NE(first.stopId, second.stopId);
}

TEST_F(BackupProjectFile, ReadsOptionsTheProgramDoesNotWrite)
{
  const std::wstring path = folder.File(L"other.xml");
  // One Option lies under Backup and another directly under Project. Both are read, and the
  // ProjectName of the later one is what remains. The unknown element must not disturb its
  // neighbours.
  const std::wstring xml =
      L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Project prjID=\"x\"><Backup><Option>"
      L"<Compression>3</Compression><Verify>1</Verify><Unknown>9</Unknown>"
      L"<Filter><Include>.JPG.</Include><Exclude>.TMP.</Exclude></Filter>"
      L"<ZTComment>a\n\nb</ZTComment></Option></Backup>"
      L"<Option><ProjectName>later wins</ProjectName></Option></Project>";
  ASSERT_TRUE(WriteBytes(path, Utf16Bytes(xml, true)));
  CBackupProject read;
  read.projectName = L"before";
  // The XML has no StopID, so this value shows that a missing attribute leaves its field alone.
  read.stopId = L"kept";
  CProjectReader reader;
  ASSERT_EQ(reader.LoadFile(path.c_str(), read, nullptr), 1);
  EXPECT_EQ(read.compression, 3);
  EXPECT_EQ(read.verify, 1);
  EXPECT_EQ(read.includeFilter, L".JPG.");
  EXPECT_EQ(read.excludeFilter, L".TMP.");
  EXPECT_EQ(read.comment, L"a\r\nb");
  EXPECT_EQ(read.projectName, L"later wins");
  EXPECT_EQ(read.prjId, L"x");
  EXPECT_EQ(read.stopId, L"kept");
}

// Each drive has a slot of 38 characters, so slot n starts at n * 38 and is judged alone: damage
// in one gives a zero GUID there without moving the later ones.
TEST_F(BackupProjectFile, DamagedDriveInfoSlotsAreZero)
{
  const std::wstring c = FormatGuidStr(kDriveC);
  std::wstring info = FormatGuidStr(GUID{}) + FormatGuidStr(GUID{}) + c;  // A, B, C
  std::wstring damaged = c;
  damaged[5] = L'G';           // not hexadecimal
  info += damaged;             // D
  // Moving the brace to the end keeps the length at 38, so F still starts at 5 * 38 = 190.
  info += c.substr(1) + L"{";  // E shifted by one character
  info += c;                   // F, well-formed again at its slot
  info += c.substr(0, 20);     // G cut off
  const std::wstring path = folder.File(L"drives.xml");
  const std::wstring xml = L"<Project><Backup><Option><DriveInfo>" + info + L"</DriveInfo></Option></Backup></Project>";
  ASSERT_TRUE(WriteBytes(path, Utf16Bytes(xml, true)));
  CBackupProject read;
  read.driveGuids[30] = kDriveC;  // slots past the text are zero too
  CProjectReader reader;
  ASSERT_EQ(reader.LoadFile(path.c_str(), read, nullptr), 1);
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[2], kDriveC));
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[3], GUID{}));
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[4], GUID{}));
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[5], kDriveC));
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[6], GUID{}));
  EXPECT_TRUE(IsEqualGUID(read.driveGuids[30], GUID{}));
}

TEST_F(BackupProjectFile, MissingOrBrokenFilesLeaveTheRecordUnchanged)
{
  const std::wstring path = folder.File(L"broken.xml");
  CBackupProject read;
  read.projectName = L"as before";
  CProjectReader reader;
  EXPECT_EQ(reader.LoadFile(folder.File(L"missing.xml").c_str(), read, nullptr), 0);
  EXPECT_EQ(reader.LoadFile(nullptr, read, nullptr), 0);
  // The last text breaks off after a complete ProjectName, so a reader that filled the record
  // while still parsing would leave "x" in it.
  const char* broken[] = {"", "garbage", "<Project><Backup><Option><ProjectName>x</ProjectName>"};
  for (const char* bytes : broken) {
    ASSERT_TRUE(WriteBytes(path, bytes));
    EXPECT_EQ(reader.LoadFile(path.c_str(), read, nullptr), 0) << bytes;
    EXPECT_EQ(read.projectName, L"as before");
  }
}

TEST_F(BackupProjectFile, ExternalEntitiesOfAProjectAreNeverRead)
{
  // A project file that tries to pull another file of the user into a field.
  const std::wstring secret = folder.File(L"secret.txt");
  ASSERT_TRUE(WriteBytes(secret, "the user's secret"));
  std::string url = "file:///";
  for (wchar_t c : secret)
    url += c == L'\\' ? '/' : static_cast<char>(c);
  const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY leak SYSTEM \"" + url +
                          "\">]><Project prjID=\"x\"><Backup><Option><ProjectName>&leak;</ProjectName>"
                          "</Option></Backup></Project>";
  const std::wstring path = folder.File(L"hostile.xml");
  ASSERT_TRUE(WriteBytes(path, xml));
  CBackupProject read;
  read.projectName = L"before";
  CProjectReader reader;
  // The result is left open, since refusing the file and loading it without the entity are both
  // acceptable; what counts is the field.
  reader.LoadFile(path.c_str(), read, nullptr);
  EXPECT_EQ(read.projectName.find(L"secret"), std::wstring::npos);
}

TEST_F(BackupProjectFile, FailedSaveKeepsTheEarlierFile)
{
  const std::wstring path = folder.File(L"p.xml");
  ASSERT_TRUE(WriteBytes(path, "old"));
  // The read-only attribute is what makes the save over this file fail.
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  OptionsOnlyDocument document(kProjectQuick);
  EXPECT_EQ(document.SaveProject(path.c_str(), SampleRecord()), 0);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(document.SaveProject(folder.File(L"no\\such\\folder.xml").c_str(), SampleRecord()), 0);
  // The count covers both failures: no temporary file is left and the folder "no" was not created.
  EXPECT_EQ(folder.Entries().size(), 1u);
}

// Each CR LF is stored as two line feeds, so the length stays the same: a CR LF CR LF b has 6
// units and becomes a, four line feeds, b. Each case is checked in both directions.
TEST(ProjectComment, LineFeedRule)
{
  const struct {
    const wchar_t *comment, *stored;
  } cases[] = {{L"a\r\nb", L"a\n\nb"}, {L"", L""}, {L"a\r\n\r\nb", L"a\n\n\n\nb"}, {L"x\r\n", L"x\n\n"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CommentToStored(c.comment), c.stored);
    EXPECT_EQ(CommentFromStored(c.stored), c.comment);
  }
}

}  // namespace
