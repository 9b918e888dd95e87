// The one writer of stored files on prepared folders: what a replaced file
// hands on to its successor (attributes, access rules), the names of the
// temporary files at the longest lengths a name can have, the delete of a
// failed save's file when its handle refuses it, and writes that fall short.
#include "StaleSaveSweep.h"
#include "StoredFileWrite.h"

#include "HostLinks.h"
#include "StoreTestSupport.h"

#include <sddl.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A source file beside the folder for the copies.
std::wstring PrepareSource(const TestFolder& folder, const std::string& bytes)
{
  const std::wstring source = folder.File(L"source.bin");
  EXPECT_TRUE(WriteBytes(source, bytes));
  return source;
}

// The two roads of the writer: a save of bytes and a copy of a file.
struct Road {
  const char* name;
  int (*write)(const std::wstring& source, const std::wstring& path, const std::string& bytes, DWORD* error);
};

int Save(const std::wstring&, const std::wstring& path, const std::string& bytes, DWORD* error)
{
  return WriteStoredFile(path.c_str(), bytes, error);
}

int Copy(const std::wstring& source, const std::wstring& path, const std::string&, DWORD* error)
{
  return CopyStoredFile(source.c_str(), path.c_str(), error);
}

const Road kRoads[] = {{"save", Save}, {"copy", Copy}};

// The names of the folder's entries that end in ".tmp".
std::vector<std::wstring> TemporaryFiles(const TestFolder& folder)
{
  std::vector<std::wstring> temps;
  for (const std::wstring& name : folder.Entries()) {
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".tmp") == 0)
      temps.push_back(name);
  }
  return temps;
}

// The access rules of the file, as a text; "" when they cannot be read.
std::wstring RulesOf(const std::wstring& path)
{
  DWORD needed = 0;
  GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  std::vector<BYTE> rules(needed + 1);
  if (needed == 0 || !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, rules.data(), needed, &needed))
    return std::wstring();
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(rules.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                            &text, nullptr))
    return std::wstring();
  const std::wstring rulesText = text;
  LocalFree(text);
  return rulesText;
}

bool SetRules(const std::wstring& path, const wchar_t* rulesText)
{
  PSECURITY_DESCRIPTOR rules = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rulesText, SDDL_REVISION_1, &rules, nullptr))
    return false;
  const bool set = SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, rules) != FALSE;
  LocalFree(rules);
  return set;
}

