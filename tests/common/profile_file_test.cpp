// The settings files' writer: keys changed in the whole old text, every other
// line kept byte for byte, the file's encoding kept, what the platform's
// profile functions read back; and every settings writer of the programs
// ("HVBackup.ini", "MyBackupSetting.ini") with a write the disk refuses and
// with a link planted at its name.
#include "DriveSettings.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "StoredFileWrite.h"

#include "HostLinks.h"
#include "ScratchFolder.h"
#include "StoreTestSupport.h"

#include <functional>

namespace {

// The length is passed in, so no terminator is counted or written. Four bytes per UTF-16 unit are
// more than UTF-8 can need, and the extra one keeps &bytes[0] a real byte when text is empty. The
// call then returns 0 and the result shrinks to an empty string.
std::string Utf8Of(const std::wstring& text)
{
  std::string bytes(text.size() * 4 + 1, '\0');
  bytes.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                                       &bytes[0], static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

ProfileKeyValue Key(const wchar_t* section, const wchar_t* key, const wchar_t* value) { return {section, key, value}; }

ProfileKeyValue Removal(const wchar_t* section, const wchar_t* key)
{
  ProfileKeyValue change{section, key, L""};
  change.remove = true;
  return change;
}

// The changes run in order on one text, so a later one works on what an earlier one left. before
// and after are the raw bytes of an ANSI file, line ends included.
struct EditCase {
  const char* name;
  std::string before;
  std::vector<ProfileKeyValue> changes;
  std::string after;
};

// A changed line is written anew from the key as given, so "  x = 1 " becomes "x=5" without its
// spaces and "PATH=old" becomes "Path=new", while the heading "[backup]" keeps its spelling. In
// the case without a last line end, "x=1" first has to get its "\r\n", or "y=2" would run on in
// the same line; section C is missing, so its heading is added before "k=v". New lines take the
// file's own line end.
const EditCase kEdits[] = {
    {"a new file", "", {Key(L"BACKUP", L"Path", L"C:\\x")}, "[BACKUP]\r\nPath=C:\\x\r\n"},
    {"a key changed, the other lines as they were",
     "; note\r\n[A]\r\n  x = 1 \r\n\r\ny\r\n[B]\r\nz=2\r\n",
     {Key(L"A", L"x", L"5")},
     "; note\r\n[A]\r\nx=5\r\n\r\ny\r\n[B]\r\nz=2\r\n"},
    {"section and key matched without regard to case",
     "[backup]\r\nPATH=old\r\n",
     {Key(L"BACKUP", L"Path", L"new")},
     "[backup]\r\nPath=new\r\n"},
    {"a new key after the section's last line, before its blank lines",
     "[A]\r\nx=1\r\n\r\n[B]\r\nq=3\r\n",
     {Key(L"A", L"y", L"2")},
     "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nq=3\r\n"},
    {"a file without a last line end",
     "[A]\r\nx=1",
     {Key(L"A", L"y", L"2"), Key(L"C", L"k", L"v")},
     "[A]\r\nx=1\r\ny=2\r\n[C]\r\nk=v\r\n"},
    {"lines that end in a line feed alone", "[A]\nx=1\n", {Key(L"A", L"x", L"2")}, "[A]\nx=2\n"},
    {"a key removed", "[A]\r\nx=1\r\ny=2\r\n", {Removal(L"A", L"x")}, "[A]\r\ny=2\r\n"},
    {"a key that is not there removed", "[A]\r\ny=2\r\n", {Removal(L"A", L"x"), Removal(L"Q", L"x")}, "[A]\r\ny=2\r\n"},
    {"the first of two sections of one name",
     "[A]\r\nx=1\r\n[A]\r\nx=2\r\n",
     {Key(L"a", L"X", L"9")},
     "[A]\r\nX=9\r\n[A]\r\nx=2\r\n"},
    {"a key of the same name in another section",
     "[B]\r\nx=1\r\n[A]\r\n",
     {Key(L"A", L"x", L"2")},
     "[B]\r\nx=1\r\n[A]\r\nx=2\r\n"},
    {"lines before the first section stay", "x=1\r\n[A]\r\n", {Key(L"A", L"x", L"2")}, "x=1\r\n[A]\r\nx=2\r\n"},
    {"an empty value", "[A]\r\nx=1\r\n", {Key(L"A", L"x", L"")}, "[A]\r\nx=\r\n"},
};

TEST(ProfileText, KeysChangeInTheWholeTextAndEveryOtherLineStays)
{
  for (const EditCase& edit : kEdits) {
    CProfileText text(edit.before, ProfileEncoding::kAnsi);
    // Removing a key or a section that is not there must succeed too: it counts as nothing to do,
    // not as a refusal.
    for (const ProfileKeyValue& change : edit.changes)
      EXPECT_TRUE(text.Set(change)) << edit.name;
    EXPECT_EQ(text.Bytes(), edit.after) << edit.name;
  }
}

TEST(ProfileText, TheFileKeepsItsEncodingAndANewOneTakesTheOneAskedFor)
{
  // The accented letters take different bytes in each encoding, so a text read or written back in
  // the wrong one would differ even in the line that no change touches.
  const std::wstring before = L"[A]\r\nname=\u00E9t\u00E9\r\n";
  const std::wstring after = L"[A]\r\nname=\u00E9t\u00E9\r\nk=\u4E2D\r\n";
  std::string bigEndian = "\xFE\xFF";
  // The high byte goes first here: U+00E9 becomes 00 E9. The mark in front, FE FF, is what tells
  // this order from the little-endian one.
  for (const wchar_t c : before) {
    bigEndian += static_cast<char>(c >> 8);
    bigEndian += static_cast<char>(c & 0xFF);
  }
  std::string bigEndianAfter = "\xFE\xFF";
  for (const wchar_t c : after) {
    bigEndianAfter += static_cast<char>(c >> 8);
    bigEndianAfter += static_cast<char>(c & 0xFF);
  }
  // For a file that has a mark, newFile names another encoding on purpose: the UTF-8 file comes
  // with kUtf16Le, the UTF-16 ones with kAnsi. The case passes only if the mark wins. Two bytes of
  // mark and no text still count as an existing UTF-16 file; just the empty input takes newFile,
  // and its mark is then written as well.
  const struct {
    const char* name;
    std::string before;
    ProfileEncoding newFile;
    std::string after;
  } cases[] = {
      {"UTF-16 with its mark", Utf16Bytes(before, true), ProfileEncoding::kAnsi, Utf16Bytes(after, true)},
      {"UTF-16, big-endian", bigEndian, ProfileEncoding::kAnsi, bigEndianAfter},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8Of(before), ProfileEncoding::kUtf16Le,
       "\xEF\xBB\xBF" + Utf8Of(after)},
      {"only the mark", "\xFF\xFE", ProfileEncoding::kAnsi, Utf16Bytes(L"[A]\r\nk=\u4E2D\r\n", true)},
      {"a new file in UTF-16", "", ProfileEncoding::kUtf16Le, Utf16Bytes(L"[A]\r\nk=\u4E2D\r\n", true)},
  };
  for (const auto& c : cases) {
    CProfileText text(c.before, c.newFile);
    // U+4E2D also shows that the encoding was recognised: taken as ANSI, the text would have to
    // fit a code page, which may have no such character.
    EXPECT_TRUE(text.Set(Key(L"A", L"k", L"\u4E2D"))) << c.name;
    EXPECT_EQ(text.Bytes(), c.after) << c.name;
  }
}

TEST(ProfileText, WhatNoProfileLineCanHoldIsRefusedAndChangesNothing)
{
  const std::string before = "[A]\r\nx=1\r\n";
  // Written as it stands, the first value would end its line after "x=1" and add a section B with
  // a key y of its own. A key "x=y" would read back as key x with the value "y=1", and "A]x" would
  // close its heading early. The last case rests on a code page without U+4E2D, hence its
  // different error.
  const struct {
    const char* name;
    ProfileKeyValue change;
    DWORD error;
  } cases[] = {
      {"a line break in the value", Key(L"A", L"x", L"1\r\n[B]\r\ny=2"), ERROR_INVALID_DATA},
      {"a line feed in the value", Key(L"A", L"x", L"1\ny=2"), ERROR_INVALID_DATA},
      {"an equals sign in the key", Key(L"A", L"x=y", L"1"), ERROR_INVALID_DATA},
      {"an empty key", Key(L"A", L"", L"1"), ERROR_INVALID_DATA},
      {"a bracket in the section", Key(L"A]x", L"x", L"1"), ERROR_INVALID_DATA},
      {"a text the code page cannot hold", Key(L"A", L"x", L"\u4E2D"), ERROR_NO_UNICODE_TRANSLATION},
  };
  for (const auto& c : cases) {
    CProfileText text(before, ProfileEncoding::kAnsi);
    // Starts at 0, so the code compared below can only have come from the refused Set.
    DWORD error = 0;
    EXPECT_FALSE(text.Set(c.change, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(text.Bytes(), before) << c.name;
  }
}

// The platform's own profile functions are the readers: what they write for
// a new file and a struct is what the writer writes, and they read back what
// it wrote.
TEST(ProfileFiles, ThePlatformsProfileFunctionsWriteTheSameAndReadItBack)
{
  CScratchFolder scratch;
  const std::wstring ours = scratch / L"ours.ini", theirs = scratch / L"theirs.ini";
  // Both keys go in with one call here, while the platform takes one call per key; the bytes must
  // agree all the same, the order of the sections included.
  ASSERT_EQ(WriteProfileKeys(ours.c_str(), {Key(L"BACKUP", L"Path", L"E:\\Backups"), Key(L"Other", L"K1", L"v1")},
                             ProfileEncoding::kAnsi),
            1);
  ASSERT_TRUE(WritePrivateProfileStringW(L"BACKUP", L"Path", L"E:\\Backups", theirs.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Other", L"K1", L"v1", theirs.c_str()));
  EXPECT_EQ(ReadBytes(ours), ReadBytes(theirs));

  BackupDriveSetting setting = {};
  setting.size = sizeof setting;
  setting.driveMask = 0x1C82;
  setting.driveGuids[3] = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 0xFF}};
  const std::wstring wide = scratch / L"wide.ini", platform = scratch / L"platform.ini";
  // The platform writes UTF-16 only into a file that already starts with the mark; one it creates
  // itself is ANSI. Both files get the mark first so that the two writers work in the same
  // encoding.
  ASSERT_TRUE(WriteBytes(wide, "\xFF\xFE"));
  ASSERT_TRUE(WriteBytes(platform, "\xFF\xFE"));
  ASSERT_EQ(WriteProfileKeys(wide.c_str(), {Key(L"S", L"K", ProfileStructValue(&setting, sizeof setting).c_str())},
                             ProfileEncoding::kUtf16Le),
            1);
  ASSERT_TRUE(WritePrivateProfileStructW(L"S", L"K", &setting, sizeof setting, platform.c_str()));
  EXPECT_EQ(ReadBytes(wide), ReadBytes(platform));
  BackupDriveSetting read = {};
  // The platform checks the size and the checksum stored behind the hex digits, so this read fails
  // if ProfileStructValue forms either of them differently.
  ASSERT_TRUE(GetPrivateProfileStructW(L"S", L"K", &read, sizeof read, wide.c_str()));
  EXPECT_EQ(memcmp(&read, &setting, sizeof read), 0);
}

TEST(ProfileFiles, AnOldFileThatCannotBeReadIsNotWrittenOver)
{
  CScratchFolder scratch;
  const std::wstring path = scratch.Write(L"held.ini", "[A]\r\nx=1\r\n");
  {
    // Share mode 0 makes any other open fail with a sharing violation while held lives. If the
    // writer took the unreadable file for an empty one, it would save "y=2" alone and lose "x=1".
    // The block closes the handle before the bytes are read again below.
    const CFileHandle held(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.IsOpen());
    DWORD error = 0;
    EXPECT_EQ(WriteProfileKeys(path.c_str(), {Key(L"A", L"y", L"2")}, ProfileEncoding::kAnsi, &error), 0);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadBytes(path), "[A]\r\nx=1\r\n");
  // A folder at the name cannot be read as a file either, and must not pass for a new, empty one.
  const std::wstring folder = scratch.MakeFolder(L"folder.ini");
  EXPECT_EQ(WriteProfileKeys(folder.c_str(), {Key(L"A", L"y", L"2")}, ProfileEncoding::kAnsi), 0);
}

// Every settings writer of the programs, over the file it writes.
struct SettingsWriter {
  const char* name;
  const wchar_t* setting;  // the key written, as read back
  // Returns 1 when saved and 0 when not, with the reason in the DWORD; the pointer may be null, as
  // the link test passes it.
  std::function<int(DWORD*)> save;
  std::function<std::wstring()> path;
};

// The user settings are redirected into the scratch folder, but the drive settings stay at the
// path the program itself uses. That file outlives the scratch folder, so it is deleted both
// before and after each test.
class SettingsWriters : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(GetBackupSettingFilePath(m_driveSettings));
    m_userSettings = m_scratch / L"HVBackup.ini";
    SetSettingsFilePaths(nullptr, m_userSettings.c_str());
    DeleteFileW(m_driveSettings);
  }
  // Runs after a failed ASSERT as well, so neither a write limit nor a redirected path reaches the
  // next test.
  void TearDown() override
  {
    SetStoredWriteLimit(SIZE_MAX);
    SetSettingsFilePaths(nullptr, nullptr);
    DeleteFileW(m_driveSettings);
  }

  // The path functions hold this, so the list must not outlive the fixture. The drive setting is
  // captured by value because the local one is gone by the time save runs.
  std::vector<SettingsWriter> Writers()
  {
    const auto drive = [this] { return std::wstring(m_driveSettings); };
    const auto user = [this] { return m_userSettings; };
    BackupDriveSetting setting = {};
    setting.size = sizeof setting;
    setting.driveMask = 0x1C02;
    return {
        {"the user settings' Path", L"BACKUP/Path",
         [](DWORD* error) { return WriteUserSettingString(L"BACKUP", L"Path", L"E:\\New", error); }, user},
        {"the user settings' several keys", L"BACKUP/DiscGUID",
         [](DWORD* error) {
           // Two keys in one save: the test looks for the second, DiscGUID, which a writer that
           // stopped after the first would leave out.
           return WriteUserSettings({Key(L"BACKUP", L"Path", L"E:\\New"), Key(L"BACKUP", L"DiscGUID", L"{1}")}, error);
         },
         user},
        {"a set's drive setting", L"BURNDISCOPTION/BackupSettingQ2",
         [setting](DWORD* error) { return SaveBackupDriveSetting(0, setting, error); }, drive},
        {"a set's size limits", L"BURNDISCOPTION/BackupMinS",
         [](DWORD* error) { return SaveBackupSizeLimits(1, 4096, -1, error); }, drive},
        {"the include mode", L"BURNDISCOPTION/IncludeMode", [](DWORD* error) { return SaveIncludeMode(0, error); },
         drive},
    };
  }

  // The value of "SECTION/key" as the platform reads it; "<none>" when missing.
  static std::wstring ValueOf(const std::wstring& path, const std::wstring& setting)
  {
    // Splits at the first slash: "BACKUP/Path" gives section "BACKUP" and key "Path".
    const size_t slash = setting.find(L'/');
    wchar_t text[2048] = L"";
    // The default text tells a missing key from one with an empty value, which reads back as "".
    GetPrivateProfileStringW(setting.substr(0, slash).c_str(), setting.substr(slash + 1).c_str(), L"<none>", text, 2048,
                             path.c_str());
    return text;
  }

  CScratchFolder m_scratch;
  wchar_t m_driveSettings[MAX_PATH] = {};
  std::wstring m_userSettings;
};

// A prepared file of the size the options leave, with a key of another
// writer last: a refused write keeps every byte of it, and is told.
TEST_F(SettingsWriters, AWriteTheDiskRefusesLeavesTheOldFileWholeAndIsTold)
{
  // With the padding the text has 4087 characters, so 4087 bytes for the user settings and 8176 in
  // UTF-16 with the mark. Last stands at the very end, where a write cut short would lose it
  // first.
  std::wstring text = L"[BURNDISCOPTION]\r\nRemovableDisc=1\r\n[BACKUP]\r\nPath=E:\\Old\r\n[Other]\r\nPad=";
  text += std::wstring(4000, L'p') + L"\r\nLast=THE-END\r\n";
  for (const SettingsWriter& writer : Writers()) {
    const std::wstring path = writer.path();
    // Each file is prepared in its own encoding: the user settings one byte per character, which
    // works because the text is plain ASCII, the drive settings in UTF-16.
    const std::string before =
        writer.path() == m_userSettings ? std::string(text.begin(), text.end()) : Utf16Bytes(text, true);
    ASSERT_TRUE(WriteBytes(path, before)) << writer.name;
    SetStoredWriteLimit(0);
    DWORD error = 0;
    EXPECT_EQ(writer.save(&error), 0) << writer.name;
    // The limit has to be lifted here, or the second save below would be refused as well.
    SetStoredWriteLimit(SIZE_MAX);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL)) << writer.name;
    EXPECT_EQ(ReadBytes(path), before) << writer.name;
    // With room the same save changes its key and keeps every other.
    EXPECT_EQ(writer.save(&error), 1) << writer.name;
    EXPECT_NE(ValueOf(path, writer.setting), L"<none>") << writer.name;
    EXPECT_EQ(ValueOf(path, L"Other/Last"), L"THE-END") << writer.name;
    // Holds for both kinds of writer: the user settings' saves turn "E:\Old" into "E:\New", the
    // drive settings' saves leave it alone, and the first three characters are the same.
    EXPECT_EQ(ValueOf(path, L"BACKUP/Path").substr(0, 3), L"E:\\") << writer.name;
    DeleteFileW(path.c_str());
  }
}

