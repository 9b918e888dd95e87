// Target finishing with the application's own category files: the categories
// file of the backup's set is found where the category store keeps it, in the
// per-user product folder of the prefix (shared with other programs, hence
// this program's lock on the user profile).
#include <gtest/gtest.h>

#include "BackupEngine.h"
#include "BackupJob.h"
#include "CategorySet.h"
#include "EngineApp.h"
#include "EngineTestKit.h"

using namespace testkit;

namespace {

// Puts a text of its own into one of the store's files and gives the
// earlier content back afterwards.
class ScopedStoreFile {
 public:
  ScopedStoreFile(int personal, const std::string& bytes) {
    GetCategoriesXmlPath(path_, personal);
    had_ = Exists(path_);
    previous_ = ReadBytes(path_);
    WriteBytes(path_, bytes);
  }
  ~ScopedStoreFile() {
    if (had_)
      WriteBytes(path_, previous_);
    else
      DeleteFileW(path_.c_str());
  }

 private:
  std::wstring path_;
  std::string previous_;
  bool had_ = false;
};

TEST(TargetFinishingTest, CategoryBackupsCarryTheStoresFileOfTheirSet) {
  ScopedSettings settings({"[ShadowCopy]", "SupportShadowCopy=0", "[USER]", "CopyRestore=0"});
  ScopedStoreFile quick(0, "the quick set's file");
  ScopedStoreFile personal(1, "the personal set's file");
  CBackupJob job;
  EngineAppContext context;
  context.job = &job;  // no categoriesFilePath: the store's own files
  SetEngineAppContext(&context);
  struct {
    int type;
    const char* copy;  // null: no category file in the target
  } cases[] = {{kTaskQuick, "the quick set's file"},       {kTaskQuickSchedule, "the quick set's file"},
               {kTaskPersonal, "the personal set's file"}, {kTaskPersonalSchedule, "the personal set's file"},
               {kTaskAdvanced, nullptr},                   {kTaskAdvancedSchedule, nullptr}};
  for (const auto& c : cases) {
    job.SetBackupType(c.type);
    std::wstring target = FreshFolder(L'D') + L"T" + std::to_wstring(c.type);
    FoundFileLists empty;
    CBackupEngine engine(&empty, target.c_str(), L"", 0, 0, 0);
    EXPECT_EQ(engine.Run(nullptr), kEngineSucceeded);
    if (c.copy)
      EXPECT_EQ(ReadBytes(target + L"\\TovBackup.diz"), c.copy) << c.type;
    else
      EXPECT_FALSE(Exists(target + L"\\TovBackup.diz")) << c.type;
  }
  // Without an application object there is no set to copy.
  SetEngineAppContext(nullptr);
  std::wstring target = FreshFolder(L'D') + L"none";
  FoundFileLists empty;
  CBackupEngine engine(&empty, target.c_str(), L"", 0, 0, 0);
  EXPECT_EQ(engine.Run(nullptr), kEngineSucceeded);
  EXPECT_FALSE(Exists(target + L"\\TovBackup.diz"));
}

}  // namespace
