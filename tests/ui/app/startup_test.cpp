/*
 * Drives the program's startup steps inside the test process: the check for a running instance,
 * finding and starting the monitor program, and the scope that switches font smoothing on. The
 * fixture writes a settings file into a scratch folder and points the settings at it, so each step
 * must follow UseProductSettings; TearDown takes the paths away again. Real system objects show
 * the outcome: a named mutex, a minimised window, an event that the monitor probe signals, and the
 * system's font smoothing flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../common/ScratchFolder.h"
#include "../../common/TestFiles.h"
#include "Paths.h"
#include "ProductIdentity.h"
#include "Settings.h"
#include "Startup.h"

namespace {

class StartupTest : public ::testing::Test {
 protected:
  // Rewrites the same file on each call, so a test can change the settings midway. The path is
  // held in a member and so lasts as long as the fixture.
  void UseProductSettings(const std::string& text)
  {
    m_set = m_folder.Write(L"HVBackup.set", text);
    SetSettingsFilePaths(m_set.c_str(), nullptr);
  }
  void TearDown() override { SetSettingsFilePaths(nullptr, nullptr); }

  CScratchFolder m_folder;
  std::wstring m_set;
};

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(StartupTest, SecondStartRestoresTheFirstWindowAndEnds)
{
  // Process id and tick count keep the class, title and mutex names apart from those of other runs
  // on the same machine.
  const std::wstring unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
  const std::wstring className = L"UvStartupTest" + unique;
  const std::wstring title = L"Startup Test " + unique;
  UseProductSettings(
      "[Common]\r\nUseRes=1\r\n[KVBackup]\r\nClassName=" + std::string(className.begin(), className.end()) +
      "\r\nWindowName=" + std::string(title.begin(), title.end()) + "\r\n");

  // The first call finds no other instance and returns 0; the later calls return 1 because this
  // one's mutex still exists.
  ASSERT_EQ(CheckRunningInstance(), 0);
  // The mutex names the class of the settings, and the first instance keeps it.
  HANDLE probe = OpenMutexW(SYNCHRONIZE, FALSE, (className + L"$").c_str());
  // OpenMutexW succeeds only for an existing mutex. The probe handle is closed at once, so it is
  // not what keeps the mutex alive for the later calls.
  ASSERT_NE(probe, nullptr);
  CloseHandle(probe);

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className.c_str();
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  HWND first = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, -4000, -4000, 300, 200,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(first, nullptr);
  // Minimised first, so that the restore made by the second check can be observed.
  ShowWindow(first, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(first));

  EXPECT_EQ(CheckRunningInstance(), 1);
  EXPECT_FALSE(IsIconic(first));
  EXPECT_TRUE(IsWindowVisible(first));

  // Without a window to activate the second start still ends.
  DestroyWindow(first);
  EXPECT_EQ(CheckRunningInstance(), 1);
}

// Whether the monitor stand-in signalled its start within the wait.
bool MonitorStarted(HANDLE started, DWORD waitMs) { return WaitForSingleObject(started, waitMs) == WAIT_OBJECT_0; }

TEST_F(StartupTest, MonitorIsStartedFromTheProgramFolderOnly)
{
  // The event is created before any probe starts. It is a manual-reset event and stays signalled,
  // hence the ResetEvent ahead of every further case.
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, L"UvMainwndMonitorProbeStarted");
  ASSERT_NE(started, nullptr);

  UseProductSettings("[Monitor]\r\nName=mainwnd_monitor_probe.exe\r\n");
  StartMonitorProgram();
  EXPECT_TRUE(MonitorStarted(started, 20000));

  // A monitor kept in a subfolder of the program folder.
  ResetEvent(started);
  const std::string sub = "monitor-" + std::to_string(GetCurrentProcessId());
  const std::wstring subFolder = BinFile(std::wstring(sub.begin(), sub.end()));
  CreateDirectoryW(subFolder.c_str(), nullptr);
  const std::wstring copy = subFolder + L"\\mainwnd_monitor_probe.exe";
  ASSERT_TRUE(CopyFileW(BinFile(L"mainwnd_monitor_probe.exe").c_str(), copy.c_str(), FALSE));
  UseProductSettings("[Monitor]\r\nName=" + sub + "\\mainwnd_monitor_probe.exe\r\n");
  StartMonitorProgram();
  EXPECT_TRUE(MonitorStarted(started, 20000)) << "from the subfolder";

  // A full path in the setting is still taken below the program folder.
  ResetEvent(started);
  const std::wstring probePath = BinFile(L"mainwnd_monitor_probe.exe");
  std::string narrow(probePath.begin(), probePath.end());
  UseProductSettings("[Monitor]\r\nName=" + narrow + "\r\n");
  StartMonitorProgram();
  // Waiting for something that should not happen costs the full time, so this wait is 2 seconds
  // against 20 for an expected start.
  EXPECT_FALSE(MonitorStarted(started, 2000));

  // No name: the program folder itself is no program; nothing starts.
  ResetEvent(started);
  UseProductSettings("[Monitor]\r\nName=\r\n");
  StartMonitorProgram();
  EXPECT_FALSE(MonitorStarted(started, 2000));

  CloseHandle(started);
  // The probe may still hold its file for a moment after it signalled.
  for (int i = 0; i < 100 && !DeleteFileW(copy.c_str()); ++i)
    Sleep(50);
  RemoveDirectoryW(subFolder.c_str());
}

TEST_F(StartupTest, MonitorNameIsAppendedToTheProgramFolder)
{
  wchar_t folder[MAX_PATH] = L"";
  GetProgramFolder(folder, MAX_PATH);
  std::wstring base = folder;
  // Exactly one backslash must join folder and name, whether or not the folder already ends in
  // one.
  if (base.back() != L'\\')
    base += L'\\';
  const struct {
    const char* name;
    const wchar_t* appended;
  } cases[] = {{"probe.exe", L"probe.exe"},
               {"Monitor\\dURIrizuva.exe", L"Monitor\\dURIrizuva.exe"},
               {"..\\outside.exe", L"..\\outside.exe"},
               {"C:\\x\\probe.exe", L"C:\\x\\probe.exe"},
               {"\\probe.exe", L"\\probe.exe"},
               {"", L""}};
  // The name is joined to the folder as plain text, without being resolved: "\\probe.exe" yields a
  // double backslash, and an empty name yields the folder with its backslash, still with result 1.
  for (const auto& c : cases) {
    UseProductSettings(std::string("[Monitor]\r\nName=") + c.name + "\r\n");
    std::wstring path;
    EXPECT_EQ(GetMonitorProgramPath(path), 1) << c.name;
    EXPECT_EQ(path, base + c.appended) << c.name;
  }
  // Without the key the default monitor of the program folder.
  UseProductSettings("[Monitor]\r\n");
  std::wstring path;
  EXPECT_EQ(GetMonitorProgramPath(path), 1);
  EXPECT_EQ(path, base + L"dURIrizuva.exe");
  // A path that does not fit is not cut to another program's.
  UseProductSettings("[Monitor]\r\nName=" + std::string(MAX_PATH - 5, 'm') + ".exe\r\n");
  // The name has 255 + 4 = 259 characters, which would just fit MAX_PATH with its terminator; the
  // folder in front makes it too long.
  EXPECT_EQ(GetMonitorProgramPath(path), 0);
}

TEST(FontSmoothingScope, GivesBackTheStateItFound)
{
  BOOL before = FALSE;
  // The flag is system-wide, so the state found here is put back at the end.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &before, 0));
  for (BOOL initial : {FALSE, TRUE}) {
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETFONTSMOOTHING, initial, nullptr, 0));
    {
      // The inner block ends the scope's lifetime, so the second query sees what its destructor
      // left.
      CFontSmoothingScope scope;
      BOOL inside = FALSE;
      SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &inside, 0);
      EXPECT_TRUE(inside);
    }
    // Preset to the wrong answer, so a query that fails cannot pass as a restored state.
    BOOL after = !initial;
    SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &after, 0);
    EXPECT_EQ(after != FALSE, initial != FALSE);
  }
  SystemParametersInfoW(SPI_SETFONTSMOOTHING, before, nullptr, 0);
}

}  // namespace
