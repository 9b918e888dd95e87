// A scheduled run's log: a run that cannot write it is no success, and the
// schedule list says so; a log that cannot be read whole is never written
// anew from the part that was read; every file the log lists as not copied
// says why. Sources on W:, targets on D:.
#include <gtest/gtest.h>

#include <memory>

#include "../common/HostLinks.h"
#include "EngineTestKit.h"
#include "ScheduleFile.h"
#include "ScheduleProcess.h"
#include "ScheduleTestKit.h"
#include "TextUtil.h"
#include "uPlenwick.h"

using namespace testkit;
using namespace schedtest;

namespace {

int WINAPI GoOn(const wchar_t*, int, void*) { return 1; }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring LogPath(const std::wstring& key)
{
  std::wstring path;
  GetScheduleLogFilePath(key.c_str(), path);
  return path;
}

std::wstring LogFolder()
{
  wchar_t folder[MAX_PATH] = L"";
  GetScheduleLogFolder(folder);
  std::wstring text = folder;
  while (!text.empty() && text.back() == L'\\')
    text.pop_back();
  return text;
}

// The content of a project that backs up one whole folder ("W:\\a\\b\\"):
// its drive and the folders above it in State 3, the folder in State 2.
std::string WholeFolderContent(const std::wstring& folder)
{
  std::vector<std::string> names;
  for (size_t at = 3; at < folder.size();) {
    size_t end = folder.find(L'\\', at);
    if (end == std::wstring::npos)
      end = folder.size();
    if (end > at)
      names.push_back(Narrow(folder.substr(at, end - at)));
    at = end + 1;
  }
  std::string xml = "<Folder Name=\"" + Narrow(folder.substr(0, 2)) + "\" State=\"3\">";
  for (size_t i = 0; i < names.size(); ++i)
    xml += "<Folder Name=\"" + names[i] + "\" State=\"" + (i + 1 == names.size() ? "2\"/>" : "3\">");
  for (size_t i = 0; i + 1 < names.size(); ++i)
    xml += "</Folder>";
  return xml + "</Folder>";
}

// The lines of the log that list a path, whole.
std::vector<std::wstring> LinesOf(const std::wstring& log, const std::wstring& path)
{
  std::vector<std::wstring> lines;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find(L"\r\n", at);
    if (end == std::wstring::npos)
      end = log.size();
    const std::wstring line = log.substr(at, end - at);
    if (line.rfind(L"        " + path, 0) == 0)
      lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

class RunLog : public LibraryCase {
 protected:
  void SetUp() override
  {
    LibraryCase::SetUp();
    WriteBytes(m_source + L"a.jpg", "photo a");
    m_project = WriteCategoryProject(m_stores, L"Nightly", L'W', {L"JPG"});
    AddSchedule(m_project);
    m_target = m_destination + L"Nightly";
  }
  void TearDown() override
  {
    const std::wstring log = LogPath(m_project.key);
    SetFileAttributesW(log.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(log.c_str());
    const std::wstring folder = LogFolder();
    if (!(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
      DeleteFileW(folder.c_str());
    LibraryCase::TearDown();
  }
  int Run(const std::wstring& line)
  {
    ScheduleRunCallbacks block = CallerBlock(&GoOn, nullptr);
    m_run(line.c_str(), &block);
    return block.result;
  }
  // A run that completes, with its log: the earlier log of each case.
  void RunOnce()
  {
    RemoveTree(m_target);
    ASSERT_EQ(Run(CommandLineFor(m_project, m_target)), kScheduleRunSucceeded) << Narrow(LogText(m_project.key));
    ASSERT_NE(LogText(m_project.key).find(kCompleted), std::wstring::npos);
    RemoveTree(m_target);
  }

  StoredProject m_project;
  std::wstring m_target;
};

// What stands in the way of the log.
enum class LogBlock {
  kReadOnlyLog,      // the earlier log is read-only: it cannot be replaced
  kFileAtLogFolder,  // a file where the LOG folder should be: no log can be made
};

struct LogBlockCase {
  const char* name;
  LogBlock block;
};

const LogBlockCase kLogBlocks[] = {
    {"a read-only log", LogBlock::kReadOnlyLog},
    {"a file at the LOG folder's name", LogBlock::kFileAtLogFolder},
};

// Puts the block in place; the earlier log's bytes (empty when there is none).
std::string Block(LogBlock block, const std::wstring& key)
{
  const std::wstring log = LogPath(key);
  if (block == LogBlock::kReadOnlyLog) {
    // The log of a run of an hour ago.
    FILETIME earlier = LastWriteTime(log);
    ULARGE_INTEGER time = {{earlier.dwLowDateTime, earlier.dwHighDateTime}};
    time.QuadPart -= 3600ULL * 10000000ULL;
    earlier = {time.LowPart, time.HighPart};
    HANDLE file = CreateFileW(log.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &earlier));
    CloseHandle(file);
    EXPECT_TRUE(SetFileAttributesW(log.c_str(), FILE_ATTRIBUTE_READONLY));
    return ReadBytes(log);
  }
  const std::wstring folder = LogFolder();
  SetFileAttributesW(log.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(log.c_str());
  for (const std::wstring& entry : FilesBelow(folder))
    DeleteFileW((folder + L"\\" + entry).c_str());
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
  WriteBytes(folder, "no folder");
  return std::string();
}

void Unblock(LogBlock block, const std::wstring& key)
{
  if (block == LogBlock::kReadOnlyLog) {
    SetFileAttributesW(LogPath(key).c_str(), FILE_ATTRIBUTE_NORMAL);
    return;
  }
  DeleteFileW(LogFolder().c_str());
}

// The run copies all it should, but cannot write its log: it is recorded as
// failed, not as the complete run the earlier log (which stays as it was)
// tells of.
TEST_F(RunLog, ARunThatCannotWriteItsLogIsRecordedAsNotComplete)
{
  for (const LogBlockCase& c : kLogBlocks) {
    SCOPED_TRACE(c.name);
    RunOnce();
    ScheduleRecord before;
    ASSERT_TRUE(ReadSchedule(m_project.key, before));
    ASSERT_EQ(before.lastResult, kScheduleRunSucceeded);
    const std::string earlier = Block(c.block, m_project.key);
    const int result = Run(CommandLineFor(m_project, m_target));
    EXPECT_EQ(result, kScheduleRunFailed);
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(m_project.key, record));
    EXPECT_EQ(record.lastResult, kScheduleRunFailed);
    EXPECT_NE(memcmp(&record.lastRun, &before.lastRun, sizeof(SYSTEMTIME)), 0) << "the run is recorded";
    // The backup itself was made.
    EXPECT_EQ(ReadBytes(m_target + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
    if (c.block == LogBlock::kReadOnlyLog) {
      EXPECT_EQ(ReadBytes(LogPath(m_project.key)), earlier) << "the earlier log stays as it was";
    }
    Unblock(c.block, m_project.key);
    RemoveTree(m_target);
  }
}

// The same by the program in its schedule-only mode: it still ends with 0,
// as every scheduled run does, and the list holds the failure.
TEST_F(RunLog, TheScheduleOnlyModeRecordsARunWhoseLogCannotBeWrittenAsFailed)
{
  for (const LogBlockCase& c : kLogBlocks) {
    SCOPED_TRACE(c.name);
    RunOnce();
    const std::string earlier = Block(c.block, m_project.key);
    {
      Process program(BinFile(L"uVelmora.exe"), L" " + CommandLineFor(m_project, m_target));
      ASSERT_TRUE(program.Started()) << "error " << program.Error();
      EXPECT_EQ(program.Wait(kProcessEndMs), 0);
    }
    ScheduleRecord record;
    ASSERT_TRUE(ReadSchedule(m_project.key, record));
    EXPECT_EQ(record.lastResult, kScheduleRunFailed);
    EXPECT_EQ(ReadBytes(m_target + L"\\W\\" + m_source.substr(3) + L"a.jpg"), "photo a");
    if (c.block == LogBlock::kReadOnlyLog) {
      EXPECT_EQ(ReadBytes(LogPath(m_project.key)), earlier);
    }
    Unblock(c.block, m_project.key);
    RemoveTree(m_target);
  }
}

// A log that a refused start finds but cannot read whole stays as it stands:
// the refusal is not added to a log rewritten from what could be read.
TEST_F(RunLog, ARefusalLeavesALogItCannotReadWholeAsItStands)
{
  const std::wstring log = LogPath(m_project.key);
  CreateDirectoryW(LogFolder().c_str(), nullptr);
  const std::string host = host_links::HostPath(log);
  ASSERT_FALSE(host.empty()) << "not under Wine?";
  const std::string part(
      "\xFF\xFE"
      "E\0a\0r\0l\0i\0e\0r\0",
      16);
  {
    // A pipe at the log's name that holds the first part of a log, held
    // open by a host program: a read gives that part, and no size says that
    // more was to come.
    SetFileAttributesW(log.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(log.c_str());
    const std::string ready = host + ".ready";
    std::string hex;
    for (unsigned char byte : part) {
      static const char kDigits[] = "0123456789abcdef";
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
    const std::string holderScript =
        "import os, sys, time\n"
        "fd = os.open(sys.argv[1], os.O_RDWR)\n"
        "os.write(fd, bytes.fromhex(sys.argv[2]))\n"
        "open(sys.argv[3], 'w').close()\n"
        "begun = time.time()\n"
        "while os.path.exists(sys.argv[3]) and time.time() - begun < 300:\n"
        "    time.sleep(0.05)\n";
    ASSERT_TRUE(host_links::RunHost({"mkfifo", host}));
    ASSERT_TRUE(host_links::RunHost({"sh", "-c", "python3 -c \"$1\" \"$2\" \"$3\" \"$4\" >/dev/null 2>&1 &", "sh",
                                     holderScript, host, hex, ready}));
    const std::wstring readyFile = log + L".ready";
    const ULONGLONG begun = GetTickCount64();
    while (!Exists(readyFile) && GetTickCount64() - begun < 60000)
      Sleep(20);
    ASSERT_TRUE(Exists(readyFile)) << "the pipe's holder did not start";
    {
      RunLockHolder holder(m_project.stopId);
      ASSERT_TRUE(holder.Had());
      EXPECT_EQ(Run(CommandLineFor(m_project, m_target)), kScheduleRunFailed);
    }
    EXPECT_TRUE(host_links::RunHost({"test", "-p", host})) << "the pipe was replaced by a log written from its part";
    DeleteFileW(readyFile.c_str());
    host_links::RunHost({"rm", "-f", host});
  }
  {
    // A file at the log's name that is no log of ours (no byte-order mark).
    const std::string foreign = "kept as it is";
    WriteBytes(log, foreign);
    {
      RunLockHolder holder(m_project.stopId);
      ASSERT_TRUE(holder.Had());
      EXPECT_EQ(Run(CommandLineFor(m_project, m_target)), kScheduleRunFailed);
    }
    EXPECT_EQ(ReadBytes(log), foreign);
  }
  {
    // A log that reads whole gets the refusal below what it held.
    RunOnce();
    const std::wstring standing = LogText(m_project.key);
    {
      RunLockHolder holder(m_project.stopId);
      ASSERT_TRUE(holder.Had());
      EXPECT_EQ(Run(CommandLineFor(m_project, m_target)), kScheduleRunFailed);
    }
    const std::wstring added = LogText(m_project.key);
    EXPECT_EQ(added.substr(0, standing.size()), standing);
    EXPECT_NE(added.find(kRefusal, standing.size()), std::wstring::npos);
  }
}

// Files of the selection that cannot be copied, each listed in the log with
// why: a name that clashes with its case twin (made on the host side, where
// names differ by case), a pipe, and a file another program holds.
TEST_F(RunLog, EachFileNotCopiedSaysWhyInTheLog)
{
  const std::wstring folder = m_source + L"mixed";
  const std::string hostFolder = host_links::HostPath(m_source);
  ASSERT_FALSE(hostFolder.empty()) << "not under Wine?";
  ASSERT_TRUE(host_links::RunHost(
      {"sh", "-c",
       "rm -rf \"$1/mixed\" && mkdir -p \"$1/mixed\" && printf upper > \"$1/mixed/Photo.jpg\" && printf lower > "
       "\"$1/mixed/photo.jpg\" && mkfifo \"$1/mixed/pipe.jpg\" && printf held > "
       "\"$1/mixed/held.jpg\" && printf plain > \"$1/mixed/plain.jpg\"",
       "sh", hostFolder}));
  // The pipe goes from the host side, whatever the case's end: no later
  // case's search of W: may meet it.
  struct HostRemoval {
    std::string folder;
    ~HostRemoval() { host_links::RunHost({"rm", "-rf", folder}); }
  } removal{hostFolder + "/mixed"};
  StoredProject project = WriteContentProject(m_stores, L"Mixed", WholeFolderContent(folder + L"\\"));
  AddSchedule(project);
  const std::wstring target = m_destination + L"Mixed";
  const std::wstring held = folder + L"\\held.jpg";
  {
    HANDLE hold = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Run(CommandLineFor(project, target)), kScheduleRunFailed);
    CloseHandle(hold);
  }
  const std::wstring log = LogText(project.key);
  EXPECT_NE(log.find(L"   Files not copied:   3\r\n"), std::wstring::npos) << Narrow(log);
  // The first of the twins listed is copied; the other names it.
  const std::wstring upper = folder + L"\\Photo.jpg", lower = folder + L"\\photo.jpg";
  const bool upperFailed = !LinesOf(log, upper + L"  ").empty();
  const std::wstring failedTwin = upperFailed ? upper : lower, copiedTwin = upperFailed ? lower : upper;
  const std::vector<std::wstring> expected = {
      failedTwin + L"  (its name differs only in letter case from " + copiedTwin +
          L", which the backup holds under the same name)",
      folder + L"\\pipe.jpg  (this is not a file that can be read: a pipe, a device or another special file)",
      held + L"  (" + SystemErrorText(ERROR_SHARING_VIOLATION) + L")",
  };
  for (const std::wstring& line : expected) {
    const std::wstring path = line.substr(0, line.find(L"  "));
    EXPECT_EQ(LinesOf(log, path), std::vector<std::wstring>{L"        " + line}) << Narrow(log);
  }
  EXPECT_TRUE(LinesOf(log, copiedTwin).empty()) << "the copied twin is not listed";
  EXPECT_TRUE(LinesOf(log, folder + L"\\plain.jpg").empty());
  RemoveTree(target);
}

}  // namespace
