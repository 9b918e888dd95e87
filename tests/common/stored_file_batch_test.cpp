// Several stores saved as one: every new file written first, all put in
// place only when all are whole; a failure anywhere leaves every target as
// it was and names each file that failed.
#include "StoredFileBatch.h"
#include "StoredFileWrite.h"

#include "ScratchFolder.h"
#include "StoreTestSupport.h"

#include <algorithm>
#include <map>

namespace {

struct BatchFolder {
  CScratchFolder scratch;
  std::wstring a = scratch.Write(L"a.ini", "earlier a");
  std::wstring b = scratch.Write(L"b.xml", "earlier b");
  std::wstring fresh = scratch / L"c.dat";  // none before

  std::map<std::wstring, std::string> Contents() const
  {
    std::map<std::wstring, std::string> contents;
    for (const std::wstring& path : {a, b, fresh})
      contents[path] = ReadBytesOrMissing(path);
    return contents;
  }
  // Nothing but the targets (and what a case made) lies in the folder.
  std::vector<std::wstring> Others(const std::vector<std::wstring>& allowed) const
  {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const CFindHandle find(FindFirstFileW((scratch / L"*").c_str(), &data));
    if (!find)
      return names;
    do {
      const std::wstring name = scratch / data.cFileName;
      if (data.cFileName[0] == L'.')
        continue;
      if (name != a && name != b && name != fresh && std::find(allowed.begin(), allowed.end(), name) == allowed.end())
        names.push_back(data.cFileName);
    } while (FindNextFileW(find.Get(), &data));
    return names;
  }
};

std::vector<std::wstring> FailedPaths(const CStoredFileBatch& batch)
{
  std::vector<std::wstring> paths;
  for (const CStoredFileBatch::Failure& failure : batch.Failures())
    paths.push_back(failure.path);
  return paths;
}

TEST(StoredFileBatch, AllWholeFilesArePutInPlace)
{
  BatchFolder folder;
  CStoredFileBatch batch;
  batch.Add(folder.a, "new a");
  batch.Add(folder.b, "new b");
  batch.Add(folder.fresh, "");
  ASSERT_EQ(batch.Commit(), 1);
  EXPECT_TRUE(batch.Failures().empty());
  EXPECT_EQ(folder.Contents(),
            (std::map<std::wstring, std::string>{{folder.a, "new a"}, {folder.b, "new b"}, {folder.fresh, ""}}));
  EXPECT_TRUE(folder.Others({}).empty());
}

TEST(StoredFileBatch, ARefusedWriteChangesNoTargetAndNamesEachThatFailed)
{
  BatchFolder folder;
  const auto before = folder.Contents();
  CStoredFileBatch batch;
  batch.Add(folder.a, "new a");
  batch.Add(folder.fresh, "");  // no byte to refuse
  batch.Add(folder.b, "new b");
  SetStoredWriteLimit(0);
  const int committed = batch.Commit();
  SetStoredWriteLimit(SIZE_MAX);
  EXPECT_EQ(committed, 0);
  EXPECT_EQ(FailedPaths(batch), (std::vector<std::wstring>{folder.a, folder.b}));
  for (const CStoredFileBatch::Failure& failure : batch.Failures())
    EXPECT_EQ(failure.error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(folder.Contents(), before);
  EXPECT_TRUE(folder.Others({}).empty());
}

TEST(StoredFileBatch, ATargetThatMayNotBeReplacedOrARefusedFileChangesNone)
{
  {
    BatchFolder folder;
    ASSERT_TRUE(SetFileAttributesW(folder.b.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto before = folder.Contents();
    CStoredFileBatch batch;
    batch.Add(folder.a, "new a");
    batch.Add(folder.b, "new b");
    EXPECT_EQ(batch.Commit(), 0);
    ASSERT_EQ(batch.Failures().size(), 1u);
    EXPECT_EQ(batch.Failures()[0].path, folder.b);
    EXPECT_EQ(batch.Failures()[0].error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(folder.Contents(), before);
    EXPECT_TRUE(folder.Others({}).empty());
    SetFileAttributesW(folder.b.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  {
    BatchFolder folder;
    const auto before = folder.Contents();
    CStoredFileBatch batch;
    batch.Add(folder.a, "new a");
    batch.Refuse(folder.b, ERROR_READ_FAULT);
    EXPECT_EQ(batch.Commit(), 0);
    EXPECT_EQ(FailedPaths(batch), (std::vector<std::wstring>{folder.b}));
    EXPECT_EQ(folder.Contents(), before);
    EXPECT_TRUE(folder.Others({}).empty());
  }
}

// A rename that fails after others went through (a folder stands at the
// last target): the targets already replaced get their earlier bytes back,
// one that had none goes again.
TEST(StoredFileBatch, ARenameThatFailsPutsBackTheTargetsAlreadyReplaced)
{
  BatchFolder folder;
  const std::wstring standing = folder.scratch.MakeFolder(L"d.xml");
  const auto before = folder.Contents();
  CStoredFileBatch batch;
  batch.Add(folder.a, "new a");
  batch.Add(folder.fresh, "new c");
  batch.Add(standing, "new d");
  EXPECT_EQ(batch.Commit(), 0);
  EXPECT_EQ(FailedPaths(batch), (std::vector<std::wstring>{standing}));
  EXPECT_EQ(folder.Contents(), before);
  EXPECT_NE(GetFileAttributesW(standing.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(folder.Others({standing}).empty());
}

}  // namespace
