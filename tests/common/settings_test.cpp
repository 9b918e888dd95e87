/*
 * Checks reading and writing of the two settings files, the key table with its defaults, and the
 * names, texts and links derived from them. SettingsTest points both files into a scratch folder,
 * and a case writes file contents and reads them back through the settings functions.
 * ApplicationTest builds on it and registers an application object with a counted text source,
 * since window names and UI texts change once such an object exists. Both the file paths and the
 * registration are state of the whole process, so the fixtures take them back after each case.
 */
#include "AppBinding.h"
#include "Format.h"
#include "Folders.h"
#include "ProductIdentity.h"
#include "ScratchFolder.h"
#include "Settings.h"
#include "UiText.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_product = m_scratch / L"HVBackup.set";
    m_user = m_scratch / L"HVBackup.ini";
    // Just the paths are set. Neither file exists until a test writes it, so a test that writes
    // nothing sees the defaults.
    SetSettingsFilePaths(m_product.c_str(), m_user.c_str());
  }
  void TearDown() override { SetSettingsFilePaths(nullptr, nullptr); }
  void WriteProduct(const std::string& text) { m_scratch.Write(L"HVBackup.set", text); }
  void WriteUser(const std::string& text) { m_scratch.Write(L"HVBackup.ini", text); }

  CScratchFolder m_scratch;
  std::wstring m_product;
  std::wstring m_user;
};

struct KeyDefault {
  const wchar_t* section;
  const wchar_t* key;
  int defaultValue;
};

// Integer and Boolean keys of "HVBackup.set" with the defaults their readers pass.
const KeyDefault kProductKeys[] = {
    {L"Common", L"UseRes", 0},
    {L"USER", L"ShowProgressBar", 1},
    {L"USER", L"DeleteTmp", 1},
    {L"USER", L"SPECIALDRIVEFIRST", 0},
    {L"USER", L"ShowLastResult", 1},
    {L"USER", L"FilterTemp", 1},
    {L"USER", L"FilterAllUserTemp", 1},
    {L"USER", L"SupportBackupedFlag", 1},
    {L"USER", L"HideBackupedFlag", 0},
    {L"USER", L"CopyCatagory", 1},
    {L"USER", L"CopyRestore", 1},
    {L"USER", L"SupportShadowCopy", 0},
    {L"ShadowCopy", L"SupportShadowCopy", 1},
    {L"USER", L"ShowDlgAlways", 1},
    {L"USER", L"FilterRecycledBin", 1},
    {L"USER", L"DeleteTempFile", 1},
    {L"User", L"AutoDeleteProject", 0},
    {L"User", L"AutoRefreshPath", 0},
    {L"Schedule", L"ScheduleType", 2},
    {L"Schedule", L"ScheduleWeekDate", 1},
    {L"Schedule", L"ScheduleHour", 5},
    {L"Schedule", L"ScheduleMinute", 0},
    {L"ColumnWidth", L"Name", 120},
    {L"ColumnWidth", L"NextRun", 100},
};

TEST_F(SettingsTest, MissingFileOrKeyGivesEveryDefault)
{
  // The first round runs with no file at all and the second with a file that has the section but
  // not the keys; both must give the defaults. The empty text has to come first, as nothing
  // removes a file once it is written.
  for (const std::string& content : {std::string(), std::string("[USER]\r\nOther=5\r\n")}) {
    if (!content.empty())
      WriteProduct(content);
    for (const KeyDefault& k : kProductKeys) {
      EXPECT_EQ(k.defaultValue, GetProductSettingInt(k.section, k.key, k.defaultValue)) << Narrow(k.key);
      // The Boolean reader brings the default to 0 or 1 as well: ScheduleHour with default 5 reads
      // as 1, ScheduleMinute with default 0 as 0.
      EXPECT_EQ(k.defaultValue != 0 ? 1 : 0, GetProductSettingBool(k.section, k.key, k.defaultValue));
    }
    wchar_t text[520];
    // The result is the length without the terminator, for a default as for a stored value: 2 for
    // "HV", 5 for " (%s)".
    EXPECT_EQ(2, GetProductSettingString(L"USER", L"DEFAULTDRIVE", L"HV", text, 520));
    EXPECT_STREQ(L"HV", text);
    EXPECT_EQ(5, GetProductSettingString(L"USER", L"LastResultFormat", L" (%s)", text, 260));
    EXPECT_STREQ(L" (%s)", text);
    EXPECT_EQ(14, GetProductSettingString(L"Monitor", L"Name", L"dURIrizuva.exe", text, 260));
    EXPECT_EQ(0, GetProductSettingString(L"USER", L"Status", L"", text, 260));
    EXPECT_STREQ(L"", text);
    EXPECT_EQ(0, GetUserSettingString(L"BACKUP", L"Path", L"", text, 520));
    EXPECT_EQ(0, GetUserSettingString(L"BACKUP", L"DiscGUID", L"", text, 260));
  }
}

