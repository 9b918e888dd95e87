// The program's string package of a test's application object, published as
// the application object's texts (no job) while it is loaded, as the program
// has them: what the tests of windows that show UI texts start from.
#pragma once

#include <windows.h>

#include <Vep.h>

#include "AppBinding.h"
#include "Owners.h"
#include "PackageTextSource.h"
#include "SkinApp.h"

class CTestStrings {
 public:
  CTestStrings() = default;
  ~CTestStrings() { Unload(); }
  CTestStrings(const CTestStrings&) = delete;
  CTestStrings& operator=(const CTestStrings&) = delete;

  // Loads the package from the application object's skin folder and publishes
  // its texts; false, with nothing published, when there is no package.
  bool Load(CSkinApp& app)
  {
    Unload();
    wchar_t bare[MAX_PATH] = {};
    if (!app.SetSkinPath(L"AUIuVelmoraRes.aui", bare))
      return false;
    m_package = vep::LoadSkin(app.GetEngine(), bare);
    app.ResetSkinPath();
    if (m_package == nullptr)
      return false;
    m_source.Reset(CreatePackageTextSource(m_package));
    m_links.texts = m_source.Get();
    RegisterApplicationObject(&m_links);
    return true;
  }
  // Withdraws the texts (unless another registration took their place) and
  // releases the package; before the framework ends.
  void Unload()
  {
    if (GetApplicationLinks() == &m_links)
      RegisterApplicationObject(nullptr);
    m_source.Reset();
    if (m_package != nullptr)
      Vep0Release(m_package);
    m_package = nullptr;
  }

 private:
  VepObj m_package = nullptr;
  CComPointer<IUiTextSource> m_source;
  ApplicationLinks m_links;
};
