// String packages and skin files: loading, UI texts by number, text reads with
// capacities, malformed files, object counts.
#include <Vep.h>
#include <VepTestHook.h>

#include <gtest/gtest.h>

#include <string>

#include "VepTestFiles.h"

namespace {

// Writes small skin and string files into a temporary folder, loads them through an engine object
// and checks what the Vep calls return. The fixture starts core and engine for each test, then
// Load turns file text into a package handle that the test queries and must release itself.
// TearDown compares the live object count with the one taken before the engine object existed, so
// a handle left unreleased fails the test even when its own checks passed. The start and stop test
// at the end runs without the fixture, because it drives the initialisation calls itself.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Vep0InitCore();
    Vep0InitEngine();
    // Taken before the engine object is created, so the count in TearDown matches only once the
    // engine and everything loaded through it are gone.
    m_baseline = VepTestLiveObjects();
    m_engine = Vep0CreateObj(VEP_TYPE_ENGINE);
    ASSERT_NE(m_engine, nullptr);
    ASSERT_EQ(vep::SetSkinFolder(m_engine, m_folder.Path().c_str()), 1);
  }
  void TearDown() override
  {
    // The engine has to go before the count is compared, since it is not part of the baseline.
    Vep0Release(m_engine);
    EXPECT_EQ(VepTestLiveObjects(), m_baseline) << "objects left after release";
    Vep0UninitEngine();
    Vep0UninitCore();
  }

  // Returns null when the file is refused; LastError then holds the reason. Tests that keep two
  // packages loaded pass distinct names so that each has its own file.
  VepObj Load(const std::string& text, const wchar_t* name = L"package.aui")
  {
    m_folder.Write(name, text);
    return vep::LoadSkin(m_engine, name);
  }

  std::wstring LastError()
  {
    wchar_t buffer[512];
    VepTestLastLoadError(buffer, 512);
    return buffer;
  }

  TempSkinFolder m_folder;
  VepObj m_engine = nullptr;
  int m_baseline = 0;
};

// The reading steps every caller of the string package uses: length first, then a
// copy with the smaller of length + 1 and the capacity.
int ReadUiText(VepObj package, int number, wchar_t* buffer, int capacity)
{
  // An unknown number returns 0 and leaves the buffer untouched, whereas an empty text also
  // returns 0 but writes a terminator.
  VepObj text = vep::GetPackageString(package, number);
  if (!text)
    return 0;
  const int length = vep::GetElementText(text, 0, nullptr);
  // The extra one is room for the terminator. "HV Backup" has length 9, so with capacity 260 n is
  // 10 and the call returns 9; a text of 300 would give n = 260 and return 259.
  const int n = length + 1 < capacity ? length + 1 : capacity;
  return vep::GetElementText(text, n, buffer);
}

TEST_F(PackageTest, UiTextsByNumber)
{
  // The doubled backslashes put a literal \n and \" into the file, so the loader's own unescaping
  // is tested. Numbers are out of order on purpose of lookup by id, not by position.
  VepObj package = Load(
      "# English texts\n"
      "str id=269 text=\"HV Backup\"\n"
      "str id=93 text=\"Do you want to remove this category?\"\n"
      "str id=12 text=\"Line one\\nline \\\"two\\\"\"\n"
      "str id=40 text=\"Sauvegarde r\xC3\xA9ussie \xE6\x97\xA5\xE6\x9C\xAC\"\n"
      "str id=41 text=\"\"\n");
  ASSERT_NE(package, nullptr) << LastError();
  EXPECT_EQ(Vep0GetType(package), VEP_TYPE_PACKAGE);

  const struct {
    int number;
    const wchar_t* text;
  } cases[] = {
      {269, L"HV Backup"},
      {93, L"Do you want to remove this category?"},
      {12, L"Line one\nline \"two\""},
      {40, L"Sauvegarde r\u00e9ussie \u65e5\u672c"},
      {41, L""},
  };
  for (const auto& c : cases) {
    // The filler shows that the empty text 41 really overwrites the buffer with a terminator.
    wchar_t buffer[260] = L"unchanged";
    // Lengths count wide characters, not file bytes: text 40 takes 26 bytes in UTF-8 but reads
    // back as 21.
    EXPECT_EQ(ReadUiText(package, c.number, buffer, 260), static_cast<int>(wcslen(c.text))) << c.number;
    EXPECT_STREQ(buffer, c.text) << c.number;
  }
  EXPECT_EQ(vep::GetPackageString(package, 270), nullptr);
  EXPECT_EQ(vep::GetPackageString(package, 0), nullptr);
  Vep0Release(package);
}