TEST_F(SettingsTest, TheBackupMarkerSettingIsOneBooleanForEveryReader)
{
  // Just 0 turns the marker off. A missing key, 2 and -1 all mean on, and a section and key in
  // small letters count the same.
  const struct {
    const char* file;
    bool marked;
  } cases[] = {
      {"", true},
      {"[USER]\r\nSupportBackupedFlag=0\r\n", false},
      {"[USER]\r\nSupportBackupedFlag=1\r\n", true},
      {"[USER]\r\nSupportBackupedFlag=2\r\n", true},
      {"[USER]\r\nSupportBackupedFlag=-1\r\n", true},
      {"[user]\r\nsupportbackupedflag=0\r\n", false},
  };
  for (const auto& c : cases) {
    WriteProduct(c.file);
    EXPECT_EQ(c.marked, BackupTargetsAreMarked()) << c.file;
  }
}

// Gives the text of a whole file with one setting: "Schedule", "ScheduleHour" and "-7" make the
// header [Schedule] and the line ScheduleHour=-7.
std::string IniLine(const wchar_t* section, const wchar_t* key, const std::string& value)
{
  return "[" + Narrow(section) + "]\r\n" + Narrow(key) + "=" + value + "\r\n";
}

// The key table against the list of both files' keys: each key's section,
// name and default, and each read from a file that sets it.
TEST_F(SettingsTest, TheKeyTableListsEveryKeyWithItsDefault)
{
  // The section is part of a key's identity: SupportShadowCopy stands under USER with default off
  // and under ShadowCopy with default on. Mixing the two up would turn one default into the other.
  const struct {
    BoolSettingKey key;
    const wchar_t* section;
    const wchar_t* name;
    bool on;
  } booleans[] = {
      {settings::kUseSettingsFileIdentity, L"Common", L"UseRes", false},
      {settings::kShowProgressBar, L"USER", L"ShowProgressBar", true},
      {settings::kDeleteTemporaryAfterFailure, L"USER", L"DeleteTmp", true},
      {settings::kSpecialDriveFirst, L"USER", L"SPECIALDRIVEFIRST", false},
      {settings::kShowLastResult, L"USER", L"ShowLastResult", true},
      {settings::kFilterTemp, L"USER", L"FilterTemp", true},
      {settings::kFilterAllUserTemp, L"USER", L"FilterAllUserTemp", true},
      {settings::kSupportBackupedFlag, L"USER", L"SupportBackupedFlag", true},
      {settings::kHideBackupedFlag, L"USER", L"HideBackupedFlag", false},
      {settings::kCopyCategories, L"USER", L"CopyCatagory", true},
      {settings::kCopyRestore, L"USER", L"CopyRestore", true},
      {settings::kForceShadowCopy, L"USER", L"SupportShadowCopy", false},
      {settings::kAllowShadowCopy, L"ShadowCopy", L"SupportShadowCopy", true},
      {settings::kShowDialogAlways, L"USER", L"ShowDlgAlways", true},
      {settings::kFilterRecycledBin, L"USER", L"FilterRecycledBin", true},
      {settings::kDeleteTempFile, L"USER", L"DeleteTempFile", true},
      {settings::kAutoDeleteProject, L"User", L"AutoDeleteProject", false},
      {settings::kAutoRefreshPath, L"User", L"AutoRefreshPath", false},
  };
  for (const auto& b : booleans) {
    EXPECT_STREQ(b.section, b.key.section) << Narrow(b.name);
    EXPECT_STREQ(b.name, b.key.key);
    WriteProduct("");
    EXPECT_EQ(b.on, IsProductSettingOn(b.key)) << Narrow(b.name);
    // The file gets the opposite of the default, so the answer cannot come from the default by
    // mistake. Keys that are off by default get 3, which also shows that a value need not be 1 to
    // mean on.
    WriteProduct(IniLine(b.section, b.name, b.on ? "0" : "3"));
    EXPECT_EQ(!b.on, IsProductSettingOn(b.key)) << Narrow(b.name) << " set in the file";
  }

  const struct {
    IntSettingKey key;
    const wchar_t* name;
    int defaultValue;
  } integers[] = {
      {settings::kScheduleType, L"ScheduleType", 2},
      {settings::kScheduleWeekDay, L"ScheduleWeekDate", 1},
      {settings::kScheduleHour, L"ScheduleHour", 5},
      {settings::kScheduleMinute, L"ScheduleMinute", 0},
  };
  for (const auto& i : integers) {
    EXPECT_STREQ(L"Schedule", i.key.section);
    EXPECT_STREQ(i.name, i.key.key);
    WriteProduct("");
    EXPECT_EQ(i.defaultValue, GetProductSetting(i.key)) << Narrow(i.name);
    // A negative number differs from all four defaults and must come through as it is. These
    // readers apply no range, so an hour of -7 reaches the caller.
    WriteProduct(IniLine(L"Schedule", i.name, "-7"));
    EXPECT_EQ(-7, GetProductSetting(i.key)) << Narrow(i.name);
  }

  // For the text keys the table entries themselves are compared. The capacity counts the
  // terminator, so 260 allows 259 characters.
  const struct {
    TextSettingKey key;
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultValue;
    int capacity;
  } texts[] = {
      {settings::kWindowName, L"KVBackup", L"WindowName", L"HV Backup", 260},
      {settings::kWindowClassName, L"KVBackup", L"ClassName", L"Kovalume2FHalvenor", 260},
      {settings::kDefaultDrive, L"USER", L"DEFAULTDRIVE", L"HV", 520},
      {settings::kLastResultFormat, L"USER", L"LastResultFormat", L" (%s)", 260},
      {settings::kStatus, L"USER", L"Status", L"", 260},
      {settings::kLearnMore, L"USER", L"LearnMore", L"", 260},
      {settings::kSerialNumber, L"USER", L"Serial_Number", L"", 260},
      {settings::kMonitorName, L"Monitor", L"Name", L"dURIrizuva.exe", 260},
      {settings::kLastBackupPath, L"BACKUP", L"Path", L"", 520},
      {settings::kLastBackupDiscGuid, L"BACKUP", L"DiscGUID", L"", 260},
  };
  for (const auto& t : texts) {
    EXPECT_STREQ(t.section, t.key.section) << Narrow(t.name);
    EXPECT_STREQ(t.name, t.key.key);
    EXPECT_STREQ(t.defaultValue, t.key.defaultValue) << Narrow(t.name);
    EXPECT_EQ(t.capacity, t.key.capacity) << Narrow(t.name);
  }
  for (const TextSettingKey& link :
       {settings::kProductRegistration, settings::kViewAccessories, settings::kVisitStore, settings::kProductUpdates}) {
    EXPECT_STREQ(L"USER", link.section);
    EXPECT_EQ(0, wcsncmp(L"https://", link.defaultValue, 8)) << Narrow(link.key);
  }
}