// A replaced file hands its attributes on, whatever they are, by both
// roads; the archive bit is the new content's.
TEST(StoredFileWrite, AReplacedFileKeepsItsAttributes)
{
  const DWORD kCases[] = {
      FILE_ATTRIBUTE_ARCHIVE,
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
  };
  for (const Road& road : kRoads) {
    for (const DWORD attributes : kCases) {
      SCOPED_TRACE(std::string(road.name) + " over attributes " + std::to_string(attributes));
      TestFolder folder;
      const std::wstring source = PrepareSource(folder, "the new bytes");
      const std::wstring path = folder.File(L"Settings.xml");
      ASSERT_TRUE(WriteBytes(path, "the old bytes"));
      ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
      ASSERT_EQ(GetFileAttributesW(path.c_str()), attributes) << "the disk keeps no attributes";
      DWORD error = 0;
      EXPECT_EQ(road.write(source, path, "the new bytes", &error), 1) << error;
      EXPECT_EQ(ReadBytes(path), "the new bytes");
      EXPECT_EQ(GetFileAttributesW(path.c_str()), attributes | FILE_ATTRIBUTE_ARCHIVE);
    }
  }
  // A new file is a plain one.
  TestFolder folder;
  ASSERT_EQ(WriteStoredFile(folder.File(L"new.xml").c_str(), "x"), 1);
  EXPECT_EQ(GetFileAttributesW(folder.File(L"new.xml").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// The access rules of the replaced file, protected from the folder's or not,
// stand on the new file; a new file has the folder's.
TEST(StoredFileWrite, AReplacedFileKeepsItsAccessRules)
{
  const wchar_t* const kRules[] = {
      L"D:P(A;;FA;;;BA)",
      L"D:P(A;;FA;;;BA)(A;;FA;;;SY)",
      L"D:(A;;FA;;;WD)",
  };
  for (const Road& road : kRoads) {
    for (const wchar_t* rules : kRules) {
      SCOPED_TRACE(std::string(road.name) + " " + Narrow(rules));
      TestFolder folder;
      const std::wstring source = PrepareSource(folder, "new");
      const std::wstring path = folder.File(L"Settings.xml");
      ASSERT_TRUE(WriteBytes(path, "old"));
      const std::wstring folderDefault = RulesOf(path);
      ASSERT_TRUE(SetRules(path, rules));
      const std::wstring before = RulesOf(path);
      ASSERT_NE(before, folderDefault) << "the disk keeps no access rules";
      EXPECT_EQ(road.write(source, path, "new", nullptr), 1);
      EXPECT_EQ(ReadBytes(path), "new");
      EXPECT_EQ(RulesOf(path), before);
    }
  }
}

// A link at the name is replaced by a plain new file: the look of the file
// it leads to is not taken, and that file keeps its bytes and its look.
TEST(StoredFileWrite, ALinkAtTheNameHandsNothingOn)
{
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    TestFolder folder, elsewhere;
    const std::wstring source = PrepareSource(folder, "new");
    const std::wstring user = elsewhere.File(L"user.txt");
    ASSERT_TRUE(WriteBytes(user, "the user's file"));
    ASSERT_TRUE(SetFileAttributesW(user.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const std::wstring path = folder.File(L"Settings.xml");
    ASSERT_TRUE(host_links::MakeLink(path, user)) << "not under Wine?";
    EXPECT_EQ(road.write(source, path, "new", nullptr), 1);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(GetFileAttributesW(path.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(ReadBytes(user), "the user's file");
    EXPECT_EQ(GetFileAttributesW(user.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  }
}

unsigned long long g_number = 0;

bool FixedNumber(unsigned long long& number)
{
  number = g_number;
  return true;
}

// Names of every length around the longest a name can have, with the
// smallest and the largest numbers and the process ids of every width the
// names could once hold: the writer writes exactly the names the system's
// own copy writes, by both roads, at every try.
TEST(StoredFileWrite, EveryNameTheSystemTakesIsWrittenAtEveryTry)
{
  TestFolder folder;
  const std::wstring source = PrepareSource(folder, "bytes");
  const unsigned long long kNumbers[] = {0, 7, 4294967296ull, ULLONG_MAX};
  for (size_t length = kSaveTargetCharsKept - 2; length <= kLongestSaveName + 1; ++length) {
    const std::wstring name = std::wstring(length - 4, L'n') + L".xml";
    const std::wstring path = folder.File(name.c_str());
    const bool systemWrites = CopyFileW(source.c_str(), path.c_str(), FALSE) != FALSE;
    DeleteFileW(path.c_str());
    EXPECT_EQ(systemWrites, length <= kLongestSaveName) << length;
    for (const Road& road : kRoads) {
      for (const unsigned long long number : kNumbers) {
        g_number = number;
        SetSaveNumberSource(FixedNumber);
        DWORD error = 0;
        const int written = road.write(source, path, "bytes", &error);
        SetSaveNumberSource(nullptr);
        EXPECT_EQ(written == 1, systemWrites)
            << road.name << ": a name of " << length << " with " << number << ", error " << error;
        if (written == 1) {
          EXPECT_EQ(ReadBytes(path), "bytes") << length;
        }
        DeleteFileW(path.c_str());
      }
    }
    EXPECT_EQ(TemporaryFiles(folder), std::vector<std::wstring>()) << length;
  }
  // A long path: every length of the whole path around MAX_PATH, in
  // folders deep enough.
  std::wstring deep = folder.Path();
  while (deep.size() < MAX_PATH - 60) {
    deep += L"\\" + std::wstring(40, L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << Narrow(deep);
  }
  for (size_t total = MAX_PATH - 12; total <= MAX_PATH + 8; ++total) {
    const std::wstring path = deep + L"\\" + std::wstring(total - deep.size() - 5, L'p') + L".xml";
    ASSERT_EQ(path.size(), total);
    const bool systemWrites = CopyFileW(source.c_str(), path.c_str(), FALSE) != FALSE;
    DeleteFileW(path.c_str());
    for (const Road& road : kRoads) {
      g_number = ULLONG_MAX;
      SetSaveNumberSource(FixedNumber);
      const int written = road.write(source, path, "bytes", nullptr);
      SetSaveNumberSource(nullptr);
      EXPECT_EQ(written == 1, systemWrites) << road.name << ": a path of " << total;
      DeleteFileW(path.c_str());
    }
  }
}

// The name is made and read by one pair: whatever the process and number,
// its length is the target's and the same ending, it reads back to its
// target and process, and the names of earlier versions read as well.
TEST(StoredFileWrite, TheTemporaryNameReadsBackAsItWasMade)
{
  const std::wstring kTargets[] = {L"a", L"BackupSchedule.xml", std::wstring(kSaveTargetCharsKept, L't'),
                                   std::wstring(250, L'u') + L".DUD"};
  const DWORD kProcesses[] = {0, 1, 4294967295u};
  const unsigned long long kNumbers[] = {0, 1, ULLONG_MAX};
  for (const std::wstring& target : kTargets) {
    for (const DWORD process : kProcesses) {
      for (const unsigned long long number : kNumbers) {
        const std::wstring name = TemporarySaveName(target, process, number);
        EXPECT_EQ(name.size(), SaveTargetPart(target).size() + kSaveNameSuffixChars);
        EXPECT_LE(name.size(), kLongestSaveName);
        std::wstring part;
        DWORD read = 12345;
        ASSERT_TRUE(ReadTemporarySaveName(name, part, read)) << Narrow(name);
        EXPECT_EQ(part, SaveTargetPart(target));
        EXPECT_EQ(read, process);
      }
    }
  }
  EXPECT_EQ(SaveTargetPart(std::wstring(250, L'u') + L".DUD").substr(kSaveTargetCharsKept - 4), L".DUD");
  struct Case {
    const wchar_t* name;
    bool read;
    DWORD process;
  };
  const Case kNames[] = {
      {L"x.xml.12-3.tmp", true, 12},         {L"x.xml.2147483640-12.tmp", true, 2147483640u},
      {L"x.xml.4294967296-1.tmp", false, 0}, {L"x.xml.12-123456789012345678901.tmp", false, 0},
      {L"x.xml.12-x.tmp", false, 0},         {L"x.xml.-3.tmp", false, 0},
      {L"x.xml.12-.tmp", false, 0},          {L"x.xml.keep.tmp", false, 0},
      {L"x.xml.12-3.tmpx", false, 0},        {L".12-3.tmp", false, 0},
  };
  for (const Case& c : kNames) {
    std::wstring part;
    DWORD process = 0;
    EXPECT_EQ(ReadTemporarySaveName(c.name, part, process), c.read) << Narrow(c.name);
    if (c.read) {
      EXPECT_EQ(part, L"x.xml");
      EXPECT_EQ(process, c.process);
    }
  }
}

// The temporary files of the longest names, left by an ended process, are
// found by the clean-up of their target and of their kind.
TEST(StoredFileWrite, TheCleanUpFindsTheTemporaryFilesOfTheLongestNames)
{
  const std::wstring target = std::wstring(kLongestSaveName - 4, L'v') + L".DUD";
  const std::wstring other = std::wstring(kLongestSaveName - 5, L'v') + L"w.DUD";
  for (const wchar_t* pattern : {L"exact", L"*.DUD"}) {
    SCOPED_TRACE(Narrow(pattern));
    TestFolder folder;
    const std::wstring stale = folder.File(TemporarySaveName(target, 2147483640u, 99).c_str());
    ASSERT_TRUE(WriteBytes(stale, "<partial"));
    ASSERT_TRUE(WriteBytes(folder.File(target.c_str()), "the file"));
    RemoveStaleSaveFiles(folder.Path(), wcscmp(pattern, L"exact") == 0 ? target.c_str() : pattern);
    EXPECT_FALSE(FileExistsAt(stale));
    EXPECT_EQ(ReadBytes(folder.File(target.c_str())), "the file");
    // Another long name of the same beginning and ending is another target's:
    // its shortened part is the same, and its own clean-up removes it.
    const std::wstring otherStale = folder.File(TemporarySaveName(other, 2147483640u, 98).c_str());
    ASSERT_TRUE(WriteBytes(otherStale, "<partial"));
    RemoveStaleSaveFiles(folder.Path(), other.c_str());
    EXPECT_FALSE(FileExistsAt(otherStale));
  }
}

// A failed save (a refused write, a name it may not replace) whose delete
// through its handle is refused deletes its temporary file by name.
TEST(StoredFileWrite, AFailedSaveWhoseHandleDeleteIsRefusedDeletesByName)
{
  for (const Road& road : kRoads) {
    for (const bool readOnlyTarget : {false, true}) {
      SCOPED_TRACE(std::string(road.name) + (readOnlyTarget ? " over a read-only file" : " on a full disk"));
      TestFolder folder;
      const std::wstring source = PrepareSource(folder, std::string(100000, 's'));
      const std::wstring path = folder.File(L"Settings.xml");
      ASSERT_TRUE(WriteBytes(path, "old"));
      if (readOnlyTarget)
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
      else
        SetStoredWriteLimit(1000);
      SetStoredHandleDeleteRefused(true);
      DWORD error = 0;
      const int written = road.write(source, path, std::string(100000, 's'), &error);
      SetStoredHandleDeleteRefused(false);
      SetStoredWriteLimit(SIZE_MAX);
      EXPECT_EQ(written, 0);
      EXPECT_EQ(error, static_cast<DWORD>(readOnlyTarget ? ERROR_ACCESS_DENIED : ERROR_DISK_FULL));
      EXPECT_EQ(ReadBytes(path), "old");
      EXPECT_EQ(TemporaryFiles(folder), std::vector<std::wstring>()) << "the temporary file is left";
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}

// Writes that fall short, told as failures or answered as whole, at every
// place of the file (its start, within the first piece, at a piece's end,
// just after it): no save or copy puts a short file in place.
TEST(StoredFileWrite, AShortWriteIsCaughtHoweverItIsAnswered)
{
  const std::string bytes = [] {
    std::string text;
    for (int i = 0; i < 200000; ++i)
      text += static_cast<char>('a' + i % 23);
    return text;
  }();
  const StoredWriteFailure kFailures[] = {StoredWriteFailure::kRefused, StoredWriteFailure::kAnsweredShort,
                                          StoredWriteFailure::kAnsweredWhole};
  const size_t kLimits[] = {0, 4, 65536, 65537, 199999};
  for (const Road& road : kRoads) {
    for (const StoredWriteFailure failure : kFailures) {
      for (const size_t limit : kLimits) {
        SCOPED_TRACE(std::string(road.name) + " failure " + std::to_string(static_cast<int>(failure)) + " at " +
                     std::to_string(limit));
        TestFolder folder;
        const std::wstring source = PrepareSource(folder, bytes);
        const std::wstring path = folder.File(L"Settings.xml");
        ASSERT_TRUE(WriteBytes(path, "old"));
        SetStoredWriteLimit(limit, failure);
        DWORD error = 0;
        const int written = road.write(source, path, bytes, &error);
        SetStoredWriteLimit(SIZE_MAX);
        EXPECT_EQ(written, 0);
        EXPECT_EQ(error,
                  static_cast<DWORD>(failure == StoredWriteFailure::kRefused ? ERROR_DISK_FULL : ERROR_WRITE_FAULT));
        EXPECT_EQ(ReadBytes(path), "old");
        EXPECT_EQ(TemporaryFiles(folder), std::vector<std::wstring>());
      }
    }
    // Without a limit the whole file is written, its last-write time a
    // copy's source's.
    TestFolder folder;
    const std::wstring source = PrepareSource(folder, bytes);
    const std::wstring path = folder.File(L"Settings.xml");
    ASSERT_EQ(road.write(source, path, bytes, nullptr), 1);
    EXPECT_EQ(ReadBytes(path), bytes);
  }
}

TEST(StoredFileWrite, ACopyKeepsItsSourcesLastWriteTime)
{
  TestFolder folder;
  const std::wstring source = PrepareSource(folder, std::string(3 * 65536 + 17, 'c'));
  FILETIME old = {0x12345670, 0x01D00000};
  {
    HANDLE file = CreateFileW(source.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
    CloseHandle(file);
  }
  const std::wstring path = folder.File(L"copy.bin");
  ASSERT_EQ(CopyStoredFile(source.c_str(), path.c_str()), 1);
  EXPECT_EQ(ReadBytes(path), std::string(3 * 65536 + 17, 'c'));
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, old.dwLowDateTime);
  EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
  DWORD error = 0;
  EXPECT_EQ(CopyStoredFile(folder.File(L"none.bin").c_str(), path.c_str(), &error), 0);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
