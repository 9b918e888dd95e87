// Every store's save on a disk that fills part-way through the new file and
// with a write that fails: the save answers 0, the earlier file stays byte
// for byte, and no half-written file is left beside it. The small drive is
// a size-limited folder the build maps as F: (see CMakeLists.txt); the
// failing write is the stored-file writer's own limit.
#include "BackupProject.h"
#include "BackupSetFile.h"
#include "CategorySet.h"
#include "FilterStore.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "ScheduleFile.h"
#include "XmlIo.h"

#include "StoreTestSupport.h"

#include <objbase.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The options of a project written, as the program's own documents do.
class OptionsDocument : public CProjectDocument {
 public:
  OptionsDocument() : CProjectDocument(0) {}
  int WriteBody() override { return WriteOptionValues(); }
};

// A text of n characters whose UTF-8 and UTF-16 forms are both large.
std::wstring Wide(size_t n) { return std::wstring(n, L'\u4E2D'); }

// One store's save of a file of at least some kilobytes into folder.
struct SavingStore {
  const char* name;
  const wchar_t* file;
  int (*save)(const std::wstring& folder);
};

int SaveBackupSet(const std::wstring& folder)
{
  BackupSetRecord record{};
  wcscpy(record.guidText, L"{11111111-2222-3333-4444-555555555555}");
  const std::wstring comment = Wide(1000), where = L"E:\\" + Wide(250);
  wcscpy(record.comment, comment.c_str());
  wcscpy(record.saveTo, where.c_str());
  wcscpy(record.destDudFile, where.c_str());
  return CBackupSetFile().Write(record, (folder + L"\\set.DUD").c_str());
}

int SaveProject(const std::wstring& folder)
{
  CoInitialize(nullptr);
  int saved;
  {
    CBackupProject project;
    project.projectName = Wide(3000);
    project.path = L"E:\\Backups";
    saved = OptionsDocument().SaveProject((folder + L"\\261214053000.xml").c_str(), project);
  }
  CoUninitialize();
  return saved;
}

int SaveSchedules(const std::wstring& folder)
{
  SetScheduleFolder(folder.c_str());
  int saved = 0;
  {
    CScheduleFile list;
    if (list.Open() == 1) {
      for (int i = 0; i < 40; ++i) {
        ScheduleRecord record;
        record.kind = 1;
        swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-0000-0000-0000-%012d}", i);
        swprintf(record.projectPath, kScheduleProjectPathChars, L"C:\\p\\%d.xml", i);
        list.AddSchedule(record);
      }
      saved = list.Save();
    }
  }
  SetScheduleFolder(nullptr);
  return saved;
}

int SaveCategories(const std::wstring& folder)
{
  CategorySet set;
  for (int i = 0; i < 20; ++i) {
    set.categories.emplace_back();
    set.categories.back().InsertTop(MakeCategoryItem(1, kCategoryTagDescription, Wide(200).c_str(), 0));
  }
  return WriteCategoriesXmlFile((folder + L"\\MyCategories.xml").c_str(), set);
}

int SaveFilters(const std::wstring& folder)
{
  CollectedRows include, exclude;
  for (int i = 0; i < 20; ++i)
    include.rows.push_back(Wide(200) + L"(*.jpg)");
  return WriteFiltersXmlFile((folder + L"\\BackupFilters.xml").c_str(), include, exclude, 1);
}

// The settings files: keys of a profile file, its other keys kept.
int SaveUserSettings(const std::wstring& folder)
{
  const std::wstring path = folder + L"\\HVBackup.ini";
  SetSettingsFilePaths(nullptr, path.c_str());
  const int saved = WriteUserSettingString(L"BACKUP", L"Path", (L"E:\\" + std::wstring(6000, L'p')).c_str());
  SetSettingsFilePaths(nullptr, nullptr);
  return saved;
}

int SaveProfileKeys(const std::wstring& folder)
{
  std::vector<ProfileKeyValue> keys;
  for (int i = 0; i < 40; ++i)
    keys.push_back({L"BURNDISCOPTION", L"Key" + std::to_wstring(i), std::wstring(150, L'k')});
  return WriteProfileKeys((folder + L"\\MyBackupSetting.ini").c_str(), keys, ProfileEncoding::kUtf16Le);
}

const SavingStore kStores[] = {
    {"user settings", L"HVBackup.ini", SaveUserSettings},
    {"drive settings", L"MyBackupSetting.ini", SaveProfileKeys},
    {"backup set", L"set.DUD", SaveBackupSet},
    {"project", L"261214053000.xml", SaveProject},
    {"schedule list", L"BackupSchedule.xml", SaveSchedules},
    {"category file", L"MyCategories.xml", SaveCategories},
    {"filter file", L"BackupFilters.xml", SaveFilters},
};

