/*
 * Checks the backup settings file and the identity file that marks a drive, each against the real
 * Windows calls instead of a fake. The settings cases share one INI file, whose path the fixture
 * looks up and whose content it deletes around each case, so a missing key really means a key
 * nobody has written. Records go in through the save functions and come back through the load
 * functions, with the raw profile calls used in between to inspect or damage the stored text. The
 * identity cases work in a temporary folder that plays the drive root, and they need COM to be
 * initialised on the thread.
 */
#include "DriveSettings.h"

#include "StoreTestSupport.h"

#include <objbase.h>

#include <cstring>

namespace {

// The user's "MyBackupSetting.ini" of the test prefix, removed around each case.
class DriveSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Asking for the path also makes the file when it is missing, so the removal has to come after
    // this call; otherwise the case would start with a file already there.
    ASSERT_TRUE(GetBackupSettingFilePath(path));
    Remove();
  }
  void TearDown() override { Remove(); }
  void Remove()
  {
    // DeleteFileW refuses a read-only file, so the attributes are reset first. Both results are
    // ignored because the file may not exist.
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
  }
  wchar_t path[MAX_PATH] = {};
};

// Fills several separate fields, with one GUID in the middle of an otherwise zero array, so a
// field lost or shifted in storage shows up in a byte comparison. The structure starts zeroed,
// which keeps the unset fields equal on both sides.
BackupDriveSetting Sample(DWORD mode, DWORD mask)
{
  BackupDriveSetting s = {};
  s.size = sizeof s;
  s.reserved = 1;
  s.programFolderSelected = 1;
  s.excludeSmallSelected = 1;
  s.mode = mode;
  s.driveMask = mask;
  s.extraOption = 7;
  s.driveGuids[3] = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  return s;
}

// Works out the expected mask independently of the code under test. Bit 0 stands for A, so C gives
// 0x4 and D gives 0x8; A and B are not looked at. Removable drives count here because the fixture
// leaves no RemovableDisc key, and a missing key allows them.
DWORD QualifyingNow()
{
  DWORD mask = 0;
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    const wchar_t root[4] = {letter, L':', L'\\', 0};
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_FIXED || type == DRIVE_REMOVABLE)
      mask |= 1u << (letter - L'A');
  }
  return mask;
}

