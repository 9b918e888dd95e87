/*
 * Checks the helpers that take paths apart, join and classify them, and those that create, probe
 * and delete folders, open files and start programs. Path questions run from tables of spellings
 * and expected answers; the file tests work mainly on real entries in a CScratchFolder. Some tests
 * count on drives arranged beforehand: P: holds the test program, K: is a mapped drive with
 * keep.txt in its root, and Q: must not exist. The DeleteFolderTree tests share a fixture that
 * points the settings path at a scratch file, because a setting there decides whether anything is
 * deleted.
 */
#include "Files.h"
#include "Folders.h"
#include "Paths.h"
#include "Process.h"
#include "ProbeProcess.h"
#include "ScratchFolder.h"
#include "Settings.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The four parts put together give the path again, with nothing dropped or added.
struct SplitCase {
  const wchar_t* path;
  const wchar_t* drive;
  const wchar_t* dir;
  const wchar_t* name;
  const wchar_t* ext;
};

// The last dot of the file name starts the extension, so "f.tar.gz" splits into "f.tar" and ".gz",
// while the dot in "dir/sub.d/name" belongs to the folder. A share has no drive letter: its first
// backslash lands in the drive part and the second begins the folder part.
TEST(SplitPathUnc, SplitsDrivePathsSharesAndBareNames)
{
  const SplitCase cases[] = {
      {L"C:\\dir\\sub\\file.txt", L"C:", L"\\dir\\sub\\", L"file", L".txt"},
      {L"\\\\server\\share\\dir\\f.tar.gz", L"\\", L"\\server\\share\\dir\\", L"f.tar", L".gz"},
      {L"file", L"", L"", L"file", L""},
      {L"C:", L"C:", L"", L"", L""},
      {L"C:\\", L"C:", L"\\", L"", L""},
      {L"dir/sub.d/name", L"", L"dir/sub.d/", L"name", L""},
      {L"E:\\Backup\\x.DUD", L"E:", L"\\Backup\\", L"x", L".DUD"},
      {L"", L"", L"", L"", L""},
  };
  for (const SplitCase& c : cases) {
    wchar_t drive[MAX_PATH], dir[MAX_PATH], name[MAX_PATH], ext[MAX_PATH];
    SplitPathUnc(c.path, drive, dir, name, ext);
    EXPECT_STREQ(c.drive, drive) << Narrow(c.path);
    EXPECT_STREQ(c.dir, dir) << Narrow(c.path);
    EXPECT_STREQ(c.name, name) << Narrow(c.path);
    EXPECT_STREQ(c.ext, ext) << Narrow(c.path);
  }
  wchar_t name[MAX_PATH];
  SplitPathUnc(L"C:\\a\\b.c", nullptr, nullptr, name, nullptr);
  EXPECT_STREQ(L"b", name) << "parts may be left out";
}

TEST(SplitPathUnc, OverlongPartIsCutWithinItsBuffer)
{
  // The folder part has 402 characters with its two backslashes and is cut to 259, leaving one
  // place of the 260 for the terminator.
  std::wstring path = L"C:\\" + std::wstring(400, L'd') + L"\\file.txt";
  struct {
    wchar_t dir[MAX_PATH];
    // Lies directly behind dir, so a write past the end of dir would change it.
    wchar_t guard[4];
  } out;
  wmemset(out.guard, L'#', 4);
  SplitPathUnc(path.c_str(), nullptr, out.dir, nullptr, nullptr);
  EXPECT_EQ(size_t(MAX_PATH - 1), wcslen(out.dir));
  EXPECT_EQ(L'#', out.guard[0]);
}

TEST(FileTests, ExistenceAndKindOfEntries)
{
  CScratchFolder scratch;
  const std::wstring file = scratch.Write(L"a.txt");
  const std::wstring folder = scratch.MakeFolder(L"sub");
  const std::wstring missing = scratch / L"missing.txt";

  EXPECT_EQ(1, FileExists(file.c_str()));
  EXPECT_EQ(0, FileExists(missing.c_str()));
  EXPECT_EQ(0, FileExists(nullptr));
  EXPECT_EQ(1, IsExistingFile(file.c_str()));
  EXPECT_EQ(0, IsExistingFile(folder.c_str()));
  EXPECT_EQ(0, IsExistingFile(missing.c_str()));
  EXPECT_EQ(1, IsDirectory(folder.c_str()));
  EXPECT_EQ(0, IsDirectory(file.c_str()));
  EXPECT_EQ(0, IsDirectory(missing.c_str()));
}

// A file that stands but cannot be read now exists as a name, not as a file
// to read: the two existence questions part there.
TEST(FileTests, AFileNobodyMayReadExistsButCannotBeRead)
{
  CScratchFolder scratch;
  const std::wstring file = scratch.Write(L"held.txt");
  const std::wstring folder = scratch.MakeFolder(L"sub");
  // FileExists answers by whether the file can be read, which this handle prevents by sharing
  // nothing with readers; IsExistingFile goes by the entry alone.
  CFileHandle writer(CreateFileForWrite(file.c_str()));
  ASSERT_NE(INVALID_HANDLE_VALUE, writer.Get());
  EXPECT_EQ(1, IsExistingFile(file.c_str()));
  EXPECT_EQ(0, FileExists(file.c_str())) << "held by a writer that shares no reading";
  writer.Close();
  EXPECT_EQ(1, FileExists(file.c_str()));
  EXPECT_EQ(0, FileExists(folder.c_str())) << "a folder is never a file to read";
}

