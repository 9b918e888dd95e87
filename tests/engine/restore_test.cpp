// The restore launcher, with the restore program recording how it was
// started (UV_FALDOR_LOG); each case ends the program it started.
#include <gtest/gtest.h>

#include <vector>

#include "BackupSetFile.h"
#include "EngineTestKit.h"
#include "Process.h"
#include "RestoreDriver.h"
#include "RestoreLauncher.h"
#include "../common/HostLinks.h"
#include "../common/TestWaits.h"

using namespace testkit;

namespace {

// Waits for the program's record (it runs on its own, without being waited for).
std::string WaitForRecord(const std::wstring& path)
{
  std::string text;
  WaitUntil([&] { return (text = ReadBytes(path)).find("res=") != std::string::npos; });
  return text.find("res=") != std::string::npos ? text : std::string();
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A text as a string table of a library holds it.
std::string Utf16Bytes(const std::wstring& text)
{
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

class RestoreLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_folder = FreshFolder(L'D');
    m_record = m_folder + L"started.txt";
    m_env = std::make_unique<ScopedEnv>(L"UV_FALDOR_LOG", m_record);
  }
  // Starts the program for "E:\x.DUD" from a target that holds no kit and
  // ends it again; what the program recorded in `started`.
  void LaunchFromAFolderWithoutTheKit(std::string& started)
  {
    std::wstring target = m_folder + L"Lost kit";
    CreateDirectoryW(target.c_str(), nullptr);
    ASSERT_EQ(LaunchRestoreProgram(target.c_str(), L"E:\\x.DUD"), 1);
    started = WaitForRecord(m_record);
    EXPECT_TRUE(restoretest::CloseRestorePrograms(true));
  }
  std::wstring m_folder, m_record;
  std::unique_ptr<ScopedEnv> m_env;
};

TEST_F(RestoreLauncherTest, StartsTheKitInTheTargetFromThere)
{
  std::wstring target = m_folder + L"My Backup";
  CreateDirectoryW(target.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(L"P:\\uFaldor.exe", (target + L"\\uFaldor.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(L"P:\\FaldorRes.dll", (target + L"\\FaldorRes.dll").c_str(), FALSE));
  std::wstring set = target + L"\\set with blanks.DUD";
  ASSERT_EQ(LaunchRestoreProgram(target.c_str(), set.c_str()), 1);
  std::string started = WaitForRecord(m_record);
  EXPECT_TRUE(restoretest::CloseRestorePrograms(true));
  EXPECT_NE(started.find("/F:\"" + Narrow(set) + "\""), std::string::npos) << started;
  EXPECT_NE(started.find("folder=" + Narrow(target) + "\r\n"), std::string::npos) << started;
  EXPECT_NE(started.find("module=" + Narrow(target) + "\\uFaldor.exe"), std::string::npos) << started;
  EXPECT_NE(started.find("res=Restore backup"), std::string::npos) << started;
}

TEST_F(RestoreLauncherTest, FallsBackToTheProgramFolder)
{
  std::string started;
  ASSERT_NO_FATAL_FAILURE(LaunchFromAFolderWithoutTheKit(started));
  EXPECT_NE(started.find("module=P:\\uFaldor.exe"), std::string::npos) << started;
  EXPECT_NE(started.find(" /F:\"E:\\x.DUD\""), std::string::npos) << started;
}

// The program's record is written as every file of the programs is: a link
// planted at its name is replaced, and the file it leads to kept.
TEST_F(RestoreLauncherTest, TheRecordReplacesALinkAtItsName)
{
  const std::wstring victim = FreshFolder(L'D', L"-elsewhere") + L"notes.txt";
  WriteBytes(victim, "the user's own file");
  ASSERT_TRUE(host_links::MakeLink(m_record, victim)) << "not under Wine?";
  std::string started;
  ASSERT_NO_FATAL_FAILURE(LaunchFromAFolderWithoutTheKit(started));
  EXPECT_NE(started.find("module=P:\\uFaldor.exe"), std::string::npos) << started;
  EXPECT_EQ(ReadBytes(victim), "the user's own file");
  host_links::RemoveLinksBelow(m_folder);
}

TEST_F(RestoreLauncherTest, BackupSetRecordGivesFolderAndFile)
{
  BackupSetRecord record = {};
  std::wstring target = m_folder + L"From record";
  CreateDirectoryW(target.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(L"P:\\uFaldor.exe", (target + L"\\uFaldor.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(L"P:\\FaldorRes.dll", (target + L"\\FaldorRes.dll").c_str(), FALSE));
  wcscpy(record.saveTo, target.c_str());
  wcscpy(record.destDudFile, (target + L"\\b.DUD").c_str());
  ASSERT_EQ(LaunchRestoreProgram(record), 1);
  std::string started = WaitForRecord(m_record);
  EXPECT_TRUE(restoretest::CloseRestorePrograms(true));
  EXPECT_NE(started.find("module=" + Narrow(target) + "\\uFaldor.exe"), std::string::npos) << started;
  EXPECT_NE(started.find(" /F:\"" + Narrow(target) + "\\b.DUD\""), std::string::npos) << started;
}

TEST(RestoreCommandLineTest, RefusesNamesThatWouldChangeTheCommandLine)
{
  EXPECT_EQ(MakeRestoreCommandLine(L"E:\\B\\a b.DUD"), L" /F:\"E:\\B\\a b.DUD\"");
  for (const wchar_t* name : {L"", L"E:\\a\" /X:\"b.DUD", L"E:\\a\rb.DUD", L"E:\\a\nb.DUD", L"E:\\a\tb.DUD"})
    EXPECT_EQ(MakeRestoreCommandLine(name), L"") << Narrow(name);
  EXPECT_EQ(MakeRestoreCommandLine(nullptr), L"");
}

// Records what the launcher asks to start instead of starting it.
std::vector<std::wstring> g_started;
int RecordStart(const wchar_t* path, const wchar_t* commandLine, int)
{
  g_started.push_back(std::wstring(path) + (commandLine ? commandLine : L""));
  return 1;
}

TEST_F(RestoreLauncherTest, RefusedNameStartsNothing)
{
  g_started.clear();
  SetProgramStarter(&RecordStart);
  EXPECT_EQ(LaunchRestoreProgram(m_folder.c_str(), L"E:\\a\" /X \"b.DUD"), 0);
  EXPECT_EQ(LaunchRestoreProgram(m_folder.c_str(), L"E:\\a.DUD"), 1) << "the recorder sees a start";
  SetProgramStarter(nullptr);
  ASSERT_EQ(g_started.size(), 1u) << "only the good name asked for a start";
  EXPECT_EQ(g_started[0], L"P:\\uFaldor.exe /F:\"E:\\a.DUD\"");
}

// A program of the kit's name that is not the program's own copy (planted on
// the medium, or another build) never runs: the own copy runs in its place
// with the same arguments. So it is with the resource library the program
// takes every text and dialog from: a changed text there (a button that
// says what it does not do) is as much another program. Only byte-for-byte
// copies of both run from the kit.
TEST_F(RestoreLauncherTest, RunsTheKitOnlyWhenItIsTheProgramsOwnFile)
{
  std::string own = ReadBytes(L"P:\\uFaldor.exe");
  ASSERT_GT(own.size(), 1000u);
  std::string sameSize = own;
  sameSize[sameSize.size() / 2] ^= 0x5A;
  const std::string ownResources = ReadBytes(L"P:\\FaldorRes.dll");
  ASSERT_GT(ownResources.size(), 1000u);
  // The library with one of its texts changed, its size kept.
  std::string changedText = ownResources;
  const std::string button = Utf16Bytes(L"Their original places");
  const size_t at = changedText.find(button);
  ASSERT_NE(at, std::string::npos);
  changedText.replace(at, button.size(), Utf16Bytes(L"Their  secret  places"));
  const struct {
    const char* name;
    std::string bytes;
    std::string resources;  // empty: none in the kit
    bool runsKit;
    const wchar_t* planted = nullptr;  // a library put beside them

  } cases[] = {
      {"copy", own, ownResources, true},
      {"planted", "MZ planted program", ownResources, false},
      {"same size, other bytes", sameSize, ownResources, false},
      {"longer", own + "x", ownResources, false},
      {"changed text in the resource library", own, changedText, false},
      {"planted resource library", own, "MZ planted library", false},
      {"no resource library", own, "", false},
      {"a system library's name planted beside them", own, ownResources, false, L"VERSION.dll"},
  };
  for (const auto& c : cases) {
    const std::wstring target = m_folder + L"Kit " + std::to_wstring(&c - cases) + L"\\";
    WriteBytes(target + L"uFaldor.exe", c.bytes);
    if (!c.resources.empty())
      WriteBytes(target + L"FaldorRes.dll", c.resources);
    if (c.planted)
      WriteBytes(target + c.planted, "MZ planted library");
    const std::wstring set = target + L"a b.DUD";
    g_started.clear();
    SetProgramStarter(&RecordStart);
    EXPECT_EQ(LaunchRestoreProgram(target.c_str(), set.c_str()), 1) << c.name;
    SetProgramStarter(nullptr);
    ASSERT_EQ(g_started.size(), 1u) << c.name;
    const std::wstring program = c.runsKit ? target + L"uFaldor.exe" : L"P:\\uFaldor.exe";
    EXPECT_EQ(g_started[0], program + L" /F:\"" + set + L"\"") << c.name;
  }
  EXPECT_TRUE(SameFileBytes(L"P:\\uFaldor.exe", L"P:\\uFaldor.exe"));
  EXPECT_FALSE(SameFileBytes(L"P:\\uFaldor.exe", (m_folder + L"missing.exe").c_str()));
}

}  // namespace