TEST_F(PackageTest, TextReadsRespectTheCapacity)
{
  std::string long300(300, 'x');
  VepObj package = Load("str id=1 text=\"" + long300 + "\"\n");
  ASSERT_NE(package, nullptr) << LastError();
  VepObj text = vep::GetPackageString(package, 1);
  ASSERT_NE(text, nullptr);

  EXPECT_EQ(vep::GetElementText(text, 0, nullptr), 300);
  const struct {
    int capacity;
    // Excludes the terminator: 260 leaves room for 259 characters, 301 is an exact fit for 300,
    // 1000 stops at the text's end, and 1 holds nothing but the terminator.
    int copied;
  } cases[] = {{260, 259}, {301, 300}, {1000, 300}, {1, 0}};
  for (const auto& c : cases) {
    // One longer than the largest capacity, so buffer[c.capacity] is a valid guard slot even for
    // 1000.
    std::wstring buffer(1001, L'#');
    EXPECT_EQ(vep::GetElementText(text, c.capacity, &buffer[0]), c.copied) << c.capacity;
    EXPECT_EQ(buffer[c.copied], L'\0') << "not terminated at capacity " << c.capacity;
    EXPECT_EQ(buffer[c.capacity], L'#') << "wrote past capacity " << c.capacity;
  }
  wchar_t untouched[4] = L"abc";
  // Capacity 0 asks for the length only when the buffer is null; with a real buffer it copies
  // nothing and returns 0.
  EXPECT_EQ(vep::GetElementText(text, 0, untouched), 0);
  EXPECT_STREQ(untouched, L"abc");
  Vep0Release(package);
}

TEST_F(PackageTest, SkinTextsNameUiTextsAndWinOverSkinLiterals)
{
  VepObj strings = Load("str id=500 text=\"From the package\"\n", L"strings.aui");
  ASSERT_NE(strings, nullptr) << LastError();
  // Number 500 exists in the strings package, while 501 does not, so view_missing falls back to
  // its literal.
  VepObj skin = Load(
      "dialog size=300,200\n"
      "  view_title rect=0,0,300,20 textid=500\n"
      "  view_plain rect=0,20,300,20 text=\"Plain\"\n"
      "  view_missing rect=0,40,300,20 textid=501 text=\"Fallback\"\n",
      L"dialog.aui");
  ASSERT_NE(skin, nullptr) << LastError();
  VepObj root = vep::GetPackageRoot(skin);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(vep::GetElementName(root), "dialog");

  const struct {
    const char* element;
    const wchar_t* text;
  } cases[] = {
      {"view_title", L"From the package"},
      {"view_plain", L"Plain"},
      {"view_missing", L"Fallback"},
  };
  for (const auto& c : cases) {
    VepObj e = vep::FindElement(root, c.element);
    ASSERT_NE(e, nullptr) << c.element;
    wchar_t buffer[64];
    vep::GetElementText(e, 64, buffer);
    EXPECT_STREQ(buffer, c.text) << c.element;
  }
  // A UI text number in place of a text pointer.
  VepObj plain = vep::FindElement(root, "view_plain");
  // The strings package is still held here, so 500 can be resolved and replaces the literal
  // "Plain".
  ASSERT_EQ(vep::SetElementText(plain, reinterpret_cast<const wchar_t*>(500)), 1);
  wchar_t buffer[64];
  vep::GetElementText(plain, 64, buffer);
  EXPECT_STREQ(buffer, L"From the package");
  Vep0Release(skin);
  Vep0Release(strings);
}

TEST_F(PackageTest, MalformedFilesAreRefusedWithTheirLine)
{
  // Each message is a fragment searched for in the full error, with lines counted from 1. The last
  // two cases concern the file as a whole and expect no line number.
  const struct {
    const char* text;
    const wchar_t* message;
  } cases[] = {
      {"root\n\tview_a rect=0,0,1,1\n", L"line 2: tab"},
      {"root\n  view_a text=\"open\n", L"line 2: unterminated"},
      {"root colour=#FFFFFF\n", L"line 1: unknown key 'colour'"},
      {"root\n  view_a rect=0,0,x,1\n", L"line 2: 'x' is not a number"},
      {"root\n  view_a rect=0,0,1\n", L"line 2: 'rect' needs 4 numbers"},
      {"str text=\"no number\"\n", L"line 1: a str needs id="},
      {"root\n  view_a text\n", L"line 2: key=value expected"},
      {"root bg=#12345\n", L"line 1: 'bg' takes a colour"},
      {"root\n  item text=\"a\"\n", L"line 2: an item belongs under a list"},
      {"str id=1 text=\"bad \xC3\x28 byte\"\n", L"not UTF-8"},
      {"# only a comment\n\n", L"holds no element"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.text), nullptr) << c.text;
    EXPECT_NE(LastError().find(c.message), std::wstring::npos)
        << "for: " << c.text << " got: " << std::string(LastError().begin(), LastError().end());
  }
  // Calls LoadSkin directly because Load would first create the file.
  EXPECT_EQ(vep::LoadSkin(m_engine, L"missing.aui"), nullptr);
  EXPECT_NE(LastError().find(L"cannot open"), std::wstring::npos);
}

