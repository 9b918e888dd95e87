/*
 * Checks how names for new files are built from the time, and where a user's own files lie below
 * the application data folder. The name tests work in scratch folders, while UserDataTest works in
 * the real application data folder and clears up after itself. The path builders under test hand
 * the path out through their first argument and return 1 or 0.
 */
#include "Folders.h"
#include "ProjectNames.h"
#include "ScratchFolder.h"
#include "SysUtil.h"
#include "TestTimes.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace {

using testtime::At;

TEST(TimestampFileName, NamedByDateAndTimeWithCounterBeforeTheExtension)
{
  CScratchFolder scratch;
  const SYSTEMTIME time = At(2026, 12, 14, 5, 30, 0);
  const struct {
    const wchar_t* extension;
    const wchar_t* first;
    const wchar_t* second;
    const wchar_t* third;
  } cases[] = {
      {nullptr, L"261214053000.xml", L"2612140530001.xml", L"2612140530002.xml"},
      {L".DUD", L"261214053000.DUD", L"2612140530001.DUD", L"2612140530002.DUD"},
  };
  for (const auto& c : cases) {
    std::wstring path;
    for (const wchar_t* expected : {c.first, c.second, c.third}) {
      ASSERT_EQ(1, MakeTimestampFileNameAt(path, scratch.Path(), c.extension, time));
      EXPECT_EQ(scratch / expected, path);
      // Writing the file takes the name, so the next call has to step on: 261214053000.xml, then
      // 2612140530001.xml. Both cases share the folder, and the .xml files do not push the .DUD
      // names to a counter.
      scratch.Write(expected);
    }
  }
}

TEST(TimestampFileName, MissingFolderIsMade)
{
  CScratchFolder scratch;
  std::wstring path;
  // Neither a nor b exists yet, and the trailing backslash must not give a doubled separator in
  // the result.
  ASSERT_EQ(1, MakeTimestampFileNameAt(path, scratch / L"a\\b\\", L".xml", At(2027, 1, 2, 23, 4, 5)));
  EXPECT_EQ(scratch / L"a\\b\\270102230405.xml", path);
  EXPECT_TRUE(IsDirectory((scratch / L"a\\b").c_str()));
  EXPECT_FALSE(Exists(path)) << "only the name is made";
}

TEST(TimestampFileName, NowIsTheCurrentLocalTime)
{
  CScratchFolder scratch;
  auto stamp = [](const SYSTEMTIME& t) {
    wchar_t text[32];
    swprintf(text, 32, L"%02d%02d%02d%02d%02d%02d", t.wYear % 100, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return std::wstring(text);
  };
  // The clock may pass to the next second during the call, so the name may match the time read
  // before or after it.
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  std::wstring path;
  ASSERT_EQ(1, MakeTimestampFileName(path, scratch.Path(), nullptr));
  GetLocalTime(&after);
  const std::wstring name = path.substr(scratch.Path().size() + 1);
  EXPECT_TRUE(name == stamp(before) + L".xml" || name == stamp(after) + L".xml") << Narrow(name);
}

class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    wchar_t appData[MAX_PATH];
    ASSERT_EQ(0, ResolveSpecialFolder(appData, CSIDL_APPDATA, TRUE));
    m_product = std::wstring(appData) + L"\\Tovelin\\HV Backup\\1.0";
    m_maker = std::wstring(appData) + L"\\Tovelin";
    // Noted before a test makes anything: TearDown deletes the maker's whole tree, which it may do
    // just where the folder was not there before.
    m_makerExisted = Exists(m_maker);
  }
  void TearDown() override
  {
    if (!m_makerExisted)
      CScratchFolder::RemoveTree(m_maker);
  }
  std::wstring m_product;
  std::wstring m_maker;
  bool m_makerExisted = false;
};

TEST_F(UserDataTest, FoldersLieBelowTheProductFolder)
{
  std::wstring folder;
  EXPECT_EQ(1, GetUserDataFolder(folder, nullptr));
  EXPECT_EQ(m_product + L"\\BackupProject", folder);
  EXPECT_EQ(1, GetUserDataFolder(folder, L""));
  EXPECT_EQ(m_product + L"\\BackupProject", folder);
  EXPECT_EQ(1, GetUserDataFolder(folder, L"MyBackup"));
  EXPECT_EQ(m_product + L"\\MyBackup", folder);
}

TEST_F(UserDataTest, NewFilesGetTheirFolderMade)
{
  RemoveDirectoryW((m_product + L"\\MyBackup").c_str());
  std::wstring path;
  ASSERT_EQ(1, MakeUserDataFilePath(path, L"MyBackup", L".DUD"));
  EXPECT_TRUE(IsDirectory((m_product + L"\\MyBackup").c_str()));
  // 10 is the length of "\MyBackup\" with both backslashes; the rest of the name depends on the
  // clock.
  EXPECT_EQ(m_product + L"\\MyBackup\\", path.substr(0, m_product.size() + 10));
  EXPECT_EQ(L".DUD", path.substr(path.size() - 4));

  ASSERT_EQ(1, MakeUserDataFilePath(path, nullptr, nullptr));
  EXPECT_EQ(m_product + L"\\BackupProject\\", path.substr(0, m_product.size() + 15));
  EXPECT_EQ(L".xml", path.substr(path.size() - 4));
}

TEST_F(UserDataTest, BackupSetCopyKeepsItsNameInTheUsersFolder)
{
  std::wstring path;
  // The file name x.DUD is taken over from the source path; its drive and folder are dropped.
  ASSERT_EQ(1, ResolveUserDataFolder(path, L"MyBackup", L"E:\\Backup\\x.DUD"));
  EXPECT_EQ(m_product + L"\\MyBackup\\x.DUD", path);
  EXPECT_TRUE(IsDirectory((m_product + L"\\MyBackup").c_str()));
}

TEST(FolderFilePath, TextFolderOrUiTextNumber)
{
  CScratchFolder scratch;
  std::wstring path;
  ASSERT_EQ(1, MakeFolderFilePath(path, scratch.Path().c_str(), L".DUD"));
  EXPECT_EQ(scratch.Path() + L"\\", path.substr(0, scratch.Path().size() + 1));
  // Without an application object a UI text number names no folder.
  path = L"kept";
  // The number travels in the pointer itself, so 300 is no address and must not be read through.
  EXPECT_EQ(0, MakeFolderFilePath(path, reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(300)), L".DUD"));
  EXPECT_EQ(L"kept", path);
  EXPECT_EQ(0, MakeFolderFilePath(path, nullptr, L".DUD"));
}

}  // namespace
