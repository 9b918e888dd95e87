// The backup program itself, started as a process and driven by element name
// through the framework's remote test mode: a second start while it runs, and
// the home panel's choices.
#include <gtest/gtest.h>

#include <VepRemote.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

#include "../../common/TestStarts.h"
#include "../../common/RealPointer.h"
#include "../../common/TestFiles.h"
#include "../../common/TestProcesses.h"

using vepremote::RemoteProgram;
using vepremote::Window;

namespace {

constexpr const wchar_t kMainSkin[] = L"HVMainFrame.aui";
constexpr const wchar_t kMonitor[] = L"dURIrizuva.exe";
// The program's window as other processes find it (the defaults of an
// unconfigured "HVBackup.set").
constexpr const wchar_t kMainClass[] = L"Kovalume2FHalvenor";
constexpr const wchar_t kMainTitle[] = L"HV Backup";

std::wstring ProgramPath() { return BinFile(L"uVelmora.exe"); }

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Monitors of earlier starts would be counted as this start's.
    EndProcessesNamed(kMonitor);
    ASSERT_TRUE(real_pointer::ParkInCorner());
    m_app.Start(vepremote::LaunchOptions(ProgramPath()));
    // A page is made on its first display (the advanced page fills its tree
    // of the computer): a loaded machine takes its time.
    m_app.SetCommandTimeout(30000);
    m_main = m_app.WaitSkinWindow(kMainSkin);
    ASSERT_TRUE(m_main);
  }
  void TearDown() override
  {
    m_app.Stop();
    EndProcessesNamed(kMonitor);
  }

  RemoteProgram m_app;
  Window m_main;
};

TEST_F(ProgramTest, ASecondStartActivatesTheFirstAndStartsNoSecondMonitor)
{
  ASSERT_TRUE(RemoteProgram::WaitUntil([] { return ProcessesNamed(kMonitor).size() == 1; }, 20000))
      << "the first start starts the monitor program";
  const HWND first = FindWindowW(kMainClass, kMainTitle);
  ASSERT_NE(first, nullptr);
  m_app.Click(m_main, "butn_minwindows");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return IsIconic(first) != FALSE; }, 5000));

  std::wstring command = L"\"" + ProgramPath() + L"\"";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION second{};
  ASSERT_TRUE(StartTestProcess(nullptr, &command[0], FALSE, 0, nullptr, BinFolder().c_str(), &startup, &second));
  const DWORD waited = WaitForSingleObject(second.hProcess, 30000);
  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(second.hProcess, &exitCode);
  if (waited != WAIT_OBJECT_0)
    TerminateProcess(second.hProcess, 1);
  CloseHandle(second.hThread);
  CloseHandle(second.hProcess);

  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the second start ends by itself";
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(RemoteProgram::WaitUntil([&] { return IsIconic(first) == FALSE; }, 5000))
      << "the first instance's window is restored";
  EXPECT_TRUE(m_app.IsRunning());
  // The second start has ended: a monitor it started exists by now.
  EXPECT_EQ(ProcessesNamed(kMonitor).size(), 1u) << "no second monitor";
}

TEST_F(ProgramTest, TheHomePanelsChoicesShowTheirPages)
{
  EXPECT_TRUE(m_app.IsVisible(m_main, "displaylayer"));
  EXPECT_TRUE(m_app.IsVisible(m_main, "Ebackup"));
  CreateDirectoryW(L"P:\\artefacts", nullptr);
  m_app.RenderWindow(m_main, L"P:\\artefacts\\program-main-window.bmp");

  for (const char* choice : {"chck_photosvideos", "chck_personal", "chck_AdBackup", "chck_schedule"}) {
    SCOPED_TRACE(choice);
    m_app.Click(m_main, choice);
    EXPECT_EQ(m_app.GetCheck(m_main, choice), 0) << "a choice does not stay ticked";
    // The choice's page is shown in the page host; Home brings the panel back.
    EXPECT_FALSE(m_app.IsVisible(m_main, "displaylayer")) << "the choice opens its page";
    EXPECT_TRUE(m_app.IsVisible(m_main, "Panel3"));
    m_app.Click(m_main, "butn_Home");
    EXPECT_TRUE(m_app.IsVisible(m_main, "displaylayer"));
    EXPECT_TRUE(m_app.IsVisible(m_main, "chck_photosvideos"));
  }

  m_app.Hover(m_main, "chck_restore");
  EXPECT_TRUE(m_app.IsVisible(m_main, "chck_restorefromhd"));
  EXPECT_FALSE(m_app.IsVisible(m_main, "Ebackup"));
  EXPECT_EQ(m_app.GetCheck(m_main, "chck_restore"), 1);
  m_app.Hover(m_main, "chck_Ebackup");
  EXPECT_TRUE(m_app.IsVisible(m_main, "Ebackup"));

  // Closing the window ends the program, perhaps before it has answered.
  try {
    m_app.ChooseMenuItem(m_main, "Menu1", "MenuItem46");
  } catch (const vepremote::RemoteError&) {
  }
  EXPECT_TRUE(m_app.WaitExit(10000));
  EXPECT_EQ(m_app.ExitCode(), 0u);
}

}  // namespace