TEST_F(PackageTest, ByteOrderMarkAndCrLfAreAccepted)
{
  // The second value is unquoted, so a carriage return kept by the loader would make it 6 long
  // instead of 5. The character after \xBF must not be a hex digit, or the compiler would read it
  // as part of the escape.
  VepObj package = Load("\xEF\xBB\xBFstr id=7 text=\"seven\"\r\nstr id=8 text=eight\r\n");
  ASSERT_NE(package, nullptr) << LastError();
  wchar_t buffer[16];
  EXPECT_EQ(ReadUiText(package, 7, buffer, 16), 5);
  EXPECT_STREQ(buffer, L"seven");
  EXPECT_EQ(ReadUiText(package, 8, buffer, 16), 5);
  EXPECT_STREQ(buffer, L"eight");
  Vep0Release(package);
}

TEST_F(PackageTest, FindElementSearchesInPreOrder)
{
  // Pre-order visits cata_a, cata_deep and then the nested butn_same before root's own child of
  // that name, so the deeper one is found first.
  VepObj skin = Load(
      "root size=100,100\n"
      "  cata_a\n"
      "    cata_deep\n"
      "      butn_same text=first\n"
      "  butn_same text=second\n"
      "  cata_b\n"
      "    view_only_here\n");
  ASSERT_NE(skin, nullptr) << LastError();
  VepObj root = vep::GetPackageRoot(skin);
  VepObj same = vep::FindElement(root, "butn_same");
  ASSERT_NE(same, nullptr);
  wchar_t buffer[16];
  vep::GetElementText(same, 16, buffer);
  EXPECT_STREQ(buffer, L"first");

  // The last argument limits the depth: 0 looks at direct children only, 1 goes one level further,
  // which is enough to reach view_only_here under cata_b.
  VepObj direct = vep::FindElement(root, "butn_same", 0);
  ASSERT_NE(direct, nullptr);
  vep::GetElementText(direct, 16, buffer);
  EXPECT_STREQ(buffer, L"second");
  EXPECT_EQ(vep::FindElement(root, "view_only_here", 0), nullptr);
  EXPECT_NE(vep::FindElement(root, "view_only_here", 1), nullptr);
  EXPECT_EQ(vep::FindElement(root, "nothing"), nullptr);
  // Counts direct children only; indexes start at 0, so 3 is already out of range.
  EXPECT_EQ(vep::GetItemCount(root), 3);
  EXPECT_STREQ(vep::GetElementName(vep::GetItem(root, 2)), "cata_b");
  EXPECT_EQ(vep::GetItem(root, 3), nullptr);
  Vep0Release(skin);
}

// Interfaces reuse operation numbers: a call reaches the operation of its own
// interface, and an operation or interface the element lacks answers 0.
TEST_F(PackageTest, EachCallReachesTheOperationOfItsOwnInterface)
{
  VepObj skin = Load(
      "root size=100,100\n"
      "  chck_a rect=0,0,50,20\n"
      "  listbox_l rect=0,20,100,60\n"
      "    item text=\"one\"\n");
  ASSERT_NE(skin, nullptr) << LastError();
  VepObj root = vep::GetPackageRoot(skin);
  VepObj check = vep::FindElement(root, "chck_a");
  VepObj list = vep::FindElement(root, "listbox_l");
  ASSERT_NE(check, nullptr);
  ASSERT_NE(list, nullptr);

  // Operation 2: set check, set radio, set layout rectangle.
  EXPECT_EQ(vep::SetCheck(check, 1), 1);
  EXPECT_EQ(vep::GetCheck(check), 1);
  // Still 0 after the check was set, so the radio query does not read the check state.
  EXPECT_EQ(vep::GetRadio(check), 0);
  RECT r{};
  ASSERT_EQ(vep::GetLayoutRect(check, &r), 1);
  EXPECT_EQ(r.right - r.left, 50);
  // Operation 5: item count, position, size.
  EXPECT_EQ(vep::GetItemCount(root), 2);
  SIZE size{};
  ASSERT_EQ(vep::GetElementSize(list, &size), 1);
  EXPECT_EQ(size.cx, 100);
  // The last two rect numbers are width and height, not right and bottom: 0,20,100,60 gives a
  // height of 60, not 40.
  EXPECT_EQ(size.cy, 60);
  // A drop-down list's operation hands its text to the rows.
  EXPECT_EQ(vep::ComboAddItem(list, L"two"), 1);
  EXPECT_EQ(vep::GetListCount(list), 2);
  wchar_t text[16] = L"";
  VepTextBuffer out{text, 16};
  // Row index 1 is the added row. The buffer and its capacity travel in one struct whose address
  // is passed as the last argument; the result 3 is the length of "two".
  EXPECT_EQ(Vep0Inter(list, VEP_IF_LIST, VEP_OP_GET_LIST_ITEM_TEXT, 1, reinterpret_cast<intptr_t>(&out)), 3);
  EXPECT_STREQ(text, L"two");

  EXPECT_EQ(Vep0Inter(list, VEP_IF_LIST, 12345, 0, 0), 0);
  EXPECT_EQ(Vep0Inter(list, 200, VEP_OP_GET_LIST_COUNT, 0, 0), 0);
  EXPECT_EQ(Vep0Inter(check, VEP_IF_PACKAGE, VEP_OP_GET_PACKAGE_ROOT, 0, 0), 0);
  // The refused calls above left the rows as they were.
  EXPECT_EQ(vep::GetListCount(list), 2);
  Vep0Release(skin);
}

