#include "AppBinding.h"
#include "Owners.h"
#include "PackageTextSource.h"
#include "UiText.h"
#include "UiTextIds.h"

#include "../common/ScratchFolder.h"

#include <Vep.h>

#include <gtest/gtest.h>

namespace {

struct NamedText {
  const char* name;
  UINT number;
};

#define UV_NAMED_TEXT(name, number) {#name, number},
const NamedText kNamedTexts[] = {UV_UI_TEXTS(UV_NAMED_TEXT)};
#undef UV_NAMED_TEXT

// A string package loaded through the framework from a scratch folder.
class PackageTextSourceTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Vep0InitCore();
    Vep0InitEngine();
    m_engine = Vep0CreateObj(VEP_TYPE_ENGINE);
    ASSERT_NE(nullptr, m_engine);
    ASSERT_EQ(1, vep::SetSkinFolder(m_engine, m_scratch.Path().c_str()));
    m_scratch.Write(L"strings.aui",
                    "str id=269 text=\"Kovalume Backup\"\n"
                    "str id=300 text=\"" +
                        std::string(300, 'L') + "\"\n");
    m_package = vep::LoadSkin(m_engine, L"strings.aui");
    ASSERT_NE(nullptr, m_package);
  }
  void TearDown() override
  {
    RegisterApplicationObject(nullptr);
    m_source.Reset();
    if (m_package)
      Vep0Release(m_package);
    Vep0Release(m_engine);
    Vep0UninitEngine();
    Vep0UninitCore();
  }

  // Publishes the package's texts with the job, as the program does.
  void Register(VepObj package, CBackupJob* job)
  {
    m_source.Reset(CreatePackageTextSource(package));
    m_links.texts = m_source.Get();
    m_links.job = job;
    RegisterApplicationObject(&m_links);
  }

  // Publishes the English string package that ships in the skin folder.
  void RegisterShippedPackage()
  {
    wchar_t folder[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = L'\0';
    ASSERT_EQ(1, vep::SetSkinFolder(m_engine, (std::wstring(folder) + L"\\UI").c_str()));
    Vep0Release(m_package);
    m_package = vep::LoadSkin(m_engine, L"AUIuVelmoraRes.aui");
    ASSERT_NE(nullptr, m_package);
    Register(m_package, nullptr);
  }

  CScratchFolder m_scratch;
  VepObj m_engine = nullptr;
  VepObj m_package = nullptr;
  CComPointer<IUiTextSource> m_source;
  ApplicationLinks m_links;
};

TEST_F(PackageTextSourceTest, TextsByNumberWithinTheCapacity)
{
  auto* job = reinterpret_cast<CBackupJob*>(static_cast<uintptr_t>(0x1000));
  Register(m_package, job);
  EXPECT_EQ(job, GetCurrentBackupTask());

  wchar_t buffer[260];
  EXPECT_EQ(15, LoadUiString(269, buffer, 260));
  EXPECT_STREQ(L"Kovalume Backup", buffer);
  EXPECT_EQ(259, LoadUiString(300, buffer, 260)) << "a 300-character text in 260";
  EXPECT_EQ(std::wstring(259, L'L'), std::wstring(buffer));
  EXPECT_EQ(1, LoadUiString(269, buffer, 2));
  EXPECT_STREQ(L"K", buffer);
  wcscpy(buffer, L"unchanged");
  EXPECT_EQ(0, LoadUiString(12345, buffer, 260));
  EXPECT_STREQ(L"unchanged", buffer);
  EXPECT_EQ(std::wstring(300, L'L'), LoadUiText(300));

  // The package stays readable while registered even after its loader and
  // the source's maker let it go.
  Vep0Release(m_package);
  m_package = nullptr;
  m_source.Reset();
  EXPECT_EQ(15, LoadUiString(269, buffer, 260));
}

TEST_F(PackageTextSourceTest, WithoutAPackageTheObjectHasNoTexts)
{
  Register(nullptr, nullptr);
  EXPECT_EQ(nullptr, m_source.Get());
  EXPECT_TRUE(HasApplicationObject());
  wchar_t buffer[16] = L"unchanged";
  EXPECT_EQ(0, LoadUiString(269, buffer, 16));
  EXPECT_STREQ(L"unchanged", buffer);
}

// Every UI text the code names (UiTextIds.h) is in the English string package
// that ships in the skin folder, read as the program reads it: a number typed
// wrong or dropped from the package fails here, not as an empty message.
TEST_F(PackageTextSourceTest, EveryNamedTextIsInTheShippedPackage)
{
  ASSERT_NO_FATAL_FAILURE(RegisterShippedPackage());
  for (const NamedText& text : kNamedTexts) {
    if (vep::GetPackageString(m_package, static_cast<int>(text.number)) == nullptr) {
      ADD_FAILURE() << text.name << " (" << text.number << ") is not in the package";
      continue;
    }
    // The category file suffix is empty in English: no suffix on the file names.
    if (text.number != kCategoryFileSuffixText) {
      EXPECT_FALSE(LoadUiText(text.number).empty()) << text.name << " (" << text.number << ")";
    }
  }
}

int Occurrences(const std::wstring& text, const std::wstring& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// The shipped texts that the program fills in or cuts up carry what it looks
// for, and the two with a fixed value have it.
TEST_F(PackageTextSourceTest, ShippedTextsHaveTheFormsTheProgramReadsThemIn)
{
  ASSERT_NO_FATAL_FAILURE(RegisterShippedPackage());

  EXPECT_EQ(L"", LoadUiText(kCategoryFileSuffixText)) << "no suffix on the category file names";
  EXPECT_EQ(L"HV Backup", LoadUiText(kWindowNameText));
  const struct {
    UINT number;
    const wchar_t* placeholder;
    int count;
  } formats[] = {
      {kCategoryNameTakenText, L"%s", 1}, {kExtensionInListText, L"%s", 1}, {kBackupFolderExistsQuestionText, L"%s", 2},
      {kShortMonthText, L"%d", 1},        {kEveryWeekdayText, L"%s", 1},    {kEveryMonthDayText, L"%s", 1},
      {kDayOfMonthNamesText, L"|", 31}};
  for (const auto& f : formats)
    EXPECT_EQ(f.count, Occurrences(LoadUiText(f.number), f.placeholder)) << "UI text " << f.number;
  const std::wstring dayNames = LoadUiText(kDayOfMonthNamesText);
  ASSERT_FALSE(dayNames.empty());
  EXPECT_EQ(L'|', dayNames.back());
}

TEST(UiTextIds, OneNamePerNumberInTheOrderOfTheNumbers)
{
  for (size_t i = 1; i < sizeof kNamedTexts / sizeof kNamedTexts[0]; ++i) {
    const NamedText& before = kNamedTexts[i - 1];
    const NamedText& text = kNamedTexts[i];
    EXPECT_LT(before.number, text.number)
        << text.name << " (" << text.number << ") after " << before.name << " (" << before.number << ")";
  }
}

}  // namespace