// A link planted at the settings file's name: the user's file it leads to
// keeps its 17 bytes; the name becomes the settings file.
TEST_F(SettingsWriters, ALinkAtTheNameIsReplacedAndWhatItLeadsToStays)
{
  if (host_links::HostPath(m_scratch.Path()).empty())
    GTEST_SKIP() << "links are made from the host side";
  const std::string users = "the user's notes\n";
  ASSERT_EQ(users.size(), 17u);
  for (const SettingsWriter& writer : Writers()) {
    const std::wstring path = writer.path();
    const std::wstring target = m_scratch.Write(L"notes.txt", users);
    // The link can be made only where nothing has the name.
    DeleteFileW(path.c_str());
    ASSERT_TRUE(host_links::MakeLink(path, target)) << writer.name;
    EXPECT_EQ(writer.save(nullptr), 1) << writer.name;
    // A save that opened the name and wrote through the link would have put its settings into this
    // file.
    EXPECT_EQ(ReadBytes(target), users) << writer.name;
    EXPECT_NE(ValueOf(path, writer.setting), L"<none>") << writer.name;
    // The order matters: the value above would read back through a link just as well. Under Wine,
    // deleting a link by name takes the file it leads to along, so the notes survive this call
    // only if the name had become a file of its own.
    DeleteFileW(path.c_str());
    EXPECT_EQ(ReadBytes(target), users) << writer.name << ": the name was still a link";
  }
}

}  // namespace
