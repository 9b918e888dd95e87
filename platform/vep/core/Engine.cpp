/*
 * Turns a skin file name into a loaded package: resolves the path, reads the whole file, parses it
 * and registers the package's strings. A failure is kept in the engine and, under the framework
 * lock, in a copy shared by all engines.
 */
#include "Engine.h"

#include "SkinParser.h"
#include "Strings.h"

#include <fstream>
#include <iterator>

namespace vepcore {

namespace {
std::wstring& LastError()
{
  static std::wstring error;
  return error;
}
}  // namespace

Engine::Engine() : Object(VEP_TYPE_ENGINE) {}

Package* Engine::LoadSkin(const std::wstring& fileName)
{
  std::wstring path = fileName;
  // "C:\x" and names starting with a backslash are used as they stand; others go below skinFolder
  // when one is set.
  const bool absolute = fileName.size() > 1 && (fileName[1] == L':' || fileName[0] == L'\\');
  if (!absolute && !skinFolder.empty())
    path = skinFolder + L"\\" + fileName;
  std::wstring folder = path;
  size_t slash = folder.find_last_of(L"\\/");
  folder = slash == std::wstring::npos ? L"." : folder.substr(0, slash);

  SkinSource source;
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) {
    lastError = L"cannot open " + path;
  } else {
    source.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    source.folder = folder;
    // For "C:\skins\main.skin" this leaves "main.skin", and the default name becomes "main".
    std::wstring bare = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    source.defaultName = Narrow(bare.substr(0, bare.find_last_of(L'.')));
    std::wstring error;
    if (Element* root = ParseSkin(source, &error)) {
      Package* package = new Package(root);
      for (const auto& s : package->strings)
        RegisterUiString(s.first, s.second->text);
      // Clears this engine's error only; the shared copy keeps the latest failure.
      lastError.clear();
      return package;
    }
    lastError = path + L": " + error;
  }
  {
    FrameworkGuard guard(FrameworkLock());
    LastError() = lastError;
  }
  OutputDebugStringW((L"Vepric: " + lastError).c_str());
  return nullptr;
}

Engine* AsEngine(VepObj handle) { return As<Engine>(handle, VEP_TYPE_ENGINE); }

std::wstring LastLoadError()
{
  FrameworkGuard guard(FrameworkLock());
  return LastError();
}

}  // namespace vepcore