TEST_F(PackageTest, ReferencesKeepTheRootAliveAfterThePackage)
{
  VepObj skin = Load("page size=50,50\n  butn_ok text=OK\n");
  ASSERT_NE(skin, nullptr) << LastError();
  // This reference is the test's own. The second Retain returns the same handle and is paired with
  // the next Release, leaving one reference when the package goes.
  VepObj root = Vep0Retain(vep::GetPackageRoot(skin));
  EXPECT_EQ(Vep0Retain(root), root);
  Vep0Release(root);
  Vep0Release(skin);
  // The package is gone, the root stays while its reference is held.
  EXPECT_EQ(Vep0GetType(skin), VEP_TYPE_NONE);
  ASSERT_EQ(Vep0GetType(root), VEP_TYPE_ELEMENT);
  VepObj ok = vep::FindElement(root, "butn_ok");
  ASSERT_NE(ok, nullptr);
  VepObj copy = Vep0CopyObject(ok);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, ok);
  EXPECT_STREQ(vep::GetElementName(copy), "butn_ok");
  // Index -1 appends, so the copy lands at index 1 behind butn_ok.
  ASSERT_EQ(vep::AttachElement(copy, root, -1), 1);
  Vep0Release(copy);  // the root keeps it
  EXPECT_EQ(vep::GetItemCount(root), 2);
  EXPECT_EQ(vep::GetItem(root, 1), copy);
  // Drops the last reference to the root, which takes the attached copy with it.
  Vep0Release(root);
  EXPECT_EQ(Vep0GetType(copy), VEP_TYPE_NONE);
  // Calls on released objects are refused, not followed.
  EXPECT_EQ(vep::GetItemCount(root), 0);
}

TEST(FrameworkStart, PartsStartInAnyOrder)
{
  // The interactive start and the schedule-only start use different orders.
  const int orders[2][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}};
  for (const auto& order : orders) {
    for (int part : order) {
      int started = part == 0   ? Vep0InitCore()
                    : part == 1 ? Vep0InitEngine()
                    : part == 2 ? Vep0InitImage()
                                : Vep0InitInter();
      EXPECT_EQ(started, 1);
    }
    // Declared inside the loop body, so its address stays valid until after the engine is stopped.
    int pointer = 1;
    EXPECT_EQ(Vep0ConfigEngine(0, 1), 1);
    EXPECT_EQ(Vep0ConfigEngine(0, reinterpret_cast<intptr_t>(&pointer)), 1);
    VepObj engine = Vep0CreateObj(VEP_TYPE_ENGINE);
    EXPECT_EQ(Vep0GetType(engine), VEP_TYPE_ENGINE);
    Vep0Release(engine);
    // The stop order is the same for both start orders.
    EXPECT_EQ(Vep0UninitInter(), 1);
    EXPECT_EQ(Vep0UninitImage(), 1);
    EXPECT_EQ(Vep0UninitEngine(), 1);
    EXPECT_EQ(Vep0UninitCore(), 1);
  }
  // Expects every earlier start in the process to be matched by a stop, including those made by
  // the fixture.
  EXPECT_EQ(Vep0UninitCore(), 0) << "a stop without a start";
}

}  // namespace
