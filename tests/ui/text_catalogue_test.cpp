// The UI texts the code names (UiTextIds.h) against the English string package
// that ships in the skin folder, read the way the program reads them: a
// mistyped or dropped number fails here rather than as an empty message.
#include "AppBinding.h"
#include "Owners.h"
#include "PackageTextSource.h"
#include "UiText.h"
#include "UiTextIds.h"

#include <Vep.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedText {
  const char* name;
  UINT number;
};

#define UV_NAMED_TEXT(name, number) {#name, number},
const NamedText kNamedTexts[] = {UV_UI_TEXTS(UV_NAMED_TEXT)};
#undef UV_NAMED_TEXT

// The shipped package published as the application object's texts.
class ShippedTexts {
 public:
  ShippedTexts()
  {
    Vep0InitCore();
    Vep0InitEngine();
    m_engine = Vep0CreateObj(VEP_TYPE_ENGINE);
    wchar_t folder[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = L'\0';
    vep::SetSkinFolder(m_engine, (std::wstring(folder) + L"\\UI").c_str());
    m_package = vep::LoadSkin(m_engine, L"AUIuVelmoraRes.aui");
    m_source.Reset(CreatePackageTextSource(m_package));
    m_links.texts = m_source.Get();
    RegisterApplicationObject(&m_links);
  }
  ~ShippedTexts()
  {
    RegisterApplicationObject(nullptr);
    m_source.Reset();
    if (m_package)
      Vep0Release(m_package);
    Vep0Release(m_engine);
    Vep0UninitEngine();
    Vep0UninitCore();
  }
  VepObj Package() const { return m_package; }

 private:
  VepObj m_engine = nullptr;
  VepObj m_package = nullptr;
  CComPointer<IUiTextSource> m_source;
  ApplicationLinks m_links;
};

TEST(UiTextCatalogue, EveryNamedTextIsInTheShippedPackage)
{
  ShippedTexts texts;
  ASSERT_NE(texts.Package(), nullptr);
  for (const NamedText& text : kNamedTexts) {
    if (vep::GetPackageString(texts.Package(), static_cast<int>(text.number)) == nullptr) {
      ADD_FAILURE() << text.name << " (" << text.number << ") is not in the package";
      continue;
    }
    // The category file suffix is empty in English: no suffix on the file names.
    if (text.number != kCategoryFileSuffixText) {
      EXPECT_FALSE(LoadUiText(text.number).empty()) << text.name << " (" << text.number << ")";
    }
  }
}

TEST(UiTextCatalogue, OneNamePerNumberInTheOrderOfTheNumbers)
{
  for (size_t i = 1; i < sizeof kNamedTexts / sizeof kNamedTexts[0]; ++i) {
    const NamedText& before = kNamedTexts[i - 1];
    const NamedText& text = kNamedTexts[i];
    EXPECT_LT(before.number, text.number)
        << text.name << " (" << text.number << ") after " << before.name << " (" << before.number << ")";
  }
}

}  // namespace