TEST(CreateDirectoryPath, CreatesEveryMissingFolderAndSaysWhetherItStands)
{
  CScratchFolder scratch;
  const std::wstring deep = scratch / L"a\\b\\c";
  // Here 0 is success and -1 failure, unlike DeleteFolderTree or MakeUniqueFolderName, where 1 is
  // success.
  EXPECT_EQ(0, CreateDirectoryPath(deep.c_str()));
  EXPECT_TRUE(IsDirectory((scratch / L"a").c_str()));
  EXPECT_TRUE(IsDirectory((scratch / L"a\\b").c_str()));
  EXPECT_TRUE(IsDirectory(deep.c_str()));
  EXPECT_EQ(0, CreateDirectoryPath(deep.c_str())) << "an existing folder is success";

  const std::wstring blocked = scratch.Write(L"file") + L"\\sub";
  EXPECT_EQ(-1, CreateDirectoryPath(blocked.c_str())) << "a file stands where a parent should be";
  EXPECT_EQ(-1, CreateDirectoryPath(L"Q:\\no\\such\\drive"));
  EXPECT_EQ(-1, CreateDirectoryPath(L"D:"));
  EXPECT_EQ(-1, CreateDirectoryPath(nullptr));
}

TEST(ModuleFolder, KeepsTrailingBackslashAndRefusesTooSmallBuffer)
{
  wchar_t buffer[MAX_PATH];
  ASSERT_NE(nullptr, GetProgramFolder(buffer, MAX_PATH));
  EXPECT_STREQ(L"P:\\", buffer);

  wchar_t small[6] = L"kept";
  // The buffer must hold the module's full path with its file name, even though the folder alone,
  // "P:\", would fit in six characters. On failure it is emptied, so "kept" is gone.
  EXPECT_EQ(nullptr, GetModuleFolderPath(nullptr, small, 6)) << "the program's name does not fit";
  EXPECT_STREQ(L"", small);

  std::wstring folder;
  ASSERT_NE(nullptr, GetAppFolderStr(folder));
  EXPECT_EQ(L"P:\\", folder);
  EXPECT_EQ(L"P:\\HVBackup.set", MakeProgramFilePath(L"HVBackup.set"));
  EXPECT_EQ(L"P:\\", MakeProgramFilePath(nullptr));
  EXPECT_EQ(L"P:\\UI", GetUiFolder());
}

// One answer for each path question, whoever asks it: the backup target rule,
// the scheduled run, the file selection and the restore program.
TEST(PathQuestions, RootsAndAbsolutePathsInEverySpelling)
{
  const struct {
    const wchar_t* path;
    // A root needs its separator after a drive letter, but not after a share, where server and
    // share name are enough. Both kinds of root are absolute as well. Paths that begin with "\\?\"
    // or "\\.\" count as neither root nor absolute.
    bool driveRoot, shareRoot, absolute;
  } cases[] = {
      {L"C:\\", true, false, true},
      {L"c:/", true, false, true},
      {L"C:", false, false, false},  // the drive's current folder
      {L"C:x", false, false, false},
      {L"C:\\x", false, false, true},
      {L"D:/Out", false, false, true},
      {L"1:\\", false, false, false},
      {L"\\\\server\\share", false, true, true},
      {L"\\\\server\\share\\", false, true, true},
      {L"//server/share", false, true, true},
      {L"\\\\server/share", false, true, true},
      {L"\\\\server\\share\\x", false, false, true},
      {L"\\\\server", false, false, false},
      {L"\\\\server\\", false, false, false},
      {L"\\\\server\\\\share", false, false, false},
      {L"\\\\\\share", false, false, false},
      {L"\\\\?\\C:\\x", false, false, false},
      {L"\\\\.\\PIPE\\x", false, false, false},
      {L"\\x", false, false, false},
      {L"x", false, false, false},
      {L"", false, false, false},
  };
  for (const auto& c : cases) {
    const std::string shown(c.path, c.path + wcslen(c.path));
    EXPECT_EQ(IsDriveRoot(c.path), c.driveRoot) << shown;
    EXPECT_EQ(IsShareRoot(c.path), c.shareRoot) << shown;
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << shown;
  }
}