TEST_F(SettingsTest, TextKeysAreCutToTheirCapacityAndToTheBuffer)
{
  // Both values are longer than their keys allow: 700 characters against a capacity of 520, and
  // 400 against 260.
  WriteProduct("[USER]\r\nDEFAULTDRIVE=" + std::string(700, 'd') + "\r\nLastResultFormat=" + std::string(400, 'f') +
               "\r\n");
  EXPECT_EQ(std::wstring(519, L'd'), GetProductSettingText(settings::kDefaultDrive));
  EXPECT_EQ(std::wstring(259, L'f'), GetProductSettingText(settings::kLastResultFormat));
  // No size is passed: it comes from the array's type. The smaller of buffer and key capacity
  // decides, so 8 places give 7 characters here, while the 600 places below still give 259.
  wchar_t small[8];
  EXPECT_EQ(7, GetProductSettingText(settings::kDefaultDrive, small));
  EXPECT_STREQ(L"ddddddd", small);
  wchar_t large[600];
  EXPECT_EQ(259, GetProductSettingText(settings::kLastResultFormat, large)) << "the key's capacity, not the buffer's";

  EXPECT_EQ(L"", GetUserSettingText(settings::kLastBackupPath));
  // The user file does not exist yet. This write makes it, and the neighbouring key DiscGUID in
  // the same section stays empty.
  EXPECT_NE(0, WriteUserSetting(settings::kLastBackupPath, L"E:\\Backups"));
  EXPECT_EQ(L"E:\\Backups", GetUserSettingText(settings::kLastBackupPath));
  EXPECT_EQ(L"", GetUserSettingText(settings::kLastBackupDiscGuid));
}

