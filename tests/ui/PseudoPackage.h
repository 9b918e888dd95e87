// A stand-in for a translated string package: a copy of the package that
// ships in the skin folder with every text wrapped in « », loaded through
// the framework so that the skins' text numbers show the wrapped texts. A
// window that still shows a bare word took it from somewhere else than the
// package, and a translation would leave it untranslated.
#pragma once

#include "../common/ScratchFolder.h"

#include <Vep.h>

#include <windows.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

class CPseudoTranslatedPackage {
 public:
  explicit CPseudoTranslatedPackage(VepObj engine) : m_engine(engine)
  {
    std::ifstream shipped((SkinFolder() + L"\\" + kName).c_str(), std::ios::binary);
    std::stringstream text;
    text << shipped.rdbuf();
    const std::regex str(R"((^\s*str\s+id=\d+\s+text=")((?:[^"\\]|\\.)+)("))", std::regex::multiline);
    const std::string wrapped = std::regex_replace(text.str(), str, "$1\xC2\xAB$2\xC2\xBB$3");
    m_scratch.Write(kName, wrapped);
    m_package = Load(m_scratch.Path());
  }
  // Loads the shipped package again, so that its texts stand for the skins'
  // numbers once more.
  ~CPseudoTranslatedPackage()
  {
    if (m_package)
      Vep0Release(m_package);
    if (VepObj shipped = Load(SkinFolder()))
      Vep0Release(shipped);
  }
  CPseudoTranslatedPackage(const CPseudoTranslatedPackage&) = delete;
  CPseudoTranslatedPackage& operator=(const CPseudoTranslatedPackage&) = delete;

  bool Loaded() const { return m_package != nullptr; }

  static bool IsWrapped(const std::wstring& text)
  {
    return text.size() > 2 && text.front() == L'\u00AB' && text.back() == L'\u00BB';
  }

  // The element's text as the window shows it.
  static std::wstring TextOf(VepObj element)
  {
    if (!element)
      return L"(no such element)";
    wchar_t text[512] = L"";
    vep::GetElementText(element, 512, text);
    return text;
  }

 private:
  static constexpr const wchar_t* kName = L"AUIuVelmoraRes.aui";

  static std::wstring SkinFolder()
  {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *wcsrchr(path, L'\\') = L'\0';
    return std::wstring(path) + L"\\UI";
  }

  VepObj Load(const std::wstring& folder) const
  {
    if (!m_engine || vep::SetSkinFolder(m_engine, folder.c_str()) != 1)
      return nullptr;
    VepObj package = vep::LoadSkin(m_engine, kName);
    vep::UnloadSkin(m_engine);
    return package;
  }

  VepObj m_engine;
  CScratchFolder m_scratch;
  VepObj m_package = nullptr;
};