TEST(PathQuestions, TheSpelledFormWhereThePlainOneWouldChangeAName)
{
  // With 263 characters this is beyond MAX_PATH, so it gets the "\\?\" prefix for its length
  // although no name in it would change.
  const std::wstring longPath = L"D:\\" + std::wstring(MAX_PATH, L'a');
  const struct {
    std::wstring path;
    // Windows drops dots and spaces at the end of a name, so "report." would open "report". The
    // parts "." and ".." and the pattern "*.*" do not count as such names.
    bool changes;  // the plain form changes a name of it
    // Behind "\\?\" Windows takes the path literally, so "/" is turned into "\" first and a share
    // is written with "\\?\UNC\" in front of its server. A relative path cannot carry the prefix:
    // "odd\report." stays as it is even though its name would change.
    std::wstring form;
  } cases[] = {
      {L"D:\\odd\\report", false, L"D:\\odd\\report"},
      {L"D:\\odd\\report.", true, L"\\\\?\\D:\\odd\\report."},
      {L"D:\\odd\\notes.txt ", true, L"\\\\?\\D:\\odd\\notes.txt "},
      {L"D:\\odd\\many...", true, L"\\\\?\\D:\\odd\\many..."},
      {L"D:\\Docs.\\a.txt", true, L"\\\\?\\D:\\Docs.\\a.txt"},
      {L"D:/Blank /a.txt", true, L"\\\\?\\D:\\Blank \\a.txt"},
      {L"D:\\Docs.\\", true, L"\\\\?\\D:\\Docs.\\"},
      {L"\\\\server\\share\\x.", true, L"\\\\?\\UNC\\server\\share\\x."},
      {L"D:\\a\\.\\b\\..\\c", false, L"D:\\a\\.\\b\\..\\c"},
      {L"D:\\odd\\*.*", false, L"D:\\odd\\*.*"},
      {L"odd\\report.", true, L"odd\\report."},
      {L"\\\\?\\D:\\report", false, L"\\\\?\\D:\\report"},
      {longPath, false, L"\\\\?\\" + longPath},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasNameTheNormalFormChanges(c.path), c.changes) << Narrow(c.path);
    EXPECT_EQ(VerbatimPathForm(c.path), c.form) << Narrow(c.path);
  }
}

TEST(PathQuestions, DriveWithoutPathIsALetterAndAColonOnly)
{
  // A separator behind the colon makes it a root instead, so "C:\" answers false here and true in
  // IsDriveRoot.
  const struct {
    const wchar_t* path;
    bool driveOnly;
  } cases[] = {
      {L"C:", true},  {L"z:", true},  {L"C:\\", false}, {L"C:/", false}, {L"C:x", false},
      {L"1:", false}, {L"::", false}, {L"C", false},    {L"", false},    {L"\\\\", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.driveOnly, IsDriveWithoutPath(c.path)) << std::string(c.path, c.path + wcslen(c.path));
}

TEST(FileTests, HiddenSystemFilesHaveBothAttributes)
{
  const struct {
    // INVALID_FILE_ATTRIBUTES has all bits set, the hidden and system bits among them, so a test
    // of the two bits alone would take a failed query for such a file.
    DWORD attributes;
    bool hiddenSystem;
  } cases[] = {
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true},
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY, true},
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, true},
      {FILE_ATTRIBUTE_HIDDEN, false},
      {FILE_ATTRIBUTE_SYSTEM, false},
      {FILE_ATTRIBUTE_NORMAL, false},
      {0, false},
      {INVALID_FILE_ATTRIBUTES, false},  // nothing could be read
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.hiddenSystem, IsHiddenSystemFile(c.attributes)) << std::hex << c.attributes;
}

TEST(PathQuestions, DeviceNamesTheSystemKeepsForItself)
{
  const struct {
    const wchar_t* name;
    // Length of the device name in front of an extension or blank: "CONIN$ .log" gives 6. Windows
    // also reads a superscript digit as a port number, so "lpt" with a superscript three is a
    // device of 4 characters, while "COM" without a digit is none.
    size_t stem;  // 0: no device
  } cases[] = {
      {L"CONIN$", 6},    {L"conout$", 7}, {L"CLOCK$", 6}, {L"Clock$.txt", 6}, {L"CONIN$ .log", 6},
      {L"CONIN", 0},     {L"CONIN$0", 0}, {L"CONOUT", 0}, {L"CLOCK", 0},      {L"nul", 3},
      {L"lpt\u00B3", 4}, {L"COM", 0},     {L"$CONIN", 0},
  };
  for (const auto& c : cases) {
    size_t stem = 0;
    EXPECT_EQ(IsDeviceName(c.name, &stem), c.stem != 0) << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_EQ(stem, c.stem) << std::string(c.name, c.name + wcslen(c.name));
  }
}

TEST(PathJoin, FolderFilePathsAndNames)
{
  EXPECT_EQ(L"C:\\x\\y.txt", MakeFolderFilePathStr(L"C:\\x", L"y.txt"));
  EXPECT_EQ(L"C:\\x\\y.txt", MakeFolderFilePathStr(L"C:\\x\\", L"y.txt"));
  wchar_t buffer[MAX_PATH];
  GetFileNameAndExt(L"E:\\Backup\\x.DUD", buffer);
  EXPECT_STREQ(L"x.DUD", buffer);
  GetFileNameAndExt(L"\\\\server\\share\\f", buffer);
  EXPECT_STREQ(L"f", buffer);
}

