// The tests' removal of a folder while another handle holds it open with
// delete sharing, as a program's clean-up does while it lists the folder: the
// removal returns once the name is free, so that the folder made again at
// once is the case's own and stays.
#include <gtest/gtest.h>

#include <thread>

#include "../common/TestFiles.h"

namespace {

const std::wstring kFolder = L"C:\\harness-removal";

HANDLE OpenShared(const std::wstring& path, DWORD flags)
{
  return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
}

void MakeFile(const std::wstring& path)
{
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot make " << std::string(path.begin(), path.end());
  CloseHandle(file);
}

TEST(FolderRemoval, TheNameIsFreeOnceAHandleOpenOnTheEntryCloses)
{
  // The entry the other handle holds: the folder itself, and a file in it.
  const struct {
    const char* held;
    std::wstring path;
    DWORD flags;
  } cases[] = {{"the folder", kFolder, FILE_FLAG_BACKUP_SEMANTICS}, {"a file in it", kFolder + L"\\a.DUD", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    RemoveFolderTree(kFolder);
    ASSERT_TRUE(CreateDirectoryW(kFolder.c_str(), nullptr));
    ASSERT_NO_FATAL_FAILURE(MakeFile(kFolder + L"\\a.DUD"));
    const HANDLE held = OpenShared(c.path, c.flags);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread closer([held] {
      Sleep(300);
      CloseHandle(held);
    });
    RemoveFolderTree(kFolder);
    const BOOL made = CreateDirectoryW(kFolder.c_str(), nullptr);
    const DWORD error = GetLastError();
    closer.join();
    EXPECT_TRUE(made) << "the folder was not made again at once, error " << error;
    ASSERT_NO_FATAL_FAILURE(MakeFile(kFolder + L"\\b.DUD"));
    Sleep(100);
    EXPECT_NE(GetFileAttributesW((kFolder + L"\\b.DUD").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the file made after the removal is gone";
    EXPECT_EQ(GetFileAttributesW((kFolder + L"\\a.DUD").c_str()), INVALID_FILE_ATTRIBUTES);
  }
  RemoveFolderTree(kFolder);
}

}  // namespace
