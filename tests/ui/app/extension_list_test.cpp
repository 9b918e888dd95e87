/*
 * Checks how the extensions in a category tree become text and then a per-user list file. The
 * extensions are joined into one string with a full stop before, between and after them, and that
 * string is stored as UTF-16, in the include file for a second argument of 1 and in the exclude
 * file for 0. The last test also covers a link at the file's name and a refused write. Its write
 * limit stays in force until it is reset, so it is put back before the results are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../common/TestFiles.h"
#include "../../common/HostLinks.h"
#include "ExtensionListFile.h"
#include "StoredFileWrite.h"
#include "SysUtil.h"

namespace {

// One group node with an extension child per argument; with no arguments the group still stands,
// so the text must come out empty.
CategoryTree FilterTree(std::initializer_list<const wchar_t*> extensions)
{
  CategoryTree tree;
  CategoryNode* top = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Pictures", 0));
  for (const wchar_t* extension : extensions)
    tree.AppendChild(top, MakeCategoryItem(1, kCategoryTagExtension, extension, 0));
  return tree;
}

std::string ReadUserFile(const wchar_t* name)
{
  wchar_t path[MAX_PATH] = L"";
  lstrcpynW(path, name, MAX_PATH);
  RelocateToUserAppDataFolder(path);
  return ReadBytes(path);
}

TEST(ExtensionListText, FullStopsAroundEveryExtensionInTreeOrder)
{
  struct Case {
    std::initializer_list<const wchar_t*> extensions;
    const wchar_t* text;
  } cases[] = {
      {{}, L""},
      {{L"JPG"}, L".JPG."},
      {{L"JPG", L"BMP"}, L".JPG.BMP."},
      {{L"tar.gz", L"Mp3"}, L".tar.gz.Mp3."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildExtensionListText(FilterTree(c.extensions)), c.text);
}

TEST(ExtensionListText, OnlyExtensionItemsCount)
{
  CategoryTree tree;
  CategoryNode* first = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Music", 0));
  tree.AppendChild(first, MakeCategoryItem(1, kCategoryTagExtension, L"MP3", 0));
  CategoryNode* second = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Video", 0));
  // AVI gets 0 as its first argument where MP3 gets 1, and it is listed all the same.
  tree.AppendChild(second, MakeCategoryItem(0, kCategoryTagExtension, L"AVI", 0));
  EXPECT_EQ(BuildExtensionListText(tree), L".MP3.AVI.");
  EXPECT_EQ(BuildExtensionListText(FilterTree({})), L"");
  EXPECT_EQ(BuildExtensionListText(CategoryTree()), L"");
}

TEST(ExtensionListFile, WritesUtf16WithoutMarkOrTerminator)
{
  ASSERT_EQ(WriteExtensionListFile(FilterTree({L"JPG", L"BMP"}), 1), 1);
  ASSERT_EQ(WriteExtensionListFile(FilterTree({L"TMP"}), 0), 1);
  const std::string include = ReadUserFile(kIncludeListFileName);
  // The text .JPG.BMP. is 9 characters of 2 bytes, which leaves no room for a byte order mark or a
  // terminator.
  ASSERT_EQ(include.size(), 18u);
  // The length is given because the bytes contain zeros, at which a plain C string would end.
  EXPECT_EQ(include, std::string(".\0J\0P\0G\0.\0B\0M\0P\0.\0", 18));
  EXPECT_EQ(ReadUserFile(kExcludeListFileName), std::string(".\0T\0M\0P\0.\0", 10));

  // An empty list truncates what an earlier save wrote.
  ASSERT_EQ(WriteExtensionListFile(FilterTree({}), 1), 1);
  EXPECT_EQ(ReadUserFile(kIncludeListFileName).size(), 0u);
  EXPECT_EQ(ReadUserFile(kExcludeListFileName).size(), 10u);
}

// Both lists, each with a link planted at its name (the user's file it leads
// to is kept) and with a write the disk refuses (the earlier list is kept,
// the failure told with the system's code).
TEST(ExtensionListFile, ALinkAtTheNameIsReplacedAndARefusedWriteKeepsTheList)
{
  wchar_t folder[MAX_PATH] = L"uv-extension-lists";
  ASSERT_NE(RelocateToUserAppDataFolder(folder), 0);
  CreateDirectoryW(folder, nullptr);
  const std::wstring victim = std::wstring(folder) + L"\\notes.txt";
  const std::string kept = "the user's own notes";
  const struct {
    const char* name;
    int include;
    const wchar_t* file;
    // The literals are split before the 3 because \0 followed by 3 would be read as one octal
    // escape.
    const char* bytes;
    size_t size;
  } cases[] = {
      {"include", 1, kIncludeListFileName,
       ".\0J\0P\0G\0.\0M\0P\0"
       "3\0.\0",
       18},
      {"exclude", 0, kExcludeListFileName,
       ".\0J\0P\0G\0.\0M\0P\0"
       "3\0.\0",
       18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wchar_t path[MAX_PATH] = L"";
    lstrcpynW(path, c.file, MAX_PATH);
    ASSERT_NE(RelocateToUserAppDataFolder(path), 0);
    DeleteFileW(path);
    ASSERT_TRUE(WriteWholeFile(victim, kept));
    ASSERT_TRUE(host_links::MakeLink(path, victim)) << "not under Wine?";
    DWORD error = 0;
    EXPECT_EQ(WriteExtensionListFile(FilterTree({L"JPG", L"MP3"}), c.include, &error), 1);
    EXPECT_EQ(ReadBytes(victim), kept);
    EXPECT_EQ(ReadBytes(path), std::string(c.bytes, c.size));
    // GetFileAttributesW describes the link itself and does not follow it, so a clear bit means an
    // ordinary file now has the name.
    EXPECT_EQ(GetFileAttributesW(path) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);

    // A full disk: nothing of the new list, all of the earlier one.
    SetStoredWriteLimit(0);
    const int written = WriteExtensionListFile(FilterTree({L"DOC"}), c.include, &error);
    SetStoredWriteLimit(SIZE_MAX);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadBytes(path), std::string(c.bytes, c.size));
  }
  DeleteFileW(victim.c_str());
  RemoveDirectoryW(folder);
}

}  // namespace