TEST_F(SettingsTest, ColumnWidthOfTheUserFileWinsOverTheProductFileAndTheFallback)
{
  // The width comes from the user file, then the product file, then the caller's fallback. With
  // neither file the answer is -2; after that 150 from the product file, and 170 once the user
  // file has a Name. Status is missing from the user file and gives 90, and the target path column
  // is in neither and falls back to -2.
  EXPECT_EQ(-2, GetColumnWidthSetting(settings::kNameColumnWidth, -2));
  WriteProduct("[ColumnWidth]\r\nName=150\r\nStatus=90\r\n");
  EXPECT_EQ(150, GetColumnWidthSetting(settings::kNameColumnWidth, -2));
  WriteUser("[columnwidth]\r\nname=170\r\n");
  EXPECT_EQ(170, GetColumnWidthSetting(settings::kNameColumnWidth, -2));
  EXPECT_EQ(90, GetColumnWidthSetting(settings::kStatusColumnWidth, -2));
  EXPECT_EQ(-2, GetColumnWidthSetting(settings::kTargetPathColumnWidth, -2));
}

TEST_F(SettingsTest, SectionsAndKeysMatchWithoutRegardToCase)
{
  WriteProduct("[User]\r\nShowProgressBar=0\r\nAutoDeleteProject=1\r\n[shadowcopy]\r\nsupportshadowcopy=0\r\n");
  EXPECT_EQ(0, GetProductSettingBool(L"USER", L"ShowProgressBar", 1));
  EXPECT_EQ(1, GetProductSettingBool(L"User", L"AutoDeleteProject", 0));
  EXPECT_EQ(0, GetProductSettingBool(L"ShadowCopy", L"SupportShadowCopy", 1));
  EXPECT_EQ(0, GetProductSettingBool(L"USER", L"SupportShadowCopy", 0)) << "the other section's key is apart";
}

TEST_F(SettingsTest, ValuesAreReadFreshEveryCall)
{
  WriteProduct("[Schedule]\r\nScheduleHour=7\r\nScheduleType=-3\r\n[USER]\r\nFilterTemp=2\r\n");
  EXPECT_EQ(7, GetProductSettingInt(L"Schedule", L"ScheduleHour", 5));
  EXPECT_EQ(-3, GetProductSettingInt(L"Schedule", L"ScheduleType", 2));
  EXPECT_EQ(1, GetProductSettingBool(L"USER", L"FilterTemp", 0)) << "any nonzero value is on";
  // The second write changes the file behind the reader's back. A value kept from the first read
  // would still give 7.
  WriteProduct("[Schedule]\r\nScheduleHour=9\r\n");
  EXPECT_EQ(9, GetProductSettingInt(L"Schedule", L"ScheduleHour", 5));
}