struct JoinCase {
  std::wstring folder;
  std::wstring name;
  std::wstring joined;
};

// What a folder means at a join: empty is no folder, "/" a separator like "\\",
// a bare drive its root; the seam always gets exactly one "\\".
TEST(PathJoin, OneBackslashBetweenFolderAndName)
{
  // Separators are merged at the seam and kept inside the name: "C:\dir\" and "/\a.txt" give
  // "C:\dir\a.txt", but "sub/" keeps its slash. With an empty folder the name comes back
  // unchanged, even with a backslash in front.
  const JoinCase cases[] = {
      {L"", L"a.txt", L"a.txt"},
      {L"", L"", L""},
      {L"", L"\\a.txt", L"\\a.txt"},
      {L"C:\\dir", L"a.txt", L"C:\\dir\\a.txt"},
      {L"C:\\dir\\", L"a.txt", L"C:\\dir\\a.txt"},
      {L"C:\\dir/", L"a.txt", L"C:\\dir\\a.txt"},
      {L"C:\\dir\\\\", L"a.txt", L"C:\\dir\\a.txt"},
      {L"C:\\dir", L"\\a.txt", L"C:\\dir\\a.txt"},
      {L"C:\\dir\\", L"/\\a.txt", L"C:\\dir\\a.txt"},
      {L"C:\\dir", L"sub\\a.txt", L"C:\\dir\\sub\\a.txt"},
      {L"C:\\dir", L"sub/", L"C:\\dir\\sub/"},
      {L"C:\\dir", L"", L"C:\\dir\\"},
      {L"C:\\dir/", L"", L"C:\\dir\\"},
      {L"C:", L"a.txt", L"C:\\a.txt"},
      {L"C:\\", L"a.txt", L"C:\\a.txt"},
      {L"C:/", L"a.txt", L"C:\\a.txt"},
      {L"C:", L"", L"C:\\"},
      {L"\\", L"a.txt", L"\\a.txt"},
      {L"/", L"a.txt", L"\\a.txt"},
      {L"\\\\server\\share", L"a.txt", L"\\\\server\\share\\a.txt"},
      {L"\\\\server\\share\\", L"dir\\a.txt", L"\\\\server\\share\\dir\\a.txt"},
      {L"\\\\server\\share/", L"", L"\\\\server\\share\\"},
      {L"\\\\?\\C:\\dir", L"a.txt", L"\\\\?\\C:\\dir\\a.txt"},
  };
  for (const JoinCase& c : cases) {
    EXPECT_EQ(c.joined, JoinPath(c.folder, c.name)) << Narrow(c.folder) << " + " << Narrow(c.name);
    // Joining an empty name and closing a folder with a backslash have to give the same text, so
    // these rows check both functions.
    if (c.name.empty()) {
      EXPECT_EQ(c.joined, WithTrailingBackslash(c.folder)) << Narrow(c.folder);
    }
  }
}

struct BackslashCase {
  std::wstring text;
  int append;
  // Tells whether the text ended in a backslash before the call, not whether one was added:
  // "C:\dir" with append 1 gains one and still answers 0.
  int result;
  std::wstring after;
};

TEST(AddBackslash, AppendsOnlyWhenAskedAndWhenItFits)
{
  // 259 characters and the terminator take up the 260 places, so nothing is appended; with 258 the
  // backslash just fits.
  const std::wstring full(MAX_PATH - 1, L'a');  // fills a path buffer
  const std::wstring oneShort(MAX_PATH - 2, L'a');
  const BackslashCase cases[] = {
      {L"C:\\dir", 0, 0, L"C:\\dir"},
      {L"C:\\dir", 1, 0, L"C:\\dir\\"},
      {L"C:\\dir\\", 0, 1, L"C:\\dir\\"},
      {L"C:\\dir\\", 1, 1, L"C:\\dir\\"},
      {L"", 1, 0, L""},
      {oneShort, 1, 0, oneShort + L"\\"},
      {full, 1, 0, full},
  };
  for (const BackslashCase& c : cases) {
    struct {
      wchar_t path[MAX_PATH];
      wchar_t guard[2];
    } buffer;
    wcscpy(buffer.path, c.text.c_str());
    buffer.guard[0] = L'#';
    EXPECT_EQ(c.result, AddBackslash(buffer.path, c.append)) << Narrow(c.text);
    EXPECT_EQ(c.after, std::wstring(buffer.path)) << c.text.size();
    EXPECT_EQ(L'#', buffer.guard[0]);

    std::wstring text = c.text;
    EXPECT_EQ(c.result, EnsureTrailingBackslash(text, c.append));
    // A std::wstring can grow, so the expected text is worked out here and not taken from the
    // row's after: the 259 characters that left no room in the buffer do gain a backslash in the
    // string.
    EXPECT_EQ(c.text.empty() || c.text.back() == L'\\' || !c.append ? c.text : c.text + L"\\", text);
  }
  EXPECT_EQ(0, AddBackslash(nullptr, 1));
}

