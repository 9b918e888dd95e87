// Rendlow's service loop on virtual time, starting real processes.
#include <gtest/gtest.h>

#include <mac/MacSim.h>

#include "rendlow.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The service loop does not return by itself, so the time limit's callback jumps out of it to the
// setjmp in RunUntil.
std::jmp_buf g_stop;
void StopService() { std::longjmp(g_stop, 1); }

class Service : public testing::Test {
 protected:
  void SetUp() override
  {
    MacSimReset();
    // mkdtemp writes the final name into this array, so it cannot be a string constant.
    char pattern[] = "/tmp/rendlow-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    MacSimSetFileRoot(m_root.c_str());
  }
  void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

  void WriteScript(const std::string& path, const std::string& body)
  {
    std::string full = m_root + path;
    std::system(("mkdir -p \"$(dirname '" + full + "')\"").c_str());
    // The temporary stream closes at the end of this statement, so the script is complete before
    // chmod makes it executable.
    std::ofstream(full) << "#!/bin/sh\n" << body << "\n";
    chmod(full.c_str(), 0755);
  }
  // The script exits at once, so each launch leads straight to the relaunch path.
  void InstallButtonManager() { WriteScript(kButtonManagerExecutable, "exit 0"); }

  // Runs the service until its next sleep would pass the time limit.
  static void RunUntil(double limit)
  {
    MacSimSetTimeLimit(limit, StopService);
    // setjmp returns 0 at first and starts the service. After the longjmp it returns nonzero, and
    // the call is skipped.
    if (setjmp(g_stop) == 0)
      runService();
    // Removes the callback, because its jump target is dead once this function returns.
    MacSimSetTimeLimit(0, nullptr);
  }

  // Virtual times of the log lines "task: <what> <executable> at <t> s".
  static std::vector<double> Times(const std::string& what)
  {
    std::vector<double> times;
    std::istringstream log(MacSimLog());
    std::string prefix = "task: " + what + " " + kButtonManagerExecutable + " at ";
    for (std::string line; std::getline(log, line);)
      if (line.compare(0, prefix.size(), prefix) == 0)
        times.push_back(std::stod(line.substr(prefix.size())));
    return times;
  }

  std::string m_root;
};

TEST_F(Service, StartsTheButtonManagerOnlyOnceAUserIsLoggedIn)
{
  InstallButtonManager();
  MacSimSetConsoleUserAt(10, "alice");
  RunUntil(13);
  // The checks fall on 0, 3, 6, 9 and 12, so a login at 10 is seen at 12. The limit of 13 comes
  // before any relaunch.
  EXPECT_EQ(Times("launched"), (std::vector<double>{12}));  // checked every 3 s
}

TEST_F(Service, RelaunchesFiveSecondsAfterTheButtonManagerEndsWhileAUserIsThere)
{
  InstallButtonManager();
  MacSimSetConsoleUserAt(10, "alice");
  MacSimSetConsoleUserAt(24, nullptr);
  MacSimSetConsoleUserAt(31, "alice");
  RunUntil(40);
  // At 22 the user is still there, so the launch of 27 follows the pause;
  // after it the service waits for the next login (seen at 33).
  EXPECT_EQ(Times("launched"), (std::vector<double>{12, 17, 22, 27, 38}));
  EXPECT_EQ(Times("ended").size(), 5u);
}

TEST_F(Service, KeepsTryingWhenTheButtonManagerCannotBeStarted)
{
  // No program is installed here, so each start fails and is tried again after five seconds.
  MacSimSetConsoleUser("alice");
  RunUntil(12);
  EXPECT_EQ(Times("cannot launch"), (std::vector<double>{0, 5, 10}));
}

TEST_F(Service, BeforeTenTwoOpensTheApplicationEveryThirtySecondsWhileAUserIsThere)
{
  MacSimSetSystemVersion(0x1019, noErr);
  std::string bin = m_root + "/bin", calls = m_root + "/open-calls";
  WriteScript("/bin/open", "echo \"$*\" >> '" + calls + "'");
  std::string path = bin + ":" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  MacSimSetConsoleUserAt(0, "alice");
  MacSimSetConsoleUserAt(45, nullptr);
  MacSimSetConsoleUserAt(70, "alice");
  // At 60 nobody is there, so the three-second checks resume and see the login of 70 at 72. The
  // next opening, at 102, lies past the limit.
  RunUntil(100);  // opens at 0, 30 and 72
  std::ifstream in(calls);
  std::vector<std::string> opened;
  for (std::string line; std::getline(in, line);)
    opened.push_back(line);
  EXPECT_EQ(opened, std::vector<std::string>(3, kButtonManagerApplication));
}

TEST(ConsoleUser, EmptyNameWhenNobodyIsLoggedIn)
{
  MacSimReset();
  // Nobody logged in gives an empty string and not null, so the caller can measure and release it
  // like any other.
  CFStringRef nobody = consoleUserIsLoggedIn();
  EXPECT_EQ(CFStringGetLength(nobody), 0);
  CFRelease(nobody);
  EXPECT_FALSE(checkForUser());
  MacSimSetConsoleUser("bob");
  CFStringRef bob = consoleUserIsLoggedIn();
  EXPECT_STREQ(CFStringGetCStringPtr(bob, kCFStringEncodingUTF8), "bob");
  CFRelease(bob);
  EXPECT_TRUE(checkForUser());
}

}  // namespace
