// Target finishing with the application's own category files: the categories
// file of the backup's set is found where the category store keeps it, in the
// per-user product folder of the prefix (shared with other programs, hence
// this program's lock on the user profile).
#include <gtest/gtest.h>

#include "BackupEngine.h"
#include "BackupSetRecording.h"
#include "BackupJob.h"
#include "CategorySet.h"
#include "EngineApp.h"
#include "EngineTestKit.h"
#include "Folders.h"
#include "TargetFinishing.h"
#include "UiTextSource.h"

using namespace testkit;

namespace {

// Puts a text of its own into one of the store's files and gives the
// earlier content back afterwards.
class ScopedStoreFile {
 public:
  ScopedStoreFile(int personal, const std::string& bytes)
  {
    GetCategoriesXmlPath(m_path, personal);
    m_had = Exists(m_path);
    m_previous = ReadBytes(m_path);
    WriteBytes(m_path, bytes);
  }
  ~ScopedStoreFile()
  {
    if (m_had)
      WriteBytes(m_path, m_previous);
    else
      DeleteFileW(m_path.c_str());
  }

 private:
  std::wstring m_path;
  std::string m_previous;
  bool m_had = false;
};

TEST(TargetFinishingTest, CategoryBackupsCarryTheStoresFileOfTheirSet)
{
  ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "CopyRestore=0"});
  ScopedStoreFile quick(0, "the quick set's file");
  ScopedStoreFile personal(1, "the personal set's file");
  CBackupJob job;
  ApplicationLinks links;
  links.job = &job;  // no categoriesFilePath: the store's own files
  RegisterApplicationObject(&links);
  ExpectEachTaskTypeCarriesItsCategoriesFile(job, "the quick set's file", "the personal set's file");
  // Without an application object there is no set to copy.
  RegisterApplicationObject(nullptr);
  std::wstring target = FreshFolder(L'D') + L"none";
  FoundFileLists empty;
  CBackupEngine engine(&empty, target.c_str(), L"", 0);
  EXPECT_EQ(engine.Run(nullptr), kEngineSucceeded);
  EXPECT_FALSE(Exists(target + L"\\TovBackup.diz"));
}

// The marker setting is a Boolean: any value but 0 marks the target, as any
// value but 0 makes the search pass over marked folders.
TEST(TargetFinishingTest, AnyNonzeroMarkerSettingMarksTheTarget)
{
  const struct {
    const char* value;
    bool marked;
  } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"-1", true}};
  for (const auto& c : cases) {
    ScopedSettings settings(
        {"[USER]", std::string("SupportBackupedFlag=") + c.value, "CopyRestore=0", "CopyCatagory=0"});
    const std::wstring target = FreshFolder(L'D') + L"marked";
    EXPECT_EQ(1, FinishBackupTarget(nullptr, target.c_str())) << c.value;
    EXPECT_EQ(c.marked, Exists(target + L"\\TovBackupedFlag")) << c.value;
  }
}

// A finished backup is recorded in its target and in the user's history,
// two files with the same content, both readable as the run's record.
TEST(TargetFinishingTest, AFinishedBackupIsRecordedInTheTargetAndInTheHistory)
{
  BackupResultRecord result;
  wcscpy(result.backupName, L"Photos");
  const std::wstring target = FreshFolder(L'D') + L"Photos";
  wcscpy(result.targetFolder, target.c_str());
  result.endTime = {0x89ABCDEF, 0x01D9ABCD};
  result.copied = 7;
  EngineResultBlock block = {};
  wcscpy(block.comment, L"first line\r\nsecond line");
  block.totalSizeLow = 0x10;
  block.totalSizeHigh = 0x2;

  BackupSetRecord record = MakeFinishedBackupSetRecord(result, block, false, 1);
  std::wstring inTarget, inHistory;
  ASSERT_EQ(1, RecordFinishedBackup(record, target.c_str(), &inTarget, &inHistory));
  EXPECT_EQ(inTarget.rfind(target + L"\\", 0), 0u) << "written into the target";
  EXPECT_EQ(inTarget.substr(inTarget.size() - 4), L".DUD");
  EXPECT_NE(inHistory.find(L"\\MyBackup\\"), std::wstring::npos);
  EXPECT_EQ(ReadBytes(inTarget), ReadBytes(inHistory));

  CBackupSetFile reader;
  BackupSetRecord back = {};
  ASSERT_EQ(1, reader.Read(inHistory.c_str(), back));
  EXPECT_STREQ(back.projectName, L"Photos");
  EXPECT_STREQ(back.saveTo, target.c_str());
  EXPECT_STREQ(back.comment, L"first line\r\nsecond line");
  EXPECT_STREQ(back.destDudFile, inTarget.c_str());
  EXPECT_EQ(back.totalSize, 0x200000010LL);
  EXPECT_EQ(back.totalFileCount, 7);
  EXPECT_EQ(back.backupType, 2);
  EXPECT_EQ(back.backupProject, 1);
  EXPECT_EQ(back.backupTime, 0x01D9ABCD89ABCDEFLL);
  EXPECT_NE(back.guidText[0], L'\0') << "the backup gets an identity of its own";
  DeleteFileW(inHistory.c_str());

  // A target that cannot hold the file: nothing is recorded, nothing claimed.
  std::wstring none, noHistory;
  const std::wstring blocked = FreshFolder(L'D') + L"file-not-folder";
  WriteBytes(blocked, "x");
  EXPECT_EQ(0, RecordFinishedBackup(record, (blocked + L"\\sub").c_str(), &none, &noHistory));
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(noHistory.empty());
  EXPECT_EQ(0, RecordFinishedBackup(record, L"", &none, &noHistory));
}

