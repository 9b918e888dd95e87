// Reads the text of a skin file into an element tree.
#pragma once

#include "Element.h"

#include <string>

namespace vepcore {

struct SkinSource {
  std::string text;         // the file's bytes (UTF-8, a byte-order mark allowed)
  std::wstring folder;      // where its pictures are found
  std::string defaultName;  // the root's name when the file has several top-level lines
};

// The root element (one reference), or null with a message naming the line.
Element* ParseSkin(const SkinSource& source, std::wstring* error);

}  // namespace vepcore