TEST_F(SettingsTest, FileThatIsNotTextGivesDefaults)
{
  std::string bytes;
  // As 37 is odd, i * 37 runs through all 256 byte values before it repeats, so 512 bytes hold
  // each value twice, zero bytes, line ends and brackets among them.
  for (int i = 0; i < 512; ++i)
    bytes += static_cast<char>((i * 37) & 0xFF);
  WriteProduct(bytes);
  EXPECT_EQ(5, GetProductSettingInt(L"Schedule", L"ScheduleHour", 5));
  wchar_t text[260];
  GetProductSettingString(L"USER", L"DEFAULTDRIVE", L"HV", text, 260);
  EXPECT_STREQ(L"HV", text);
}

TEST_F(SettingsTest, ValueLongerThanTheBufferIsCutAndTerminated)
{
  WriteProduct("[USER]\r\nLearnMore=" + std::string(300, 'a') + "\r\n");
  // The guard lies directly behind the 16 characters, so a terminator written one place too far
  // would overwrite it.
  struct {
    wchar_t text[16];
    wchar_t guard;
  } buffer;
  buffer.guard = L'#';
  EXPECT_EQ(15, GetProductSettingString(L"USER", L"LearnMore", L"", buffer.text, 16));
  EXPECT_EQ(std::wstring(15, L'a'), std::wstring(buffer.text));
  EXPECT_EQ(L'#', buffer.guard);
  // With no room for even a terminator, or no buffer at all, the call returns 0 and writes
  // nothing.
  EXPECT_EQ(0, GetProductSettingString(L"USER", L"LearnMore", L"", buffer.text, 0));
  EXPECT_EQ(0, GetProductSettingString(L"USER", L"LearnMore", L"", nullptr, 16));
}

TEST_F(SettingsTest, UserColumnWidthFallsBackToTheProductValue)
{
  WriteProduct("[ColumnWidth]\r\nName=150\r\n");
  // The fallback works by chaining: the product file's value is handed to the user file's reader
  // as its default. Here 150 is passed on, and it loses to 90 once the user file names a width.
  const int productWidth = GetProductSettingInt(L"ColumnWidth", L"Name", 120);
  EXPECT_EQ(150, GetUserSettingInt(L"ColumnWidth", L"Name", productWidth));
  WriteUser("[ColumnWidth]\r\nName=90\r\n");
  EXPECT_EQ(90, GetUserSettingInt(L"ColumnWidth", L"Name", productWidth));
}

TEST_F(SettingsTest, WritingMakesTheUserFileAndSection)
{
  ASSERT_FALSE(Exists(m_user));
  EXPECT_NE(0, WriteUserSettingString(L"BACKUP", L"Path", L"E:\\Backups"));
  EXPECT_NE(0, WriteUserSettingString(L"BACKUP", L"DiscGUID", L"{00000000-0000-0000-0000-000000000001}"));
  wchar_t text[520];
  EXPECT_EQ(10, GetUserSettingString(L"backup", L"path", L"", text, 520));
  EXPECT_STREQ(L"E:\\Backups", text);
  EXPECT_FALSE(Exists(m_product)) << "the product file is never written";

  // With the user path taken away, a write has nowhere to go and must report 0.
  SetSettingsFilePaths(m_product.c_str(), nullptr);
  EXPECT_EQ(0, WriteUserSettingString(L"BACKUP", L"Path", L"x")) << "no user file named";
}

TEST(SettingsPaths, StartFixesBothFiles)
{
  // This runs without the fixture, so the real paths are set. They are cleared at the end to keep
  // them from reaching other tests.
  InitSettingsFileNames();
  EXPECT_STREQ(L"P:\\HVBackup.set", GetProductSettingsPath());
  const std::wstring user = GetUserSettingsPath();
  // This program has no version block: the product folder is the maker's folder.
  EXPECT_NE(std::wstring::npos, user.find(L"\\Tovelin\\HVBackup.ini")) << Narrow(user);
  // 13 is the length of "\HVBackup.ini". The folder has to exist after the start, so that a later
  // write of the user file can succeed; the file itself need not.
  EXPECT_TRUE(IsDirectory(user.substr(0, user.size() - 13).c_str()));
  SetSettingsFilePaths(nullptr, nullptr);
}

