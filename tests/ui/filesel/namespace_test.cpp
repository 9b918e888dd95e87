// What the tree lists of the shell namespace: drives by their type and the
// drive settings, the entries under My Computer, hidden system folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "DriveSettings.h"
#include "FileSelTestSupport.h"

using namespace filesel_test;

namespace {

// Sets [BURNDISCOPTION] RemovableDisc of the user's drive settings for the
// life of the object, then removes it again (the default allows removables).
class CRemovableSetting {
 public:
  // The profile path is looked up once and kept, so the destructor edits the same file this
  // constructor wrote. The check is an EXPECT because gtest's ASSERT macros return from the
  // enclosing function, which a constructor does not allow.
  explicit CRemovableSetting(int allowed)
  {
    EXPECT_TRUE(GetBackupSettingFilePath(m_path));
    WritePrivateProfileStringW(L"BURNDISCOPTION", L"RemovableDisc", allowed ? L"1" : L"0", m_path);
  }
  // A null value makes WritePrivateProfileStringW delete the key instead of storing an empty text,
  // so the next reader finds no entry at all.
  ~CRemovableSetting() { WritePrivateProfileStringW(L"BURNDISCOPTION", L"RemovableDisc", nullptr, m_path); }
  // Not copyable: each copy would delete the key when it dies, while another object still counts
  // on it.
  CRemovableSetting(const CRemovableSetting&) = delete;
  CRemovableSetting& operator=(const CRemovableSetting&) = delete;

 private:
  wchar_t m_path[MAX_PATH] = {};
};

}  // namespace

TEST(NamespaceEntries, DriveTypesAndPathsDecideWhatIsListed)
{
  const struct {
    const wchar_t* path;
    UINT type;
    bool listedWithRemovables, listedWithoutRemovables;
  } cases[] = {
      {L"C:\\", DRIVE_FIXED, true, true},
      {L"C:\\Data", DRIVE_FIXED, true, true},
      {L"A:\\", DRIVE_REMOVABLE, false, false},  // floppies never, whatever their type
      {L"b:", DRIVE_FIXED, false, false},
      {L"A:\\Data", DRIVE_FIXED, true, true},  // only the floppy's own root is recognised
      {L"F:\\", DRIVE_REMOVABLE, true, false},
      {L"F:\\Photos", DRIVE_REMOVABLE, true, false},
      {L"G:\\", DRIVE_CDROM, false, false},
      {L"G:\\Disc", DRIVE_CDROM, false, false},
      {L"N:\\", DRIVE_REMOTE, false, false},
      {L"\\\\server\\share", DRIVE_REMOTE, false, false},
      {L"R:\\", DRIVE_RAMDISK, false, false},
      {L"X:\\", DRIVE_NO_ROOT_DIR, false, false},  // a root must be a backup drive
      {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", DRIVE_NO_ROOT_DIR, true, true},
      {L"::{26EE0668-A00A-44D7-9371-BEB064C98683}\\0", DRIVE_NO_ROOT_DIR, false, false},
  };
  for (int allowed : {1, 0}) {
    CRemovableSetting setting(allowed);
    for (const auto& c : cases) {
      EXPECT_EQ(IsListedNamespacePath(c.path, c.type), allowed ? c.listedWithRemovables : c.listedWithoutRemovables)
          << std::string(c.path, c.path + wcslen(c.path)) << " type " << c.type << " removables " << allowed;
    }
  }
}

using NamespaceTest = TreeTest;

TEST_F(NamespaceTest, MyComputerHoldsTheFixedDrivesOnly)
{
  HTREEITEM computer = tree->GetMyComputerItem();
  FileSelectionItem* record = tree->GetRecord(computer);
  ASSERT_NE(record, nullptr);
  // Children are filled in only if the item was not expanded before; the loop below needs them in
  // place.
  ASSERT_TRUE(record->expanded || tree->PopulateChildren(computer));
  std::vector<std::wstring> drives;
  for (HTREEITEM child = tree->GetChild(computer); child; child = tree->GetNextSiblingItem(child)) {
    const std::wstring& path = tree->GetRecord(child)->path;
    EXPECT_TRUE(path.size() == 3 && path[1] == L':' && path[2] == L'\\')
        << "not a drive: " << std::string(path.begin(), path.end());
    // The system is asked for the type here, so a wrongly listed CD or network drive fails even
    // though its path has the right form.
    EXPECT_EQ(GetDriveTypeW(path.c_str()), static_cast<UINT>(DRIVE_FIXED));
    drives.push_back(path);
  }
  // The test prefix maps C:, D:, E: and P: to folders.
  for (const wchar_t* drive : {L"C:\\", L"D:\\", L"E:\\", L"P:\\"})
    EXPECT_NE(std::find(drives.begin(), drives.end(), std::wstring(drive)), drives.end())
        << std::string(drive, drive + 3);
  EXPECT_TRUE(tree->GetRecord(computer)->files.empty()) << "My Computer holds no files";
}

TEST_F(NamespaceTest, HiddenSystemFoldersAreListedOnlyWhileTheShellShowsThem)
{
  CFixtureFolder fixture(L"hidden");
  fixture.Folder(L"plain");
  fixture.Folder(L"protected");
  fixture.Folder(L"hiddenOnly");
  SetFileAttributesW((fixture / L"protected").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  SetFileAttributesW((fixture / L"hiddenOnly").c_str(), FILE_ATTRIBUTE_HIDDEN);
  const LONG saved = g_bSkipHiddenSystemFiles.load();
  for (LONG skip : {1, 0}) {
    SCOPED_TRACE(skip);
    g_bSkipHiddenSystemFiles.store(skip);
    // Drops what was listed under the previous flag. The folder item is looked up again after
    // this, inside the loop, as a handle from the last pass must not be reused.
    tree->ResetContents();
    HTREEITEM folder = ItemForPath(*tree, fixture.Path());
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(ChildForPath(*tree, folder, fixture / L"plain"), nullptr);
    EXPECT_NE(ChildForPath(*tree, folder, fixture / L"hiddenOnly"), nullptr);
    // With skip 1 the folder must be absent, with skip 0 present. Its sibling with the hidden
    // attribute alone is expected in both passes, so it takes both attributes to leave a folder
    // out.
    EXPECT_EQ(ChildForPath(*tree, folder, fixture / L"protected") != nullptr, skip == 0);
  }
  g_bSkipHiddenSystemFiles.store(saved);
}
