// The content and category project documents, written from a selection tree
// of known records and checked against golden files.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "../../common/TestFiles.h"
#include "CategoryDocument.h"
#include "ContentDocument.h"

namespace {

// Builds a selection tree by hand in a bare tree-view control, saves it through CContentDocument,
// and compares the text read back with golden files or with short literals. Each tree item carries
// a raw pointer to its record, so the fixture owns the records and destroys the window before it
// frees them. Both sides of a golden comparison pass through the same decoding and StopID masking.
// The leaf-name and category cases need no tree; the category cases also load their file back
// through CProjectReader.
const GUID kProjectGuid = {0x76543210, 0xFEDC, 0xBA98, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}};

// Decodes little-endian UTF-16: the bytes 41 00 become 0x0041. Two bytes are skipped when the
// first is 0xFF, the start of a byte order mark. A lone byte at the end is dropped, and empty
// input gives empty text.
std::wstring Utf16Text(const std::string& bytes)
{
  std::wstring text;
  size_t start = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF ? 2 : 0;
  // Both bytes go through unsigned char first; a signed char above 0x7F would otherwise spread its
  // sign bit over the other half of the character.
  for (size_t i = start; i + 1 < bytes.size(); i += 2)
    text.push_back(
        static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return text;
}

// The StopID is new at every save; the golden files hold a placeholder.
std::wstring MaskStopId(std::wstring text)
{
  // The match is 8 characters long and a GUID in braces is 38, as is the placeholder, so the text
  // keeps its length. Only the first StopID is masked, and text without one comes back unchanged.
  size_t at = text.find(L"StopID=\"");
  if (at != std::wstring::npos)
    text.replace(at + 8, 38, L"{STOPID-PLACEHOLDER-0000-000000000000}");
  return text;
}

std::wstring Golden(const wchar_t* name)
{
  return MaskStopId(Utf16Text(ReadBytes(BinFile(L"testdata\\filesel\\") + name)));
}

std::wstring TempFile(const wchar_t* name)
{
  wchar_t base[MAX_PATH] = {};
  // GetTempPathW ends its result with a backslash, so none is added. The process id keeps test
  // processes running at once apart; within one process the same name gives the same file.
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + L"filesel-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

CBackupProject SampleRecord()
{
  // These values end up in the compared documents, so a change here needs the golden files changed
  // with it.
  CBackupProject record;
  record.projectName = L"Work";
  record.projectGuid = kProjectGuid;
  record.backupType = 2;
  record.comment = L"kept";
  record.destType = 1;
  record.path = L"E:\\Backups\\";
  return record;
}

// A tree control holding records as the file-selection tree does: the Desktop,
// My Computer (no boxes), drives and folders below them.
class SelectionTreeFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // Registers the tree-view window class; without it the CreateWindowExW below could fail.
    InitCommonControls();
    window = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    root = Add(TVI_ROOT, L"C:\\users\\root\\Desktop", FCS_NONE);
    LPITEMIDLIST computerList = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerList)));
    computer = Add(root, L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", FCS_NONE);
    // Add has just appended the My Computer record, so back() is that one. Another Add in between
    // would put the id list on the wrong record.
    records.back()->absolutePidl = computerList;
    // The folder's own name is in the golden files; the one above it keeps
    // cases running at once apart.
    outer = L"D:\\fsdoc" + std::to_wstring(GetCurrentProcessId());
    base = outer + L"\\filesel_documents";
    // Clears what an earlier run with the same process id may have left. CreateDirectoryW makes
    // one level at a time, so outer comes before base.
    RemoveFolderTree(outer);
    CreateDirectoryW(outer.c_str(), nullptr);
    CreateDirectoryW(base.c_str(), nullptr);
  }
  void TearDown() override
  {
    // The window goes first, because its items still point at the records.
    DestroyWindow(window);
    records.clear();
    RemoveFolderTree(outer);
    CoUninitialize();
  }

  FileSelectionItem* NewRecord(const std::wstring& path, FileCheckState state)
  {
    // Each record is allocated on its own, so the pointers held by the tree items stay valid when
    // the vector grows.
    records.push_back(std::make_unique<FileSelectionItem>());
    FileSelectionItem* record = records.back().get();
    record->path = path;
    record->checkState = state;
    return record;
  }
  HTREEITEM Add(HTREEITEM parent, const std::wstring& path, FileCheckState state)
  {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_PARAM | TVIF_TEXT;
    // The labels stay empty: the names expected in the documents can only come from the records'
    // paths.
    insert.item.pszText = const_cast<wchar_t*>(L"");
    insert.item.lParam = reinterpret_cast<LPARAM>(NewRecord(path, state));
    return TreeView_InsertItem(window, &insert);
  }
  // A folder on disk below the fixture folder, as a tree item.
  HTREEITEM Folder(HTREEITEM parent, const std::wstring& relative, FileCheckState state)
  {
    // An empty relative path gives base with a trailing backslash. That folder exists already, so
    // the failed creation is ignored, and its name is still written as filesel_documents.
    std::wstring path = base + L"\\" + relative;
    CreateDirectoryW(path.c_str(), nullptr);
    return Add(parent, path, state);
  }
  void File(HTREEITEM folder, const std::wstring& relative, FileCheckState state)
  {
    TVITEMW data = {};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = folder;
    TreeView_GetItem(window, &data);
    // File records belong to their folder record.
    auto* owner = reinterpret_cast<FileSelectionItem*>(data.lParam);
    auto* file = new FileSelectionItem;
    // A path with a colon is taken as a full one, anything else as relative to base. Only a record
    // is made, no file on disk.
    file->path = relative.find(L':') != std::wstring::npos ? relative : base + L"\\" + relative;
    file->checkState = state;
    owner->files.push_back(file);
  }
  std::wstring Save(CContentDocument& document)
  {
    std::wstring path = TempFile(L"content.xml");
    EXPECT_EQ(document.SaveProject(path.c_str(), window, SampleRecord()), 1);
    std::wstring text = MaskStopId(Utf16Text(ReadBytes(path)));
    // Deleted at once, so that a second Save in the same test cannot read the first one's output.
    DeleteFileW(path.c_str());
    return text;
  }

  HWND window = nullptr;
  HTREEITEM root = nullptr;
  HTREEITEM computer = nullptr;
  std::wstring outer;
  std::wstring base;
  std::vector<std::unique_ptr<FileSelectionItem>> records;
};