// A text source of a few texts, registered as the application object's; it
// counts the references the registration holds.
class CTableTextSource final : public IUiTextSource {
 public:
  // The count is kept for the tests to look at and nothing is freed at 0, since the source is a
  // member of the fixture.
  void AddRef() override { ++references; }
  void Release() override { --references; }
  // Copies at most capacity - 1 characters, ends them with a zero and returns their number. For an
  // unknown number it returns 0 and leaves the buffer alone. The capacity must be at least 1, as
  // capacity - 1 is turned into an unsigned size.
  int CopyText(UINT number, wchar_t* buffer, int capacity) override
  {
    ++reads;
    // Runs before the text is looked up, so a test can change the registration in the middle of a
    // read.
    if (duringRead)
      duringRead();
    const std::wstring* text = nullptr;
    if (number == 269)
      text = &kName;
    else if (number == 79)
      text = &kUnit;
    else if (number == 300)
      text = &kLong;
    if (text == nullptr)
      return 0;
    const size_t count = std::min(text->size(), static_cast<size_t>(capacity - 1));
    wmemcpy(buffer, text->c_str(), count);
    buffer[count] = L'\0';
    return static_cast<int>(count);
  }

  const std::wstring kName = L"Kovalume Backup";
  const std::wstring kUnit = L"KB";
  const std::wstring kLong = std::wstring(700, L'L');
  // Starts at 1 for the fixture that owns the source. A registration with texts brings it to 2,
  // and a read in progress adds one more.
  int references = 1;
  int reads = 0;
  std::function<void()> duringRead;  // run inside CopyText when set
};

class ApplicationTest : public SettingsTest {
 protected:
  void TearDown() override
  {
    // The registration has to go before the count is checked, and before the links and texts it
    // points to are destroyed with the fixture.
    RegisterApplicationObject(nullptr);
    EXPECT_EQ(1, m_texts.references) << "the registration let its reference go";
    SettingsTest::TearDown();
  }
  // Published links stay unchanged: every registration has links of its own.
  const ApplicationLinks* Register(CBackupJob* job = nullptr, bool withTexts = true)
  {
    // The links stay in the vector until the fixture ends, so a pointer returned earlier remains
    // valid after later registrations. When the vector grows, the pointers move but the links do
    // not.
    m_links.push_back(std::make_unique<ApplicationLinks>());
    m_links.back()->texts = withTexts ? &m_texts : nullptr;
    m_links.back()->job = job;
    // Published last, when texts and job are filled in, because readers may use the links from
    // then on.
    RegisterApplicationObject(m_links.back().get());
    return m_links.back().get();
  }

  CTableTextSource m_texts;
  std::vector<std::unique_ptr<ApplicationLinks>> m_links;
};

TEST_F(ApplicationTest, NoApplicationObjectNoText)
{
  wchar_t buffer[260] = L"unchanged";
  EXPECT_EQ(0, LoadUiString(269, buffer, 260));
  EXPECT_STREQ(L"unchanged", buffer);
  EXPECT_EQ(nullptr, GetCurrentBackupTask());
  EXPECT_FALSE(HasApplicationObject());

  // An object without texts is a state of its own: it counts as present, but a text read still
  // gives 0 and leaves the buffer as it was.
  Register(nullptr, false);
  EXPECT_TRUE(HasApplicationObject());
  EXPECT_EQ(0, LoadUiString(269, buffer, 260));
  EXPECT_STREQ(L"unchanged", buffer);
}

