// The worker of the backup pages on a real engine run: the trace lines its
// engine events leave on the standard error stream.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "BackupRunWorker.h"
#include "EngineTestKit.h"

using namespace testkit;

namespace {

// The standard error stream goes into a file while the object lives.
class StderrCapture {
 public:
  explicit StderrCapture(const std::wstring& path) : m_path(path)
  {
    // Text still buffered from before belongs to the old stream, so it is flushed out before
    // descriptor 2 changes hands.
    std::fflush(stderr);
    m_saved = _dup(2);
    // Binary mode keeps the C runtime from writing each newline as CR LF, which would leave a CR
    // at the end of every line read back.
    const int file = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file >= 0) {
      // _dup2 returns 0 on success; descriptor 2 then holds the file open by itself, so the first
      // descriptor can be closed.
      m_redirected = _dup2(file, 2) == 0;
      _close(file);
    }
  }
  ~StderrCapture() { Restore(); }
  bool Redirected() const { return m_redirected; }
  // The lines written meanwhile; the stream is given back first.
  std::vector<std::string> Lines()
  {
    // Restoring flushes what is still buffered into the file and closes it there, so the read
    // below finds every line.
    Restore();
    std::vector<std::string> lines;
    std::istringstream text(ReadBytes(m_path));
    for (std::string line; std::getline(text, line);)
      lines.push_back(line);
    return lines;
  }

 private:
  void Restore()
  {
    // -1 means nothing is left to give back, so the destructor does nothing after Lines().
    if (m_saved < 0)
      return;
    std::fflush(stderr);
    _dup2(m_saved, 2);
    _close(m_saved);
    m_saved = -1;
  }
  std::wstring m_path;
  int m_saved = -1;
  bool m_redirected = false;
};

const std::vector<std::string> kPlainSettings = {"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "CopyRestore=0"};

TEST(BackupRunWorker, TheRunsBeginEndAndEachFailedFileAreTracedOnStandardError)
{
  ScopedSettings settings(kPlainSettings);
  const std::wstring source = FreshFolder(L'D', L".src");
  WriteBytes(source + L"a.txt", "hello");
  WriteBytes(source + L"b.txt", "world");
  const std::wstring target = FreshFolder(L'D') + L"Traced";
  TestLists lists;
  // gone.txt is never written, so of three listed files two are copied and one fails.
  lists.Add({source + L"a.txt", source + L"gone.txt", source + L"b.txt"});

  BackupRunInputs inputs;
  inputs.lists = &lists.lists;
  inputs.target = target;
  inputs.comment = L"traced";
  // The two files that exist hold 5 bytes each.
  inputs.totalBytes = 10;
  CBackupRunWorker worker;
  BackupResultRecord record;
  WORD result = 0;
  std::vector<std::string> lines;
  {
    StderrCapture capture(FreshFolder(L'D', L".log") + L"stderr.txt");
    ASSERT_TRUE(capture.Redirected());
    result = worker.RunAndWait(inputs, &record);
    lines = capture.Lines();
  }
  // One missing file does not fail the run as a whole.
  EXPECT_EQ(result, kEngineSucceeded);
  EXPECT_EQ(record.copied, 2);
  ASSERT_EQ(record.failed, 1);

  ASSERT_EQ(lines.size(), 3u) << "begin, the missing file, end";
  EXPECT_EQ(lines[0], "back up begin");
  // rfind from position 0 matches only at the start; the prefix has 7 characters, so substr(7)
  // leaves the code.
  EXPECT_EQ(lines[1].rfind("error: ", 0), 0u) << lines[1];
  const std::string code = lines[1].substr(7);
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(code.find_first_not_of("-0123456789"), std::string::npos) << "a number: " << lines[1];
  EXPECT_EQ(lines[2], "back up end");
}

}  // namespace