TEST(IsFolderReadOnly, WritableFolderIsProbedWithoutTouchingExistingFiles)
{
  CScratchFolder scratch;
  // Files with the names the probe could choose in the next seconds.
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME base;
  SystemTimeToFileTime(&now, &base);
  std::vector<std::wstring> existing;
  for (int second = 0; second < 3; ++second) {
    ULARGE_INTEGER at;
    // The time goes through a 64-bit number because the two halves of a FILETIME do not carry into
    // each other; 10,000,000 steps of 100 nanoseconds are one second.
    at.LowPart = base.dwLowDateTime;
    at.HighPart = base.dwHighDateTime;
    at.QuadPart += static_cast<ULONGLONG>(second) * 10000000;
    FILETIME time = {at.LowPart, at.HighPart};
    SYSTEMTIME t;
    FileTimeToSystemTime(&time, &t);
    wchar_t name[64];
    swprintf(name, 64, L"%d-%d-%d-%d-%d-%d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    existing.push_back(scratch.Write(name, "keep me"));
  }

  EXPECT_EQ(0, IsFolderReadOnly(scratch.Path().c_str()));
  EXPECT_EQ(0, IsFolderReadOnly((scratch.Path() + L"\\").c_str()));
  // A probe that opened one of these names anew would empty the file, and deleting it afterwards
  // would remove it; in both cases the text read here differs.
  for (const std::wstring& path : existing) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("keep me", content) << Narrow(path);
  }
  size_t entries = 0;
  for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(scratch.Path()))) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(existing.size(), entries) << "the probe file is gone";
}

TEST(IsFolderReadOnly, MissingFolderIsNotWritableAndNoFolderIsNoAnswer)
{
  CScratchFolder scratch;
  EXPECT_EQ(1, IsFolderReadOnly((scratch / L"missing").c_str()));
  // Without a folder to probe the answer is 0, the same as for a writable one, so a caller cannot
  // take 0 as proof that a folder was named.
  EXPECT_EQ(0, IsFolderReadOnly(L""));
  EXPECT_EQ(0, IsFolderReadOnly(nullptr));
  // A UI text number without an application object names no folder.
  EXPECT_EQ(0, IsFolderReadOnly(reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(0x1234))));
}

TEST(DestinationFolder, CheckAndEntries)
{
  CScratchFolder scratch;
  const std::wstring empty = scratch.MakeFolder(L"empty");
  const std::wstring full = scratch.MakeFolder(L"full");
  scratch.Write(L"full\\f.txt");
  // Makes onlysub hold nothing but a folder, which counts as an entry just as a file does.
  const std::wstring onlySub = scratch.MakeFolder(L"onlysub\\inner");

  EXPECT_EQ(1, CheckDestinationFolder(empty.c_str()));
  EXPECT_EQ(-1, CheckDestinationFolder((scratch / L"missing").c_str()));
  EXPECT_EQ(-1, CheckDestinationFolder((full + L"\\f.txt").c_str())) << "a file is no folder";
  EXPECT_EQ(0, FolderHasEntries(empty.c_str()));
  EXPECT_EQ(1, FolderHasEntries(full.c_str()));
  EXPECT_EQ(1, FolderHasEntries((scratch / L"onlysub").c_str()));
  // A missing folder, or a file, answers like an empty folder here; CheckDestinationFolder is the
  // one that tells them apart with -1.
  EXPECT_EQ(0, FolderHasEntries((scratch / L"missing").c_str()));
  EXPECT_EQ(0, FolderHasEntries((full + L"\\f.txt").c_str()));
}

TEST(MakeUniqueFolderName, SkipsFoldersThatHoldSomething)
{
  CScratchFolder scratch;
  std::wstring out;
  ASSERT_EQ(1, MakeUniqueFolderName(scratch.Path().c_str(), L"Backup", out));
  EXPECT_EQ(scratch / L"Backup", out) << "nothing there yet";

  scratch.MakeFolder(L"Backup");
  ASSERT_EQ(1, MakeUniqueFolderName(scratch.Path().c_str(), L"Backup", out));
  EXPECT_EQ(scratch / L"Backup", out) << "an empty folder is taken";

  scratch.Write(L"Backup\\a.txt");
  scratch.Write(L"Backup0\\b.txt");
  ASSERT_EQ(1, MakeUniqueFolderName((scratch.Path() + L"\\").c_str(), L"Backup", out));
  // Backup and Backup0 both hold a file. The first name is tried without a number and counting
  // starts at 0, so 1 is the first free one.
  EXPECT_EQ(scratch / L"Backup1", out);

  scratch.Write(L"Backup1", "a file, not a folder");
  // A file with the wanted name blocks it like a folder that holds something.
  ASSERT_EQ(1, MakeUniqueFolderName(scratch.Path().c_str(), L"Backup", out));
  EXPECT_EQ(scratch / L"Backup2", out);

  const std::wstring missingParent = scratch / L"new";
  ASSERT_EQ(1, MakeUniqueFolderName(missingParent.c_str(), L"Backup", out));
  EXPECT_EQ(missingParent + L"\\Backup", out);

  // No parent is no place for a backup: neither "Backup" here nor "\\Backup"
  // in the current drive's root.
  out = L"kept";
  EXPECT_EQ(0, MakeUniqueFolderName(L"", L"Backup", out));
  EXPECT_EQ(L"kept", out);
  ASSERT_EQ(1, MakeUniqueFolderName((scratch.Path() + L"/").c_str(), L"Backup", out));
  EXPECT_EQ(scratch / L"Backup2", out) << "a trailing '/' is the one separator";
}

