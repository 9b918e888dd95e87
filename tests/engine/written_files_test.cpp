// Every file a run or a report writes: made new beside its name and put in
// place, so a link planted at the name is replaced and the file it leads to
// kept, and a write the disk refuses leaves the earlier file and is told.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "EngineApp.h"
#include "EngineTestKit.h"
#include "Reports.h"
#include "StoredFileWrite.h"
#include "TargetFinishing.h"
#include "UiTextSource.h"
#include "../common/HostLinks.h"

using namespace testkit;

namespace {

// A fresh folder of the test, without the trailing backslash.
std::wstring Folder(const wchar_t* suffix = L"")
{
  std::wstring folder = FreshFolder(L'D', suffix);
  folder.pop_back();
  return folder;
}

const std::string kVictim = "the user's own file";
const std::string kEarlier = "the earlier file of the name, which a failed write keeps";

// One kind of file: its name in the folder, and its write into the folder;
// 1 when written. error gets the code of a failed write where the writer
// gives one (finishing tells it by its shortfall instead).
struct WrittenFile {
  const char* kind;
  const wchar_t* name;
  std::vector<std::string> settings;
  std::function<int(const std::wstring& folder, DWORD& error)> write;
};

BackupResultRecord SomeRecord()
{
  BackupResultRecord record;
  wcscpy(record.backupName, L"Photos");
  wcscpy(record.targetFolder, L"E:\\Photos");
  record.copied = 3;
  return record;
}

// Finishing, with the shortfall's path of the file when it is missing.
int Finish(const std::wstring& folder, const wchar_t* categoryFile, const wchar_t* name)
{
  TargetShortfall shortfall;
  FinishBackupTarget(categoryFile, folder.c_str(), &shortfall);
  const std::wstring path = folder + L"\\" + name;
  for (const std::wstring& kit : shortfall.kitFiles)
    if (kit == path)
      return 0;
  return shortfall.marker == path || shortfall.categoryCopy == path ? 0 : 1;
}

std::vector<WrittenFile> Kinds(const std::wstring& source)
{
  const std::vector<std::string> finishOnly = {"[USER]", "SupportBackupedFlag=0", "CopyRestore=0", "CopyCatagory=0"};
  return {
      {"backup report",
       L"BackupReport.txt",
       {},
       [](const std::wstring& f, DWORD& e) {
         return WriteBackupReportW((f + L"\\BackupReport.txt").c_str(), SomeRecord(), &e);
       }},
      {"backup report, ANSI",
       L"BackupReport.txt",
       {},
       [](const std::wstring& f, DWORD& e) {
         return WriteBackupReportA((f + L"\\BackupReport.txt").c_str(), SomeRecord(), &e);
       }},
      {"file list",
       L"FileList.txt",
       {},
       [](const std::wstring& f, DWORD& e) {
         return WriteFileListW((f + L"\\FileList.txt").c_str(), FoundFileLists(), &e);
       }},
      {"restore report",
       L"Restore.txt",
       {},
       [](const std::wstring& f, DWORD& e) {
         RestoreReportFields fields{L"Photos", L"E:\\Photos", {}};
         return WriteRestoreReportW((f + L"\\Restore.txt").c_str(), fields, &e);
       }},
      {"run log",
       L"{1533E6FB-0000-0000-0000-000000000001}.txt",
       {},
       [](const std::wstring& f, DWORD& e) {
         return WriteRunLogW((f + L"\\{1533E6FB-0000-0000-0000-000000000001}.txt").c_str(), SomeRecord(),
                             {L"The backup is complete."}, &e);
       }},
      {"marker",
       L"TovBackupedFlag",
       {"[USER]", "SupportBackupedFlag=1", "CopyRestore=0", "CopyCatagory=0"},
       [](const std::wstring& f, DWORD&) { return Finish(f, L"", L"TovBackupedFlag"); }},
      {"hidden marker",
       L"TovBackupedFlag",
       {"[USER]", "SupportBackupedFlag=1", "HideBackupedFlag=1", "CopyRestore=0", "CopyCatagory=0"},
       [](const std::wstring& f, DWORD&) { return Finish(f, L"", L"TovBackupedFlag"); }},
      {"category copy",
       L"TovBackup.diz",
       {"[USER]", "SupportBackupedFlag=0", "CopyRestore=0", "CopyCatagory=1"},
       [source](const std::wstring& f, DWORD&) {
         return Finish(f, (source + L"\\MyCategories.xml").c_str(), L"TovBackup.diz");
       }},
      {"restore kit file", L"uFaldor.exe", finishOnly,
       [source](const std::wstring& f, DWORD&) {
         std::vector<std::wstring> missing;
         CopyRestoreKit(f.c_str(), source.c_str(), &missing);
         return missing.empty() ? 1 : 0;
       }},
  };
}

// The sources that finishing copies: a category file and a restore kit.
std::wstring PrepareSources()
{
  const std::wstring source = Folder(L"-sources");
  WriteBytes(source + L"\\MyCategories.xml", "<Categories>the set of the backup</Categories>");
  WriteBytes(source + L"\\uFaldor.exe", "MZ the restore program");
  return source;
}

TEST(WrittenFilesTest, ALinkAtTheNameIsReplacedAndWhatItLeadsToKept)
{
  const std::wstring source = PrepareSources();
  const std::wstring elsewhere = Folder(L"-elsewhere");
  const std::wstring victim = elsewhere + L"\\notes.txt";
  for (const WrittenFile& kind : Kinds(source)) {
    SCOPED_TRACE(kind.kind);
    ScopedSettings settings(kind.settings);
    const std::wstring folder = Folder();
    const std::wstring path = folder + L"\\" + kind.name;
    WriteBytes(victim, kVictim);
    ASSERT_TRUE(host_links::MakeLink(path, victim)) << "not under Wine?";
    ASSERT_EQ(ReadBytes(path), kVictim) << "the link leads to the user's file";
    DWORD error = 0;
    EXPECT_EQ(kind.write(folder, error), 1);
    EXPECT_EQ(ReadBytes(victim), kVictim) << "the file the link led to is the user's still";
    EXPECT_TRUE(Exists(path));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "a file of its own stands at the name";
    if (std::find(kind.settings.begin(), kind.settings.end(), "HideBackupedFlag=1") != kind.settings.end()) {
      EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }
    host_links::RemoveLinksBelow(folder);
  }
}

// The marker is empty: no write of it can be refused half-way (a name it
// cannot take is the target rule's and finishing's other tests').
TEST(WrittenFilesTest, ARefusedWriteKeepsTheEarlierFileAndIsTold)
{
  const std::wstring source = PrepareSources();
  for (const WrittenFile& kind : Kinds(source)) {
    if (wcscmp(kind.name, L"TovBackupedFlag") == 0)
      continue;
    SCOPED_TRACE(kind.kind);
    ScopedSettings settings(kind.settings);
    const std::wstring folder = Folder();
    const std::wstring path = folder + L"\\" + kind.name;
    WriteBytes(path, kEarlier);
    // The disk takes the first 4 bytes of each file, then no more.
    SetStoredWriteLimit(4);
    DWORD error = 0;
    const int written = kind.write(folder, error);
    SetStoredWriteLimit(SIZE_MAX);
    EXPECT_EQ(written, 0) << "a write the disk refused is told";
    EXPECT_EQ(ReadBytes(path), kEarlier);
    const std::string named = kind.kind;
    if (named.find("report") != std::string::npos || named.find("list") != std::string::npos ||
        named.find("log") != std::string::npos) {
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
    }
    EXPECT_EQ(FilesBelow(folder), std::vector<std::wstring>{kind.name}) << "no temporary file is left";
  }
}

std::wstring Utf16Text(const std::string& bytes)
{
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

size_t Count(const std::wstring& text, const std::wstring& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The backup report lists what the end-of-run message lists of a target not
// finished whole, each part's text and its paths, before the end time; the
// run log, whose outcome lines name them already, names them once.
TEST(WrittenFilesTest, TheReportListsWhatTheTargetLacks)
{
  NumberedTexts texts;
  ApplicationLinks links;
  links.texts = &texts;
  RegisterApplicationObject(&links);
  const std::wstring folder = Folder();
  const struct {
    const char* name;
    TargetShortfall shortfall;
    std::vector<std::wstring> lines;  // between the files not copied and the end time
  } cases[] = {
      {"whole", {}, {}},
      {"kit",
       {L"", {L"E:\\P\\uFaldor.exe", L"E:\\P\\Autorun.inf"}, L""},
       {L"   text 407", L"        E:\\P\\uFaldor.exe", L"        E:\\P\\Autorun.inf"}},
      {"marker and category copy",
       {L"E:\\P\\TovBackupedFlag", {}, L"E:\\P\\TovBackup.diz"},
       {L"   text 417", L"        E:\\P\\TovBackupedFlag", L"   text 425", L"        E:\\P\\TovBackup.diz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackupResultRecord record = SomeRecord();
    record.failed = 1;
    record.failedFiles.push_back(L"C:\\Docs\\locked.doc");
    record.targetShortfall = c.shortfall;
    const std::wstring report = folder + L"\\BackupReport.txt";
    ASSERT_EQ(WriteBackupReportW(report.c_str(), record), 1);
    std::wstring expected = L"        C:\\Docs\\locked.doc\r\n";
    for (const std::wstring& line : c.lines)
      expected += line + L"\r\n";
    expected += L"   text 73";
    EXPECT_NE(Utf16Text(ReadBytes(report)).find(expected), std::wstring::npos)
        << std::string(expected.begin(), expected.end());

    const std::wstring log = folder + L"\\run.txt";
    ASSERT_EQ(WriteRunLogW(log.c_str(), record, DescribeTargetShortfall(c.shortfall)), 1);
    const std::wstring logText = Utf16Text(ReadBytes(log));
    for (const std::wstring& path : c.shortfall.kitFiles)
      EXPECT_EQ(Count(logText, path), 1u);
    if (!c.shortfall.categoryCopy.empty()) {
      EXPECT_EQ(Count(logText, c.shortfall.categoryCopy), 1u);
    }
  }
  RegisterApplicationObject(nullptr);
}

// A target that fills up while the category file is copied: the copy is
// named as missing, the target is not finished whole, and the earlier copy
// of an earlier backup stays rather than a torn one.
TEST(WrittenFilesTest, ATornCategoryCopyIsNamed)
{
  NumberedTexts texts;
  ApplicationLinks links;
  links.texts = &texts;
  RegisterApplicationObject(&links);
  ScopedSettings settings({"[USER]", "SupportBackupedFlag=0", "CopyRestore=0", "CopyCatagory=1"});
  const std::wstring source = PrepareSources();
  const struct {
    const char* name;
    size_t limit;
    bool whole;
  } cases[] = {{"room for none", 0, false}, {"room for part", 10, false}, {"room for all", SIZE_MAX, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring target = Folder();
    const std::wstring copy = target + L"\\TovBackup.diz";
    WriteBytes(copy, kEarlier);
    TargetShortfall shortfall;
    SetStoredWriteLimit(c.limit);
    const int finished = FinishBackupTarget((source + L"\\MyCategories.xml").c_str(), target.c_str(), &shortfall);
    SetStoredWriteLimit(SIZE_MAX);
    EXPECT_EQ(finished, c.whole ? 1 : 0);
    EXPECT_EQ(shortfall.Whole(), c.whole);
    EXPECT_EQ(shortfall.categoryCopy, c.whole ? L"" : copy);
    EXPECT_EQ(ReadBytes(copy), c.whole ? ReadBytes(source + L"\\MyCategories.xml") : kEarlier);
    const std::vector<std::wstring> lines =
        c.whole ? std::vector<std::wstring>() : std::vector<std::wstring>{L"text 425", copy};
    EXPECT_EQ(DescribeTargetShortfall(shortfall), lines);
  }
  // A category file that is not there is nothing the target lacks.
  TargetShortfall shortfall;
  EXPECT_EQ(FinishBackupTarget((source + L"\\none.xml").c_str(), Folder().c_str(), &shortfall), 1);
  RegisterApplicationObject(nullptr);
}

}  // namespace