TEST_F(ApplicationTest, TextsByNumberFromTheRegisteredSource)
{
  // A made-up address that is compared and never read through, so no real job is needed.
  auto* job = reinterpret_cast<CBackupJob*>(static_cast<uintptr_t>(0x1000));
  Register(job);
  EXPECT_EQ(job, GetCurrentBackupTask());
  EXPECT_EQ(2, m_texts.references) << "referenced while registered";

  wchar_t buffer[260];
  EXPECT_EQ(15, LoadUiString(269, buffer, 260));
  EXPECT_STREQ(L"Kovalume Backup", buffer);
  // Refilled so that the next check can tell an untouched buffer from one that still holds the
  // earlier text.
  wcscpy(buffer, L"unchanged");
  EXPECT_EQ(0, LoadUiString(12345, buffer, 260));
  EXPECT_STREQ(L"unchanged", buffer);
  // The two calls without a usable buffer must return before they reach the source, whose CopyText
  // needs room for at least the terminator.
  const int reads = m_texts.reads;
  EXPECT_EQ(0, LoadUiString(269, nullptr, 260));
  EXPECT_EQ(0, LoadUiString(269, buffer, 0));
  EXPECT_EQ(reads, m_texts.reads) << "no buffer: the source is not asked";
  EXPECT_EQ(2, m_texts.references) << "a read gives back the reference it takes";

  // 700 characters are more than the 260 places used elsewhere, so LoadUiText must not stop at a
  // fixed buffer.
  EXPECT_EQ(std::wstring(700, L'L'), LoadUiText(300)) << "any length";
  EXPECT_EQ(L"", LoadUiText(12345));
  // A small number passed in place of a pointer is taken as a text number: 79 gives the source's
  // "KB".
  EXPECT_EQ(L"KB", ResolveUiTextArgument(reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(79))));

  std::wstring size;
  // 1025 bytes are one byte more than 1 KB and are rounded up to 2. The unit is text 79 of the
  // registered source.
  FormatKBSizeAsGroupedNumber(1025, size);
  EXPECT_EQ(L"2 KB", size);

  // Registering again lets the earlier registration's reference go.
  Register(nullptr);
  // One reference is the fixture's and one the new registration's; 3 would mean the earlier
  // registration still held its own.
  EXPECT_EQ(2, m_texts.references);
  EXPECT_EQ(nullptr, GetCurrentBackupTask());
}

TEST_F(ApplicationTest, OneRegistryHoldsTheLinksAsPublished)
{
  auto* job = reinterpret_cast<CBackupJob*>(static_cast<uintptr_t>(0x1000));
  const ApplicationLinks* started = Register(job);
  EXPECT_EQ(started, GetApplicationLinks()) << "the caller's links themselves, not a copy";
  EXPECT_EQ(job, GetCurrentBackupTask());
  EXPECT_EQ(GetApplicationLinks()->job, GetCurrentBackupTask());

  // The object's later links without texts: the job stays, the texts go.
  const ApplicationLinks* ended = Register(job, false);
  EXPECT_EQ(ended, GetApplicationLinks());
  EXPECT_EQ(job, GetCurrentBackupTask());
  EXPECT_TRUE(HasApplicationObject());
  EXPECT_EQ(1, m_texts.references) << "the earlier links' texts are let go";
  wchar_t buffer[16] = L"unchanged";
  EXPECT_EQ(0, LoadUiString(269, buffer, 16));
  EXPECT_STREQ(L"unchanged", buffer);

  RegisterApplicationObject(nullptr);
  EXPECT_EQ(nullptr, GetApplicationLinks());
  EXPECT_EQ(nullptr, GetCurrentBackupTask());
  EXPECT_FALSE(HasApplicationObject());
}

TEST_F(ApplicationTest, AReadKeepsTheSourceWhileTheObjectWithdrawsIt)
{
  Register();
  // Starts at -1, a value no count takes here, so the check below also proves that the callback
  // ran.
  int referencesAfterWithdrawal = -1;
  // The withdrawal happens while CopyText is running. The count is then 3, for the fixture, the
  // registration and the reader, and drops to 2. Without the reader's own reference, a source that
  // frees itself could vanish during the read.
  m_texts.duringRead = [&] {
    RegisterApplicationObject(nullptr);
    referencesAfterWithdrawal = m_texts.references;
  };
  wchar_t buffer[64];
  EXPECT_EQ(15, LoadUiString(269, buffer, 64));
  EXPECT_STREQ(L"Kovalume Backup", buffer);
  EXPECT_EQ(2, referencesAfterWithdrawal) << "the reader's own reference outlasts the registration's";
  EXPECT_EQ(1, m_texts.references) << "and is given back after the read";
  // The callback refers to a local variable of this test, so it is removed before that goes out of
  // scope.
  m_texts.duringRead = nullptr;
  EXPECT_EQ(0, LoadUiString(269, buffer, 64)) << "withdrawn";
}

