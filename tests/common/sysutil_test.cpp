/*
 * Exercises the helpers for folders, paths, version texts, user data folders and the
 * single-instance guard against the running system, so many expected values depend on where the
 * test program lies and on what the system reports. Most tests let a helper fill a buffer, compare
 * the text and then check the return code for null or unusable input. The guard tests also need a
 * second process: they start the probe program, whose exit code is 10 plus the result of Check. An
 * exit code of 10 therefore means that the probe was first, and 11 that it found another holder of
 * the name.
 */
#include "TestStarts.h"
#include "Files.h"
#include "Folders.h"
#include "Paths.h"
#include "ProbeProcess.h"
#include "ScratchFolder.h"
#include "SysUtil.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace {

TEST(SysFolders, ModuleFolderHasNoTrailingBackslash)
{
  // The test program has to lie in the root of drive P:, so its folder is the bare drive text with
  // no backslash after it.
  wchar_t folder[MAX_PATH];
  GetModuleFolder(folder);
  EXPECT_STREQ(L"P:", folder);
}

TEST(SysFolders, MakePathJoinsParts)
{
  // Missing separators are added and present ones are not doubled: "C" gains its colon, "dir" a
  // backslash on both sides, "txt" its dot. A single backslash as the drive is kept, which turns
  // "\server\share" into a network path. Without a folder no backslash is put in, so the result is
  // "C:file", and empty parts count like null ones.
  const struct {
    const wchar_t *drive, *dir, *name, *ext, *expected;
  } cases[] = {
      {L"C", L"dir", L"file", L"txt", L"C:\\dir\\file.txt"},
      {L"C:", L"\\dir\\", L"file", L".txt", L"C:\\dir\\file.txt"},
      {L"C:", nullptr, L"file", nullptr, L"C:file"},
      {L"\\", L"\\server\\share", L"f", L"x", L"\\\\server\\share\\f.x"},
      {nullptr, L"a\\b", nullptr, nullptr, L"\\a\\b\\"},
      {L"D", L"", L"", L"", L"D:"},
  };
  for (const auto& c : cases) {
    // The old text shows that the result replaces the buffer's content and is not appended to it.
    wchar_t buffer[MAX_PATH] = L"stale";
    EXPECT_EQ(1, MakePath(buffer, c.drive, c.dir, c.name, c.ext));
    EXPECT_STREQ(c.expected, buffer);
  }
  // The name alone takes MAX_PATH characters, which leaves no room for the terminator, let alone
  // the drive and folder.
  const std::wstring longName(MAX_PATH, L'n');
  wchar_t buffer[MAX_PATH];
  EXPECT_EQ(0, MakePath(buffer, L"C", L"dir", longName.c_str(), nullptr)) << "does not fit";
  EXPECT_EQ(0, MakePath(nullptr, L"C", L"dir", L"f", nullptr));
  EXPECT_EQ(0, SplitPath(nullptr, buffer, nullptr, nullptr, nullptr));
}

TEST(SysFolders, CreateDirectoryChainMakesEachFolderAndReportsWhatFailed)
{
  CScratchFolder scratch;
  const std::wstring chain = scratch / L"a\\b";
  EXPECT_EQ(0, CreateDirectoryChain(chain.c_str()));
  EXPECT_TRUE(IsDirectory((scratch / L"a").c_str()));
  EXPECT_TRUE(IsDirectory(chain.c_str()));
  EXPECT_EQ(0, CreateDirectoryChain((chain + L"\\c\\").c_str())) << "a trailing backslash";
  EXPECT_TRUE(IsDirectory((chain + L"\\c").c_str()));

  // A file stands where the chain needs a folder, so "sub" cannot be made below it. That failure
  // gives -2, while a path that names no folder at all, such as a bare drive or null, gives -1.
  const std::wstring blocked = scratch.Write(L"file") + L"\\sub";
  EXPECT_EQ(-2, CreateDirectoryChain(blocked.c_str()));
  EXPECT_EQ(-1, CreateDirectoryChain(L"D:"));
  EXPECT_EQ(-1, CreateDirectoryChain(nullptr));
}