// An earlier file each store would have to keep: a document of its own kind
// is not needed, only bytes that must not change.
const char kEarlier[] = "<?xml version=\"1.0\"?><Earlier>kept</Earlier>";

std::vector<std::wstring> Leftovers(const std::wstring& folder, const wchar_t* file)
{
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const CFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find)
    return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L".." && _wcsicmp(name.c_str(), file) != 0 && name.find(L"filler") != 0)
      names.push_back(name);
  } while (FindNextFileW(find.Get(), &data));
  return names;
}

std::string Narrow(const std::vector<std::wstring>& names)
{
  std::string text;
  for (const std::wstring& name : names)
    text += std::string(name.begin(), name.end()) + " ";
  return text;
}

TEST(StoreSaves, AWriteThatFailsPartWayLeavesTheEarlierFileAndReportsFailure)
{
  for (const SavingStore& store : kStores) {
    for (const size_t limit : {size_t{0}, size_t{100}, size_t{1024}, size_t{2048}}) {
      TestFolder folder;
      const std::wstring path = folder.File(store.file);
      ASSERT_TRUE(WriteBytes(path, kEarlier));
      SetStoredWriteLimit(limit);
      const int saved = store.save(folder.Path());
      SetStoredWriteLimit(SIZE_MAX);
      EXPECT_EQ(saved, 0) << store.name << ", writes failing after " << limit << " bytes";
      EXPECT_EQ(ReadBytes(path), kEarlier) << store.name << " " << limit;
      EXPECT_EQ(Narrow(Leftovers(folder.Path(), store.file)), "") << store.name << " " << limit;
    }
    // The same save with every write passing replaces the file.
    TestFolder folder;
    const std::wstring path = folder.File(store.file);
    ASSERT_TRUE(WriteBytes(path, kEarlier));
    EXPECT_EQ(store.save(folder.Path()), 1) << store.name;
    EXPECT_GT(ReadBytes(path).size(), size_t{2048}) << store.name << ": the new file is large enough to fail";
  }
}

// The small drive F:, or "" when this build has none (it needs the right to
// mount a size-limited file system).
std::wstring SmallDrive()
{
  ULARGE_INTEGER available, total;
  if (!GetDiskFreeSpaceExW(L"F:\\", &available, &total, nullptr))
    return std::wstring();
  if (total.QuadPart == 0 || total.QuadPart > (4u << 20))
    return std::wstring();
  return L"F:";
}

// Fills the drive's free space with the file at path, then frees one page of
// it again: a little room, less than any of the saves below needs.
bool FillLeavingOnePage(const std::wstring& path)
{
  const CFileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return false;
  const std::string chunk(4096, 'f');
  DWORD written = 0;
  while (WriteFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr) &&
         written == chunk.size())
    ;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file.Get(), &size) && size.QuadPart >= 4096;
  if (ok) {
    size.QuadPart -= 4096;
    ok = SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get());
  }
  return ok;
}

TEST(StoreSaves, ADiskThatFillsPartWayLeavesTheEarlierFileAndReportsFailure)
{
  const std::wstring drive = SmallDrive();
  if (drive.empty())
    GTEST_SKIP() << "no small drive F: in this build (mounting one needs root)";
  for (const SavingStore& store : kStores) {
    const std::wstring folder = drive + L"\\" + std::wstring(store.name, store.name + strlen(store.name));
    TestFolder::RemoveTree(folder);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << store.name;
    const std::wstring path = folder + L"\\" + store.file;
    ASSERT_TRUE(WriteBytes(path, kEarlier));
    const std::wstring filler = folder + L"\\filler";
    ASSERT_TRUE(FillLeavingOnePage(filler)) << store.name;
    EXPECT_EQ(store.save(folder), 0) << store.name << " on a full disk";
    EXPECT_EQ(ReadBytes(path), kEarlier) << store.name;
    EXPECT_EQ(Narrow(Leftovers(folder, store.file)), "") << store.name;
    // With the room back the same save goes through.
    DeleteFileW(filler.c_str());
    EXPECT_EQ(store.save(folder), 1) << store.name;
    EXPECT_GT(ReadBytes(path).size(), size_t{4096}) << store.name << ": the new file needs more than the room left";
    TestFolder::RemoveTree(folder);
  }
}

}  // namespace