TEST_F(ApplicationTest, IdentityWithoutTheSettingsFileAndWithoutUseRes)
{
  EXPECT_EQ(L"HV Backup", GetWindowNameStr());
  EXPECT_EQ(L"Kovalume2FHalvenor", GetWindowClassName());
  // The mutex name is the window class name with "$" added, so it follows whatever decides the
  // class name.
  EXPECT_EQ(L"Kovalume2FHalvenor$", GetInstanceMutexName());

  WriteProduct("[KVBackup]\r\nWindowName=Other\r\nClassName=OtherClass\r\n");
  EXPECT_EQ(L"HV Backup", GetWindowNameStr()) << "UseRes is off";
  EXPECT_EQ(L"Kovalume2FHalvenor", GetWindowClassName());

  Register();
  // The object's text replaces the window name but has no say in the class name. The names in the
  // file still do not count, as UseRes is missing there and defaults to off.
  EXPECT_EQ(L"Kovalume Backup", GetWindowNameStr()) << "UI text 269 once the application object exists";
  wchar_t buffer[MAX_PATH];
  GetProductWindowName(buffer);
  EXPECT_STREQ(L"Kovalume Backup", buffer);
}

TEST_F(ApplicationTest, UseResTakesNamesFromTheSettingsFile)
{
  Register();
  // Turning UseRes on makes the settings file the source of both names, ahead of text 269. As the
  // file names none yet, the key table's defaults apply.
  WriteProduct("[Common]\r\nUseRes=1\r\n");
  EXPECT_EQ(L"HV Backup", GetWindowNameStr()) << "the file's default, not the package";
  EXPECT_EQ(L"Kovalume2FHalvenor", GetWindowClassName());

  WriteProduct("[common]\r\nuseres=1\r\n[KVBackup]\r\nWindowName=Drive Backup\r\nClassName=DriveBackupFrame\r\n");
  EXPECT_EQ(L"Drive Backup", GetWindowNameStr());
  EXPECT_EQ(L"DriveBackupFrame", GetWindowClassName());
  EXPECT_EQ(L"DriveBackupFrame$", GetInstanceMutexName());
}

TEST(Identity, ProductAndCompanyNames)
{
  // This program has no version block.
  EXPECT_EQ(L"Tovelin Kovalume Backup", GetProductNameStr());
  EXPECT_EQ(L"Tovelin", GetCompanyNameStr());
  wchar_t buffer[MAX_PATH];
  // The buffer form returns 1 when it has filled the buffer and 0 for a null one.
  EXPECT_EQ(1, GetCompanyName(buffer));
  EXPECT_STREQ(L"Tovelin", buffer);
  EXPECT_EQ(0, GetCompanyName(nullptr));
}

TEST_F(SettingsTest, InternetMenuLinksByItemCode)
{
  const DWORD code = InternetMenuItemCode(3);
  // The code is the four characters "MI" and the two-digit item number, seen as the bytes of a
  // DWORD in memory. They also form the key name, so item 3 is looked up as MI03 and item 12 as
  // MI12.
  EXPECT_EQ(0, memcmp(&code, "MI03", 4));
  const std::wstring fallback = GetInternetLink(code);
  EXPECT_EQ(0u, fallback.find(L"http")) << "the maker's site without a setting";

  WriteProduct("[MENUINTERNET]\r\nMI03=https://example.test/three\r\nMI12=https://example.test/twelve\r\n");
  EXPECT_EQ(L"https://example.test/three", GetInternetLink(code));
  EXPECT_EQ(L"https://example.test/twelve", GetInternetLink(InternetMenuItemCode(12)));
  // Item 4 has no entry in the file, so it gets the same fallback address that item 3 had before
  // its setting was written.
  EXPECT_EQ(fallback, GetInternetLink(InternetMenuItemCode(4)));
}

}  // namespace
