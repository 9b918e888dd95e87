// The engine object (kind 120): where skins are found, and loading them.
#pragma once

#include "Package.h"

#include <string>

namespace vepcore {

class Engine : public Object {
 public:
  Engine();
  std::wstring skinFolder;

  // The package of a skin file in the skin folder (one reference), or null.
  Package* LoadSkin(const std::wstring& fileName);
  std::wstring lastError;
};

Engine* AsEngine(VepObj handle);

// The most recent load failure of any engine, for diagnostics and tests.
std::wstring LastLoadError();

}  // namespace vepcore
