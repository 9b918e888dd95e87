// Shadow copies around an engine run, through the shadow-copy stand-in: its
// snapshot folder holds the image of a locked file, its log shows the calls,
// and each of its steps can be made to fail.
#include <gtest/gtest.h>

#include <thread>

#include "BackupEngine.h"
#include "EngineTestKit.h"
#include "MirrorPaths.h"
#include "ShadowCopies.h"

using namespace testkit;

namespace {

const std::vector<std::string> kNoRestoreKit = {"[USER]", "CopyRestore=0"};

class ShadowCopyTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_folder = FreshFolder(L'S');
    m_snapshots = m_folder + L"snapshots";
    m_log = m_folder + L"calls.log";
    m_locked = m_folder + L"src\\locked.txt";
    WriteBytes(m_locked, "live content");
    // The snapshot's image of the file, as the volume held it when the snapshot was made.
    WriteBytes(m_snapshots + L"\\S" + m_locked.substr(2), "snapshot content");
    m_hold.Reset(CreateFileW(m_locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(m_hold.Get(), INVALID_HANDLE_VALUE);
  }

  // Runs a backup of the locked file; true when it was copied.
  bool BackUpLockedFile()
  {
    ScopedEnv root(L"UV_SNAVEL_ROOT", m_snapshots);
    ScopedEnv log(L"UV_SNAVEL_LOG", m_log);
    TestLists lists;
    lists.Add({m_locked});
    m_target = FreshFolder(L'D') + L"T";
    CBackupEngine engine(&lists.lists, m_target.c_str(), L"", 0);
    BackupResultRecord record;
    EXPECT_EQ(engine.Run(&record), kEngineSucceeded);
    return record.copied == 1;
  }

  std::string Calls() { return ReadBytes(m_log); }

  std::wstring m_folder, m_snapshots, m_log, m_locked, m_target;
  CFileHandle m_hold;
};

TEST_F(ShadowCopyTest, LockedSourceIsReadFromItsSnapshot)
{
  ScopedSettings settings(kNoRestoreKit);
  ASSERT_TRUE(BackUpLockedFile());
  EXPECT_EQ(ReadBytes(MakeMirrorPath(m_target.c_str(), m_locked.c_str())), "snapshot content");
  std::string calls = Calls();
  // This system reports version 6.1: the library of 5.2 and later.
  EXPECT_EQ(calls.find("ws03 Initialize\r\nws03 CreateSnapshotSetClinet\r\nws03 SnapshotSetInit\r\n"
                       "ws03 AddSnapshotSetVolume C:\\\r\n"),
            0u)
      << calls;
  EXPECT_NE(calls.find("ws03 AddSnapshotSetVolume S:\\\r\n"), std::string::npos);
  EXPECT_NE(calls.find("ws03 CreateSnapshotSet\r\n"), std::string::npos);
  // Asked only for the source that could not be opened.
  EXPECT_NE(calls.find("ws03 GetFileInShadow " + std::string(m_locked.begin(), m_locked.end())), std::string::npos);
  EXPECT_NE(calls.find("ws03 CloseAllSnapshots\r\nws03 Uninitialize\r\n"), std::string::npos);
}

TEST_F(ShadowCopyTest, ARunWithNothingToCopyMakesNoSnapshot)
{
  ScopedSettings settings(kNoRestoreKit);
  ScopedEnv root(L"UV_SNAVEL_ROOT", m_snapshots);
  ScopedEnv log(L"UV_SNAVEL_LOG", m_log);
  for (int innerLists : {0, 1}) {
    SCOPED_TRACE(innerLists);
    TestLists lists;
    if (innerLists)
      lists.lists.emplace_back();
    m_target = FreshFolder(L'D') + L"T";
    CBackupEngine engine(&lists.lists, m_target.c_str(), L"", 0);
    BackupResultRecord record;
    EXPECT_EQ(engine.Run(&record), kEngineSucceeded);
    EXPECT_EQ(record.copied, 0);
    EXPECT_EQ(Calls(), "");
  }
  // The same library is used as soon as there is a file to copy.
  ASSERT_TRUE(BackUpLockedFile());
  EXPECT_NE(Calls().find("ws03 CreateSnapshotSet\r\n"), std::string::npos);
}

TEST_F(ShadowCopyTest, SwitchedOffNoLibraryIsLoaded)
{
  ScopedSettings settings({"[USER]", "CopyRestore=0", "[ShadowCopy]", "SupportShadowCopy=0"});
  EXPECT_FALSE(BackUpLockedFile());
  EXPECT_EQ(Calls(), "");
}

struct FailingStep {
  const char* step;
  const char* lastCall;  // the last call the library saw before the release
};

class FailingStepTest : public ShadowCopyTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingStepTest, RunGoesOnWithoutShadowCopies)
{
  ScopedSettings settings(kNoRestoreKit);
  std::string step = GetParam().step;
  ScopedEnv fail(L"UV_SNAVEL_FAIL", std::wstring(step.begin(), step.end()));
  EXPECT_FALSE(BackUpLockedFile());
  std::string calls = Calls();
  std::string tail = std::string(GetParam().lastCall) + "\r\n";
  size_t end = calls.find("ws03 CloseAllSnapshots");
  if (end == std::string::npos)
    end = calls.find("ws03 Uninitialize");
  ASSERT_NE(end, std::string::npos) << calls;
  ASSERT_GE(end, tail.size());
  EXPECT_EQ(calls.substr(end - tail.size(), tail.size()), tail) << calls;
  EXPECT_EQ(calls.find("GetFileInShadow"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingStepTest,
                         ::testing::Values(FailingStep{"Initialize", "ws03 Initialize"},
                                           FailingStep{"CreateSnapshotSetClinet", "ws03 CreateSnapshotSetClinet"},
                                           FailingStep{"SnapshotSetInit", "ws03 SnapshotSetInit"},
                                           // One refused volume: no snapshot at all, and no volume after it is tried.
                                           FailingStep{"AddSnapshotSetVolume:D", "ws03 AddSnapshotSetVolume D:\\"},
                                           FailingStep{"CreateSnapshotSet", "ws03 CreateSnapshotSet"}),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.step;
                           for (char& c : name) {
                             if (c == ':')
                               c = '_';
                           }
                           return name;
                         });

TEST_F(ShadowCopyTest, AbandonedBackupMutexIsTakenAndReleased)
{
  ScopedSettings settings(kNoRestoreKit);
  HANDLE mutex = GetBackupMutex();
  ASSERT_NE(mutex, nullptr);
  // A thread that ends while it owns the mutex abandons it.
  DWORD taken = WAIT_FAILED;
  std::thread owner([mutex, &taken] { taken = WaitForSingleObject(mutex, 60000); });
  owner.join();
  ASSERT_TRUE(taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) << taken;
  EXPECT_TRUE(BackUpLockedFile());
  DWORD wait = WAIT_FAILED;
  std::thread other([mutex, &wait] {
    // Other test programs take the mutex too, each for a moment; left owned
    // by this process it would never come free.
    wait = WaitForSingleObject(mutex, 60000);
    if (wait == WAIT_OBJECT_0)
      ReleaseMutex(mutex);
  });
  other.join();
  EXPECT_EQ(wait, static_cast<DWORD>(WAIT_OBJECT_0)) << "the run left the backup mutex owned";
}

TEST(ShadowLibraryTest, ChosenBySystemVersion)
{
  struct {
    DWORD major, minor;
    const wchar_t* library;
  } cases[] = {{4, 0, nullptr},
               {5, 0, nullptr},
               {5, 1, L"uSnavel_xp.dll"},
               {5, 2, L"uSnavel_ws03.dll"},
               {6, 0, L"uSnavel_ws03.dll"},
               {6, 1, L"uSnavel_ws03.dll"}};
  for (const auto& c : cases) {
    const wchar_t* library = SelectShadowCopyLibrary(c.major, c.minor);
    if (!c.library)
      EXPECT_EQ(library, nullptr) << c.major << "." << c.minor;
    else
      EXPECT_STREQ(library, c.library) << c.major << "." << c.minor;
  }
}

}  // namespace