// The text of the Content element, for the cases without a golden file.
std::wstring ContentOf(const std::wstring& text)
{
  // The tag is searched without its closing bracket, so attributes or a self-closed element match
  // too. With no closing tag the rest of the text is returned; otherwise the 10 characters of the
  // closing tag are included.
  size_t start = text.find(L"<Content");
  size_t end = text.find(L"</Content>");
  if (start == std::wstring::npos)
    return L"";
  return end == std::wstring::npos ? text.substr(start) : text.substr(start, end + 10 - start);
}

}  // namespace

TEST_F(SelectionTreeFixture, MixedSelectionMatchesTheGoldenFile)
{
  // D: mixed: Data checked; Work checked with exceptions; Part unchecked with a
  // checked file; Other unchecked. E: unchecked is not written.
  HTREEITEM d = Add(computer, L"D:\\", FCS_MIXED_UNCHECKED);
  Add(computer, L"E:\\", FCS_UNCHECKED);
  HTREEITEM top = Folder(d, L"", FCS_MIXED_UNCHECKED);
  Folder(top, L"Data", FCS_CHECKED);
  HTREEITEM work = Folder(top, L"Work", FCS_MIXED_CHECKED);
  Folder(top, L"Other", FCS_UNCHECKED);
  Folder(work, L"Work\\Keep", FCS_CHECKED);
  Folder(work, L"Work\\Skip", FCS_UNCHECKED);
  HTREEITEM part = Folder(work, L"Work\\Part", FCS_MIXED_UNCHECKED);
  File(part, L"Work\\Part\\one.txt", FCS_CHECKED);
  File(part, L"Work\\Part\\two.txt", FCS_UNCHECKED);
  File(work, L"Work\\old.log", FCS_UNCHECKED);
  // Work is checked with exceptions, so the forms that write it as "4" name old.log and Skip but
  // neither new.txt nor Keep.
  File(work, L"Work\\new.txt", FCS_CHECKED);
  // The settings page's form, which the schedule runner reads: a mixed
  // folder ("3") stands for what it lists.
  CContentDocument document(1, 0);
  EXPECT_EQ(Save(document), Golden(L"content-mixed.xml"));

  // The document's other forms list the unchecked children of a folder
  // written "4" (every mixed one with list-unchecked set, the checked ones
  // with exceptions without the filter mode).
  const struct {
    // Part shows the difference: with 1, 1 it is written "4" and lists the unchecked two.txt as
    // "1"; with 0, 0 it is written "3" and lists the checked one.txt as "2".
    int filterMode, listUnchecked;
    const wchar_t* content;
  } forms[] = {
      {1, 1,
       L"<Content><Folder Name=\"D:\" State=\"4\"><Folder Name=\"filesel_documents\" State=\"4\">"
       L"<Folder Name=\"Other\" State=\"1\"/><Folder Name=\"Work\" State=\"4\"><Folder Name=\"Skip\" State=\"1\"/>"
       L"<File Name=\"old.log\" State=\"1\"/><Folder Name=\"Part\" State=\"4\"><File Name=\"two.txt\" State=\"1\"/>"
       L"</Folder></Folder></Folder></Folder></Content>"},
      {0, 0,
       L"<Content><Folder Name=\"D:\" State=\"3\"><Folder Name=\"filesel_documents\" State=\"3\">"
       L"<Folder Name=\"Data\" State=\"2\"/><Folder Name=\"Work\" State=\"4\"><Folder Name=\"Skip\" State=\"1\"/>"
       L"<File Name=\"old.log\" State=\"1\"/><Folder Name=\"Part\" State=\"3\"><File Name=\"one.txt\" State=\"2\"/>"
       L"</Folder></Folder></Folder></Folder></Content>"},
  };
  // The expected order is not that of the tree: folders wholly checked or unchecked come first,
  // then files, then mixed folders. So Other stands before Work, though it was added after it, and
  // old.log stands between Skip and Part.
  for (const auto& form : forms) {
    CContentDocument other(form.filterMode, form.listUnchecked);
    EXPECT_EQ(ContentOf(Save(other)), form.content) << form.filterMode << " " << form.listUnchecked;
  }
}