TEST(SysFolders, SpecialFoldersResolve)
{
  wchar_t buffer[MAX_PATH];
  EXPECT_EQ(0, ResolveSpecialFolder(buffer, CSIDL_APPDATA, TRUE));
  EXPECT_TRUE(IsDirectory(buffer)) << Narrow(buffer);
  // The two helpers report differently: ResolveSpecialFolder gives 0 for success and -1 for
  // failure, GetMyDocumentsFolder 1 and 0.
  EXPECT_EQ(1, GetMyDocumentsFolder(buffer, TRUE));
  EXPECT_NE(L'\0', buffer[0]);
  EXPECT_EQ(-1, ResolveSpecialFolder(buffer, 0x7777, FALSE));
  // The buffer still held the documents folder from the call before, so an empty text proves that
  // a failed lookup clears it.
  EXPECT_STREQ(L"", buffer);
  EXPECT_EQ(-1, ResolveSpecialFolder(nullptr, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(0, GetMyDocumentsFolder(nullptr, FALSE));
}

TEST(SysIdentity, VersionBlockNamesProductAndVersion)
{
  wchar_t buffer[MAX_PATH];
  EXPECT_EQ(1, GetProductName(buffer));
  EXPECT_STREQ(L"HV Backup", buffer);
  // The product name and this two-part version come back as folder names in UserFolderTest; a
  // change here has to be made there too.
  EXPECT_EQ(1, GetProductVersion(buffer));
  EXPECT_STREQ(L"1.0", buffer);
  EXPECT_EQ(1, GetMakerName(buffer));
  EXPECT_STREQ(L"Tovelin", buffer);
  EXPECT_EQ(1, GetProgramFileVersion(buffer));
  EXPECT_STREQ(L"1.0.2.25", buffer) << "the whole file version, not cut";
  GetProgramFilesFolder(buffer);
  EXPECT_TRUE(IsDirectory(buffer)) << Narrow(buffer);
}

TEST(SysIdentity, VersionTextsAreCutAndMadeFolderNames)
{
  // The cut keeps what stands before the second separator, be it a dot or a comma. Sanitising then
  // works on the text already cut: "1, 0, 2, 25" becomes "1, 0" and after that "1. 0", with the
  // blank kept.
  const struct {
    const wchar_t *version, *cut, *sanitised;
  } cases[] = {
      {L"1.0.2.25", L"1.0", L"1.0"},
      {L"1, 0, 2, 25", L"1, 0", L"1. 0"},
      {L"1.0", L"1.0", L"1.0"},
      {L"7", L"7", L"7"},
      {L"2.5beta", L"2.5beta", L"2.5beta"},
  };
  for (const auto& c : cases) {
    wchar_t text[64];
    wcscpy(text, c.version);
    CutVersionToDepth(text);
    EXPECT_STREQ(c.cut, text);
    SanitiseVersion(text);
    EXPECT_STREQ(c.sanitised, text);
  }
  // Sanitising can shorten as well: of the three numbers the first two are left, joined by a dot.
  wchar_t text[] = L"1/0:2";
  SanitiseVersion(text);
  EXPECT_STREQ(L"1.0", text);
}

TEST(SysIdentity, VersionTestOnThisSystem)
{
  // The test system reports Windows 7 (6.1).
  EXPECT_EQ(1, IsWindowsVersionAtLeast(5, 0, 5, 0, 0));
  // The last three arguments are compared in order. Against 6.1, a wanted 6.0 is met whatever the
  // fifth number is, so 99 passes; with 6.1 wanted the fifth decides, so 0 passes and 99 fails.
  // The first pair is 4, 10 in passing and failing calls alike and does not settle the result
  // here.
  EXPECT_EQ(1, IsWindowsVersionAtLeast(4, 10, 6, 0, 99));
  EXPECT_EQ(1, IsWindowsVersionAtLeast(4, 10, 6, 1, 0));
  EXPECT_EQ(0, IsWindowsVersionAtLeast(4, 10, 6, 2, 0));
  EXPECT_EQ(0, IsWindowsVersionAtLeast(4, 10, 10, 0, 0));
  EXPECT_EQ(0, IsWindowsVersionAtLeast(4, 10, 6, 1, 99));
}

TEST(SysIdentity, VersionQueryGivesTheSystemsNumbers)
{
  OSVERSIONINFOW info;
  // The structure is not initialised here, so a failed query must end the test before its fields
  // are read.
  ASSERT_TRUE(QuerySystemVersion(info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_FALSE(IsWindows9xFamily());
}

// Remembers whether the maker's folder was there before the test, so that the clean-up leaves a
// folder alone that the user already had.
class UserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(0, ResolveSpecialFolder(m_appData, CSIDL_APPDATA, TRUE));
    m_maker = std::wstring(m_appData) + L"\\Tovelin";
    m_makerExisted = Exists(m_maker);
  }
  void TearDown() override
  {
    if (!m_makerExisted) {
      // Deepest first, because RemoveDirectoryW removes a folder only when it is empty. A folder
      // that holds anything else stays for the same reason.
      RemoveDirectoryW((m_maker + L"\\HV Backup\\1.0").c_str());
      RemoveDirectoryW((m_maker + L"\\HV Backup").c_str());
      RemoveDirectoryW(m_maker.c_str());
    }
  }
  wchar_t m_appData[MAX_PATH];
  std::wstring m_maker;
  bool m_makerExisted = false;
};

TEST_F(UserFolderTest, ProductFolderLiesBelowMakerProductAndVersion)
{
  wchar_t folder[MAX_PATH];
  EXPECT_EQ(1, GetUserAppDataProductFolder(folder));
  EXPECT_EQ(m_maker + L"\\HV Backup\\1.0", std::wstring(folder));
  EXPECT_TRUE(IsDirectory(folder));

  // The path is rewritten in place and grows, so the buffer needs room for the whole new path and
  // not just for the file name.
  wchar_t path[MAX_PATH] = L"HVBackup.ini";
  EXPECT_EQ(1, RelocateToUserAppDataFolder(path));
  EXPECT_EQ(std::wstring(folder) + L"\\HVBackup.ini", std::wstring(path));

  // Of the earlier path just the file name survives; "C:\elsewhere" is dropped.
  wcscpy(path, L"C:\\elsewhere\\HVBackup.set");
  EXPECT_EQ(1, RelocateToModuleFolder(path));
  EXPECT_STREQ(L"P:\\HVBackup.set", path);
  EXPECT_EQ(0, RelocateToModuleFolder(nullptr));
  EXPECT_EQ(0, GetUserAppDataProductFolder(nullptr));
}

TEST(SysFolders, FindFileBelowSearchesSubfoldersOnlyWhenAsked)
{
  CScratchFolder scratch;
  // The target lies two levels down, so a search of the top folder alone must miss it. The
  // argument joins the starting folder and the name or pattern to look for.
  scratch.Write(L"a\\b\\target.txt");
  scratch.Write(L"top.txt");
  EXPECT_EQ(1, FindFileBelow((scratch / L"top.txt").c_str(), FALSE));
  EXPECT_EQ(1, FindFileBelow((scratch / L"*.txt").c_str(), FALSE));
  EXPECT_EQ(0, FindFileBelow((scratch / L"target.txt").c_str(), FALSE));
  EXPECT_EQ(1, FindFileBelow((scratch / L"target.txt").c_str(), TRUE));
  EXPECT_EQ(0, FindFileBelow((scratch / L"nowhere.txt").c_str(), TRUE));
  EXPECT_EQ(0, FindFileBelow(nullptr, TRUE));
}

TEST(SingleInstanceGuard, NamesComeFromTheLowerCasedPath)
{
  // The path is lower-cased, and the colon and each backslash become an underscore, so "C:\" turns
  // into "c__" while blanks stay. Windows allows no backslash in an object name after the
  // "Global\" prefix, which makes that name visible to all sessions.
  CSingleInstanceGuard guard(L"C:\\Program Files\\X\\uVelmora.exe");
  EXPECT_EQ(L"c__program files_x_uvelmora.exelocal", guard.LocalName());
  EXPECT_EQ(L"Global\\c__program files_x_uvelmora.exe", guard.GlobalName());

  // Null stands for the path of the running program, here P:\common_sysutil_test.exe.
  CSingleInstanceGuard fromModule(nullptr);
  EXPECT_EQ(L"p__common_sysutil_test.exelocal", fromModule.LocalName());
}

TEST(SingleInstanceGuard, BothNamesAreBounded)
{
  // With 300 characters both names go over the limit, and the limit includes what is added before
  // or after the text. The probe must cut in the same way, or it would ask for another name and
  // exit with 10.
  const std::wstring text(300, L'x');
  CSingleInstanceGuard guard(text.c_str());
  EXPECT_EQ(CSingleInstanceGuard::kMaxNameChars, guard.GlobalName().size());
  EXPECT_EQ(CSingleInstanceGuard::kMaxNameChars, guard.LocalName().size());
  EXPECT_EQ(CSingleInstanceGuard::kFirstInstance, guard.Check());
  EXPECT_EQ(11u, RunProbe(L"check " + text)) << "the other process finds the bounded names";
}

std::wstring UniqueText(const wchar_t* what)
{
  // The process id keeps runs at the same time from meeting each other's names.
  return std::wstring(L"D:\\guard-test\\") + what + L"-" + std::to_wstring(GetCurrentProcessId());
}

TEST(SingleInstanceGuard, SecondProcessSeesTheFirst)
{
  const std::wstring text = UniqueText(L"first");
  {
    // The block ends the guard's life, and with it the hold on the name, before the last probe
    // asks again.
    CSingleInstanceGuard guard(text.c_str());
    ASSERT_EQ(CSingleInstanceGuard::kFirstInstance, guard.Check());
    EXPECT_EQ(11u, RunProbe(L"check \"" + text + L"\""));
    EXPECT_EQ(10u, RunProbe(L"check \"" + text + L"-other\""));
  }
  EXPECT_EQ(10u, RunProbe(L"check \"" + text + L"\"")) << "gone with the guard";
}

TEST(SingleInstanceGuard, ThisProcessSeesARunningSecond)
{
  const std::wstring text = UniqueText(L"held");
  const std::wstring eventName = L"uv-guard-ready-" + std::to_wstring(GetCurrentProcessId());
  // The event must exist before the probe starts: the probe merely opens it and gives up with 99
  // if it is missing.
  const CHandle ready(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
  ASSERT_NE(nullptr, ready.Get());

  std::wstring line = L"common_test_probe hold \"" + text + L"\" " + eventName;
  // CreateProcessW may change its command line, so a writable, terminated copy is handed over.
  std::vector<wchar_t> writable(line.begin(), line.end());
  writable.push_back(L'\0');
  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(
      StartTestProcess(ProbeProgram().c_str(), writable.data(), FALSE, 0, nullptr, nullptr, &startup, &process));
  const CHandle thread(process.hThread);
  const CHandle probe(process.hProcess);
  // The probe signals after its own Check, so from here on it holds the name.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready.Get(), 30000));
  {
    CSingleInstanceGuard guard(text.c_str());
    EXPECT_EQ(CSingleInstanceGuard::kOtherInstance, guard.Check());
  }
  // The probe made this event before it signalled ready, so the call opens the existing one, and
  // setting it ends the probe's wait.
  const CHandle done(CreateEventW(nullptr, TRUE, FALSE, (eventName + L"-done").c_str()));
  SetEvent(done.Get());
  DWORD code = kProbeNotRun;
  WaitForSingleObject(probe.Get(), 30000);
  GetExitCodeProcess(probe.Get(), &code);
  EXPECT_EQ(10u, code) << "the probe was the first";

  CSingleInstanceGuard after(text.c_str());
  EXPECT_EQ(CSingleInstanceGuard::kFirstInstance, after.Check());
}

TEST(SingleInstanceGuard, ReleasedMutexesStayUntilTheProcessEnds)
{
  const std::wstring text = UniqueText(L"released");
  {
    CSingleInstanceGuard guard(text.c_str());
    ASSERT_EQ(CSingleInstanceGuard::kFirstInstance, guard.Check());
    // After Release the guard's destructor no longer gives the name up, so the probe still finds
    // it.
    guard.Release();
  }
  EXPECT_EQ(11u, RunProbe(L"check \"" + text + L"\""));
}

TEST(SingleInstanceGuard, MessageComesFromTheResourceLibraryBesideTheProgram)
{
  wchar_t text[256] = {};
  ASSERT_EQ(1, CSingleInstanceGuard::LoadMessage(text, 256));
  EXPECT_STREQ(L"The backup program is already running.", text);
  // A message too long for the buffer is cut to seven characters and a terminator and still counts
  // as loaded.
  wchar_t small[8];
  EXPECT_EQ(1, CSingleInstanceGuard::LoadMessage(small, 8));
  EXPECT_EQ(7u, wcslen(small));
  EXPECT_EQ(0, CSingleInstanceGuard::LoadMessage(nullptr, 256));
  EXPECT_EQ(1u, RunProbe(L"message"));

  // A copy of the probe in a folder without the library.
  CScratchFolder scratch;
  const std::wstring copy = scratch / L"probe.exe";
  ASSERT_TRUE(CopyFileW(ProbeProgram().c_str(), copy.c_str(), FALSE));
  EXPECT_EQ(0u, RunAndWait(copy, L"probe message", scratch.Path().c_str()));
}

}  // namespace
