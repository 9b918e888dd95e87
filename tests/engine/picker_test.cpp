// The default destination picker: the remembered folder found again by its
// drive's identity, and the fallbacks.
#include <gtest/gtest.h>

#include "DestinationPicker.h"
#include "EngineTestKit.h"
#include "SysUtil.h"

using namespace testkit;

namespace {

// Each wide character becomes one char, so a value survives only while it is plain ASCII.
std::string Line(const char* key, const std::wstring& value)
{
  return std::string(key) + "=" + std::string(value.begin(), value.end());
}

// The fallback the picker is expected to return, ending in a backslash whether or not the system's
// folder name has one.
std::wstring Documents()
{
  wchar_t folder[MAX_PATH] = L"";
  GetMyDocumentsFolder(folder, TRUE);
  std::wstring text = folder;
  return text.back() == L'\\' ? text : text + L"\\";
}

TEST(DestinationPickerTest, RememberedFolderIsFoundOnItsDriveByGuid)
{
  std::wstring dGuid;
  ASSERT_EQ(GetDriveGuidOfPath(L"D:\\", dGuid), 1);
  // With a null GUID the two moved-drive cases would repeat the "null guid" case, which expects
  // the documents folder instead.
  ASSERT_NE(dGuid, L"{00000000-0000-0000-0000-000000000000}");
  std::wstring folder = FreshFolder(L'D');
  // Remembered on a letter the drive no longer has.
  std::wstring remembered = L"Q" + folder.substr(1);
  struct {
    const char* name;
    std::wstring path, guid;
    std::wstring expected;
  } cases[] = {
      {"moved drive", remembered, dGuid, folder},
      {"moved drive, folder gone", L"Q:\\no such folder", dGuid, L"D:\\"},
      {"null guid", remembered, L"{00000000-0000-0000-0000-000000000000}", Documents()},
      {"unknown guid", remembered, L"{12345678-1234-1234-1234-123456789ABC}", Documents()},
      {"no guid, folder exists", folder, L"", folder},
      {"no guid, folder gone", L"D:\\no such folder", L"", Documents()},
      {"nothing remembered", L"", L"", Documents()},
  };
  for (const auto& c : cases) {
    ScopedSettings settings({}, {"[BACKUP]", Line("Path", c.path), Line("DiscGUID", c.guid)});
    CDestinationPicker picker;
    EXPECT_EQ(picker.SelectDefault(), c.expected) << c.name;
  }
}

TEST(DestinationPickerTest, MakersDriveComesFirstWhenAsked)
{
  ScopedEnv drives(L"UV_DORVANCE_DRIVES", L"E=HV External Drive");
  std::wstring folder = FreshFolder(L'D');
  ScopedSettings settings({"[USER]", "SPECIALDRIVEFIRST=1"}, {"[BACKUP]", Line("Path", folder), "DiscGUID="});
  CDestinationPicker picker;
  EXPECT_EQ(picker.SelectDefault(), L"E:\\");
  // These settings replace the first ones while those are still in scope. The same picker now
  // returns the remembered folder, so the preference must be read on each call and not kept from
  // the first.
  ScopedSettings plain({}, {"[BACKUP]", Line("Path", folder), "DiscGUID="});
  EXPECT_EQ(picker.SelectDefault(), folder);
}

TEST(DestinationPickerTest, ParseTakesOnlyDescriptionsThatBeginWithTheDefaultDrive)
{
  ScopedEnv drives(L"UV_DORVANCE_DRIVES", L"E=HV External Drive");
  CDestinationPicker picker;
  // The inquiry has to run first, since it fills the buffer that is parsed below.
  ASSERT_EQ(picker.InquireDrives(), 1);
  std::wstring root;
  ASSERT_EQ(ParseDriveInfo(picker.InquiryBuffer().data(), root), 1);
  EXPECT_EQ(root, L"E:\\");
  // The buffer is unchanged; only the wanted beginning differs, and "HV External Drive" does not
  // start with "XY".
  ScopedSettings other({"[USER]", "DEFAULTDRIVE=XY"});
  EXPECT_EQ(ParseDriveInfo(picker.InquiryBuffer().data(), root), 0);
}

TEST(DestinationPickerTest, SavedFolderKeepsItsDrivesGuid)
{
  ScopedSettings settings({});
  std::wstring folder = FreshFolder(L'E');
  CDestinationPicker picker;
  picker.SaveDestination(folder.c_str());
  wchar_t path[520], guid[MAX_PATH];
  // Read straight from the user's settings file, so the check does not depend on the picker's own
  // reading.
  GetPrivateProfileStringW(L"BACKUP", L"Path", L"", path, 520, settings.UserPath().c_str());
  GetPrivateProfileStringW(L"BACKUP", L"DiscGUID", L"", guid, MAX_PATH, settings.UserPath().c_str());
  std::wstring eGuid;
  GetDriveGuidOfPath(L"E:\\", eGuid);
  EXPECT_EQ(std::wstring(path), folder);
  EXPECT_EQ(std::wstring(guid), eGuid);
}

}  // namespace