// A target that finishing cannot complete names what it lacks: prepared
// folders take the places of the marker and of the restore program's files.
TEST(TargetFinishingTest, WhatATargetLacksIsNamedAndMakesItUnfinished)
{
  ASSERT_TRUE(Exists(L"P:\\uFaldor.exe")) << "the restore kit lies beside the program";
  NumberedTexts texts;
  ApplicationLinks links;
  links.texts = &texts;
  RegisterApplicationObject(&links);
  const struct {
    const char* name;
    std::vector<const wchar_t*> blocked;  // names that are folders before finishing
    bool markerMissing;
    std::vector<const wchar_t*> kitMissing;
    std::vector<std::string> settings;
  } cases[] = {
      {"whole", {}, false, {}, {}},
      {"marker", {L"TovBackupedFlag"}, true, {}, {}},
      {"restore program", {L"uFaldor.exe"}, false, {L"uFaldor.exe"}, {}},
      {"both", {L"Autorun.inf", L"TovBackupedFlag", L"FaldorRes.dll"}, true, {L"Autorun.inf", L"FaldorRes.dll"}, {}},
      // Settings that ask for neither leave nothing to lack.
      {"neither asked for",
       {L"TovBackupedFlag", L"uFaldor.exe"},
       false,
       {},
       {"[USER]", "SupportBackupedFlag=0", "CopyRestore=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedSettings settings(c.settings);
    const std::wstring target = FreshFolder(L'D') + L"Finished";
    ASSERT_EQ(CreateDirectoryPath(target.c_str()), 0);
    for (const wchar_t* name : c.blocked)
      ASSERT_TRUE(CreateDirectoryW((target + L"\\" + name).c_str(), nullptr));
    TargetShortfall shortfall;
    const int whole = FinishBackupTarget(L"", target.c_str(), &shortfall);
    std::vector<std::wstring> kit;
    for (const wchar_t* name : c.kitMissing)
      kit.push_back(target + L"\\" + name);
    EXPECT_EQ(shortfall.kitFiles, kit);
    EXPECT_EQ(shortfall.marker, c.markerMissing ? target + L"\\TovBackupedFlag" : L"");
    EXPECT_EQ(whole, c.markerMissing || !kit.empty() ? 0 : 1);
    EXPECT_EQ(shortfall.Whole(), whole == 1);

    // The lines the user reads: each part's text, then its paths.
    std::vector<std::wstring> lines;
    if (!kit.empty()) {
      lines.push_back(L"text 407");
      lines.insert(lines.end(), kit.begin(), kit.end());
    }
    if (c.markerMissing) {
      lines.push_back(L"text 417");
      lines.push_back(target + L"\\TovBackupedFlag");
    }
    EXPECT_EQ(DescribeTargetShortfall(shortfall), lines);
    EXPECT_FALSE(shortfall.targetFull) << "a name taken on a disk with room is no full disk";
  }
  RegisterApplicationObject(nullptr);
}

// Only a full target is said to be full: the lines of a shortfall whose disk
// had no room left for what it lacks.
TEST(TargetFinishingTest, OnlyAFullTargetIsSaidToBeFull)
{
  NumberedTexts texts;
  ApplicationLinks links;
  links.texts = &texts;
  RegisterApplicationObject(&links);
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "with room");
    TargetShortfall shortfall;
    shortfall.kitFiles = {L"E:\\B\\uFaldor.exe"};
    shortfall.marker = L"E:\\B\\TovBackupedFlag";
    shortfall.targetFull = full;
    EXPECT_EQ(DescribeTargetShortfall(shortfall),
              (std::vector<std::wstring>{full ? L"text 420" : L"text 407", L"E:\\B\\uFaldor.exe",
                                         full ? L"text 421" : L"text 417", L"E:\\B\\TovBackupedFlag"}));
  }
  RegisterApplicationObject(nullptr);
}

}  // namespace