// DeleteFolderTree asks the DeleteTempFile setting before it does anything. The fixture gives it a
// settings path in a scratch folder of its own, apart from the tree a test deletes, and resets the
// path afterwards. Tests that never write the key expect real deletion, so an absent key counts as
// on.
class DeleteFolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSettingsFilePaths((m_scratch / L"HVBackup.set").c_str(), nullptr); }
  void TearDown() override { SetSettingsFilePaths(nullptr, nullptr); }
  void SetDeleteTempFile(const wchar_t* value)
  {
    WritePrivateProfileStringW(L"USER", L"DeleteTempFile", value, GetProductSettingsPath());
  }
  CScratchFolder m_scratch;
};

TEST_F(DeleteFolderTreeTest, DeletesNestedTreeWithReadOnlyFiles)
{
  CScratchFolder target;
  target.Write(L"tree\\a.txt");
  target.Write(L"tree\\sub\\deeper\\b.txt");
  const std::wstring readOnly = target.Write(L"tree\\sub\\c.txt");
  // Windows refuses to delete a read-only file, so the attribute has to be cleared on the way for
  // the tree to go.
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  target.MakeFolder(L"tree\\emptysub");
  target.Write(L"beside.txt");

  EXPECT_EQ(1, DeleteFolderTree((target / L"tree").c_str()));
  EXPECT_FALSE(Exists(target / L"tree"));
  EXPECT_TRUE(Exists(target / L"beside.txt"));

  target.Write(L"tree2\\a.txt");
  EXPECT_EQ(1, DeleteFolderTree((target / L"tree2\\").c_str())) << "with a trailing backslash";
  EXPECT_FALSE(Exists(target / L"tree2"));
}

TEST_F(DeleteFolderTreeTest, RefusesRootsRelativeSharesFilesAndMissingFolders)
{
  CScratchFolder target;
  const std::wstring file = target.Write(L"file.txt");
  // Accepted is a folder below the root of a drive letter. A relative path would depend on the
  // current folder, and "D:" does so too. Shares are turned down even with a folder given.
  const wchar_t* refused[] = {
      L"C:\\", L"D:\\", L"D:", L"relative\\path", L"\\\\server\\share\\folder", L"\\rooted\\folder", L"", nullptr,
  };
  for (const wchar_t* folder : refused)
    EXPECT_EQ(0, DeleteFolderTree(folder)) << (folder ? Narrow(folder) : "null");
  EXPECT_EQ(0, DeleteFolderTree(file.c_str()));
  EXPECT_TRUE(Exists(file));
  EXPECT_EQ(0, DeleteFolderTree((target / L"missing").c_str()));
  EXPECT_TRUE(IsDirectory(L"C:\\windows"));
}

// K: is a drive of its own for this program (mapped by its test setup), with
// "keep.txt" in its root: a root spelled with a "/" or a doubled "\\" is still
// a root.
TEST_F(DeleteFolderTreeTest, DriveRootInAnySpellingIsRefused)
{
  ASSERT_TRUE(Exists(L"K:\\keep.txt")) << "the test setup maps K:";
  const std::wstring folder = L"K:\\tree";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  // The temporary owner closes the file at the end of the statement; an open handle without
  // sharing would block the deletion further down.
  ASSERT_NE(INVALID_HANDLE_VALUE, CFileHandle(CreateFileForWrite((folder + L"\\a.txt").c_str())).Get());
  for (const wchar_t* root : {L"K:\\", L"K:/", L"K:\\\\", L"K:\\/", L"K://", L"K:"})
    EXPECT_EQ(0, DeleteFolderTree(root)) << Narrow(root);
  EXPECT_TRUE(Exists(L"K:\\keep.txt"));
  // The refusal must come before the first deletion, so the tree below the root is checked as well
  // as the root's own file.
  EXPECT_TRUE(Exists(folder + L"\\a.txt"));
  EXPECT_EQ(1, DeleteFolderTree(L"K:\\tree/")) << "a folder below the root, with a trailing '/'";
  EXPECT_FALSE(Exists(folder));
}

TEST_F(DeleteFolderTreeTest, SettingOffDeletesNothingAndAnswersSuccess)
{
  CScratchFolder target;
  const std::wstring file = target.Write(L"tree\\a.txt");
  SetDeleteTempFile(L"0");
  EXPECT_EQ(1, DeleteFolderTree((target / L"tree").c_str()));
  // Even a drive root answers 1, so the setting is looked at before the path is checked.
  EXPECT_EQ(1, DeleteFolderTree(L"C:\\"));
  EXPECT_TRUE(Exists(file));
  SetDeleteTempFile(L"1");
  EXPECT_EQ(1, DeleteFolderTree((target / L"tree").c_str()));
  EXPECT_FALSE(Exists(file));
}

