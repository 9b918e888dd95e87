#include "AppBinding.h"
#include "Owners.h"
#include "PackageTextSource.h"
#include "UiText.h"

#include "../common/ScratchFolder.h"

#include <Vep.h>

#include <gtest/gtest.h>

namespace {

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

}  // namespace
