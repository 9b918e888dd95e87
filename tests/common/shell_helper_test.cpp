/*
 * Checks CShellHelper's id list, display name, size and STRRET handling, and that CShellSettings
 * can be read on the running system. The list tests build raw bytes with MakeList, pass them
 * through AsList and compare results byte for byte through Bytes, so they need no real shell
 * items. The folder test parses a real file and its folder instead. Each test runs between the
 * fixture's CoInitialize and CoUninitialize.
 */
#include "ShellHelper.h"

#include "StoreTestSupport.h"

#include <objbase.h>

namespace {

class ShellHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

// An id list of items whose bytes are made up (count, then the item's data).
std::string MakeList(const std::vector<std::string>& items)
{
  std::string bytes;
  for (const std::string& data : items) {
    // The count includes its own two bytes: "a1" gives 4, so the item is 04 00 'a' '1'.
    USHORT cb = static_cast<USHORT>(data.size() + 2);
    bytes.append(reinterpret_cast<const char*>(&cb), 2);
    bytes += data;
  }
  // A zero count ends the list, so a list of no items is still 2 bytes long.
  bytes.append(2, '\0');
  return bytes;
}

// Only a view of the string's buffer: the string must outlive each use of the pointer, and the
// result must never go to FreePidl.
LPCITEMIDLIST AsList(const std::string& bytes) { return reinterpret_cast<LPCITEMIDLIST>(bytes.data()); }

std::string Bytes(LPCITEMIDLIST list)
{
  return std::string(reinterpret_cast<const char*>(list), CShellHelper::PidlSize(list));
}

TEST_F(ShellHelperTest, IdListCopiesAndJoins)
{
  CShellHelper shell;
  const std::string abc = MakeList({"a1", "bb2", "c"});
  const std::string empty = MakeList({});
  EXPECT_EQ(CShellHelper::CountIds(AsList(abc)), 3u);
  EXPECT_EQ(CShellHelper::CountIds(nullptr), 0u);
  EXPECT_EQ(CShellHelper::PidlSize(AsList(abc)), abc.size());
  EXPECT_EQ(CShellHelper::PidlSize(AsList(empty)), 2u);
  EXPECT_EQ(CShellHelper::PidlSize(nullptr), 0u);

  // Positions count from 1: 0 is taken as 1, and one past the end gives the last item, so 9 yields
  // "c".
  const struct {
    UINT n;
    const char* item;
  } items[] = {{0, "a1"}, {1, "a1"}, {2, "bb2"}, {3, "c"}, {9, "c"}};
  for (const auto& c : items) {
    LPITEMIDLIST one = shell.CopyItemId(AsList(abc), c.n);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Bytes(one), MakeList({c.item})) << c.n;
    shell.FreePidl(one);
  }
  EXPECT_EQ(shell.CopyItemId(AsList(empty), 0), nullptr);

  // The joined list keeps one terminator: 4 + 5 + 3 bytes of items and 2 of end make the 14 bytes
  // of abc. Both temporary strings live until the call returns.
  LPITEMIDLIST joined = shell.ConcatPidls(AsList(MakeList({"a1"})), AsList(MakeList({"bb2", "c"})));
  EXPECT_EQ(Bytes(joined), abc);
  shell.FreePidl(joined);
  LPITEMIDLIST second = shell.ConcatPidls(nullptr, AsList(abc));
  EXPECT_EQ(Bytes(second), abc);
  shell.FreePidl(second);
  LPITEMIDLIST first = shell.ConcatPidls(AsList(abc), AsList(empty));
  EXPECT_EQ(Bytes(first), abc);
  shell.FreePidl(first);
  LPITEMIDLIST copy = shell.CopyPidl(AsList(abc));
  EXPECT_EQ(Bytes(copy), abc);
  shell.FreePidl(copy);
}

TEST_F(ShellHelperTest, RealFolderNamesAndComparisons)
{
  TestFolder folder;
  const std::wstring file = folder.File(L"data.bin");
  ASSERT_TRUE(WriteBytes(file, std::string(1234, 'x')));
  CShellHelper shell;
  ASSERT_NE(shell.GetDesktopFolder(), nullptr);
  LPITEMIDLIST a = nullptr, b = nullptr, other = nullptr;
  // The same path is parsed twice so that a and b are separate lists, and their equality can't
  // come from comparing pointers.
  ASSERT_EQ(shell.ParseDisplayName(&a, file.c_str(), nullptr), S_OK);
  ASSERT_EQ(shell.ParseDisplayName(&b, file.c_str(), nullptr), S_OK);
  ASSERT_EQ(shell.ParseDisplayName(&other, folder.Path().c_str(), nullptr), S_OK);
  EXPECT_TRUE(shell.ComparePidls(nullptr, a, b));
  EXPECT_FALSE(shell.ComparePidls(nullptr, a, other));
  EXPECT_FALSE(shell.ComparePidls(nullptr, a, nullptr));

  std::wstring name;
  ASSERT_EQ(shell.GetDisplayName(a, name, nullptr, SHGDN_FORPARSING), S_OK);
  EXPECT_EQ(_wcsicmp(name.c_str(), file.c_str()), 0) << name.c_str();

  // Starts as TRUE so that the FALSE expected for the file must have been written by the call.
  BOOL isFolder = TRUE;
  ULONGLONG size = 0;
  ASSERT_TRUE(shell.GetItemSize(a, &isFolder, &size, nullptr));
  EXPECT_FALSE(isFolder);
  EXPECT_EQ(size, 1234u);
  ASSERT_TRUE(shell.GetItemSize(other, &isFolder, &size, nullptr));
  EXPECT_TRUE(isFolder);
  shell.FreePidl(a);
  shell.FreePidl(b);
  shell.FreePidl(other);
}

TEST_F(ShellHelperTest, StrRetKinds)
{
  CShellHelper shell;
  STRRET value = {};
  value.uType = STRRET_CSTR;
  strcpy(value.cStr, "ansi name");
  CTaskMemory text;
  ASSERT_EQ(shell.StrRetToString(value, reinterpret_cast<LPWSTR*>(text.Put()), nullptr), S_OK);
  EXPECT_STREQ(static_cast<const wchar_t*>(text.Get()), L"ansi name");

  // The explicit length 9 keeps the zero byte that ends the name inside the item.
  const std::string list = MakeList({std::string("xxoffset\0", 9)});
  value.uType = STRRET_OFFSET;
  // Counted from the start of the item: 2 bytes of count and the 2 of "xx" lead to "offset".
  value.uOffset = 4;
  ASSERT_EQ(shell.StrRetToString(value, reinterpret_cast<LPWSTR*>(text.Put()), AsList(list)), S_OK);
  EXPECT_STREQ(static_cast<const wchar_t*>(text.Get()), L"offset");

  value.uType = 7;
  wchar_t callersText[] = L"left by the caller";
  // Starts non-null to show that a failing call clears the caller's pointer.
  LPWSTR unset = callersText;
  EXPECT_EQ(shell.StrRetToString(value, &unset, nullptr), E_FAIL);
  EXPECT_EQ(unset, nullptr);
}

TEST_F(ShellHelperTest, SettingsReadOnThisSystem)
{
  CShellSettings settings;
  EXPECT_EQ(settings.ShowSuperHidden(), 1);  // before reading
  // The shell library is there and offers its settings on an NT system.
  EXPECT_EQ(settings.Read(), 1);
  EXPECT_NE(GetSystemImageList(FALSE), nullptr);
}

}  // namespace