TEST_F(SelectionTreeFixture, CheckedDriveNamesItsCheckedChildrenOnly)
{
  // Saved first while D: has no child items: a checked drive is then a single element with nothing
  // below it.
  HTREEITEM d = Add(computer, L"D:\\", FCS_CHECKED);
  CContentDocument unexpanded(1, 0);
  EXPECT_EQ(ContentOf(Save(unexpanded)), L"<Content><Folder Name=\"D:\" State=\"2\"/></Content>");

  HTREEITEM top = Folder(d, L"", FCS_CHECKED);
  Folder(top, L"Data", FCS_CHECKED);
  File(d, L"D:\\x.txt", FCS_CHECKED);
  CContentDocument expanded(1, 0);
  EXPECT_EQ(Save(expanded), Golden(L"content-checked-drive.xml"));
}

TEST_F(SelectionTreeFixture, MissingFoldersAndItemsWithoutBoxesAreLeftOut)
{
  HTREEITEM d = Add(computer, L"D:\\", FCS_MIXED_UNCHECKED);
  // Added with Add, not Folder, so no such directory exists on disk. It is left out although it is
  // checked.
  Add(d, base + L"\\gone", FCS_CHECKED);
  Add(d, L"::{21EC2020-3AEA-1069-A2DD-08002B30309D}", FCS_NONE);
  HTREEITEM top = Folder(d, L"", FCS_MIXED_UNCHECKED);
  Folder(top, L"Data", FCS_CHECKED);
  CContentDocument document(1, 0);
  EXPECT_EQ(ContentOf(Save(document)),
            L"<Content><Folder Name=\"D:\" State=\"3\"><Folder Name=\"filesel_documents\" State=\"3\">"
            L"<Folder Name=\"Data\" State=\"2\"/></Folder></Folder></Content>");
}

TEST(ContentDocumentNames, LeafNamesLoseTrailingBackslashes)
{
  const struct {
    const wchar_t* path;
    const wchar_t* leaf;
  } cases[] = {
      {L"C:\\", L"C:"}, {L"C:\\Data\\\\", L"Data"}, {L"C:\\a\\b.txt", L"b.txt"}, {L"plain", L"plain"}, {L"", L""},
  };
  // Both trailing backslashes of the second path go, and a drive root gives "C:" rather than
  // nothing. A path without a backslash is its own leaf name.
  for (const auto& c : cases)
    EXPECT_EQ(CContentDocument::GetItemLeafName(c.path), c.leaf);
}

TEST(CategoryDocument, QuickAndPersonalProjectsEndTheirOptionsWithTheCategoryFile)
{
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const struct {
    int kind;
    const wchar_t* category;
    const wchar_t* golden;
  } cases[] = {
      {kProjectQuick, L"C:\\users\\root\\AppData\\Roaming\\BackupProject\\261215101500.xml", L"category-quick.xml"},
      {kProjectPersonal, L"", L"category-personal.xml"},
  };
  for (const auto& c : cases) {
    std::wstring path = TempFile(L"category.xml");
    CCategoryDocument document(c.kind);
    ASSERT_EQ(document.SaveProject(path.c_str(), SampleRecord(), c.category), 1);
    EXPECT_EQ(MaskStopId(Utf16Text(ReadBytes(path))), Golden(c.golden)) << c.golden;

    // Loading the file back proves that the reader finds the project kind and the category name in
    // what was written, which the text comparison alone does not show.
    CBackupProject read;
    ASSERT_EQ(CProjectReader().LoadFile(path.c_str(), read, nullptr), 1);
    EXPECT_EQ(read.backupProject, c.kind);
    EXPECT_EQ(read.categoryName, c.category);
    DeleteFileW(path.c_str());
  }
  CoUninitialize();
}