TEST_F(DeleteFolderTreeTest, EntryBeyondThePathLimitIsReportedAndTheRestDeleted)
{
  CScratchFolder target;
  target.Write(L"tree\\short.txt");
  const std::wstring folder = target / L"tree";
  // Makes the full path 266 characters long whatever the scratch folder's length: the folder, one
  // backslash and 265 minus the folder's length.
  const std::wstring longName(MAX_PATH - folder.size() + 5, L'n');
  const std::wstring longPath = L"\\\\?\\" + folder + L"\\" + longName;
  if (!CFileHandle(CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)))
    GTEST_SKIP() << "this system makes no names beyond the path limit";

  // One entry that cannot be removed makes the answer 0 but does not end the work: short.txt still
  // goes.
  EXPECT_EQ(0, DeleteFolderTree(folder.c_str()));
  EXPECT_FALSE(Exists(folder + L"\\short.txt"));
  EXPECT_TRUE(Exists(longPath));
}

TEST(HasFreeSpace, NeedsMoreThanIsAsked)
{
  // A drive must have more free than asked, so 0 bytes is still a question: it holds on P: and
  // fails where no drive can be found.
  EXPECT_EQ(1, HasFreeSpace(L"P:\\some\\folder", 0));
  EXPECT_EQ(0, HasFreeSpace(L"P:\\some\\folder", ULLONG_MAX));
  EXPECT_EQ(0, HasFreeSpace(L"Q:\\no\\drive", 0));
  EXPECT_EQ(0, HasFreeSpace(L"relative", 0));
  EXPECT_EQ(0, HasFreeSpace(L"", 0));
  EXPECT_EQ(0, HasFreeSpace(nullptr, 0));

  ULARGE_INTEGER available;
  // The first number is what the calling user may still take, which a disk quota can make smaller
  // than the free space of the disk.
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"P:\\", &available, nullptr, nullptr));
  // Well below the free space, since other programs write to the same disk.
  EXPECT_EQ(1, HasFreeSpace(L"P:\\", available.QuadPart / 2));
}

TEST(FileHandles, ReadersShareWithReadersAndWritersWithNobody)
{
  CScratchFolder scratch;
  const std::wstring path = scratch.Write(L"f.txt", "old content");

  CFileHandle reader(OpenFileForRead(path.c_str()));
  ASSERT_NE(INVALID_HANDLE_VALUE, reader.Get());
  EXPECT_NE(INVALID_HANDLE_VALUE, CFileHandle(OpenFileForRead(path.c_str())).Get());
  // Has to fail while the reader is open, because success would empty the file under it.
  EXPECT_EQ(INVALID_HANDLE_VALUE, CFileHandle(CreateFileForWrite(path.c_str())).Get())
      << "a reader does not share writing";
  reader.Close();

  CFileHandle writer(CreateFileForWrite(path.c_str()));
  ASSERT_NE(INVALID_HANDLE_VALUE, writer.Get());
  EXPECT_EQ(0u, GetFileSize(writer.Get(), nullptr)) << "the file is made anew";
  EXPECT_EQ(INVALID_HANDLE_VALUE, CFileHandle(OpenFileForRead(path.c_str())).Get());
  writer.Close();

  EXPECT_EQ(INVALID_HANDLE_VALUE, OpenFileForRead((scratch / L"missing").c_str()));
  FILE* stream = OpenFileW(path.c_str(), L"rb");
  ASSERT_NE(nullptr, stream);
  fclose(stream);
  EXPECT_EQ(nullptr, OpenFileW((scratch / L"missing").c_str(), L"rb"));
  EXPECT_EQ(0, IsArchiveBitClear((scratch / L"missing").c_str()));
}

TEST(RunProgram, NothingStartsWithoutAProgram)
{
  // 0 means that nothing was started; the last argument asks to wait for the program's end.
  EXPECT_EQ(0, RunProgram(nullptr, nullptr, 0));
  EXPECT_EQ(0, RunProgram(L"", L"x", 1));
  EXPECT_EQ(0, RunProgram(L"P:\\no-such-program.exe", nullptr, 1));
}