TEST_F(DriveSettingsFile, MadeOnlyWhenMissingAsUtf16)
{
  // The fixture has just deleted the file, so this second call must create it again, holding
  // nothing but the UTF-16 little-endian byte order mark. With that mark the profile functions
  // store Unicode text.
  wchar_t again[MAX_PATH];
  ASSERT_TRUE(GetBackupSettingFilePath(again));
  EXPECT_EQ(ReadBytes(path), "\xFF\xFE");
  EXPECT_EQ(std::wstring(path).substr(std::wstring(path).find_last_of(L'\\') + 1), L"MyBackupSetting.ini");

  // A file that is there but cannot be opened keeps every setting.
  ASSERT_TRUE(SaveIncludeMode(0));
  const std::string before = ReadBytes(path);
  // Share mode 0 makes other attempts to open the file fail while the handle lives. The path must
  // still be returned and the file must not be made anew. The handle is closed before the bytes
  // are read back, since it would block that read too.
  CFileHandle lock(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(lock.Get(), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(GetBackupSettingFilePath(again));
  lock.Close();
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DriveSettingsFile, RecordRoundTripsAsAProfileStruct)
{
  // The as-stored mode is needed for the byte comparison: other modes replace the mask on loading,
  // and the record would no longer equal what was written.
  const BackupDriveSetting written = Sample(kDriveMaskAsStored, 0x18);
  ASSERT_EQ(SaveBackupDriveSetting(0, written), 1);
  BackupDriveSetting read = {};
  ASSERT_EQ(LoadBackupDriveSetting(0, read), 1);
  EXPECT_EQ(memcmp(&read, &written, sizeof read), 0);
  // 544 bytes as hexadecimal digits and the checksum.
  wchar_t value[2000];
  GetPrivateProfileStringW(L"BURNDISCOPTION", L"BackupSettingQ2", L"", value, 2000, path);
  // Each byte takes two digits, so 544 bytes give 1088, and the one-byte checksum adds 2. The size
  // 544 is 0x220, stored as bytes 20 02 00 00.
  EXPECT_EQ(wcslen(value), 1090u);
  EXPECT_EQ(std::wstring(value).substr(0, 8), L"20020000");  // size 544, little-endian
  // The personal set has its own key.
  EXPECT_EQ(LoadBackupDriveSetting(1, read), 0);
}

TEST_F(DriveSettingsFile, ModeDecidesTheMaskOnReading)
{
  const DWORD qualifying = QualifyingNow();
  ASSERT_NE(qualifying, 0u) << "the prefix has fixed drives";
  // In two's complement, a value ANDed with its negation keeps just the lowest set bit: 0x0C &
  // 0xF4, taking the low byte, gives 0x04. The all-but-stored case then expects 0x08 from a
  // qualifying mask of 0x0C.
  const DWORD someDrive = qualifying & (~qualifying + 1);  // the lowest qualifying letter
  const struct {
    DWORD mode, stored, expected;
  } cases[] = {
      {kDriveMaskAsStored, 0x30, 0x30},
      {kDriveMaskAllQualifying, 0, qualifying},
      {kDriveMaskAllQualifying, 0x1, qualifying},
      {kDriveMaskAllButStored, someDrive, qualifying & ~someDrive},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SaveBackupDriveSetting(1, Sample(c.mode, c.stored)), 1);
    BackupDriveSetting read = {};
    ASSERT_EQ(LoadBackupDriveSetting(1, read), 1);
    EXPECT_EQ(read.driveMask, c.expected) << c.mode;
  }
}

TEST_F(DriveSettingsFile, DamagedValuesAreRefused)
{
  ASSERT_EQ(SaveBackupDriveSetting(0, Sample(0, 1)), 1);
  wchar_t value[2000];
  GetPrivateProfileStringW(L"BURNDISCOPTION", L"BackupSettingQ2", L"", value, 2000, path);
  std::wstring text(value);
  // Starts from a valid stored value and spoils it in one way per entry. The third changes a digit
  // of the sixth byte to another valid digit, so the text keeps its length and form and just the
  // sum disagrees.
  const std::wstring damaged[] = {
      text.substr(0, text.size() - 2),                                          // no checksum
      text.substr(0, 200),                                                      // cut off
      text.substr(0, 10) + (text[10] == L'0' ? L"1" : L"0") + text.substr(11),  // checksum wrong
      L"zz",
  };
  for (const std::wstring& bad : damaged) {
    ASSERT_TRUE(WritePrivateProfileStringW(L"BURNDISCOPTION", L"BackupSettingQ2", bad.c_str(), path));
    // The mask 0xABC is a marker: finding it afterwards shows that a refused value did not
    // overwrite the caller's mask.
    BackupDriveSetting read = Sample(0, 0xABC);
    EXPECT_EQ(LoadBackupDriveSetting(0, read), 0);
    EXPECT_EQ(read.driveMask, 0xABCu);
  }
}

TEST_F(DriveSettingsFile, SizeLimitsAndOtherKeys)
{
  LONGLONG minimum = 0, maximum = 0;
  // A missing limit is reported as -1, and the result is 1 when both limits are present. With only
  // BackupMinS written, the load returns 0 yet still delivers 5 for the minimum and -1 for the
  // maximum.
  EXPECT_EQ(LoadBackupSizeLimits(0, &minimum, &maximum), 0);
  EXPECT_EQ(minimum, -1);
  EXPECT_EQ(maximum, -1);
  // 6000000000 does not fit in 32 bits, so a limit cut to a DWORD on the way would fail here.
  ASSERT_EQ(SaveBackupSizeLimits(0, 1024, 6000000000LL), 1);
  EXPECT_EQ(LoadBackupSizeLimits(0, &minimum, &maximum), 1);
  EXPECT_EQ(minimum, 1024);
  EXPECT_EQ(maximum, 6000000000LL);
  EXPECT_EQ(LoadBackupSizeLimits(1, &minimum, &maximum), 0);
  ASSERT_TRUE(WritePrivateProfileStringW(L"BURNDISCOPTION", L"BackupMinS", L"5", path));
  EXPECT_EQ(LoadBackupSizeLimits(1, &minimum, &maximum), 0);
  EXPECT_EQ(minimum, 5);
  EXPECT_EQ(maximum, -1);

  ASSERT_EQ(SaveIncludeMode(1), 1);
  // The default 9 differs from the saved 1, so a key that was not written cannot pass.
  EXPECT_EQ(GetPrivateProfileIntW(L"BURNDISCOPTION", L"IncludeMode", 9, path), 1u);

  // With no key in the file removable discs are allowed. Writing 0 moves DRIVE_REMOVABLE from the
  // qualifying group to the other media, while missing and unknown drives belong to neither.
  EXPECT_EQ(IsRemovableDiscAllowed(), 1);
  EXPECT_EQ(IsQualifyingBackupDrive(DRIVE_REMOVABLE), 1);
  EXPECT_EQ(IsOtherMediaDrive(DRIVE_REMOVABLE), 0);
  ASSERT_TRUE(WritePrivateProfileStringW(L"BURNDISCOPTION", L"RemovableDisc", L"0", path));
  EXPECT_EQ(IsRemovableDiscAllowed(), 0);
  EXPECT_EQ(IsQualifyingBackupDrive(DRIVE_REMOVABLE), 0);
  EXPECT_EQ(IsOtherMediaDrive(DRIVE_REMOVABLE), 1);
  const struct {
    UINT type;
    int qualifying, other;
  } types[] = {{DRIVE_FIXED, 1, 0},   {DRIVE_REMOTE, 0, 1},      {DRIVE_CDROM, 0, 1},
               {DRIVE_RAMDISK, 0, 1}, {DRIVE_NO_ROOT_DIR, 0, 0}, {DRIVE_UNKNOWN, 0, 0}};
  for (const auto& t : types) {
    EXPECT_EQ(IsQualifyingBackupDrive(t.type), t.qualifying) << t.type;
    EXPECT_EQ(IsOtherMediaDrive(t.type), t.other) << t.type;
  }
}

class DriveIdentity : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, returned when COM is already initialised on this thread; that
  // result needs a matching CoUninitialize as well.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
  TestFolder root;
};

