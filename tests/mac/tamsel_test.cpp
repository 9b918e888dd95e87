// Tamsel run as a process, with the system version given to the layer's Gestalt.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <sys/wait.h>

namespace {

// A status of -1 stands for a run that gave no exit code, which a real one (0 to 255) cannot
// equal.
struct TamselRun {
  std::string out;
  int status;
};

// The version goes unquoted into a shell command, so it must be one plain word. An empty string
// still sets the variable, to an empty value. Standard error is dropped, so out holds standard
// output alone.
TamselRun RunTamsel(const char* version)
{
  std::string command = std::string("MACFW_SYSTEM_VERSION=") + version + " " TAMSEL_PATH " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  TamselRun run{"", -1};
  if (!pipe)
    return run;
  char buffer[256];
  size_t n;
  // The output is read to its end before pclose, which waits for the process and gives its status.
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct VersionCase {
  const char* word;
  const char* line;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.word; }

class TamselVersions : public testing::TestWithParam<VersionCase> {};

// The first byte is read as decimal digits, the last two nibbles as plain numbers: 0x104B gives
// 10, 4 and 11.
TEST_P(TamselVersions, PrintsMajorMinorMicroOfThePackedWord)
{
  TamselRun run = RunTamsel(GetParam().word);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Words, TamselVersions,
                         testing::Values(VersionCase{"0x1039", "10 3 9\n"}, VersionCase{"0x1048", "10 4 8\n"},
                                         VersionCase{"0x1050", "10 5 0\n"}, VersionCase{"0x104B", "10 4 11\n"},
                                         VersionCase{"0x1028", "10 2 8\n"}, VersionCase{"0x0922", "9 2 2\n"}));

TEST(Tamsel, WithoutOverrideReportsTheLayersOwnSystem)
{
  TamselRun run = RunTamsel("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "10 4 11\n");
}

TEST(Tamsel, FailedSelectorPrintsNoVersionAndFails)
{
  TamselRun run = RunTamsel("fail");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