// Takes the bytes as UTF-16 in pairs and drops an odd last one. A file that is missing or still
// empty gives an empty string, which the wait in the next test relies on.
std::wstring ReadUtf16(const std::wstring& path)
{
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

TEST(RunProgram, StartsInTheProgramsOwnFolderAndWaitsWhenAsked)
{
  CScratchFolder scratch;
  const std::wstring report = scratch / L"where.txt";
  // The first word stands in the place of the program name, "where" picks what the probe does, and
  // the quotes keep a report path with spaces in one piece.
  const std::wstring line = L"common_test_probe where \"" + report + L"\"";
  ASSERT_NE(0, RunProgram(ProbeProgram().c_str(), line.c_str(), 1));
  EXPECT_EQ(L"P:\\", ReadUtf16(report)) << "it ran to its end before RunProgram returned";

  // The probe copied into another folder runs there.
  const std::wstring copy = scratch.MakeFolder(L"bin") + L"\\probe.exe";
  ASSERT_TRUE(CopyFileW(ProbeProgram().c_str(), copy.c_str(), FALSE));
  // Otherwise the wait below would end at once on the first run's answer.
  DeleteFileW(report.c_str());
  // With 0 the call does not wait for the program, so the report is polled for up to 30 seconds.
  ASSERT_NE(0, LaunchProgram(copy.c_str(), (L"probe where \"" + report + L"\"").c_str(), 0));
  WaitUntil([&] { return !ReadUtf16(report).empty(); }, 30000);
  EXPECT_EQ(scratch / L"bin", ReadUtf16(report));
}

TEST(RunProgram, ConstantCommandLineIsCopiedBeforeTheStart)
{
  // CreateProcessW may write into the command line it is given, which could fault on this
  // constant; a copy avoids that and leaves the text as it was.
  static const wchar_t kLine[] = L"common_test_probe unknown-mode";
  EXPECT_NE(0, RunProgram(ProbeProgram().c_str(), kLine, 1));
  EXPECT_STREQ(L"common_test_probe unknown-mode", kLine);
}

// Makes `link` a symbolic link to `target` (both relative to `folder`) with the
// host's ln, which Wine runs as a Unix program. Wine gives no handle of such a
// process to wait on, so the link is waited for.
bool MakeHostLink(const std::wstring& folder, const std::wstring& target, const std::wstring& link)
{
  if (!Exists(L"P:\\host-ln"))
    return false;
  RunAndWait(L"P:\\host-ln", L"ln -s " + target + L" " + link, folder.c_str());
  std::vector<FolderEntry> found;
  // The list is assigned inside the wait, so the last one read is there for the check after it,
  // also when the five seconds run out.
  WaitUntil([&] { return !(found = ListFolder(folder, link)).empty(); }, 5000);
  return !found.empty() && found.front().IsLink();
}

// This Wine cannot remove a link to a folder (Windows removes the junction
// itself): there the link stays, and the delete must say it did not finish.
TEST_F(DeleteFolderTreeTest, LinkInsideTheTreeIsRemovedWithoutEnteringIt)
{
  CScratchFolder target;
  const std::wstring kept = target.Write(L"outside\\keep.txt", "precious");
  const std::wstring keptFolder = target.MakeFolder(L"outside\\inner");
  target.Write(L"tree\\own.txt");
  target.Write(L"tree\\sub\\own.txt");
  // Seen from tree\sub, two steps up lead to the scratch folder, so the link points at outside.
  if (!MakeHostLink(target / L"tree\\sub", L"../../outside", L"link"))
    GTEST_SKIP() << "no symbolic link could be made on this system";
  ASSERT_TRUE(Exists(target / L"tree\\sub\\link\\keep.txt")) << "the link leads outside";

  const int result = DeleteFolderTree((target / L"tree").c_str());
  EXPECT_TRUE(Exists(kept)) << "nothing outside the folder is deleted";
  EXPECT_TRUE(Exists(keptFolder));
  // Changing attributes through the link would touch this file. A failed query has the read-only
  // bit set too and would not pass.
  EXPECT_EQ(0u, GetFileAttributesW(kept.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(Exists(target / L"tree\\own.txt"));
  EXPECT_FALSE(Exists(target / L"tree\\sub\\own.txt"));
  const bool linkStays = Exists(target / L"tree\\sub\\link");
  // The answer has to match the disk: 0 with the link left, 1 with it gone. A link left in sub
  // also keeps tree itself from being removed, as Windows does not remove a folder that has
  // entries.
  EXPECT_EQ(linkStays ? 0 : 1, result);
  EXPECT_EQ(linkStays, Exists(target / L"tree"));
}

TEST_F(DeleteFolderTreeTest, LinkGivenAsTheFolderIsNotEntered)
{
  CScratchFolder target;
  const std::wstring kept = target.Write(L"outside\\keep.txt");
  if (!MakeHostLink(target.Path(), L"outside", L"link"))
    GTEST_SKIP() << "no symbolic link could be made on this system";
  // Here the link itself is the folder to delete; its target must keep its file whether or not the
  // link can be removed.
  const int result = DeleteFolderTree((target / L"link").c_str());
  EXPECT_TRUE(Exists(kept));
  EXPECT_EQ(Exists(target / L"link") ? 0 : 1, result);
}

TEST(HelpFile, MissingSettingGivesTheProgramFolderAndNoFile)
{
  std::wstring path;
  // 0 stands for no help file, yet path is filled with the program folder, so a caller has to go
  // by the return value.
  EXPECT_EQ(0, GetHelpFile(path));
  EXPECT_EQ(L"P:\\", path);
}

}  // namespace