TEST_F(DriveIdentity, MadeOnceAsTwentyHiddenSystemBytes)
{
  const GUID made = ReadOrCreateDriveIdentityAt(DRIVE_FIXED, root.Path().c_str());
  EXPECT_FALSE(IsEqualGUID(made, GUID{}));
  const std::wstring file = root.File(L"TovDeviceInfo");
  const std::string bytes = ReadBytes(file);
  ASSERT_EQ(bytes.size(), 20u);
  // The file is a four-byte little-endian length, 0x14 for 20, followed by the 16 GUID bytes. The
  // explicit count 4 keeps the zero bytes in the expected string.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x14\0\0\0", 4));
  EXPECT_EQ(memcmp(bytes.data() + 4, &made, 16), 0);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_SYSTEM);
  // A second call must read the stored identity instead of making a new one, even when the drive
  // type passed is different.
  EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentityAt(DRIVE_REMOVABLE, root.Path().c_str()), made));
}

TEST_F(DriveIdentity, GoldenFileIsRead)
{
  const std::string golden = ReadBytes(GoldenPath(L"TovDeviceInfo"));
  ASSERT_EQ(golden.size(), 20u);
  ASSERT_TRUE(WriteBytes(root.File(L"TovDeviceInfo"), golden));
  const GUID expected = {0x89ABCDEF, 0x0123, 0x4567, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentityAt(DRIVE_FIXED, root.Path().c_str()), expected));
}

TEST_F(DriveIdentity, UnusableFilesGiveZeroAndStayAsTheyAre)
{
  const std::wstring file = root.File(L"TovDeviceInfo");
  // One byte short of the required 20: the answer is the zero GUID, and the file is not replaced
  // by a new identity.
  ASSERT_TRUE(WriteBytes(file, std::string(19, 'x')));
  EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentityAt(DRIVE_FIXED, root.Path().c_str()), GUID{}));
  EXPECT_EQ(ReadBytes(file), std::string(19, 'x'));

  // Locked by another program: neither rewritten nor deleted.
  ASSERT_TRUE(WriteBytes(file, std::string(20, 'y')));
  CFileHandle lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(lock.Get(), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentityAt(DRIVE_FIXED, root.Path().c_str()), GUID{}));
  lock.Close();
  EXPECT_EQ(ReadBytes(file), std::string(20, 'y'));
}

TEST_F(DriveIdentity, OtherDrivesAndLettersGetNone)
{
  for (UINT type : {DRIVE_CDROM, DRIVE_REMOTE, DRIVE_RAMDISK, DRIVE_UNKNOWN}) {
    EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentityAt(type, root.Path().c_str()), GUID{})) << type;
  }
  // Refused drive types must leave no identity file behind, so the folder is still empty after the
  // loop.
  EXPECT_TRUE(root.Entries().empty());
  EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentityAt(DRIVE_FIXED, root.File(L"missing").c_str()), GUID{}));
  // Neither character is a drive letter; '[' directly follows 'Z' in the character table and so
  // tests the upper bound of the range.
  EXPECT_TRUE(IsEqualGUID(ReadOrCreateDriveIdentity(DRIVE_FIXED, L'1'), GUID{}));
  EXPECT_TRUE(IsEqualGUID(GetDriveIdentity(DRIVE_FIXED, L'['), GUID{}));
}

TEST_F(DriveIdentity, StartupFilesOfTheDriveBecomeHidden)
{
  const std::wstring config = root.File(L"CONFIG.SYS");
  ASSERT_TRUE(WriteBytes(config, "rem"));
  // A CD-ROM type gets no identity, so the call is made just for its side effect: the startup
  // files are hidden before or regardless of the drive type check.
  ReadOrCreateDriveIdentityAt(DRIVE_CDROM, root.Path().c_str());
  const DWORD attributes = GetFileAttributesW(config.c_str());
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_SYSTEM);
}

}  // namespace
